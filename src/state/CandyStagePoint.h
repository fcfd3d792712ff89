#pragma once

#include <cstdint>
#include <string>

#include "platform/Pt.h"

// One level of the level list: its file, whether it may be played, the player's best result
// and its map button's position.
class CandyStagePoint {
public:
    // Level file name as the level set gives it.
    std::string str_name;
    // Number among the valid stage lines of the level set, from 1; field 1 of the progress line.
    std::int64_t il_index = 1;
    bool ib_opened = false;
    // Best stars, 0 to 3.
    std::int64_t il_stars = 0;
    // Best score; 0 while the level was never won.
    std::int64_t il_score = 0;
    // Fields 5 and 6 of the progress line, kept as read.
    std::int64_t il_reserved = 0;
    bool ib_reserved = false;
    std::int64_t il_play_count = 0;
    // Map button position, laid out by the map; not saved.
    plat::Pt pos{100, 100};

    // The map button's picture: locked, or by best stars.
    std::string of_get_stage_a_tex() const;
    // -1 closed; the best stars when 1 to 3; else 0.
    int of_get_stage_a_status() const;
};
