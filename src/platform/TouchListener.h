#pragma once

#include <functional>

#include "platform/RefCounted.h"
#include "platform/Touch.h"

namespace plat {

class Node;

// Touch callbacks attached to an owner node. Touch-began is offered to listeners topmost first
// (reverse draw order of their owners); returning true claims the touch's moves and its end,
// and a claiming listener that swallows ends the search. Listeners of owners that are not in
// the running scene are skipped. The owner keeps its listeners until it dies or detaches them.
class TouchListener : public RefCounted {
public:
    // A new listener on the owner (null for a null owner).
    static TouchListener* attach(Node* owner);
    // Removes it from its owner; it gets no more calls.
    void detach();

    std::function<bool(const Touch&)> on_began;
    std::function<void(const Touch&)> on_moved;
    std::function<void(const Touch&)> on_ended;
    std::function<void(const Touch&)> on_cancelled;
    // Offered each move of a touch that a listener of a descendant of the owner holds; true
    // takes the touch over (the holder gets on_cancelled, this one the moves and the end).
    std::function<bool(const Touch&)> on_intercept;
    bool swallow = false;
    bool enabled = true;

    Node* owner() const { return owner_; }

private:
    friend class EventDispatcher;
    TouchListener() = default;
    Node* owner_ = nullptr;
};

}  // namespace plat
