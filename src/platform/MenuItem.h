#pragma once

#include <functional>
#include <string>

#include "platform/Handle.h"
#include "platform/Node.h"

namespace plat {

class Sprite;

// An item of a Menu: shows a picture file or a sprite; the menu fires its callback.
class MenuItem : public Node {
public:
    MenuItem();
    // A made item showing a picture file.
    static MenuItem* create(const std::string& picture, std::function<void(MenuItem*)> fn = {});
    // A made item showing a sprite, which becomes its child.
    static MenuItem* create_with_sprite(Sprite* sprite, std::function<void(MenuItem*)> fn = {});

    bool enabled() const { return enabled_; }
    void set_enabled(bool on) { enabled_ = on; }
    const std::string& picture() const { return picture_; }
    Sprite* sprite() const { return sprite_; }
    void activate();

    std::function<void(MenuItem*)> on_activate;

private:
    std::string picture_;
    Sprite* sprite_ = nullptr;
    bool enabled_ = true;
};

}  // namespace plat
