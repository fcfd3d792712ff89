// The board's side of the phases that run after a move has settled: wind, pie-block and
// mushroom endings, chocolate growth, climbing obstacles, timer bombs, the per-move counting
// of periodic spawners and lotuses, and the full-line test of a clear pass. The play loop
// does the moving and the effects; these only pick cells and, where said, arm them.
#include <algorithm>
#include <climits>
#include <cstdlib>

#include "board/CandyScreen.h"

namespace {
bool is_pie_cell(const CandyCell& c) {
    return c.symbol == SYMBOL_STONE && c.stone_type >= STONE_PIE_10 && c.stone_type <= STONE_PIE_13;
}

// A climbing obstacle that may climb or escape: the bug at exactly one layer.
bool is_climber(const CandyCell& c) {
    return c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_BUG && c.move_stone_level == 1;
}

// A cell the map counts as part of the board: any map value but 0.
bool is_board_cell(const CandyCell& c) { return c.map_state != 0; }

// The burst would clear this armed cell now: it is playable with its last layer, not under a
// covering and not held by a broken wind (wind hold 1 ignores every reason until the wind
// step releases it).
bool can_take_pie_burst(const CandyCell& c) { return c.is_stone_10_13() && c.wind_state != 1 && c.ib_covered == 0; }
bool can_take_mushroom_burst(const CandyCell& c) { return c.is_mushroom() && c.wind_state != 1 && c.ib_covered == 0; }

CellPoint pick(const std::vector<CellPoint>& from) {
    return from[static_cast<std::size_t>(std::rand()) % from.size()];
}
}  // namespace

std::vector<CellPoint> CandyScreen::of_get_wind_from_positions() {
    std::vector<CellPoint> out;
    for (std::size_t i = wind_counts.size(); i-- > 0;) {
        if (wind_counts[i] < 5) continue;
        out.push_back(CellPoint{-1, -1, 0});
        wind_counts.erase(wind_counts.begin() + static_cast<std::ptrdiff_t>(i));
    }
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state == 1 && cell.wind_state == 2) out.push_back(CellPoint{r, c, 0});
        }
    }
    return out;
}

std::vector<CellPoint> CandyScreen::of_get_wind_to_positions(int n) const {
    // Most moves release no wind: nothing to draw, so no candidate list either.
    if (n <= 0) return {};
    std::vector<CellPoint> candidates;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state == 1 && cell.wind_state == 0 && !is_pie_cell(cell)) {
                candidates.push_back(CellPoint{r, c, 0});
            }
        }
    }
    std::vector<CellPoint> out;
    while (static_cast<std::int64_t>(out.size()) < n && !candidates.empty()) {
        const std::size_t i = static_cast<std::size_t>(std::rand()) % candidates.size();
        out.push_back(candidates[i]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(i));
    }
    return out;
}

bool CandyScreen::of_reset_pie_bomb_state() {
    for (int r = 0; r + 1 < ii_rows; ++r) {
        for (int c = 0; c + 1 < ii_cols; ++c) {
            CandyCell* block[] = {cells[r][c], cells[r + 1][c], cells[r + 1][c + 1], cells[r][c + 1]};
            if (block[0]->symbol != SYMBOL_STONE || block[0]->stone_type != STONE_PIE_10) continue;
            const auto at_last_layer = [](const CandyCell* p) { return p->stone_level == 1; };
            if (!std::all_of(std::begin(block), std::end(block), at_last_layer)) continue;
            // A block none of whose cells can burst now would be re-armed after every pass
            // and never end the move; it waits for a later move.
            const auto can_burst = [](const CandyCell* p) { return can_take_pie_burst(*p); };
            if (std::none_of(std::begin(block), std::end(block), can_burst)) continue;
            for (CandyCell* p : block) p->ib_burst_ready = true;
            return true;
        }
    }
    return false;
}

bool CandyScreen::of_reset_mushroom_state() {
    bool any = false;
    bool can_burst = false;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (!cell.is_mushroom()) continue;
            if (cell.stone_level > 1) return false;
            any = true;
            can_burst = can_burst || can_take_mushroom_burst(cell);
        }
    }
    // Held mushrooms alone would be re-armed after every pass; they burst at a later move.
    if (!any || !can_burst) return false;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            CandyCell& cell = *cells[r][c];
            if (!cell.is_mushroom()) continue;
            cell.ib_burst_ready = true;
            clear_records[r][c].reasons.push_back(REASON_MUSHROOM);
        }
    }
    return true;
}

