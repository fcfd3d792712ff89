/*
 * Steps several actions side by side by giving each unfinished child the same time, and finishes
 * once all are done. Time arrives through on_step, or through update when an ease drives it.
 */
#include "platform/Spawn.h"

#include <algorithm>
#include <cmath>

namespace plat {

Spawn::Spawn(std::vector<Handle<Action>> children) : Action(0), children_(std::move(children)) {
    std::erase_if(children_, [](const Handle<Action>& c) { return !c; });
    std::int64_t longest = 0;
    for (const auto& c : children_) longest = std::max(longest, c->duration());
    set_duration(longest);
}

void Spawn::on_start() {
    for (auto& c : children_) {
        c->start(target());
        if (cancelled()) return;
    }
}

std::int64_t Spawn::on_step(std::int64_t dt) {
    elapsed_ += dt;
    std::int64_t left = dt;
    bool all_done = true;
    for (std::size_t i = 0; i < children_.size(); ++i) {
        Handle<Action> c = children_[i];
        if (c->done()) continue;
        const std::int64_t rest = c->step(dt);
        if (cancelled()) return 0;
        if (c->done()) {
            // The child that ends last sets the leftover: children of 1 s and 3 s given 4 s return
            // 3 s and 1 s, so 1 s is passed on.
            left = std::min(left, rest);
        } else {
            all_done = false;
        }
    }
    if (!all_done) return 0;
    finish();
    return left;
}

void Spawn::update(double t) {
    if (done() || duration() == forever) return;
    const auto want = static_cast<std::int64_t>(std::llround(t * static_cast<double>(duration())));
    // on_step adds to elapsed_, so only the missing part is passed, and a t that goes back does
    // nothing.
    if (want > elapsed_) on_step(want - elapsed_);
}

void Spawn::on_stop() {
    for (auto& c : children_) c->stop();
}

}  // namespace plat
