// The level scene's layouts and movies load without a placeholder, hold every node the scene
// and its bars look up, of the kind they use, with timelines that reach the frames played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutContract.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "platform/Button.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"
#include "scenes/Leaves.h"
#include "platform/Headless.h"
#include "host/PreloadSheets.h"

namespace {

using layout_contract::Contract;
using layout_contract::Kind;
using layout_contract::Want;

// Builds the table the test below walks, one entry for a layout or movie with the nodes wanted
// from it and their kinds. The first entries are written out by hand and the loops append the
// rest. Movies with an empty node list are still loaded and checked, but nothing is looked up in
// them by name.
std::vector<Contract> contracts() {
    // The order of these first entries matters: the booster loop further down reaches the bottom
    // bar's entry as index 3, counting Leaves as 0.
    std::vector<Contract> all = {
        {Leaves::file, 45, {}},
        {LayerGame::target_file,
         41,
         {{"panel_touch_block", Kind::panel},
          {"button_target", Kind::button},
          {"sprite_label_move", Kind::sprite},
          {"sprite_label_time", Kind::sprite},
          {"panel_target", Kind::node}}},
        {PanelUp::layout_file,
         0,
         {{"node_role", Kind::node}, {"panel_target", Kind::node}, {"label_level", Kind::label},
          {"label_score", Kind::label}, {"label_moves", Kind::label}, {"label_time", Kind::label},
          {"sp_move_title", Kind::sprite}, {"sp_time_title", Kind::sprite}, {"progress_score", Kind::bar},
          {"sp_star1", Kind::sprite, "progress_score"}, {"sp_star2", Kind::sprite, "progress_score"},
          {"sp_star3", Kind::sprite, "progress_score"}}},
        {PanelDown::layout_file,
         0,
         {{"button_video_box_gaming", Kind::button}, {"node_spine_parent", Kind::node, "button_video_box_gaming"},
          {"node_panel_down_gift_pos_effect", Kind::node}, {"button_pause", Kind::button},
          {"button_tap_continue", Kind::button}}},
        {PanelDown::gift_file,
         41,
         {{"panel_touch_block", Kind::panel}, {"button_close", Kind::button}, {"button_play", Kind::button},
          {"button_getit", Kind::button}, {"line_reward", Kind::sprite}, {"bomb_reward", Kind::sprite},
          {"coin_reward", Kind::sprite}}},
        {"vekt_ui_csb/effect_ui_node_ad_gift_box.csb",
         1,
         {{"node_gift_box", Kind::node}, {"node_pos_effect", Kind::node}, {"node_pos_icon", Kind::node}}},
    };
    for (const char* movie : {"effect_ui_word_readygo", "effect_ui_word_succ", "ui_effect_star", "effect_ui_addcoin",
                              "ui_jackstraw/jackstraw_die", "effect_ui_word_combo_1", "effect_ui_word_combo_2",
                              "effect_ui_word_combo_3", "effect_ui_word_combo_4", "effect_ui_word_noway",
                              "effect_ui_word_nomorematch"}) {
        // The name may carry a folder of its own, so "ui_jackstraw/jackstraw_die" becomes
        // "vekt_ui_csb/ui_jackstraw/jackstraw_die.csb".
        all.push_back({std::string("vekt_ui_csb/") + movie + ".csb", 1, {}});
    }
    for (const char* movie : {"effect_game_win_bonustime", "effect_game_win_complete"}) {
        all.push_back({std::string("vekt_effect_csb/") + movie + ".csb", 1, {}});
    }
    for (const char* booster : {"hammer", "bomb", "same"}) {
        all.push_back({std::string("vekt_effect_csb/effect_daoju/csbeffect_daoju_") + booster + "_selected.csb", 1, {}});
        // Adds the booster's slot to the names wanted from PanelDown::layout_file. The entry is
        // indexed afresh on each turn because the push_back just above may move the vector's
        // storage, which would leave a kept reference dangling. A new entry placed before it in
        // the list would hang the slots on the wrong layout.
        layout_contract::want_booster_slot(all[3].names, std::string("node_magic_") + booster);
    }
    return all;
}

TEST(LevelSceneLayouts, EveryNameOfItsKindAndTheFramesPlayed) {
    // Stands first because the loads and the shared caches below run on it, and is destroyed last,
    // after the layout handle.
    plat::testing::Headless headless;
    // The sheets have to be in the frame cache before the contracts run, and the frame names
    // looked up further down are found through them too.
    load_preload_sheets();
    for (const Contract& c : contracts()) layout_contract::expect_contract(c);
    // The bars' roots take no touch; the tap-to-continue button covers the screen.
    plat::Handle<plat::Node> down{plat::layout::load(PanelDown::layout_file)};
    const plat::Extent cover = PUI::of_find_by_name(down.get(), "button_tap_continue")->content_size();
    // The least size is a whole 480 x 800 screen. A smaller button would leave a border where a
    // tap does not continue the level; a larger one passes.
    EXPECT_GE(cover.width, 480);
    EXPECT_GE(cover.height, 800);
    for (const char* frame : {"magic_hammer.png", "magic_bomb.png", "magic_same.png", "target_back_right.png",
                              "target_line.png", "target_bomb.png"}) {
        EXPECT_NE(plat::SpriteFrameCache::shared().find(frame), nullptr) << frame;
    }
    // Checked last, so that it covers the loads made by the contracts as well as the bar loaded
    // here.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());
}

}  // namespace
