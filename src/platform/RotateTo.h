#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Turns the target from its rotation at the start to the given degrees (clockwise), the
// straight way: from 30 to -30 turns back through 0.
class RotateTo : public Action {
public:
    RotateTo(std::int64_t duration, float degrees) : Action(duration), end_(degrees) {}
    void update(double t) override { target()->set_rotation(start_ + (end_ - start_) * static_cast<float>(t)); }

protected:
    void on_start() override { start_ = target()->rotation(); }

private:
    float end_;
    float start_ = 0;
};

}  // namespace plat
