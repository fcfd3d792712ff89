#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Moves the target in a straight line from where it stands at the start to a point.
class MoveTo : public Action {
public:
    MoveTo(std::int64_t duration, Pt end) : Action(duration), end_(end) {}
    void update(double t) override {
        const float f = static_cast<float>(t);
        target()->set_position(start_.x + (end_.x - start_.x) * f, start_.y + (end_.y - start_.y) * f);
    }

protected:
    void on_start() override { start_ = target()->position(); }

private:
    Pt end_;
    Pt start_;
};

}  // namespace plat
