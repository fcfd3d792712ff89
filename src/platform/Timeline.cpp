/*
 * Turns elapsed microseconds into a frame number. A play fixes a clamped range and zeroes the
 * counters; each step then adds its time to one running total and derives the frame from that
 * total, so rounding errors do not build up from step to step.
 */
#include "platform/Timeline.h"

#include <algorithm>
#include <string>

#include "platform/Handle.h"
#include "platform/Log.h"

namespace plat {

Timeline::Timeline(int last_frame, int fps)
    : Action(forever), last_(std::max(0, last_frame)), fps_(std::clamp(fps, 1, 240)) {}

int Timeline::clamp_frame(int f, const char* what) const {
    const int c = std::clamp(f, 0, last_);
    if (c != f) log("timeline", std::string(what) + " frame " + std::to_string(f) + " clamped to " + std::to_string(c));
    return c;
}

void Timeline::play(int from, bool loop) { play(from, last_, loop); }

void Timeline::play(int from, int to, bool loop) {
    from_ = clamp_frame(from, "start");
    to_ = clamp_frame(to, "end");
    if (from_ > to_) {
        log("timeline", "start frame " + std::to_string(from_) + " after end frame " + std::to_string(to_) +
                            ": played from the end frame");
        from_ = to_;
    }
    loop_ = loop;
    playing_ = true;
    played_ = 0;
    laps_done_ = 0;
    frame_ = from_;
}

void Timeline::pause_at(int frame) {
    frame_ = clamp_frame(frame, "pause");
    playing_ = false;
}

std::int64_t Timeline::on_step(std::int64_t dt) {
    if (!playing_) return 0;
    played_ += dt;
    // Whole seconds and the remainder are scaled apart to keep the products small: at 30 fps,
    // 1,500,000 gives 1 * 30 + 500,000 * 30 / 1,000,000 = 45 frames.
    const std::int64_t frames = played_ / 1'000'000 * fps_ + (played_ % 1'000'000) * fps_ / 1'000'000;
    const std::int64_t span = to_ - from_;
    if (!loop_) {
        if (frames < span) {
            frame_ = from_ + static_cast<int>(frames);
            return 0;
        }
        frame_ = to_;
        playing_ = false;
        finish();
        if (on_last_frame) {
            // Holds a reference during the callback, which may drop the last other one to this
            // action.
            Handle<Action> keep(this);
            on_last_frame();
        }
        return 0;
    }
    // A lap shows from..to and then starts again at from.
    const std::int64_t lap = span + 1;
    frame_ = from_ + static_cast<int>(frames % lap);
    // For frames 0 to 9 the span is 9 and the lap 10, so 9 elapsed frames reach the end once and
    // 19 twice; a long step makes up each missed callback.
    const std::int64_t reached = frames >= span ? (frames - span) / lap + 1 : 0;
    while (laps_done_ < reached && !cancelled()) {
        ++laps_done_;
        if (on_last_frame) {
            Handle<Action> keep(this);
            on_last_frame();
        }
    }
    return 0;
}

}  // namespace plat
