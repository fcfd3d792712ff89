// The end of a move beyond the basic checks: escaped bugs from the second finished move, the
// time-out with input unlocked first, the praise thresholds, the lotus; the shuffle's states;
// the time-out's poll.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/PF.h"
#include "core/RecordNames.h"
#include "play/SpriteCandy.h"

namespace {

const std::vector<std::string> pair_board = {"1 2 1", "2 3 2", "1 0 1", "3 0 3"};
// A bug on the top row, and a pair elsewhere so that a move is left.
const std::vector<std::string> bug_board = {"b 1 1", "2 3 2", "1 2 1"};
const std::vector<std::string> no_pair = {"1 2 1", "2 1 2"};
const char* const unreached_goal = "[moves_total]20[moves_total]\n[target_s1]50[target_s1]";
const char* const timed_goal = "[time_total]60[time_total]\n[target_s1]50[target_s1]";

class PanelEndOfMoveTest : public PlayTest {
protected:
    // How many trace entries have this text.
    static int count(const std::string& entry) {
        int n = 0;
        for (const auto& e : plat::Trace::entries()) n += e.text == entry ? 1 : 0;
        return n;
    }
};

TEST_F(PanelEndOfMoveTest, TheEndOfAMoveTable) {
    struct Case {
        const char* n;
        std::vector<std::string> rows;
        const char* extra;
        std::function<void(PanelGame&)> setup;
        std::vector<std::string> want;  // the end's trace entries and what it schedules
        bool busy;
        std::vector<std::int32_t> tracks;
    };
    const auto moves_done = [](int n) { return [n](PanelGame& p) { p.ii_moves_done = n; }; };
    const auto counters = [this](std::int64_t score, std::int64_t cleared, std::int64_t passes) {
        return [=, this](PanelGame& p) {
            p.ii_moves_done = 1;
            goals().il_move_score = score;
            goals().il_move_cleared = cleared;
            goals().il_clear_passes = passes;
        };
    };
    const std::vector<Case> cases = {
        {"no move", no_pair, unreached_goal, moves_done(1),
         {"do_finish_down()", "+1.000 do_finish_down_reset_screen_array"}, true, {170}},
        {"bug on the first finished move", bug_board, unreached_goal, moves_done(0), {"do_finish_down()"}, false, {}},
        {"bug on the second", bug_board, unreached_goal, moves_done(1),
         {"do_finish_down()", "do_finish_fail(4)", "+1.000 do_finish_fail_ask_goon"}, true, {}},
        {"bug that climbed this move", bug_board, unreached_goal,
         [](PanelGame& p) {
             p.ii_moves_done = 1;
             p.ib_phase_bug = true;
         },
         {"do_finish_down()"}, false, {}},
        {"time out", pair_board, timed_goal,
         [this](PanelGame& p) {
             p.ii_moves_done = 1;
             manager.il_time_left = 0;
         },
         {"do_finish_down()", "do_finish_time()", "do_finish_fail(1)", "+0.300 do_finish_fail_ask_goon"}, false,
         {175, 173}},
        {"30 pieces", pair_board, unreached_goal, counters(15000, 30, 3), {"do_finish_down()"}, false, {}},
        {"31 pieces", pair_board, unreached_goal, counters(0, 31, 0), {"do_finish_down()", "of_play_msg_rand()"}, false,
         {}},
        {"4 passes", pair_board, unreached_goal, counters(0, 0, 4), {"do_finish_down()", "of_play_msg_rand()"}, false,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        PanelGame& p = play(c.rows, c.extra);
        c.setup(p);
        p.ib_busy = true;
        java.registry().clear_calls();
        p.do_finish_down();
        EXPECT_EQ(texts({"do_finish", "+", "of_play_msg"}), c.want);
        EXPECT_EQ(p.ib_busy, c.busy);
        EXPECT_EQ(tracker_codes(), c.tracks);
    }
}

// A touched lotus of one layer grows its second back; every lotus counts as touched afterwards.
// They stand on the top row, away from the board's one pair.
TEST_F(PanelEndOfMoveTest, ATouchedLotusGrowsBack) {
    struct Case {
        int level, touched;
        int level_after;
    };
    PanelGame& p = play(pair_board, unreached_goal);
    const Case cases[] = {{1, 1, 2}, {1, 0, 1}, {2, 1, 2}};
    for (int i = 0; i < 3; ++i) {
        CandyCell& lotus = cell(3, i);
        lotus.symbol = SYMBOL_STONE;
        lotus.stone_type = STONE_LOTUS;
        lotus.stone_level = cases[i].level;
        lotus.lotus_touched = cases[i].touched;
        p.of_init_symbol_single(3, i);
    }
    p.do_finish_down();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(cell(3, i).stone_level, cases[i].level_after) << i;
        EXPECT_EQ(cell(3, i).lotus_touched, 1) << i;
    }
}

// A board on which the rules find nothing to swap: the loss 2 s later, no piece jumps and no
// shuffle word shows.
TEST_F(PanelEndOfMoveTest, AShuffleWithNothingToSwapLosesTwoSecondsLater) {
    PanelGame& p = play({"1 s"}, unreached_goal);
    p.do_finish_down_reset_screen_array(false);
    EXPECT_EQ(p.ii_auto_shuffles, 1);
    EXPECT_TRUE(p.ib_busy);
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+2.000 do_finish_fail"});
    EXPECT_FALSE(p.candy_sprites[0][0]->ib_jumping);
    ASSERT_TRUE(run_until("do_finish_fail(2)", 3));
    EXPECT_EQ(ms_of("do_finish_fail(2)"), 2000);
    EXPECT_EQ(count("of_play_msg_no_match()"), 0);
}

// Two shuffles that leave no move: the shuffle word twice, then the loss with its tracking, the
// no-way word, the failure count and its record, and the result 3 s later.
TEST_F(PanelEndOfMoveTest, TwoFailingShufflesEndInTheNoWayLoss) {
    PanelGame& p = play({"1 2"}, unreached_goal);
    manager.ii_count_fail_times_current_level = 1;
    java.registry().clear_calls();
    p.ib_busy = true;
    p.ii_moves_done = 1;
    p.do_finish_down();
    ASSERT_TRUE(run_until("do_finish_dialog_show()", 12));
    EXPECT_EQ(count("of_play_msg_no_match()"), 2);
    EXPECT_EQ(count("of_play_msg_fail_no_way()"), 1);
    const std::vector<std::int32_t> tracks = tracker_codes();
    ASSERT_GE(tracks.size(), 3u);
    EXPECT_EQ(std::vector<std::int32_t>(tracks.begin(), tracks.begin() + 3), (std::vector<std::int32_t>{170, 171, 173}));
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 2);
    EXPECT_EQ(PF::read_string(record_names::fail_count), "2");
}

