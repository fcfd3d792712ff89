/*
 * Plays an inner action several times as one action. Time comes in through on_step(), or through
 * update(), which turns a fraction of the whole into a step; both advance the same lap counter.
 */
#pragma once

#include <cmath>

#include "platform/Action.h"
#include "platform/Handle.h"

namespace plat {

// Runs its inner action a number of times in a row, carrying leftover time from lap to lap.
class Repeat : public Action {
public:
    // A null inner action or a negative count means no laps. The division tests for overflow
    // before multiplying, and a total that would not fit becomes forever.
    Repeat(Handle<Action> inner, int times)
        : Action(0), inner_(std::move(inner)), times_(times < 0 ? 0 : times) {
        if (!inner_) times_ = 0;
        const std::int64_t d = inner_ ? inner_->duration() : 0;
        set_duration(d > 0 && times_ > 0 && d > forever / times_ ? forever : d * times_);
    }
    // Only moves forward: a fraction at or before the time already run does nothing. An endless
    // total has no fraction to take.
    void update(double t) override {
        if (done() || duration() == forever) return;
        const auto want = static_cast<std::int64_t>(std::llround(t * static_cast<double>(duration())));
        if (want > elapsed_) on_step(want - elapsed_);
    }

protected:
    void on_start() override {
        laps_ = 0;
        if (inner_ && times_ > 0) inner_->start(target());
    }
    // With an inner length of 300 and 3 laps, a step of 700 ends two laps and puts the last 100
    // into the third. Inner callbacks may cancel this action, hence the checks after each call.
    std::int64_t on_step(std::int64_t dt) override {
        elapsed_ += dt;
        std::int64_t left = dt;
        while (laps_ < times_) {
            left = inner_->step(left);
            if (cancelled() || !inner_->done()) return 0;
            if (++laps_ == times_) break;
            inner_->start(target());
            if (cancelled()) return 0;
            // An instant inner action uses no time, so its laps all run in this one step.
            if (left == 0 && inner_->duration() > 0) return 0;
        }
        finish();
        return left;
    }
    void on_stop() override {
        if (inner_) inner_->stop();
    }

private:
    Handle<Action> inner_;
    int times_;
    int laps_ = 0;
};

}  // namespace plat
