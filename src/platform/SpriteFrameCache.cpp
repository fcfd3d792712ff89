/*
 * Keeps a map from frame names to texture regions and fills it from JSON sheets or direct add
 * calls. load_sheet reads the description, gets the texture through TextureCache, then checks and
 * stores the frames one by one. A frame from a sheet holds a handle on its texture, so the texture
 * lives at least as long as the frame.
 */
#include "platform/SpriteFrameCache.h"

#include "platform/Assets.h"
#include "platform/JsonValue.h"
#include "platform/TextureCache.h"

namespace plat {

SpriteFrameCache& SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return cache;
}

const SpriteFrame* SpriteFrameCache::find(const std::string& name) const {
    const auto it = frames_.find(name);
    // std::map does not move its elements, so this pointer stays good while other frames are added
    // or removed.
    return it == frames_.end() ? nullptr : &it->second;
}

void SpriteFrameCache::add(const std::string& name) { frames_.try_emplace(name, SpriteFrame{name, {}, {}}); }

void SpriteFrameCache::add(const std::string& name, Texture* texture, Box rect) {
    frames_.try_emplace(name, SpriteFrame{name, Handle<Texture>(texture), rect});
}

bool SpriteFrameCache::load_sheet(const std::string& sheet) {
    const std::string file = sheet + ".json";
    JsonValue root;
    if (!read_asset_json(file, root)) return false;
    const JsonValue* texture = root.is_object() ? root.find("texture") : nullptr;
    const JsonValue* frames = root.is_object() ? root.find("frames") : nullptr;
    if (!texture || !texture->is_string() || !frames || !frames->is_object()) {
        report_bad_asset(file, root.line, "", "expected {\"texture\": picture, \"frames\": {name: [x, y, w, h]}}");
        return false;
    }
    for (const auto& m : root.members) {
        if (m.key != "texture" && m.key != "frames") report_bad_asset(file, m.line, m.key, "unknown key");
    }
    Texture* tex = TextureCache::instance().load(texture->text);
    const Extent limit = tex->size();
    for (const auto& m : frames->members) {
        const JsonValue& v = m.value;
        // The count is tested first and guards the loop, so items is not indexed past its end.
        bool ok = v.is_array() && v.items.size() == 4;
        for (std::size_t i = 0; ok && i < 4; ++i) ok = v.items[i].is_number() && v.items[i].number >= 0 && v.items[i].number <= 1e6;
        // A placeholder's size says nothing about the real picture, so bounds are tested only for
        // a found texture: on one 256 wide, x 200 with width 64 gives 264 and the frame is
        // skipped.
        if (ok && !tex->placeholder()) {
            ok = v.items[0].number + v.items[2].number <= limit.width && v.items[1].number + v.items[3].number <= limit.height;
        }
        if (!ok) {
            report_bad_asset(file, m.line, m.key, "expected [x, y, width, height] inside the texture");
            continue;
        }
        Box rect{{static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number)},
                 {static_cast<float>(v.items[2].number), static_cast<float>(v.items[3].number)}};
        // A name already present, even from another sheet, keeps its first frame.
        frames_.try_emplace(m.key, SpriteFrame{m.key, Handle<Texture>(tex), rect});
    }
    return true;
}

bool SpriteFrameCache::remove(const std::string& name) { return frames_.erase(name) > 0; }

void SpriteFrameCache::remove_all() { frames_.clear(); }

}  // namespace plat
