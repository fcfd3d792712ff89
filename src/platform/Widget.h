#pragma once

#include <functional>

#include "platform/Node.h"
#include "platform/Touch.h"

namespace plat {

class TouchListener;

// Base of the touchable layout widgets. A touch-enabled widget claims and swallows a touch
// that begins inside its content box (in its own space) while it and all its ancestors are
// visible and enabled; a click fires when the touch is released inside. Anchor (0.5, 0.5).
class Widget : public Node {
public:
    Widget();

    bool enabled() const { return enabled_; }
    virtual void set_enabled(bool on);
    bool touch_enabled() const { return touch_enabled_; }
    void set_touch_enabled(bool on) { touch_enabled_ = on; }
    // Whether this widget and every ancestor are visible and enabled.
    bool usable() const;
    // The world point lies inside the content box.
    bool hit(Pt world) const;

    std::function<void(Widget*)> on_click;
    void add_click_listener(std::function<void(Widget*)> fn) { on_click = std::move(fn); }

protected:
    // Hooks of the claimed touch; the defaults fire on_click on release inside.
    virtual void pressed(const Touch&) {}
    virtual void dragged(const Touch&) {}
    virtual void released(const Touch& touch, bool inside);
    virtual void cancelled(const Touch&) {}
    // Whether to claim a touch that began at `world`.
    virtual bool claims(Pt world) const;
    TouchListener* listener() const { return listener_; }

private:
    TouchListener* listener_ = nullptr;
    bool enabled_ = true;
    bool touch_enabled_ = false;
};

}  // namespace plat
