/*
 * Flips the box on a release inside it, calling on_toggle before the base class handles the
 * release.
 */
#include "platform/CheckBox.h"

#include "platform/Handle.h"

namespace plat {

CheckBox::CheckBox() { set_touch_enabled(true); }

CheckBox* CheckBox::create() { return make<CheckBox>(); }

void CheckBox::released(const Touch& touch, bool inside) {
    if (!inside) return;
    // on_toggle may drop the last other reference to this box, which is still needed for the base
    // call below.
    Handle<Node> keep(this);
    checked_ = !checked_;
    if (on_toggle) on_toggle(this, checked_);
    Widget::released(touch, inside);
}

}  // namespace plat
