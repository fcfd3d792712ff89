// Where a falling piece comes from when a cell has been emptied, and which cells a shuffle
// may swap. Both only read the board; the board view moves the pieces.
#include <cstdlib>

#include "board/CandyScreen.h"

namespace {
// An entry of the blocked marks; anything outside the matrix counts as not marked.
int mark_at(const CandyScreen::Matrix<int>& blocked, int row, int col) {
    if (row < 0 || col < 0 || static_cast<std::size_t>(row) >= blocked.size()) return 0;
    const auto& line = blocked[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(col) < line.size() ? line[static_cast<std::size_t>(col)] : 0;
}
}  // namespace

CellPoint CandyScreen::of_get_from_point(int row, int col, const Matrix<int>& blocked, bool diagonal, bool) {
    if (!is_on_board(row, col)) return CellPoint{};
    const CandyCell& target = *cells[row][col];
    const int top = ii_rows - 1;

    // The candidates in their order: the links, in level order, then what the column search
    // finds. The search runs to its end whatever a link gives, as it counts the cells it reads;
    // of its own candidates only the first that may move can be the answer, so it keeps that one.
    CellPoint found;

    // Straight up the column: the first piece that may come down, unless something that
    // never falls, or a spawner that failed to produce, blocks the column first.
    int blocked_at = -1;
    for (int r = row + 1; r <= top; ++r) {
        ++il_from_steps;
        const CandyCell& above = *cells[r][col];
        const bool failed_spawner = above.ib_new && above.symbol == SYMBOL_EMPTY && mark_at(blocked, r, col) > 0;
        if (above.is_static_to_down() || failed_spawner) {
            blocked_at = r;
            break;
        }
        if (target.can_down_from(&above, 1)) {
            // In the diagonal sweep an open column takes nothing but its links.
            if (!diagonal && above.can_move()) found = CellPoint{r, col, 0};
            break;
        }
        if (r == top && !above.from_points.empty()) {
            // A top cell fed by a link from a cell that never falls is as good as blocked.
            for (const CellPoint& p : above.from_points) {
                if (is_on_board(p.row, p.col) && cells[p.row][p.col]->is_static_to_down()) {
                    blocked_at = top;
                    break;
                }
            }
            break;
        }
    }

    // Past a blockage, the pieces beside the column, from the blocking row down to the row
    // just above the empty cell, left before right.
    if (diagonal && blocked_at > row) {
        for (int j = blocked_at; j > row; --j) {
            const CandyCell& below = *cells[j - 1][col];
            if (col >= 1) {
                ++il_from_steps;
                const CandyCell* left = cells[j][col - 1];
                if (found.row < 0 && left->can_move() && below.can_down_from(left, 2)) found = CellPoint{j, col - 1, 0};
            }
            if (col + 1 < ii_cols) {
                ++il_from_steps;
                const CandyCell* right = cells[j][col + 1];
                if (found.row < 0 && right->can_move() && below.can_down_from(right, 3)) {
                    found = CellPoint{j, col + 1, 0};
                }
            }
        }
    }

    // Walls do not hold back a linked piece.
    for (const CellPoint& p : target.from_points) {
        if (is_on_board(p.row, p.col) && cells[p.row][p.col]->can_move_except_bar()) return CellPoint{p.row, p.col, 0};
    }
    return found;
}

std::vector<CellPoint> CandyScreen::of_get_adjust_arrays_random() const {
    std::vector<CellPoint> candidates;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (cell.can_move() && cell.symbol <= SYMBOL_COLORLESS && cell.tool <= TOOL_ADD_5_MOVES) {
                candidates.push_back(CellPoint{r, c, 0});
            }
        }
    }
    std::vector<CellPoint> out;
    out.reserve(candidates.size());
    while (!candidates.empty()) {
        const std::size_t i = static_cast<std::size_t>(std::rand()) % candidates.size();
        out.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

bool CandyScreen::is_top_cell(int row, int col) const {
    if (!is_on_board(row, col) || cells[row][col]->map_state == 0) return false;
    for (int r = row + 1; r < ii_rows; ++r) {
        if (cells[r][col]->map_state != 0) return false;
    }
    return true;
}
