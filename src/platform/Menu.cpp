/*
 * Drives menu items from one swallowing touch listener. The began callback picks an item and
 * remembers it in tracked_, the ended callback fires it if the release still qualifies, and
 * cancelling or disabling forgets it.
 */
#include "platform/Menu.h"

#include "platform/Director.h"
#include "platform/TouchListener.h"
#include "platform/Widget.h"

namespace plat {

namespace {
// Tests in the node's own space, so rotation and scale are respected; the edges count as inside.
bool inside(const Node* n, Pt world) {
    const Pt p = n->to_local(world);
    const Extent s = n->content_size();
    return p.x >= 0 && p.y >= 0 && p.x <= s.width && p.y <= s.height;
}

// One hidden node, disabled widget or disabled menu on the way to the root blocks the touch.
bool usable_chain(const Node* from) {
    for (const Node* n = from; n; n = n->parent()) {
        if (!n->visible()) return false;
        if (auto* w = n->as<Widget>(); w && !w->enabled()) return false;
        if (auto* m = n->as<Menu>(); m && !m->enabled()) return false;
    }
    return true;
}
}  // namespace

Menu::Menu() {
    set_content_size(Director::instance().visible_size());
    listener_ = TouchListener::attach(this);
    listener_->swallow = true;
    listener_->on_began = [this](const Touch& t) {
        if (!usable_chain(this)) return false;
        MenuItem* item = item_at(t.location);
        if (!item) return false;
        tracked_ = item;
        return true;
    };
    listener_->on_ended = [this](const Touch& t) {
        // Tracking is cleared before the callback runs, so the callback sees no touch in progress.
        // The checks repeat because the item may have been disabled or moved elsewhere since the
        // touch began.
        Handle<MenuItem> item = std::move(tracked_);
        tracked_.reset();
        if (item && enabled_ && item->parent() == this && item->enabled() && inside(item.get(), t.location)) {
            item->activate();
        }
    };
    listener_->on_cancelled = [this](const Touch&) { tracked_.reset(); };
}

void Menu::set_enabled(bool on) {
    enabled_ = on;
    if (!on) tracked_.reset();
}

MenuItem* Menu::item_at(Pt world) const {
    const auto& items = children();
    // Children are sorted by ascending z, so walking backwards meets the topmost first.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        auto* item = (*it)->as<MenuItem>();
        if (item && item->visible() && item->enabled() && inside(item, world)) return item;
    }
    return nullptr;
}

}  // namespace plat
