#pragma once

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

namespace plat {
class Button;
}

// The in-level pause: resume (PAUSE_RESUME), home and retry (both PAUSE_ASK_EXIT, the quit
// confirmation asks which), the sound and music switches, which act at once and are stored, and
// the Java side's native ad when it has one. The listener closes it.
class DialogPause : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_gaming_pause.csb";
    static constexpr const char* level_music = "music/music_gaming.mp3";
    static constexpr int end_frame = 30;

    // Shown while music is on, while it is off, while sound is on, while it is off.
    plat::Button* button_music = nullptr;
    plat::Button* button_music2 = nullptr;
    plat::Button* button_sound = nullptr;
    plat::Button* button_sound2 = nullptr;

    void of_init_ui() override;
    void on_resume();
    void on_menu();
    void on_retry();
    void on_sound();
    void on_music();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogPause() override = default;

private:
    void of_show_switches();
    // The interstitial pause call and the click, then the code.
    void of_report(DialogAction action);

    DialogLayout layout_;
};
