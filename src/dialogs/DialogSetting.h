#pragma once

#include "core/DialogPub.h"

namespace plat {
class Button;
}

// The level map's settings: sound and music switches, a rate button and close. Reports
// nothing and closes itself.
class DialogSetting : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_gaming_setting.csb";
    static constexpr const char* menu_music = "music/music_menu.mp3";

    void of_init_ui() override;
    void on_close();
    void on_sound();
    void on_music();
    void on_rate();

    // Shown while sound is on, while it is off, while music is on, while it is off.
    plat::Button* button_sound = nullptr;
    plat::Button* button_sound2 = nullptr;
    plat::Button* button_music = nullptr;
    plat::Button* button_music2 = nullptr;
    plat::Button* button_rate = nullptr;

protected:
    ~DialogSetting() override = default;

private:
    void of_show_switches();
};
