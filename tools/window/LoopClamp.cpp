/*
 * Splits elapsed plus carried seconds into whole ticks and a remainder: at an interval of 0.5,
 * 1.25 seconds give 2 ticks and carry 0.25.
 */
#include "LoopClamp.h"

#include <cmath>

namespace window {

LoopClamp LoopClamp::step(double elapsed, double carried, double interval) {
    LoopClamp out;
    if (!(interval > 0) || !std::isfinite(interval)) return out;
    double time = (std::isfinite(elapsed) && elapsed > 0 ? elapsed : 0) + (std::isfinite(carried) && carried > 0 ? carried : 0);
    const double whole = std::floor(time / interval);
    // Compared before the cast, because a huge quotient would not fit an int.
    if (whole >= max_ticks) {
        out.ticks = max_ticks;
        out.carried = 0;
        return out;
    }
    out.ticks = static_cast<int>(whole);
    out.carried = time - whole * interval;
    return out;
}

}  // namespace window
