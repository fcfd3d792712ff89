#pragma once

namespace plat {

// A width and a height in the engine's design units.
struct Extent {
    float width = 0;
    float height = 0;

    friend bool operator==(const Extent&, const Extent&) = default;
};

}  // namespace plat
