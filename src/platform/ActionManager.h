#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/Action.h"
#include "platform/Handle.h"
#include "platform/Node.h"

namespace plat {

// The director's running actions. Targets step in the order their first action arrived, each
// target's actions in start order; only targets in the running scene step. A running action
// holds its target.
class ActionManager {
public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // Starts the action on the target; it steps from the next step() on.
    void add(Action* action, Node* target, int tag);
    // Cancels every action of the target.
    void remove_all(Node* target);
    // Cancels every action of the target that carries the tag.
    void remove_by_tag(Node* target, int tag);
    void remove(Action* action);
    Action* find_by_tag(const Node* target, int tag) const;
    std::size_t count(const Node* target) const;
    // The target's actions that have not ended, in start order.
    std::vector<Action*> running(const Node* target) const;
    std::size_t total() const;

    // One tick's worth of stepping.
    void step(std::int64_t dt);
    // Cancels everything (director reset).
    void clear();

private:
    struct Running {
        Handle<Action> action;
        std::uint64_t frame;  // the step count when it was added
    };
    struct Entry {
        Node* target = nullptr;  // holds one reference while the entry exists
        std::vector<Running> actions;
        bool dead = false;
    };

    Entry* entry_of(const Node* target) const;
    void sweep();
    void release_entry(Entry& entry);

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> by_target_;
    std::uint64_t frame_ = 0;
    bool stepping_ = false;
    bool dirty_ = false;
};

}  // namespace plat
