#include "platform/SpriteFrameCache.h"

namespace plat {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

const SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    const auto it = frames_.find(name);
    return it == frames_.end() ? nullptr : &it->second;
}

void SpriteFrameCache::add(const std::string& name) { frames_.try_emplace(name, SpriteFrame{name}); }

void SpriteFrameCache::remove_all() { frames_.clear(); }

}  // namespace plat
