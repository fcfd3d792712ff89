#pragma once

#include <optional>

#include "platform/Clock.h"
#include "platform/Extent.h"

namespace plat {

// The engine's director, one per process: screen sizes, the clock, and (as the scene layer
// grows) the running scene and the frame loop.
class Director {
public:
    struct Config {
        Extent visible{480, 800};
        Extent window{480, 800};
        // Wall-clock seconds at engine time 0; unset keeps the current epoch.
        std::optional<double> epoch;
    };

    static Director& instance();

    void configure(const Config& config);
    // Back to a fresh engine: default sizes, clock at 0 with the system time as epoch.
    void reset();

    // The part of the design space that is on screen.
    Extent visible_size() const { return visible_; }
    void set_visible_size(Extent size) { visible_ = size; }
    Extent window_size() const { return window_; }
    void set_window_size(Extent size) { window_ = size; }

    Clock& clock() { return Clock::instance(); }

private:
    Director() = default;

    Extent visible_{480, 800};
    Extent window_{480, 800};
};

}  // namespace plat
