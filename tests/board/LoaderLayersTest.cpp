/*
 * Checks what the level loader makes of the layers that shape a board: playable cells, spawners,
 * links, exits, walls, roads and coverings. The tests build small boards from layer texts and
 * compare the fields of the resulting cells. Layer texts list the top row first while cells[0] is
 * the bottom row, so on a 4-row board the last line is row 0. List sections such as links and
 * walls name their cells by row and column instead, in the same bottom-up count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "host/BoardText.h"

namespace {

using Layers = std::vector<std::pair<std::string, std::string>>;

// The top row is one above the highest playable row, held to the last row, and 0 when nothing is
// playable. In the first case the third line is row 6, which gives 7; with row 8 playable the
// result stays 8. The used counts skip gaps: the fourth case has cells only at (4,1) and (1,0),
// hence 5, 2 and 2.
TEST(LoaderMap, TopRowAndUsedRowsAndColumns) {
    struct Case {
        const char* name;
        std::string map;
        int top, rows_used, cols_used;
    } cases[] = {
        {"rows 7 and 8 empty", "000\n000\n010\n111\n111\n111\n111\n111\n111", 7, 7, 3},
        {"row 8 playable", "001\n000\n010\n111\n111\n111\n111\n111\n111", 8, 8, 3},
        {"no playable cell", "000\n000\n000\n000\n000\n000\n000\n000\n000", 0, 0, 0},
        {"values 2 to 5 are not playable", "222\n333\n444\n555\n010\n000\n000\n100\n000", 5, 2, 2},
        {"blanks and blank lines are dropped", "1 0 1\n\n\n1", 2, 2, 2},
    };
    for (const auto& c : cases) {
        const auto b = board(9, 3, {{"map", c.map}});
        EXPECT_EQ(b->ii_top_row, c.top) << c.name;
        EXPECT_EQ(b->ii_rows_used, c.rows_used) << c.name;
        EXPECT_EQ(b->ii_cols_used, c.cols_used) << c.name;
    }
}

// A layer with too many lines is aligned at its end. Of the six map lines the last four count, so
// 101 is row 3 and 110 is row 0. Aligning at the start would make row 3 unplayable.
TEST(LoaderMap, SurplusLinesAtTheTopAreIgnored) {
    const auto b = board(4, 3, {{"map", "000\n000\n101\n111\n111\n110"}, {"jelly", "111\n111\n111\n100\n0 1 0\n001"}});
    EXPECT_EQ(b->cells[3][1]->map_state, 0);
    EXPECT_EQ(b->cells[3][0]->map_state, 1);
    EXPECT_EQ(b->cells[0][2]->map_state, 0);
    EXPECT_EQ(b->cells[1][1]->jelly, 1) << "spaces inside a layer are dropped";
    // The last jelly line, 001, does put jelly on (0,2), but the map's 110 makes that cell
    // unplayable, so the value is removed again.
    EXPECT_EQ(b->cells[0][2]->jelly, 0) << "normalisation clears jelly off unplayable cells";
    EXPECT_EQ(b->cells[3][0]->jelly, 1);
}

// This layer has one digit per column rather than one line per row, so 99999 leaves no trace. In
// the short text the letter and the three missing columns read as 0.
TEST(LoaderMap, TopHalfUsesTheLastLine) {
    const auto b = board(4, 5, {{"map", full_map(4, 5)}, {"map_top_half", "99999\n12034"}});
    EXPECT_EQ(b->top_half, (std::vector<int>{1, 2, 0, 3, 4}));
    const auto short_line = board(4, 5, {{"map", full_map(4, 5)}, {"map_top_half", "2x"}});
    EXPECT_EQ(short_line->top_half, (std::vector<int>{2, 0, 0, 0, 0}));
}

// One spawner text with the complete set of cells it must mark. An empty list means that no cell
// on the board spawns.
struct SpawnerCase {
    const char* name;
    std::string map;
    std::string text;
    // Cells that spawn, with kind A, kind B, ratio and periodic flag.
    struct Spawner {
        int row, col, a, b, ratio;
        bool periodic;
    };
    std::vector<Spawner> spawners;
};

// A full line is row, column, kind A, a field that reaches none of the results, kind B, ratio and
// periodic flag: 2,1,3,9,4,6,true gives kinds 3 and 4 with ratio 6. Kind A is held to 0 to 4 and
// the ratio to at most 10000. A negative kind A also resets kind B, so -3 with kind B 3 loads as 0
// and -1.
TEST(LoaderSpawners, Lines) {
    const std::string map = full_map(4, 3);
    const SpawnerCase cases[] = {
        {"absent: whole top row, playable or not", "101\n111\n111\n111", "",
         {{3, 0, 0, -1, 1, false}, {3, 1, 0, -1, 1, false}, {3, 2, 0, -1, 1, false}}},
        {"two characters count as absent", map, "1,", {{3, 0, 0, -1, 1, false}, {3, 1, 0, -1, 1, false},
                                                      {3, 2, 0, -1, 1, false}}},
        {"two fields", map, "1,2\n0,0", {{0, 0, 0, -1, 1, false}, {1, 2, 0, -1, 1, false}}},
        {"five fields ignored", map, "1,2,3,0,2", {}},
        {"seven fields", map, "2,1,3,9,4,6,true", {{2, 1, 3, 4, 6, true}}},
        {"eight fields use seven", map, "2,1,2,0,3,7,false,true", {{2, 1, 2, 3, 7, false}}},
        {"True is not periodic", map, "2,1,2,0,3,7,True", {{2, 1, 2, 3, 7, false}}},
        {"negative kind A is 0", map, "2,1,-3,0,3,7,true", {{2, 1, 0, -1, 7, true}}},
        {"kinds and ratio clamped", map, "2,1,9,0,-5,99999,true", {{2, 1, 4, -1, 10000, true}}},
        {"off the board", map, "4,0\n-1,1\n0,3,1,0,1,1,true", {}},
        {"map not tested", "000\n000\n000\n000", "1,1", {{1, 1, 0, -1, 1, false}}},
        {"short line skipped", map, "1,2\n5\n", {{1, 2, 0, -1, 1, false}}},
    };
    for (const auto& c : cases) {
        const auto b = board(4, 3, {{"map", c.map}, {"new", c.text}});
        // Counting the whole board catches marked cells that the case does not list. It also
        // separates an absent section, which falls back to the top row, from one whose lines are
        // all refused, which gives zero.
        int count = 0;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 3; ++col) count += b->cells[r][col]->ib_new ? 1 : 0;
        }
        EXPECT_EQ(count, static_cast<int>(c.spawners.size())) << c.name;
        for (const auto& s : c.spawners) {
            const CandyCell& cell = *b->cells[s.row][s.col];
            EXPECT_TRUE(cell.ib_new) << c.name;
            EXPECT_EQ(cell.new_type, s.a) << c.name;
            EXPECT_EQ(cell.new_type2, s.b) << c.name;
            EXPECT_EQ(cell.new_ratio, s.ratio) << c.name;
            EXPECT_EQ(cell.ib_new_periodic, s.periodic) << c.name;
            EXPECT_EQ(cell.new_ratio2, -1) << c.name << ": kind B's ratio is never loaded";
        }
    }
}

// The first cell of a line is the source and keeps the second in from_points; the second is only
// flagged as a target. Colon and comma work alike. A link is dropped whole when it leads to its
// own cell, leaves the board or has an unplayable end, and then the source flag must stay clear
// too.
TEST(LoaderLinks, Lines) {
    struct Case {
        const char* name;
        std::string map;
        std::string text;
        std::vector<CellPoint> links_of_1_1;
    } cases[] = {
        {"colon", full_map(4, 3), "1,1:3,2", {{3, 2, 0}}},
        {"comma", full_map(4, 3), "1,1,3,2", {{3, 2, 0}}},
        {"several in file order", full_map(4, 3), "1,1:3,2\n1,1:0,0\n2,2:1,1", {{3, 2, 0}, {0, 0, 0}}},
        {"to itself", full_map(4, 3), "1,1:1,1", {}},
        {"unplayable end", "101\n111\n111\n111", "1,1:3,1\n3,1:1,1", {}},
        {"off the board", full_map(4, 3), "1,1:4,0\n1,1:0,-1", {}},
        {"three fields", full_map(4, 3), "1,1:3", {}},
        {"too short", full_map(4, 3), "11", {}},
    };
    for (const auto& c : cases) {
        const auto b = board(4, 3, {{"map", c.map}, {"from", c.text}});
        const CandyCell& cell = *b->cells[1][1];
        EXPECT_EQ(cell.from_points, c.links_of_1_1) << c.name;
        EXPECT_EQ(cell.ib_from_source, !c.links_of_1_1.empty()) << c.name;
        for (const CellPoint& p : c.links_of_1_1) EXPECT_TRUE(b->cells[p.row][p.col]->ib_from_target) << c.name;
    }
    // The same kind of link seen from its receiving end: being a target must not turn (1,1) into a
    // source.
    const auto b = board(4, 3, {{"map", full_map(4, 3)}, {"from", "2,2:1,1"}});
    EXPECT_TRUE(b->cells[1][1]->ib_from_target);
    EXPECT_FALSE(b->cells[1][1]->ib_from_source);
}

TEST(LoaderExits, DefaultRowAndLines) {
    // Lists exits from the bottom row up and from left to right, so expected lists follow that
    // order and not the order of the text.
    auto exits = [](const CandyScreen& b) {
        std::vector<CellPoint> out;
        for (int r = 0; r < b.ii_rows; ++r) {
            for (int c = 0; c < b.ii_cols; ++c) {
                if (b.cells[r][c]->ib_exit) out.push_back({r, c, 0});
            }
        }
        return out;
    };
    const std::vector<CellPoint> bottom = {{0, 0, 0}, {0, 1, 0}, {0, 2, 0}};
    EXPECT_EQ(exits(*board(4, 3, {{"map", full_map(4, 3)}})), bottom);
    EXPECT_EQ(exits(*board(4, 3, {{"map", full_map(4, 3)}, {"exit", "1,"}})), bottom);
    // A usable section replaces the default bottom row instead of adding to it, and it works on
    // unplayable cells. Here 9,9 is off the board, 3,0,x counts without its third field, and 1 is
    // too short.
    EXPECT_EQ(exits(*board(4, 3, {{"map", "000\n000\n000\n000"}, {"exit", "2,1\n9,9\n3,0,x\n1"}})),
              (std::vector<CellPoint>{{2, 1, 0}, {3, 0, 0}}));
}

// A wall counts only between two cells that share an edge, and their order does not matter:
// 1,1,1,2 and 1,2,1,1 both set the right wall of (1,1). Rows count upwards, so 1,1,2,1 is the wall
// above.
TEST(LoaderWalls, NeighboursOnly) {
    struct Case {
        const char* name;
        std::string text;
        // Walls of (1,1): up, down, left, right.
        bool up, down, left, right;
    } cases[] = {
        {"right neighbour", "1,1,1,2", false, false, false, true},
        {"left neighbour", "1,1,1,0", false, false, true, false},
        {"above", "1,1,2,1", true, false, false, false},
        {"below", "1,1,0,1", false, true, false, false},
        {"named second", "1,2,1,1", false, false, false, true},
        {"diagonal", "1,1,2,2", false, false, false, false},
        {"two columns away", "1,1,1,3", false, false, false, false},
        {"itself", "1,1,1,1", false, false, false, false},
        {"unplayable neighbour", "1,1,3,1\n3,1,2,1", false, false, false, false},
        {"three fields", "1,1,1", false, false, false, false},
    };
    for (const auto& c : cases) {
        const auto b = board(4, 4, {{"map", "1101\n1111\n1111\n1111"}, {"bar", c.text}});
        const CandyCell& cell = *b->cells[1][1];
        EXPECT_EQ(cell.ib_bar_up, c.up) << c.name;
        EXPECT_EQ(cell.ib_bar_down, c.down) << c.name;
        EXPECT_EQ(cell.ib_bar_left, c.left) << c.name;
        EXPECT_EQ(cell.ib_bar_right, c.right) << c.name;
    }
    // A wall is stored on both cells it separates, so the right flag of (1,1) goes with the left
    // flag of (1,2).
    const auto b = board(4, 4, {{"map", full_map(4, 4)}, {"bar", "1,1,1,2\n1,1,2,1"}});
    EXPECT_TRUE(b->cells[1][2]->ib_bar_left);
    EXPECT_TRUE(b->cells[2][1]->ib_bar_down);
}

// A road is a list of row and column pairs. Points off the board are taken out and the rest closes
// up; fewer than two remaining points make no road, as with 0,0,0,5. An unpaired last number is
// ignored.
TEST(LoaderRoads, Paths) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::vector<CellPoint>> roads;
    } cases[] = {
        {"five fields use two points", "0,0,0,1,0", {{{0, 0, 0}, {0, 1, 0}}}},
        {"second point off the board", "0,0,0,5", {}},
        {"dropped points keep the order", "0,0,9,9,1,0,2,0", {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}}},
        {"two roads", "0,0,0,1\n3,2,2,2", {{{0, 0, 0}, {0, 1, 0}}, {{3, 2, 0}, {2, 2, 0}}}},
        {"three fields", "0,0,0", {}},
    };
    for (const auto& c : cases) {
        const auto b = board(4, 3, {{"map", full_map(4, 3)}, {"jelly", "111\n111\n111\n111"}, {"road", c.text}});
        EXPECT_EQ(b->roads, c.roads) << c.name;
        int marked = 0;
        for (int r = 0; r < 4; ++r) {
            for (int col = 0; col < 3; ++col) {
                const CandyCell& cell = *b->cells[r][col];
                marked += cell.ib_road ? 1 : 0;
                EXPECT_EQ(cell.jelly, cell.ib_road ? 0 : 1) << c.name << ": a road cell never has jelly";
            }
        }
        std::size_t points = 0;
        for (const auto& road : c.roads) points += road.size();
        // The two counts match only because no case visits a cell twice. A dropped road must leave
        // no marked cell behind, since both sides are then 0.
        EXPECT_EQ(static_cast<std::size_t>(marked), points) << c.name;
    }
}

// A 5 x 4 board of known pieces: row r, column c holds colour (r + c) % 3, with a fish at
// (1, 1) and a bomb at (2, 2).
std::unique_ptr<CandyScreen> covered(const std::string& coverings) {
    return board(5, 4, {{"map", full_map(5, 4)},
                        {"symbol", "1,2,0,1\n0,1,2,0\n2,0,1,2\n1,2,0,1\n0,1,2,0"},
                        {"tool", "0,0,0,0\n0,0,0,0\n0,0,4,0\n0,6,0,0\n0,0,0,0"},
                        {"covering", coverings}});
}

TEST(LoaderCoverings, AreaFieldsAndSecondLayer) {
    // The fields are anchor row and column, rows, columns, colour and count. The area grows up and
    // to the right, so this line covers (1,1), (1,2), (2,1) and (2,2).
    const auto b = covered("1,1,2,2,3,40");
    SCOPED_TRACE(board_text(*b));
    const CandyCell& anchor = *b->cells[1][1];
    EXPECT_EQ(anchor.ib_covered, 1);
    EXPECT_EQ(anchor.ib_covering_anchor, 1);
    EXPECT_EQ(anchor.covering_color, 3);
    EXPECT_EQ(anchor.covering_count, 40);
    EXPECT_EQ(anchor.covering_rows, 2);
    EXPECT_EQ(anchor.covering_cols, 2);
    EXPECT_EQ(anchor.symbol, SYMBOL_STONE);
    EXPECT_EQ(anchor.stone_type, STONE_COVERING);
    EXPECT_EQ(anchor.stone_level, 1);
    EXPECT_EQ(anchor.tool, TOOL_FISH) << "the covering cell keeps the tool value";
    // The fish moved under the covering, tool included.
    EXPECT_EQ(b->cells_under[1][1]->symbol, 2);
    EXPECT_EQ(b->cells_under[1][1]->tool, TOOL_FISH);
    EXPECT_EQ(b->cells_under[2][2]->tool, TOOL_BOMB);
    EXPECT_EQ(b->cells_under[2][2]->bomb_state, BOMB_ARMED);
    // The other covered cells point back to the anchor and keep their own piece below: (1,2) has
    // colour 3 % 3 = 0 and (2,2) has 4 % 3 = 1.
    for (auto [r, c] : {std::pair{1, 2}, {2, 1}, {2, 2}}) {
        const CandyCell& cell = *b->cells[r][c];
        EXPECT_EQ(cell.ib_covered, 1);
        EXPECT_EQ(cell.ib_covering_anchor, 0);
        EXPECT_EQ(cell.covering_row, 1);
        EXPECT_EQ(cell.covering_col, 1);
        EXPECT_EQ(cell.stone_type, STONE_COVERING);
        EXPECT_EQ(cell.covering_rows, 0) << "only the anchor holds the extent";
        EXPECT_EQ(b->cells_under[r][c]->symbol, (r + c) % 3);
    }
    EXPECT_EQ(b->cells[0][1]->ib_covered, 0);
    EXPECT_EQ(b->cells_under[0][1]->symbol, SYMBOL_EMPTY);
    EXPECT_EQ(b->cells[3][1]->ib_covered, 0);
}

// Unlike spawner kinds and ratios, colour and count are not clamped, so code that reads them must
// cope with values such as 99 and 5000.
TEST(LoaderCoverings, ValuesStayAsRead) {
    const auto b = covered("0,0,1,1,99,5000");
    EXPECT_EQ(b->cells[0][0]->covering_color, 99);
    EXPECT_EQ(b->cells[0][0]->covering_count, 5000);
}

TEST(LoaderCoverings, SkippedLines) {
    // Anchor off the board with its area on it, anchor above the top row, five fields, a
    // short line, a section of two characters.
    for (const char* text : {"-1,0,3,3,1,1", "5,0,1,1,1,1", "1,1,2,2,3", "1,1,2", "11"}) {
        const auto b = covered(text);
        for (const auto& row : b->cells) {
            for (const CandyCell* c : row) EXPECT_EQ(c->ib_covered, 0) << text;
        }
    }
}

// Extents are cut to the room left from the anchor: 5 - 1 = 4 rows and 4 - 2 = 2 columns. Adding
// 2147483647 to row 1 would overflow an int, so the limit has to be applied without forming that
// sum.
TEST(LoaderCoverings, HugeExtentsAreClippedAndStoredClipped) {
    const auto tall = covered("1,2,2147483647,9999999999999,0,1");
    EXPECT_EQ(tall->cells[1][2]->covering_rows, 4);
    EXPECT_EQ(tall->cells[1][2]->covering_cols, 2);
    for (int r = 1; r < 5; ++r) {
        for (int c = 2; c < 4; ++c) EXPECT_EQ(tall->cells[r][c]->ib_covered, 1) << r << "," << c;
    }
    EXPECT_EQ(tall->cells[0][2]->ib_covered, 0);
    EXPECT_EQ(tall->cells[1][1]->ib_covered, 0);

    // An extent of zero or less is stored as 0, but the anchor itself is still covered, so a
    // covering with extent 0 is a valid state.
    const auto negative = covered("2,1,-2147483648,-2147483648,0,1");
    EXPECT_EQ(negative->cells[2][1]->ib_covered, 1);
    EXPECT_EQ(negative->cells[2][1]->covering_rows, 0);
    EXPECT_EQ(negative->cells[2][1]->covering_cols, 0);
    int covered_cells = 0;
    for (const auto& row : negative->cells) {
        for (const CandyCell* c : row) covered_cells += c->ib_covered;
    }
    EXPECT_EQ(covered_cells, 1) << "only the anchor";

    const auto flat = covered("1,1,3,0,0,1");
    EXPECT_EQ(flat->cells[1][1]->ib_covered, 1);
    EXPECT_EQ(flat->cells[2][1]->ib_covered, 0);
}

// The two areas share only (2,2). Moving that cell down a second time would replace the bomb with
// the first covering's stone, so a cell that is already covered keeps what lies below it.
TEST(LoaderCoverings, OverlapKeepsTheRealPieceUnderneath) {
    const auto b = covered("1,1,2,2,1,10\n2,2,2,2,2,20");
    SCOPED_TRACE(board_text(*b));
    // (2,2) lay under the first covering: the bomb stays under it, not the first stone.
    EXPECT_EQ(b->cells_under[2][2]->symbol, 1);
    EXPECT_EQ(b->cells_under[2][2]->tool, TOOL_BOMB);
    // The later line rewrites the covering fields.
    const CandyCell& second = *b->cells[2][2];
    EXPECT_EQ(second.ib_covering_anchor, 1);
    EXPECT_EQ(second.covering_row, 2);
    EXPECT_EQ(second.covering_count, 20);
    EXPECT_EQ(b->cells[2][1]->covering_row, 1);
    EXPECT_EQ(b->cells[3][3]->covering_row, 2);
    EXPECT_EQ(b->cells_under[3][3]->symbol, 0);
}

}  // namespace
