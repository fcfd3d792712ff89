/*
 * Checks the hand-driven clock: rounding of seconds, stepping with its limits, and the return to
 * system time. The clock is shared, so tests that set it hold a guard.
 */
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using plat::Clock;

namespace {
// Resets the clock on leaving the test, even when a failed assert returns early.
struct ClockGuard {
    ~ClockGuard() { Clock::instance().reset(); }
};
}  // namespace

TEST(Clock, RoundsSecondsToWholeMicroseconds) {
    struct Case {
        double seconds;
        std::int64_t micros;
    } cases[] = {
        {0, 0}, {1.0 / 60, 16667}, {0.05, 50000}, {1e-7, 0}, {6e-7, 1}, {-0.5, -500000}, {1.0, 1000000},
    };
    for (const auto& c : cases) EXPECT_EQ(Clock::to_micros(c.seconds), c.micros) << c.seconds;
    EXPECT_EQ(Clock::to_micros(std::nan("")), 0);
    EXPECT_GT(Clock::to_micros(std::numeric_limits<double>::infinity()), 0);
    EXPECT_LT(Clock::to_micros(-std::numeric_limits<double>::infinity()), 0);
}

TEST(Clock, NowAndWallSecondsFollowTheHandSetTime) {
    ClockGuard guard;
    Clock& clock = Clock::instance();
    clock.set_epoch(1'700'000'000);
    clock.set_micros(2'500'000);
    EXPECT_DOUBLE_EQ(clock.now(), 2.5);
    EXPECT_DOUBLE_EQ(clock.wall_seconds(), 1'700'000'002.5);
    clock.advance(16667);
    EXPECT_EQ(clock.micros(), 2'516'667);
    // Time does not run backwards: a negative step is ignored, a negative setting becomes 0, and a
    // step past the largest value stops there.
    clock.advance(-5);
    EXPECT_EQ(clock.micros(), 2'516'667);
    clock.set_micros(-1);
    EXPECT_EQ(clock.micros(), 0);
    clock.set_micros(std::numeric_limits<std::int64_t>::max() - 1);
    clock.advance(10);
    EXPECT_EQ(clock.micros(), std::numeric_limits<std::int64_t>::max());
}

TEST(Clock, ResetTakesTheSystemTime) {
    ClockGuard guard;
    Clock& clock = Clock::instance();
    clock.set_epoch(5);
    clock.set_micros(7);
    clock.reset();
    EXPECT_EQ(clock.micros(), 0);
    EXPECT_NEAR(clock.wall_seconds(), Clock::system_seconds(), 5.0);
}
