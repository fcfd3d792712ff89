// The effect player's entry points before their effects are drawn: neutral results, nothing
// added to the board, each call noted in the trace.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "board/ToolNeeding.h"
#include "platform/Action.h"
#include "platform/Trace.h"
#include "play/EffectGame.h"

namespace {
using EffectGameTest = PanelTest;

TEST_F(EffectGameTest, EntryPointsPlayNothingAndReturnNeutralResults) {
    start({"111", "111", "111", "111"});
    PanelGame& panel = build();
    EffectGame& effects = *panel.effect_game;
    const std::string before = tree_text(*panel.board_node);
    plat::Trace::set_on(true);

    ToolNeeding bomb(DOING_BOMB);
    effects.of_play_tool_needing(bomb);
    EXPECT_EQ(effects.of_create_wheel_active({1, 1, 0}), nullptr);
    EXPECT_EQ(effects.of_play_touch_light_clipping(1, 1), nullptr);
    effects.ii_burst_count = 4;
    effects.of_recover_effect_count();
    EXPECT_EQ(effects.ii_burst_count, 0);
    EXPECT_EQ(EffectGame::create_shake(0.3f, 5, 4)->duration(), 0);
    EXPECT_EQ(EffectGame::create_throw({10, 20})->duration(), 0);

    EXPECT_EQ(tree_text(*panel.board_node), before);
    const std::string trace = plat::Trace::text();
    EXPECT_NE(trace.find(" of_play_tool_needing(4, -1,-1)\n"), std::string::npos) << trace;
    EXPECT_NE(trace.find(" of_create_wheel_active(1,1)\n"), std::string::npos) << trace;
}
}  // namespace
