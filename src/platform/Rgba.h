#pragma once

#include <cstdint>

namespace plat {

// A colour of four 8-bit channels.
struct Rgba {
    std::uint8_t r = 255;
    std::uint8_t g = 255;
    std::uint8_t b = 255;
    std::uint8_t a = 255;

    friend bool operator==(const Rgba&, const Rgba&) = default;
};

}  // namespace plat
