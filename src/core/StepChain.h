#pragma once

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

#include "platform/Actions.h"
#include "platform/Clock.h"
#include "platform/Node.h"

// A chain of timed steps on one node: each step runs `seconds` after the previous one was due,
// not after its frame came, so frame rounding does not add up over a long list. The first step
// is timed from the moment it is scheduled.
class StepChain {
public:
    void run_after(plat::Node* node, double seconds, std::function<void()> step) {
        const std::int64_t now = plat::Clock::instance().micros();
        if (due_micros_ < 0) due_micros_ = now;
        due_micros_ += plat::Clock::to_micros(seconds);
        const double wait = static_cast<double>(std::max<std::int64_t>(0, due_micros_ - now)) / 1e6;
        node->run_action(plat::action::sequence({plat::action::delay(wait), plat::action::call(std::move(step))}));
    }

private:
    // Engine time the last scheduled step is due, in microseconds; -1 before the first step.
    std::int64_t due_micros_ = -1;
};
