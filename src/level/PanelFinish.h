#pragma once

#include <cstdint>
#include <string>

#include "core/RecordNames.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Pt.h"

namespace plat {
class Label;
class LoadingBar;
class ParticleSystem;
class Sprite;
}  // namespace plat

class LayerGame;

// The result of a finished level: the win or lose dialog with level, score, stars, goal marks,
// the star chest and the rush rocket, and the bookkeeping of the result (level progress, highest
// passed and last finished level, daily task, one coin for three stars, rating, sale and
// seven-day gift). Before the dialog it may offer the gift-box video and then the hard-level
// bonus; each offer closes into of_init_ui again, which goes on where it stopped. A plain object
// made by the board panel's hand-over and deleted by the level scene; every node it makes is a
// child of the level scene's layer.
class PanelFinish {
public:
    static constexpr const char* succ_file = "vekt_ui_csb/dialog_game_succ.csb";
    static constexpr const char* fail_file = "vekt_ui_csb/dialog_game_fail.csb";
    static constexpr const char* stars_file = "vekt_ui_csb/ui_stars_par.csb";
    static constexpr const char* passed_record = record_names::passed_level;
    static constexpr const char* passed_old_record = record_names::passed_level_old;
    static constexpr const char* rate_old_record = "rate_5star";
    // Frames of the opening timelines, and the z-order of both dialogs.
    static constexpr int succ_frames = 50;
    static constexpr int fail_frames = 40;
    static constexpr int dialog_z = 900;
    // The level that asks for a rating, and the range a stored highest passed level is held to.
    static constexpr std::int64_t rate_level = 15;
    static constexpr std::int64_t max_passed_level = 1000000;

    // Counts the result, tells the Java side's ad pacing and runs of_init_ui.
    explicit PanelFinish(LayerGame* layer);
    ~PanelFinish() = default;
    PanelFinish(const PanelFinish&) = delete;
    PanelFinish& operator=(const PanelFinish&) = delete;

    // The result sequence: the offers not made yet, then the dialog and the bookkeeping. Does
    // nothing once the dialog stands, so nothing of the result happens twice.
    void of_init_ui();
    void of_init_succ();
    void of_init_fail();
    // The goal icons with their right or fail marks in the dialog's goal panel.
    void of_init_target();
    void of_play_star_show(plat::Node* star, const std::string& sound);
    void of_rate();
    void of_show_coin_buy();
    void of_sevenday_gift_show();
    // The buttons: each reports to the level scene as its last use of the panel (the scene may
    // delete the panel inside the report).
    void on_retry();
    void on_next();
    void on_menu();

    // ---- video offers and chest/rocket widgets, in PanelFinishVideo.cpp and PanelFinishChest.cpp
    void of_ad_gift_show();
    void of_ad_gift_close();
    void on_video_ad_gift_box_ad();
    void on_video_ad_gift_box_ad_waiting();
    void of_ad_hard_show();
    void on_video_ad_hard_box_ad(int coins);
    void on_video_ad_hard_box_ad_waiting();
    void of_ad_hard_close();
    void on_award_box();
    void of_show_box_animation(plat::Node* dialog, plat::Node* chest, int new_stars);
    void of_star_fly(plat::Node* dialog, int star, plat::Pt target, plat::LoadingBar* bar, plat::Label* label,
                     int value);
    void of_box_bar_add(plat::LoadingBar* bar, plat::Label* label, int value);
    void of_show_plane_fly(plat::Node* plane, plat::ParticleSystem* burst, plat::Sprite* icon);
    void of_show_rocket_lvup_animation(plat::ParticleSystem* burst, plat::Sprite* icon);

    // The set-up steps the dialog builders call: the rocket on the win dialog (it rises on a
    // first pass during the rush event), the chest on the win dialog (this win's new stars fly
    // into its bar) or on the lose dialog.
    void of_init_rocket(plat::Node* dialog);
    void of_init_chest_succ(plat::Node* dialog);
    void of_init_chest_fail(plat::Node* dialog);

    // The level scene's layer: parent of the dialogs and movies, receiver of the codes.
    LayerGame* layer_game = nullptr;
    // The win or lose dialog's root; null until one is built.
    plat::Node* dialog_node = nullptr;
    // The dialog's goal panel "panel_target"; null until a dialog is built.
    plat::Node* target_panel = nullptr;
    bool ib_gift_offered = false;
    bool ib_hard_offered = false;
    // Coins of the hard-level bonus button pressed.
    std::int32_t ii_hard_coins = 0;

    // ---- what the offers and widgets use besides

    static constexpr const char* gift_file = "vekt_ui_csb/ui_advertising_target/dialog_advertising_gift.csb";
    static constexpr const char* gift_name = "nodecsb_dialog_ad_gift";
    static constexpr const char* hard_file = "vekt_ui_csb/dialog_game_hardlevel_success.csb";
    static constexpr const char* hard_name = "nodecsb_dialog_hardlevel_success";
    static constexpr const char* plane_file = "vekt_ui_csb/sprint_activity/node_sprint_plane.csb";
    static constexpr std::int32_t gift_coins = 30;

    // The offers this panel opened, held so that each close removes its own node (the bottom
    // bar's offer has the gift offer's name) and each grant happens once: every way out of an
    // offer forgets it, and its buttons and poll end with its node.
    plat::Handle<plat::Node> gift_offer;
    plat::Handle<plat::Node> hard_offer;

private:
    // The shared labels, stars hidden and the goal panel of either dialog.
    void of_init_labels();
    // The stored highest passed level raised to this level when below it.
    void of_save_passed_level();
    // The daily-task counters and the last finished level of this result.
    void of_count_result();
};
