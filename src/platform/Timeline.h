#pragma once

#include <cstdint>
#include <functional>

#include "platform/Action.h"

namespace plat {

// A layout's timeline, run as an action on the layout's root. It plays frames from..to once or
// in a loop, or holds one frame; the frame shown is from + the whole frames elapsed since the
// play began. The last-frame callback fires on reaching the last played frame (each lap when
// looping); a once-play then stops on that frame and the action ends. Stopping the node's
// actions stops it without a callback.
class Timeline : public Action {
public:
    Timeline(int last_frame, int fps);

    int last_frame() const { return last_; }
    int fps() const { return fps_; }
    int current_frame() const { return frame_; }
    bool playing() const { return playing_; }
    bool looping() const { return loop_; }
    int play_from() const { return from_; }
    int play_to() const { return to_; }

    // Ranges out of order or past the last frame are clamped (logged).
    void play(int from, bool loop);
    void play(int from, int to, bool loop);
    void pause_at(int frame);

    std::function<void()> on_last_frame;

protected:
    void on_start() override {}
    std::int64_t on_step(std::int64_t dt) override;

private:
    int clamp_frame(int f, const char* what) const;

    int last_;
    int fps_;
    int from_ = 0;
    int to_ = 0;
    int frame_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    std::int64_t played_ = 0;  // microseconds since the play began
    std::int64_t laps_done_ = 0;
};

}  // namespace plat
