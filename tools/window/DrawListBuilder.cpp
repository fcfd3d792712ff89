/*
 * Flattens a node tree into pixel-space polygons, lines and texts whose order in the list is the
 * paint order. build() walks the tree with an explicit stack; push() settles a node's world
 * transform, opacity and clips as it is entered, and draw() emits the node's own shapes between
 * its negative-z children and the others. The helpers write through out_ and read options_, so
 * they work only while build() is running. A clip number indexes out_->clips; -1 means no clip and
 * -2 an empty one, under which nothing is emitted.
 */
#include "DrawListBuilder.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/DrawNode.h"
#include "platform/ImageView.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/MenuItem.h"
#include "platform/ParticleSystem.h"
#include "platform/ProgressTimer.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/TouchPanel.h"

namespace window {

using plat::Affine;
using plat::Extent;
using plat::Node;
using plat::Pt;
using plat::Rgba;

namespace {
constexpr float name_size = 10;
constexpr float min_text = 8;
constexpr float max_text = 64;
constexpr float marker = 6;           // half the side of a particle star, pixels
constexpr float skeleton_side = 40;   // a skeleton without a size, pixels
constexpr Rgba magenta{255, 0, 255, 255};
constexpr Rgba button_fill{70, 110, 170, 255};
constexpr Rgba disabled_fill{128, 128, 128, 255};
constexpr Rgba border{235, 235, 235, 255};
constexpr Rgba hole_edge{255, 230, 0, 255};

// Multiplies two 0-255 values with 255 standing for one: 110 at alpha 128 gives 55. It rounds
// down, so a faint colour can reach 0, and polygon() and text() then drop the item.
std::uint8_t times(int a, int b) { return static_cast<std::uint8_t>(a * b / 255); }

Rgba with_alpha(Rgba c, int alpha) {
    c.a = times(c.a, alpha);
    return c;
}

// Alpha is kept, so an edge fades together with the fill it is derived from.
Rgba darker(Rgba c) { return {static_cast<std::uint8_t>(c.r / 2), static_cast<std::uint8_t>(c.g / 2),
                              static_cast<std::uint8_t>(c.b / 2), c.a}; }

bool finite(Pt p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// Lengths of the transform's axes: the world scale along x and y.
float scale_x(const Affine& m) { return std::sqrt(m.a * m.a + m.b * m.b); }
float scale_y(const Affine& m) { return std::sqrt(m.c * m.c + m.d * m.d); }

// The box holds min x, min y, max x, max y. Callers start it at +inf, +inf, -inf, -inf, so the
// first point sets all four sides.
void grow(float box[4], Pt p) {
    box[0] = std::min(box[0], p.x);
    box[1] = std::min(box[1], p.y);
    box[2] = std::max(box[2], p.x);
    box[3] = std::max(box[3], p.y);
}
}  // namespace

// An FNV-1a hash of the name's bytes, so a picture keeps its colour between runs without any
// table. Different names may still share a colour.
Rgba DrawListBuilder::picture_color(const std::string& picture) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : picture) h = (h ^ c) * 16777619u;
    // Folds high bits into the low ones, because red is taken from the lowest seven bits.
    h ^= h >> 15;
    // Each channel lands in 70..197, which leaves darker() a visibly different edge of 35..98.
    return {static_cast<std::uint8_t>(70 + (h & 0x7f)), static_cast<std::uint8_t>(70 + ((h >> 8) & 0x7f)),
            static_cast<std::uint8_t>(70 + ((h >> 16) & 0x7f)), 255};
}

