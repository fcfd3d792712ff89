// The kinds a board holds, counted in one pass over its cells.
#include "board/CandyScreen.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }
}  // namespace

void CandyScreen::of_add_kinds(const CandyCell& x, Kinds& k) {
    const bool playable = x.map_state == 1;
    const bool piece = in(x.symbol, 0, 8);
    if (x.symbol == SYMBOL_STONE) {
        k.mushrooms = k.mushrooms || x.is_mushroom();
        k.lotus = k.lotus || x.is_lotus();
        k.pie_blocks = k.pie_blocks || x.stone_type == STONE_PIE_10;
        k.may_fire = k.may_fire || in(x.stone_type, STONE_BLOCK_20, STONE_BLOCK_23);
    } else if (x.symbol == SYMBOL_CHOCOLATE) {
        k.chocolate_sources = k.chocolate_sources || (playable && x.chocolate_level >= 1);
    } else if (x.symbol == SYMBOL_MOVE_STONE) {
        k.climbers = k.climbers || (x.move_stone_type == MOVE_BUG && x.move_stone_level == 1);
    } else if (x.symbol == SYMBOL_GOODS_12 || x.symbol == SYMBOL_GOODS_13) {
        k.may_fire = k.may_fire || x.ib_exit;
    }
    k.chocolate_sources = k.chocolate_sources || x.map_state == 5;
    k.color2 = k.color2 || (playable && in(x.symbol, 0, 7) && in(x.color2, 0, 7));
    k.wind_leaving = k.wind_leaving || (playable && x.wind_state == 2);
    k.wind_held = k.wind_held || x.wind_state == 1;
    k.timer_bombs = k.timer_bombs || x.tool == TOOL_TIMER_BOMB;
    k.timer_fresh = k.timer_fresh || x.ib_timer_fresh;
    k.periodic_spawners = k.periodic_spawners || (playable && x.ib_new && x.ib_new_periodic);
    k.may_fire = k.may_fire || (piece && (x.ib_activated || x.ib_fire_now));
    k.covering_anchors = k.covering_anchors || x.ib_covering_anchor == 1;
    k.bigstone_anchors = k.bigstone_anchors || x.ib_bigstone_anchor == 1;
}

void CandyScreen::of_count_kinds() {
    Kinds k;
    for (const auto& line : cells) {
        for (const CandyCell* cell : line) of_add_kinds(*cell, k);
    }
    kinds = k;
}
