#pragma once

#include <cstdint>
#include <string>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// The continue offer of a lost level: a continue for coins (900, then 1200, then 1500 coins a
// level, from the second offer on with a bomb), and for the moves and timer-bomb losses also
// for a rewarded video. The reason comes in the hand-over tag. It reports GOON_DONE 0.5 s after
// the grant (at once when the store left a continue grant) or GOON_REFUSE; the listener closes
// it. One grant per dialog: once a continue is paid or won, every button is off and a second
// grant cannot happen.
class DialogAskGoon : public DialogPub {
public:
    // The dialog's node name, by which the level scene knows an offer is open.
    static constexpr const char* node_name = "dialog_continue_csb";
    static constexpr const char* layout_moves = "vekt_ui_csb/dialog_game_outmove.csb";
    static constexpr const char* layout_bomb = "vekt_ui_csb/dialog_game_outbomb.csb";
    static constexpr const char* layout_time = "vekt_ui_csb/dialog_game_outtime.csb";
    static constexpr const char* layout_bug = "vekt_ui_csb/dialog_game_outbug.csb";
    static constexpr const char* arrow_file = "vekt_ui_csb/ui_arrow_down.csb";
    static constexpr const char* bug_file = "vekt_ui_csb/ui_jackstraw/jackstraw_die.csb";
    static constexpr const char* mode_bomb = "goon_bomb";
    static constexpr int end_frame = 380;
    // A paid continue waits this long before it is reported.
    static constexpr double grant_pause = 0.5;

    // The tag must hold the reason ("fail_moves_out", "fail_time_out", "fail_bomb_timer",
    // "fail_bug_escape"); the manager's continue count is already raised for this offer.
    static DialogAskGoon* make(plat::Layer* parent, int z, DialogListener* listener);

    plat::Node* root_node = nullptr;
    // The rush-event warning is still to be shown at the first refusal.
    bool ib_rush_warning = false;
    std::int64_t il_price = 900;
    // "" or "goon_bomb": the tag the grant leaves for the level scene.
    std::string str_mode;

    void of_init_ui() override;
    void on_goon_coin();
    void on_video();
    void on_exit();
    // The grant step.
    void on_wait();
    // The video poll, every 0.1 s while the video plays.
    void on_video_waiting();

    // A continue was paid or won; the offer is spent.
    bool is_granted() const { return ib_granted; }
    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogAskGoon() override = default;

private:
    // The layout of the reason; an unknown reason gets the moves layout.
    void of_load_layout(const std::string& reason);
    // The coin or the video buttons by whether a video is ready (moves and timer bomb only).
    void of_video_check();
    // The coin button alone, or the coin and video buttons side by side.
    void of_show_video_buttons(bool video);
    // Starts the one grant: every button off, the flag set.
    void of_begin_grant();

    bool ib_granted = false;
    DialogLayout layout_;
};
