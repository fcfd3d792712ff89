/*
 * Checks the platform's data-backed objects: sprites, sheet frames, animations, encoded textures,
 * particle systems, skeletons, shader states, labels and progress timers. Tests that depend on
 * time put the object under the fixture's running scene and advance Headless by ticks of 1/60 s,
 * so the durations are exact tick counts, not real waiting. The rest create an object and read its
 * size, name or settings back. Refusals are checked through return values, placeholders, the
 * director's list of missing assets and captured log text. The texture and frame caches are shared
 * instances, reached by name.
 */
#include <gtest/gtest.h>

#include <string>

#include "Headless.h"
#include "LogCapture.h"
#include "platform/Actions.h"
#include "platform/Animation.h"
#include "platform/Label.h"
#include "platform/ParticleSystem.h"
#include "platform/ProgressTimer.h"
#include "platform/ShaderState.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureCache.h"

using namespace plat;

namespace {
class RecordsTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = make<Scene>();
        // Nodes added to this scene later join a tree that is already running, so their actions
        // and timers advance with h.
        h.start(scene);
    }
    plat::testing::Headless h;
    Scene* scene = nullptr;
};
}  // namespace

TEST_F(RecordsTest, PictureSizesComeFromTheListAndMissingOnesArePlaceholders) {
    Sprite* s = Sprite::create("pic/button_play.png");
    EXPECT_EQ(s->content_size(), (Extent{200, 80}));
    EXPECT_FALSE(s->placeholder());
    EXPECT_TRUE(Sprite::exists("pic/button_play.png"));
    EXPECT_FALSE(Sprite::exists("pic/none.png"));
    EXPECT_EQ(TextureCache::instance().find("pic/button_play.png"), s->texture());

    LogCapture log;
    Sprite* missing = Sprite::create("pic/none.png");
    EXPECT_EQ(missing->content_size(), (Extent{128, 128}));
    EXPECT_TRUE(missing->placeholder());
    // The placeholder is not stored under the name that was asked for, so a lookup still tells a
    // missing picture from a real one.
    EXPECT_EQ(TextureCache::instance().find("pic/none.png"), nullptr);
    for (const char* bad : {"/etc/passwd", "../secret.png", "pic/../../x.png"}) {
        EXPECT_TRUE(Sprite::create(bad)->placeholder()) << bad;
        h.allow_missing(bad);
    }
    h.allow_missing("pic/none.png");
    // The three bad paths plus pic/none.png make 4. Each has been passed to allow_missing by now,
    // and that call leaves the record in the list.
    EXPECT_EQ(h.director().missing_assets().size(), 4u);
    EXPECT_TRUE(log.contains("refused"));
}

TEST_F(RecordsTest, SheetFramesAreStrictAndCarryTheirRegion) {
    ASSERT_TRUE(SpriteFrameCache::shared().load_sheet("tex/particle_tex.plist"));
    const SpriteFrame* f = SpriteFrameCache::shared().find("particle_yuanhua.png");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->texture->name(), "tex/particle_tex.png");
    // The first pair is the corner of the region and the second its size, which is why the sprite
    // below measures 64 x 48 and not the size of the whole texture.
    EXPECT_EQ(f->rect, (Box{{32, 0}, {64, 48}}));
    Sprite* s = Sprite::create_with_frame_name("particle_yuanhua.png");
    EXPECT_EQ(s->content_size(), (Extent{64, 48}));
    EXPECT_EQ(s->rect(), f->rect);
    Sprite* missing = Sprite::create_with_frame_name("nope.png");
    h.allow_missing("nope.png");
    EXPECT_TRUE(missing->placeholder());
    EXPECT_EQ(SpriteFrameCache::shared().find("nope.png"), nullptr);  // placeholders never enter it
    EXPECT_FALSE(SpriteFrameCache::shared().load_sheet("tex/absent.plist"));
    // The name to allow is the one passed to load_sheet with .json added.
    h.allow_missing("tex/absent.plist.json");
}

TEST_F(RecordsTest, AnimateShowsFramesInTurn) {
    SpriteFrameCache::shared().load_sheet("tex/particle_tex.plist");
    Sprite* s = Sprite::create_with_frame_name("particle_star.png");
    scene->add_child(s);
    // The sprite starts on particle_star.png, the second frame here, so the check after one tick
    // passes only if the animation has put its own first frame on the sprite.
    Animation* a = Animation::create({"particle_yuanhua.png", "particle_star.png"}, 0.1);
    s->run_action(action::animate(a));
    h.tick();
    EXPECT_EQ(s->frame_name(), "particle_yuanhua.png");
    h.run_for(0.1);
    EXPECT_EQ(s->frame_name(), "particle_star.png");
}

