#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Multiplies the target's scale at the start by the factors over its length. Relative: each
// step adds its change since the last one.
class ScaleBy : public Action {
public:
    ScaleBy(std::int64_t duration, float fx, float fy) : Action(duration), fx_(fx), fy_(fy) {}
    void update(double t) override {
        const float ax = static_cast<float>(change_x_ * t);
        const float ay = static_cast<float>(change_y_ * t);
        target()->set_scale(target()->scale_x() + (ax - applied_x_), target()->scale_y() + (ay - applied_y_));
        applied_x_ = ax;
        applied_y_ = ay;
    }

protected:
    void on_start() override {
        change_x_ = target()->scale_x() * (fx_ - 1);
        change_y_ = target()->scale_y() * (fy_ - 1);
        applied_x_ = applied_y_ = 0;
    }

private:
    float fx_, fy_;
    float change_x_ = 0, change_y_ = 0;
    float applied_x_ = 0, applied_y_ = 0;
};

}  // namespace plat
