// The board phases of the end of a fall and the end-of-move countings, all acting in one move
// on the level scene, in their order.
#include "RunnerFixture.h"
#include "board/CellGrid.h"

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
TEST_F(RunnerTest, AMoveThatRunsEveryPhase) {
    auto rows = no_group_rows();
    rows[0][10] = '1';  // (5,5) makes a pair with (5,4)
    std::vector<std::vector<int>> refill(6);
    for (int k = 0; k < 8; ++k) {
        for (const int colour : {0, 2, 3}) refill[4].push_back(colour);
        for (const int colour : {2, 3, 0}) refill[5].push_back(colour);
    }
    start(rows, {runner_fixture::queues(5, refill)});
    ASSERT_EQ(tap(5, 5).outcome, PlayRunner::PLAYING);

    CandyScreen& b = board();
    at(5, 4).symbol = 1;
    at(5, 5).symbol = 1;
    at(4, 0).color2 = 3;
    at(0, 5).symbol = SYMBOL_EMPTY;
    at(0, 5).wind_state = 2;
    *b.cells[0][2] = stone(STONE_MUSHROOM, 1);
    put_pie(b, 2, 2, 1, 1, 1, 1);
    *b.cells[0][0] = chocolate(1);
    *b.cells[1][4] = move_stone(MOVE_BUG, 1);
    at(3, 0).tool = TOOL_TIMER_BOMB;
    at(3, 0).bomb_timer = 5;
    at(3, 0).ib_timer_fresh = false;
    *b.cells[3][5] = stone(STONE_LOTUS, 1);
    at(3, 5).lotus_touched = 1;

    const auto& r = tap(5, 5);
    ASSERT_EQ(r.outcome, PlayRunner::PLAYING);
    EXPECT_EQ(r.phases, (std::vector<std::string>{"colour change", "wind", "mushrooms", "pie bombs",
                                                  "chocolate growth", "bugs", "timer countdown", "lotus"}));
    int chocolate = 0;
    for (const auto& line : b.cells) {
        for (const CandyCell* cell : line) {
            EXPECT_FALSE(cell->is_mushroom());
            EXPECT_FALSE(cell->is_stone_10_13());
            if (cell->symbol == SYMBOL_CHOCOLATE) ++chocolate;
        }
    }
    EXPECT_EQ(chocolate, 2);
    EXPECT_EQ(at(2, 4).move_stone_type, MOVE_BUG);
    EXPECT_EQ(at(4, 0).symbol, 3) << "the two colours swapped";
    EXPECT_EQ(at(4, 0).color2, 0);
    EXPECT_EQ(at(3, 0).bomb_timer, 4);
    EXPECT_EQ(at(3, 5).stone_level, 2);
}

}  // namespace
