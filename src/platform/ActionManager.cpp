/*
 * Holds the running actions of each node and feeds them time once per step. add gives a target an
 * entry that retains the node, step walks the entries in the order they were made, and sweep drops
 * finished actions and then the entries left empty. Because an action may run code that adds or
 * stops others, a removal during a step just marks actions as done and sets dirty_, and the lists
 * are compacted afterwards. stepping_ tells the removing methods which case applies.
 */
#include "platform/ActionManager.h"

#include <algorithm>

#include "platform/EngineThread.h"
#include "platform/Log.h"

namespace plat {

ActionManager::~ActionManager() { clear(); }

ActionManager::Entry* ActionManager::entry_of(const Node* target) const {
    auto it = by_target_.find(target);
    return it == by_target_.end() || it->second->dead ? nullptr : it->second;
}

void ActionManager::add(Action* action, Node* target, int tag) {
    PLAT_ENGINE_THREAD();
    if (!action || !target) {
        log("action", "run_action: null action or target ignored");
        return;
    }
    // One action has one clock and one target, so a second start would rewind it in the middle of
    // its run. A finished action may be added again.
    if (action->target() && !action->done()) {
        log("action", "run_action: an action already running is not started twice");
        return;
    }
    Handle<Action> keep(action);
    Entry* e = entry_of(target);
    if (!e) {
        auto it = by_target_.find(target);
        if (it != by_target_.end()) {
            // A dead entry waiting for the sweep: revive it in place, keeping its order slot.
            e = it->second;
            e->dead = false;
        } else {
            entries_.push_back(std::make_unique<Entry>());
            e = entries_.back().get();
            e->target = target;
            target->retain();
            by_target_[target] = e;
        }
    }
    action->set_tag(tag);
    // Stamped with the current frame: an action added between steps is older than the next frame
    // and runs in it, while one added during a step has to wait.
    e->actions.push_back({keep, frame_});
    action->start(target);
}

void ActionManager::remove_all(Node* target) {
    Entry* e = entry_of(target);
    if (!e) return;
    // Copies: stopping may run code that starts or stops other actions.
    std::vector<Running> actions = e->actions;
    for (auto& r : actions) r.action->stop();
    dirty_ = true;
    if (!stepping_) sweep();
}

void ActionManager::remove_by_tag(Node* target, int tag) {
    Entry* e = entry_of(target);
    if (!e) return;
    // Collected first, because a stop may add to e->actions and upset the loop over it.
    std::vector<Handle<Action>> tagged;
    for (auto& r : e->actions) {
        if (r.action->tag() == tag && !r.action->done()) tagged.push_back(r.action);
    }
    for (auto& a : tagged) a->stop();
    dirty_ = true;
    if (!stepping_) sweep();
}

void ActionManager::remove(Action* action) {
    if (!action || !action->target()) return;
    Entry* e = entry_of(action->target());
    if (!e) return;
    for (auto& r : e->actions) {
        if (r.action.get() == action) {
            Handle<Action> keep(action);
            action->stop();
            break;
        }
    }
    dirty_ = true;
    if (!stepping_) sweep();
}

Action* ActionManager::find_by_tag(const Node* target, int tag) const {
    const Entry* e = entry_of(target);
    if (!e) return nullptr;
    for (const auto& r : e->actions) {
        if (r.action->tag() == tag && !r.action->done()) return r.action.get();
    }
    return nullptr;
}

std::size_t ActionManager::count(const Node* target) const {
    const Entry* e = entry_of(target);
    if (!e) return 0;
    return static_cast<std::size_t>(
        std::count_if(e->actions.begin(), e->actions.end(), [](const Running& r) { return !r.action->done(); }));
}

std::vector<Action*> ActionManager::running(const Node* target) const {
    std::vector<Action*> out;
    if (const Entry* e = entry_of(target)) {
        for (const Running& r : e->actions) {
            if (!r.action->done()) out.push_back(r.action.get());
        }
    }
    return out;
}

std::size_t ActionManager::total() const {
    std::size_t n = 0;
    for (const auto& e : entries_) n += e->dead ? 0 : count(e->target);
    return n;
}

void ActionManager::step(std::int64_t dt) {
    PLAT_ENGINE_THREAD();
    ++frame_;
    stepping_ = true;
    // Entries and actions added during this step sit at the ends and carry this frame: they
    // wait for the next step. Removals only mark, so indices stay valid.
    const std::size_t targets = entries_.size();
    for (std::size_t i = 0; i < targets; ++i) {
        Entry* e = entries_[i].get();
        if (e->dead || !e->target->running()) continue;
        for (std::size_t k = 0; k < e->actions.size(); ++k) {
            if (e->actions[k].frame >= frame_) break;
            if (e->actions[k].action->done()) continue;
            // A handle of its own, because the step may append to e->actions and move its storage.
            Handle<Action> a = e->actions[k].action;
            a->step(dt);
            if (a->done()) dirty_ = true;
            // The step may have stopped the target from running; the actions after this one then
            // wait for a later step.
            if (e->dead || !e->target->running()) break;
        }
    }
    stepping_ = false;
    if (dirty_) sweep();
}

void ActionManager::release_entry(Entry& e) {
    // The map is keyed by the node's address, so the key goes before the reference is given up.
    by_target_.erase(e.target);
    // Through the pool: a node held only by its actions may still be running code.
    e.target->drop_later();
    e.target = nullptr;
}

void ActionManager::sweep() {
    dirty_ = false;
    for (auto& e : entries_) {
        std::erase_if(e->actions, [](const Running& r) { return r.action->done(); });
        if (e->actions.empty()) e->dead = true;
    }
    // Compacted in place, keeping the order of the live entries.
    std::size_t kept = 0;
    // With entries A, B and C where B is dead, C swaps into B's place and the released entry moves
    // to the tail that resize cuts off.
    for (auto& e : entries_) {
        if (e->dead) {
            release_entry(*e);
        } else {
            entries_[kept++].swap(e);
        }
    }
    entries_.resize(kept);
}

void ActionManager::clear() {
    // Acting as if in a step keeps a removal made by a stopping action from sweeping entries_
    // during this loop.
    stepping_ = true;
    for (auto& e : entries_) {
        std::vector<Running> actions = e->actions;
        for (auto& r : actions) r.action->stop();
    }
    stepping_ = false;
    sweep();
}

}  // namespace plat
