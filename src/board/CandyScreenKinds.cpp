// The kinds a board holds, counted in one pass over its cells.
#include "board/CandyScreen.h"

CandyScreen::Kinds CandyScreen::kinds_of(unsigned m) {
    Kinds k;
    k.color2 = (m & BIT_COLOR2) != 0;
    k.wind_leaving = (m & BIT_WIND_LEAVING) != 0;
    k.mushrooms = (m & BIT_MUSHROOMS) != 0;
    k.pie_blocks = (m & BIT_PIE_BLOCKS) != 0;
    k.chocolate_sources = (m & BIT_CHOCOLATE_SOURCES) != 0;
    k.climbers = (m & BIT_CLIMBERS) != 0;
    k.timer_bombs = (m & BIT_TIMER_BOMBS) != 0;
    k.lotus = (m & BIT_LOTUS) != 0;
    k.may_fire = (m & BIT_MAY_FIRE) != 0;
    return k;
}

void CandyScreen::of_count_kinds() {
    unsigned bits = 0;
    for (const auto& line : cells) {
        for (const CandyCell* cell : line) bits |= of_kind_bits(*cell);
    }
    // The move start's two kinds stay as its reset counted them.
    Kinds k = kinds_of(bits);
    k.wind_held = kinds.wind_held;
    k.periodic_spawners = kinds.periodic_spawners;
    kinds = k;
}
