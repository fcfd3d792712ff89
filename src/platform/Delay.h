#pragma once

#include "platform/Action.h"

namespace plat {

// Waits its length and does nothing.
class Delay : public Action {
public:
    explicit Delay(std::int64_t duration) : Action(duration) {}
};

}  // namespace plat
