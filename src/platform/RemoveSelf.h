#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Instant: removes the target from its parent with cleanup, which also ends the actions
// running on it (so nothing after this in a sequence runs).
class RemoveSelf : public Action {
public:
    RemoveSelf() : Action(0) {}

protected:
    void fire() override { target()->remove_from_parent(true); }
};

}  // namespace plat
