#pragma once

#include <string>
#include <vector>

#include "board/CandyCellClear.h"
#include "board/CandyCellCodes.h"
#include "board/CellPoint.h"

// One board cell: a plain record with public fields. A position-bound part describes the
// square and stays put; a moving part describes what stands on it and travels with the piece
// when it falls, slides or is swapped. The implicit copy copies every field.
//
// Terms used by the rules: a cell is playable when map_state is 1; held when wind_state is
// above 0; a colour piece is kind 0 to 7; the pieces proper are kinds 0 to 8.
class CandyCell {
public:
    // ---- Position-bound part.

    // 1 = a playable cell; 0 = a gap; 2 to 5 are decorations that count as not playable.
    int map_state = 1;
    int jelly = 0;
    // Spawner: new pieces enter the board here.
    bool ib_new = false;
    // NewCellType the spawner may produce (kind A) and a second one (kind B, -1 = none).
    int new_type = 0;
    int new_type2 = -1;
    // Random mode: chance 1 in N of kind A; periodic mode: moves between two kind-A pieces.
    int new_ratio = 1;
    // Random mode: chance 1 in N of kind B; below 1 = never.
    int new_ratio2 = -1;
    bool ib_new_periodic = false;
    // Periodic mode: moves counted since the last kind-A piece.
    int new_counter = 0;
    bool ib_bar_up = false;
    bool ib_bar_left = false;
    bool ib_bar_right = false;
    // A piece on a cell walled below does not fall.
    bool ib_bar_down = false;
    // Cells asked for a piece before the cell above, in level order.
    std::vector<CellPoint> from_points;
    // Goods on this cell are collected.
    bool ib_exit = false;
    // A conveyor road cell; never has jelly.
    bool ib_road = false;
    // The receiving end of a link (lists it) and the end whose pieces are taken.
    bool ib_from_source = false;
    bool ib_from_target = false;

    // ---- Moving part.

    // SymbolKind of the piece; -1 = empty.
    int symbol = SYMBOL_EMPTY;
    // StoneType of a fixed obstacle.
    int stone_type = STONE_PLAIN;
    // A lotus touched this move loses a layer at its next hit.
    int lotus_touched = 0;
    // Layers or hit points of a fixed obstacle.
    int stone_level = 0;
    // A multi-cell obstacle is armed for its final burst.
    bool ib_burst_ready = false;
    // Colour 0 to 7 of a coloured plain stone; -1 = uncoloured.
    int stone_color = -1;
    // Layers of a moving obstacle; for a bottle 2 = empty, 1 = filled.
    int move_stone_level = 0;
    // MoveStoneType of a moving obstacle.
    int move_stone_type = MOVE_STONE;
    // Colour held by a filled bottle.
    int bottle_color = -1;
    int chocolate_level = 0;
    // ToolKind of the special piece; 0 = none.
    int tool = TOOL_NONE;
    // BombState of a bomb.
    int bomb_state = BOMB_NONE;
    // Colour of the piece's face: its own colour, the colour a same-colour piece aims at, or a
    // random colour 0 to 5.
    int tool_color = -1;
    // What a wheel shoots after a combination: 0 plain, 1 line, 2 same-colour, 3 wheel,
    // 4 bomb, 5 fish.
    int wheel_payload = 0;
    // Side of a wheel's partner: 1 right, 2 below, 3 left, 4 above; -1 = none.
    int wheel_direction = -1;
    // Moves left on a timer bomb.
    int bomb_timer = 0;
    // A timer bomb skips one countdown step while set.
    bool ib_timer_fresh = true;
    // Second colour of a two-colour piece; -1 = none.
    int color2 = -1;
    int lock_level = 0;
    int oil_level = 0;
    int coin_level = 0;
    // Above 0 the piece can neither move nor be tapped; 1 also makes the cell immune to
    // clearing, 2 turns into 1 under a line, a small bomb or a pie burst.
    int wind_state = 0;
    // What is placed on the cell when its obstacle is destroyed: chocolate layers, a special
    // (never 3) and a one-letter obstacle code ("0" = none).
    int restore_chocolate = 0;
    int restore_tool = TOOL_NONE;
    std::string str_restore_symbol = "0";
    // Collect kind 0 to 9; 1 to 9 count towards the collect goals.
    int collect_type = 0;

    // ---- Position-bound again: the covering.

    // While set the cell ignores every clear reason.
    int ib_covered = 0;
    // Anchor cell: colour and count of the covering's level line, and its extent.
    int covering_color = 0;
    int covering_count = 0;
    int covering_rows = 0;
    int covering_cols = 0;
    // The covering's anchor cell; -1 = none.
    int covering_row = -1;
    int covering_col = -1;
    int ib_covering_anchor = 0;

    // ---- Moving again: the big stone and the per-pass flags.

    // Types 1 to 4 are 2 x 2 with 9 hit points, 5 to 8 are 3 x 3 with 16.
    int bigstone_type = 0;
    // Anchor cell: hit points left.
    int bigstone_hp = 0;
    int bigstone_cols = 0;
    int bigstone_rows = 0;
    int bigstone_row = -1;
    int bigstone_col = -1;
    int ib_bigstone_anchor = 0;
    // The cell may be cleared in the current pass.
    bool ib_clearable = true;
    // The special fires in the next automatic pass, outside the per-pass limit.
    bool ib_fire_now = false;
    // The special is activated and fires in an automatic pass.
    bool ib_activated = false;
    // The special was used up in a combination this move.
    bool ib_combined = false;

    // ---- Copies (CandyCell.cpp).

