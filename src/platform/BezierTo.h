#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Moves the target along a cubic Bezier curve from where it stands at the start, with two
// control points, to an end point (all in the parent's space).
class BezierTo : public Action {
public:
    BezierTo(std::int64_t duration, Pt c1, Pt c2, Pt end) : Action(duration), c1_(c1), c2_(c2), end_(end) {}
    void update(double t) override {
        const double u = 1 - t;
        const double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
        target()->set_position(static_cast<float>(a * start_.x + b * c1_.x + c * c2_.x + d * end_.x),
                               static_cast<float>(a * start_.y + b * c1_.y + c * c2_.y + d * end_.y));
    }

protected:
    void on_start() override { start_ = target()->position(); }

private:
    Pt c1_, c2_, end_;
    Pt start_;
};

}  // namespace plat
