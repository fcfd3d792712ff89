/*
 * Drives the static scene helpers of PUI on a headless engine: finding nodes by name, switching
 * buttons, building dialogs, movies and sprites from assets, scaling particles and handing a
 * node's rectangle to Java. The fixture starts an empty scene before a test body runs; the tests
 * hang nodes under it, call one helper and read back parent, position, scale and flags. Where an
 * animation matters, the test moves time on itself by ticks or seconds, and looks up the timeline
 * among the actions running on the node.
 */
#include "core/PUI.h"

#include <gtest/gtest.h>

#include <string>

#include "FakeJava.h"
#include "LogCapture.h"
#include "platform/Button.h"
#include "platform/Headless.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"

using namespace plat;

namespace {
class PUITest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = make<Scene>();
        h.start(scene);
    }
    // With a null parent the node stays detached. The new node is returned, so calls can be nested
    // to build a chain, as named(named(b, "b1"), "deep") does.
    Node* named(Node* parent, const std::string& name) {
        Node* n = make<Node>();
        n->set_name(name);
        if (parent) parent->add_child(n);
        return n;
    }
    // Gives null for a null node and, through the cast, for an action that is not a Timeline, so
    // callers check the result before they read it.
    Timeline* timeline_of(Node* n) {
        return n ? dynamic_cast<Timeline*>(h.director().actions().find_by_tag(n, Action::no_tag)) : nullptr;
    }

    plat::testing::Headless h;
    Scene* scene = nullptr;
};

const char* dialog = "vekt_ui_csb/sample_dialog.csb";  // 400 x 600, last frame 30
}  // namespace

TEST_F(PUITest, FindByNameIsPreOrderRootFirst) {
    Node* root = named(scene, "root");
    Node* a = named(root, "a");
    Node* dup_early = named(a, "dup");
    Node* b = named(root, "b");
    // The second "dup" hangs under the later sibling. The walk goes root, a, dup, b, so it has to
    // stop at the one below a.
    named(b, "dup");
    Node* deep = named(named(b, "b1"), "deep");
    Node* unnamed = make<Node>();  // nodes start with an empty name
    b->add_child(unnamed);
    // The root itself can match, and an empty name is searched for like any other, so it finds the
    // unnamed node. A null root gives null.
    struct Case {
        Node* root;
        std::string name;
        Node* expect;
    } cases[] = {
        {root, "root", root}, {root, "dup", dup_early}, {root, "deep", deep},   {root, "", unnamed},
        {unnamed, "", unnamed}, {root, "none", nullptr}, {nullptr, "a", nullptr},
    };
    for (const auto& c : cases) EXPECT_EQ(PUI::of_find_by_name(c.root, c.name), c.expect) << c.name;
    EXPECT_EQ(PUI::of_find_by_name(root, "b"), b);
}

TEST_F(PUITest, ButtonInsideAMenuKeepsItsFlag) {
    Node* root = named(scene, "root");
    Menu* menu = Menu::create();
    root->add_child(menu);
    Button* inner = Button::create();
    menu->add_child(inner);
    Button* loose = Button::create();
    named(root, "box")->add_child(loose);
    // A menu is switched as one unit and its own items are left alone, while a button outside a
    // menu is switched even one level further down.
    PUI::of_set_buttons_disabled(root);
    EXPECT_FALSE(menu->enabled());
    EXPECT_TRUE(inner->enabled());
    EXPECT_FALSE(loose->enabled());
    PUI::of_set_buttons_enabled(root);
    EXPECT_TRUE(menu->enabled());
    EXPECT_TRUE(loose->enabled());
    // There is nothing to assert here; the call only has to return for a null root.
    PUI::of_set_buttons_disabled(nullptr);
}

