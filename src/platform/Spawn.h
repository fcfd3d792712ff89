/*
 * Declares an action that drives a group of child actions over the same stretch of time and acts
 * as a single action to its owner.
 */
#pragma once

#include <vector>

#include "platform/Action.h"
#include "platform/Handle.h"

namespace plat {

// Runs its children together; ends with the longest.
class Spawn : public Action {
public:
    explicit Spawn(std::vector<Handle<Action>> children);
    void update(double t) override;
    const std::vector<Handle<Action>>& children() const { return children_; }

protected:
    void on_start() override;
    std::int64_t on_step(std::int64_t dt) override;
    void on_stop() override;

private:
    // Holds no nulls: the constructor removes them, so the loops call through each handle without
    // a test.
    std::vector<Handle<Action>> children_;
};

}  // namespace plat
