#pragma once

#include <cstdint>

// Why a level is lost.
enum GameFailReason : std::int32_t {
    FAIL_MOVES_OUT = 0,
    FAIL_TIME_OUT = 1,
    // No move left after two automatic shuffles.
    FAIL_NO_WAY = 2,
    FAIL_BOMB_TIMER = 3,
    FAIL_BUG_ESCAPE = 4,
};
