// Where fish fly and what same-colour actions work on: the fish-target search with its goal
// test, the cells queued fish already aim at, the same-colour aims and colours.
#include <cstdint>
#include <cstdlib>

#include "board/CandyScreen.h"
#include "board/CandyTarget.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

// A goal the level asks for and has not reached yet.
bool open(std::int64_t goal, std::int64_t progress) { return goal > 0 && progress < goal; }

bool same_place(int row, int col, const CellPoint& p) { return p.row == row && p.col == col; }

bool is_fish_action(ToolDoingType type) {
    return type == DOING_FISH || type == DOING_FISH_BOMB || type == DOING_FISH_LINE;
}

template <class T>
const T& pick(const std::vector<T>& from) {
    return from[static_cast<std::size_t>(std::rand()) % from.size()];
}
}  // namespace

std::vector<CellPoint> CandyScreen::of_get_fish_positions(CellPoint a, CellPoint b, int /*count*/,
                                                          ToolDoingType type) const {
    std::vector<CellPoint> goal_cells;
    std::vector<CellPoint> other_cells;
    // The cells queued fish aim at, marked once (is_at_fish_aims for every cell at once).
    std::vector<char> aimed(static_cast<std::size_t>(ii_rows) * static_cast<std::size_t>(ii_cols), 0);
    for (const ToolNeeding& action : tool_needings) {
        if (!is_fish_action(action.type)) continue;
        for (const CellPoint& p : action.fish_points) {
            if (is_on_board(p.row, p.col)) aimed[static_cast<std::size_t>(p.row) * ii_cols + p.col] = 1;
        }
    }
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (same_place(r, c, a) || same_place(r, c, b) || aimed[static_cast<std::size_t>(r) * ii_cols + c] != 0) {
                continue;
            }
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state != 1 || cell.wind_state != 0 || !cell.ib_clearable) continue;
            if (cell.symbol == SYMBOL_GOODS_12 || cell.symbol == SYMBOL_GOODS_13) continue;
            (of_is_target_area(r, c, cell, type) ? goal_cells : other_cells).push_back(CellPoint{r, c, 0});
        }
    }
    if (!goal_cells.empty()) return {pick(goal_cells)};
    if (!other_cells.empty()) return {pick(other_cells)};
    return {};
}

std::vector<CellPoint> CandyScreen::of_get_fish_positions(CellPoint a, CellPoint b) const {
    return of_get_fish_positions(a, b, 1, DOING_NONE);
}

