#pragma once

#include <cstdint>
#include <string>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

namespace plat {
class Label;
}

// The dialog before a level: its number, the hard-level badge, its goals, the three pre-level
// boosters to pick, play, a rewarded start gift and the rush-event icon with its countdown. It
// reports SELECT_PLAY or SELECT_CLOSE; the listener closes it. It listens itself to the booster
// shop and the life shop it opens over itself. The level shown is the manager's current level,
// started by the opener.
class DialogSelect : public DialogPub, public DialogListener {
public:
    // The dialog's node name, by which other scenes know a pre-level dialog is open.
    static constexpr const char* node_name = "DialogSelect_current";
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_start_select.csb";
    static constexpr const char* ad_prop_file = "vekt_ui_csb/ui_ad_show_prop.csb";
    static constexpr const char* hard_level_tag = "hard_level_hint";
    static constexpr const char* start_gift = "start_gift_one";
    static constexpr const char* boosters[] = {"beforelineline", "beforesame", "beforebombbomb"};
    static constexpr int end_frame = 50;

    static DialogSelect* make(plat::Layer* parent, int z, DialogListener* listener);

    plat::Node* root_node = nullptr;
    // Presses of the hidden tester button since the dialog was built.
    std::int64_t il_test_taps = 0;

    void of_init_ui() override;
    void doDialogAction(DialogPub* from, DialogAction action) override;

    void on_play();
    void on_close();
    void on_video();
    void of_show_rushlv_dialog();
    void on_button_test_show_button();
    void on_magic(const std::string& name);

    void of_init_menu_one(const std::string& name);
    // Redraws the three booster slots.
    void of_refresh_magic();
    void of_init_targets();
    // The rush countdown label, every 0.5 s for the life of the dialog.
    void of_refresh_time_label();
    // The video poll, every 0.1 s while the video plays.
    void on_video_waiting();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogSelect() override = default;

private:
    DialogLayout layout_;
    // Looked up at the first refresh, so a layout without it logs once.
    plat::Label* label_time_rush_lv = nullptr;
    bool ib_time_label_looked_up = false;
};
