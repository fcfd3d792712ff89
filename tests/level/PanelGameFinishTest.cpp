// The board's side of a level's end: the bonus of a won level, the one result hand-over and the
// level-end event, played on a level scene with the clock advanced by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CandyTarget.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "platform/Trace.h"
#include "play/PanelFixture.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"

namespace {

// Fixture that switches the trace on for the length of one test, so that a test can count how
// often a step ran by the name it traced. The trace is static state: the constructor clears it
// before turning it on, and the destructor turns it off again for the tests that follow.
class PanelGameFinishTest : public PanelTest {
protected:
    PanelGameFinishTest() {
        plat::Trace::reset();
        plat::Trace::set_on(true);
    }
    ~PanelGameFinishTest() override { plat::Trace::set_on(false); }
    // Counts entries whose text begins with the name; rfind with position 0 can match only at the
    // start. Whatever follows the name in the entry is ignored, so a longer name with the same
    // beginning would be counted too.
    static int traced(const std::string& name) {
        int n = 0;
        for (const auto& e : plat::Trace::entries()) n += e.text.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    // A won level without goals on a 3 x 4 board, play running.
    PanelGame& won() {
        start({"111", "111", "111", "111"});
        PanelGame& panel = build();
        layer->ib_started = layer->ib_playing = true;
        panel.ib_won = true;
        return panel;
    }
};

TEST_F(PanelGameFinishTest, ThreeMovesLeftBecomeSpecialsAtShrinkingIntervals) {
    PanelGame& panel = won();
    manager.il_moves_left = 3;
    const std::int64_t score = manager.target->il_score;
    panel.do_finish_succ();
    EXPECT_FALSE(layer->ib_playing);
    EXPECT_EQ(traced("of_play_msg_bonus_time"), 1);
    // The checks sit on both sides of each due time, counted from do_finish_succ: 1.95 and 2.05 s
    // around 2 s, 2.25 and 2.35 s around 2.3 s, 2.5 and 2.6 s around 2.54 s. The second interval
    // is 0.8 of the first, 0.3 x 0.8 = 0.24 s.
    headless.run_for(1.95);
    EXPECT_EQ(manager.il_moves_left, 3);
    headless.run_for(0.1);  // 2 s: the first special
    EXPECT_EQ(manager.il_moves_left, 2);
    headless.run_for(0.2);
    EXPECT_EQ(manager.il_moves_left, 2);
    headless.run_for(0.1);  // + 0.3 s
    EXPECT_EQ(manager.il_moves_left, 1);
    headless.run_for(0.15);
    EXPECT_EQ(manager.il_moves_left, 1);
    headless.run_for(0.1);  // + 0.24 s
    EXPECT_EQ(manager.il_moves_left, 0);
    EXPECT_EQ(manager.target->il_score - score, 3 * manager.target->il_bonus_tool_score);
    int lines = 0;
    for (int r = 0; r < screen().ii_rows; ++r) {
        // One activated piece with a tool of at most 2 is expected for each of the three moves
        // spent.
        for (int c = 0; c < screen().ii_cols; ++c) lines += cell(r, c).ib_activated && cell(r, c).tool <= 2 ? 1 : 0;
    }
    EXPECT_EQ(lines, 3);
}

TEST_F(PanelGameFinishTest, TapToContinueStopsTheConversions) {
    PanelGame& panel = won();
    manager.il_moves_left = 5;
    panel.do_finish_succ();
    headless.run_for(2.05);
    EXPECT_EQ(manager.il_moves_left, 4);
    // Set between the first conversion at 2 s and the next one due at 2.3 s, so the count has to
    // stay at 4 although two more seconds pass.
    layer->ib_tap_continue = true;
    headless.run_for(2);
    EXPECT_EQ(manager.il_moves_left, 4);
}

TEST_F(PanelGameFinishTest, AWinIsHandedOverOnce) {
    PanelGame& panel = won();
    panel.do_finish_dialog_show();
    panel.do_finish_dialog_show();
    EXPECT_EQ(traced("of_play_msg_win_complete"), 1);
    EXPECT_GE(manager.target->il_stars, 1);
    // The result panel of a win opens between 2.75 and 2.85 s after the first call.
    headless.run_for(2.75);
    EXPECT_EQ(layer->panel_finish, nullptr);
    headless.run_for(0.1);
    ASSERT_NE(layer->panel_finish, nullptr);
    EXPECT_FALSE(layer->panel_down->root_node->visible());
    const std::vector<std::string> ends = java.events("T09");
    // An assert, because the lines below read ends[0].
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NE(ends[0].find(";P:1;"), std::string::npos) << ends[0];
    EXPECT_EQ(ends[0].rfind("U:" + AnalyticsPayload::of_user_id() + ";M:", 0), 0u) << ends[0];
}

TEST_F(PanelGameFinishTest, ALossIsHandedOverOnceAtOnce) {
    manager.of_init_model("001");
    ASSERT_EQ(manager.of_start(0), 1);
    PanelGame& panel = build();
    // Guards the premise: with the goals already met this would not be the losing path.
    ASSERT_FALSE(manager.target->is_passed());
    panel.do_finish_dialog_show();
    panel.do_finish_dialog_show();
    // The clock has not been advanced since the call, so the panel of a loss opens without the
    // delay a win has.
    EXPECT_NE(layer->panel_finish, nullptr);
    EXPECT_EQ(java.calls_of("of_umeng_fail").size(), 1u);
    ASSERT_EQ(java.events("T09").size(), 1u);
    EXPECT_NE(java.events("T09")[0].find(";P:0;"), std::string::npos);
}

}  // namespace
