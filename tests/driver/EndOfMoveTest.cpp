// The end of a move on the level scene: how a level ends, the countdowns, escapes and shuffles
// of the end-of-move checks, and the level's clock.
#include <functional>

#include "RunnerFixture.h"
#include "board/CandyScreenClear.h"
#include "board/CellGrid.h"
#include "support/LogCapture.h"

using runner_fixture::cycling_queues;
using runner_fixture::moves;
using runner_fixture::queues;
using runner_fixture::seconds;

namespace {

// Pairs in every row; new pieces keep coming in pairs.
const std::vector<std::string> pairs = {"0 0 1", "1 1 2", "2 2 3", "3 3 0"};

TEST_F(RunnerTest, MovesEndTheLevelAsExpected) {
    struct Case {
        const char* name;
        std::string extra;
        std::function<void(CandyScreen&)> setup;
        int taps;
        PlayRunner::Outcome outcome;
        GameFailReason fail;
    };
    const std::vector<Case> cases = {
        {"moves out", moves(2), nullptr, 2, PlayRunner::LOST, FAIL_MOVES_OUT},
        {"moves left", moves(2), nullptr, 1, PlayRunner::PLAYING, FAIL_MOVES_OUT},
        {"seconds left", seconds(30), nullptr, 3, PlayRunner::PLAYING, FAIL_MOVES_OUT},
        {"goals met", "[moves_total]1[moves_total]\r\n[target_s3]2[target_s3]\r\n", nullptr, 1, PlayRunner::WON,
         FAIL_MOVES_OUT},
        {"timer at zero", moves(20),
         [](CandyScreen& s) {
             s.cells[0][2]->tool = TOOL_TIMER_BOMB;
             s.cells[0][2]->bomb_timer = 0;
         },
         1, PlayRunner::LOST, FAIL_BOMB_TIMER},
    };
    for (const Case& c : cases) {
        start(pairs, {cycling_queues(3, 3, 40)}, c.extra);
        if (c.setup) c.setup(board());
        for (int i = 1; i < c.taps; ++i) ASSERT_EQ(play().outcome, PlayRunner::PLAYING) << c.name << " tap " << i;
        const auto& r = play();
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        if (c.outcome == PlayRunner::LOST) {
            EXPECT_EQ(r.fail, c.fail) << c.name;
        }
        if (c.outcome == PlayRunner::WON) {
            EXPECT_GE(r.stars, 1) << c.name;
        }
    }
}

// A timed level loses its seconds as the game clock runs, a second each second of play, taps or
// none; at 0 the level is lost on time.
TEST_F(RunnerTest, ATimedLevelLosesASecondEachSecondOfPlay) {
    start(pairs, {cycling_queues(3, 3, 40)}, seconds(5));
    const auto& r = play();
    ASSERT_EQ(r.outcome, PlayRunner::PLAYING);
    EXPECT_LT(r.seconds, 1);
    EXPECT_EQ(r.moves_left, 0);
    EXPECT_EQ(manager.il_moves_used, 1);
    const std::int64_t left = manager.il_time_left;
    EXPECT_GE(left, 4);
    for (int i = 0; i < 120; ++i) runner->tick();
    EXPECT_EQ(manager.il_time_left, left - 2);
    for (int i = 0; i < 600 && runner->ready(); ++i) runner->tick();
    EXPECT_FALSE(runner->wait_ready(10));
    EXPECT_EQ(runner->outcome(), PlayRunner::LOST);
    EXPECT_EQ(runner->fail_reason(), FAIL_TIME_OUT);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_EQ(manager.il_time_used, 5);
}

// The level's opening pass ends the first finished move: a timer bomb from the level is fresh at
// the player's first tap (the second finished move) and counts down from the second tap on.
TEST_F(RunnerTest, AFreshTimerBombSkipsOneCountdown) {
    start({"0 0 1", "1 1 2", "2 2 3", "3 3 1T"}, {cycling_queues(3, 3, 40)});
    std::vector<int> timers;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(play().outcome, PlayRunner::PLAYING);
        ASSERT_EQ(at(0, 2).tool, TOOL_TIMER_BOMB);
        timers.push_back(at(0, 2).bomb_timer);
    }
    EXPECT_EQ(timers, (std::vector<int>{3, 2, 1}));

    // One that is not fresh counts down at the first tap already.
    start({"0 0 1", "1 1 2", "2 2 3", "3 3 1T"}, {cycling_queues(3, 3, 40)});
    at(0, 2).ib_timer_fresh = false;
    ASSERT_EQ(play().outcome, PlayRunner::PLAYING);
    EXPECT_EQ(at(0, 2).bomb_timer, 2);
}

// A bug in the top row escapes at the end of the second finished move: after the opening pass,
// that is the player's first tap.
TEST_F(RunnerTest, ABugEscapesAtTheFirstTapAfterTheOpeningPass) {
    start(pairs, {cycling_queues(3, 3, 40)});
    *board().cells[3][2] = move_stone(MOVE_BUG, 1);
    EXPECT_EQ(runner->panel()->ii_moves_done, 1) << "the opening pass";
    const auto& r = play();
    EXPECT_EQ(r.outcome, PlayRunner::LOST);
    EXPECT_EQ(r.fail, FAIL_BUG_ESCAPE);
}

// A move that leaves no group shuffles the board, then the move ends with a move to make.
TEST_F(RunnerTest, NoMoveLeftShuffles) {
    start({"1 2 3",
           "3 1 2",
           "0 2 3",
           "0 1 2"},
          {queues(3, {{0, 3}})});
    const auto& r = tap(0, 0);
    EXPECT_GE(r.shuffles, 1);
    EXPECT_EQ(r.outcome, PlayRunner::PLAYING);
    EXPECT_GE(board().clear->of_get_help_points().size(), 2u);
}

// Two pieces of different colours cannot make a group however they are swapped: two shuffles,
// then the level is lost.
TEST_F(RunnerTest, NoWayAfterTwoShuffles) {
    start({"s s s",
           "s s s",
           "0 s 1",
           "0 s 2"});
    for (auto& line : board().cells) {
        for (CandyCell* cell : line) {
            if (cell->symbol == SYMBOL_STONE) cell->stone_level = 5;
        }
    }
    const auto& r = tap(0, 0);
    EXPECT_EQ(r.shuffles, 2);
    EXPECT_EQ(r.outcome, PlayRunner::LOST);
    EXPECT_EQ(r.fail, FAIL_NO_WAY);
}

// New timer bombs get at least one move, whatever their spawner gives them.
TEST_F(RunnerTest, ANewTimerBombGetsOneMove) {
    start({"1 2 3", "2 3 1", "0 1 2", "0 2 3"}, {},
          moves(20) + "[radio][bomb_timer_base_number]0[bomb_timer_base_number][radio]\r\n");
    // The spawner of column 0 makes nothing but timer bombs, with the table's moves.
    CandyCell& spawner = at(3, 0);
    spawner.new_type = NEW_TIMER_BOMB;
    spawner.new_ratio = 1;
    LogCapture log;
    tap(0, 0);
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(at(r, 0).tool, TOOL_TIMER_BOMB) << r;
        EXPECT_EQ(at(r, 0).bomb_timer, 1) << r;
    }
    EXPECT_TRUE(log.contains("gets 1 move"));
}

}  // namespace
