#pragma once

#include <cmath>

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Hops `jumps` times along a vector, each hop a parabola rising `height` above the straight
// line. Relative: each step adds its change since the last one.
class JumpBy : public Action {
public:
    JumpBy(std::int64_t duration, Pt delta, float height, int jumps)
        : Action(duration), delta_(delta), height_(height), jumps_(jumps < 1 ? 1 : jumps) {}
    void update(double t) override {
        const Pt now = offset_at(t);
        const Pt p = target()->position();
        target()->set_position(p.x + (now.x - applied_.x), p.y + (now.y - applied_.y));
        applied_ = now;
    }
    // Offset from the start at progress t.
    Pt offset_at(double t) const {
        const double frac = t >= 1 ? 0 : std::fmod(t * jumps_, 1.0);
        const double lift = 4.0 * height_ * frac * (1.0 - frac);
        return {static_cast<float>(delta_.x * t), static_cast<float>(delta_.y * t + lift)};
    }

protected:
    void on_start() override { applied_ = {}; }
    void set_delta(Pt delta) { delta_ = delta; }

private:
    Pt delta_;
    float height_;
    int jumps_;
    Pt applied_;
};

}  // namespace plat
