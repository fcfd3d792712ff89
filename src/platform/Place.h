#pragma once

#include "platform/Action.h"
#include "platform/Node.h"

namespace plat {

// Instant: puts the target at a point.
class Place : public Action {
public:
    explicit Place(Pt at) : Action(0), at_(at) {}

protected:
    void fire() override { target()->set_position(at_); }

private:
    Pt at_;
};

}  // namespace plat
