// The level scene as it stands: it builds the board panel and both bars over the running
// level.
#include <gtest/gtest.h>

#include <string>

#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "host/ViewCheck.h"
#include "play/PanelFixture.h"
#include "state/CandyStage.h"

namespace {
using LayerGameTest = PanelTest;

TEST_F(LayerGameTest, InitBuildsThePanelsOverTheRunningLevel) {
    start({"111", "111", "111", "111"});
    PanelGame& panel = build();
    EXPECT_FALSE(layer->ib_started || layer->ib_start_pre_done || layer->ib_playing || layer->ib_tap_continue);
    EXPECT_EQ(panel.layer_game, layer);
    ASSERT_NE(layer->panel_up, nullptr);
    ASSERT_NE(layer->panel_down, nullptr);
    EXPECT_EQ(layer->panel_up->layer_game, layer);
    ASSERT_NE(layer->panel_up->root_node, nullptr);
    EXPECT_FALSE(layer->panel_up->root_node->visible());
    ASSERT_NE(layer->panel_down->root_node, nullptr);
    EXPECT_FALSE(layer->panel_down->root_node->visible());
    EXPECT_EQ(layer->panel_finish, nullptr);
    EXPECT_EQ(layer->target_panel, nullptr);
    EXPECT_EQ(PanelDown::ii_video_played, 0);
    EXPECT_EQ(panel.board_node->parent(), layer);
    EXPECT_EQ(panel.board_node->local_z_order(), 1);
}

// Every level of the shipped set shows its view with the shipped assets, none missing, and the
// view's invariant holds once its delays have passed.
TEST_F(LayerGameTest, EveryAuthoredLevelShowsItsView) {
    manager.of_init_model("001");
    ASSERT_NE(manager.stage, nullptr);
    ASSERT_FALSE(manager.stage->stages.empty());
    for (std::size_t i = 0; i < manager.stage->stages.size(); ++i) {
        SCOPED_TRACE(manager.stage->stages[i].str_name);
        ASSERT_EQ(manager.of_start(static_cast<int>(i)), 1);
        PanelGame& panel = build();
        EXPECT_FALSE(panel.layer_map->children().empty());
        EXPECT_EQ(panel.candy_sprites.size(), static_cast<std::size_t>(manager.screen->ii_rows));
        EXPECT_TRUE(headless.director().missing_assets().empty()) << headless.director().missing_assets().front();
        headless.run_for(2);
        EXPECT_EQ(view_breach(panel), "");
    }
}
}  // namespace
