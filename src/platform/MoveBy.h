#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Moves the target by a vector. Each step adds only its change since the last step, so moves
// running side by side add up.
class MoveBy : public Action {
public:
    MoveBy(std::int64_t duration, Pt delta) : Action(duration), delta_(delta) {}
    void update(double t) override {
        const Pt now{static_cast<float>(delta_.x * t), static_cast<float>(delta_.y * t)};
        const Pt p = target()->position();
        target()->set_position(p.x + (now.x - applied_.x), p.y + (now.y - applied_.y));
        applied_ = now;
    }

protected:
    void on_start() override { applied_ = {}; }

private:
    Pt delta_;
    Pt applied_;
};

}  // namespace plat