CellPoint CandyScreen::of_get_chocolate_position(bool with_map_5) const {
    std::vector<CellPoint> plain;
    std::vector<CellPoint> all;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& source = *cells[r][c];
            const bool grows = (source.map_state == 1 && source.symbol == SYMBOL_CHOCOLATE &&
                                source.chocolate_level >= 1) ||
                               (with_map_5 && source.map_state == 5);
            if (!grows) continue;
            for (const CellPoint& p : CellPoint::get_around(r, c)) {
                if (!is_on_board(p.row, p.col)) continue;
                const CandyCell& next = *cells[p.row][p.col];
                if (!next.can_move() || next.symbol >= SYMBOL_STONE) continue;
                all.push_back(p);
                if (next.tool == TOOL_NONE) plain.push_back(p);
            }
        }
    }
    if (!plain.empty()) return pick(plain);
    if (!all.empty()) return pick(all);
    return CellPoint{};
}

std::vector<CellPoint> CandyScreen::of_get_bug_up_failing() const {
    std::vector<CellPoint> out;
    if (ii_rows <= 0) return out;
    // No board cell from `from` to the top of the column.
    auto none_above = [&](int from, int col) {
        for (int r = from; r < ii_rows; ++r) {
            if (is_board_cell(*cells[r][col])) return false;
        }
        return true;
    };
    for (int r = std::min(ii_top_row, ii_rows - 1); r >= 0; --r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (!is_climber(cell)) continue;
            const bool off_the_top = is_board_cell(cell) && none_above(r + 1, c);
            // The cell above is the column's last one and is blocked: the jump leads off the board.
            const bool jumps_off = r + 1 < ii_rows && is_board_cell(*cells[r + 1][c]) && none_above(r + 2, c) &&
                                   !cells[r + 1][c]->can_move();
            if (off_the_top || jumps_off) out.push_back(CellPoint{r, c, 0});
        }
    }
    return out;
}

CellPoint CandyScreen::of_get_bug_up_to(int row, int col) const {
    const std::int64_t r = row;
    if (!is_on_board(r, col) || !is_on_board(r + 1, col)) return CellPoint{};
    const CandyCell& bug = *cells[row][col];
    if (bug.map_state != 1 || !is_climber(bug)) return CellPoint{};
    if (cells[row + 1][col]->can_move()) return CellPoint{row + 1, col, 0};
    if (is_on_board(r + 2, col) && cells[row + 2][col]->can_move()) return CellPoint{row + 2, col, 0};
    return CellPoint{};
}

std::vector<CellPoint> CandyScreen::of_get_bomb_timer_zero_position() const {
    std::vector<CellPoint> out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state == 1 && cell.symbol >= 0 && cell.symbol <= 7 && cell.tool == TOOL_TIMER_BOMB &&
                cell.bomb_timer <= 0) {
                out.push_back(CellPoint{r, c, 0});
            }
        }
    }
    return out;
}

void CandyScreen::of_add_no_new_moves_count() {
    for (auto& row : cells) {
        for (CandyCell* cell : row) {
            if (cell->map_state == 1 && cell->ib_new && cell->ib_new_periodic && cell->new_counter < INT_MAX) {
                ++cell->new_counter;
            }
        }
    }
}

void CandyScreen::of_lotus_set_do_touch() {
    for (auto& row : cells) {
        for (CandyCell* cell : row) {
            if (cell->is_lotus()) cell->lotus_touched = 1;
        }
    }
}

namespace {
bool has_full_line(const CandyCellClear& record) {
    return std::find(record.reasons.begin(), record.reasons.end(), REASON_FULL_LINE) != record.reasons.end();
}
}  // namespace

bool CandyScreen::is_have_full_row(int row) const {
    if (row < 0 || row >= ii_rows) return false;
    for (int c = 0; c < ii_cols; ++c) {
        if (!has_full_line(clear_records[row][c])) return false;
    }
    return true;
}

bool CandyScreen::is_have_full_col(int col) const {
    if (col < 0 || col >= ii_cols) return false;
    for (int r = 0; r < ii_rows; ++r) {
        if (!has_full_line(clear_records[r][col])) return false;
    }
    return true;
}
