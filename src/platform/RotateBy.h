/*
 * Rotates by adding only the change since the last update, so rotation applied by others meanwhile
 * is kept.
 */
#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Turns the target by the given degrees (clockwise). Relative.
class RotateBy : public Action {
public:
    RotateBy(std::int64_t duration, float degrees) : Action(duration), by_(degrees) {}
    float degrees() const { return by_; }
    void update(double t) override {
        const float now = static_cast<float>(by_ * t);
        // For 90 degrees, t = 0.5 adds 45 and t = 1 adds the other 45.
        target()->set_rotation(target()->rotation() + (now - applied_));
        applied_ = now;
    }

protected:
    void on_start() override { applied_ = 0; }

private:
    float by_;
    float applied_ = 0;
};

}  // namespace plat
