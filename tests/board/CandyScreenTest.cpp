/*
 * Boards are built here from bracket-tagged level text and then inspected: their sizes and empty
 * starting state, random colours, paths, goods spawners and the text they are saved as. Each test
 * makes its own boards through load or board, so the tests share only the global rand state, which
 * the random tests seed themselves. Layer text is written top row first while row 0 of the
 * matrices is the bottom row, so a text line is counted from the end to find its row index. The
 * round-trip test joins both directions by feeding saved text back to the loader.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "host/BoardText.h"
#include "support/LogCapture.h"

namespace {

// Works on any matrix made of sized rows and checks the row count before the length of each row.
// The ASSERT macros return from this helper only, so the calling test goes on after a wrong shape
// and may still index the matrix.
template <class M>
void expect_shape(const M& matrix, int rows, int cols, const char* name) {
    ASSERT_EQ(matrix.size(), static_cast<std::size_t>(rows)) << name;
    for (const auto& row : matrix) ASSERT_EQ(row.size(), static_cast<std::size_t>(cols)) << name;
}

// One level text with the sizes the board must end up with. The error flag stands for two things
// at once: a message in str_load_error and a "level: " entry in the log.
struct SizeCase {
    const char* name;
    std::string text;
    int rows;
    int cols;
    int colours;
    bool error;
};

TEST(CandyScreenConstruction, SizesAndColours) {
    // The values go in as raw strings, so a case can pass text that is not a number.
    auto sized = [](const std::string& rows, const std::string& cols, const std::string& colours) {
        return "[row_count]" + rows + "[row_count][column_count]" + cols + "[column_count][color_count]" + colours +
               "[color_count]";
    };
    // Sizes are read from their leading digits, so "12abc" gives 12. Colours are held within 3 to
    // 6: 9 becomes 6 and -7 becomes 3. A size that is too small is raised on its own, so the huge
    // negative row count gives 4 rows but keeps 5 columns and 4 colours. A size above 20 is an
    // error and resets all three values: 21 rows with a valid 5 and 4 still ends as 4, 3 and 3.
    const SizeCase cases[] = {
        {"no keys", "", 4, 3, 3, false},
        {"12 rows", sized("12", "5", "4"), 12, 5, 4, false},
        {"9 colours", sized("6", "5", "9"), 6, 5, 6, false},
        {"1 colour", sized("6", "5", "1"), 6, 5, 3, false},
        {"negative colours", sized("6", "5", "-7"), 6, 5, 3, false},
        {"small sizes", sized("2", "1", "3"), 4, 3, 3, false},
        {"12abc", sized("12abc", " 7", "5x"), 12, 7, 5, false},
        {"not numbers", sized("abc", "", "x"), 4, 3, 3, false},
        {"20 by 20", sized("20", "20", "6"), 20, 20, 6, false},
        {"21 rows", sized("21", "5", "4"), 4, 3, 3, true},
        {"21 columns", sized("6", "21", "4"), 4, 3, 3, true},
        {"20-digit rows", sized("99999999999999999999", "5", "4"), 4, 3, 3, true},
        {"20-digit negative rows", sized("-99999999999999999999", "5", "4"), 4, 5, 4, false},
        {"20-digit colours", sized("6", "5", "99999999999999999999"), 6, 5, 6, false},
    };
    for (const auto& c : cases) {
        // The capture has to exist before load runs, because the messages are written during
        // loading. One capture per case keeps the cases apart.
        LogCapture log;
        const auto b = load(c.text);
        EXPECT_EQ(b->ii_rows, c.rows) << c.name;
        EXPECT_EQ(b->ii_cols, c.cols) << c.name;
        EXPECT_EQ(b->ii_colors, c.colours) << c.name;
        EXPECT_EQ(!b->str_load_error.empty(), c.error) << c.name << ": " << b->str_load_error;
        EXPECT_EQ(log.contains("level: "), c.error) << c.name;
    }
}

// Both sizes are over the limit, which gives two messages. The row message must open
// str_load_error, while the column message is only looked for in the log.
TEST(CandyScreenConstruction, OversizeBoardIsTheBoardOfAnEmptyLevel) {
    LogCapture log;
    const auto big = load(level_text(25, 30, 5, {{"map", full_map(25, 30)}, {"symbol", "1"}}));
    // A search with rfind from position 0 can match only at the start, which makes this a prefix
    // test.
    EXPECT_EQ(big->str_load_error.rfind("row_count: more than 20 rows in \"25\"", 0), 0u) << big->str_load_error;
    EXPECT_TRUE(log.contains("column_count: more than 20 columns in \"30\""));
    const auto empty = load("");
    // Only the text from "pieces" onwards is compared. The word must occur in both texts, since
    // substr throws when find returns npos.
    EXPECT_EQ(board_text(*big).substr(board_text(*big).find("pieces")), board_text(*empty).substr(board_text(*empty).find("pieces")));
}

TEST(CandyScreenConstruction, EveryMatrixHasTheBoardsShapeAndTheRestIsEmpty) {
    // Seven rows and five columns differ on purpose: a matrix with its dimensions swapped fails
    // the shape checks.
    const auto b = board(7, 5, {{"map", full_map(7, 5)}});
    const int R = 7, C = 5;
    expect_shape(b->cells, R, C, "cells");
    expect_shape(b->cells_under, R, C, "cells_under");
    expect_shape(b->help_screen, R, C, "help_screen");
    expect_shape(b->clear_records, R, C, "clear_records");
    expect_shape(b->combine_tool, R, C, "combine_tool");
    expect_shape(b->combine_point, R, C, "combine_point");
    for (int i = 0; i < 7; ++i) expect_shape(b->of_queues(i), R, C, "queues");
    EXPECT_EQ(b->top_half.size(), 5u);

    // Collects the address of every cell of both layers. A cell used in two places would leave the
    // set smaller than 2 * 7 * 5 = 70.
    std::set<const CandyCell*> seen;
    for (int r = 0; r < R; ++r) {
        for (int c = 0; c < C; ++c) {
            ASSERT_NE(b->cells[r][c], nullptr);
            ASSERT_NE(b->cells_under[r][c], nullptr);
            seen.insert(b->cells[r][c]);
            seen.insert(b->cells_under[r][c]);
            EXPECT_TRUE(b->clear_records[r][c].reasons.empty());
            EXPECT_EQ(b->clear_records[r][c].source_point, CellPoint{});
            EXPECT_EQ(b->combine_tool[r][c], 0);
            EXPECT_EQ(b->combine_point[r][c], CellPoint{});
            EXPECT_EQ(b->help_screen[r][c], 0);
            for (int i = 0; i < 7; ++i) EXPECT_TRUE(b->of_queues(i)[r][c].empty());
        }
    }
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(2 * R * C));

    ASSERT_NE(b->clear, nullptr);
    // The clear object points back at the board that holds it and has size fields of its own,
    // which must agree with the board's.
    EXPECT_EQ(b->clear->screen, b.get());
    EXPECT_EQ(b->clear->ii_rows, R);
    EXPECT_EQ(b->clear->ii_cols, C);
    EXPECT_TRUE(b->clear->move_points.empty());
    ASSERT_NE(b->action, nullptr);
    EXPECT_EQ(b->action->type, DOING_NONE);
    EXPECT_EQ(b->target, nullptr);
    EXPECT_EQ(b->ii_same_bomb_type, 0);
    EXPECT_FALSE(b->ib_help);
    EXPECT_FALSE(b->ib_finish);
    EXPECT_FALSE(b->ib_goods_spawner);
    EXPECT_TRUE(b->roads.empty());
    EXPECT_TRUE(b->help_points.empty());
    EXPECT_TRUE(b->helping_magic_points.empty());
    EXPECT_TRUE(b->tool_needings.empty());
    EXPECT_TRUE(b->tool_needings2.empty());
    EXPECT_TRUE(b->wind_counts.empty());
    EXPECT_TRUE(b->tools_to_create.empty());
    EXPECT_EQ(b->il_from_steps, 0);
    EXPECT_TRUE(b->str_help_png_begin.empty());
    EXPECT_TRUE(b->str_helping_magic.empty());
    EXPECT_TRUE(b->str_load_error.empty());
    for (int v : b->top_half) EXPECT_EQ(v, 0);
    // A full map keeps the sizes the constructor set.
    EXPECT_EQ(b->ii_top_row, 6);
    // The top row above is 6 and not 7 because rows are counted from 0 at the bottom.
    EXPECT_EQ(b->ii_rows_used, 7);
    EXPECT_EQ(b->ii_cols_used, 5);
}

TEST(CandyScreenConstruction, EmptyLevelHasNoPlayableCell) {
    // With no map layer the used sizes drop to 0, although the board still has its default 4 by 3
    // cells. Those cells exist and can be read, but none is playable.
    const auto b = load("");
    EXPECT_EQ(b->ii_top_row, 0);
    EXPECT_EQ(b->ii_rows_used, 0);
    EXPECT_EQ(b->ii_cols_used, 0);
    for (const auto& row : b->cells) {
        for (const CandyCell* c : row) {
            EXPECT_EQ(c->map_state, 0);
            EXPECT_EQ(c->symbol, SYMBOL_EMPTY);
        }
    }
}

// A 5 x 5 board from a symbol layer written top row first; "z" cells are empty.
std::unique_ptr<CandyScreen> colours_board(const std::string& symbol, int colours) {
    // The map is full, so the symbol layer alone decides what surrounds the tested cell.
    return load(level_text(5, 5, colours, {{"map", full_map(5, 5)}, {"symbol", symbol}}));
}

// Draws once for each of 300 fixed seeds and gathers the distinct results. Comparing the whole set
// proves two things: no excluded colour came up, and every allowed one did. With at most four
// candidates, 300 draws make it very unlikely that an allowed colour fails to appear.
std::set<int> rand_symbols(const CandyScreen& b, int row, int col) {
    std::set<int> out;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        srand(seed);
        out.insert(b.of_get_rand_symbol(row, col));
    }
    return out;
}

TEST(CandyScreenRandSymbol, AvoidsLinesOfThree) {
    // A colour is ruled out when it would complete three in a line, either with two equal
    // neighbours on one side or with one on each side. With 4 colours and 2,2 to the left of the
    // tested cell, 2 drops out and 0, 1 and 3 stay.
    struct Case {
        const char* name;
        std::string symbol;
        int colours;
        int row, col;
        std::set<int> expected;
    } cases[] = {
        {"left pair 2", "z,z,z,z,z\nz,z,z,z,z\n2,2,z,z,z\nz,z,z,z,z\nz,z,z,z,z", 4, 2, 2, {0, 1, 3}},
        {"left pair 0, upper pair 1", "z,z,1,z,z\nz,z,1,z,z\n0,0,z,z,z\nz,z,z,z,z\nz,z,z,z,z", 3, 2, 2, {2}},
        {"left and right equal", "z,z,z,z,z\nz,z,z,z,z\nz,3,z,3,z\nz,z,z,z,z\nz,z,z,z,z", 4, 2, 2, {0, 1, 2}},
        {"up and down equal", "z,z,z,z,z\nz,z,1,z,z\nz,z,z,z,z\nz,z,1,z,z\nz,z,z,z,z", 4, 2, 2, {0, 2, 3}},
        {"right pair", "z,z,z,z,z\nz,z,z,z,z\nz,z,z,0,0\nz,z,z,z,z\nz,z,z,z,z", 3, 2, 2, {1, 2}},
        {"down pair", "z,z,z,z,z\nz,z,z,z,z\nz,z,z,z,z\nz,z,2,z,z\nz,z,2,z,z", 3, 2, 2, {0, 1}},
        {"pairs of obstacles remove nothing", "z,z,z,z,z\nz,z,z,z,z\n9,9,z,x,x\nz,z,h,z,z\nz,z,h,z,z", 3, 2, 2,
         {0, 1, 2}},
        {"colour outside the count removes nothing", "z,z,z,z,z\nz,z,z,z,z\n5,5,z,z,z\nz,z,z,z,z\nz,z,z,z,z", 3, 2, 2,
         {0, 1, 2}},
        {"corner with off-board neighbours", "z,z,z,z,z\nz,z,z,z,z\nz,z,z,z,z\nz,z,z,z,z\nz,z,z,z,z", 3, 0, 0,
         {0, 1, 2}},
        {"everything removed falls back", "z,z,1,z,z\nz,z,1,z,z\n0,0,z,2,2\nz,z,z,z,z\nz,z,z,z,z", 3, 2, 2,
         {0, 1, 2}},
    };
    // In the last case the upper pair rules out 1, the left pair 0 and the right pair 2. None of
    // the three colours is left, so the full range is allowed again instead of leaving the draw
    // without a candidate. A pair of 5 changes nothing with 3 colours, since 5 was not a candidate
    // to begin with.
    for (const auto& c : cases) {
        const auto b = colours_board(c.symbol, c.colours);
        EXPECT_EQ(rand_symbols(*b, c.row, c.col), c.expected) << c.name << "\n" << board_text(*b);
    }
}

TEST(CandyScreenRandSymbol, SymbolMatrixRandomFillsPlayableCells) {
    // The map has holes, so both the colour range and the -1 marker are exercised.
    const auto b = board(5, 4, {{"map", "1111\n0110\n1111\n1001\n1111"}}, 5);
    srand(3);
    const auto m = b->of_get_symbol_matrix_random();
    expect_shape(m, 5, 4, "random");
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Asks the cell itself and not the map text, which keeps the check independent of row
            // order. A count of 5 allows the colours 0 to 4.
            if (b->cells[r][c]->map_state == 1) {
                EXPECT_GE(m[r][c], 0);
                EXPECT_LT(m[r][c], 5);
            } else {
                EXPECT_EQ(m[r][c], -1);
            }
        }
    }
}

TEST(CandyScreenOperations, CanMovePath) {
    // Row 0 is the last text line, so the stone 9 sits at (2,1) and the empty cell z at (0,0).
    const auto b = board(4, 3, {{"map", full_map(4, 3)}, {"symbol", "1,2,3\n1,9,3\n1,2,3\nz,2,3"}});
    // A path needs at least two points, and one point off the board or on a stone or empty cell
    // spoils all of it. The last case uses extreme coordinates, which have to be turned down
    // before they serve as indexes.
    struct Case {
        const char* name;
        std::vector<CellPoint> path;
        bool expected;
    } cases[] = {
        {"empty", {}, false},
        {"one point", {{1, 0, 0}}, false},
        {"two pieces", {{1, 0, 0}, {2, 0, 0}}, true},
        {"along a column", {{1, 2, 0}, {2, 2, 0}, {3, 2, 0}}, true},
        {"through a stone", {{2, 0, 0}, {2, 1, 0}}, false},
        {"through an empty cell", {{0, 0, 0}, {1, 0, 0}}, false},
        {"leaves the board", {{3, 0, 0}, {4, 0, 0}}, false},
        {"negative column", {{1, 0, 0}, {1, -1, 0}}, false},
        {"far away", {{1, 0, 0}, {INT_MAX, INT_MIN, 0}}, false},
    };
    for (const auto& c : cases) EXPECT_EQ(b->can_move_path(c.path), c.expected) << c.name;
}

TEST(CandyScreenOperations, GoodsSpawner) {
    // In the spawner text the first two numbers are row and column, the third is kind A and the
    // fifth kind B. The last field means periodic only when it reads "true"; "false" and "x" both
    // mean random. Goods of kind A count in either mode, goods of kind B only in random mode and
    // only when kind A is not 0. The spawner at (3,1) does not count when the map has a hole
    // there, as in "101".
    struct Case {
        const char* name;
        std::string map;
        std::string spawners;
        bool expected;
    } cases[] = {
        {"kind B goods, periodic", full_map(4, 3), "3,0,2,0,1,5,true", false},
        {"kind B goods, random", full_map(4, 3), "3,0,2,0,1,5,false", true},
        {"kind A goods, periodic", full_map(4, 3), "3,1,1,0,-1,4,true", true},
        {"kind A goods, random", full_map(4, 3), "3,1,1,0,-1,4,x", true},
        {"kind A 0 drops kind B", full_map(4, 3), "3,0,0,0,1,5,false", false},
        {"plain spawners", full_map(4, 3), "3,0\n3,1", false},
        {"not playable", "101\n111\n111\n111", "3,1,1,0,-1,4,true", false},
        {"default top row", full_map(4, 3), "", false},
    };
    for (const auto& c : cases) {
        const auto b = board(4, 3, {{"map", c.map}, {"new", c.spawners}});
        EXPECT_EQ(b->ib_goods_spawner, c.expected) << c.name;
    }
}

// The order in which the layers are saved. The bodies in the next test are matched to these names
// by index, so both lists must change together.
const char* const layer_names[] = {"map",  "jelly",      "symbol", "stone", "chocolate", "move_stone",
                                   "tool", "bomb_timer", "color2", "lock",  "oil",       "coin"};

TEST(CandyScreenCreateString, ShapeNamesOrderAndSeparators) {
    // Obstacle letters are spread over two layers when saved: i becomes 1002 in symbol with a 2 in
    // chocolate, and o becomes 1103 with a 3 in move_stone.
    const auto b = board(4, 3, {{"map", "111\n111\n111\n011"},
                                {"symbol", "1,2,3\n4,1,2\nc,i,o\nz,x,0"},
                                {"tool", "10,0,0\n0,0,0\n0,0,0\n0,0,1"},
                                {"bomb_timer", "12,0,0\n0,0,0\n0,0,0\n0,0,0"},
                                {"lock", "000\n000\n000\n002"}});
    const std::string s = b->of_create_string();
    std::string expected = "\r\n[screen]\r\n";
    // The symbol, tool, bomb_timer and color2 layers can hold values below zero or of several
    // digits and are separated by commas; the others are bare digits. A layer the level did not
    // give is still written, filled with 0, or with -1 for color2.
    const std::string bodies[] = {
        "111\r\n111\r\n111\r\n011",
        "000\r\n000\r\n000\r\n000",
        "1,2,3\r\n4,1,2\r\n903,1002,1103\r\n-1,12,0",
        "000\r\n000\r\n300\r\n000",
        "000\r\n000\r\n020\r\n000",
        "000\r\n000\r\n003\r\n000",
        "10,0,0\r\n0,0,0\r\n0,0,0\r\n0,0,1",
        "12,0,0\r\n0,0,0\r\n0,0,0\r\n0,0,0",
        "-1,-1,-1\r\n-1,-1,-1\r\n-1,-1,-1\r\n-1,-1,-1",
        "000\r\n000\r\n000\r\n002",
        "000\r\n000\r\n000\r\n000",
        "000\r\n000\r\n000\r\n000",
    };
    for (int i = 0; i < 12; ++i) {
        const std::string tag = std::string("[") + layer_names[i] + "]";
        expected += tag + "\r\n" + bodies[i] + "\r\n" + tag + "\r\n\r\n";
    }
    expected += "\r\n[screen]\r\n";
    EXPECT_EQ(s, expected);
}

TEST(CandyScreenCreateString, RoundTripThroughTheLoader) {
    // Stones, chocolate and move stones have no layer of their own here, so they can come only
    // from the letters in symbol.
    const std::string level = level_text(6, 5, 5,
                                         {{"map", "11111\n11111\n11111\n11111\n11110\n01111"},
                                          {"jelly", "00000\n11000\n00100\n00000\n00011\n00000"},
                                          {"symbol", "a,e,f,h,i\nj,q,w,01120,x\ny,z,*,0,4\ng,1,2,m,3\n*,*,*,*,*\n*,*,*,*,*"},
                                          {"tool", "0,0,0,0,0\n0,0,0,0,0\n0,0,10,10,4\n0,1,6,0,0\n2,12,0,11,10\n0,0,0,0,5"},
                                          {"bomb_timer", "0,0,0,0,0\n0,0,0,0,0\n0,0,17,25,0\n0,0,0,0,0\n0,0,0,0,3\n0,0,0,0,0"},
                                          {"color2", "*,*,*,*,*\n-1,-1,-1,-1,-1\n-1,-1,-1,2,*\n*,-1,*,-1,-1\n-1,-1,-1,-1,-1\n-1,-1,-1,-1,-1"},
                                          {"lock", "00000\n00000\n00012\n01100\n00000\n10000"},
                                          {"oil", "00000\n00000\n00021\n00000\n00000\n00001"},
                                          {"coin", "00000\n00000\n00012\n00000\n12000\n00000"}});
    // The two loads get different third arguments, 4 here and 9 below. Whatever the first load
    // made of the "*" entries must be in the saved text, or the second board could differ.
    const auto first = load(level, "", 4);
    ASSERT_TRUE(first->str_load_error.empty());
    // Timers are compared below only for timer bombs, so this makes sure that at least one exists.
    // The third of six text lines is row 3, and its third entry is tool 10 with timer 17.
    ASSERT_EQ(first->cells[3][2]->tool, TOOL_TIMER_BOMB);
    ASSERT_EQ(first->cells[3][2]->bomb_timer, 17);
    // of_create_string writes the layers but no sizes. They are put in front again, since a level
    // without them falls back to 4 by 3 with 3 colours.
    const std::string again = "[row_count]6[row_count][column_count]5[column_count][color_count]5[color_count]" +
                              first->of_create_string();
    const auto second = load(again, "", 9);
    // Adds both boards to the message of any failure in the loops below, where a single differing
    // field says little.
    SCOPED_TRACE(board_text(*first) + "\nreloaded:\n" + board_text(*second));
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 5; ++c) {
            const CandyCell& a = *first->cells[r][c];
            const CandyCell& b = *second->cells[r][c];
            const std::string at = "(" + std::to_string(r) + "," + std::to_string(c) + ")";
            EXPECT_EQ(a.map_state, b.map_state) << at;
            EXPECT_EQ(a.jelly, b.jelly) << at;
            EXPECT_EQ(a.symbol, b.symbol) << at;
            EXPECT_EQ(a.stone_type, b.stone_type) << at;
            EXPECT_EQ(a.stone_level, b.stone_level) << at;
            EXPECT_EQ(a.chocolate_level, b.chocolate_level) << at;
            EXPECT_EQ(a.move_stone_type, b.move_stone_type) << at;
            EXPECT_EQ(a.move_stone_level, b.move_stone_level) << at;
            EXPECT_EQ(a.tool, b.tool) << at;
            // A timer is read only for a timer bomb; elsewhere it means nothing.
            if (a.tool == TOOL_TIMER_BOMB) {
                EXPECT_EQ(a.bomb_timer, b.bomb_timer) << at;
            }
            EXPECT_EQ(a.color2, b.color2) << at;
            EXPECT_EQ(a.lock_level, b.lock_level) << at;
            EXPECT_EQ(a.oil_level, b.oil_level) << at;
            EXPECT_EQ(a.coin_level, b.coin_level) << at;
        }
    }
}

}  // namespace