// A shuffle that leaves a move: the pieces jump, the step after it 1 s later, a pass 0.1 s after
// that, and the end of that pass's move unlocks input.
TEST_F(PanelEndOfMoveTest, AShuffleThatLeavesAMoveEndsInAPassAndUnlocks) {
    PanelGame& p = play({"1 2 1 2", "2 1 2 1", "1 2 1 2"}, unreached_goal);
    p.ib_busy = true;
    p.do_finish_down_reset_screen_array(false);
    ASSERT_EQ(texts({"+"}), (std::vector<std::string>{"+0.100 of_reset_zorder",
                                                      "+1.000 do_finish_down_reset_screen_array_succ_end"}))
        << "the seeded shuffle should leave a move";
    EXPECT_EQ(count("of_play_msg_no_match()"), 1);
    bool jumping = false;
    for (const auto& line : p.candy_sprites) {
        for (const SpriteCandy* s : line) jumping = jumping || (s != nullptr && s->ib_jumping);
    }
    EXPECT_TRUE(jumping);
    ASSERT_TRUE(run_until("do_finish_down()", 10));
    EXPECT_EQ(ms_of("do_finish_down_reset_screen_array_succ_end()"), 1000);
    EXPECT_EQ(ms_of("do_clear(1)"), 1100);
    EXPECT_FALSE(p.ib_busy);
    EXPECT_EQ(p.ii_auto_shuffles, 0);
}

TEST_F(PanelEndOfMoveTest, AShuffleWaitsWhilePiecesJump) {
    PanelGame& p = play(no_pair, unreached_goal);
    SpriteCandy* sprite = p.candy_sprites[0][0];
    sprite->ib_jumping = true;
    p.do_finish_down_reset_screen_array(false);
    EXPECT_EQ(p.ii_auto_shuffles, 0);
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+0.100 do_finish_down_reset_screen_array"});
    advance(0.1);
    EXPECT_EQ(p.ii_auto_shuffles, 0);
    sprite->ib_jumping = false;
    advance(0.1);
    EXPECT_EQ(p.ii_auto_shuffles, 1);
}

TEST_F(PanelEndOfMoveTest, TheTimeOutOfAPassedLevelWinsIt) {
    PanelGame& p = play(pair_board, "[time_total]60[time_total]");
    ASSERT_TRUE(goals().is_passed());
    manager.il_time_left = 0;
    p.do_finish_time();
    EXPECT_TRUE(p.ib_time_over);
    EXPECT_TRUE(p.ib_won);
    EXPECT_TRUE(has("do_finish_succ()"));
    EXPECT_FALSE(has("do_finish_fail(1)"));
    const auto s = sounds();
    EXPECT_EQ(std::count(s.begin(), s.end(), "music/sound_time_over.mp3"), 1);
    // A level already won plays nothing more.
    PanelGame& won = play(pair_board, timed_goal);
    manager.il_time_left = 0;
    won.ib_won = true;
    won.do_finish_time();
    EXPECT_TRUE(won.ib_time_over);
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(has("do_finish_fail(1)"));
}

// A poll waits for a move; a continue then adds seconds and clears the flags: the poll finds
// seconds left and ends without a failure.
TEST_F(PanelEndOfMoveTest, AStaleTimeOutPollBringsNoFailure) {
    PanelGame& p = play(pair_board, timed_goal);
    manager.il_time_left = 0;
    p.ib_busy = true;
    p.do_finish_time();
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+0.200 do_finish_time"});
    manager.il_time_left = 21;
    p.ib_busy = false;
    p.ib_time_over = false;
    advance(0.2);
    EXPECT_EQ(count("do_finish_time()"), 2);
    EXPECT_FALSE(p.ib_time_over);
    EXPECT_FALSE(has("do_finish_fail(1)"));
    advance(1.0);
    EXPECT_EQ(count("do_finish_time()"), 2);
}

}  // namespace
