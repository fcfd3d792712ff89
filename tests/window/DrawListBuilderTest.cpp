/*
 * Builds small node trees by hand and checks the flat list of draw items made from them: order,
 * corners, opacity, clips, text size and colours. Each test makes a tree, holds its root in a
 * handle, builds the list and then picks items out by kind or by node name. The builder and the
 * list are shared within a test, and each build replaces what the list held, so results must be
 * read before the next build. Expected positions are pixels with y down, while nodes are placed
 * with y up.
 */
#include "DrawListBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../platform/Headless.h"
#include "platform/Button.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"

using plat::Extent;
using plat::Node;
using plat::Pt;
using window::DrawItem;
using window::DrawKind;
using window::DrawList;
using window::DrawListBuilder;

namespace {
// Height of the 480 x 800 view the lists are built for. A world y becomes the pixel y H - y, so
// 120 becomes 680.
constexpr float H = 800;

class DrawListTest : public ::testing::Test {
protected:
    // Declared first, so it is set up before the builder and outlives it. Nodes held by handles in
    // a test body are released earlier still.
    plat::testing::Headless headless;
    DrawListBuilder builder;
    DrawList list;

    // A sprite whose size is set by the test, not taken from its picture. With no parent the
    // caller must keep the node in a handle, as the tests do for their roots.
    Node* box(const std::string& name, Extent size, Node* parent, int z = 0) {
        Node* n = plat::Sprite::create("pic/pic_128.png");
        n->set_name(name);
        n->set_content_size(size);
        if (parent) parent->add_child(n, z);
        return n;
    }
    // Names are on by default because order() and the clip lookup find nodes through their name
    // items.
    const DrawList& build(const Node* root, bool names = true) {
        builder.build(root, {{480, 800}, names}, list);
        return list;
    }
    // Names of the boxes in draw order (the name items), which is the draw order of their nodes.
    std::vector<std::string> order() const {
        std::vector<std::string> out;
        for (const DrawItem& i : list.items) {
            if (i.kind == DrawKind::name) out.emplace_back(list.text(i));
        }
        return out;
    }
    // The pointers lead into list.items, so they hold only until the next build.
    std::vector<const DrawItem*> of(DrawKind kind) const {
        std::vector<const DrawItem*> out;
        for (const DrawItem& i : list.items) {
            if (i.kind == kind) out.push_back(&i);
        }
        return out;
    }
    // An item keeps no points itself: `first` is the index of its first point in the array shared
    // by the whole list.
    Pt point(const DrawItem* item, int k) const { return list.points[item->first + static_cast<std::uint32_t>(k)]; }
};

// A child with z 0 counts with the positive ones and comes after its parent. Equal z falls back on
// the order of adding, which is why b precedes c in the "all below" case.
TEST_F(DrawListTest, DrawOrderIsNegativeZChildrenThenTheNodeThenTheRest) {
    struct Case {
        const char* what;
        std::vector<int> zs;  // z of children a, b, c, added in that order
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"z -1, 0, 1", {-1, 0, 1}, {"a", "p", "b", "c"}},
        {"z 1, 0, -1", {1, 0, -1}, {"c", "p", "b", "a"}},
        {"equal z keeps arrival", {0, 0, 0}, {"p", "a", "b", "c"}},
        {"all below", {-2, -1, -1}, {"a", "b", "c", "p"}},
    };
    for (const Case& c : cases) {
        Node* p = box("p", {10, 10}, nullptr);
        // Holds the tree for this round only; it is released before the next case builds its own.
        plat::Handle<Node> keep(p);
        box("a", {10, 10}, p, c.zs[0]);
        box("b", {10, 10}, p, c.zs[1]);
        box("c", {10, 10}, p, c.zs[2]);
        build(p);
        EXPECT_EQ(order(), c.expected) << c.what;
    }

    // Nested: a child's own negative children come before it, inside its parent's order.
    Node* root = box("root", {10, 10}, nullptr);
    plat::Handle<Node> keep(root);
    Node* a = box("a", {10, 10}, root, -1);
    box("a.low", {10, 10}, a, -3);
    box("a.high", {10, 10}, a, 2);
    Node* b = box("b", {10, 10}, root, 1);
    box("b.low", {10, 10}, b, -1);
    build(root);
    // Node a has z -1, so its whole subtree comes before root: a.low, a, a.high. A z of 2 on
    // a.high does not lift it past root, because z only orders the children of one parent. Then
    // root itself, then b's subtree in the same way.
    EXPECT_EQ(order(), (std::vector<std::string>{"a.low", "a", "a.high", "root", "b.low", "b"}));
}

