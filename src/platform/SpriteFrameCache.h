#pragma once

#include <map>
#include <string>

#include "platform/SpriteFrame.h"

namespace plat {

// The engine's sprite-frame cache: the picture frames loaded so far, by name. One per
// process, used on the engine thread. Frame pointers stay valid until remove_all(). Lookups
// are strict: a frame is there only when a sheet (or a caller) added it.
class SpriteFrameCache {
public:
    static SpriteFrameCache& shared();

    // The frame of that name, or null when none is loaded.
    const SpriteFrame* find(const std::string& name) const;
    // Registers a frame; a name already present keeps its frame.
    void add(const std::string& name);
    void add(const std::string& name, Texture* texture, Box rect);
    // Loads the sheet description `sheet` + ".json" ("tex/particle_tex.plist" reads
    // "tex/particle_tex.plist.json"): its texture and its frames. False (logged, listed as
    // missing or broken) when the description cannot be read; bad frame entries are skipped.
    bool load_sheet(const std::string& sheet);
    // Forgets one frame (its pointer goes invalid); false when none of that name is loaded.
    bool remove(const std::string& name);
    void remove_all();
    std::size_t size() const { return frames_.size(); }

private:
    SpriteFrameCache() = default;

    std::map<std::string, SpriteFrame> frames_;
};

}  // namespace plat
