/*
 * Runs the game's real level set "001" over the real assets, so a mistake in an authored level
 * file shows up as a failed test. The fixture points the asset root at the shipped folder and
 * loads the set into its own manager, with a log capture, a fake Java side and a temporary
 * writable folder around it. One test compares the set's list of levels with the files on disk;
 * the other starts each listed level in turn and notes which kinds of level it has met. Both read
 * the log, so a level that merely logs a complaint fails too.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "TempFolder.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {

// The shipped level set "001" over the shipped assets.
class ShippedLevelSet : public ::testing::Test {
protected:
    // The members are built before this body runs, so the set already loads with the log captured,
    // the fake Java side installed and `g` pointing at this manager. The old root is read in the
    // initialiser, before it is replaced.
    ShippedLevelSet() : previous_root_(plat::Files::instance().asset_root()) {
        plat::Files::instance().set_asset_root(TEST_ASSET_ROOT);
        manager.of_init_model("001");
    }
    // This body runs before the members are destroyed, so frames and asset root are put back while
    // the manager still exists.
    ~ShippedLevelSet() override {
        plat::SpriteFrameCache::shared().remove_all();
        plat::Files::instance().set_asset_root(previous_root_);
    }

    std::string previous_root_;
    LogCapture log;
    TempFolder dir;
    FakeJava java;
    CandyManager manager;
    // Declared after the manager, so it is destroyed first and the global pointers are restored
    // before the manager goes.
    ManagerGuard guard{manager};
};

TEST_F(ShippedLevelSet, NamesEveryAuthoredLevelInOrderWithGroupsAndBosses) {
    ASSERT_NE(manager.stage, nullptr);
    const auto& stages = manager.stage->stages;
    // Every authored level file, screen/lv_001 on until the first missing number.
    std::size_t authored = 0;
    // Numbers start at 1 and are padded to three digits: authored 0 looks for "screen/lv_001". On
    // exit `authored` is the count of files found in an unbroken run.
    for (;; ++authored) {
        char name[32];
        std::snprintf(name, sizeof name, "screen/lv_%03zu", authored + 1);
        if (!plat::Files::instance().exists(plat::Files::instance().full_path(name))) break;
        // Must stop the test here, since the next line indexes `stages` with the same number.
        ASSERT_LT(authored, stages.size()) << name << " is not in the set";
        EXPECT_EQ(stages[authored].str_name, name);
    }
    EXPECT_EQ(stages.size(), authored);
    EXPECT_GE(authored, 12u);
    ASSERT_FALSE(manager.stage->groups.empty());
    EXPECT_EQ(manager.stage->groups.front().il_first, 1);
    // Group bounds are one-based and inclusive, so the last group ends at the number of levels.
    EXPECT_EQ(manager.stage->groups.back().il_last, static_cast<std::int64_t>(stages.size()));
    EXPECT_NE(manager.stage->str_boss, ",,");
    EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
}

TEST_F(ShippedLevelSet, EveryLevelStartsAndTheSetHasItsKinds) {
    bool timed = false, scripted_goods = false, booster = false;
    manager.magic->of_get_magic("hammer").il_count = 1;
    for (std::size_t i = 0; i < manager.stage->stages.size(); ++i) {
        const std::string& name = manager.stage->stages[i].str_name;
        SCOPED_TRACE(name);
        // The tutorial picture of the level is loaded, as the home scene's loader would.
        std::string text;
        ASSERT_TRUE(plat::Files::instance().exists(plat::Files::instance().full_path(name)));
        text = plat::Files::instance().read_text(plat::Files::instance().full_path(name));
        const std::string picture = PF::key_format(PF::key(text, "help"), "help_png_begin");
        if (!picture.empty()) plat::SpriteFrameCache::shared().add(picture);

        // Drops what earlier levels and the picture loading logged, so the checks below concern
        // this start alone.
        log.clear();
        ASSERT_EQ(manager.of_start(static_cast<int>(i)), 1) << testing::PrintToString(log.lines());
        EXPECT_TRUE(log.lines().empty()) << testing::PrintToString(log.lines());
        // of_start takes a zero-based index while il_level counts from 1: index 0 gives level 1.
        EXPECT_EQ(manager.il_level, static_cast<std::int64_t>(i + 1));
        EXPECT_TRUE(manager.il_moves_left > 0 || manager.il_time_left > 0);
        EXPECT_FALSE(manager.target->targets.empty());
        timed = timed || manager.il_time_total > 0;
        // One non-empty cell in any of the queues 0 to 6 is enough.
        bool queued = false;
        for (int q = 0; q < 7; ++q) {
            for (const auto& row : manager.screen->of_queues(q)) {
                for (const auto& cell : row) queued = queued || !cell.empty();
            }
        }
        // Both conditions must hold in the same level; the flag then stays set for the rest of the
        // loop.
        scripted_goods = scripted_goods || (queued && (manager.target->il_target_s12 > 0 || manager.target->il_target_s13 > 0));
        booster = booster || (manager.screen->ib_help && !manager.screen->str_helping_magic.empty());
        // Empties the shared cache so that the next level cannot lean on this level's picture.
        plat::SpriteFrameCache::shared().remove_all();
    }
    EXPECT_TRUE(timed) << "no timed level";
    EXPECT_TRUE(scripted_goods) << "no level with scripted pieces and a goods goal";
    EXPECT_TRUE(booster) << "no level teaching a booster";
}

}  // namespace
