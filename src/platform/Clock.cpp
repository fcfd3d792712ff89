/*
 * Holds engine time that moves only through explicit calls; the system clock is read just to set
 * the epoch, at construction and on reset.
 */
#include "platform/Clock.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace plat {

Clock& Clock::instance() {
    static Clock clock;
    return clock;
}

Clock::Clock() { epoch_.store(system_seconds()); }

void Clock::advance(std::int64_t us) {
    if (us <= 0) return;
    const std::int64_t now = micros();
    // The stored time is never negative, so this subtraction cannot overflow, and a step larger
    // than the room left stops at the maximum instead of wrapping.
    const std::int64_t room = std::numeric_limits<std::int64_t>::max() - now;
    micros_.store(us > room ? std::numeric_limits<std::int64_t>::max() : now + us, std::memory_order_relaxed);
}

void Clock::set_epoch(double seconds) {
    // A non-finite epoch would spoil every later wall_seconds() result.
    epoch_.store(std::isfinite(seconds) ? seconds : 0.0, std::memory_order_relaxed);
}

void Clock::reset() {
    micros_.store(0);
    epoch_.store(system_seconds());
}

std::int64_t Clock::to_micros(double seconds) {
    if (std::isnan(seconds)) return 0;
    const double us = seconds * 1e6;
    // Kept below the int64 maximum of about 9.22e18, so the cast is always in range; infinities
    // end up at these limits too.
    constexpr double limit = 9.0e18;
    if (us >= limit) return static_cast<std::int64_t>(limit);
    if (us <= -limit) return -static_cast<std::int64_t>(limit);
    // Half away from zero, as llround, without its slower library path.
    return static_cast<std::int64_t>(std::round(us));
}

double Clock::system_seconds() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

}  // namespace plat
