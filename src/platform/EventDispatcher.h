#pragma once

#include <vector>

#include "platform/Handle.h"
#include "platform/KeyListener.h"
#include "platform/Pt.h"
#include "platform/Touch.h"
#include "platform/TouchListener.h"

namespace plat {

class Node;

// The director's input routing: one pointer, touch and key listeners on owner nodes.
class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void add(TouchListener* listener, Node* owner);
    void add(KeyListener* listener, Node* owner);
    void remove(TouchListener* listener);
    void remove(KeyListener* listener);
    // Every listener of the owner (its destructor calls this).
    void forget(Node* owner);
    std::size_t touch_listener_count() const { return touch_.size(); }
    std::size_t key_listener_count() const { return key_.size(); }

    // Input of the running scene's tree (`root`), in world points.
    void touch_began(Node* root, Pt at);
    void touch_moved(Pt at);
    void touch_ended(Pt at);
    void touch_cancelled();
    void key_released(Node* root, int code);
    bool touch_active() const { return active_; }

    // Drops every listener and the touch in progress (director reset).
    void clear();

private:
    template <class L>
    std::vector<Handle<L>> topmost_first(Node* root, const std::vector<Handle<L>>& listeners) const;
    static bool live(const TouchListener* l);

    std::vector<Handle<TouchListener>> touch_;
    std::vector<Handle<KeyListener>> key_;
    std::vector<Handle<TouchListener>> claimed_;
    Touch touch_now_;
    bool active_ = false;
    int next_touch_id_ = 1;
};

}  // namespace plat
