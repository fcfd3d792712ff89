/*
 * Hands out shared textures by name, knowing only their pixel sizes. load takes a size from the
 * picture list, which is read on first need, while add_encoded takes it from the header of PNG
 * bytes; both look in textures_ first and store there what they make. When no size can be found,
 * load gives a fresh placeholder and add_encoded gives null.
 */
#include "platform/TextureCache.h"

#include "platform/Assets.h"
#include "platform/Director.h"
#include "platform/EngineThread.h"
#include "platform/Files.h"
#include "platform/JsonValue.h"
#include "platform/Log.h"

namespace plat {

namespace {
constexpr const char* picture_list = "images.json";

bool side_ok(const JsonValue& v) { return v.is_number() && v.number >= 0 && v.number <= 1e6; }
}  // namespace

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::load_picture_list() {
    if (pictures_loaded_) return;
    // Set before reading, so a missing or broken list is tried once and not on each lookup; reset
    // clears the flag.
    pictures_loaded_ = true;
    JsonValue root;
    if (!read_asset_json(picture_list, root)) return;
    if (!root.is_object()) {
        report_bad_asset(picture_list, root.line, "", "expected an object of picture sizes");
        return;
    }
    for (const auto& m : root.members) {
        const JsonValue& v = m.value;
        if (!v.is_array() || v.items.size() != 2 || !side_ok(v.items[0]) || !side_ok(v.items[1])) {
            report_bad_asset(picture_list, m.line, m.key, "expected [width, height] of 0 to 1000000");
            continue;
        }
        pictures_[m.key] = {static_cast<float>(v.items[0].number), static_cast<float>(v.items[1].number)};
    }
}

std::optional<Extent> TextureCache::picture_size(const std::string& name) {
    load_picture_list();
    auto it = pictures_.find(name);
    if (it == pictures_.end()) return std::nullopt;
    return it->second;
}

Texture* TextureCache::find(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

Texture* TextureCache::load(const std::string& name) {
    PLAT_ENGINE_THREAD();
    if (Texture* t = find(name)) return t;
    const bool plain = Files::is_plain_path(name);
    if (plain) {
        if (auto size = picture_size(name)) {
            Handle<Texture> t(new Texture(name, *size));
            // A new texture starts with one reference and the handle adds a second. Releasing the
            // first leaves ownership to the handles, and after the return the one in the map
            // remains.
            t->release();
            textures_[name] = t;
            return t.get();
        }
    }
    log("texture", (plain ? "missing picture " : "refused picture name ") + std::string("\"") + name + "\"");
    Director::instance().note_missing_asset(name);
    auto* t = new Texture(name, {placeholder_side, placeholder_side}, true);
    // Not stored in textures_, so the caller must take a handle to keep it beyond the release
    // pool, and the next load of this name searches again.
    t->drop_later();
    return t;
}

std::optional<Extent> TextureCache::png_size(std::string_view b) {
    static constexpr unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the 8-byte signature, the first chunk's length and type (4 each), and the
    // width and height (4 each).
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i) {
        if (static_cast<unsigned char>(b[static_cast<std::size_t>(i)]) != signature[i]) return std::nullopt;
    }
    if (b.substr(12, 4) != "IHDR") return std::nullopt;
    auto be32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        // The cast stops a signed char from filling the high bits. Bytes 0, 0, 1, 44 give 1 * 256
        // + 44 = 300.
        for (std::size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
        return v;
    };
    const std::uint32_t w = be32(16), h = be32(20);
    if (w == 0 || h == 0 || w > 1'000'000 || h > 1'000'000) return std::nullopt;
    return Extent{static_cast<float>(w), static_cast<float>(h)};
}

Texture* TextureCache::add_encoded(const std::string& name, std::string_view bytes) {
    PLAT_ENGINE_THREAD();
    if (Texture* t = find(name)) return t;
    auto size = png_size(bytes);
    if (!size) {
        log("texture", "\"" + name + "\": bytes are not a PNG image");
        return nullptr;
    }
    Handle<Texture> t(new Texture(name, *size));
    t->release();
    textures_[name] = t;
    return t.get();
}

std::size_t TextureCache::drop_unused() {
    std::size_t n = 0;
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A count of 1 is the cache's own handle, so nothing else holds the texture.
        if (it->second->reference_count() == 1) {
            it = textures_.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

bool TextureCache::nearest(const std::string& name, bool on) {
    Texture* t = find(name);
    if (t) t->set_nearest(on);
    return t != nullptr;
}

void TextureCache::reset() {
    // Only the cache's handles go: a texture held elsewhere lives on, but a later load makes a new
    // object for its name.
    textures_.clear();
    pictures_.clear();
    pictures_loaded_ = false;
}

}  // namespace plat
