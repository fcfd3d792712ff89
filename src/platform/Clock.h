#pragma once

#include <atomic>
#include <cstdint>

namespace plat {

// The engine clock: whole microseconds since the engine started, advanced by the director's
// ticks (or set by hand in tests), plus an epoch that turns it into wall-clock time.
// Readable from any thread; set only on the engine thread.
class Clock {
public:
    static Clock& instance();

    std::int64_t micros() const { return micros_.load(std::memory_order_relaxed); }
    // Engine clock in seconds.
    double now() const { return static_cast<double>(micros()) / 1e6; }
    // Wall-clock seconds: epoch + now().
    double wall_seconds() const { return epoch() + now(); }
    double epoch() const { return epoch_.load(std::memory_order_relaxed); }

    void set_micros(std::int64_t us) { micros_.store(us < 0 ? 0 : us, std::memory_order_relaxed); }
    void set_now(double seconds) { set_micros(to_micros(seconds)); }
    // Negative steps are ignored.
    void advance(std::int64_t us);
    void set_epoch(double seconds);
    // Epoch from the system time, clock back at 0.
    void reset();

    // Seconds to whole microseconds, rounded to nearest; NaN gives 0 and values beyond about
    // 290,000 years saturate. Negative values keep their sign.
    static std::int64_t to_micros(double seconds);
    // The system's wall-clock time in seconds.
    static double system_seconds();

private:
    Clock();

    std::atomic<std::int64_t> micros_{0};
    std::atomic<double> epoch_{0};
};

}  // namespace plat