// Looks the node's dynamic class up in kinds_ and runs the chain of as<> tests only on the first
// meeting. Keeping the type_info's address is sound because such objects live until the program
// ends. The node must not be null.
DrawListBuilder::Kind DrawListBuilder::kind_of(const Node* node) {
    const std::type_info& type = typeid(*node);
    for (const auto& [known, kind] : kinds_) {
        if (*known == type) return kind;
    }
    // Most specific first: several kinds are widgets.
    Kind k = Kind::plain;
    if (node->as<plat::ScrollView>()) k = Kind::scroll_view;
    else if (node->as<plat::TouchPanel>()) k = Kind::touch_panel;
    else if (node->as<plat::LoadingBar>()) k = Kind::loading_bar;
    else if (node->as<plat::ImageView>()) k = Kind::image_view;
    else if (node->as<plat::Button>()) k = Kind::button;
    else if (node->as<plat::CheckBox>()) k = Kind::check_box;
    else if (node->as<plat::MenuItem>()) k = Kind::menu_item;
    else if (node->as<plat::ProgressTimer>()) k = Kind::progress_timer;
    else if (node->as<plat::Sprite>()) k = Kind::sprite;
    else if (node->as<plat::Label>()) k = Kind::label;
    else if (node->as<plat::ClippingNode>()) k = Kind::clipping_node;
    else if (node->as<plat::DrawNode>()) k = Kind::draw_node;
    else if (node->as<plat::ParticleSystem>()) k = Kind::particles;
    else if (node->as<plat::Skeleton>()) k = Kind::skeleton;
    // A class that matched nothing is stored as plain too, so the whole chain is not repeated for
    // it.
    kinds_.emplace_back(&type, k);
    return k;
}

// A null scene needs no check here, since build() turns it into an empty list.
void DrawListBuilder::build_running(const Options& options, DrawList& out) {
    build(plat::Director::instance().running_scene(), options, out);
}

// Depth-first without recursion: each frame remembers its next child and whether the node itself
// is drawn. With children at z -1, 0 and 2 the order is child -1 and its subtree, the node, child
// 0, child 2. This counts on children() listing the negative z values first.
void DrawListBuilder::build(const Node* root, const Options& options, DrawList& out) {
    out.clear();
    options_ = options;
    out_ = &out;
    stack_.clear();
    if (root != nullptr && root->visible()) push(root, root->to_parent_transform(), root->opacity(), -1);
    while (!stack_.empty()) {
        const std::size_t top = stack_.size() - 1;
        const std::vector<Node*>& children = stack_[top].node->children();
        bool descended = false;
        while (stack_[top].next < children.size()) {
            const Node* child = children[stack_[top].next];
            // The first child with z >= 0 triggers the node's own drawing, even if that child is
            // invisible. The child is not consumed: the loop comes back to the same index with
            // self_done set.
            if (!stack_[top].self_done && child->local_z_order() >= 0) {
                stack_[top].self_done = true;
                draw(stack_[top]);
                continue;
            }
            // Advanced before the skips and before push(), so the walk resumes at the next sibling
            // once this child's frame is popped.
            ++stack_[top].next;
            if (!child->visible()) continue;
            // Opacity multiplies down the tree: 128 under 128 gives 64. At 0 the child's whole
            // subtree is left out, since nothing below it could be visible either.
            const int alpha = stack_[top].alpha * child->opacity() / 255;
            if (alpha == 0) continue;
            // Copies: push() may move the stack.
            const Affine world = stack_[top].world * child->to_parent_transform();
            const int clip = stack_[top].child_clip;
            // push() may decline the child, as under an empty clip. The outer loop then finds the
            // same frame on top and goes on with its next child.
            push(child, world, alpha, clip);
            descended = true;
            break;
        }
        if (descended) continue;
        // Reached undrawn by nodes without children and by those whose children all have negative
        // z.
        if (!stack_[top].self_done) draw(stack_[top]);
        stack_.pop_back();
    }
    // The list belongs to the caller, so the pointer is not kept past the walk.
    out_ = nullptr;
}

