/*
 * Gives a picture widget its name and content size from one of two sources, a texture file or the
 * shared sprite-frame cache.
 */
#include "platform/ImageView.h"

#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureCache.h"

namespace plat {

ImageView* ImageView::create(const std::string& picture) {
    ImageView* v = make<ImageView>();
    if (!picture.empty()) v->load_picture(picture);
    return v;
}

void ImageView::load_picture(const std::string& picture, bool frame) {
    // Stored before the lookup, so picture() still tells what was asked for when the frame is
    // missing.
    picture_ = picture;
    from_frame_ = frame;
    if (!frame) {
        set_content_size(TextureCache::instance().load(picture)->size());
        return;
    }
    if (const SpriteFrame* f = SpriteFrameCache::shared().find(picture)) {
        set_content_size(f->rect.size);
        return;
    }
    // A missing frame still gets a square placeholder size, so a size from an earlier picture does
    // not linger.
    log("image_view", "missing sprite frame \"" + picture + "\"");
    Director::instance().note_missing_asset(picture);
    set_content_size({TextureCache::placeholder_side, TextureCache::placeholder_side});
}

}  // namespace plat
