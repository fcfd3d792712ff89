/*
 * Builds the pause dialog and turns its buttons into either a code for the listener or an
 * immediate change of a switch. Resume, home and retry share one reporting path and leave the
 * dialog open for the listener to close. Sound and music flip flags in the shared manager g, store
 * them and redraw the paired buttons. The button pointers must be looked up before the first
 * redraw, so building the layout comes first.
 */
#include "dialogs/DialogPause.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

namespace {
// A failed write keeps the old record; the switch has changed in memory all the same.
void store_switch(const char* record, bool on) {
    if (!PF::save_string(record, on ? "true" : "false")) plat::log("dialog", std::string("record ") + record + " not saved");
}
}  // namespace

void DialogPause::of_init_ui() {
    ++g->ii_pause_count;
    // Both questions must say yes; a missing method says no.
    const bool ad = PFJava::of_oriad_can_play_with_full() && PFJava::of_oriad_can_play();
    layout_ = DialogLayout(PUI::of_create_dialog(this, layout_file, 0, g->scale, end_frame), layout_file);
    layout_.bind("button_close", [this] { on_resume(); });
    layout_.bind("button_home", [this] { on_menu(); });
    layout_.bind("button_retry", [this] { on_retry(); });
    // Both buttons of a pair get the same handler, since it flips the flag whichever of the two
    // was showing.
    layout_.bind("button_sound", [this] { on_sound(); });
    layout_.bind("button_sound2", [this] { on_sound(); });
    layout_.bind("button_music", [this] { on_music(); });
    layout_.bind("button_music2", [this] { on_music(); });
    button_music = dialog_widget<plat::Button>(layout_, "button_music");
    button_music2 = dialog_widget<plat::Button>(layout_, "button_music2");
    button_sound = dialog_widget<plat::Button>(layout_, "button_sound");
    button_sound2 = dialog_widget<plat::Button>(layout_, "button_sound2");
    of_show_switches();
    // Comes after the layout is built, because the ad is placed on the layout's sp_oriad node.
    if (ad) PUI::of_show_ad_ori(layout_.find("sp_oriad"), this);
}

void DialogPause::of_show_switches() {
    // One flag gives the pair opposite visibility. A button that was not found is null and
    // skipped.
    if (button_music != nullptr) button_music->set_visible(g->ib_music);
    if (button_music2 != nullptr) button_music2->set_visible(!g->ib_music);
    if (button_sound != nullptr) button_sound->set_visible(g->ib_sound);
    if (button_sound2 != nullptr) button_sound2->set_visible(!g->ib_sound);
}

void DialogPause::of_report(DialogAction action) {
    PFJava::of_static_call_pubfun_void("of_ad_interval_pause");
    g->play_sound(click_sound);
    // The listener goes last because it may close this dialog; nothing here touches the dialog
    // afterwards.
    if (listener != nullptr) listener->doDialogAction(this, action);
}

void DialogPause::on_resume() { of_report(DialogAction::PAUSE_RESUME); }

void DialogPause::on_menu() { of_report(DialogAction::PAUSE_ASK_EXIT); }

void DialogPause::on_retry() { of_report(DialogAction::PAUSE_ASK_EXIT); }

void DialogPause::on_sound() {
    g->ib_sound = !g->ib_sound;
    of_show_switches();
    store_switch(CandyManager::sound_record, g->ib_sound);
    // Heard only when sound was just switched on.
    g->play_sound(click_sound);
}

void DialogPause::on_music() {
    g->ib_music = !g->ib_music;
    if (g->ib_music) {
        // Switching off stopped the track, so switching on has to name it again.
        g->play_music(level_music);
    } else {
        plat::Audio::instance().stop_music();
    }
    store_switch(CandyManager::music_record, g->ib_music);
    g->play_sound(click_sound);
    of_show_switches();
}
