#pragma once

#include "platform/Action.h"
#include "platform/Animation.h"
#include "platform/Handle.h"

namespace plat {

class Sprite;

// Shows an animation's frames on the target, which must be a sprite (other targets are left
// alone). Lasts frames x delay x loops.
class Animate : public Action {
public:
    explicit Animate(Animation* animation);
    void update(double t) override;

protected:
    void on_start() override;

private:
    Handle<Animation> animation_;
    const SpriteFrame* original_ = nullptr;
    Sprite* sprite_ = nullptr;  // the target as a sprite, or null
    int shown_ = -1;
};

}  // namespace plat
