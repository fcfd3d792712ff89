#pragma once

#include <cmath>

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Changes the target's opacity from its value at the start to the given one (0 to 255).
// fade_in and fade_out are fades to 255 and 0.
class FadeTo : public Action {
public:
    FadeTo(std::int64_t duration, int opacity) : Action(duration), end_(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity) {}
    void update(double t) override {
        target()->set_opacity(static_cast<int>(std::lround(start_ + (end_ - start_) * t)));
    }

protected:
    void on_start() override { start_ = target()->opacity(); }

private:
    int end_;
    int start_ = 255;
};

}  // namespace plat
