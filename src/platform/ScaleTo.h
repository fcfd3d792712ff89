#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Scales the target from its scale at the start to the given one.
class ScaleTo : public Action {
public:
    ScaleTo(std::int64_t duration, float sx, float sy) : Action(duration), end_x_(sx), end_y_(sy) {}
    void update(double t) override {
        const float f = static_cast<float>(t);
        target()->set_scale(start_x_ + (end_x_ - start_x_) * f, start_y_ + (end_y_ - start_y_) * f);
    }

protected:
    void on_start() override {
        start_x_ = target()->scale_x();
        start_y_ = target()->scale_y();
    }

private:
    float end_x_, end_y_;
    float start_x_ = 1, start_y_ = 1;
};

}  // namespace plat
