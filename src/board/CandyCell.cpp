// Copies of CandyCell. The moving part travels with a piece; the links and the covering stay
// with the board position they were loaded for, so no copy takes them.
#include "board/CandyCell.h"

// The fields are listed by hand, so a new moving field has to be added here too; otherwise it
// stays behind on the square when its piece moves or is swapped.
void CandyCell::of_copy_dynamic(const CandyCell* from, CandyCell* to) {
    if (from == nullptr || to == nullptr || from == to) return;
    to->symbol = from->symbol;
    to->stone_type = from->stone_type;
    to->lotus_touched = from->lotus_touched;
    to->stone_level = from->stone_level;
    to->ib_burst_ready = from->ib_burst_ready;
    to->stone_color = from->stone_color;
    to->move_stone_level = from->move_stone_level;
    to->move_stone_type = from->move_stone_type;
    to->bottle_color = from->bottle_color;
    to->chocolate_level = from->chocolate_level;
    to->tool = from->tool;
    to->bomb_state = from->bomb_state;
    to->tool_color = from->tool_color;
    to->wheel_payload = from->wheel_payload;
    to->wheel_direction = from->wheel_direction;
    to->bomb_timer = from->bomb_timer;
    to->ib_timer_fresh = from->ib_timer_fresh;
    to->color2 = from->color2;
    to->lock_level = from->lock_level;
    to->oil_level = from->oil_level;
    to->coin_level = from->coin_level;
    to->wind_state = from->wind_state;
    to->restore_chocolate = from->restore_chocolate;
    to->restore_tool = from->restore_tool;
    to->str_restore_symbol = from->str_restore_symbol;
    to->collect_type = from->collect_type;

    // The anchor position is copied as it stands and is not recomputed for the square that
    // receives it.
    to->bigstone_type = from->bigstone_type;
    to->bigstone_hp = from->bigstone_hp;
    to->bigstone_cols = from->bigstone_cols;
    to->bigstone_rows = from->bigstone_rows;
    to->bigstone_row = from->bigstone_row;
    to->bigstone_col = from->bigstone_col;
    to->ib_bigstone_anchor = from->ib_bigstone_anchor;
    to->ib_clearable = from->ib_clearable;
    to->ib_fire_now = from->ib_fire_now;
    to->ib_activated = from->ib_activated;
    to->ib_combined = from->ib_combined;
}

// The target keeps its own from_points and covering fields, whatever they held before the call.
void CandyCell::of_copy_all(const CandyCell* from, CandyCell* to) {
    if (from == nullptr || to == nullptr || from == to) return;
    of_copy_dynamic(from, to);
    to->map_state = from->map_state;
    to->jelly = from->jelly;
    to->ib_new = from->ib_new;
    to->new_type = from->new_type;
    to->new_type2 = from->new_type2;
    to->new_ratio = from->new_ratio;
    to->new_ratio2 = from->new_ratio2;
    to->ib_new_periodic = from->ib_new_periodic;
    to->new_counter = from->new_counter;
    to->ib_bar_up = from->ib_bar_up;
    to->ib_bar_left = from->ib_bar_left;
    to->ib_bar_right = from->ib_bar_right;
    to->ib_bar_down = from->ib_bar_down;
    to->ib_exit = from->ib_exit;
    to->ib_road = from->ib_road;
    to->ib_from_source = from->ib_from_source;
    to->ib_from_target = from->ib_from_target;
}

// The clone starts from the defaults, so its from_points is empty and its covering fields say
// there is none, even when this cell has them. The implicit copy would take both.
CandyCell* CandyCell::of_clone() const {
    auto* clone = new CandyCell();
    of_copy_all(this, clone);
    return clone;
}

// Jelly, walls and spawner settings stay where they are: if a holds symbol 3 on jelly 2 and b
// holds symbol 5 on no jelly, a ends with symbol 5 on jelly 2 and b with symbol 3. Given the same
// cell twice, it leaves the cell unchanged and still returns 1.
int CandyCell::do_exchange(CandyCell* a, CandyCell* b) {
    if (a == nullptr || b == nullptr) return 0;
    CandyCell keep;
    // Has to come before a is overwritten. Only the moving part of keep is read back.
    of_copy_all(a, &keep);
    of_copy_dynamic(b, a);
    of_copy_dynamic(&keep, b);
    return 1;
}
