#pragma once

#include "platform/Extent.h"
#include "platform/Pt.h"

namespace plat {

// An axis-aligned rectangle: lower-left corner and size (y up).
struct Box {
    Pt origin;
    Extent size;

    float min_x() const { return origin.x; }
    float min_y() const { return origin.y; }
    float max_x() const { return origin.x + size.width; }
    float max_y() const { return origin.y + size.height; }
    float mid_x() const { return origin.x + size.width / 2; }
    float mid_y() const { return origin.y + size.height / 2; }
    Pt centre() const { return {mid_x(), mid_y()}; }
    // Edges count as inside.
    bool contains(Pt p) const { return p.x >= min_x() && p.x <= max_x() && p.y >= min_y() && p.y <= max_y(); }

    friend bool operator==(const Box&, const Box&) = default;
};

}  // namespace plat
