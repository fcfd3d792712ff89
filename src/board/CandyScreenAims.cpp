// Where fish fly and what same-colour actions work on: the fish-target search with its goal
// test, the cells queued fish already aim at, the same-colour aims and colours.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "board/LevelFormat.h"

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

// Which goals of the level are still open, read once for a search over many cells.
struct OpenGoals {
    explicit OpenGoals(const CandyTarget* target) {
        if (target == nullptr) return;
        const CandyTarget& t = *target;
        stone_10 = open(t.il_target_stone_10, t.il_real_stone_10);
        stone_20 = open(t.il_target_stone_20, t.il_real_stone_20);
        jelly = open(t.il_target_jelly, t.il_real_jelly);
        const std::int64_t colour_goals[8][2] = {
            {t.il_target_s0, t.il_real_s0}, {t.il_target_s1, t.il_real_s1}, {t.il_target_s2, t.il_real_s2},
            {t.il_target_s3, t.il_real_s3}, {t.il_target_s4, t.il_real_s4}, {t.il_target_s5, t.il_real_s5},
            {t.il_target_s6, t.il_real_s6}, {t.il_target_s7, t.il_real_s7},
        };
        for (int k = 0; k < 8; ++k) colour[k] = open(colour_goals[k][0], colour_goals[k][1]);
        goods12 = open(t.il_target_s12, t.il_real_s12);
        goods13 = open(t.il_target_s13, t.il_real_s13);
        line = open(t.il_target_line, t.il_real_line);
        bomb = open(t.il_target_bomb, t.il_real_bomb);
        same = open(t.il_target_same, t.il_real_same);
        stone_0 = open(t.il_target_stone_0, t.il_real_stone_0);
        stone_color = open(t.il_target_stone_color, t.il_real_stone_color);
        stone_1 = open(t.il_target_stone_1, t.il_real_stone_1);
        hardstone1 = open(t.il_target_hardstone1, t.il_real_hardstone1);
        firefly = open(t.il_target_firefly, t.il_real_firefly);
        movestone = open(t.il_target_movestone, t.il_real_movestone);
        hard_move_stone = open(t.il_target_hard_move_stone, t.il_real_hard_move_stone);
        bottle = open(t.il_target_bottle, t.il_real_bottle);
        chocolate = open(t.il_target_chocolate, t.il_real_chocolate);
        lock = open(t.il_target_lock, t.il_real_lock);
        oil = open(t.il_target_oil, t.il_real_oil);
        for (int k = 1; k <= 9; ++k) collect[k] = open(t.il_target_collect[k], t.il_real_collect[k]);
        for (int k = 1; k <= 8; ++k) bigstone[k] = open(t.il_target_bigstone[k], t.il_real_bigstone[k]);
        any = stone_10 || stone_20 || jelly || goods12 || goods13 || line || bomb || same || stone_0 ||
              stone_color || stone_1 || hardstone1 || firefly || movestone || hard_move_stone || bottle ||
              chocolate || lock || oil;
        for (bool open_colour : colour) any = any || open_colour;
        for (bool open_collect : collect) any = any || open_collect;
        for (bool open_big : bigstone) any = any || open_big;
        beyond_colour = jelly || goods12 || goods13 || line || bomb || same || lock || oil;
        for (bool open_collect : collect) beyond_colour = beyond_colour || open_collect;
    }

    // Some goal is open: without one no hit advances anything.
    bool any = false;
    // A goal is open that a colour piece may advance otherwise than by its colour.
    bool beyond_colour = false;
    bool stone_10 = false;
    bool stone_20 = false;
    bool jelly = false;
    bool colour[8] = {};
    bool goods12 = false;
    bool goods13 = false;
    bool line = false;
    bool bomb = false;
    bool same = false;
    bool stone_0 = false;
    bool stone_color = false;
    bool stone_1 = false;
    bool hardstone1 = false;
    bool firefly = false;
    bool movestone = false;
    bool hard_move_stone = false;
    bool bottle = false;
    bool chocolate = false;
    bool lock = false;
    bool oil = false;
    bool collect[10] = {};
    bool bigstone[9] = {};
};

