/*
 * Builds the consent dialog in a locked state and wires its controls. Box 4, ticked directly or
 * through its text button, leads to of_unlock, which turns the other boxes and the two answers on.
 * The ticks are kept in the check boxes alone and read when finish is pressed; an answer makes one
 * call to the Java side and closes the dialog.
 */
#include "dialogs/DialogGDPR.h"

#include <string>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

namespace {
// One null check for boxes and buttons alike: a control the layout lacks is skipped.
template <class W>
void enable(W* w, bool on) {
    if (w != nullptr) w->set_enabled(on);
}

// A box that is absent counts as not ticked, so finish can then not report consent.
bool ticked(const plat::CheckBox* box) { return box != nullptr && box->checked(); }
}  // namespace

void DialogGDPR::of_init_ui() {
    // Built even without a manager, in which case the scale is 1.
    root_node = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 40);
    // Local is enough: the controls needed later are kept as members, and the click handlers
    // capture the dialog, not the layout.
    const DialogLayout layout(root_node, layout_file);
    checkbox_1 = dialog_widget<plat::CheckBox>(layout, "checkbox_1");
    checkbox_2 = dialog_widget<plat::CheckBox>(layout, "checkbox_2");
    checkbox_3 = dialog_widget<plat::CheckBox>(layout, "checkbox_3");
    checkbox_4 = dialog_widget<plat::CheckBox>(layout, "checkbox_4");
    using Callback = void (DialogGDPR::*)(plat::CheckBox*, bool);
    // Pairs each box with its member function, so one loop can wire all four.
    const std::array<std::pair<plat::CheckBox*, Callback>, 4> boxes = {{
        {checkbox_1, &DialogGDPR::checkBox1_Callback},
        {checkbox_2, &DialogGDPR::checkBox2_Callback},
        {checkbox_3, &DialogGDPR::checkBox3_Callback},
        {checkbox_4, &DialogGDPR::checkBox4_Callback},
    }};
    for (const auto& entry : boxes) {
        if (entry.first == nullptr) continue;
        // Copied into the handler because the table is gone once this method returns.
        const Callback callback = entry.second;
        entry.first->on_toggle = [this, callback](plat::CheckBox* b, bool checked) { (this->*callback)(b, checked); };
    }
    button_choose_1 = dialog_widget<plat::Button>(layout, "button_choose_1");
    button_choose_2 = dialog_widget<plat::Button>(layout, "button_choose_2");
    button_choose_3 = dialog_widget<plat::Button>(layout, "button_choose_3");
    button_choose_4 = dialog_widget<plat::Button>(layout, "button_choose_4");
    button_finish = dialog_widget<plat::Button>(layout, "button_finish");
    button_agree = dialog_widget<plat::Button>(layout, "button_agree");
    layout.bind("button_choose_1", [this] { on_choose1(); });
    layout.bind("button_choose_2", [this] { on_choose2(); });
    layout.bind("button_choose_3", [this] { on_choose3(); });
    layout.bind("button_choose_4", [this] { on_choose4(); });
    layout.bind("button_finish", [this] { on_finish(); });
    layout.bind("button_agree", [this] { on_agreen(); });
    layout.bind("button_link", [this] { on_url(); });

    // Locked: only box 4, its text button and the link can be used.
    for (plat::CheckBox* box : {checkbox_1, checkbox_2, checkbox_3, checkbox_4}) {
        if (box != nullptr) box->set_checked(false);
    }
    for (plat::CheckBox* box : {checkbox_1, checkbox_2, checkbox_3}) enable(box, false);
    for (plat::Button* b : {button_finish, button_agree, button_choose_1, button_choose_2, button_choose_3}) {
        enable(b, false);
    }
    if (!PF::save_string(shown_record, "true")) {
        plat::log("consent", std::string("record ") + shown_record + " not saved; the dialog goes on");
    }
}

// Box 4 goes off as the rest go on, so its tick cannot be taken back by the player. A second call
// leaves the same state.
void DialogGDPR::of_unlock() {
    enable(checkbox_4, false);
    enable(button_choose_4, false);
    for (plat::CheckBox* box : {checkbox_1, checkbox_2, checkbox_3}) enable(box, true);
    for (plat::Button* b : {button_finish, button_agree, button_choose_1, button_choose_2, button_choose_3}) {
        enable(b, true);
    }
}

// Setting the box by code does not run its callback. That suits boxes 1 to 3, whose callbacks are
// empty, but not box 4, whose callback unlocks the dialog.
void DialogGDPR::of_toggle(plat::CheckBox* box) {
    if (box != nullptr) box->set_checked(!box->checked());
    dialog_sound(click_sound);
}

// Nothing to do on a change for boxes 1 to 3: on_finish reads them when it needs them.
void DialogGDPR::checkBox1_Callback(plat::CheckBox*, bool) {}
void DialogGDPR::checkBox2_Callback(plat::CheckBox*, bool) {}
void DialogGDPR::checkBox3_Callback(plat::CheckBox*, bool) {}

void DialogGDPR::checkBox4_Callback(plat::CheckBox*, bool checked) {
    // Clearing the box does not lock anything again.
    if (checked) of_unlock();
}

void DialogGDPR::on_choose1() { of_toggle(checkbox_1); }
void DialogGDPR::on_choose2() { of_toggle(checkbox_2); }
void DialogGDPR::on_choose3() { of_toggle(checkbox_3); }

// Sets the tick instead of toggling it, so this button can never clear box 4.
void DialogGDPR::on_choose4() {
    // Ticked by code, which reports to no one: the unlock follows here.
    if (checkbox_4 != nullptr) checkbox_4->set_checked(true);
    of_unlock();
    dialog_sound(click_sound);
}

void DialogGDPR::on_finish() {
    // With boxes 1, 2 and 4 ticked but not 3, the call is "of_no_agree_gdpr".
    const bool all = ticked(checkbox_1) && ticked(checkbox_2) && ticked(checkbox_3) && ticked(checkbox_4);
    PFJava::of_static_call_pubfun_void(all ? "of_agree_gdpr" : "of_no_agree_gdpr");
    dialog_sound(click_sound);
    of_close_dialog();
}

// Does not look at the boxes, so it consents even with 1 to 3 empty; the button is off until the
// unlock, however.
void DialogGDPR::on_agreen() {
    PFJava::of_static_call_pubfun_void("of_agree_gdpr");
    dialog_sound(click_sound);
    of_close_dialog();
}

// Leaves the dialog open and the ticks as they are, so the player can still answer afterwards.
void DialogGDPR::on_url() {
    PFJava::of_static_call_pubfun_void("of_open_gdpr_url");
    dialog_sound(click_sound);
}
