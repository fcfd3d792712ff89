/*
 * Builds the rating prompt and binds its two buttons, with agreement stored before the Java side
 * is called.
 */
#include "dialogs/DialogRate.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

void DialogRate::of_init_ui() {
    // Without a manager the dialog is still built, at scale 1.
    plat::Node* root = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 40);
    const DialogLayout layout(root, layout_file);
    layout.bind("button_close", [this] { on_close(); });
    layout.bind("button_like_it", [this] { on_likeit(); });
}

void DialogRate::on_close() {
    of_close_dialog();
    dialog_sound(click_sound);
}

void DialogRate::on_likeit() {
    // Stored first, so the answer counts even when the Java side has no rating method.
    if (!PF::save_string(rate_record, "true")) plat::log("rate", std::string("record ") + rate_record + " not saved");
    PFJava::of_rate();
    // Shares the close button's path, so agreeing also closes the dialog and plays the click.
    on_close();
}