// Whether hitting the cell at (row, col) advances one of the open goals, for any cell.
bool advances_any_goal(const CandyScreen& s, int row, int col, const CandyCell& cell, ToolDoingType type,
                       const OpenGoals& g) {
    // Cells a hit cannot advance.
    if (cell.is_ghost() || cell.wind_state > 0 || cell.ib_covered != 0) return false;
    const bool stone = cell.symbol == SYMBOL_STONE;
    if (stone && cell.stone_type == STONE_MUSHROOM && cell.stone_level < 2) return false;
    if (stone && cell.stone_type == STONE_LOTUS && cell.lotus_touched == 0) return false;

    // 2 x 2 blocks: only their own goal, and never at the last layer (the burst removes them).
    if (stone && in(cell.stone_type, STONE_PIE_10, STONE_PIE_13)) return cell.stone_level > 1 && g.stone_10;
    if (stone && in(cell.stone_type, STONE_BLOCK_20, STONE_BLOCK_23)) return cell.stone_level > 1 && g.stone_20;

    const int kind = cell.symbol;
    if (g.jelly && cell.jelly >= 1) return true;
    if (in(kind, 0, 7) && g.colour[kind]) return true;

    // Goods are collected further down: a hit below them, or on a cell that takes its pieces
    // from them, brings them closer to the exit.
    if (g.goods12 || g.goods13) {
        auto goods_at = [&](int r, int c) {
            if (!s.is_on_board(r, c)) return false;
            const int k = s.cells[r][c]->symbol;
            return (g.goods12 && k == SYMBOL_GOODS_12) || (g.goods13 && k == SYMBOL_GOODS_13);
        };
        if (s.is_on_board(row, col)) {
            for (int r = row + 1; r < s.ii_rows; ++r) {
                if (goods_at(r, col)) return true;
            }
        }
        for (const CellPoint& p : cell.from_points) {
            if (goods_at(p.row, p.col)) return true;
        }
    }

    const bool coloured = in(kind, 0, 7);
    if (g.line && coloured && (cell.tool == TOOL_LINE_ROW || cell.tool == TOOL_LINE_COL)) return true;
    if (g.bomb && coloured && cell.tool == TOOL_BOMB) return true;
    if (g.same && in(kind, 0, 8) && cell.tool == TOOL_SAME) return true;

    if (stone && cell.stone_level > 0) {
        switch (cell.stone_type) {
            case STONE_PLAIN:
                if (g.stone_0) return true;
                if (g.stone_color && cell.stone_color >= 0) return true;
                break;
            case STONE_OIL:
                if (g.stone_1) return true;
                break;
            case STONE_HARD:
                if (g.hardstone1) return true;
                break;
            case STONE_FIREFLY:
                if (g.firefly) return true;
                break;
            default:
                break;
        }
    }
    if (kind == SYMBOL_MOVE_STONE) {
        if (cell.move_stone_type == MOVE_STONE && cell.move_stone_level > 0 && g.movestone) return true;
        if (cell.move_stone_type == MOVE_HARD && g.hard_move_stone) return true;
        if (cell.move_stone_type == MOVE_BOTTLE && cell.move_stone_level == 1 && g.bottle) return true;
    }
    if (kind == SYMBOL_CHOCOLATE && cell.chocolate_level > 0 && g.chocolate) return true;
    if (cell.lock_level > 0 && g.lock) return true;
    if (cell.oil_level > 0 && g.oil) return true;

    const int collect = cell.collect_type;
    if (in(collect, 1, 9) && g.collect[collect]) return true;

    // Only the anchor takes a big stone's hits; a fish that leaves a bomb or a line on its target
    // must land there, or the follow-up would be lost with the forwarded hit.
    const int big = cell.bigstone_type;
    if (stone && cell.stone_type == STONE_BIG && in(big, 1, 8) && g.bigstone[big]) {
        const bool anchor_only = type == DOING_FISH_BOMB || type == DOING_FISH_LINE;
        if (!anchor_only || cell.ib_bigstone_anchor == 1) return true;
    }
    return false;
}

// The same, answered at once for the cells a search mostly meets: colour pieces, when only
// their colour could count.
bool advances_goal(const CandyScreen& s, int row, int col, const CandyCell& cell, ToolDoingType type,
                   const OpenGoals& g) {
    if (in(cell.symbol, 0, 7) && !g.beyond_colour) {
        return cell.wind_state <= 0 && cell.ib_covered == 0 && g.colour[cell.symbol];
    }
    return advances_any_goal(s, row, col, cell, type, g);
}
}  // namespace

std::vector<CellPoint> CandyScreen::of_get_fish_positions(CellPoint a, CellPoint b, int /*count*/,
                                                          ToolDoingType type) const {
    // Boards hold at most max_rows x max_cols cells; the lists below are indices into them.
    constexpr int capacity = level_format::max_rows * level_format::max_cols;
    if (ii_rows < 1 || ii_cols < 1 || ii_rows > level_format::max_rows || ii_cols > level_format::max_cols) return {};
    const int size = ii_rows * ii_cols;
    std::int16_t goal_cells[capacity];
    std::int16_t other_cells[capacity];
    int goal_count = 0;
    int other_count = 0;
    // The cells left out: a, b and those queued fish aim at (is_at_fish_aims for every cell at
    // once).
    bool left_out[capacity];
    std::fill(left_out, left_out + size, false);
    if (is_on_board(a.row, a.col)) left_out[a.row * ii_cols + a.col] = true;
    if (is_on_board(b.row, b.col)) left_out[b.row * ii_cols + b.col] = true;
    for (const ToolNeeding& action : tool_needings) {
        if (!is_fish_action(action.type)) continue;
        for (const CellPoint& p : action.fish_points) {
            if (is_on_board(p.row, p.col)) left_out[p.row * ii_cols + p.col] = true;
        }
    }
    // The goals are read once for the whole search.
    const OpenGoals goals(target);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            const int i = r * ii_cols + c;
            if (left_out[i]) continue;
            const CandyCell& cell = *cells[r][c];
            if (cell.map_state != 1 || cell.wind_state != 0 || !cell.ib_clearable) continue;
            if (cell.symbol == SYMBOL_GOODS_12 || cell.symbol == SYMBOL_GOODS_13) continue;
            if (goals.any && advances_goal(*this, r, c, cell, type, goals)) {
                goal_cells[goal_count++] = static_cast<std::int16_t>(i);
            } else {
                other_cells[other_count++] = static_cast<std::int16_t>(i);
            }
        }
    }
    auto pick_from = [&](const std::int16_t* from, int count) {
        const int i = from[static_cast<std::size_t>(std::rand()) % static_cast<std::size_t>(count)];
        return std::vector<CellPoint>{CellPoint{i / ii_cols, i % ii_cols, 0}};
    };
    if (goal_count > 0) return pick_from(goal_cells, goal_count);
    if (other_count > 0) return pick_from(other_cells, other_count);
    return {};
}

std::vector<CellPoint> CandyScreen::of_get_fish_positions(CellPoint a, CellPoint b) const {
    return of_get_fish_positions(a, b, 1, DOING_NONE);
}

bool CandyScreen::of_is_target_area(int row, int col, const CandyCell& cell, ToolDoingType type) const {
    const OpenGoals goals(target);
    return goals.any && advances_goal(*this, row, col, cell, type, goals);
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