TEST_F(RecordsTest, EncodedPngAddsATextureOfItsSize) {
    // The length is given because the literal holds zero bytes that would end a C string. The 24
    // bytes are the 8 of the PNG signature, 4 of chunk length, 4 of IHDR, 4 of width (0x21 = 33)
    // and 4 of height (7).
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x21\0\0\0\x07", 24);
    Texture* t = TextureCache::instance().add_encoded("pic/particle_explode1.png", png);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->size(), (Extent{33, 7}));
    // A name already in the cache returns its texture whatever the new bytes are; the same junk
    // under a new name gives null.
    EXPECT_EQ(TextureCache::instance().add_encoded("pic/particle_explode1.png", "junk"), t);
    EXPECT_EQ(TextureCache::instance().add_encoded("other", "junk"), nullptr);
    // Twenty bytes end right after the width, so there is no height to read.
    EXPECT_EQ(TextureCache::instance().add_encoded("short", std::string(png, 0, 20)), nullptr);
    EXPECT_TRUE(TextureCache::instance().nearest("pic/particle_explode1.png"));
    EXPECT_TRUE(t->nearest());
    // The raw pointer t does not count as a use, so this texture is the one dropped. Don't read t
    // after this.
    EXPECT_EQ(TextureCache::instance().drop_unused(), 1u);
    EXPECT_EQ(TextureCache::instance().find("pic/particle_explode1.png"), nullptr);
}

TEST_F(RecordsTest, ParticleSystemFinishesAfterDurationAndLivesThenRemovesItself) {
    ParticleSystem* p = ParticleSystem::create("particle/particle_sample.plist");
    EXPECT_EQ(p->total_particles(), 40);
    EXPECT_FLOAT_EQ(p->settings().end_size, -1);
    EXPECT_EQ(p->texture()->name(), "tex/particle_tex.png");
    p->set_auto_remove(true);
    scene->add_child(p);
    // 0.5 + 1.0 + 0.25 s = 1.75 s: 105 ticks of 1/60 s.
    h.run_for(104.0 / 60);
    // 104 ticks are about 1.733 s, one tick short of the end. The next tick both finishes the
    // system and takes it out of the scene, so from there the test asks the scene and not p.
    EXPECT_FALSE(p->finished());
    EXPECT_EQ(p->parent(), scene);
    h.tick();
    EXPECT_TRUE(scene->children().empty());

    ParticleSystem* endless = ParticleSystem::create_with_total_particles(5);
    endless->set_auto_remove(true);
    scene->add_child(endless);
    // Auto removal acts only on a finished system, and one created from a particle count alone is
    // still going after 100 s.
    h.run_for(100);
    EXPECT_FALSE(endless->finished());
    EXPECT_EQ(endless->parent(), scene);

    // A finished or stopped system starts over when reset.
    ParticleSystem* again = ParticleSystem::create("particle/particle_sample.plist");
    scene->add_child(again);
    h.run_for(2);
    EXPECT_TRUE(again->finished());
    again->reset_system();
    EXPECT_FALSE(again->finished());
    again->stop_system();
    again->reset_system();
    // 1.7 s is 102 ticks, just under the 105 a full run takes, so time left over from before the
    // reset would show up as a finished system.
    h.run_for(1.7);
    EXPECT_FALSE(again->finished());
}

TEST_F(RecordsTest, ParticleDescriptionsRefuseBadEntries) {
    LogCapture log;
    // Each text holds one entry to refuse, and key is the name the log must quote: a negative
    // life, a gravity with one number, a colour part of 2, or the same key given twice.
    struct Case {
        const char* text;
        const char* key;
    } cases[] = {
        {R"({"life": -1})", "life"},
        {R"({"total": 3})", "total"},
        {R"({"gravity": [1]})", "gravity"},
        {R"({"additive": 1})", "additive"},
        {R"({"duration": -2})", "duration"},
        {R"({"start_color": [1, 1, 1, 2]})", "start_color"},
        {"{\n\"life\": 1,\n\"life\": 2}", "life"},
    };
    for (const auto& c : cases) {
        ParticleSystem::Settings s;
        // Clearing per case keeps an earlier message from satisfying a later check; "life" is
        // expected by both the first and the last case.
        log.clear();
        EXPECT_FALSE(ParticleSystem::read_settings(c.text, "p.json", s)) << c.text;
        EXPECT_TRUE(log.contains("p.json:")) << c.text;
        EXPECT_TRUE(log.contains(std::string("\"") + c.key + "\"")) << c.text;
    }
    h.allow_missing("p.json");
}

