/*
 * Keeps one action's clock: start resets it, step feeds it microseconds and hands back what was
 * left over, and stop ends it without running the rest.
 */
#include "platform/Action.h"

#include <cmath>
#include <string>

#include "platform/Clock.h"
#include "platform/Log.h"

namespace plat {

Action::Action(std::int64_t duration) : duration_(duration < 0 ? 0 : duration) {}

Action::~Action() = default;

void Action::start(Node* target) {
    target_ = target;
    elapsed_ = 0;
    done_ = false;
    cancelled_ = false;
    on_start();
}

std::int64_t Action::step(std::int64_t dt) {
    if (done_) return dt < 0 ? 0 : dt;
    return on_step(dt < 0 ? 0 : dt);
}

void Action::stop() {
    if (done_) return;
    // Set before on_stop, so a stop from inside it returns at once.
    done_ = true;
    cancelled_ = true;
    on_stop();
}

void Action::update(double) {}

std::int64_t Action::on_step(std::int64_t dt) {
    if (duration_ == 0) {
        // A timed kind of length 0 lands on its end at once; an instant kind does its work.
        finish();
        update(1.0);
        fire();
        return dt;
    }
    if (duration_ == forever) {
        // Held at forever - 1 so the sum cannot overflow.
        elapsed_ = elapsed_ > forever - dt ? forever - 1 : elapsed_ + dt;
        update(0);
        return 0;
    }
    // At 290000 of 300000, a dt of 16000 ends the action and returns 6000.
    elapsed_ += dt;
    if (elapsed_ >= duration_) {
        finish();
        update(1.0);
        return elapsed_ - duration_;
    }
    update(static_cast<double>(elapsed_) / static_cast<double>(duration_));
    return 0;
}

std::int64_t action_length(double seconds, const char* what) {
    // Infinity must not turn into a huge length, and NaN would pass the < 0 test.
    if (!std::isfinite(seconds) || seconds < 0) {
        log("action", std::string(what) + ": length " + std::to_string(seconds) + " taken as 0");
        return 0;
    }
    return Clock::to_micros(seconds);
}

}  // namespace plat
