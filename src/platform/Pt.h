#pragma once

namespace plat {

// A point or a vector in the engine's 2D space.
struct Pt {
    float x = 0;
    float y = 0;

    friend bool operator==(const Pt&, const Pt&) = default;
};

}  // namespace plat
