/*
 * Checks what a swap of two cells is decided to do, and how the match finders pick a run, choose
 * the cell for a new special and record the result. Boards are loaded from layer text, adjusted
 * cell by cell where needed, and then queried through the board's clear object. The finders take
 * colours from a separate matrix but read tools from the board. On success they set the used
 * matrix cells to -1 and write to the board's combine_tool and combine_point. Those results stay
 * on the board, so the table-driven finder cases load a new one each time. Row 0 is the bottom
 * row, although the text lists the top row first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

namespace {

using Matrix = CandyScreenClear::ValueMatrix;

// Four colours that make no line of three whatever two neighbours swap: each column
// alternates two values and neighbouring columns use other ones. Top row first.
constexpr const char* plain = "0,1,2,3\n2,3,0,1\n0,1,2,3\n2,3,0,1";
// As plain, but swapping (0, 2) with (0, 3) lines up three 0s along the bottom row.
constexpr const char* one_swap_from_line = "2,3,4,5\n4,5,2,3\n2,3,4,5\n0,0,1,0";

// A 4 x 4 board, every cell playable, from its symbol, tool and wall layers.
std::unique_ptr<CandyScreen> swap_board(const std::string& symbols, const std::string& tools = "",
                                        const std::string& bars = "") {
    std::vector<std::pair<std::string, std::string>> layers{{"map", full_map(4, 4)}, {"symbol", symbols}};
    // An empty argument leaves the layer out of the level text altogether instead of adding a
    // layer with no rows.
    if (!tools.empty()) layers.push_back({"tool", tools});
    if (!bars.empty()) layers.push_back({"bar", bars});
    // Six colours are declared, which covers the values 0 to 5 used by one_swap_from_line.
    return load(level_text(4, 4, 6, layers));
}

// Tools along the bottom row, the other rows plain.
std::string bottom_tools(const std::string& row) { return "0,0,0,0\n0,0,0,0\n0,0,0,0\n" + row; }

// Rows count from the bottom, so at(b, 0, 0) is the first entry of the last text line. The
// reference is writable, which is how the tweaks change a loaded cell.
CandyCell& at(CandyScreen& b, int row, int col) { return *b.cells[row][col]; }

// One swap and the action it must give. The order of the two cells matters to the table: several
// pairs appear both ways round to show that the answer does not depend on which cell is named
// first.
struct SwapCase {
    const char* what;
    const char* symbols;
    std::string tools;
    // Runs after loading and before the colour matrix is read. It sets state that swap_board's
    // arguments do not cover, such as a lock, oil, an activated special or a bomb's state.
    std::function<void(CandyScreen&)> tweak;
    int row, col, row2, col2;
    // When true, a locked, oiled or walled pair must give no action. When false, the same pair
    // still combines, as the paired "checked" and "unchecked" entries show.
    bool check_moves;
    ClearAction expected;
};

// Builds the table in groups: pairs that are not neighbours, blocked pairs, pairs of specials,
// specials that no longer combine, a special beside an ordinary cell, and finally plain swaps
// judged by the line they make.
std::vector<SwapCase> swap_cases() {
    // The test calls tweak for each case, and calling an empty std::function throws, so cases
    // without a change still need a function that does nothing.
    const auto none = [](CandyScreen&) {};
    // Puts tool 1 on both (0,0) and (0,1). Rejected cases carry such tools so that ACTION_NONE can
    // only come from the position, lock, oil or wall; without that obstacle the pair gives
    // ACTION_LINE_LINE.
    const std::string lines = bottom_tools("1,1,0,0");
    // An activated special drops out of combinations, but its colour still counts: activated line
    // and bomb give nothing on plain, yet ACTION_NORMAL where the swap lines up three 0s. A bomb
    // combines as a bomb only in its armed state. Once it is BOMB_BIG_FIRED, a same-colour piece
    // beside it treats it as an ordinary colour and gives ACTION_SAME. Two fish, or tool 3 with a
    // line, have no action of their own, so on plain they give ACTION_NONE.
    return {
        {"below the board", plain, lines, none, 0, 0, -1, 0, false, ACTION_NONE},
        {"right of the board", plain, lines, none, 0, 3, 0, 4, false, ACTION_NONE},
        {"first cell off the board", plain, lines, none, 4, 0, 3, 0, false, ACTION_NONE},
        {"diagonal", plain, "0,0,0,0\n0,0,0,0\n0,1,0,0\n1,0,0,0", none, 0, 0, 1, 1, false, ACTION_NONE},
        {"the cell itself", plain, lines, none, 0, 0, 0, 0, false, ACTION_NONE},
        {"two columns apart", plain, bottom_tools("1,0,1,0"), none, 0, 0, 0, 2, false, ACTION_NONE},
        {"two rows apart", plain, "0,0,0,0\n1,0,0,0\n0,0,0,0\n1,0,0,0", none, 0, 0, 2, 0, false, ACTION_NONE},
        {"two lines", plain, lines, none, 0, 0, 0, 1, false, ACTION_LINE_LINE},
        {"two lines, checked", plain, lines, none, 0, 0, 0, 1, true, ACTION_LINE_LINE},
        {"locked first, unchecked", plain, lines, [](CandyScreen& b) { at(b, 0, 0).lock_level = 1; }, 0, 0, 0, 1,
         false, ACTION_LINE_LINE},
        {"locked first, checked", plain, lines, [](CandyScreen& b) { at(b, 0, 0).lock_level = 1; }, 0, 0, 0, 1, true,
         ACTION_NONE},
        {"oiled second, checked", plain, lines, [](CandyScreen& b) { at(b, 0, 1).oil_level = 1; }, 0, 0, 0, 1, true,
         ACTION_NONE},
        {"walled, unchecked", plain, lines,
         [](CandyScreen& b) { at(b, 0, 0).ib_bar_right = at(b, 0, 1).ib_bar_left = true; }, 0, 0, 0, 1, false,
         ACTION_LINE_LINE},
        {"walled, checked", plain, lines,
         [](CandyScreen& b) { at(b, 0, 0).ib_bar_right = at(b, 0, 1).ib_bar_left = true; }, 0, 0, 0, 1, true,
         ACTION_NONE},
        {"row and column line", plain, bottom_tools("1,2,0,0"), none, 0, 0, 0, 1, false, ACTION_LINE_LINE},
        {"two column lines", plain, bottom_tools("2,2,0,0"), none, 0, 0, 0, 1, false, ACTION_LINE_LINE},
        {"bomb and bomb", plain, bottom_tools("4,4,0,0"), none, 0, 0, 0, 1, false, ACTION_BOMB_BOMB},
        {"same and same", plain, bottom_tools("5,5,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME_SAME},
        {"bomb and line", plain, bottom_tools("4,1,0,0"), none, 0, 0, 0, 1, false, ACTION_BOMB_LINE},
        {"line and bomb", plain, bottom_tools("1,4,0,0"), none, 0, 0, 0, 1, false, ACTION_BOMB_LINE},
        {"column line and bomb", plain, bottom_tools("2,4,0,0"), none, 0, 0, 0, 1, false, ACTION_BOMB_LINE},
        {"same and line", plain, bottom_tools("5,1,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME_LINE},
        {"line and same", plain, bottom_tools("2,5,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME_LINE},
        {"same and bomb", plain, bottom_tools("5,4,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME_BOMB},
        {"fish and line", plain, bottom_tools("6,1,0,0"), none, 0, 0, 0, 1, false, ACTION_FISH_LINE},
        {"bomb and fish", plain, bottom_tools("4,6,0,0"), none, 0, 0, 0, 1, false, ACTION_FISH_BOMB},
        {"fish and same", plain, bottom_tools("6,5,0,0"), none, 0, 0, 0, 1, false, ACTION_FISH_SAME},
        {"wheel and line", plain, bottom_tools("7,2,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL_LINE},
        {"bomb and wheel", plain, bottom_tools("4,7,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL_BOMB},
        {"wheel and same", plain, bottom_tools("7,5,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL_SAME},
        {"fish and wheel", plain, bottom_tools("6,7,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL_FISH},
        {"wheel and wheel", plain, bottom_tools("7,7,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL_WHEEL},
        {"vertical pair", plain, "0,0,0,0\n0,0,0,0\n4,0,0,0\n4,0,0,0", none, 1, 0, 0, 0, false, ACTION_BOMB_BOMB},
        {"fish and fish", plain, bottom_tools("6,6,0,0"), none, 0, 0, 0, 1, false, ACTION_NONE},
        {"tool 3 and a line", plain, bottom_tools("3,1,0,0"), none, 0, 0, 0, 1, false, ACTION_NONE},
        {"activated line and bomb", plain, bottom_tools("1,4,0,0"), [](CandyScreen& b) { at(b, 0, 0).ib_activated = true; },
         0, 0, 0, 1, false, ACTION_NONE},
        {"activated line and bomb making a line", one_swap_from_line, bottom_tools("0,0,1,4"),
         [](CandyScreen& b) { at(b, 0, 2).ib_activated = true; }, 0, 2, 0, 3, false, ACTION_NORMAL},
        {"big bomb and bomb", plain, bottom_tools("4,4,0,0"),
         [](CandyScreen& b) { at(b, 0, 0).bomb_state = BOMB_BIG_ARMED; }, 0, 0, 0, 1, false, ACTION_NONE},
        {"fired bomb and bomb", plain, bottom_tools("4,4,0,0"), [](CandyScreen& b) { at(b, 0, 1).bomb_state = BOMB_FIRED; },
         0, 0, 0, 1, false, ACTION_NONE},
        {"unarmed bomb and line", plain, bottom_tools("4,1,0,0"), [](CandyScreen& b) { at(b, 0, 0).bomb_state = BOMB_NONE; },
         0, 0, 0, 1, false, ACTION_NONE},
        {"big fired bomb and same", plain, bottom_tools("4,5,0,0"),
         [](CandyScreen& b) { at(b, 0, 0).bomb_state = BOMB_BIG_FIRED; }, 0, 0, 0, 1, false, ACTION_SAME},
        {"same and a colour", plain, bottom_tools("5,0,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME},
        {"a colour and same", plain, bottom_tools("5,0,0,0"), none, 0, 1, 0, 0, false, ACTION_SAME},
        {"same and a timer bomb's colour", plain, bottom_tools("5,10,0,0"), none, 0, 0, 0, 1, false, ACTION_SAME},
        {"same and empty", "0,1,2,3\n2,3,0,1\n0,1,2,3\n2,z,0,1", bottom_tools("5,0,0,0"), none, 0, 0, 0, 1, false,
         ACTION_NONE},
        {"same and a stone", "0,1,2,3\n2,3,0,1\n0,1,2,3\n2,a,0,1", bottom_tools("5,0,0,0"), none, 0, 0, 0, 1, false,
         ACTION_NONE},
        {"wheel and a colour", plain, bottom_tools("7,0,0,0"), none, 0, 0, 0, 1, false, ACTION_WHEEL},
        {"a colour and wheel", plain, "0,0,0,0\n0,0,0,0\n7,0,0,0\n0,0,0,0", none, 0, 0, 1, 0, false, ACTION_WHEEL},
        {"wheel and empty", "0,1,2,3\n2,3,0,1\n0,1,2,3\n2,z,0,1", bottom_tools("7,0,0,0"), none, 0, 0, 0, 1, false,
         ACTION_NONE},
        {"activated same and a colour", plain, bottom_tools("5,0,0,0"),
         [](CandyScreen& b) { at(b, 0, 0).ib_activated = true; }, 0, 0, 0, 1, false, ACTION_NONE},
        {"line of three at the first cell", one_swap_from_line, "", none, 0, 2, 0, 3, false, ACTION_NORMAL},
        {"line of three at the second cell", one_swap_from_line, "", none, 0, 3, 0, 2, false, ACTION_NORMAL},
        {"no line of three", plain, "", none, 0, 0, 0, 1, false, ACTION_NONE},
        {"no line of three, vertical", plain, "", none, 0, 0, 1, 0, true, ACTION_NONE},
    };
}

TEST(SwapDecision, Table) {
    for (const SwapCase& c : swap_cases()) {
        SCOPED_TRACE(c.what);
        auto b = swap_board(c.symbols, c.tools);
        c.tweak(*b);
        // Taken after the tweak so that the matrix matches the board being judged. The copy below
        // proves that the decision hands the matrix back unchanged, whatever it tries on it.
        Matrix colours = b->of_get_color_matrix();
        const Matrix before = colours;
        EXPECT_EQ(b->clear->of_get_action(c.row, c.col, c.row2, c.col2, colours, c.check_moves), c.expected);
        EXPECT_EQ(colours, before);
        // The overload without a matrix must agree with the unchecked form. Checked cases are left
        // out because their answers can differ: a locked line pair gives ACTION_NONE when checked
        // and ACTION_LINE_LINE when not.
        if (!c.check_moves) {
            EXPECT_EQ(b->clear->of_get_action(c.row, c.col, c.row2, c.col2), c.expected);
        }
    }
}

// Guards the assumptions behind the table. If loading stopped turning tools 5 and 7 into
// colourless pieces, or stopped arming bombs, the table's failures would point at the decision
// instead of at the board.
TEST(SwapDecision, LoadedBoardsHoldTheirFixtures) {
    auto b = swap_board(plain, bottom_tools("5,7,4,0"));
    EXPECT_EQ(at(*b, 0, 0).symbol, SYMBOL_COLORLESS);
    EXPECT_EQ(at(*b, 0, 1).symbol, SYMBOL_COLORLESS);
    EXPECT_EQ(at(*b, 0, 2).bomb_state, BOMB_ARMED);
    // These two cells pin the row order. The top text line starts with 0 and the bottom one ends
    // with 1; read upside down, the board would give 2 and 3 here.
    EXPECT_EQ(at(*b, 3, 0).symbol, 0);
    EXPECT_EQ(at(*b, 0, 3).symbol, 1);
}

// The swap used here gives ACTION_NORMAL with a matrix of the right size, so ACTION_NONE can only
// come from the matrix's shape. A refused matrix must also come back untouched.
TEST(SwapDecision, WrongSizedMatrixDecidesNothing) {
    auto b = swap_board(one_swap_from_line);
    Matrix short_rows = b->of_get_color_matrix();
    short_rows.pop_back();
    Matrix short_row = b->of_get_color_matrix();
    // Only row 1 is shortened while the swap lies in row 0, so checking just the rows being
    // swapped would not be enough.
    short_row[1].pop_back();
    Matrix empty;
    for (Matrix* m : {&short_rows, &short_row, &empty}) {
        const Matrix before = *m;
        EXPECT_EQ(b->clear->of_get_action(0, 2, 0, 3, *m, false), ACTION_NONE);
        EXPECT_EQ(*m, before);
    }
}

// of_exists_bar answers true for more than walls: a pair that is off the board, diagonal, two
// apart or one cell twice also counts as blocked. A false result therefore means neighbouring
// cells with no wall between them.
TEST(SwapWalls, EachSideAndThePairsThatCannotSwap) {
    // Walls around (1, 1) on all four sides.
    auto b = swap_board(plain, "", "1,1,2,1\n1,1,0,1\n1,1,1,0\n1,1,1,2");
    const auto& rules = *b->clear;
    struct Case {
        const char* what;
        int row, col, row2, col2;
        // A wall has to be seen from both of its sides, which is why (1,1) to (2,1) and (2,1) to
        // (1,1) are separate cases.
        bool walled;
    } cases[] = {
        {"above", 1, 1, 2, 1, true},       {"below", 1, 1, 0, 1, true},       {"left", 1, 1, 1, 0, true},
        {"right", 1, 1, 1, 2, true},       {"from above", 2, 1, 1, 1, true},  {"from the right", 1, 2, 1, 1, true},
        {"open pair", 2, 2, 2, 3, false},  {"open vertical", 2, 2, 3, 2, false},
        {"off the board", 0, 0, -1, 0, true}, {"diagonal", 2, 2, 3, 3, true}, {"two apart", 2, 0, 2, 2, true},
        {"itself", 2, 2, 2, 2, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rules.of_exists_bar(c.row, c.col, c.row2, c.col2), c.walled) << c.what;
    }
}

// A 5 x 5 board of colour 0 with the given tool layer, for the match finders.
std::unique_ptr<CandyScreen> finder_board(const std::string& tools = "") {
    // The finders are given their colours in a matrix, so this uniform board does not supply
    // matches: a row of three in the matrix is still refused as a row of four although the board
    // itself is all 0. What matters here is the size and the tool layer.
    const std::string row = "0,0,0,0,0";
    const std::string symbols = row + "\n" + row + "\n" + row + "\n" + row + "\n" + row;
    std::vector<std::pair<std::string, std::string>> layers{{"map", full_map(5, 5)}, {"symbol", symbols}};
    if (!tools.empty()) layers.push_back({"tool", tools});
    return load(level_text(5, 5, 6, layers));
}

// A 5 x 5 matrix from its rows, top row first.
Matrix rows_of(const std::vector<std::vector<int>>& top_first) { return Matrix(top_first.rbegin(), top_first.rend()); }

// of_match asks whether a cell belongs to a line of three, wherever it sits in that line: (4,0),
// (4,1) and (4,2) are the start, middle and end of the same run of 1s.
TEST(SwapMatch, LineOfThree) {
    auto b = finder_board();
    // The last line is row 0. Its three -1 cells are equal neighbours but hold no colour, so (0,0)
    // must not match. Column 3 has 5s in rows 0 to 2 below 2s in rows 3 and 4, so (1,3) matches
    // and (3,3) does not.
    const Matrix m = rows_of({
        {1, 1, 1, 2, 3},
        {4, 2, 3, 2, 3},
        {4, 3, 2, 5, 3},
        {4, 2, 3, 5, 2},
        {-1, -1, -1, 5, 5},
    });
    struct Case {
        int row, col;
        bool match;
    } cases[] = {
        {4, 0, true},  {4, 1, true},  {4, 2, true},   {3, 3, false}, {4, 4, true},   {2, 4, true},
        {1, 0, true},  {3, 0, true},  {0, 0, false},  {0, 1, false}, {0, 3, true},   {1, 3, true},
        {2, 2, false}, {-1, 0, false}, {0, 5, false}, {5, 0, false},
    };
    for (const Case& c : cases) EXPECT_EQ(b->clear->of_match(m, c.row, c.col), c.match) << c.row << "," << c.col;
    // All values are equal, so only the missing fifth row can make this false.
    EXPECT_FALSE(b->clear->of_match(Matrix(4, std::vector<int>(5, 1)), 0, 0));
}

// The given cell is the lower left corner of the square, and the last argument is the value that
// all four cells must hold. Any failure gives an empty list.
TEST(SwapMatch, SquareOfFour) {
    auto b = finder_board();
    const Matrix all = Matrix(5, std::vector<int>(5, 2));
    // The order is part of the result: from the corner up, then right, then down.
    EXPECT_EQ(b->clear->of_match_box4_left_down(all, 1, 2, 2),
              (std::vector<CellPoint>{{1, 2, 0}, {2, 2, 0}, {2, 3, 0}, {1, 3, 0}}));
    EXPECT_TRUE(b->clear->of_match_box4_left_down(all, 4, 0, 2).empty()) << "top border";
    EXPECT_TRUE(b->clear->of_match_box4_left_down(all, 0, 4, 2).empty()) << "right border";
    EXPECT_TRUE(b->clear->of_match_box4_left_down(all, -1, 0, 2).empty()) << "below the board";
    EXPECT_TRUE(b->clear->of_match_box4_left_down(all, 0, 0, 3).empty()) << "another value";
    Matrix one_off = all;
    // (1,1) is the corner diagonally opposite (0,0), so looking only at the cells beside and above
    // the start would miss the difference.
    one_off[1][1] = 0;
    EXPECT_TRUE(b->clear->of_match_box4_left_down(one_off, 0, 0, 2).empty());
    EXPECT_TRUE(b->clear->of_match_box4_left_down(Matrix(5, std::vector<int>(4, 2)), 0, 0, 2).empty());
}

// The row (top first) of a 5 x 5 matrix filled with distinct values except where given.
Matrix with_run(const std::vector<CellPoint>& run, int value) {
    Matrix m(5, std::vector<int>(5));
    // The 25 cells get 10 to 34, which never equal the run values -1, 2 and 3 used here, so the
    // only run is the one passed in.
    int next = 10;
    for (auto& line : m) {
        for (int& v : line) v = next++;
    }
    // A point listed twice does no harm, which the crossing shapes rely on, as they name the
    // shared cell in both arms.
    for (const CellPoint& p : run) m[p.row][p.col] = value;
    return m;
}

// Both ends are included, so columns 0 to 3 give four cells.
std::vector<CellPoint> row_cells(int row, int from, int to) {
    std::vector<CellPoint> out;
    for (int c = from; c <= to; ++c) out.push_back({row, c, 0});
    return out;
}

// Both ends are included here too: rows 1 to 4 give four cells, lowest first.
std::vector<CellPoint> column_cells(int col, int from, int to) {
    std::vector<CellPoint> out;
    for (int r = from; r <= to; ++r) out.push_back({r, col, 0});
    return out;
}

// Each cell of a match must point at the cell that receives the new special. A target of (-1,-1)
// means that no cell could take it. The extra field is not compared.
void expect_points_at(const CandyScreen& b, const std::vector<CellPoint>& cells, CellPoint target) {
    for (const CellPoint& p : cells) {
        EXPECT_EQ(b.combine_point[p.row][p.col].row, target.row) << p.row << "," << p.col;
        EXPECT_EQ(b.combine_point[p.row][p.col].col, target.col) << p.row << "," << p.col;
    }
}

// A run along a row gives a column line and a run along a column gives a row line. Without moves
// or specials, the expected cell fits a walk from the called cell to the low end and then to the
// high end, with the last cell winning: a call at column 1 of columns 0 to 3 ends at 3, and a call
// at column 4 of columns 0 to 4 ends at 0.
TEST(SwapMatch, RowsOfFourAndFive) {
    struct Case {
        const char* what;
        std::vector<CellPoint> run;
        CellPoint call;
        // Size 1 accepts four or more cells and makes a line even from five; size 2 needs five and
        // makes a same-colour piece. Size 0 also makes a same-colour piece from five.
        int size;
        bool found;
        int tool;
        // Read only when a match is expected; the (-1,-1) entries just fill the field for refused
        // runs.
        CellPoint placed;
    } cases[] = {
        {"row of four", row_cells(0, 0, 3), {0, 1, 0}, 1, true, TOOL_LINE_COL, {0, 3, 0}},
        {"column of four", column_cells(2, 1, 4), {2, 2, 0}, 1, true, TOOL_LINE_ROW, {4, 2, 0}},
        {"row of five, size 2", row_cells(3, 0, 4), {3, 4, 0}, 2, true, TOOL_SAME, {3, 0, 0}},
        {"row of five, size 1", row_cells(3, 0, 4), {3, 0, 0}, 1, true, TOOL_LINE_COL, {3, 4, 0}},
        {"column of five, size 1", column_cells(0, 0, 4), {0, 0, 0}, 1, true, TOOL_LINE_ROW, {4, 0, 0}},
        {"column of five, size 0", column_cells(0, 0, 4), {2, 0, 0}, 0, true, TOOL_SAME, {4, 0, 0}},
        {"row of four, size 2", row_cells(0, 0, 3), {0, 0, 0}, 2, false, 0, {-1, -1, 0}},
        {"row of three", row_cells(0, 0, 2), {0, 0, 0}, 1, false, 0, {-1, -1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto b = finder_board();
        Matrix m = with_run(c.run, 3);
        const Matrix before = m;
        EXPECT_EQ(b->clear->of_match_combine_same_line(m, c.call.row, c.call.col, c.size), c.found);
        // A refusal must leave the matrix as it was, because a later finder may still need those
        // cells.
        if (!c.found) {
            EXPECT_EQ(m, before);
            continue;
        }
        EXPECT_EQ(b->combine_tool[c.placed.row][c.placed.col], c.tool);
        expect_points_at(*b, c.run, c.placed);
        // The whole run is taken out, including the fifth cell that a size 1 search did not need.
        // As -1 is no colour, a later search cannot start from these cells again.
        for (const CellPoint& p : c.run) EXPECT_EQ(m[p.row][p.col], -1);
    }
}

// Refusals must come before any write, so one matrix serves several calls and is compared once
// after them.
TEST(SwapMatch, RowFinderRefusals) {
    auto b = finder_board();
    Matrix m = with_run(row_cells(0, 0, 3), 3);
    m[1][1] = -1;
    const Matrix before = m;
    EXPECT_FALSE(b->clear->of_match_combine_same_line(m, 1, 1, 1)) << "no colour";
    EXPECT_FALSE(b->clear->of_match_combine_same_line(m, -1, 0, 1));
    EXPECT_FALSE(b->clear->of_match_combine_same_line(m, 0, 5, 1));
    EXPECT_EQ(m, before);
    // Rows of four 3s would be long enough for a match; the width of four on a board five wide is
    // what rules them out.
    Matrix narrow(5, std::vector<int>(4, 3));
    EXPECT_FALSE(b->clear->of_match_combine_same_line(narrow, 0, 0, 1));
}

TEST(SwapMatch, PlacementSkipsSpecialsAndPrefersTheNewestMove) {
    {
        SCOPED_TRACE("the last plain cell of the run when no move names one");
        // The bomb on (0,3) occupies the cell that would otherwise be chosen, so the choice falls
        // back to (0,2) and the bomb is not overwritten.
        auto b = finder_board("0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,4,0");
        Matrix m = with_run(row_cells(0, 0, 3), 3);
        ASSERT_TRUE(b->clear->of_match_combine_same_line(m, 0, 1, 1));
        EXPECT_EQ(b->combine_tool[0][2], TOOL_LINE_COL);
        EXPECT_EQ(b->combine_tool[0][3], 0);
        expect_points_at(*b, row_cells(0, 0, 3), {0, 2, 0});
    }
    {
        SCOPED_TRACE("the newest moved cell");
        auto b = finder_board();
        // Later entries are newer. The newest, (2,2), lies outside the run and (-1,-1) is no cell,
        // so (0,2) wins over the older (0,0). Without moves the special would go to (0,3).
        b->clear->move_points = {{0, 0, 0}, {-1, -1, 0}, {0, 2, 0}, {2, 2, 0}};
        Matrix m = with_run(row_cells(0, 0, 3), 3);
        ASSERT_TRUE(b->clear->of_match_combine_same_line(m, 0, 1, 1));
        EXPECT_EQ(b->combine_tool[0][2], TOOL_LINE_COL);
        expect_points_at(*b, row_cells(0, 0, 3), {0, 2, 0});
    }
    {
        SCOPED_TRACE("an older move still beats no move");
        auto b = finder_board();
        b->clear->move_points = {{0, 0, 0}, {-1, -1, 0}};
        Matrix m = with_run(row_cells(0, 0, 3), 3);
        ASSERT_TRUE(b->clear->of_match_combine_same_line(m, 0, 1, 1));
        EXPECT_EQ(b->combine_tool[0][0], TOOL_LINE_COL);
        expect_points_at(*b, row_cells(0, 0, 3), {0, 0, 0});
    }
    {
        SCOPED_TRACE("every run cell carries a special");
        // With a special on each of the four cells there is nowhere to put a new one, but the run
        // still counts as a match: the call returns true and the cells are removed from the
        // matrix.
        auto b = finder_board("0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n1,2,4,6,0");
        Matrix m = with_run(row_cells(0, 0, 3), 3);
        ASSERT_TRUE(b->clear->of_match_combine_same_line(m, 0, 0, 1));
        for (int c = 0; c < 5; ++c) EXPECT_EQ(b->combine_tool[0][c], 0);
        expect_points_at(*b, row_cells(0, 0, 3), {-1, -1, 0});
        for (const CellPoint& p : row_cells(0, 0, 3)) EXPECT_EQ(m[p.row][p.col], -1);
    }
}

// Tests the choice one cell at a time. The candidate is updated through its reference, while the
// return value is the tool found on the offered cell, or 0 if the cell is plain or off the board.
// A cell with a tool never replaces the candidate in these steps.
TEST(SwapMatch, PlacementStep) {
    auto b = finder_board("0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,0,0,0,0\n0,6,0,0,0");
    auto& rules = *b->clear;
    CellPoint candidate{-1, -1, 0};
    EXPECT_EQ(rules.of_set_combine_position(candidate, {0, 5, 0}), 0);
    EXPECT_EQ(candidate.row, -1);
    EXPECT_EQ(rules.of_set_combine_position(candidate, {-3, 0, 0}), 0);
    EXPECT_EQ(candidate.row, -1);
    EXPECT_EQ(rules.of_set_combine_position(candidate, {0, 1, 0}), TOOL_FISH);
    EXPECT_EQ(candidate.row, -1);
    // The first plain cell fills the unset candidate without needing a move entry.
    EXPECT_EQ(rules.of_set_combine_position(candidate, {0, 0, 0}), 0);
    EXPECT_EQ(candidate.row, 0);
    EXPECT_EQ(candidate.col, 0);
    // The candidate (0,0) is newer than (0,2) here. Its entry carries 7 in the extra field and is
    // still recognised, so moves are matched by row and column alone.
    rules.move_points = {{0, 2, 0}, {0, 0, 7}};
    EXPECT_EQ(rules.of_set_combine_position(candidate, {0, 2, 0}), 0);
    EXPECT_EQ(candidate.col, 0) << "the candidate moved more recently";
    // (0,2) is now listed twice, and its latest entry decides, which makes it newer than the
    // candidate.
    rules.move_points.push_back({0, 2, 0});
    EXPECT_EQ(rules.of_set_combine_position(candidate, {0, 2, 0}), 0);
    EXPECT_EQ(candidate.col, 2);
}

// The search starts along the row of the called cell and looks for a column crossing that row. The
// bomb goes on the crossing, not on the called cell: a call at (1,0) places it at (1,1).
TEST(SwapMatch, CrossingRows) {
    {
        SCOPED_TRACE("a column of three standing on the second cell of a row of four");
        auto b = finder_board();
        std::vector<CellPoint> across = row_cells(1, 0, 3);
        std::vector<CellPoint> up = column_cells(1, 1, 3);
        std::vector<CellPoint> both = across;
        both.insert(both.end(), up.begin(), up.end());
        Matrix m = with_run(both, 2);
        ASSERT_TRUE(b->clear->of_match_combine_bomb(m, 1, 0));
        EXPECT_EQ(b->combine_tool[1][1], TOOL_BOMB);
        expect_points_at(*b, both, {1, 1, 0});
        for (const CellPoint& p : both) EXPECT_EQ(m[p.row][p.col], -1);
        // Counting over the whole board catches an extra bomb left anywhere besides the crossing.
        int bombs = 0;
        for (const auto& line : b->combine_tool) {
            for (int t : line) bombs += t == TOOL_BOMB;
        }
        EXPECT_EQ(bombs, 1);
    }
    {
        SCOPED_TRACE("a column reaching down through the row");
        auto b = finder_board();
        // The column runs both below and above the row, so its cells on both sides have to be
        // collected and pointed at (2,4).
        std::vector<CellPoint> both = row_cells(2, 2, 4);
        for (const CellPoint& p : column_cells(4, 0, 4)) both.push_back(p);
        Matrix m = with_run(both, 2);
        ASSERT_TRUE(b->clear->of_match_combine_bomb(m, 2, 3));
        EXPECT_EQ(b->combine_tool[2][4], TOOL_BOMB);
        expect_points_at(*b, both, {2, 4, 0});
    }
    // Both arms need three cells. The third case has a full column at column 1, but the row
    // leading to it from (2,0) is only two long. A column called from its own middle fails for the
    // same reason: its row is a single cell.
    struct Refusal {
        const char* what;
        std::vector<CellPoint> cells;
        CellPoint call;
    } refusals[] = {
        {"a row of three without a column", row_cells(0, 0, 2), {0, 1, 0}},
        {"a column of three without a row", column_cells(0, 0, 2), {1, 0, 0}},
        {"a row of two on a column", {{2, 0, 0}, {2, 1, 0}, {3, 1, 0}, {4, 1, 0}}, {2, 0, 0}},
        {"off the board", row_cells(0, 0, 2), {0, -1, 0}},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.what);
        auto b = finder_board();
        Matrix m = with_run(r.cells, 2);
        const Matrix before = m;
        EXPECT_FALSE(b->clear->of_match_combine_bomb(m, r.call.row, r.call.col));
        EXPECT_EQ(m, before);
        // Besides the matrix, the tool plan must stay empty, or a refused shape would leave a
        // special behind.
        for (const auto& line : b->combine_tool) {
            for (int t : line) EXPECT_EQ(t, 0);
        }
    }
    auto b = finder_board();
    Matrix no_colour = with_run(row_cells(0, 0, 2), -1);
    EXPECT_FALSE(b->clear->of_match_combine_bomb(no_colour, 0, 0));
    // The extra sixth row makes the size wrong although the matrix is full of matching cells.
    Matrix tall(6, std::vector<int>(5, 2));
    EXPECT_FALSE(b->clear->of_match_combine_bomb(tall, 0, 0));
}

TEST(SwapMatch, SourcePositionsAndTheShapesNotMatched) {
    auto b = finder_board();
    auto& rules = *b->clear;
    // Points off the board, here (9,9) and (-1,2), are skipped without stopping the rest: (4,4)
    // comes after them and is still written. Cells not listed keep (-1,-1).
    rules.of_match_combine_set_source_pos({{0, 0, 0}, {9, 9, 0}, {-1, 2, 0}, {4, 4, 0}}, {2, 3, 0});
    expect_points_at(*b, {{0, 0, 0}, {4, 4, 0}}, {2, 3, 0});
    EXPECT_EQ(b->combine_point[1][1].row, -1);
    // A uniform matrix contains squares as well as full rows and columns, yet these three finders
    // report nothing for it.
    const Matrix all(5, std::vector<int>(5, 1));
    EXPECT_TRUE(rules.of_match_box4(all, 0, 0).empty());
    EXPECT_FALSE(rules.of_match_full_row_or_col(all, 0, 0));
    EXPECT_FALSE(rules.of_match_combine_fish(all, 0, 0));
}

}  // namespace
