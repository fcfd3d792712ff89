#pragma once

#include <cstdint>
#include <string>

// A run of consecutive levels shown together on the map.
class CandyStageGroup {
public:
    // Open from the level set, or because one of its levels is open; never cleared.
    bool ib_opened = false;
    // First and last level number.
    std::int64_t il_first = 1;
    std::int64_t il_last = 36;
    // Stars of all levels together needed to open the level after il_last.
    std::int64_t il_star_need = 0;
    std::string str_tex_opened;
    std::string str_tex_locked;
    std::string str_title_tex;
    std::string str_back_tex;
    // Best stars of the group's levels in the list, and 3 per such level.
    std::int64_t il_star_sum = 0;
    std::int64_t il_star_max = 0;

    // str_tex_opened when open, else str_tex_locked.
    std::string of_get_tex() const;
};
