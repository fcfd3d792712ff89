#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Instant: hides the target.
class Hide : public Action {
public:
    Hide() : Action(0) {}

protected:
    void fire() override { target()->set_visible(false); }
};

}  // namespace plat
