#include <gtest/gtest.h>

#include <functional>

#include "DriverFixture.h"
#include "board/CellGrid.h"
#include "board/CandyRadio.h"
#include "board/CandyScreenClear.h"
#include "driver/AutoPlay.h"
#include "support/LogCapture.h"

using driver_fixture::Game;
using driver_fixture::moves;
using driver_fixture::seconds;

namespace {

// Pairs in every row; new pieces keep coming in the same colours.
const std::vector<std::string> pairs = {"0 0 1", "1 1 2", "2 2 3", "3 3 0"};

// The automatic player's tap.
const MoveDriver::Report& play(Game& game) {
    const CellPoint p = auto_pick_tap(*game.driver, game.board());
    EXPECT_GE(p.row, 0) << "no tap accepted";
    return game.tap(p.row, p.col);
}

struct EndCase {
    const char* name;
    std::string extra;
    std::function<void(Game&)> setup;
    int taps;
    MoveDriver::Outcome outcome;
    GameFailReason fail;
};

void PrintTo(const EndCase& c, std::ostream* os) { *os << c.name; }

class EndOfMove : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndOfMove, EndsAsExpected) {
    const EndCase& c = GetParam();
    Game game(pairs, {0, 1, 2, 3}, c.extra);
    game.script->cycle = true;
    if (c.setup) c.setup(game);
    for (int i = 1; i < c.taps; ++i) ASSERT_EQ(play(game).outcome, MoveDriver::PLAYING) << "tap " << i;
    const auto& r = play(game);
    EXPECT_EQ(r.outcome, c.outcome);
    if (c.outcome == MoveDriver::LOST) {
        EXPECT_EQ(r.fail, c.fail);
    }
    if (c.outcome == MoveDriver::WON) {
        EXPECT_GE(r.stars, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndOfMove,
    ::testing::Values(
        EndCase{"moves_out", moves(2), {}, 2, MoveDriver::LOST, FAIL_MOVES_OUT},
        EndCase{"moves_left", moves(2), {}, 1, MoveDriver::PLAYING, FAIL_MOVES_OUT},
        // Three seconds are one tap and a half.
        EndCase{"seconds_left", seconds(3), {}, 1, MoveDriver::PLAYING, FAIL_MOVES_OUT},
        EndCase{"seconds_out", seconds(3), {}, 2, MoveDriver::LOST, FAIL_TIME_OUT},
        EndCase{"goals_met", "[moves_total]1[moves_total]\r\n[target_s3]2[target_s3]\r\n", {}, 1, MoveDriver::WON,
                FAIL_MOVES_OUT},
        EndCase{"timer_at_zero", moves(20),
                [](Game& g) {
                    g.at(0, 2).tool = TOOL_TIMER_BOMB;
                    g.at(0, 2).bomb_timer = 0;
                },
                1, MoveDriver::LOST, FAIL_BOMB_TIMER}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

TEST(EndOfMove, TimedLevelSpendsTwoSecondsATap) {
    Game game(pairs, {0, 1, 2, 3}, seconds(5));
    game.script->cycle = true;
    const auto& r = play(game);
    EXPECT_EQ(r.time_left, 3);
    EXPECT_EQ(r.moves_left, 0);
    EXPECT_EQ(game.level.il_time_used, 2);
    EXPECT_EQ(game.level.il_moves_used, 1);
    play(game);
    EXPECT_EQ(play(game).outcome, MoveDriver::LOST);
    EXPECT_EQ(game.level.il_time_left, 0);
    EXPECT_EQ(game.level.il_time_used, 5);
}

// A timer bomb from the level is fresh: it skips the countdown of the second move (the first
// counts none) and counts down from the third on.
TEST(EndOfMove, FreshTimerBombSkipsOneCountdown) {
    Game game({"0 0 1", "1 1 2", "2 2 3", "3 3 1T"}, {0, 1, 2, 3});
    game.script->cycle = true;
    std::vector<int> timers;
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(play(game).outcome, MoveDriver::PLAYING);
        ASSERT_EQ(game.at(0, 2).tool, TOOL_TIMER_BOMB);
        timers.push_back(game.at(0, 2).bomb_timer);
    }
    EXPECT_EQ(timers, (std::vector<int>{3, 3, 2}));
}

// A bug in the top row escapes at the end of the second move, not of the first.
TEST(EndOfMove, BugEscapesFromTheSecondMoveOn) {
    Game game(pairs, {0, 1, 2, 3});
    game.script->cycle = true;
    *game.board().cells[3][2] = move_stone(MOVE_BUG, 1);
    EXPECT_EQ(play(game).outcome, MoveDriver::PLAYING);
    const auto& r = play(game);
    EXPECT_EQ(r.outcome, MoveDriver::LOST);
    EXPECT_EQ(r.fail, FAIL_BUG_ESCAPE);
}

// A move that leaves no group shuffles the board, then the move ends with a move to make.
TEST(EndOfMove, NoMoveLeftShuffles) {
    Game game({"1 2 3",
               "3 1 2",
               "0 2 3",
               "0 1 2"},
              {0, 3});
    const auto& r = game.tap(0, 0);
    EXPECT_GE(r.shuffles, 1);
    EXPECT_EQ(r.outcome, MoveDriver::PLAYING);
    EXPECT_GE(game.board().clear->of_get_help_points().size(), 2u);
}

// Two pieces of different colours cannot make a group however they are swapped: two shuffles,
// then the level is lost.
TEST(EndOfMove, NoWayAfterTwoShuffles) {
    Game game({"s s s",
               "s s s",
               "0 s 1",
               "0 s 2"},
              {});
    for (auto& line : game.board().cells) {
        for (CandyCell* cell : line) {
            if (cell->symbol == SYMBOL_STONE) cell->stone_level = 5;
        }
    }
    const auto& r = game.tap(0, 0);
    EXPECT_EQ(r.shuffles, 2);
    EXPECT_EQ(r.outcome, MoveDriver::LOST);
    EXPECT_EQ(r.fail, FAIL_NO_WAY);
}

// New timer bombs get at least one move, whatever their source gives them.
TEST(EndOfMove, NewTimerBombGetsOneMove) {
    Game game({"1 2 3", "2 3 1", "0 1 2", "0 2 3"}, {}, moves(20) + "[radio][bomb_timer_base_number]0[bomb_timer_base_number][radio]\r\n");
    CandyScreen& b = game.board();
    const CandyRadio& refill = *game.level.radio;
    ASSERT_EQ(refill.bomb_timer_base_number, 0);
    // The spawner of column 0 makes nothing but timer bombs, with the table's moves.
    CandyCell& spawner = *b.cells[3][0];
    spawner.new_type = NEW_TIMER_BOMB;
    spawner.new_ratio = 1;
    game.driver = std::make_unique<MoveDriver>(game.level, [&](int row, int col) -> CandyCell* {
        auto* made = new CandyCell();
        if (b.cells[row][col]->of_create_by_new_type(b.ii_colors, refill.bomb_timer_base_number, false, false, false,
                                                     false, made) != 0) {
            return made;
        }
        delete made;
        return nullptr;
    });
    LogCapture log;
    game.tap(0, 0);
    for (int r = 2; r <= 3; ++r) {
        EXPECT_EQ(game.at(r, 0).tool, TOOL_TIMER_BOMB) << r;
        EXPECT_EQ(game.at(r, 0).bomb_timer, 1) << r;
    }
    EXPECT_TRUE(log.contains("gets 1 move"));
}

}  // namespace
