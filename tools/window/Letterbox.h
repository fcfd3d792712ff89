#pragma once

#include <optional>

#include "platform/Extent.h"
#include "platform/Pt.h"

namespace window {

// The design picture shown in a window: scaled to fit, keeping its aspect, centred with bars on
// the two spare sides.
struct Letterbox {
    float scale = 1;
    float x = 0;  // the picture's top-left corner in the window, y down
    float y = 0;
    plat::Extent design;

    static Letterbox fit(plat::Extent window, plat::Extent design);
    // The design point (y up) under a window point (y down); nothing outside the picture.
    std::optional<plat::Pt> to_design(plat::Pt window_point) const;
};

}  // namespace window
