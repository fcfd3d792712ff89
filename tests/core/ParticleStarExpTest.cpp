/*
 * Checks the star burst emitter: the settings it gives itself when created, how a particle count
 * passed in changes them, and which picture it ends up with. The picture is chosen during creation
 * from the texture cache, so each test prepares the window size or the cache first, creates the
 * emitter second and then only reads. The fixture supplies a headless engine with a 360 x 640
 * window.
 */
#include "core/ParticleStarExp.h"

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "platform/TextureCache.h"

namespace {
class StarBurst : public ::testing::Test {
protected:
    plat::testing::Headless h{{360, 640}};
};
}  // namespace

TEST_F(StarBurst, SettingsOfTheBurst) {
    // Changed before creation so that the expected x of 150, half of 300, can come only from the
    // current window; the fixture's width would give 180.
    h.director().set_window_size({300, 500});
    ParticleStarExp* p = ParticleStarExp::create();
    ASSERT_NE(p, nullptr);
    const auto& s = p->settings();
    EXPECT_EQ(p->total_particles(), 250);
    EXPECT_DOUBLE_EQ(s.duration, 0.1);
    EXPECT_EQ(s.gravity, (plat::Pt{0, 0}));
    EXPECT_FLOAT_EQ(s.speed, 60);
    EXPECT_FLOAT_EQ(s.speed_var, 20);
    EXPECT_FLOAT_EQ(s.radial_accel, 0);
    EXPECT_FLOAT_EQ(s.radial_accel_var, 0);
    EXPECT_FLOAT_EQ(s.angle, 90);
    EXPECT_FLOAT_EQ(s.angle_var, 10);
    EXPECT_EQ(p->position(), (plat::Pt{150, 60}));
    EXPECT_EQ(s.position_var, (plat::Pt{40, 20}));
    EXPECT_DOUBLE_EQ(s.life, 3);
    EXPECT_DOUBLE_EQ(s.life_var, 0.25);
    EXPECT_FLOAT_EQ(s.start_size, 54);
    EXPECT_FLOAT_EQ(s.start_size_var, 10);
    EXPECT_FLOAT_EQ(s.end_size, -1);
    // The rate is the particle count divided by the life, 250 / 3, about 83.3 a second. Over a
    // duration of 0.1 s that is only about eight particles, so 250 is an upper limit and not the
    // number let out.
    EXPECT_NEAR(s.emission_rate, 250.0 / 3.0, 1e-9);
    EXPECT_FLOAT_EQ(s.start_color.r, 0.76f);
    EXPECT_FLOAT_EQ(s.start_color.g, 0.25f);
    EXPECT_FLOAT_EQ(s.start_color.b, 0.12f);
    EXPECT_FLOAT_EQ(s.start_color.a, 1);
    EXPECT_FLOAT_EQ(s.end_color.r, 0);
    EXPECT_FLOAT_EQ(s.end_color.g, 0);
    EXPECT_FLOAT_EQ(s.end_color.b, 0);
    EXPECT_FLOAT_EQ(s.end_color.a, 1);
    EXPECT_TRUE(s.additive);
}

TEST_F(StarBurst, ParticleCountSetsTheEmissionRate) {
    ParticleStarExp* p = ParticleStarExp::createWithTotalParticles(300);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->total_particles(), 300);
    // 300 particles over a life of 3 s give exactly 100, so no tolerance is needed.
    EXPECT_DOUBLE_EQ(p->settings().emission_rate, 100);
    EXPECT_FLOAT_EQ(p->settings().end_size, -1);

    // Building without a count must set up the same default of 250 that create() uses.
    ParticleStarExp* made = plat::make<ParticleStarExp>();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->total_particles(), 250);
}

TEST_F(StarBurst, OurSoftDotStandsInWhenTheCacheHasNoStarPicture) {
    plat::TextureCache& cache = plat::TextureCache::instance();
    // A picture already in the cache would be used as it is, and the test would then say nothing
    // about the dot.
    ASSERT_EQ(cache.find(ParticleStarExp::texture_name), nullptr);
    ParticleStarExp* p = ParticleStarExp::create();
    ASSERT_NE(p, nullptr);
    // The dot is stored under the star's own name, so the emitter and a later lookup share one
    // texture.
    plat::Texture* t = cache.find(ParticleStarExp::texture_name);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(p->texture(), t);
    EXPECT_FALSE(t->placeholder());
    EXPECT_EQ(t->size(), (plat::Extent{16, 16}));
}

TEST_F(StarBurst, CachedStarPictureIsUsed) {
    plat::TextureCache& cache = plat::TextureCache::instance();
    // A 2 x 3 picture: the PNG signature and an IHDR header are all the cache reads.
    const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                    0,    0,   0,   2,   0,    0,    0,    3};
    // The size is passed along because the header contains zero bytes.
    plat::Texture* own = cache.add_encoded(ParticleStarExp::texture_name,
                                           std::string_view(reinterpret_cast<const char*>(header), sizeof header));
    ASSERT_NE(own, nullptr);
    ParticleStarExp* p = ParticleStarExp::create();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->texture(), own);
    // A size of 2 x 3 also tells this picture from the 16 x 16 dot.
    EXPECT_EQ(p->texture()->size(), (plat::Extent{2, 3}));
}
