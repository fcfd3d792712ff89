/*
 * Turns an action's progress into frames set on a sprite. The length is fixed from the animation
 * at construction, on_start finds the sprite and the picture to restore, and update then picks a
 * frame from t, so on_start has to come first in each run.
 */
#include "platform/Animate.h"

#include <algorithm>
#include <cmath>

#include "platform/Clock.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"

namespace plat {

namespace {
// Four frames of 0.1 s looped twice last 800000 microseconds; no animation lasts 0.
std::int64_t length_of(const Animation* a) {
    if (!a) return 0;
    return Clock::to_micros(a->delay() * static_cast<double>(a->frames().size()) * a->loops());
}
}  // namespace

Animate::Animate(Animation* animation) : Action(length_of(animation)), animation_(animation) {}

void Animate::on_start() {
    // No step is ever -1, so the first update of a rerun sets its frame even if the last run
    // stopped on the same step.
    shown_ = -1;
    original_ = nullptr;
    // The target's kind never changes: looked up once a run, not on every frame.
    sprite_ = target() ? target()->as<Sprite>() : nullptr;
    if (sprite_) original_ = SpriteFrameCache::shared().find(sprite_->frame_name());
}

void Animate::update(double t) {
    Sprite* sprite = target() ? sprite_ : nullptr;
    if (!sprite || !animation_ || animation_->frames().empty()) return;
    const auto& frames = animation_->frames();
    const int n = static_cast<int>(frames.size());
    const int total = n * animation_->loops();
    if (t >= 1) {
        if (animation_->restore_original && original_) {
            sprite->set_frame(original_);
        } else {
            sprite->set_frame(frames.back());
        }
        return;
    }
    // With 4 frames and 2 loops, t = 0.6 gives floor(4.8) = 4, which is frame 0 of the second
    // loop. The clamp covers t below 0.
    const int step = std::clamp(static_cast<int>(std::floor(t * total)), 0, total - 1);
    if (step == shown_) return;
    shown_ = step;
    sprite->set_frame(frames[static_cast<std::size_t>(step % n)]);
}

}  // namespace plat
