#pragma once

#include <string>

#include "platform/Widget.h"

namespace plat {

// A layout panel: a rectangle that may show a picture or colour. When touch-enabled it claims
// and swallows every touch inside it, so a full-screen one blocks the taps under a dialog.
// Anchor (0, 0) like a layout node.
class TouchPanel : public Widget {
public:
    TouchPanel() { set_anchor_point({0, 0}); }
    static TouchPanel* create() { return make<TouchPanel>(); }

    const std::string& picture() const { return picture_; }
    void set_picture(const std::string& picture) { picture_ = picture; }

private:
    std::string picture_;
};

}  // namespace plat
