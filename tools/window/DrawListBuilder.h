#pragma once

#include <cstdint>
#include <string>
#include <typeinfo>
#include <utility>
#include <vector>

#include "DrawList.h"
#include "platform/Affine.h"
#include "platform/Extent.h"
#include "platform/Node.h"

namespace window {

// Walks a scene tree in the platform's draw order (children with z < 0, the node, the others)
// and lists what a window shows of it. The assets carry no art: each node kind is drawn as a
// box, a text or a marker. Kept between frames: it remembers the kind of each node class.
class DrawListBuilder {
public:
    struct Options {
        // The render target's size in pixels, which is the visible size in design units.
        plat::Extent target{480, 800};
        bool names = true;
    };

    // Replaces `out` with the tree under `root` (nothing for null).
    void build(const plat::Node* root, const Options& options, DrawList& out);
    // The director's running scene only.
    void build_running(const Options& options, DrawList& out);

    // The colour of a picture name: one name, one colour.
    static plat::Rgba picture_color(const std::string& picture);

    enum class Kind {
        plain, sprite, image_view, label, button, check_box, menu_item, loading_bar, progress_timer,
        touch_panel, scroll_view, clipping_node, draw_node, particles, skeleton,
    };

private:
    struct Frame {
        const plat::Node* node;
        plat::Affine world;
        int alpha;
        int clip;
        int child_clip;
        Kind kind;
        std::size_t next = 0;
        bool self_done = false;
    };

    Kind kind_of(const plat::Node* node);
    void push(const plat::Node* node, const plat::Affine& world, int alpha, int clip);
    void draw(const Frame& f);
    void draw_stencil_holes(const plat::Node* stencil, const plat::Affine& parent_world, int alpha, int clip);
    bool stencil_bounds(const plat::Node* stencil, const plat::Affine& parent_world, float box[4]);

    // Pixel point of a point of the node's content space.
    plat::Pt pixel(const plat::Affine& world, plat::Pt local) const;
    // The content box's four corners in pixels; false when degenerate or not finite.
    bool corners(const plat::Affine& world, plat::Extent size, plat::Pt out[4]) const;
    void box(const plat::Affine& world, plat::Extent size, plat::Rgba fill, plat::Rgba edge, int clip,
             const plat::Node* named);
    void polygon(DrawKind kind, const plat::Pt* points, std::size_t count, plat::Rgba color, int clip);
    void name(const plat::Node* node, plat::Pt at, int alpha, int clip);
    void text(const std::string& text, plat::Pt at, float size, float max_width, plat::Rgba color, int clip);
    int add_clip(int current, const float box[4]);

    Options options_;
    DrawList* out_ = nullptr;
    std::vector<Frame> stack_;
    std::vector<std::pair<const std::type_info*, Kind>> kinds_;  // a few classes: a scan is fastest
};

}  // namespace window
