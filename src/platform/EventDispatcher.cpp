/*
 * Routes one pointer and key releases to listeners attached to nodes. A touch is offered from the
 * topmost owner down; listeners whose on_began returns true are kept in claimed_ and get the moves
 * and the end or cancel, unless an ancestor takes the touch over. Callbacks may detach listeners
 * or remove nodes, so input loops run over copies holding handles and check owner_ again before
 * calling; a null owner_ marks a detached listener.
 */
#include "platform/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "platform/Director.h"
#include "platform/EngineThread.h"
#include "platform/Node.h"

namespace plat {

namespace {
// Ranks the owners in draw order: children below zero, the node, then the other children.
void rank_owners(Node* n, const std::unordered_set<const Node*>& owners, std::unordered_map<const Node*, int>& rank,
                 int& next) {
    // Relies on the children being in z order. next grows for every node, but owners alone get a
    // rank: a node with children at -1 and 0, all owners, ranks them 0 and 2 and itself 1.
    const auto& children = n->children();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->local_z_order() < 0; ++i) rank_owners(children[i], owners, rank, next);
    if (owners.count(n)) rank[n] = next;
    ++next;
    for (; i < children.size(); ++i) rank_owners(children[i], owners, rank, next);
}

template <class L>
void erase_listener(std::vector<Handle<L>>& list, const L* l) {
    std::erase_if(list, [l](const Handle<L>& h) { return h.get() == l; });
}
}  // namespace

TouchListener* TouchListener::attach(Node* owner) {
    if (!owner) return nullptr;
    // The returned pointer is borrowed: the dispatcher's handle keeps the listener until detach()
    // or the end of its owner.
    auto* l = new TouchListener();
    Director::instance().events().add(l, owner);
    l->release();  // the dispatcher holds it now
    return l;
}

void TouchListener::detach() { Director::instance().events().remove(this); }

KeyListener* KeyListener::attach(Node* owner) {
    if (!owner) return nullptr;
    auto* l = new KeyListener();
    Director::instance().events().add(l, owner);
    l->release();
    return l;
}

void KeyListener::detach() { Director::instance().events().remove(this); }

void EventDispatcher::add(TouchListener* l, Node* owner) {
    PLAT_ENGINE_THREAD();
    l->owner_ = owner;
    owner->listening_ = true;
    touch_.emplace_back(l);
}

void EventDispatcher::add(KeyListener* l, Node* owner) {
    PLAT_ENGINE_THREAD();
    l->owner_ = owner;
    owner->listening_ = true;
    key_.emplace_back(l);
}

void EventDispatcher::remove(TouchListener* l) {
    if (!l) return;
    // Erasing may drop the last reference, so the listener is held until both lists are done. The
    // null owner stops loops already running over a copy.
    Handle<TouchListener> keep(l);
    l->owner_ = nullptr;
    erase_listener(touch_, l);
    erase_listener(claimed_, l);
}

void EventDispatcher::remove(KeyListener* l) {
    if (!l) return;
    Handle<KeyListener> keep(l);
    l->owner_ = nullptr;
    erase_listener(key_, l);
}

void EventDispatcher::forget(Node* owner) {
    // Owners are cleared first, and the three lists then drop whatever has none.
    for (auto& l : touch_) {
        if (l->owner_ == owner) l->owner_ = nullptr;
    }
    for (auto& l : key_) {
        if (l->owner_ == owner) l->owner_ = nullptr;
    }
    std::erase_if(touch_, [](const Handle<TouchListener>& l) { return !l->owner_; });
    std::erase_if(key_, [](const Handle<KeyListener>& l) { return !l->owner_; });
    std::erase_if(claimed_, [](const Handle<TouchListener>& l) { return !l->owner_; });
}

bool EventDispatcher::live(const TouchListener* l) { return l->owner_ && l->enabled && l->owner_->running(); }

template <class L>
std::vector<Handle<L>> EventDispatcher::topmost_first(Node* root, const std::vector<Handle<L>>& listeners) const {
    std::vector<Handle<L>> out;
    if (!root) return out;
    std::unordered_set<const Node*> owners;
    for (const auto& l : listeners) {
        if (l->owner_ && l->owner_->running()) owners.insert(l->owner_);
    }
    // Without a running owner the walk over the whole tree is skipped.
    if (owners.empty()) return out;
    std::unordered_map<const Node*, int> rank;
    int next = 0;
    rank_owners(root, owners, rank, next);
    for (const auto& l : listeners) {
        // An owner outside root's tree was never ranked, so its listeners are left out.
        if (l->owner_ && rank.count(l->owner_)) out.push_back(l);
    }
    // Topmost owner first; one owner's listeners in the order they were attached.
    std::stable_sort(out.begin(), out.end(),
                     [&](const Handle<L>& a, const Handle<L>& b) { return rank[a->owner_] > rank[b->owner_]; });
    return out;
}

