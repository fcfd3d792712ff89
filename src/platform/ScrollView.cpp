/*
 * Scrolls an inner container behind a fixed view. The intercept handler decides when a touch
 * becomes a drag, dragged() turns its movement into a container position, and clamp() keeps the
 * container covering the view.
 */
#include "platform/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/Handle.h"
#include "platform/TouchListener.h"

namespace plat {

ScrollView::ScrollView() {
    set_anchor_point({0, 0});
    set_touch_enabled(true);
    inner_ = make<Node>();
    inner_->set_name("inner_container");
    add_child(inner_);
    listener()->on_intercept = [this](const Touch& t) {
        if (!touch_enabled() || !usable() || !hit(t.start)) return false;
        const float dx = t.location.x - t.start.x, dy = t.location.y - t.start.y;
        if (std::sqrt(dx * dx + dy * dy) <= take_over_distance) return false;
        // Starting from the previous point keeps the container from jumping by the whole take-over
        // distance.
        last_ = t.previous;
        return true;
    };
}

void ScrollView::set_content_size(Extent size) {
    Widget::set_content_size(size);
    if (inner_) set_inner_size(inner_->content_size());
}

// The container is never smaller than the view, which clamp() relies on to cover it.
void ScrollView::set_inner_size(Extent size) {
    const Extent view = content_size();
    inner_->set_content_size({std::max(size.width, view.width), std::max(size.height, view.height)});
}

// A view 200 wide over a container 500 wide allows x from -300 to 0; equal sizes allow only 0.
Pt ScrollView::clamp(Pt p) const {
    const Extent view = content_size();
    const Extent in = inner_->content_size();
    const float min_x = std::min(0.0f, view.width - in.width);
    const float min_y = std::min(0.0f, view.height - in.height);
    return {std::clamp(p.x, min_x, 0.0f), std::clamp(p.y, min_y, 0.0f)};
}

void ScrollView::dragged(const Touch& t) {
    // The drag in the view's own space.
    const Pt a = to_local(last_), b = to_local(t.location);
    // Moves on even when the container is held at an edge, so dragging back responds at once.
    last_ = t.location;
    float dx = b.x - a.x, dy = b.y - a.y;
    if (direction_ == Direction::vertical) dx = 0;
    if (direction_ == Direction::horizontal) dy = 0;
    const Pt from = inner_->position();
    const Pt to = clamp({from.x + dx, from.y + dy});
    if (to == from) return;
    // A handler may drop the last reference to this view; the handle keeps it alive through both
    // events.
    Handle<Node> keep(this);
    inner_->set_position(to);
    if (on_event) on_event(this, Event::scrolling);
    // Tested again, as the first call may have cleared the handler.
    if (on_event) on_event(this, Event::container_moved);
}

}  // namespace plat
