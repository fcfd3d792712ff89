/*
 * Builds single board cells for test tables and turns a cell back into text. A free function such
 * as piece or stone starts from a default CandyCell and fills in what that kind needs, setters
 * chained on the result adjust further fields, and the conversion operator hands over the finished
 * cell. Some fields, such as stone_type, have no setter and are written straight into the public
 * cell. describe goes the other way, so that two cells can be compared as text.
 */
#pragma once

#include <string>

#include "board/CandyCell.h"

// Chainable cell setup for table rows: piece(3).lock(2).jelly(1).
struct CellBuilder {
    CandyCell cell;

    // Setters return the builder itself by reference, so a chain begun on a temporary must be
    // copied or converted within the same statement.
    CellBuilder& map(int v) { cell.map_state = v; return *this; }
    CellBuilder& jelly(int v) { cell.jelly = v; return *this; }
    CellBuilder& lock(int v) { cell.lock_level = v; return *this; }
    CellBuilder& oil(int v) { cell.oil_level = v; return *this; }
    CellBuilder& coin(int v) { cell.coin_level = v; return *this; }
    CellBuilder& wind(int v) { cell.wind_state = v; return *this; }
    CellBuilder& tool(int v) { cell.tool = v; return *this; }
    CellBuilder& bomb_state(int v) { cell.bomb_state = v; return *this; }
    CellBuilder& timer(int v) { cell.bomb_timer = v; return *this; }
    CellBuilder& color2(int v) { cell.color2 = v; return *this; }
    CellBuilder& symbol(int v) { cell.symbol = v; return *this; }
    CellBuilder& level(int v) { cell.stone_level = v; return *this; }
    CellBuilder& stone_color(int v) { cell.stone_color = v; return *this; }
    CellBuilder& collect(int v) { cell.collect_type = v; return *this; }
    CellBuilder& bottle_color(int v) { cell.bottle_color = v; return *this; }
    CellBuilder& fire_now() { cell.ib_fire_now = true; return *this; }
    CellBuilder& touched() { cell.lotus_touched = 1; return *this; }
    CellBuilder& burst() { cell.ib_burst_ready = true; return *this; }
    CellBuilder& activated() { cell.ib_activated = true; return *this; }
    CellBuilder& covered() { cell.ib_covered = 1; return *this; }
    CellBuilder& unclearable() { cell.ib_clearable = false; return *this; }
    CellBuilder& road() { cell.ib_road = true; return *this; }
    CellBuilder& walls(bool up, bool left, bool right, bool down) {
        cell.ib_bar_up = up;
        cell.ib_bar_left = left;
        cell.ib_bar_right = right;
        cell.ib_bar_down = down;
        return *this;
    }
    CellBuilder& restore(int chocolate, int tool, const std::string& code) {
        cell.restore_chocolate = chocolate;
        cell.restore_tool = tool;
        cell.str_restore_symbol = code;
        return *this;
    }
    // Leaving out the second pair stores -1 in new_type2 and new_ratio2, whatever they held
    // before.
    CellBuilder& spawner(int type_a, int ratio, bool periodic, int type_b = -1, int ratio_b = -1) {
        cell.ib_new = true;
        cell.new_type = type_a;
        cell.new_ratio = ratio;
        cell.ib_new_periodic = periodic;
        cell.new_type2 = type_b;
        cell.new_ratio2 = ratio_b;
        return *this;
    }

    // Being implicit, this lets a chain stand where a CandyCell is expected, as in a table row or
    // an assignment to a board cell.
    operator CandyCell() const { return cell; }
};

// The fields the rules change, as one line, for comparing cells in tables.
inline std::string describe(const CandyCell& c) {
    // Fields missing from the list, such as ib_clearable, ib_covered and the wall flags, do not
    // show, so cells that differ just there give the same line.
    std::string s;
    auto add = [&](const char* name, int v) { s += std::string(name) + "=" + std::to_string(v) + " "; };
    add("map", c.map_state);
    add("sym", c.symbol);
    add("stone", c.stone_type);
    add("lv", c.stone_level);
    add("scol", c.stone_color);
    add("touched", c.lotus_touched);
    add("mtype", c.move_stone_type);
    add("mlv", c.move_stone_level);
    add("bottle", c.bottle_color);
    add("choc", c.chocolate_level);
    add("tool", c.tool);
    add("bomb", c.bomb_state);
    add("tcol", c.tool_color);
    add("timer", c.bomb_timer);
    add("c2", c.color2);
    add("lock", c.lock_level);
    add("oil", c.oil_level);
    add("coin", c.coin_level);
    add("wind", c.wind_state);
    add("jelly", c.jelly);
    add("collect", c.collect_type);
    add("hp", c.bigstone_hp);
    add("act", c.ib_activated);
    add("now", c.ib_fire_now);
    add("rchoc", c.restore_chocolate);
    add("rtool", c.restore_tool);
    s += "rcode=" + c.str_restore_symbol;
    return s;
}

inline CellBuilder empty_cell() { return CellBuilder{}; }
inline CellBuilder piece(int colour) { return CellBuilder{}.symbol(colour); }
inline CellBuilder special(int colour, int tool) {
    // TOOL_SAME and TOOL_WHEEL take SYMBOL_COLORLESS, so the colour argument has no effect for
    // them.
    CellBuilder b = piece(tool == TOOL_SAME || tool == TOOL_WHEEL ? SYMBOL_COLORLESS : colour).tool(tool);
    if (tool == TOOL_BOMB) b.bomb_state(BOMB_ARMED);
    return b;
}
inline CellBuilder stone(int type, int level) {
    CellBuilder b = CellBuilder{}.symbol(SYMBOL_STONE);
    b.cell.stone_type = type;
    b.cell.stone_level = level;
    return b;
}
inline CellBuilder chocolate(int level) {
    CellBuilder b = CellBuilder{}.symbol(SYMBOL_CHOCOLATE);
    b.cell.chocolate_level = level;
    return b;
}
inline CellBuilder move_stone(int type, int level) {
    CellBuilder b = CellBuilder{}.symbol(SYMBOL_MOVE_STONE);
    b.cell.move_stone_type = type;
    b.cell.move_stone_level = level;
    return b;
}
// The default colour of -1 makes an empty bottle; a value from 0 up makes one already filled with
// that colour.
inline CellBuilder bottle(int level, int colour = -1) {
    CellBuilder b = move_stone(MOVE_BOTTLE, level);
    b.cell.bottle_color = colour;
    return b;
}
inline CellBuilder goods(int kind) { return CellBuilder{}.symbol(kind); }
inline CellBuilder bigstone_anchor(int type, int hp) {
    CellBuilder b = stone(STONE_BIG, 1);
    b.cell.bigstone_type = type;
    b.cell.bigstone_hp = hp;
    b.cell.ib_bigstone_anchor = 1;
    // Types from 5 up span 3 by 3 cells and lower ones 2 by 2: type 4 gives 2 and 2, type 5 gives
    // 3 and 3.
    b.cell.bigstone_rows = b.cell.bigstone_cols = type >= 5 ? 3 : 2;
    b.cell.bigstone_row = 0;
    b.cell.bigstone_col = 0;
    return b;
}
inline CellBuilder bigstone_part(int type) {
    // Reuses the anchor's setup for the size, then drops the anchor flag. The part keeps hp 0 and
    // row and column 0; a test that needs other offsets sets them on the result's cell.
    CellBuilder b = bigstone_anchor(type, 0);
    b.cell.ib_bigstone_anchor = 0;
    return b;
}
