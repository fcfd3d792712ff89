/*
 * Ties a node to one touch listener whose callbacks forward to the virtual hooks, so subclasses
 * change the reaction without touching the listener.
 */
#include "platform/Widget.h"

#include "platform/Handle.h"
#include "platform/Menu.h"
#include "platform/TouchListener.h"

namespace plat {

Widget::Widget() {
    set_anchor_point({0.5f, 0.5f});
    listener_ = TouchListener::attach(this);
    listener_->swallow = true;
    listener_->on_began = [this](const Touch& t) {
        if (!claims(t.location)) return false;
        pressed(t);
        return true;
    };
    listener_->on_moved = [this](const Touch& t) { dragged(t); };
    // Decided at release: a widget disabled during the touch gets inside = false, but its
    // ancestors are not checked again.
    listener_->on_ended = [this](const Touch& t) { released(t, enabled_ && hit(t.location)); };
    listener_->on_cancelled = [this](const Touch& t) { cancelled(t); };
}

void Widget::set_enabled(bool on) { enabled_ = on; }

bool Widget::usable() const {
    // Starts at this widget, so its own flags count too.
    for (const Node* n = this; n; n = n->parent()) {
        if (!n->visible()) return false;
        if (auto* w = n->as<Widget>(); w && !w->enabled()) return false;
        if (auto* m = n->as<Menu>(); m && !m->enabled()) return false;
    }
    return true;
}

bool Widget::hit(Pt world) const {
    const Pt p = to_local(world);
    const Extent s = content_size();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

bool Widget::claims(Pt world) const { return touch_enabled_ && usable() && hit(world); }

void Widget::released(const Touch&, bool inside) {
    if (inside && on_click) {
        // The click callback may remove this widget from its parent; the handle keeps it alive
        // until the call returns.
        Handle<Node> keep(this);
        on_click(this);
    }
}

}  // namespace plat
