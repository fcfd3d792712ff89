#include <gtest/gtest.h>

#include <array>

#include "DriverFixture.h"

using driver_fixture::Game;
using driver_fixture::moves;
using driver_fixture::seconds;

namespace {

const std::vector<std::string> pair_board = {"1 2 3", "2 3 1", "0 1 2", "0 2 3"};

// An egg in a cleared group hatches what the egg table draws; here always a stone.
TEST(ClearedSpecials, EggHatchesFromTheEggTable) {
    Game game(pair_board, {3, 0},
              moves(20) + "[radio_egg][radio_stone_1]1[radio_stone_1][radio_egg]\r\n");
    game.at(1, 0).tool = TOOL_EGG;
    game.tap(0, 0);
    EXPECT_EQ(game.at(1, 0).symbol, SYMBOL_STONE);
    EXPECT_EQ(game.at(1, 0).stone_level, 1);
}

// A luck piece that draws coins leaves them to the report and its cell empty for the fall.
TEST(ClearedSpecials, LuckPieceCoinsGoToTheReport) {
    Game game(pair_board, {3, 0},
              moves(20) + "[radio_egg_good][radio_coin_2]1[radio_coin_2][radio_egg_good]\r\n");
    game.at(0, 0).tool = TOOL_LUCK;
    const auto& r = game.tap(0, 0);
    EXPECT_EQ(r.luck_coins, 2);
    EXPECT_EQ(game.pieces(), (std::vector<std::string>{"0 2 3", "3 3 1", "1 1 2", "2 2 3"}));
}

TEST(ClearedSpecials, FiveMoreMovesAndSeconds) {
    Game moves_game(pair_board, {3, 0});
    moves_game.at(0, 0).tool = TOOL_ADD_5_MOVES;
    EXPECT_EQ(moves_game.tap(0, 0).moves_left, 20 - 1 + 5);

    Game timed(pair_board, {3, 0}, seconds(30));
    timed.at(1, 0).tool = TOOL_ADD_5_SECONDS;
    EXPECT_EQ(timed.tap(0, 0).time_left, 30 - 2 + 5);
}

// A lone same-colour piece whose colour is not in play aims at a colour that is: the second
// pass takes every plain piece of it.
TEST(ClearedSpecials, SameColourPieceAimsAtAColourInPlay) {
    Game game({"1 2 3 0",
               "2 3 0 1",
               "3 0 *S 2",
               "0 1 2 3"},
              {0, 1, 2, 3});
    game.script->cycle = true;
    game.at(1, 2).tool_color = 7;
    std::array<int, 8> count{};
    for (const auto& line : game.board().cells) {
        for (const CandyCell* cell : line) {
            if (cell->symbol >= 0 && cell->symbol <= 7) ++count[static_cast<std::size_t>(cell->symbol)];
        }
    }
    const auto& r = game.tap(1, 2);
    ASSERT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 2);
    bool matches = false;
    for (int c = 0; c < 4; ++c) matches = matches || r.cleared == 1 + count[static_cast<std::size_t>(c)];
    EXPECT_TRUE(matches) << r.cleared;
}

// Same-colour + bomb in its third form turns the aims into fired bombs (state 2); each goes off
// when an automatic pass fires it. Here the one aim is in the corner: its bomb takes the 7 cells
// of its area that lie on the board.
TEST(ClearedSpecials, FiredBombsOfSameAndBombExplode) {
    Game game({"1 2 3 1 0",
               "2 3 1 2 3",
               "3 1 2 3 2",
               "1 2 3 1 2",
               "1 *S 3B 2 1"},
              {1, 2, 3});
    game.script->cycle = true;
    game.board().ii_same_bomb_type = 3;
    game.at(0, 1).tool_color = 0;
    const auto& r = game.tap(0, 1);
    ASSERT_EQ(r.action, ACTION_SAME_BOMB);
    EXPECT_EQ(game.trace(),
              "tap: action 7, 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 0 applied, 0 cleared\n"
              "fall: 4 moved, 1 new\n"
              "cascade: 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 7 applied, 7 cleared\n"
              "fall: 5 moved, 8 new\n"
              "cascade: 0 marked\n"
              "end: playing\n");
    for (const auto& line : game.board().cells) {
        for (const CandyCell* cell : line) EXPECT_FALSE(cell->tool == TOOL_BOMB && cell->ib_activated);
    }
}

}  // namespace
