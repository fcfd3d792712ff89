/*
 * Builds the settings dialog and applies its switches straight to the manager's flags, writing
 * them to the same records as the pause dialog. Two buttons stand for one switch and share a
 * handler, and of_show_switches picks the visible one from the flag. The rate button opens a
 * further dialog on top, and closing involves no listener.
 */
#include "dialogs/DialogSetting.h"

#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogRate.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

namespace {
// Gives no result, so the callers go on alike whether or not the write worked; a failure reaches
// only the log.
void save_switch(const char* record, bool on) {
    if (!PF::save_string(record, on ? "true" : "false")) {
        plat::log("settings", std::string("record ") + record + " not saved");
    }
}
}  // namespace

void DialogSetting::of_init_ui() {
    plat::Node* root = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 40);
    const DialogLayout layout(root, layout_file);
    layout.bind("button_close", [this] { on_close(); });
    layout.bind("button_music", [this] { on_music(); });
    layout.bind("button_music2", [this] { on_music(); });
    layout.bind("button_sound", [this] { on_sound(); });
    layout.bind("button_sound2", [this] { on_sound(); });
    layout.bind("button_rate", [this] { on_rate(); });
    button_sound = dialog_widget<plat::Button>(layout, "button_sound");
    button_sound2 = dialog_widget<plat::Button>(layout, "button_sound2");
    button_music = dialog_widget<plat::Button>(layout, "button_music");
    button_music2 = dialog_widget<plat::Button>(layout, "button_music2");
    button_rate = dialog_widget<plat::Button>(layout, "button_rate");
    // Must follow the lookups: before them the pointers are null and both buttons of a pair would
    // stay as the layout has them.
    of_show_switches();
}

void DialogSetting::of_show_switches() {
    // Without a manager both switches count as off, so the second button of each pair shows.
    const bool music = g != nullptr && g->ib_music;
    const bool sound = g != nullptr && g->ib_sound;
    if (button_music != nullptr) button_music->set_visible(music);
    if (button_music2 != nullptr) button_music2->set_visible(!music);
    if (button_sound != nullptr) button_sound->set_visible(sound);
    if (button_sound2 != nullptr) button_sound2->set_visible(!sound);
}

void DialogSetting::on_close() {
    of_close_dialog();
    dialog_sound(click_sound);
}

void DialogSetting::on_sound() {
    if (g == nullptr) return;
    g->ib_sound = !g->ib_sound;
    of_show_switches();
    save_switch(CandyManager::sound_record, g->ib_sound);
    dialog_sound(click_sound);
}

void DialogSetting::on_music() {
    if (g == nullptr) return;
    g->ib_music = !g->ib_music;
    if (g->ib_music) {
        // The menu track, where the pause dialog restarts the level track.
        g->play_music(menu_music);
    } else {
        plat::Audio::instance().stop_music();
    }
    save_switch(CandyManager::music_record, g->ib_music);
    dialog_sound(click_sound);
    of_show_switches();
}

void DialogSetting::on_rate() {
    // Needs no listener, as the rating dialog reports no code and closes itself; the settings stay
    // open beneath it.
    DialogPub::make<DialogRate>(this, 999, nullptr);
    dialog_sound(click_sound);
}
