#pragma once

#include <functional>

#include "platform/Widget.h"

namespace plat {

// A scrolling window over an inner container (its child, where the content goes). A touch
// that begins inside claims and swallows; a touch held by a widget inside is taken over once
// it has moved more than 10 units (the widget's touch is cancelled). Dragging moves the inner
// container within bounds and reports Scrolling then ContainerMoved; a position set by code
// is kept as given and reported to no one. Anchor (0, 0) like a layout node.
class ScrollView : public Widget {
public:
    enum class Direction { vertical, horizontal, both };
    enum class Event { scrolling, container_moved };
    static constexpr float take_over_distance = 10;

    ScrollView();
    static ScrollView* create() { return make<ScrollView>(); }

    Node* inner() const { return inner_; }
    Extent inner_size() const { return inner_->content_size(); }
    // Never smaller than the view itself.
    void set_inner_size(Extent size);
    Pt inner_position() const { return inner_->position(); }
    void set_inner_position(Pt p) { inner_->set_position(p); }
    Direction direction() const { return direction_; }
    void set_direction(Direction d) { direction_ = d; }
    bool scroll_bar_enabled() const { return scroll_bar_; }
    void set_scroll_bar_enabled(bool on) { scroll_bar_ = on; }
    void set_content_size(Extent size) override;

    std::function<void(ScrollView*, Event)> on_event;

protected:
    void pressed(const Touch& t) override { last_ = t.location; }
    void dragged(const Touch& t) override;
    void released(const Touch&, bool) override {}

private:
    Pt clamp(Pt p) const;

    Node* inner_ = nullptr;
    Direction direction_ = Direction::vertical;
    bool scroll_bar_ = true;
    Pt last_;
};

}  // namespace plat
