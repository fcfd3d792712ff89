/*
 * Makes sprites and switches what they show. The factories that take a picture end in one of three
 * init methods, which find a texture and then hand over to show, where texture, region and content
 * size change together. A failed lookup leads to a placeholder texture, so the init methods return
 * true in either case.
 */
#include "platform/Sprite.h"

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureCache.h"

namespace plat {

Sprite::Sprite() { set_anchor_point({0.5f, 0.5f}); }

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    Sprite* s = make<Sprite>();
    s->init_with_file(file);
    return s;
}

Sprite* Sprite::create_with_frame_name(const std::string& frame) {
    Sprite* s = make<Sprite>();
    s->init_with_frame_name(frame);
    return s;
}

Sprite* Sprite::create_with_frame(const SpriteFrame* frame) {
    Sprite* s = make<Sprite>();
    s->init_from_region(frame);
    return s;
}

void Sprite::show(Texture* texture, Box rect) {
    texture_ = texture;
    rect_ = rect;
    set_content_size(rect.size);
}

bool Sprite::init_with_file(const std::string& file) {
    Texture* t = TextureCache::instance().load(file);
    // A sprite is named by either a file or a frame, so setting one name clears the other.
    file_ = file;
    frame_.clear();
    show(t, {{0, 0}, t->size()});
    return true;
}

bool Sprite::init_with_frame_name(const std::string& frame) {
    const SpriteFrame* f = SpriteFrameCache::shared().find(frame);
    if (f) return init_from_region(f);
    log("sprite", "missing sprite frame \"" + frame + "\"");
    Director::instance().note_missing_asset(frame);
    auto* t = new Texture(frame, {TextureCache::placeholder_side, TextureCache::placeholder_side}, true);
    file_.clear();
    frame_ = frame;
    show(t, {{0, 0}, t->size()});
    // show has put the texture in texture_, so the reference from new is given up here and the
    // sprite's handle alone keeps it alive.
    t->release();
    return true;
}

bool Sprite::init_from_region(const SpriteFrame* frame) {
    if (!frame) {
        log("sprite", "null sprite frame: placeholder shown");
        auto* t = new Texture("", {TextureCache::placeholder_side, TextureCache::placeholder_side}, true);
        show(t, {{0, 0}, t->size()});
        t->release();
        return true;
    }
    file_.clear();
    frame_ = frame->name;
    show(frame->texture.get(), frame->rect);
    return true;
}

bool Sprite::exists(const std::string& file) { return TextureCache::instance().picture_exists(file); }

}  // namespace plat
