#pragma once

#include <string>

#include "platform/Widget.h"

namespace plat {

// A picture widget of a layout (a file or a sprite frame); not touch-enabled unless set.
class ImageView : public Widget {
public:
    static ImageView* create(const std::string& picture = "");

    const std::string& picture() const { return picture_; }
    bool from_frame() const { return from_frame_; }
    // Shows a picture file, or a frame of the sprite-frame cache; the content size follows.
    void load_picture(const std::string& picture, bool frame = false);

private:
    std::string picture_;
    bool from_frame_ = false;
};

}  // namespace plat
