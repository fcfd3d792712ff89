#pragma once

#include <functional>

#include "platform/RefCounted.h"

namespace plat {

class Node;

namespace key {
// The platform's Back key (and Escape on a keyboard).
inline constexpr int back = 6;
inline constexpr int backspace = 7;
}  // namespace key

// Key callbacks attached to an owner node. A key release reaches every enabled listener whose
// owner is in the running scene, topmost owner first.
class KeyListener : public RefCounted {
public:
    static KeyListener* attach(Node* owner);
    void detach();

    std::function<void(int code)> on_released;
    bool enabled = true;

    Node* owner() const { return owner_; }

private:
    friend class EventDispatcher;
    KeyListener() = default;
    Node* owner_ = nullptr;
};

}  // namespace plat