TEST_F(PUITest, RemoveParticlesTouchesChildrenOnly) {
    ParticleSystem* top = ParticleSystem::create_with_total_particles(50);
    scene->add_child(top);
    ParticleSystem* child = ParticleSystem::create_with_total_particles(50);
    ParticleSystem* few = ParticleSystem::create_with_total_particles(2);
    Node* holder = named(top, "holder");
    top->add_child(child);
    holder->add_child(few);
    // The node passed in keeps its 50 particles and stays visible. Everything below it is hidden
    // and capped at 3, at every depth: the child goes from 50 to 3, and the grandchild with 2
    // keeps 2 because the cap only lowers.
    PUI::of_remove_particles(top);
    EXPECT_EQ(top->total_particles(), 50);
    EXPECT_TRUE(top->visible());
    EXPECT_EQ(child->total_particles(), 3);
    EXPECT_FALSE(child->visible());
    EXPECT_EQ(few->total_particles(), 2);
    EXPECT_FALSE(few->visible());
}

TEST_F(PUITest, DialogPlacementTable) {
    struct Case {
        bool top;
        float scale;
        // These points fit a 480 x 800 view. Centred at half scale, the layout is 200 x 300, so x
        // is (480 - 200) / 2 = 140 and y is (800 - 300) / 2 = 250. The top form keeps the x but
        // puts the upper edge at the top: 800 - 300 = 500.
        Pt at;
    } cases[] = {
        {false, 1, {40, 100}}, {false, 0.5f, {140, 250}}, {true, 1, {40, 200}}, {true, 0.5f, {140, 500}},
    };
    for (const auto& c : cases) {
        Node* root = c.top ? PUI::of_create_topdialog(scene, dialog, 3, c.scale, -1)
                           : PUI::of_create_dialog(scene, dialog, 3, c.scale, -1);
        ASSERT_NE(root, nullptr);
        EXPECT_EQ(root->parent(), scene);
        EXPECT_EQ(root->local_z_order(), 3);
        EXPECT_FLOAT_EQ(root->scale(), c.scale);
        EXPECT_EQ(root->position(), c.at) << c.top << " " << c.scale;
        root->remove_from_parent();
    }
}

// The last argument is the frame to stop at: -1 plays to the layout's last frame, 0 holds the
// first one, and a number past the end, such as 99, is cut to 30 and logged.
TEST_F(PUITest, DialogEndFrames) {
    Node* whole = PUI::of_create_dialog(scene, dialog, 1, 1, -1);
    // The handle is read again further down, after the timeline has finished.
    Handle<Timeline> t = timeline_of(whole);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->play_to(), 30);
    Node* first = PUI::of_create_dialog(scene, dialog, 1, 1, 0);
    Handle<Timeline> t0 = timeline_of(first);
    ASSERT_TRUE(t0);
    h.tick();
    EXPECT_EQ(t0->current_frame(), 0);
    EXPECT_TRUE(t0->done());
    h.run_for(1);
    EXPECT_EQ(t->current_frame(), 30);
    EXPECT_EQ(whole->parent(), scene);  // the layout stays

    // Opened just before the one call that is expected to log.
    LogCapture log;
    Handle<Timeline> past = timeline_of(PUI::of_create_dialog(scene, dialog, 1, 1, 99));
    EXPECT_EQ(past->play_to(), 30);
    EXPECT_TRUE(log.contains("past the last frame"));
}

