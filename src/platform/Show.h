#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Instant: makes the target visible.
class Show : public Action {
public:
    Show() : Action(0) {}

protected:
    void fire() override { target()->set_visible(true); }
};

}  // namespace plat
