#pragma once

#include <map>
#include <string>

#include "platform/SpriteFrame.h"

namespace plat {

// The engine's sprite-frame cache: the picture frames loaded so far, by name. One per
// process, used on the engine thread. Frame pointers stay valid until remove_all().
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // The frame of that name, or null when none is loaded.
    const SpriteFrame* find(const std::string& name) const;
    // Registers a frame; a name already present keeps its frame.
    void add(const std::string& name);
    void remove_all();

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame> frames_;
};

}  // namespace plat
