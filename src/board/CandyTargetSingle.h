#pragma once

#include <cstdint>
#include <string>

// One goal entry for the goal panels: the goal's picture and the live goal and progress
// counters it points at. The counters belong to a CandyTarget, which the entry must not outlive.
struct CandyTargetSingle {
    // Sprite-frame name of the goal picture.
    std::string str_image;
    const std::int64_t* target = nullptr;
    const std::int64_t* progress = nullptr;
    // The progress had reached the goal when the entry was made.
    bool ib_done = false;
};