void EventDispatcher::touch_began(Node* root, Pt at) {
    PLAT_ENGINE_THREAD();
    // One pointer at a time: a new touch cancels the one still held.
    if (active_) touch_cancelled();
    touch_now_ = {next_touch_id_++, at, at, at};
    active_ = true;
    for (auto& l : topmost_first(root, touch_)) {
        if (!live(l.get()) || !l->on_began) continue;
        Handle<Node> owner(l->owner_);
        if (!l->on_began(touch_now_)) continue;
        if (!l->owner_) continue;  // detached itself while claiming
        claimed_.push_back(l);
        // Listeners later in the order do not even see a swallowed touch begin.
        if (l->swallow) break;
    }
}

void EventDispatcher::touch_moved(Pt at) {
    PLAT_ENGINE_THREAD();
    if (!active_) return;
    touch_now_.previous = touch_now_.location;
    touch_now_.location = at;
    // Callbacks and takeovers change claimed_, so the loop walks a copy.
    const std::vector<Handle<TouchListener>> holders = claimed_;
    for (const auto& l : holders) {
        if (!live(l.get())) continue;
        Handle<TouchListener> mover = l;
        // An ancestor that intercepts (a scroll view) may take the touch over.
        for (Node* up = l->owner_->parent(); up && mover == l; up = up->parent()) {
            // Ancestors that never had a listener are passed over without copying touch_.
            if (!up->listening_) continue;
            const std::vector<Handle<TouchListener>> all = touch_;
            for (const auto& candidate : all) {
                if (candidate->owner_ != up || !candidate->on_intercept || !live(candidate.get())) continue;
                Handle<Node> keep(up);
                if (!candidate->on_intercept(touch_now_)) continue;
                // The old holder leaves claimed_ before it hears on_cancelled, and the interceptor
                // gets this same move through mover below.
                erase_listener(claimed_, l.get());
                if (l->on_cancelled && live(l.get())) l->on_cancelled(touch_now_);
                if (std::find(claimed_.begin(), claimed_.end(), candidate) == claimed_.end()) {
                    claimed_.push_back(candidate);
                }
                mover = candidate;
                break;
            }
        }
        if (!live(mover.get()) || !mover->on_moved) continue;
        Handle<Node> owner(mover->owner_);
        mover->on_moved(touch_now_);
    }
}

void EventDispatcher::touch_ended(Pt at) {
    PLAT_ENGINE_THREAD();
    if (!active_) return;
    touch_now_.previous = touch_now_.location;
    touch_now_.location = at;
    // State is closed before the callbacks, so one that starts a new touch finds no active touch
    // to cancel and its claims go into an emptied list.
    active_ = false;
    std::vector<Handle<TouchListener>> holders;
    holders.swap(claimed_);
    for (const auto& l : holders) {
        if (!live(l.get()) || !l->on_ended) continue;
        Handle<Node> owner(l->owner_);
        l->on_ended(touch_now_);
    }
}

void EventDispatcher::touch_cancelled() {
    PLAT_ENGINE_THREAD();
    if (!active_) return;
    active_ = false;
    std::vector<Handle<TouchListener>> holders;
    holders.swap(claimed_);
    for (const auto& l : holders) {
        if (!live(l.get()) || !l->on_cancelled) continue;
        Handle<Node> owner(l->owner_);
        l->on_cancelled(touch_now_);
    }
}

void EventDispatcher::key_released(Node* root, int code) {
    PLAT_ENGINE_THREAD();
    // Key releases are neither claimed nor swallowed; each live listener hears them, topmost
    // first.
    for (auto& l : topmost_first(root, key_)) {
        if (!l->owner_ || !l->enabled || !l->owner_->running() || !l->on_released) continue;
        Handle<Node> owner(l->owner_);
        l->on_released(code);
    }
}

void EventDispatcher::clear() {
    // Handles held elsewhere may outlive the lists, so the owners are cleared too. No on_cancelled
    // is sent.
    for (auto& l : touch_) l->owner_ = nullptr;
    for (auto& l : key_) l->owner_ = nullptr;
    touch_.clear();
    key_.clear();
    claimed_.clear();
    active_ = false;
}

}  // namespace plat
