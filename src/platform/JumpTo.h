#pragma once

#include "platform/JumpBy.h"

namespace plat {

// Hops from where the target stands at the start to a point.
class JumpTo : public JumpBy {
public:
    JumpTo(std::int64_t duration, Pt end, float height, int jumps) : JumpBy(duration, {}, height, jumps), end_(end) {}

protected:
    void on_start() override {
        const Pt p = target()->position();
        set_delta({end_.x - p.x, end_.y - p.y});
        JumpBy::on_start();
    }

private:
    Pt end_;
};

}  // namespace plat