bool CandyScreen::of_is_target_area(int row, int col, const CandyCell& cell, ToolDoingType type) const {
    if (target == nullptr) return false;
    const CandyTarget& t = *target;

    // Cells a hit cannot advance.
    if (cell.is_ghost() || cell.wind_state > 0 || cell.ib_covered != 0) return false;
    const bool stone = cell.symbol == SYMBOL_STONE;
    if (stone && cell.stone_type == STONE_MUSHROOM && cell.stone_level < 2) return false;
    if (stone && cell.stone_type == STONE_LOTUS && cell.lotus_touched == 0) return false;

    // 2 x 2 blocks: only their own goal, and never at the last layer (the burst removes them).
    if (stone && in(cell.stone_type, STONE_PIE_10, STONE_PIE_13)) {
        return cell.stone_level > 1 && open(t.il_target_stone_10, t.il_real_stone_10);
    }
    if (stone && in(cell.stone_type, STONE_BLOCK_20, STONE_BLOCK_23)) {
        return cell.stone_level > 1 && open(t.il_target_stone_20, t.il_real_stone_20);
    }

    const int kind = cell.symbol;
    if (open(t.il_target_jelly, t.il_real_jelly) && cell.jelly >= 1) return true;

    const std::int64_t colour_goals[8][2] = {
        {t.il_target_s0, t.il_real_s0}, {t.il_target_s1, t.il_real_s1}, {t.il_target_s2, t.il_real_s2},
        {t.il_target_s3, t.il_real_s3}, {t.il_target_s4, t.il_real_s4}, {t.il_target_s5, t.il_real_s5},
        {t.il_target_s6, t.il_real_s6}, {t.il_target_s7, t.il_real_s7},
    };
    if (in(kind, 0, 7) && open(colour_goals[kind][0], colour_goals[kind][1])) return true;

    // Goods are collected further down: a hit below them, or on a cell that takes its pieces
    // from them, brings them closer to the exit.
    const bool goods12 = open(t.il_target_s12, t.il_real_s12);
    const bool goods13 = open(t.il_target_s13, t.il_real_s13);
    if (goods12 || goods13) {
        auto goods_at = [&](int r, int c) {
            if (!is_on_board(r, c)) return false;
            const int k = cells[r][c]->symbol;
            return (goods12 && k == SYMBOL_GOODS_12) || (goods13 && k == SYMBOL_GOODS_13);
        };
        if (is_on_board(row, col)) {
            for (int r = row + 1; r < ii_rows; ++r) {
                if (goods_at(r, col)) return true;
            }
        }
        for (const CellPoint& p : cell.from_points) {
            if (goods_at(p.row, p.col)) return true;
        }
    }

    const bool coloured = in(kind, 0, 7);
    if (open(t.il_target_line, t.il_real_line) && coloured &&
        (cell.tool == TOOL_LINE_ROW || cell.tool == TOOL_LINE_COL)) {
        return true;
    }
    if (open(t.il_target_bomb, t.il_real_bomb) && coloured && cell.tool == TOOL_BOMB) return true;
    if (open(t.il_target_same, t.il_real_same) && in(kind, 0, 8) && cell.tool == TOOL_SAME) return true;

    if (stone && cell.stone_level > 0) {
        switch (cell.stone_type) {
            case STONE_PLAIN:
                if (open(t.il_target_stone_0, t.il_real_stone_0)) return true;
                if (open(t.il_target_stone_color, t.il_real_stone_color) && cell.stone_color >= 0) return true;
                break;
            case STONE_OIL:
                if (open(t.il_target_stone_1, t.il_real_stone_1)) return true;
                break;
            case STONE_HARD:
                if (open(t.il_target_hardstone1, t.il_real_hardstone1)) return true;
                break;
            case STONE_FIREFLY:
                if (open(t.il_target_firefly, t.il_real_firefly)) return true;
                break;
            default:
                break;
        }
    }
    if (kind == SYMBOL_MOVE_STONE) {
        if (cell.move_stone_type == MOVE_STONE && cell.move_stone_level > 0 &&
            open(t.il_target_movestone, t.il_real_movestone)) {
            return true;
        }
        if (cell.move_stone_type == MOVE_HARD && open(t.il_target_hard_move_stone, t.il_real_hard_move_stone)) {
            return true;
        }
        if (cell.move_stone_type == MOVE_BOTTLE && cell.move_stone_level == 1 &&
            open(t.il_target_bottle, t.il_real_bottle)) {
            return true;
        }
    }
    if (kind == SYMBOL_CHOCOLATE && cell.chocolate_level > 0 && open(t.il_target_chocolate, t.il_real_chocolate)) {
        return true;
    }
    if (cell.lock_level > 0 && open(t.il_target_lock, t.il_real_lock)) return true;
    if (cell.oil_level > 0 && open(t.il_target_oil, t.il_real_oil)) return true;

    const int collect = cell.collect_type;
    if (in(collect, 1, 9) && open(t.il_target_collect[collect], t.il_real_collect[collect])) return true;

    // Only the anchor takes a big stone's hits; a fish that leaves a bomb or a line on its target
    // must land there, or the follow-up would be lost with the forwarded hit.
    const int big = cell.bigstone_type;
    if (stone && cell.stone_type == STONE_BIG && in(big, 1, 8) &&
        open(t.il_target_bigstone[big], t.il_real_bigstone[big])) {
        const bool anchor_only = type == DOING_FISH_BOMB || type == DOING_FISH_LINE;
        if (!anchor_only || cell.ib_bigstone_anchor == 1) return true;
    }
    return false;
}

bool CandyScreen::is_at_fish_aims(int row, int col) const {
    for (const ToolNeeding& action : tool_needings) {
        if (!is_fish_action(action.type)) continue;
        for (const CellPoint& p : action.fish_points) {
            if (same_place(row, col, p)) return true;
        }
    }
    return false;
}

std::vector<CellPoint> CandyScreen::of_get_same_aims(int colour, CellPoint a, CellPoint b) const {
    std::vector<CellPoint> out;
    // Only pieces have a colour: anything else would aim at empty cells or obstacles.
    if (!in(colour, 0, 7)) return out;
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            if (same_place(r, c, a) || same_place(r, c, b)) continue;
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state == 1 && cell.symbol == colour && cell.tool == TOOL_NONE) out.push_back(CellPoint{r, c, 0});
        }
    }
    return out;
}

int CandyScreen::of_get_same_color_random(int row, int col) const {
    std::vector<int> colours;
    // Right, left, up, down; in 64 bits so that no position can overflow.
    const std::int64_t r = row;
    const std::int64_t c = col;
    const std::int64_t around[4][2] = {{r, c + 1}, {r, c - 1}, {r + 1, c}, {r - 1, c}};
    for (const auto& [nr, nc] : around) {
        if (!is_on_board(nr, nc)) continue;
        const int colour = cells[static_cast<std::size_t>(nr)][static_cast<std::size_t>(nc)]->of_get_color();
        if (colour >= 0) colours.push_back(colour);
    }
    if (!colours.empty()) return pick(colours);
    return ii_colors > 0 ? std::rand() % ii_colors : 0;
}

int CandyScreen::of_get_same_tool_color(CandyCell& cell) const {
    // A same-colour piece is given a random face colour of 0 to 5 whatever the colour count; on
    // a board of fewer colours it would aim at pieces that never come.
    if (cell.tool_color < 0 || cell.tool_color >= ii_colors) cell.tool_color = ii_colors > 0 ? std::rand() % ii_colors : 0;
    return cell.tool_color;
}