TEST_F(PUITest, OnceMovieIsGoneAfterItsLastFrameRetainedOneStays) {
    Node* once = PUI::of_create_movie_by_csb_once(scene, dialog, 10, 20, 2, 0.5f);
    Node* kept = PUI::of_create_movie_by_csb_retain(scene, dialog, 10, 20, 2, 0.5f);
    Node* looping = PUI::of_create_movie_by_csb_repeatforever(scene, dialog, 0, 0, 2, 1);
    EXPECT_EQ(once->position(), (Pt{10, 20}));
    EXPECT_FLOAT_EQ(once->scale(), 0.5f);
    // The movie has 30 frames at 60 a second, so after 29 of them all three nodes are still there.
    // The next tick reaches frame 30 and takes the once node out of the scene; from then on only
    // the other two are read.
    h.run_for(29.0 / 60);
    EXPECT_EQ(scene->children().size(), 3u);
    h.tick();
    EXPECT_EQ(scene->children().size(), 2u);
    EXPECT_EQ(kept->parent(), scene);
    // Five seconds are ten passes of the movie. The repeating node must still hold a single
    // action, so passes do not pile up.
    h.run_for(5);
    EXPECT_EQ(looping->parent(), scene);
    EXPECT_EQ(looping->running_action_count(), 1u);
}

TEST_F(PUITest, SpritePlacementAndScaleTable) {
    // pic/pic_128.png is 128 x 128.
    Sprite* r = PUI::of_create_sprite_by_rect(scene, {{0, 0}, {256, 64}}, "pic/pic_128.png", 4);
    EXPECT_EQ(r->position(), (Pt{128, 32}));
    EXPECT_FLOAT_EQ(r->scale_x(), 2);
    EXPECT_FLOAT_EQ(r->scale_y(), 0.5f);
    EXPECT_EQ(r->local_z_order(), 4);
    Sprite* zero = PUI::of_create_sprite_by_rect(scene, {{10, 10}, {0, 0}}, "pic/pic_128.png", 0);
    EXPECT_FLOAT_EQ(zero->scale_x(), 0);  // the rectangle form: the picture's side decides
    // In the position form a width or height that is zero or negative leaves its axis at scale 1,
    // so {-5, 64} gives 1 and 64 / 128 = 0.5. The rectangle form above turns a zero side into
    // scale 0 instead.
    struct Case {
        float w, h, sx, sy;
    } cases[] = {{64, 256, 0.5f, 2}, {0, 0, 1, 1}, {-5, 64, 1, 0.5f}, {128, 0, 1, 1}};
    for (const auto& c : cases) {
        Sprite* s = PUI::of_create_sprite_by_position(scene, 5, 6, c.w, c.h, "pic/pic_128.png", 1);
        EXPECT_EQ(s->position(), (Pt{5, 6}));
        EXPECT_FLOAT_EQ(s->scale_x(), c.sx) << c.w;
        EXPECT_FLOAT_EQ(s->scale_y(), c.sy) << c.h;
    }
    Sprite* plain = PUI::of_create_sprite_by_position(scene, 7, 8, "pic/pic_128.png", 2);
    EXPECT_FLOAT_EQ(plain->scale(), 1);
    // Comes before the next call, which asks for its picture by frame name. The scale is then
    // taken from the frame's size: 96 / 48 = 2.
    PUI::of_add_cache("tex/particle_tex");
    Sprite* f = PUI::of_create_sprite_by_rect_frame(scene, {{0, 0}, {64, 96}}, "particle_yuanhua.png", 1);
    EXPECT_FLOAT_EQ(f->scale_x(), 1);  // 64 x 48 frame
    EXPECT_FLOAT_EQ(f->scale_y(), 2);
}

TEST_F(PUITest, NullParentsDoNothingAndLog) {
    LogCapture log;
    EXPECT_EQ(PUI::of_create_dialog(nullptr, dialog, 0, 1, -1), nullptr);
    EXPECT_EQ(PUI::of_create_movie_by_csb_once(nullptr, dialog, 0, 0, 0, 1), nullptr);
    EXPECT_EQ(PUI::of_create_sprite_by_position(nullptr, 0, 0, "pic/pic_128.png", 0), nullptr);
    EXPECT_EQ(PUI::of_set_menuitemimage(nullptr, 0, 0, 0, MenuItem::create("pic/pic_128.png")), nullptr);
    EXPECT_EQ(PUI::of_set_menuitemimage(Menu::create(), 0, 0, 0, nullptr), nullptr);
    // A lower bound only: the test does not tie each of the five calls to exactly one line.
    EXPECT_GE(log.lines().size(), 4u);
}

