/*
 * Checks the sizes and clock epoch of the shared director, which the fixture resets after a test
 * so that a configured size does not leak into the next one.
 */
#include "platform/Director.h"

#include <gtest/gtest.h>

using plat::Director;

namespace {
class DirectorTest : public ::testing::Test {
protected:
    void TearDown() override { Director::instance().reset(); }
    Director& director = Director::instance();
};
}  // namespace

TEST_F(DirectorTest, StartsAtTheDesignSize) {
    director.reset();
    EXPECT_EQ(director.visible_size(), (plat::Extent{480, 800}));
    EXPECT_EQ(director.window_size(), (plat::Extent{480, 800}));
}

TEST_F(DirectorTest, ConfigureSetsSizesAndEpoch) {
    director.configure({{240, 320}, {720, 1280}, 1'000'000.0});
    EXPECT_EQ(director.visible_size(), (plat::Extent{240, 320}));
    EXPECT_EQ(director.window_size(), (plat::Extent{720, 1280}));
    EXPECT_DOUBLE_EQ(director.clock().wall_seconds(), 1'000'000.0);
    // An empty optional leaves the epoch as it is, so the clock still reads 1,000,000 while both
    // sizes change.
    director.configure({{480, 800}, {480, 800}, std::nullopt});  // epoch kept
    EXPECT_DOUBLE_EQ(director.clock().wall_seconds(), 1'000'000.0);
    // Sets the visible size alone; the odd width 241 comes back unrounded.
    director.set_visible_size({241, 320});
    EXPECT_EQ(director.visible_size(), (plat::Extent{241, 320}));
    director.reset();
    EXPECT_EQ(director.visible_size(), (plat::Extent{480, 800}));
    EXPECT_EQ(director.clock().micros(), 0);
}
