#pragma once

namespace window {

// How many game ticks a drawn frame runs: the real time elapsed since the last frame, plus what
// was carried from before, in whole frame intervals, at most `max_ticks`. When the cap bites the
// rest is dropped, so a stall slows the game down instead of running seconds of it at once.
struct LoopClamp {
    static constexpr int max_ticks = 4;

    int ticks = 0;
    double carried = 0;  // seconds left over for the next frame

    static LoopClamp step(double elapsed, double carried, double interval);
};

}  // namespace window