TEST_F(PUITest, MenuItemPlacedAndScaled) {
    Menu* menu = Menu::create();
    scene->add_child(menu);
    // The width 64 over a 128 wide picture gives 0.5; the height 0 leaves that axis at 1, as for
    // sprites placed by position.
    MenuItem* item = PUI::of_set_menuitemimage(menu, 50, 60, 64, 0, 3, MenuItem::create("pic/pic_128.png"));
    EXPECT_EQ(item->parent(), menu);
    EXPECT_EQ(item->position(), (Pt{50, 60}));
    EXPECT_FLOAT_EQ(item->scale_x(), 0.5f);
    EXPECT_FLOAT_EQ(item->scale_y(), 1);
}

TEST_F(PUITest, ScaleParticleKeepsEndSizeAsStart) {
    ParticleSystem* p = ParticleSystem::create("particle/particle_sample.plist");
    p->set_position(10, -4);
    // Lengths, speeds and gravity are all multiplied, and so is the node's own position: (10, -4)
    // becomes (20, -8).
    PUI::of_scale_particle(p, 2);
    const auto& s = p->settings();
    EXPECT_FLOAT_EQ(s.start_size, 60);
    EXPECT_FLOAT_EQ(s.start_size_var, 10);
    // A negative end size is a marker that particles end at their start size, so it must not be
    // multiplied. A real one is: 5 x 3 = 15 below.
    EXPECT_FLOAT_EQ(s.end_size, -1);
    EXPECT_FLOAT_EQ(s.speed, 200);
    EXPECT_FLOAT_EQ(s.speed_var, 40);
    EXPECT_EQ(s.gravity, (Pt{0, -400}));
    EXPECT_EQ(s.position_var, (Pt{20, 8}));
    EXPECT_EQ(p->position(), (Pt{20, -8}));
    p->settings().end_size = 5;
    PUI::of_scale_particle(p, 3);
    EXPECT_FLOAT_EQ(p->settings().end_size, 15);
}

TEST_F(PUITest, NativeAdGetsTheWorldRectangleTruncated) {
    FakeJava java;
    // The signature takes four 64-bit integers and returns nothing, so the rectangle has to lose
    // its fractions before the call.
    java.define("of_oriad_play", "(JJJJ)V", plat::JavaValue{});
    Node* parent = named(scene, "parent");
    parent->set_position(100.7f, 50.2f);
    parent->set_scale(1.5f);
    Node* ad = named(parent, "ad");
    ad->set_position(10, 20);
    ad->set_content_size({101, 33});
    PUI::of_show_ad_ori(ad, nullptr);
    PUI::of_show_ad_ori(nullptr, ad);
    // Each of the two calls has one null argument, and together they must reach Java exactly once.
    ASSERT_EQ(java.calls().size(), 1u);
    const auto& call = java.calls()[0];
    EXPECT_EQ(call.name, "of_oriad_play");
    // Corners (115.7, 80.2) and (267.2, 129.7).
    EXPECT_EQ(call.args, (std::vector<plat::JavaArg>{std::int64_t{115}, std::int64_t{80}, std::int64_t{151},
                                                     std::int64_t{49}}));
}

TEST_F(PUITest, TextureDecodeAddsThePictureBytes) {
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    h.folder().write("p.png", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x05\0\0\0\x06", 24));
    Files::instance().set_asset_root(h.folder().path());
    Texture* t = PUI::of_get_texture_decode("p.png");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), (Extent{5, 6}));
    // The second request returns the same texture object, not a new one for the same file.
    EXPECT_EQ(PUI::of_get_texture_decode("p.png"), t);
    EXPECT_EQ(PUI::of_get_texture_decode("absent.png"), nullptr);
    h.allow_missing("absent.png");
}