TEST_F(RecordsTest, SkeletonQueueEndsEntriesAfterTheirNominalSeconds) {
    Skeleton* s = Skeleton::create("spine/test/sample.json", "spine/test/sample.atlas", 0.5f);
    scene->add_child(s);
    EXPECT_EQ(s->data()->atlas_file(), "spine/test/sample.atlas");
    std::vector<std::string> done;
    s->on_complete = [&](const std::string& a) { done.push_back(a); };
    ASSERT_TRUE(s->set_animation(0, "act_open", false));
    ASSERT_TRUE(s->add_animation(0, "act_normal", false));
    ASSERT_TRUE(s->add_animation(0, "idle", true));
    EXPECT_FALSE(s->add_animation(0, "unknown", false));
    EXPECT_EQ(s->current()->animation, "act_open");
    // The playing entry is not part of the queue, and the refused "unknown" adds nothing, so only
    // act_normal and idle wait.
    EXPECT_EQ(s->queue().size(), 2u);
    h.run_for(0.5);  // 30 ticks reach 0.50001 s
    EXPECT_EQ(s->current()->animation, "act_normal");
    h.run_for(1.0);
    EXPECT_EQ(s->current()->animation, "idle");
    EXPECT_TRUE(s->current()->loop);
    h.run_for(10);
    EXPECT_EQ(s->current()->animation, "idle");
    // A looping entry reports no completion, even over 10 s, so idle is absent from the list.
    EXPECT_EQ(done, (std::vector<std::string>{"act_open", "act_normal"}));
    EXPECT_TRUE(s->set_skin("red"));
    // A refused skin leaves the one set before in place.
    EXPECT_FALSE(s->set_skin("blue"));
    EXPECT_EQ(s->skin(), "red");
}

TEST_F(RecordsTest, ShaderStateNeedsBothSources) {
    EXPECT_EQ(ShaderState::create("", "frag"), nullptr);
    EXPECT_EQ(ShaderState::create("vert", ""), nullptr);
    ShaderState* s = ShaderState::create("vert", "frag");
    ASSERT_NE(s, nullptr);
    s->set_uniform("resolution", Pt{85, 121});
    s->set_uniform("blurRadius", 10.0f);
    EXPECT_EQ(s->vector_uniforms().at("resolution"), (Pt{85, 121}));
    EXPECT_FLOAT_EQ(s->float_uniforms().at("blurRadius"), 10);
}

TEST_F(RecordsTest, LabelsKeepTextFontAndSize) {
    Label* digits = Label::create_with_char_map("123", "pic/number_text.png", 33, 35, '0');
    EXPECT_EQ(digits->content_size(), (Extent{99, 35}));
    digits->set_kerning(-5);
    // Three cells of 33 give 99. Kerning applies only to the two gaps between digits, so -5 takes
    // off 10 and leaves 89.
    EXPECT_EQ(digits->content_size(), (Extent{89, 35}));
    Label* fnt = Label::create_with_bmfont("vekt_ui_csb/fnt/fnt_target.fnt", "x12");
    EXPECT_EQ(fnt->kind(), Label::Kind::bitmap_font);
    EXPECT_EQ(fnt->font(), "vekt_ui_csb/fnt/fnt_target.fnt");
    fnt->set_text("99");
    EXPECT_EQ(fnt->text(), "99");
    Label* ttf = Label::create_with_ttf("hi", "fonts/arial.ttf", 24);
    EXPECT_EQ(ttf->content_size(), (Extent{24, 24}));
}

TEST_F(RecordsTest, ProgressTimerClampsItsPercentage) {
    ProgressTimer* p = ProgressTimer::create(Sprite::create("pic/pic_128.png"));
    // Naming std::pair in the first element fixes the list's type, so the others can be bare
    // braces.
    for (auto [in, out] : {std::pair{-5.0f, 0.0f}, {50.0f, 50.0f}, {150.0f, 100.0f}}) {
        p->set_percentage(in);
        EXPECT_FLOAT_EQ(p->percentage(), out);
    }
    EXPECT_EQ(p->content_size(), (Extent{128, 128}));
}