// Stacks a frame with two clips: the one handed down, which applies to the node's own shapes, and
// the one its children get. That way a scroll view's outline is not cut by its own box.
void DrawListBuilder::push(const Node* node, const Affine& world, int alpha, int clip) {
    if (alpha <= 0) return;
    const Kind kind = kind_of(node);
    int child_clip = clip;
    if (clip == -2) return;  // inside an empty clip: nothing of it shows
    if (kind == Kind::scroll_view) {
        Pt c[4];
        float b[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        // Clips are upright boxes, so a rotated view clips its children to the bounding box of its
        // four corners, which is larger than the view itself.
        if (corners(world, node->content_size(), c)) {
            for (Pt p : c) grow(b, p);
            child_clip = add_clip(clip, b);
        } else {
            // Without a usable area the children are refused one by one as they come up, while the
            // view's own frame is still stacked.
            child_clip = -2;
        }
    } else if (kind == Kind::clipping_node) {
        const auto* clipping = static_cast<const plat::ClippingNode*>(node);
        float b[4] = {INFINITY, INFINITY, -INFINITY, -INFINITY};
        // An inverted clipper lets its children keep the incoming clip, because a box cannot
        // describe everything outside a shape; draw() outlines its stencil instead. One without a
        // stencil does not clip at all.
        if (!clipping->inverted() && clipping->stencil() != nullptr) {
            child_clip = stencil_bounds(clipping->stencil(), world, b) ? add_clip(clip, b) : -2;
        }
    }
    stack_.push_back({node, world, alpha, clip, child_clip, kind});
}

// Stores the overlap of b with the current clip, so an item needs a single index however deeply
// clips nest. A current box from 0,0 to 100,100 and b from 50,50 to 200,80 give x 50, y 50, w 50,
// h 30.
int DrawListBuilder::add_clip(int current, const float b[4]) {
    float x0 = b[0], y0 = b[1], x1 = b[2], y1 = b[3];
    if (current >= 0) {
        // This refers into clips, so it must not be used after the push_back below, which may move
        // the array.
        const PixelBox& c = out_->clips[static_cast<std::size_t>(current)];
        x0 = std::max(x0, c.x);
        y0 = std::max(y0, c.y);
        x1 = std::min(x1, c.x + c.w);
        y1 = std::min(y1, c.y + c.h);
    }
    // Written as a negation so that NaN sides count as empty too, along with boxes that merely
    // touch.
    if (!(x1 > x0 && y1 > y0)) return -2;
    out_->clips.push_back({x0, y0, x1 - x0, y1 - y0});
    return static_cast<int>(out_->clips.size() - 1);
}

// The pixel hull of a stencil's tree: the content boxes of its nodes and the shapes of its draw
// nodes. False when it covers nothing.
bool DrawListBuilder::stencil_bounds(const Node* stencil, const Affine& parent_world, float b[4]) {
    // For the stencil's root this means an empty clip, so the clipper's children vanish along with
    // it.
    if (!stencil->visible()) return false;
    const Affine world = parent_world * stencil->to_parent_transform();
    Pt c[4];
    if (corners(world, stencil->content_size(), c)) {
        for (Pt p : c) grow(b, p);
    }
    if (const auto* d = stencil->as<plat::DrawNode>()) {
        for (const auto& shape : d->shapes()) {
            for (Pt p : shape.points) {
                const Pt q = pixel(world, p);
                // One infinite coordinate would stretch the hull without limit, so such points are
                // passed over.
                if (finite(q)) grow(b, q);
            }
        }
    }
    // The results can be ignored: every level grows the same box, and the test below judges the
    // total.
    for (const Node* child : stencil->children()) stencil_bounds(child, world, b);
    return b[2] > b[0] && b[3] > b[1];
}

// Takes the same path through the stencil as stencil_bounds(), but outlines each box and shape
// instead of merging them. parent_world is the clipper's own world transform, and the clipper's
// alpha is used for the whole stencil.
void DrawListBuilder::draw_stencil_holes(const Node* stencil, const Affine& parent_world, int alpha, int clip) {
    if (!stencil->visible()) return;
    const Affine world = parent_world * stencil->to_parent_transform();
    Pt c[4];
    if (corners(world, stencil->content_size(), c)) polygon(DrawKind::outline, c, 4, with_alpha(hole_edge, alpha), clip);
    if (const auto* d = stencil->as<plat::DrawNode>()) {
        for (const auto& shape : d->shapes()) {
            std::vector<Pt> ps;
            for (Pt p : shape.points) ps.push_back(pixel(world, p));
            if (ps.size() >= 2) polygon(DrawKind::outline, ps.data(), ps.size(), with_alpha(hole_edge, alpha), clip);
        }
    }
    for (const Node* child : stencil->children()) draw_stencil_holes(child, world, alpha, clip);
}

// Scene y runs up and pixel y down: in a target 800 high, scene y 100 becomes pixel row 700. This
// is the one place where the flip happens, so points that have been through it must not be passed
// in again.
Pt DrawListBuilder::pixel(const Affine& world, Pt local) const {
    const Pt w = world.apply(local);
    return {w.x, options_.target.height - w.y};
}

// The order is bottom-left, bottom-right, top-right, top-left in content space, which is why
// callers hang names on c[3]. On false, out may be unset or partly filled and must not be read.
bool DrawListBuilder::corners(const Affine& world, Extent size, Pt out[4]) const {
    if (!(size.width > 0) || !(size.height > 0)) return false;
    out[0] = pixel(world, {0, 0});
    out[1] = pixel(world, {size.width, 0});
    out[2] = pixel(world, {size.width, size.height});
    out[3] = pixel(world, {0, size.height});
    for (int i = 0; i < 4; ++i) {
        if (!finite(out[i])) return false;
    }
    // The cross product of two adjacent edges is the box's area in square pixels. Near zero the
    // transform has squashed it to a line; taking the absolute value lets mirrored boxes through.
    const float cross = (out[1].x - out[0].x) * (out[3].y - out[0].y) - (out[1].y - out[0].y) * (out[3].x - out[0].x);
    return std::fabs(cross) > 1e-6f;
}

// Copies the points, so callers may pass local arrays, though not a range inside out_->points,
// which the insert may move. Nothing is added for a transparent colour or no points.
void DrawListBuilder::polygon(DrawKind kind, const Pt* points, std::size_t count, Rgba color, int clip) {
    if (color.a == 0 || count == 0) return;
    DrawItem item;
    item.kind = kind;
    item.color = color;
    item.clip = clip;
    // Read before the insert, while the size is still the index of the first new point. An index
    // stays right when the array grows later.
    item.first = static_cast<std::uint32_t>(out_->points.size());
    item.count = static_cast<std::uint32_t>(count);
    out_->points.insert(out_->points.end(), points, points + count);
    out_->items.push_back(item);
}

// All texts share one string without separators; each item finds its part by byte offset and byte
// length.
void DrawListBuilder::text(const std::string& s, Pt at, float size, float max_width, Rgba color, int clip) {
    if (s.empty() || color.a == 0 || !finite(at)) return;
    DrawItem item;
    item.kind = DrawKind::text;
    item.color = color;
    item.clip = clip;
    item.text_first = static_cast<std::uint32_t>(out_->texts.size());
    item.text_size = static_cast<std::uint32_t>(s.size());
    out_->texts += s;
    item.at = at;
    item.size = size;
    item.max_width = max_width;
    out_->items.push_back(item);
}

// Names fade with their node: alpha 220 at node alpha 128 becomes 110. max_width stays 0, so a
// long name is not shrunk to its box.
void DrawListBuilder::name(const Node* node, Pt at, int alpha, int clip) {
    if (!options_.names || node->name().empty() || !finite(at)) return;
    DrawItem item;
    item.kind = DrawKind::name;
    item.color = with_alpha({255, 255, 255, 220}, alpha);
    item.clip = clip;
    item.text_first = static_cast<std::uint32_t>(out_->texts.size());
    item.text_size = static_cast<std::uint32_t>(node->name().size());
    out_->texts += node->name();
    item.at = at;
    item.size = name_size;
    out_->items.push_back(item);
}

// A degenerate box draws nothing, not even the name. The name takes its alpha from the edge
// colour, so the edge has to carry the node's opacity.
void DrawListBuilder::box(const Affine& world, Extent size, Rgba fill, Rgba edge, int clip, const Node* named) {
    Pt c[4];
    if (!corners(world, size, c)) return;
    polygon(DrawKind::fill, c, 4, fill, clip);
    polygon(DrawKind::outline, c, 4, edge, clip);
    if (named != nullptr) {
        // The smallest x and y are taken separately, so for a rotated box this is the corner of
        // its bounding box and may lie outside the shape.
        Pt top_left{std::min({c[0].x, c[1].x, c[2].x, c[3].x}), std::min({c[0].y, c[1].y, c[2].y, c[3].y})};
        name(named, top_left, edge.a, clip);
    }
}

// The static casts rely on f.kind coming from kind_of(), which tested for that very type. Shapes
// are emitted from back to front, fills before the lines, titles and names that lie on them.
void DrawListBuilder::draw(const Frame& f) {
    const Node* node = f.node;
    const Affine& w = f.world;
    const int a = f.alpha;
    const int clip = f.clip;
    if (clip == -2) return;
    const Extent size = node->content_size();
    Pt c[4];
    switch (f.kind) {
        case Kind::plain:
            // A node without a size gets its name at its origin, as the anchor offset is then
            // zero.
            name(node, pixel(w, {node->anchor_point().x * size.width, node->anchor_point().y * size.height}), a, clip);
            return;
        case Kind::sprite: {
            const auto* s = static_cast<const plat::Sprite*>(node);
            if (s->placeholder()) {
                box(w, size, with_alpha(magenta, a), with_alpha(darker(magenta), a), clip, node);
                // box() does not tell whether it drew, so the corners are worked out again before
                // the two diagonals are crossed over it.
                if (corners(w, size, c)) {
                    const Pt d1[2] = {c[0], c[2]};
                    const Pt d2[2] = {c[1], c[3]};
                    polygon(DrawKind::line, d1, 2, with_alpha({0, 0, 0, 255}, a), clip);
                    polygon(DrawKind::line, d2, 2, with_alpha({0, 0, 0, 255}, a), clip);
                }
            } else {
                // The frame name goes first, so frames cut from one image file can be told apart
                // by colour.
                const Rgba col = picture_color(s->frame_name().empty() ? s->file() : s->frame_name());
                box(w, size, with_alpha(col, a), with_alpha(darker(col), a), clip, node);
            }
            return;
        }
        case Kind::image_view: {
            const Rgba col = picture_color(static_cast<const plat::ImageView*>(node)->picture());
            box(w, size, with_alpha(col, a), with_alpha(darker(col), a), clip, node);
            return;
        }
        case Kind::label: {
            const auto* l = static_cast<const plat::Label*>(node);
            const float sy = scale_y(w);
            // Without this test a label scaled to nothing would be raised to min_text below and
            // still show.
            if (!(sy > 0) || !(scale_x(w) > 0)) return;
            // The text height follows the world scale within 8..64 pixels: a height of 20 at scale
            // 2 gives 40, a height of 3 at scale 1 gives 8. Text raised that way is still held to
            // the label's width by max_width.
            const float px = std::clamp(size.height * sy, min_text, max_text);
            text(l->text(), pixel(w, {size.width / 2, size.height / 2}), px, size.width * scale_x(w),
                 with_alpha(node->color(), a), clip);
            return;
        }
        case Kind::button:
        case Kind::check_box:
        case Kind::menu_item: {
            bool enabled = true;
            // Menu items have their own enabled flag while buttons and check boxes use Widget's,
            // so the cast depends on the kind.
            if (f.kind == Kind::menu_item) enabled = static_cast<const plat::MenuItem*>(node)->enabled();
            else enabled = static_cast<const plat::Widget*>(node)->enabled();
            box(w, size, with_alpha(enabled ? button_fill : disabled_fill, a), with_alpha(border, a), clip, node);
            if (f.kind == Kind::button && scale_y(w) > 0) {
                // The title takes half the button's height: 60 pixels give 30.
                const float px = std::clamp(size.height * scale_y(w) * 0.5f, min_text, max_text);
                text(static_cast<const plat::Button*>(node)->title(), pixel(w, {size.width / 2, size.height / 2}), px,
                     size.width * scale_x(w), with_alpha(border, a), clip);
            }
            if (f.kind == Kind::check_box && static_cast<const plat::CheckBox*>(node)->checked() &&
                corners(w, size, c)) {
                // Content y runs up, so the stroke goes from the left down to the low middle point
                // and then up to the right. A line item holds two points, hence two items sharing
                // tick[1].
                const Pt tick[3] = {pixel(w, {size.width * 0.2f, size.height * 0.5f}),
                                    pixel(w, {size.width * 0.45f, size.height * 0.2f}),
                                    pixel(w, {size.width * 0.8f, size.height * 0.85f})};
                polygon(DrawKind::line, tick, 2, with_alpha(border, a), clip);
                polygon(DrawKind::line, tick + 1, 2, with_alpha(border, a), clip);
            }
            return;
        }
        case Kind::loading_bar:
        case Kind::progress_timer: {
            float percent = 0;
            bool from_right = false;
            bool vertical = false;
            bool radial = false;
            bool reverse = false;
            std::string picture;
            // Both bar classes are reduced to the same few values here, so the drawing below does
            // not need to know which one it has.
            if (f.kind == Kind::loading_bar) {
                const auto* b = static_cast<const plat::LoadingBar*>(node);
                percent = b->percent();
                from_right = b->direction() == plat::LoadingBar::Direction::right;
                picture = b->picture();
            } else {
                const auto* p = static_cast<const plat::ProgressTimer*>(node);
                percent = p->percentage();
                radial = p->type() == plat::ProgressTimer::Type::radial;
                // A change rate of zero along x is read as a bar that grows in height.
                vertical = p->bar_change_rate().x == 0;
                reverse = p->reverse();
                if (p->sprite()) picture = p->sprite()->frame_name().empty() ? p->sprite()->file() : p->sprite()->frame_name();
            }
            const Rgba col = with_alpha(picture_color(picture), a);
            if (!corners(w, size, c)) return;
            polygon(DrawKind::outline, c, 4, with_alpha(border, a), clip);
            const float part = percent / 100;
            if (part <= 0) {
                // nothing filled
            } else if (radial) {
                // A pie from twelve o'clock, clockwise (reversed: the other way).
                std::vector<Pt> pie{pixel(w, {size.width / 2, size.height / 2})};
                // One segment for every ten degrees: 25 percent gives 9 steps, so 10 rim points
                // plus the centre.
                const int steps = std::max(1, static_cast<int>(std::ceil(part * 36)));
                for (int i = 0; i <= steps; ++i) {
                    // With sine on x and cosine on y, angle 0 is the top middle and growing angles
                    // run clockwise; negating the sine mirrors the pie. The rim is the ellipse
                    // that fits the content box.
                    const float t = part * 2 * static_cast<float>(M_PI) * static_cast<float>(i) / static_cast<float>(steps);
                    const float s = reverse ? -std::sin(t) : std::sin(t);
                    pie.push_back(pixel(w, {size.width / 2 * (1 + s), size.height / 2 * (1 + std::cos(t))}));
                }
                // Drawn as a fan from its first point, the centre, which covers a pie of any angle.
                polygon(DrawKind::fill, pie.data(), pie.size(), col, clip);
            } else {
                // For a width of 200 at 25 percent the bar spans x 0..50, or 150..200 from the
                // right. A vertical bar grows from the bottom.
                Pt lo{0, 0}, hi{size.width, size.height};
                if (vertical) hi.y = size.height * part;
                else if (from_right) lo.x = size.width * (1 - part);
                else hi.x = size.width * part;
                // The corners go round the rectangle, as a fan needs; crossing the order would
                // fold the shape.
                const Pt bar[4] = {pixel(w, lo), pixel(w, {hi.x, lo.y}), pixel(w, hi), pixel(w, {lo.x, hi.y})};
                polygon(DrawKind::fill, bar, 4, col, clip);
            }
            name(node, c[3], a, clip);
            return;
        }
        case Kind::touch_panel:
            if (static_cast<const plat::TouchPanel*>(node)->touch_enabled()) {
                // The edge is fully transparent, so polygon() drops the outline. box() would give
                // the name that same zero alpha, which is why none is passed and the name is added
                // after the branches.
                box(w, size, {0, 0, 0, times(110, a)}, {0, 0, 0, 0}, clip, nullptr);
            } else {
                if (corners(w, size, c)) polygon(DrawKind::outline, c, 4, with_alpha({160, 160, 160, 255}, a), clip);
            }
            if (corners(w, size, c)) name(node, c[3], a, clip);
            return;
        case Kind::scroll_view:
            if (corners(w, size, c)) {
                polygon(DrawKind::outline, c, 4, with_alpha({200, 200, 200, 255}, a), clip);
                name(node, c[3], a, clip);
            }
            return;
        case Kind::clipping_node: {
            const auto* clipping = static_cast<const plat::ClippingNode*>(node);
            // The children of an inverted clipper are not cut, so these outlines are what marks
            // the holes.
            if (clipping->inverted() && clipping->stencil() != nullptr) draw_stencil_holes(clipping->stencil(), w, a, clip);
            name(node, pixel(w, {}), a, clip);
            return;
        }
        case Kind::draw_node:
            for (const auto& shape : static_cast<const plat::DrawNode*>(node)->shapes()) {
                const Rgba col = with_alpha(shape.color, a);
                using K = plat::DrawNode::Kind;
                if (shape.kind == K::rect || shape.kind == K::solid_rect) {
                    if (shape.points.size() < 2) continue;
                    // Two opposite corners are widened to four in content space before mapping, so
                    // the rectangle turns with its node.
                    const Pt p = shape.points[0], q = shape.points[1];
                    const Pt r[4] = {pixel(w, p), pixel(w, {q.x, p.y}), pixel(w, q), pixel(w, {p.x, q.y})};
                    polygon(shape.kind == K::rect ? DrawKind::outline : DrawKind::fill, r, 4, col, clip);
                } else if (shape.kind == K::dot) {
                    if (shape.points.empty() || !(shape.radius > 0)) continue;
                    Pt ring[12];
                    for (int i = 0; i < 12; ++i) {
                        // Twelve points, 30 degrees apart, are placed in content space, so an
                        // uneven scale turns the dot into an ellipse.
                        const float t = static_cast<float>(i) * static_cast<float>(M_PI) / 6;
                        ring[i] = pixel(w, {shape.points[0].x + shape.radius * std::cos(t),
                                            shape.points[0].y + shape.radius * std::sin(t)});
                    }
                    polygon(DrawKind::fill, ring, 12, col, clip);
                } else if (shape.kind == K::line) {
                    if (shape.points.size() < 2) continue;
                    const Pt l[2] = {pixel(w, shape.points[0]), pixel(w, shape.points[1])};
                    polygon(DrawKind::line, l, 2, col, clip);
                } else if (shape.points.size() >= 3) {
                    std::vector<Pt> ps;
                    ps.reserve(shape.points.size());
                    for (Pt p : shape.points) ps.push_back(pixel(w, p));
                    polygon(DrawKind::fill, ps.data(), ps.size(), col, clip);
                }
            }
            return;
        case Kind::particles: {
            const auto& s = static_cast<const plat::ParticleSystem*>(node)->settings();
            // Clamped before the cast, since a float outside the byte's range has no defined
            // conversion. A channel of 0.5 becomes 127.
            const Rgba col = with_alpha({static_cast<std::uint8_t>(std::clamp(s.start_color.r, 0.0f, 1.0f) * 255),
                                         static_cast<std::uint8_t>(std::clamp(s.start_color.g, 0.0f, 1.0f) * 255),
                                         static_cast<std::uint8_t>(std::clamp(s.start_color.b, 0.0f, 1.0f) * 255), 255},
                                        a);
            const Pt o = pixel(w, {node->anchor_point().x * size.width, node->anchor_point().y * size.height});
            if (!finite(o)) return;
            // One star stands for the whole system and keeps its pixel size at any scale. The
            // factor 0.7 makes the diagonal arms about as long as the straight ones: 4.2 by 4.2 is
            // 5.9 pixels.
            const Pt star[3][2] = {{{o.x - marker, o.y}, {o.x + marker, o.y}},
                                   {{o.x - marker * 0.7f, o.y - marker * 0.7f}, {o.x + marker * 0.7f, o.y + marker * 0.7f}},
                                   {{o.x - marker * 0.7f, o.y + marker * 0.7f}, {o.x + marker * 0.7f, o.y - marker * 0.7f}}};
            for (const auto& l : star) polygon(DrawKind::line, l, 2, col, clip);
            const Pt v[2] = {{o.x, o.y - marker}, {o.x, o.y + marker}};
            polygon(DrawKind::line, v, 2, col, clip);
            return;
        }
        case Kind::skeleton: {
            const auto* s = static_cast<const plat::Skeleton*>(node);
            const Rgba edge = with_alpha({120, 220, 120, 255}, a);
            Pt centre;
            if (corners(w, size, c)) {
                polygon(DrawKind::outline, c, 4, edge, clip);
                centre = pixel(w, {size.width / 2, size.height / 2});
                name(node, c[3], a, clip);
            } else {
                const Pt o = pixel(w, {});
                if (!finite(o)) return;
                const float h = skeleton_side / 2;
                // Built directly in pixels around the origin, so the node's scale does not change
                // it. Here y already runs down, which makes sq[0] the top-left corner, where the
                // sized case uses c[3].
                const Pt sq[4] = {{o.x - h, o.y - h}, {o.x + h, o.y - h}, {o.x + h, o.y + h}, {o.x - h, o.y + h}};
                polygon(DrawKind::outline, sq, 4, edge, clip);
                centre = o;
                name(node, sq[0], a, clip);
            }
            // The animation's name is centred at 10 pixels high with no width limit, since a
            // skeleton may have no box to fit it in.
            if (s->current() != nullptr) text(s->current()->animation, centre, min_text + 2, 0, edge, clip);
            return;
        }
    }
}

}  // namespace window
