#include "platform/Sequence.h"

#include <cmath>

namespace plat {

namespace {
std::int64_t total_length(const std::vector<Handle<Action>>& children) {
    std::int64_t sum = 0;
    for (const auto& c : children) {
        if (!c) continue;
        if (c->duration() == Action::forever || sum > Action::forever - c->duration()) return Action::forever;
        sum += c->duration();
    }
    return sum;
}
}  // namespace

Sequence::Sequence(std::vector<Handle<Action>> children) : Action(0), children_(std::move(children)) {
    std::erase_if(children_, [](const Handle<Action>& c) { return !c; });
    set_duration(total_length(children_));
}

void Sequence::on_start() {
    current_ = 0;
    if (!children_.empty()) children_[0]->start(target());
}

std::int64_t Sequence::on_step(std::int64_t dt) { return run(dt); }

std::int64_t Sequence::run(std::int64_t dt) {
    std::int64_t left = dt;
    elapsed_ += dt;
    while (current_ < children_.size()) {
        Handle<Action> child = children_[current_];
        left = child->step(left);
        // A child may have stopped this sequence (a call that stops its node's actions).
        if (cancelled()) return 0;
        if (!child->done()) return 0;
        ++current_;
        if (current_ < children_.size()) {
            children_[current_]->start(target());
            if (cancelled()) return 0;
            // A timed child that has no time yet starts next step; instant ones run now.
            if (left == 0 && children_[current_]->duration() > 0) return 0;
        }
    }
    finish();
    return left;
}

void Sequence::update(double t) {
    // Driven by an ease: run up to the matching point of the total length.
    if (done() || duration() == forever) return;
    const auto want = static_cast<std::int64_t>(std::llround(t * static_cast<double>(duration())));
    if (want > elapsed_) run(want - elapsed_);
}

void Sequence::on_stop() {
    if (current_ < children_.size()) children_[current_]->stop();
}

}  // namespace plat
