#pragma once

#include <vector>

#include "platform/Action.h"
#include "platform/Handle.h"

namespace plat {

// Runs its children one after another. Time left over when a child ends goes on to the next
// one in the same step, and instant children run at once, in order.
class Sequence : public Action {
public:
    explicit Sequence(std::vector<Handle<Action>> children);
    void update(double t) override;
    const std::vector<Handle<Action>>& children() const { return children_; }

protected:
    void on_start() override;
    std::int64_t on_step(std::int64_t dt) override;
    void on_stop() override;

private:
    std::int64_t run(std::int64_t dt);

    std::vector<Handle<Action>> children_;
    std::size_t current_ = 0;
};

}  // namespace plat
