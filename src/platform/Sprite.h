#pragma once

#include <string>

#include "platform/Box.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/SpriteFrame.h"
#include "platform/Texture.h"

namespace plat {

// A picture on screen: a whole picture file or a region (a sprite frame) of a texture. Its
// content size is the region's size; anchor (0.5, 0.5). A missing picture or frame shows the
// 128 x 128 placeholder (logged, listed as missing); the sprite is still made.
class Sprite : public Node {
public:
    Sprite();

    // Made sprites (in the release pool, like make<T>()).
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* create_with_frame_name(const std::string& frame);
    static Sprite* create_with_frame(const SpriteFrame* frame);

    // For subclasses' own factories; true also when a placeholder had to be used.
    bool init_with_file(const std::string& file);
    bool init_with_frame_name(const std::string& frame);
    bool init_from_region(const SpriteFrame* frame);

    // Whether a picture file is among the assets.
    static bool exists(const std::string& file);

    // Shows another picture file or frame; the content size follows.
    void set_picture(const std::string& file) { init_with_file(file); }
    void set_frame(const SpriteFrame* frame) { init_from_region(frame); }
    void set_frame_name(const std::string& frame) { init_with_frame_name(frame); }

    // Shows only that region of the texture, in pixels; the content size follows.
    void set_texture_rect(Box rect) { show(texture_.get(), rect); }

    Texture* texture() const { return texture_.get(); }
    // The region of the texture shown, in pixels.
    Box rect() const { return rect_; }
    // The picture file, or "" for a frame.
    const std::string& file() const { return file_; }
    // The frame name, or "" for a picture file.
    const std::string& frame_name() const { return frame_; }
    bool placeholder() const { return !texture_ || texture_->placeholder(); }

private:
    void show(Texture* texture, Box rect);

    Handle<Texture> texture_;
    Box rect_;
    std::string file_;
    std::string frame_;
};

}  // namespace plat
