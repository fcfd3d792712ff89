#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Pt.h"
#include "platform/Rgba.h"

namespace window {

// A rectangle in the render target's pixels: top-left corner, y down.
struct PixelBox {
    float x = 0;
    float y = 0;
    float w = 0;
    float h = 0;
    friend bool operator==(const PixelBox&, const PixelBox&) = default;
};

enum class DrawKind {
    fill,     // a convex polygon (a fan from its first point)
    outline,  // a closed line through the points
    line,     // two points
    text,     // a game text
    name,     // a node's name, small; shown only when names are on
};

// One thing to draw, in the render target's pixels (one per design unit, y down). Points live
// in DrawList::points, texts in DrawList::texts; clip indexes DrawList::clips, -1 for none.
struct DrawItem {
    DrawKind kind = DrawKind::fill;
    plat::Rgba color;
    int clip = -1;
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    // Texts: centred on `at` (names: their top-left corner at `at`), `size` pixels high, shrunk
    // to `max_width` pixels when wider (0: any width).
    std::uint32_t text_first = 0;
    std::uint32_t text_size = 0;
    plat::Pt at;
    float size = 0;
    float max_width = 0;
};

struct DrawList {
    std::vector<DrawItem> items;
    std::vector<plat::Pt> points;
    std::vector<PixelBox> clips;
    std::string texts;

    std::string_view text(const DrawItem& item) const { return std::string_view(texts).substr(item.text_first, item.text_size); }
    void clear() {
        items.clear();
        points.clear();
        clips.clear();
        texts.clear();
    }
};

}  // namespace window
