#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/Extent.h"
#include "platform/Handle.h"
#include "platform/Texture.h"

namespace plat {

// The engine's texture cache. Picture sizes come from the asset "images.json" (file name to
// [width, height]), read on first use; a picture not listed there is missing.
class TextureCache {
public:
    static constexpr float placeholder_side = 128;

    static TextureCache& instance();

    // The cached texture of that name, or null.
    Texture* find(const std::string& name) const;
    // The texture of a picture file, cached; a missing picture gives a fresh placeholder
    // (logged, listed as missing, not cached). Never null.
    Texture* load(const std::string& name);
    // Adds a texture decoded from image bytes (a PNG header gives the size); null when the
    // bytes are no image. An existing texture of that name is kept and returned.
    Texture* add_encoded(const std::string& name, std::string_view bytes);
    // Drops the textures nothing else holds; returns how many went.
    std::size_t drop_unused();
    // Switches nearest-pixel filtering on the cached texture of that name; false when absent.
    bool nearest(const std::string& name, bool on = true);
    std::size_t size() const { return textures_.size(); }

    // The pixel size of a listed picture.
    std::optional<Extent> picture_size(const std::string& name);
    bool picture_exists(const std::string& name) { return picture_size(name).has_value(); }

    // Forgets every texture and the picture list (read again on next use).
    void reset();

    // Width and height from the header of PNG bytes.
    static std::optional<Extent> png_size(std::string_view bytes);

private:
    TextureCache() = default;
    void load_picture_list();

    std::map<std::string, Handle<Texture>> textures_;
    std::map<std::string, Extent> pictures_;
    bool pictures_loaded_ = false;
};

}  // namespace plat
