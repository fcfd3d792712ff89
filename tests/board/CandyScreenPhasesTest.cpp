/*
 * Builds small boards from text grids, runs one board phase on them and compares the resulting
 * cells, written as "row,col" text, with the expected list. The last grid string is row 0, so rows
 * count upwards, and "-1,-1" stands for no cell or a place outside the board. Phases that arm
 * cells leave their result on the board in ib_burst_ready and, for mushrooms, in clear_records,
 * and do_clear then consumes it, so arming has to come before bursting. Tests of random choices
 * seed std::srand first and compare the set of answers seen, not a single draw.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CellGrid.h"
#include "board/CandyScreen.h"

namespace {

// ---- Wind.

TEST(BoardPhasesWind, CountersThatReachFiveComeBackFromOutsideBeforeTheWindsOnTheBoard) {
    // Counters 5 and 7 have reached the limit, so each is removed and yields one "-1,-1"; 3 stays.
    // The call consumes finished counters but does not advance the others.
    auto b = grid_board({"000", "000", "000", "000"});
    b->wind_counts = {3, 5, 7};
    EXPECT_EQ(points(b->of_get_wind_from_positions()), "-1,-1 -1,-1");
    EXPECT_EQ(b->wind_counts, std::vector<int>{3});

    // Wind state 2 makes a cell a starting point, while state 1 at (1,2) does not. The cell at
    // (3,2) has state 2 but map state 0, so it must stay out of the result.
    b->cells[0][1]->wind_state = 2;
    b->cells[2][0]->wind_state = 2;
    b->cells[1][2]->wind_state = 1;
    b->cells[3][2]->wind_state = 2;
    b->cells[3][2]->map_state = 0;
    b->wind_counts = {9, 4};
    EXPECT_EQ(points(b->of_get_wind_from_positions()), "-1,-1 0,1 2,0");
    EXPECT_EQ(b->wind_counts, std::vector<int>{4});
    // The 9 was used up by the call before, so a repeat gives just the winds on the board. These
    // are not consumed, and the counter 4 is still below the limit.
    EXPECT_EQ(points(b->of_get_wind_from_positions()), "0,1 2,0");
}

TEST(BoardPhasesWind, TargetsAreDistinctFreeCellsOffPieBlocks) {
    // Free cells: (0,0) and (1,2) only.
    auto b = grid_board({"xxx", "xxx", "xx0", "0xx"});
    // The block covers (2,0), (2,1), (3,0) and (3,1). The cell at (3,2) is made playable but
    // already has wind, which rules it out as a target too.
    put_pie(*b, 2, 0, 1, 1, 1, 1);
    b->cells[3][2]->map_state = 1;
    b->cells[3][2]->wind_state = 2;

    std::set<std::string> orders;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        // Four targets are asked for while two cells qualify, so the answer is cut to two and no
        // cell is repeated to fill the gap.
        const std::string got = points(b->of_get_wind_to_positions(4));
        EXPECT_TRUE(got == "0,0 1,2" || got == "1,2 0,0") << got;
        orders.insert(got);
    }
    // Both orders have to turn up over the 20 seeds, which shows that the targets are shuffled and
    // not returned in scan order.
    EXPECT_EQ(orders.size(), 2u);
    std::srand(3);
    EXPECT_EQ(b->of_get_wind_to_positions(1).size(), 1u);
    // A count of zero or less gives an empty list, even at INT_MIN, where negating the value would
    // overflow.
    EXPECT_TRUE(b->of_get_wind_to_positions(0).empty());
    EXPECT_TRUE(b->of_get_wind_to_positions(-5).empty());
    EXPECT_TRUE(b->of_get_wind_to_positions(INT_MIN).empty());
}

// ---- Pie blocks.

std::string armed(const CandyScreen& b) {
    // The scan runs from row 0 upwards and left to right, so the text has a fixed order whatever
    // order the cells were armed in.
    std::vector<CellPoint> out;
    for (int r = 0; r < b.ii_rows; ++r) {
        for (int c = 0; c < b.ii_cols; ++c) {
            if (b.cells[r][c]->ib_burst_ready) out.push_back(CellPoint{r, c, 0});
        }
    }
    return points(out);
}

TEST(BoardPhasesPie, OnlyTheLowestThenLeftmostReadyBlockIsArmedPerCall) {
    auto b = grid_board({"00000", "00000", "00000", "00000", "00000"});
    put_pie(*b, 2, 0, 1, 1, 1, 1);
    // The lower block is also the one further right, so expecting it first proves that the row is
    // compared before the column.
    put_pie(*b, 0, 3, 1, 1, 1, 1);
    EXPECT_TRUE(b->of_reset_pie_bomb_state());
    EXPECT_EQ(armed(*b), "0,3 0,4 1,3 1,4");

    // Once the burst has taken that block, the next call arms the other one.
    for (auto [r, c] : {std::pair{0, 3}, {0, 4}, {1, 3}, {1, 4}}) *b->cells[r][c] = piece(1);
    // The first block now consists of plain pieces, so the list holds just the second block. Had
    // the burst not removed the first, it would still be the lowest candidate.
    EXPECT_TRUE(b->of_reset_pie_bomb_state());
    EXPECT_EQ(armed(*b), "2,0 2,1 3,0 3,1");
}

TEST(BoardPhasesPie, BlocksThatAreNotReady) {
    struct Case {
        const char* name;
        // The numbers are the layers of the four cells in the order put_pie takes them after the
        // position: anchor, the cell above it, the one diagonally up and right, and the one to the
        // right. A block is ready when all four are at exactly 1; a 2 is too many and a 0 means
        // that part is gone.
        int anchor, above, diagonal, right;
    };
    const Case cases[] = {
        {"anchor at 2", 2, 1, 1, 1},
        {"diagonal at 2", 1, 1, 2, 1},
        {"right cell burst already", 1, 1, 1, 0},
    };
    for (const auto& c : cases) {
        auto b = grid_board({"000", "000", "000", "000"});
        put_pie(*b, 1, 1, c.anchor, c.above, c.diagonal, c.right);
        EXPECT_FALSE(b->of_reset_pie_bomb_state()) << c.name;
        EXPECT_EQ(armed(*b), "") << c.name;
    }

    // Without its anchor the rest of a block is never armed, nor is an anchor on the top row
    // or the last column.
    auto b = grid_board({"000", "000", "000", "000"});
    put_pie(*b, 1, 1, 1, 1, 1, 1);
    *b->cells[1][1] = piece(2);
    *b->cells[3][2] = stone(STONE_PIE_10, 1);
    *b->cells[0][2] = stone(STONE_PIE_10, 1);
    // A block extends one row up and one column right of its anchor. An anchor on the top row or
    // in the last column therefore has no room for a full block and must be passed over without
    // reading outside the grid.
    EXPECT_FALSE(b->of_reset_pie_bomb_state());
}

TEST(BoardPhasesPie, ABlockHeldByBrokenWindOnAllFourCellsWaitsForTheHoldToGo) {
    auto b = grid_board({"000", "000", "000", "000"});
    put_pie(*b, 0, 0, 1, 1, 1, 1);
    // Wind state 1 is the hold. It blocks arming while it covers all four cells, even though their
    // layers are ready.
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) b->cells[r][c]->wind_state = 1;
    EXPECT_FALSE(b->of_reset_pie_bomb_state());
    EXPECT_EQ(armed(*b), "");

    // One cell free is enough: the block is armed whole.
    b->cells[1][1]->wind_state = 0;
    EXPECT_TRUE(b->of_reset_pie_bomb_state());
    EXPECT_EQ(armed(*b), "0,0 0,1 1,0 1,1");
}

TEST(BoardPhasesPie, AHeldBlockDoesNotHoldBackAReadyOne) {
    auto b = grid_board({"00000", "00000", "00000", "00000"});
    // The held block is the lowest and would normally be chosen. It has to be skipped so that the
    // search goes on to the ready one at (2,3).
    put_pie(*b, 0, 0, 1, 1, 1, 1);
    put_pie(*b, 2, 3, 1, 1, 1, 1);
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) b->cells[r][c]->wind_state = 1;
    EXPECT_TRUE(b->of_reset_pie_bomb_state());
    EXPECT_EQ(armed(*b), "2,3 2,4 3,3 3,4");
}

TEST(BoardPhasesPie, AnArmedBlockBurstsUnderThePieReason) {
    auto b = grid_board({"000", "000", "000", "000"});
    put_pie(*b, 0, 0, 1, 1, 1, 1);
    // Arming is asserted because the clears below depend on it; without it their results would say
    // nothing about the pie reason.
    ASSERT_TRUE(b->of_reset_pie_bomb_state());
    CandyCellClear record;
    record.reasons = {REASON_PIE_BOMB};
    for (auto [r, c] : {std::pair{0, 0}, {0, 1}, {1, 0}, {1, 1}}) {
        // The four cells are cleared one by one with the same record; a return of 1 goes with the
        // cell ending up empty.
        EXPECT_EQ(b->cells[r][c]->do_clear(record), 1);
        EXPECT_EQ(b->cells[r][c]->symbol, SYMBOL_EMPTY);
    }
    // With the four cells empty there is no block left to arm, so the phase reports false and a
    // caller can stop repeating it.
    EXPECT_FALSE(b->of_reset_pie_bomb_state());
}

// ---- Mushrooms.

std::string mushroom_reasons(const CandyScreen& b) {
    std::vector<CellPoint> out;
    for (int r = 0; r < b.ii_rows; ++r) {
        for (int c = 0; c < b.ii_cols; ++c) {
            // The whole list is compared, so a record that holds the mushroom reason together with
            // another one, or twice, is not counted.
            if (b.clear_records[r][c].reasons == std::vector<ClearReason>{REASON_MUSHROOM}) {
                out.push_back(CellPoint{r, c, 0});
            }
        }
    }
    return points(out);
}

TEST(BoardPhasesMushroom, AllBurstTogetherOnceEveryOneIsAtItsLastLayer) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        bool armed;
        // One list serves for both the armed flags and the clear records, since the phase has to
        // mark the same cells in both. In the first case the two-layer mushroom at (0,0) holds
        // back the one-layer mushroom at (3,1), so both lists are empty.
        const char* cells;
    };
    const Case cases[] = {
        {"one at 2, one at 1", {"0M0", "000", "000", "m00"}, false, ""},
        {"both at 1", {"0M0", "000", "000", "M00"}, true, "0,0 3,1"},
        {"no mushroom", {"000", "000", "000", "000"}, false, ""},
    };
    for (const auto& c : cases) {
        auto b = grid_board(c.grid);
        EXPECT_EQ(b->of_reset_mushroom_state(), c.armed) << c.name;
        EXPECT_EQ(armed(*b), c.cells) << c.name;
        EXPECT_EQ(mushroom_reasons(*b), c.cells) << c.name;
    }
}

TEST(BoardPhasesMushroom, AMushroomOffThePlayableAreaIsLeftOut) {
    auto b = grid_board({"0M0", "000", "000", "000"});
    *b->cells[0][0] = stone(STONE_MUSHROOM, 2).map(5);
    // The mushroom at (0,0) has two layers and would block the burst if it counted. On map value 5
    // it neither blocks nor gets armed.
    EXPECT_TRUE(b->of_reset_mushroom_state());
    EXPECT_EQ(armed(*b), "3,1");
}

TEST(BoardPhasesMushroom, ALastHeldMushroomIsNotArmedUntilItsHoldIsGone) {
    auto b = grid_board({"000", "000", "000", "M00"});
    b->cells[0][0]->wind_state = 1;
    // A one-layer mushroom is not enough by itself: at least one mushroom has to be free of the
    // hold, and here the sole one is held.
    EXPECT_FALSE(b->of_reset_mushroom_state());
    EXPECT_EQ(armed(*b), "");
    EXPECT_EQ(mushroom_reasons(*b), "");

    b->cells[0][0]->wind_state = 0;
    EXPECT_TRUE(b->of_reset_mushroom_state());
    EXPECT_EQ(armed(*b), "0,0");

    // The reason bursts it.
    EXPECT_EQ(b->cells[0][0]->do_clear(b->clear_records[0][0]), 1);
    EXPECT_EQ(b->cells[0][0]->symbol, SYMBOL_EMPTY);
}

TEST(BoardPhasesMushroom, AHeldMushroomIsArmedWithTheOthersWhenOneCanBurst) {
    auto b = grid_board({"M00", "000", "000", "M00"});
    b->cells[0][0]->wind_state = 1;
    // The mushroom at (3,0) is free, which is enough to start the burst, and the held one at (0,0)
    // is armed along with it.
    EXPECT_TRUE(b->of_reset_mushroom_state());
    EXPECT_EQ(armed(*b), "0,0 3,0");
}

// ---- Chocolate.

TEST(BoardPhasesChocolate, GrowsOntoAMovablePieceAPlainOneFirst) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        bool with_map_5;
        // Every answer seen over the seeds.
        std::set<std::string> answers;
    };
    const Case cases[] = {
        {"no movable neighbour", {"000", "0S0", "SCL", "xGx"}, false, {"-1,-1"}},
        {"chocolate without layers", {"000", "000", "0c0", "000"}, false, {"-1,-1"}},
        {"the one plain neighbour", {"000", "SSS", "SCS", "S1S"}, false, {"0,1"}},
        {"four sides", {"000", "020", "3C4", "x5x"}, false, {"0,1", "1,0", "1,2", "2,1"}},
        {"map 5 ignored", {"000", "000", "0x0", "0f0"}, false, {"-1,-1"}},
        {"map 5 grows", {"SSS", "SSS", "S1S", "Sf."}, true, {"1,1"}},
    };
    for (const auto& c : cases) {
        auto b = grid_board(c.grid);
        std::set<std::string> seen;
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::srand(seed);
            // The flag decides whether a map value 5 cell may act as a source. With it off, (0,1)
            // in the "map 5 ignored" case yields nothing although plain pieces lie on both sides
            // of it.
            seen.insert(point(b->of_get_chocolate_position(c.with_map_5)));
        }
        EXPECT_EQ(seen, c.answers) << c.name;
    }
}

TEST(BoardPhasesChocolate, ASpecialIsTakenOnlyWithoutAPlainNeighbour) {
    auto b = grid_board({"000", "SSS", "1CS", "xSx"});
    *b->cells[2][1] = special(2, TOOL_LINE_ROW);
    std::srand(1);
    // The special at (2,1) is a neighbour too, but the plain piece at (1,0) takes precedence
    // whatever the seed.
    EXPECT_EQ(point(b->of_get_chocolate_position(false)), "1,0");
    *b->cells[1][0] = special(1, TOOL_BOMB);
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 30; ++seed) {
        std::srand(seed);
        seen.insert(point(b->of_get_chocolate_position(false)));
    }
    // Now both open neighbours are specials, so the fallback applies and either may be picked.
    EXPECT_EQ(seen, (std::set<std::string>{"1,0", "2,1"}));
}

TEST(BoardPhasesChocolate, ACellNextToTwoSourcesIsPickedTwiceAsOften) {
    // (0,1) is next to both chocolates, (0,3) to one.
    auto b = grid_board({"SSSS", "SSSS", "SSSS", "C1C2"});
    int shared = 0;
    const int draws = 600;
    // Seeded once before the loop, so the 600 draws form one random sequence. Seeding inside the
    // loop would repeat the same draw.
    std::srand(11);
    for (int i = 0; i < draws; ++i) {
        const CellPoint p = b->of_get_chocolate_position(false);
        ASSERT_TRUE(point(p) == "0,1" || point(p) == "0,3") << point(p);
        if (p.col == 1) ++shared;
    }
    // Candidates are counted once per neighbouring source, giving (0,1) two chances out of three,
    // or about 400 of 600 draws. The limits are 330 and 468; an even choice between the two cells
    // would give about 300 and fail.
    EXPECT_GT(shared, draws * 55 / 100);
    EXPECT_LT(shared, draws * 78 / 100);
}

// ---- Climbing bugs.

TEST(BoardPhasesBug, WhereABugClimbs) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int row, col;
        const char* to;
    };
    const Case cases[] = {
        {"piece above", {"000", "000", "010", "0B0"}, 0, 1, "1,1"},
        {"empty above: the piece beyond", {"000", "000", "0.0", "0B0"}, 0, 1, "2,1"},
        {"empty above and beyond", {"000", "0.0", "0.0", "0B0"}, 0, 1, "-1,-1"},
        {"jumps a stone", {"000", "030", "0S0", "0B0"}, 0, 1, "2,1"},
        {"stone and locked piece", {"000", "0L0", "0S0", "0B0"}, 0, 1, "-1,-1"},
        {"stone on the top row", {"0S0", "0B0", "000", "000"}, 2, 1, "-1,-1"},
        {"bug on the top row", {"0B0", "000", "000", "000"}, 3, 1, "-1,-1"},
        {"two layers", {"000", "000", "010", "0b0"}, 0, 1, "-1,-1"},
        {"not a bug", {"000", "000", "010", "020"}, 0, 1, "-1,-1"},
        {"off the board", {"000", "000", "010", "0B0"}, -1, 1, "-1,-1"},
        {"past the last column", {"000", "000", "010", "0B0"}, 0, 3, "-1,-1"},
        {"largest row", {"000", "000", "010", "0B0"}, INT_MAX, 0, "-1,-1"},
    };
    for (const auto& c : cases) {
        auto b = grid_board(c.grid);
        EXPECT_EQ(point(b->of_get_bug_up_to(c.row, c.col)), c.to) << c.name;
    }
}

// A one-layer bug escapes when nothing above can take it further: it is on the top row, has only
// gaps above, or is under a last cell that cannot move. In the "map value 5 above" case the bug at
// (1,0) stays, because (3,0) beyond the gap still counts as board.
TEST(BoardPhasesBug, WhichBugsEscape) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        const char* escaped;
    };
    const Case cases[] = {
        {"under a stone on the top row", {"0S0", "0B0", "000", "000"}, "2,1"},
        {"under a piece on the top row", {"010", "0B0", "000", "000"}, ""},
        {"on the top row", {"B00", "000", "000", "000"}, "3,0"},
        {"gaps above", {"x00", "x00", "B00", "000"}, "1,0"},
        {"a stone above, gaps above it", {"x00", "S00", "B00", "000"}, "1,0"},
        {"a map value 5 above is a board cell", {"f00", "x00", "B00", "000"}, ""},
        {"a map value 5 is the last cell and cannot move", {"x00", "f00", "B00", "000"}, "1,0"},
        {"two layers", {"0b0", "000", "000", "000"}, ""},
        {"top row first", {"B0x", "00x", "0SB", "0x."}, "3,0 1,2"},
    };
    for (const auto& c : cases) {
        auto b = grid_board(c.grid);
        // The result is listed from the top row down, so (3,0) comes before (1,2), the reverse of
        // the row order used by the armed helper.
        EXPECT_EQ(points(b->of_get_bug_up_failing()), c.escaped) << c.name;
    }
}

// ---- Timer bombs, spawners, lotus.

TEST(BoardPhasesTimer, TimerBombsAtZero) {
    auto b = grid_board({"000", "000", "000", "000"});
    *b->cells[0][0] = piece(1).tool(TOOL_TIMER_BOMB).timer(1);
    *b->cells[0][1] = piece(2).tool(TOOL_TIMER_BOMB).timer(0);
    *b->cells[1][2] = piece(0).tool(TOOL_TIMER_BOMB).timer(-3);
    *b->cells[2][0] = CellBuilder{}.symbol(SYMBOL_COLORLESS).tool(TOOL_TIMER_BOMB).timer(0);
    *b->cells[2][1] = piece(3).tool(TOOL_TIMER_BOMB).timer(0).map(2);
    *b->cells[3][0] = piece(3).tool(TOOL_BOMB).timer(0);
    // A timer below zero counts as run out, hence (1,2) with -3. Left out are the timer still at
    // 1, the colorless symbol, the cell on map value 2 and the ordinary bomb whose timer is 0.
    EXPECT_EQ(points(b->of_get_bomb_timer_zero_position()), "0,1 1,2");
}

TEST(BoardPhasesCounters, PeriodicSpawnersCountOneMovePerCall) {
    auto b = grid_board({"000", "000", "000", "000"});
    *b->cells[3][0] = piece(1).spawner(NEW_TIMER_BOMB, 3, true);
    *b->cells[3][1] = piece(1).spawner(NEW_TIMER_BOMB, 3, false);
    *b->cells[3][2] = piece(1).spawner(NEW_TIMER_BOMB, 3, true).map(0);
    *b->cells[2][0] = piece(1).spawner(NEW_TIMER_BOMB, 3, true);
    // A counter at its largest value must stay there; adding one would overflow a signed int.
    b->cells[2][0]->new_counter = INT_MAX;
    b->of_add_no_new_moves_count();
    b->of_add_no_new_moves_count();
    // Two calls give 2. The spawner with its last argument false and the one on map state 0 stay
    // at 0.
    EXPECT_EQ(b->cells[3][0]->new_counter, 2);
    EXPECT_EQ(b->cells[3][1]->new_counter, 0);
    EXPECT_EQ(b->cells[3][2]->new_counter, 0);
    EXPECT_EQ(b->cells[2][0]->new_counter, INT_MAX);
}

TEST(BoardPhasesCounters, EveryLotusWithLayersIsTouched) {
    auto b = grid_board({"K00", "000", "000", "0K0"});
    *b->cells[1][1] = stone(STONE_LOTUS, 0);
    b->of_lotus_set_do_touch();
    EXPECT_EQ(b->cells[3][0]->lotus_touched, 1);
    EXPECT_EQ(b->cells[0][1]->lotus_touched, 1);
    // A lotus with no layers is left untouched, and so is the plain piece at (0,0).
    EXPECT_EQ(b->cells[1][1]->lotus_touched, 0);
    EXPECT_EQ(b->cells[0][0]->lotus_touched, 0);

    // A touched lotus loses its layer at the next hit.
    CandyCellClear hit;
    hit.reasons = {REASON_NORMAL};
    // The touch mark set by the phase is what lets this normal hit take the layer, so the phase
    // has to run before the clear.
    EXPECT_EQ(b->cells[0][1]->do_clear(hit), 1);
    EXPECT_EQ(b->cells[0][1]->symbol, SYMBOL_EMPTY);
}

// ---- Full lines.

TEST(BoardPhasesFullLines, EveryCellOfTheLineHoldsTheFullLineReason) {
    auto b = grid_board({"000", "000", "000", "000"});
    for (int c = 0; c < 3; ++c) b->clear_records[1][c].reasons = {REASON_NORMAL, REASON_FULL_LINE};
    // The cell at (1,2) lies on both lines and now holds the reason twice, which must not upset
    // either check. Row 0 and column 1 each have it in one cell, too few for a full line.
    for (int r = 0; r < 4; ++r) b->clear_records[r][2].reasons.push_back(REASON_FULL_LINE);
    EXPECT_TRUE(b->is_have_full_row(1));
    EXPECT_FALSE(b->is_have_full_row(0));
    EXPECT_TRUE(b->is_have_full_col(2));
    EXPECT_FALSE(b->is_have_full_col(1));

    // REASON_LINE is a different reason from REASON_FULL_LINE, so one such cell breaks the row.
    // Below, an empty list at (3,2) breaks the column in the same way.
    b->clear_records[1][0].reasons = {REASON_LINE};
    EXPECT_FALSE(b->is_have_full_row(1));
    b->clear_records[3][2].reasons.clear();
    EXPECT_FALSE(b->is_have_full_col(2));

    // Valid rows are 0 to 3 and valid columns 0 to 2, so -1, 4 and 3 are the first indexes
    // outside; they return false instead of reading past the records.
    for (int index : {-1, 4, INT_MAX, INT_MIN}) EXPECT_FALSE(b->is_have_full_row(index)) << index;
    for (int index : {-1, 3, INT_MAX, INT_MIN}) EXPECT_FALSE(b->is_have_full_col(index)) << index;
}

}  // namespace
