/*
 * Gives a button the size of its picture and tracks its pressed state through a release.
 */
#include "platform/Button.h"

#include "platform/TextureCache.h"

namespace plat {

Button::Button() { set_touch_enabled(true); }

Button* Button::create(const std::string& picture) {
    Button* b = make<Button>();
    if (!picture.empty()) b->set_picture(picture);
    return b;
}

void Button::set_picture(const std::string& picture) {
    picture_ = picture;
    set_content_size(TextureCache::instance().load(picture)->size());
}

void Button::released(const Touch& touch, bool inside) {
    // Cleared before the base class handles the release, so a click handler run from there finds
    // pressed_down() false.
    down_ = false;
    Widget::released(touch, inside);
}

}  // namespace plat
