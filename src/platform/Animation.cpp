/*
 * Makes animations from frame names or from frames already in hand; both ways end in
 * create_from_frames, which brings the values into range.
 */
#include "platform/Animation.h"

#include <cmath>

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"

namespace plat {

Animation* Animation::create(const std::vector<std::string>& names, double delay, int loops) {
    std::vector<const SpriteFrame*> frames;
    for (const auto& n : names) {
        const SpriteFrame* f = SpriteFrameCache::shared().find(n);
        if (!f) {
            log("animation", "missing sprite frame \"" + n + "\"");
            Director::instance().note_missing_asset(n);
            continue;
        }
        frames.push_back(f);
    }
    return create_from_frames(std::move(frames), delay, loops);
}

Animation* Animation::create_from_frames(std::vector<const SpriteFrame*> frames, double delay, int loops) {
    auto* a = new Animation();
    // Animate passes frames to the sprite without checking them, so nulls are dropped here.
    std::erase(frames, nullptr);
    a->frames_ = std::move(frames);
    a->delay_ = std::isfinite(delay) && delay > 0 ? delay : 0;
    // At least one loop keeps Animate's step total above zero whenever there are frames.
    a->loops_ = loops < 1 ? 1 : loops;
    a->drop_later();
    return a;
}

}  // namespace plat
