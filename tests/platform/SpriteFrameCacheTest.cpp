/*
 * Checks that the shared sprite frame cache finds a frame only by its exact full name, keeps the
 * frame's address when names are added, and forgets everything on remove_all.
 */
#include <gtest/gtest.h>

#include "platform/SpriteFrameCache.h"

namespace {

TEST(SpriteFrameCache, FindsOnlyAddedFrames) {
    auto& cache = plat::SpriteFrameCache::shared();
    // The cache outlives a single test, so it is emptied before the first lookup.
    cache.remove_all();
    EXPECT_EQ(cache.find("help_1.png"), nullptr);
    cache.add("help_1.png");
    const plat::SpriteFrame* frame = cache.find("help_1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->name, "help_1.png");
    EXPECT_EQ(cache.find("help_1"), nullptr);
    EXPECT_EQ(cache.find(""), nullptr);

    cache.add("help_1.png");
    EXPECT_EQ(cache.find("help_1.png"), frame) << "adding a name again keeps its frame";
    cache.add("other.png");
    EXPECT_EQ(cache.find("help_1.png"), frame);

    cache.remove_all();
    EXPECT_EQ(cache.find("help_1.png"), nullptr);
    EXPECT_EQ(cache.find("other.png"), nullptr);
}

}  // namespace
