#pragma once

#include <string>
#include <vector>

#include "platform/RefCounted.h"
#include "platform/SpriteFrame.h"

namespace plat {

// Frames shown one after another, each for `delay` seconds.
class Animation : public RefCounted {
public:
    // A made animation (in the release pool); frames missing from the sprite-frame cache are
    // left out (logged, listed as missing).
    static Animation* create(const std::vector<std::string>& frame_names, double delay, int loops = 1);
    static Animation* create_from_frames(std::vector<const SpriteFrame*> frames, double delay, int loops = 1);

    const std::vector<const SpriteFrame*>& frames() const { return frames_; }
    double delay() const { return delay_; }
    int loops() const { return loops_; }
    // Whether the sprite shows its first picture again when the animation ends.
    bool restore_original = false;

private:
    Animation() = default;
    std::vector<const SpriteFrame*> frames_;
    double delay_ = 0;
    int loops_ = 1;
};

}  // namespace plat
