#pragma once

#include <functional>
#include <utility>

#include "platform/Action.h"

namespace plat {

// Instant: calls a function bound when the action was made.
class Call : public Action {
public:
    explicit Call(std::function<void()> fn) : Action(0), fn_(std::move(fn)) {}

protected:
    void fire() override {
        if (fn_) fn_();
    }

private:
    std::function<void()> fn_;
};

}  // namespace plat