// The parent adds an offset and a scale of 1.5, so corners computed from the node's own transform
// alone would be wrong. In the "scaled" case the 40 x 20 box covers 40 * 2 * 1.5 = 120 by 20 * 3 *
// 1.5 = 90.
TEST_F(DrawListTest, QuadCornersAreTheNodesWorldCorners) {
    Node* parent = plat::make<Node>();
    plat::Handle<Node> keep(parent);
    parent->set_position(100, 200);
    parent->set_scale(1.5f);
    Node* n = box("n", {40, 20}, parent);
    n->set_position(30, 50);
    n->set_anchor_point({0.5f, 0.5f});
    struct Case {
        const char* what;
        float sx, sy, rotation;
    };
    const Case cases[] = {{"scaled", 2, 3, 0}, {"rotated 90", 1, 1, 90}, {"flipped", -1, 1, 0}, {"flipped y, rotated", 1, -2, 30}};
    for (const Case& c : cases) {
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rotation);
        build(parent);
        const auto fills = of(DrawKind::fill);
        ASSERT_EQ(fills.size(), 1u) << c.what;
        ASSERT_EQ(fills[0]->count, 4u);
        const Pt local[4] = {{0, 0}, {40, 0}, {40, 20}, {0, 20}};
        for (int k = 0; k < 4; ++k) {
            // The node's own to_world gives the expected corner, and only the y flip is added
            // here. Corners are compared by index, so their order must survive flips and rotation
            // as well.
            const Pt w = n->to_world(local[k]);
            EXPECT_NEAR(point(fills[0], k).x, w.x, 1e-3) << c.what << " corner " << k;
            EXPECT_NEAR(point(fills[0], k).y, H - w.y, 1e-3) << c.what << " corner " << k;
        }
    }
}

TEST_F(DrawListTest, OpacityMultipliesDownAndInvisibleHides) {
    Node* parent = box("parent", {10, 10}, nullptr);
    plat::Handle<Node> keep(parent);
    parent->set_opacity(128);
    Node* child = box("child", {10, 10}, parent);
    child->set_opacity(128);
    build(parent);
    const auto fills = of(DrawKind::fill);
    ASSERT_EQ(fills.size(), 2u);
    EXPECT_EQ(fills[0]->color.a, 128);
    // The child's opacity is scaled by its parent's: 128 * 128 / 255 is 64.25, stored as 64.
    EXPECT_EQ(fills[1]->color.a, 64);

    // Hiding a node takes its whole subtree out of the list; hiding only the child leaves the
    // parent drawn.
    parent->set_visible(false);
    EXPECT_TRUE(build(parent).items.empty());
    parent->set_visible(true);
    child->set_visible(false);
    build(parent);
    EXPECT_EQ(order(), (std::vector<std::string>{"parent"}));
}

TEST_F(DrawListTest, ScrollViewClipsItsContentAndNestedClipsIntersect) {
    Node* root = plat::make<Node>();
    plat::Handle<Node> keep(root);
    plat::ScrollView* outer = plat::ScrollView::create();
    outer->set_content_size({200, 100});
    outer->set_position(10, 20);
    root->add_child(outer);
    box("inside", {500, 500}, outer->inner());
    plat::ScrollView* inner = plat::ScrollView::create();
    inner->set_content_size({100, 300});
    inner->set_position(150, -50);
    outer->inner()->add_child(inner);
    box("deep", {10, 10}, inner->inner());
    box("outside", {10, 10}, root);
    build(root);

    // Gives the clip index of a named node: -1 when it is drawn unclipped, -3 when it has no name
    // item at all.
    auto clip_of = [&](const std::string& name) {
        for (std::size_t k = 0; k < list.items.size(); ++k) {
            if (list.items[k].kind == DrawKind::name && list.text(list.items[k]) == name) return list.items[k].clip;
        }
        return -3;
    };
    // The view covers y 20 to 120 in the world, so its top edge is at pixel 800 - 120 = 680. The
    // 500 x 500 box inside is larger than the view, yet the clip is the view's size and not the
    // box's.
    const int a = clip_of("inside");
    ASSERT_GE(a, 0);
    // The scroll view's world box, in pixels (y down).
    EXPECT_EQ(list.clips[static_cast<std::size_t>(a)], (window::PixelBox{10, H - 120, 200, 100}));
    // The inner view lies in the outer one's content, so its world corner is 10 + 150 = 160 and 20
    // - 50 = -30. What is left after the cut is x 160 to 210 and y 20 to 120, hence 50 x 100.
    const int b = clip_of("deep");
    ASSERT_GE(b, 0);
    // The inner view spans x 160..260, y -30..270 in the world: cut to the outer's 10..210, 20..120.
    EXPECT_EQ(list.clips[static_cast<std::size_t>(b)], (window::PixelBox{160, H - 120, 50, 100}));
    EXPECT_EQ(clip_of("outside"), -1);

    // A clip that leaves nothing draws nothing of its content.
    inner->set_position(400, 0);
    build(root);
    EXPECT_EQ(clip_of("deep"), -3);
}

