#pragma once

#include <cstdint>

// The in-level gift box of the current level (PanelDown::ii_video_played).
struct GiftVideoState {
    enum : std::int32_t {
        NOT_OFFERED = 0,
        OFFERED = 1,
        VIDEO_STARTED = 2,
        REWARDED = 3,
    };
};
