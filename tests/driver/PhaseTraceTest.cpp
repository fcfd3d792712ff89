#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "board/CellGrid.h"

using driver_fixture::Game;
using driver_fixture::moves;

namespace {

// A 6 x 6 board without any group: colour (row + 2 col) mod 4.
std::vector<std::string> no_group_rows() {
    std::vector<std::string> rows;
    for (int r = 5; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < 6; ++c) line += (c > 0 ? " " : "") + std::to_string((r + 2 * c) % 4);
        rows.push_back(line);
    }
    return rows;
}

// The second move of a level on which every phase of the end of a fall and every end-of-move
// counting has something to do.
TEST(MoveDriverPhases, TraceOfAMoveThatRunsEveryPhase) {
    auto rows = no_group_rows();
    rows[0][10] = '1';  // (5,5) makes a pair with (5,4)
    Game game(rows, {0, 2, 3, 0, 2, 3}, moves(20));
    game.script->cycle = true;
    ASSERT_EQ(game.tap(5, 5).outcome, MoveDriver::PLAYING);

    CandyScreen& b = game.board();
    game.at(5, 4).symbol = 1;
    game.at(5, 5).symbol = 1;
    game.at(4, 0).color2 = 3;
    game.at(0, 5).symbol = SYMBOL_EMPTY;
    game.at(0, 5).wind_state = 2;
    *b.cells[0][2] = stone(STONE_MUSHROOM, 1);
    put_pie(b, 2, 2, 1, 1, 1, 1);
    *b.cells[0][0] = chocolate(1);
    *b.cells[1][4] = move_stone(MOVE_BUG, 1);
    game.at(3, 0).tool = TOOL_TIMER_BOMB;
    game.at(3, 0).bomb_timer = 5;
    game.at(3, 0).ib_timer_fresh = false;
    *b.cells[3][5] = stone(STONE_LOTUS, 1);
    game.at(3, 5).lotus_touched = 1;

    ASSERT_EQ(game.tap(5, 5).outcome, MoveDriver::PLAYING);
    EXPECT_EQ(game.trace(),
              "tap: action 1, 2 marked\n"
              "pass: 2 applied, 2 cleared\n"
              "fall: 0 moved, 2 new\n"
              "cascade: 0 marked\n"
              "phase: colour change\n"
              "phase: wind\n"
              "pass: 1 applied, 1 cleared\n"
              "fall: 0 moved, 0 new\n"
              "cascade: 0 marked\n"
              "phase: mushrooms\n"
              "pass: 1 applied, 0 cleared\n"
              "fall: 5 moved, 1 new\n"
              "cascade: 0 marked\n"
              "phase: pie bombs\n"
              "pass: 4 applied, 0 cleared\n"
              "fall: 6 moved, 4 new\n"
              "cascade: 0 marked\n"
              "phase: chocolate growth\n"
              "phase: bugs\n"
              "phase: timer countdown\n"
              "phase: lotus\n"
              "end: playing\n");
    int chocolate = 0;
    for (const auto& line : b.cells) {
        for (const CandyCell* cell : line) {
            EXPECT_FALSE(cell->is_mushroom());
            EXPECT_FALSE(cell->is_stone_10_13());
            if (cell->symbol == SYMBOL_CHOCOLATE) ++chocolate;
        }
    }
    EXPECT_EQ(chocolate, 2);
    EXPECT_EQ(game.at(2, 4).move_stone_type, MOVE_BUG);
    EXPECT_EQ(game.at(4, 0).symbol, 3) << "the two colours swapped";
    EXPECT_EQ(game.at(4, 0).color2, 0);
    EXPECT_EQ(game.at(3, 0).bomb_timer, 4);
    EXPECT_EQ(game.at(3, 5).stone_level, 2);
}

}  // namespace