    // Copies the moving part of `from` into `to`; nothing when either is null.
    static void of_copy_dynamic(const CandyCell* from, CandyCell* to);
    // The moving part plus the position-bound fields other than the links and the covering;
    // nothing when either is null.
    static void of_copy_all(const CandyCell* from, CandyCell* to);
    // A new cell holding of_copy_all of this one; the caller owns it.
    CandyCell* of_clone() const;
    // Swaps the moving parts of two cells; 1, or 0 when either is null.
    static int do_exchange(CandyCell* a, CandyCell* b);

    // ---- Rules (CandyCellRules.cpp).

    // Applies the record's reasons in order with the stopping rules of each kind; 1 when any
    // hit changed the cell.
    int do_clear(const CandyCellClear& record);
    // One hit by one reason; 1 when it took something the goals and scores count.
    int do_clear_by_reason(ClearReason reason);
    // The reason that reaches the piece itself once its lock and oil layers took one each.
    ClearReason of_get_clear_symbol_reason(const CandyCellClear& record) const;
    // The first reason of a locked piece's record.
    ClearReason of_get_clear_lock_reason(const CandyCellClear& record) const;
    // Empties the moving contents before a piece falls in; always 1.
    int do_clear_symbol_for_down();
    // A two-colour piece swaps its colours; 1 when it did.
    int do_color2();

    bool can_move() const;
    bool can_move_except_bar() const;
    bool can_click() const;
    bool is_static_to_down() const;
    // Whether the piece of `from` may fall into this cell: way 1 from straight above, way 2
    // from the upper-left neighbour, any other way from the upper-right one.
    bool can_down_from(const CandyCell* from, int way) const;
    bool can_clear_by_same_same() const;
    bool can_create_tool() const;
    bool can_create_symbol_or_tool() const;
    bool is_space() const;
    bool is_goods() const;
    bool is_stone_10_13() const;
    bool is_stone_20_23() const;
    bool is_firefly() const;
    bool is_mushroom() const;
    bool is_lotus() const;
    bool is_bigstone() const;
    bool is_ghost() const;
    bool is_bottle() const;

    // Colour 0 to 7 of a playable colour piece; -1 otherwise.
    int of_get_color() const;
    // As of_get_color, but -1 for a piece carrying a special 1, 2, 4, 5, 6 or 7.
    int of_get_color_without_tool() const;
    // The special of a playable piece proper; TOOL_NONE otherwise.
    ToolKind of_get_tool() const;

    // Puts a special on the cell; 0 and nothing changed when refused.
    int of_create_tool(int colour, int tool);
    // Asked of a spawner: whether its next new piece is its special, written into `out`.
    int of_create_by_new_type(int colours, int timer_moves, bool goods12_allowed, bool goods13_allowed,
                              bool goods12_missing, bool goods13_missing, CandyCell* out);

    // Brings every field into its range and removes what the piece kind cannot carry.
    void of_format();

    // ---- Pictures (CandyCellPictures.cpp).

    // The picture of the piece or obstacle; empty when the cell is not playable, is empty or
    // has no picture of its own. The flag is accepted for the board view and changes nothing.
    std::string of_get_tex_file_symbol(bool flag) const;
    // The overlay picture of a colour piece's special (extra seconds, extra moves, timer
    // count), or empty.
    std::string of_get_tex_file_tool() const;
    // The face animation the piece skeleton plays for a special, or empty. A same-colour
    // piece whose tool_color is not a colour of the running board first draws one with rand()
    // and keeps it.
    std::string of_get_spine_symbol_face();

private:
    // Playable, a piece that is neither empty, a fixed obstacle nor chocolate, and no lock,
    // oil or wind hold.
    bool is_movable() const;
};

// The tests the fall, the tap decision and the passes ask of every cell, inline.

inline bool CandyCell::is_movable() const {
    return map_state == 1 && lock_level <= 0 && oil_level <= 0 && symbol != SYMBOL_EMPTY && symbol != SYMBOL_STONE &&
           symbol != SYMBOL_CHOCOLATE && wind_state <= 0;
}

inline bool CandyCell::can_move() const { return is_movable() && !(ib_bar_up && ib_bar_down && ib_bar_left && ib_bar_right); }

inline bool CandyCell::can_move_except_bar() const { return is_movable(); }

inline bool CandyCell::can_click() const {
    return map_state == 1 && lock_level <= 0 && oil_level <= 0 && symbol >= 0 && symbol <= 8 && wind_state <= 0;
}

inline bool CandyCell::is_static_to_down() const {
    return map_state != 1 || lock_level > 0 || oil_level > 0 || wind_state > 0 || symbol == SYMBOL_STONE ||
           symbol == SYMBOL_CHOCOLATE || ib_bar_down;
}

inline bool CandyCell::can_down_from(const CandyCell* from, int way) const {
    if (from == nullptr || !from->is_movable()) return false;
    if (from->ib_bar_up && from->ib_bar_down && from->ib_bar_left && from->ib_bar_right) return false;
    if (way == 1) return !from->ib_bar_down && !ib_bar_up;
    if (way == 2) return (!from->ib_bar_right && !ib_bar_up) || (!from->ib_bar_down && !ib_bar_left);
    return (!from->ib_bar_left && !ib_bar_up) || (!from->ib_bar_down && !ib_bar_right);
}

inline ToolKind CandyCell::of_get_tool() const {
    return map_state == 1 && symbol >= 0 && symbol <= 8 ? static_cast<ToolKind>(tool) : TOOL_NONE;
}
