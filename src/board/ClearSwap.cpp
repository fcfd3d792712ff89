// The swap form of a move: two side-by-side pieces change places, and the move counts when it
// brings two specials together, a same-colour piece or a wheel next to a coloured piece, or a
// line of three. Beside the decision, the match finders that record the special a row of four
// or five, or two crossing rows of three, leave behind.
#include <cstdlib>
#include <utility>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

bool same_point(CellPoint a, CellPoint b) { return a.row == b.row && a.col == b.col; }

// Same column with rows one apart, or same row with columns one apart.
bool side_by_side(int row, int col, int row2, int col2) {
    const long long dr = std::llabs(static_cast<long long>(row) - row2);
    const long long dc = std::llabs(static_cast<long long>(col) - col2);
    return (dr == 1 && dc == 0) || (dr == 0 && dc == 1);
}

// The equal cells from (row, col) outwards in one direction, the cell itself excluded.
void extend(const CandyScreenClear::ValueMatrix& values, const CandyScreen& board, int row, int col, int drow,
            int dcol, std::vector<CellPoint>& run) {
    const int v = values[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    for (int r = row + drow, c = col + dcol; board.is_on_board(r, c); r += drow, c += dcol) {
        if (values[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] != v) break;
        run.push_back({r, c, 0});
    }
}

// The cell, then the equal cells leftwards and rightwards (or downwards and upwards).
std::vector<CellPoint> row_run(const CandyScreenClear::ValueMatrix& values, const CandyScreen& board, int row,
                               int col) {
    std::vector<CellPoint> run{{row, col, 0}};
    extend(values, board, row, col, 0, -1, run);
    extend(values, board, row, col, 0, 1, run);
    return run;
}

std::vector<CellPoint> column_run(const CandyScreenClear::ValueMatrix& values, const CandyScreen& board, int row,
                                  int col) {
    std::vector<CellPoint> run{{row, col, 0}};
    extend(values, board, row, col, -1, 0, run);
    extend(values, board, row, col, 1, 0, run);
    return run;
}

int& at(CandyScreenClear::ValueMatrix& values, CellPoint p) {
    return values[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
}

// The tool a swapped piece brings to a combination: none for an activated special or a bomb
// that is not simply armed; a column line counts as a row line.
int swap_tool(const CandyCell& cell) {
    const int tool = cell.of_get_tool();
    if (cell.ib_activated) return TOOL_NONE;
    if (tool == TOOL_BOMB && cell.bomb_state != BOMB_ARMED) return TOOL_NONE;
    return tool == TOOL_LINE_COL ? TOOL_LINE_ROW : tool;
}

bool coloured(const CandyCell& cell) { return in(cell.of_get_color(), 0, 7); }

// Whether the matrix has the board's rows and columns.
bool fits(const CandyScreenClear::ValueMatrix& values, const CandyScreen& board) {
    if (values.size() != static_cast<std::size_t>(board.ii_rows)) return false;
    for (const auto& line : values) {
        if (line.size() != static_cast<std::size_t>(board.ii_cols)) return false;
    }
    return true;
}
}  // namespace

ClearAction CandyScreenClear::of_get_action(int row, int col, int row2, int col2) const {
    ValueMatrix colours = screen->of_get_color_matrix();
    return of_get_action(row, col, row2, col2, colours, false);
}

ClearAction CandyScreenClear::of_get_action(int row, int col, int row2, int col2, ValueMatrix& colours,
                                            bool check_moves) const {
    if (!screen->is_on_board(row, col) || !screen->is_on_board(row2, col2)) return ACTION_NONE;
    if (!side_by_side(row, col, row2, col2) || !fits(colours, *screen)) return ACTION_NONE;
    const CandyCell& first = *screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const CandyCell& second = *screen->cells[static_cast<std::size_t>(row2)][static_cast<std::size_t>(col2)];
    if (check_moves && (!first.can_move() || !second.can_move() || of_exists_bar(row, col, row2, col2))) {
        return ACTION_NONE;
    }

    const int a = swap_tool(first);
    const int b = swap_tool(second);
    // No row of the table gives a plain action, so a plain answer means no row matched.
    const ClearAction combined = of_get_combination(a, b);
    if (combined != ACTION_NORMAL) return combined;
    if ((a == TOOL_SAME && coloured(second)) || (b == TOOL_SAME && coloured(first))) return ACTION_SAME;
    if ((a == TOOL_WHEEL && coloured(second)) || (b == TOOL_WHEEL && coloured(first))) return ACTION_WHEEL;

    const CellPoint f{row, col, 0};
    const CellPoint s{row2, col2, 0};
    std::swap(at(colours, f), at(colours, s));
    const bool line = of_match(colours, row, col) || of_match(colours, row2, col2);
    std::swap(at(colours, f), at(colours, s));
    return line ? ACTION_NORMAL : ACTION_NONE;
}

bool CandyScreenClear::of_exists_bar(int row, int col, int row2, int col2) const {
    if (!screen->is_on_board(row, col) || !screen->is_on_board(row2, col2)) return true;
    if (!side_by_side(row, col, row2, col2)) return true;
    // The loader walls both sides of a bar, so the first cell's walls tell.
    const CandyCell& first = *screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (row2 > row) return first.ib_bar_up;
    if (row2 < row) return first.ib_bar_down;
    if (col2 > col) return first.ib_bar_right;
    return first.ib_bar_left;
}

bool CandyScreenClear::of_match(const ValueMatrix& values, int row, int col) const {
    if (!fits(values, *screen) || !screen->is_on_board(row, col)) return false;
    if (values[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] < 0) return false;
    if (row_run(values, *screen, row, col).size() >= 3) return true;
    return column_run(values, *screen, row, col).size() >= 3;
}

std::vector<CellPoint> CandyScreenClear::of_match_box4_left_down(const ValueMatrix& values, int row, int col,
                                                                 int value) const {
    if (!fits(values, *screen)) return {};
    const std::vector<CellPoint> square{{row, col, 0}, {row + 1, col, 0}, {row + 1, col + 1, 0}, {row, col + 1, 0}};
    for (const CellPoint& p : square) {
        if (!screen->is_on_board(p.row, p.col)) return {};
        if (values[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] != value) return {};
    }
    return square;
}

bool CandyScreenClear::of_match_combine_same_line(ValueMatrix& values, int row, int col, int size) {
    if (!fits(values, *screen) || !screen->is_on_board(row, col)) return false;
    if (values[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] < 0) return false;
    const std::size_t length = size == 1 ? 4 : 5;
    std::vector<CellPoint> run = row_run(values, *screen, row, col);
    bool vertical = false;
    if (run.size() < length) {
        run = column_run(values, *screen, row, col);
        vertical = true;
        if (run.size() < length) return false;
    }

    CellPoint candidate{-1, -1, 0};
    for (const CellPoint& p : run) {
        at(values, p) = -1;
        of_set_combine_position(candidate, p);
    }
    if (screen->is_on_board(candidate.row, candidate.col)) {
        int tool = TOOL_SAME;
        if (length == 4) tool = vertical ? TOOL_LINE_ROW : TOOL_LINE_COL;
        screen->combine_tool[static_cast<std::size_t>(candidate.row)][static_cast<std::size_t>(candidate.col)] = tool;
        of_match_combine_set_source_pos(run, candidate);
    }
    return true;
}

bool CandyScreenClear::of_match_combine_bomb(ValueMatrix& values, int row, int col) {
    if (!fits(values, *screen) || !screen->is_on_board(row, col)) return false;
    if (values[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] < 0) return false;
    const std::vector<CellPoint> across = row_run(values, *screen, row, col);
    if (across.size() < 3) return false;
    for (const CellPoint& x : across) {
        const std::vector<CellPoint> up = column_run(values, *screen, x.row, x.col);
        if (up.size() < 3) continue;
        for (const CellPoint& p : across) at(values, p) = -1;
        for (const CellPoint& p : up) at(values, p) = -1;
        screen->combine_tool[static_cast<std::size_t>(x.row)][static_cast<std::size_t>(x.col)] = TOOL_BOMB;
        of_match_combine_set_source_pos(across, x);
        of_match_combine_set_source_pos(up, x);
        return true;
    }
    return false;
}

int CandyScreenClear::of_set_combine_position(CellPoint& candidate, CellPoint cell) const {
    if (!screen->is_on_board(cell.row, cell.col)) return TOOL_NONE;
    const int tool = screen->cells[static_cast<std::size_t>(cell.row)][static_cast<std::size_t>(cell.col)]->of_get_tool();
    if (tool != TOOL_NONE) return tool;
    // The special goes to the cell moved most recently: whichever of the two the move list
    // names last, and the new cell when it names neither. No candidate yet is never the more
    // recent, even though taps list (-1, -1) as their missing second point.
    const bool has_candidate = screen->is_on_board(candidate.row, candidate.col);
    for (auto it = move_points.rbegin(); it != move_points.rend(); ++it) {
        if (has_candidate && same_point(*it, candidate)) return TOOL_NONE;
        if (same_point(*it, cell)) break;
    }
    candidate = cell;
    return TOOL_NONE;
}

void CandyScreenClear::of_match_combine_set_source_pos(const std::vector<CellPoint>& cells, CellPoint target) {
    for (const CellPoint& p : cells) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        screen->combine_point[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)] = target;
    }
}

std::vector<CellPoint> CandyScreenClear::of_match_box4(const ValueMatrix& /*values*/, int /*row*/, int /*col*/) const {
    return {};
}

bool CandyScreenClear::of_match_full_row_or_col(const ValueMatrix& /*values*/, int /*row*/, int /*col*/) const {
    return false;
}

bool CandyScreenClear::of_match_combine_fish(const ValueMatrix& /*values*/, int /*row*/, int /*col*/) const {
    return false;
}
