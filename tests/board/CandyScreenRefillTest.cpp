#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CellGrid.h"
#include "board/CandyScreen.h"
#include "core/PF.h"

namespace {

using Marks = CandyScreen::Matrix<int>;

Marks no_marks(const CandyScreen& b) { return PF::create_matrix(b.ii_rows, b.ii_cols, 0); }

void walls(CandyCell& c, bool up, bool left, bool right, bool down) {
    c.ib_bar_up = up;
    c.ib_bar_left = left;
    c.ib_bar_right = right;
    c.ib_bar_down = down;
}

std::string from(CandyScreen& b, int row, int col, bool diagonal, const Marks* marks = nullptr) {
    return point(b.of_get_from_point(row, col, marks != nullptr ? *marks : no_marks(b), diagonal, false));
}

// ---- Links.

TEST(RefillSource, ALinkBeatsThePieceAbove) {
    auto b = grid_board({"000", "000", "100", ".02"});
    b->cells[0][0]->from_points = {CellPoint{0, 2, 0}};
    EXPECT_EQ(from(*b, 0, 0, false), "0,2");
    // In the diagonal sweep an open column offers nothing but its links.
    EXPECT_EQ(from(*b, 0, 0, true), "0,2");
    b->cells[0][0]->from_points.clear();
    EXPECT_EQ(from(*b, 0, 0, false), "1,0");
    EXPECT_EQ(from(*b, 0, 0, true), "-1,-1");
}

TEST(RefillSource, LinksIgnoreWallsInTheirListOrder) {
    auto b = grid_board({"000", "000", "100", ".L2"});
    // The first link cannot move (locked), the second is walled in on all four sides.
    b->cells[0][0]->from_points = {CellPoint{0, 1, 0}, CellPoint{0, 2, 0}};
    walls(*b->cells[0][2], true, true, true, true);
    EXPECT_EQ(from(*b, 0, 0, false), "0,2");

    // Links to empty cells or off the board are passed over.
    b->cells[0][0]->from_points = {CellPoint{9, 9, 0}, CellPoint{-1, 0, 0}, CellPoint{INT_MAX, INT_MIN, 0},
                                   CellPoint{3, 2, 0}};
    *b->cells[3][2] = empty_cell();
    EXPECT_EQ(from(*b, 0, 0, false), "1,0");
}

// ---- The straight search.

TEST(RefillSource, StraightUpTheColumn) {
    struct Case {
        const char* name;
        std::vector<std::string> grid;
        int row, col;
        const char* source;
    };
    const Case cases[] = {
        {"the piece above", {"000", "000", "300", ".00"}, 0, 0, "1,0"},
        {"empty cells are passed over", {"200", ".00", ".00", ".00"}, 0, 0, "3,0"},
        {"gaps are a blockage", {"200", "x00", ".00", ".00"}, 0, 0, "-1,-1"},
        {"a stone blocks", {"200", "S00", ".00", ".00"}, 0, 0, "-1,-1"},
        {"chocolate blocks", {"200", "C00", ".00", ".00"}, 0, 0, "-1,-1"},
        {"a locked piece blocks", {"200", "L00", ".00", ".00"}, 0, 0, "-1,-1"},
        {"a moving obstacle falls", {"000", "B00", ".00", ".00"}, 0, 0, "2,0"},
        {"goods fall", {"000", "G00", ".00", ".00"}, 0, 0, "2,0"},
        {"nothing above", {".00", ".00", ".00", ".00"}, 0, 0, "-1,-1"},
        {"the top row", {".00", "000", "000", "000"}, 3, 0, "-1,-1"},
        {"off the board", {"000", "000", "000", "000"}, -1, 0, "-1,-1"},
        {"past the last column", {"000", "000", "000", "000"}, 0, 3, "-1,-1"},
        {"largest row", {"000", "000", "000", "000"}, INT_MAX, 0, "-1,-1"},
        {"smallest column", {"000", "000", "000", "000"}, 0, INT_MIN, "-1,-1"},
    };
    for (const auto& c : cases) {
        auto b = grid_board(c.grid);
        EXPECT_EQ(from(*b, c.row, c.col, false), c.source) << c.name;
    }
}

TEST(RefillSource, WallsInTheColumn) {
    auto b = grid_board({"000", "000", "100", ".00"});
    // A wall under the piece above: the column is blocked there.
    b->cells[1][0]->ib_bar_down = true;
    EXPECT_EQ(from(*b, 0, 0, false), "-1,-1");
    b->cells[1][0]->ib_bar_down = false;
    // A wall over the empty cell: no piece comes straight down.
    b->cells[0][0]->ib_bar_up = true;
    EXPECT_EQ(from(*b, 0, 0, false), "-1,-1");
    b->cells[0][0]->ib_bar_up = false;
    // Walls on three sides leave the way down open; walled in on all four, the piece blocks.
    walls(*b->cells[1][0], true, true, true, false);
    EXPECT_EQ(from(*b, 0, 0, false), "1,0");
    b->cells[1][0]->ib_bar_down = true;
    EXPECT_EQ(from(*b, 0, 0, false), "-1,-1");
}

TEST(RefillSource, AnEmptySpawnerMarkedInTheBlockedMatrixBlocksItsColumn) {
    auto b = grid_board({"010", "0.0", "0.0", "0.0"});
    b->cells[2][1]->ib_new = true;
    Marks marks = no_marks(*b);
    EXPECT_EQ(from(*b, 0, 1, false, &marks), "3,1");
    marks[2][1] = 1;
    EXPECT_EQ(from(*b, 0, 1, false, &marks), "-1,-1");
    // Beside the marked spawner, the diagonal sweep offers the piece left of it.
    EXPECT_EQ(from(*b, 0, 1, true, &marks), "2,0");

    // A spawner holding a piece is not a blockage, marked or not.
    *b->cells[2][1] = piece(3);
    b->cells[2][1]->ib_new = true;
    EXPECT_EQ(from(*b, 0, 1, false, &marks), "2,1");
}

TEST(RefillSource, BlockedMatricesOfAnyShapeAreReadSafely) {
    auto b = grid_board({"010", "0.0", "0.0", "0.0"});
    b->cells[2][1]->ib_new = true;
    const Marks shapes[] = {
        {},
        {{1}},
        {{0, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {0, 0, 0}, {0}},
    };
    for (const Marks& m : shapes) EXPECT_EQ(from(*b, 0, 1, false, &m), "3,1");
    const Marks marked_only_there = {{0, 0, 0}, {0, 0, 0}, {0, 5}};
    EXPECT_EQ(from(*b, 0, 1, false, &marked_only_there), "-1,-1");
}

// ---- The diagonal search.

TEST(RefillSource, DiagonalSweepPastABlockageHighestRowFirstLeftBeforeRight) {
    // The stone two rows above the empty cell at (0,1).
    auto b = grid_board({"000", "1S2", "3.4", "0.0"});
    EXPECT_EQ(from(*b, 0, 1, true), "2,0");
    b->cells[2][0]->lock_level = 1;
    EXPECT_EQ(from(*b, 0, 1, true), "2,2");
    b->cells[2][2]->lock_level = 1;
    EXPECT_EQ(from(*b, 0, 1, true), "1,0");
    b->cells[1][0]->oil_level = 1;
    EXPECT_EQ(from(*b, 0, 1, true), "1,2");
    b->cells[1][2]->wind_state = 1;
    EXPECT_EQ(from(*b, 0, 1, true), "-1,-1");
}

TEST(RefillSource, TheStraightSweepUnderABlockageGivesLinksOnly) {
    auto b = grid_board({"000", "1S2", "3.4", "0.0"});
    EXPECT_EQ(from(*b, 0, 1, false), "-1,-1");
    b->cells[0][1]->from_points = {CellPoint{0, 2, 0}};
    EXPECT_EQ(from(*b, 0, 1, false), "0,2");
    // In the diagonal sweep the link still comes first.
    EXPECT_EQ(from(*b, 0, 1, true), "0,2");
}

TEST(RefillSource, DiagonalNeighboursAndWalls) {
    auto b = grid_board({"000", "1S2", "S.S", "0.0"});
    // Walled in on all four sides: not taken.
    walls(*b->cells[2][0], true, true, true, true);
    EXPECT_EQ(from(*b, 0, 1, true), "2,2");
    // From the upper right: sideways then down is closed by the left wall of the piece, down
    // then sideways by the right wall of the cell below the stone.
    walls(*b->cells[2][2], false, true, false, false);
    b->cells[1][1]->ib_bar_right = true;
    EXPECT_EQ(from(*b, 0, 1, true), "-1,-1");
    // Either path open is enough.
    b->cells[1][1]->ib_bar_right = false;
    EXPECT_EQ(from(*b, 0, 1, true), "2,2");
}

TEST(RefillSource, ATopCellFedByALinkFromAStaticCellCountsAsBlocked) {
    auto b = grid_board({"..S", "0.0", "0.0", "0.0"});
    b->cells[3][1]->from_points = {CellPoint{3, 2, 0}};
    // Blocked at the top row: the pieces beside it, from the top down.
    EXPECT_EQ(from(*b, 0, 1, true), "2,0");
    *b->cells[2][0] = stone(STONE_PLAIN, 1);
    *b->cells[2][2] = stone(STONE_PLAIN, 1);
    EXPECT_EQ(from(*b, 0, 1, true), "1,0");
    // A link from a movable piece leaves the column neither open nor blocked.
    *b->cells[3][2] = piece(1);
    EXPECT_EQ(from(*b, 0, 1, true), "-1,-1");
    EXPECT_EQ(from(*b, 0, 1, false), "-1,-1");
}

TEST(RefillSource, CountsTheCellsItLooksAt) {
    auto b = grid_board({"100", ".00", ".00", ".00"});
    b->il_from_steps = 0;
    EXPECT_EQ(from(*b, 0, 0, false), "3,0");
    EXPECT_EQ(b->il_from_steps, 3);

    auto d = grid_board({"000", "1S2", "3.4", "0.0"});
    d->il_from_steps = 0;
    d->cells[2][0]->lock_level = 1;
    d->cells[2][2]->lock_level = 1;
    d->cells[1][0]->lock_level = 1;
    d->cells[1][2]->lock_level = 1;
    EXPECT_EQ(from(*d, 0, 1, true), "-1,-1");
    // Two cells up the column, then both sides of two rows.
    EXPECT_EQ(d->il_from_steps, 6);
}

TEST(RefillSource, LinksAndWallsAsTheLevelFileGivesThem) {
    // The empty cell (0,1) under a stone at (3,1); (3,2) is walled in on all four sides and
    // (3,0) below and on its right.
    const std::string symbols = "1,2,0,3\n3,901,1,2\n2,-1,3,0\n0,-1,2,1\n1,-1,0,3";
    const std::string walls = "3,2,4,2\n3,2,2,2\n3,2,3,1\n3,2,3,3\n3,0,2,0\n3,0,3,1";
    auto linked = board(5, 4, {{"map", full_map(5, 4)}, {"symbol", symbols}, {"from", "0,1,3,2"}, {"bar", walls}});
    ASSERT_EQ(linked->cells[0][1]->from_points.size(), 1u);
    EXPECT_EQ(from(*linked, 0, 1, false), "3,2");
    EXPECT_EQ(from(*linked, 0, 1, true), "3,2");

    auto plain = board(5, 4, {{"map", full_map(5, 4)}, {"symbol", symbols}, {"bar", walls}});
    EXPECT_EQ(from(*plain, 0, 1, false), "-1,-1");
    // Beside the stone both neighbours are held by their walls; one row lower the left piece
    // comes down into the empty column.
    EXPECT_EQ(from(*plain, 0, 1, true), "2,0");
}

// ---- Shuffle.

std::set<std::string> as_set(const std::vector<CellPoint>& list) {
    std::set<std::string> out;
    for (const CellPoint& p : list) out.insert(point(p));
    return out;
}

TEST(Shuffle, CandidatesAreMovablePiecesProperWithoutTimerEggOrLuck) {
    auto b = grid_board({"0SCG", "1LB.", "2345", "x012"});
    // Row 0: (0,1) timer bomb, (0,2) egg, (0,3) luck are left out.
    *b->cells[0][1] = piece(0).tool(TOOL_TIMER_BOMB).timer(5);
    *b->cells[0][2] = piece(1).tool(TOOL_EGG);
    *b->cells[0][3] = piece(2).tool(TOOL_LUCK);
    // Row 1: specials and bonus pieces stay in; an oiled one, a held cell and one walled in
    // on all four sides do not.
    *b->cells[1][0] = special(2, TOOL_SAME);
    *b->cells[1][1] = special(3, TOOL_BOMB);
    *b->cells[1][2] = piece(4).tool(TOOL_ADD_5_MOVES).oil(1);
    *b->cells[1][3] = piece(5).tool(TOOL_ADD_5_MOVES);
    *b->cells[3][0] = piece(1).wind(2);
    walls(*b->cells[2][0], true, true, true, true);
    std::srand(5);
    EXPECT_EQ(as_set(b->of_get_adjust_arrays_random()), (std::set<std::string>{"1,0", "1,1", "1,3"}));
}

TEST(Shuffle, OneCellNoCellAndRandomOrders) {
    auto one = grid_board({"SSS", "SSS", "S.S", "S1x"});
    EXPECT_EQ(points(one->of_get_adjust_arrays_random()), "0,1");
    auto none = grid_board({"SSS", "S.S", "SCS", "GxL"});
    EXPECT_TRUE(none->of_get_adjust_arrays_random().empty());

    auto b = grid_board({"012", "345", "012", "345"});
    std::srand(9);
    const auto first = b->of_get_adjust_arrays_random();
    const auto second = b->of_get_adjust_arrays_random();
    EXPECT_EQ(first.size(), 12u);
    EXPECT_EQ(as_set(first), as_set(second));
    EXPECT_EQ(as_set(first).size(), 12u);
    EXPECT_NE(points(first), points(second));
}

// ---- Top cells.

TEST(TopCell, ABoardCellWithNoBoardCellAboveIt) {
    auto b = grid_board({"x0x", "x0f", "00.", "000"});
    EXPECT_TRUE(b->is_top_cell(1, 0));
    EXPECT_FALSE(b->is_top_cell(0, 0));
    EXPECT_FALSE(b->is_top_cell(2, 0));
    EXPECT_TRUE(b->is_top_cell(3, 1));
    EXPECT_FALSE(b->is_top_cell(2, 1));
    // A map value 5 counts as a board cell.
    EXPECT_TRUE(b->is_top_cell(2, 2));
    EXPECT_FALSE(b->is_top_cell(1, 2));
    EXPECT_FALSE(b->is_top_cell(3, 2));
    for (auto [r, c] : {std::pair{-1, 0}, {4, 0}, {0, 3}, {0, -1}, {INT_MAX, INT_MAX}}) {
        EXPECT_FALSE(b->is_top_cell(r, c)) << r << "," << c;
    }
}

}  // namespace
