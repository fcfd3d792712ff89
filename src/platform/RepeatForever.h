#pragma once

#include "platform/Action.h"
#include "platform/Handle.h"

namespace plat {

// Restarts its inner action each time it ends, carrying leftover time into the next lap; an
// instant inner action runs once per step.
class RepeatForever : public Action {
public:
    explicit RepeatForever(Handle<Action> inner) : Action(forever), inner_(std::move(inner)) {}
    Action* inner() const { return inner_.get(); }

protected:
    void on_start() override {
        if (inner_) inner_->start(target());
    }
    std::int64_t on_step(std::int64_t dt) override {
        if (!inner_) return 0;
        std::int64_t left = dt;
        while (true) {
            left = inner_->step(left);
            if (cancelled() || !inner_->done()) return 0;
            inner_->start(target());
            if (cancelled() || left == 0 || inner_->duration() == 0) return 0;
        }
    }
    void on_stop() override {
        if (inner_) inner_->stop();
    }

private:
    Handle<Action> inner_;
};

}  // namespace plat
