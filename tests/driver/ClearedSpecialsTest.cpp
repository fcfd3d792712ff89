// Specials that a cleared group or a pass breaks, played as whole moves on the level scene.
#include <array>

#include "RunnerFixture.h"

using runner_fixture::moves;
using runner_fixture::queues;
using runner_fixture::seconds;

namespace {

const std::vector<std::string> pair_board = {"1 2 3", "2 3 1", "0 1 2", "0 2 3"};

// An egg in a cleared group hatches what the egg table draws; here always a stone.
TEST_F(RunnerTest, AnEggHatchesFromTheEggTable) {
    start(pair_board, {queues(3, {{3, 0}})}, moves(20) + "[radio_egg][radio_stone_1]1[radio_stone_1][radio_egg]\r\n");
    at(1, 0).tool = TOOL_EGG;
    tap(0, 0);
    EXPECT_EQ(at(1, 0).symbol, SYMBOL_STONE);
    EXPECT_EQ(at(1, 0).stone_level, 1);
}

// A luck piece that draws coins leaves them to the report and its cell empty for the fall.
TEST_F(RunnerTest, ALuckPiecesCoinsGoToTheReport) {
    start(pair_board, {queues(3, {{3, 0}})},
          moves(20) + "[radio_egg_good][radio_coin_2]1[radio_coin_2][radio_egg_good]\r\n");
    at(0, 0).tool = TOOL_LUCK;
    const auto& r = tap(0, 0);
    EXPECT_EQ(r.luck_coins, 2);
    EXPECT_EQ(pieces(), (std::vector<std::string>{"0 2 3", "3 3 1", "1 1 2", "2 2 3"}));
}

TEST_F(RunnerTest, FiveMoreMovesAndSeconds) {
    start(pair_board, {queues(3, {{3, 0}})});
    at(0, 0).tool = TOOL_ADD_5_MOVES;
    EXPECT_EQ(tap(0, 0).moves_left, 20 - 1 + 5);

    start(pair_board, {queues(3, {{3, 0}})}, seconds(30));
    at(1, 0).tool = TOOL_ADD_5_SECONDS;
    const std::int64_t before = manager.il_time_left;
    const auto& r = tap(0, 0);
    // The move takes less than a second of the level's clock.
    EXPECT_LE(r.time_left, before + 5);
    EXPECT_GE(r.time_left, before + 5 - 1);
}

// A lone same-colour piece whose colour is not in play aims at a colour that is: the second
// pass takes every plain piece of it.
TEST_F(RunnerTest, ASameColourPieceAimsAtAColourInPlay) {
    start({"1 2 3 0",
           "2 3 0 1",
           "3 0 *S 2",
           "0 1 2 3"},
          {runner_fixture::cycling_queues(3, 4, 8)});
    at(1, 2).tool_color = 7;
    std::array<int, 8> count{};
    for (const auto& line : board().cells) {
        for (const CandyCell* cell : line) {
            if (cell->symbol >= 0 && cell->symbol <= 7) ++count[static_cast<std::size_t>(cell->symbol)];
        }
    }
    const auto& r = tap(1, 2);
    ASSERT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 2);
    bool matches = false;
    for (int c = 0; c < 4; ++c) matches = matches || r.cleared == 1 + count[static_cast<std::size_t>(c)];
    EXPECT_TRUE(matches) << r.cleared;
}

// Same-colour + bomb in its third form turns the aims into fired bombs (state 2); each goes off
// when an automatic pass fires it. Here the one aim is in the corner: its bomb takes the 7 cells
// of its area that lie on the board.
TEST_F(RunnerTest, FiredBombsOfSameAndBombExplode) {
    start({"1 2 3 1 0",
           "2 3 1 2 3",
           "3 1 2 3 2",
           "1 2 3 1 2",
           "1 *S 3B 2 1"},
          {runner_fixture::cycling_queues(4, 5, 12, {1, 2, 3}, 1)});
    board().ii_same_bomb_type = 3;
    at(0, 1).tool_color = 0;
    const auto& r = tap(0, 1);
    ASSERT_EQ(r.action, ACTION_SAME_BOMB);
    EXPECT_EQ(r.passes, 4);
    EXPECT_EQ(r.cleared, 1 + 1 + 7);
    for (const auto& line : board().cells) {
        for (const CandyCell* cell : line) EXPECT_FALSE(cell->tool == TOOL_BOMB && cell->ib_activated);
    }
}

}  // namespace