// The stencil rectangle is moved by the clipping node's position, so it covers y 100 to 140 in the
// world and its top is at pixel 660.
TEST_F(DrawListTest, ClippingNodeClipsToItsStencilOrOutlinesTheHoles) {
    Node* root = plat::make<Node>();
    plat::Handle<Node> keep(root);
    plat::DrawNode* stencil = plat::DrawNode::create();
    stencil->draw_solid_rect({0, 0}, {50, 40}, {255, 255, 255, 255});
    plat::ClippingNode* clipping = plat::ClippingNode::create(stencil);
    clipping->set_position(100, 100);
    root->add_child(clipping);
    box("content", {480, 800}, clipping);
    build(root);
    ASSERT_EQ(list.clips.size(), 1u);
    EXPECT_EQ(list.clips[0], (window::PixelBox{100, H - 140, 50, 40}));
    // The content is the last thing filled, and it refers to the only clip by its index, 0.
    EXPECT_EQ(of(DrawKind::fill).back()->clip, 0);

    // An inverted stencil cannot be written as one box to draw inside, so the list carries no clip
    // and marks the hole with an outline instead.
    clipping->set_inverted(true);
    build(root);
    EXPECT_TRUE(list.clips.empty());
    const auto outlines = of(DrawKind::outline);
    ASSERT_FALSE(outlines.empty());
    EXPECT_EQ(point(outlines[0], 0), (Pt{100, H - 100}));  // the hole, outlined before the content
}

// The text size follows the box height of 30 times the scale, held between 8 and 64: scale 4 would
// give 120 and becomes 64, scale 0.1 would give 3 and becomes 8. The width limit is not held this
// way and goes from 10 to 400. The font size 20 given to the label plays no part in the expected
// sizes.
TEST_F(DrawListTest, LabelTextIsFittedToItsBox) {
    Node* root = plat::make<Node>();
    plat::Handle<Node> keep(root);
    plat::Label* label = plat::Label::create_with_ttf("Level 12", "", 20);
    label->set_content_size({100, 30});
    label->set_anchor_point({0.5f, 0.5f});
    label->set_position(240, 400);
    root->add_child(label);
    struct Case {
        float scale, size;
    };
    for (const Case c : {Case{1, 30}, Case{2, 60}, Case{4, 64}, Case{0.1f, 8}}) {
        label->set_scale(c.scale);
        build(root);
        const auto texts = of(DrawKind::text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(list.text(*texts[0]), "Level 12");
        EXPECT_FLOAT_EQ(texts[0]->size, c.size) << "scale " << c.scale;
        EXPECT_FLOAT_EQ(texts[0]->max_width, 100 * c.scale);
        EXPECT_EQ(texts[0]->at, (Pt{240, 400}));
    }
    // The lower bound of 8 does not apply to a label scaled to nothing; it is left out entirely.
    label->set_scale(0);
    EXPECT_TRUE(build(root).items.empty());
}

TEST_F(DrawListTest, ColoursSayWhatANodeIs) {
    Node* root = plat::make<Node>();
    plat::Handle<Node> keep(root);
    headless.allow_missing("pic/not_there.png");
    Node* missing = plat::Sprite::create("pic/not_there.png");
    root->add_child(missing);
    box("one", {10, 10}, root);
    box("two", {10, 10}, root)->set_position(50, 50);
    plat::Button* off = plat::Button::create("pic/button_play.png");
    off->set_content_size({60, 20});
    off->set_enabled(false);
    root->add_child(off);
    build(root);
    const auto fills = of(DrawKind::fill);
    // Fills come in the order the children were added, and the indices below rely on it: missing
    // picture, one, two, button.
    ASSERT_EQ(fills.size(), 4u);
    EXPECT_EQ(fills[0]->color, (plat::Rgba{255, 0, 255, 255}));         // the missing picture
    EXPECT_EQ(of(DrawKind::line).size(), 2u);                           // and its cross
    EXPECT_EQ(fills[1]->color, fills[2]->color);                        // one picture, one colour
    EXPECT_EQ(fills[1]->color, DrawListBuilder::picture_color("pic/pic_128.png"));
    EXPECT_NE(DrawListBuilder::picture_color("pic/pic_128.png"), DrawListBuilder::picture_color("pic/pic_129.png"));
    EXPECT_EQ(fills[3]->color, (plat::Rgba{128, 128, 128, 255}));       // a disabled button
}

// One side without length is enough to drop a box, whether that comes from its size or from its
// scale.
TEST_F(DrawListTest, DegenerateNodesDrawNothing) {
    Node* root = plat::make<Node>();
    plat::Handle<Node> keep(root);
    box("zero", {0, 10}, root);
    box("negative", {-5, -5}, root);
    box("squashed", {10, 10}, root)->set_scale(0);
    box("edge on", {10, 10}, root)->set_scale(1, 0);
    // Built without name items, so the empty list speaks for the boxes' own drawing.
    build(root, false);
    EXPECT_TRUE(list.items.empty());
}

TEST_F(DrawListTest, OnlyTheRunningSceneIsDrawn) {
    plat::Scene* home = plat::make<plat::Scene>();
    box("home", {10, 10}, home);
    headless.start(home);
    plat::Scene* map = plat::make<plat::Scene>();
    box("map", {10, 10}, map);
    headless.director().push(map);
    headless.tick();
    // Takes the tree from the director instead of a given root. The home scene is still beneath
    // the pushed one, but its box must not appear.
    builder.build_running({{480, 800}, true}, list);
    EXPECT_EQ(order(), (std::vector<std::string>{"map"}));
}
}  // namespace
