#pragma once

#include "platform/Handle.h"
#include "platform/MenuItem.h"
#include "platform/Node.h"

namespace plat {

class TouchListener;

// Holds menu items. While enabled and visible (with its ancestors), a touch that begins on a
// visible, enabled item (topmost first) is claimed and swallowed, and that item fires when
// the touch is released inside it. Disabling the menu drops the touch in progress. The menu
// itself sits at (0, 0) with anchor (0, 0) and the visible size, so items are placed in its
// parent's space.
class Menu : public Node {
public:
    Menu();
    static Menu* create() { return make<Menu>(); }

    bool enabled() const { return enabled_; }
    void set_enabled(bool on);
    // The item the current touch began on, or null.
    MenuItem* tracked_item() const { return tracked_.get(); }

private:
    MenuItem* item_at(Pt world) const;

    TouchListener* listener_ = nullptr;
    Handle<MenuItem> tracked_;
    bool enabled_ = true;
};

}  // namespace plat
