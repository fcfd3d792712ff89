/*
 * Steers an inner action by feeding it eased progress through update() instead of letting it count
 * its own time. Start and stop are passed on, and update() eases too, so one Ease can wrap
 * another.
 */
#pragma once

#include "platform/Action.h"
#include "platform/Handle.h"

namespace plat {

// Runs an inner action over its own length, reshaping its progress through ease().
class Ease : public Action {
public:
    Action* inner() const { return inner_.get(); }

protected:
    explicit Ease(Handle<Action> inner) : Action(inner ? inner->duration() : 0), inner_(std::move(inner)) {}
    virtual double ease(double t) const = 0;

    void on_start() override {
        if (inner_) inner_->start(target());
    }
    std::int64_t on_step(std::int64_t dt) override {
        if (!inner_) {
            finish();
            return dt;
        }
        // These lengths give no usable fraction to ease, so the inner action is stepped directly.
        if (duration() == 0 || duration() == forever) {
            const std::int64_t left = inner_->step(dt);
            if (inner_->done()) finish();
            return left;
        }
        elapsed_ += dt;
        const bool end = elapsed_ >= duration();
        if (end) finish();
        // The end passes exactly 1.0 whatever the curve gives. With a duration of 1000000 us and
        // elapsed_ at 1006667, 6667 us is handed back unused.
        inner_->update(end ? 1.0 : ease(static_cast<double>(elapsed_) / static_cast<double>(duration())));
        return end ? elapsed_ - duration() : 0;
    }
    void update(double t) override {
        if (inner_) inner_->update(t >= 1 ? 1.0 : ease(t));
    }
    void on_stop() override {
        if (inner_) inner_->stop();
    }

private:
    Handle<Action> inner_;
};

}  // namespace plat
