/*
 * Builds menu items whose content size, taken from a picture or a sprite, is the area Menu tests
 * touches against.
 */
#include "platform/MenuItem.h"

#include "platform/Sprite.h"
#include "platform/TextureCache.h"

namespace plat {

MenuItem::MenuItem() { set_anchor_point({0.5f, 0.5f}); }

MenuItem* MenuItem::create(const std::string& picture, std::function<void(MenuItem*)> fn) {
    MenuItem* item = make<MenuItem>();
    item->picture_ = picture;
    item->set_content_size(TextureCache::instance().load(picture)->size());
    item->on_activate = std::move(fn);
    return item;
}

MenuItem* MenuItem::create_with_sprite(Sprite* sprite, std::function<void(MenuItem*)> fn) {
    MenuItem* item = make<MenuItem>();
    item->on_activate = std::move(fn);
    // A sprite that already has a parent is not taken: the item then has no sprite and keeps its
    // initial size.
    if (sprite && !sprite->parent()) {
        item->sprite_ = sprite;
        item->set_content_size(sprite->content_size());
        // Puts the sprite's corner on the item's local origin so that picture and touch area
        // coincide.
        sprite->set_anchor_point({0, 0});
        sprite->set_position(0, 0);
        item->add_child(sprite);
    }
    return item;
}

void MenuItem::activate() {
    if (!enabled_ || !on_activate) return;
    // The callback may remove the item from its menu; this handle keeps it alive until the call
    // returns.
    Handle<Node> keep(this);
    on_activate(this);
}

}  // namespace plat
