/*
 * Checks the parts of CandyManager that work without start-up: its constructed state, the global
 * pointers, the screen test, sound and music, layout variants by country and the level-in-progress
 * flag. The fixture supplies a manager behind the globals together with a temporary folder and a
 * fake Java side, and it clears the shared audio and director state around each test. Tests set
 * public fields directly, call one method and read the outcome from the audio call list, the node
 * tree or the record folder.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "TempFolder.h"
#include "core/PF.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"
#include "state/CandyStarBox.h"
#include "state/CandyTask.h"

namespace {

// The members are declared in a needed order. The folder and the fake Java side exist before the
// manager is built, and the guard comes last, so it is destroyed first and the globals are
// switched back while the manager is still alive.
class ManagerTest : public ::testing::Test {
protected:
    ManagerTest() { plat::Audio::instance().reset(); }
    ~ManagerTest() override {
        // Audio and director are shared instances and outlive the test, so their state is cleared
        // here. Draining the pool releases the nodes a test left in it, before the next test
        // starts.
        plat::Audio::instance().reset();
        plat::Director::instance().reset();
        plat::RefCounted::drain_pool_fully();
    }

    TempFolder dir;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
};

// Uses no fixture on purpose: a guard would replace the pointers, and this test is about the
// values the program itself gives them.
TEST(CandyManagerGlobals, OneManagerBehindBothPointersFromTheStart) {
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g, pub_game);
}

TEST_F(ManagerTest, GuardPointsBothGlobalsAtTheTestsManager) {
    EXPECT_EQ(g, &manager);
    EXPECT_EQ(pub_game, &manager);
    // Guards nest like a stack. The inner one redirects both pointers for its block, and leaving
    // the block must bring back the manager of the outer guard, not some program-wide default.
    CandyManager* outer = g;
    {
        CandyManager inner;
        ManagerGuard nested(inner);
        EXPECT_EQ(g, &inner);
        EXPECT_EQ(pub_game, &inner);
    }
    EXPECT_EQ(g, outer);
    EXPECT_EQ(pub_game, outer);
}

TEST_F(ManagerTest, ConstructionSetsPlainValuesAndTouchesNothing) {
    const CandyManager m;
    EXPECT_FALSE(m.ib_new_features);
    EXPECT_EQ(m.str_model, "");
    EXPECT_EQ(m.str_level_version, "");
    EXPECT_FALSE(m.ib_use_line_movie);
    EXPECT_EQ(m.ii_app_same_bomb_type, 1);
    EXPECT_EQ(m.str_country, "");
    for (std::int64_t v : {m.il_level, m.il_moves_total, m.il_moves_left, m.il_moves_used, m.il_time_total,
                           m.il_time_left, m.il_time_used, m.il_left_snapshot}) {
        EXPECT_EQ(v, 0);
    }
    EXPECT_FALSE(m.ib_level_new);
    EXPECT_EQ(m.stage, nullptr);
    EXPECT_EQ(m.screen, nullptr);
    EXPECT_EQ(m.target, nullptr);
    EXPECT_EQ(m.radio, nullptr);
    EXPECT_EQ(m.radio_egg, nullptr);
    EXPECT_EQ(m.radio_egg_good, nullptr);
    // The five model objects exist from construction, still unloaded.
    ASSERT_NE(m.magic, nullptr);
    EXPECT_EQ(m.magic->pub_money1, 1000);
    ASSERT_NE(m.task, nullptr);
    EXPECT_EQ(m.task->today_target_play, 0);
    ASSERT_NE(m.rush_lv, nullptr);
    EXPECT_EQ(m.rush_lv->time_end, 0);
    ASSERT_NE(m.star_box, nullptr);
    EXPECT_EQ(m.star_box->il_box_opened_count, 0);
    ASSERT_NE(m.track, nullptr);
    EXPECT_EQ(m.track->il_max_level, 0);
    EXPECT_TRUE(m.longmap_skeletons.empty());
    EXPECT_EQ(m.skeleton_symbol_tool, nullptr);
    EXPECT_TRUE(m.ib_sound);
    EXPECT_TRUE(m.ib_music);
    EXPECT_EQ(m.scale_x, 1.0f);
    EXPECT_EQ(m.scale_y, 1.0f);
    EXPECT_EQ(m.scale, 1.0f);
    EXPECT_EQ(m.visible_size, (plat::Extent{480, 800}));
    EXPECT_FALSE(m.is_tiny_screen());
    for (std::int32_t v : {m.ii_dialog_count, m.ii_goon_count, m.ii_count_fail_times_current_level,
                           m.ii_sale_dialog_count, m.ii_new_stars, m.ii_pause_count, m.ii_video_count,
                           m.ii_map_open_count, m.ii_finish_count}) {
        EXPECT_EQ(v, 0);
    }
    // Level numbers use -1 here where the other counters begin at 0, so a reset that treats them
    // alike would break this field.
    EXPECT_EQ(m.ii_last_start_level, -1);
    EXPECT_TRUE(m.sound_last_time.empty());
    EXPECT_EQ(m.str_tag, "");
    EXPECT_EQ(m.str_start_gift, "");
    EXPECT_EQ(m.str_high_level, "");
    EXPECT_EQ(m.skeleton_loading, nullptr);
    EXPECT_EQ(m.skeleton_symbol_bomb, nullptr);
    EXPECT_TRUE(m.loading_animations.empty());

    // The fixture's own manager was built with the same folder and Java side in place, so these
    // empty lists speak for its construction too.
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_TRUE(plat::Audio::instance().calls().empty());
}

TEST_F(ManagerTest, TinyScreen) {
    struct Case {
        float width;
        float height;
        bool tiny;
    };
    // Both sides must fit: width up to 240 and height up to 320, so 241 by 100 is not tiny
    // although it is low. The sides are not swapped, hence 320 by 240 is not tiny either. A width
    // of 240.5 still passes while 241 does not, so a plain comparison with 240 on the float would
    // fail this case.
    const Case cases[] = {{240, 320, true}, {241, 320, false}, {240, 321, false}, {100, 100, true},
                          {480, 800, false}, {240.5f, 320, true}, {241.0f, 100, false}, {320, 240, false}};
    for (const auto& c : cases) {
        manager.visible_size = {c.width, c.height};
        EXPECT_EQ(manager.is_tiny_screen(), c.tiny) << c.width << " x " << c.height;
    }
}

TEST_F(ManagerTest, SoundGate) {
    struct Request {
        double at;
        const char* file;
    };
    struct Case {
        const char* what;
        bool sound;
        std::vector<Request> requests;
        std::vector<std::string> played;
    };
    // The gate compares the clock with the last time the file really started. In the third case
    // 1.04 is dropped and does not move that time, so 1.08 is 0.08 s after 1.0 and plays, while
    // 1.10 is 0.02 s after 1.08 and is dropped. A clock set back gives a negative distance, 1.0 -
    // 5.0 = -4, which has to play; otherwise the file would stay silent until the clock caught up.
    const Case cases[] = {
        {"same file within 0.05 s plays once", true, {{1.0, "a.mp3"}, {1.04, "a.mp3"}}, {"a.mp3"}},
        {"same file later plays again", true, {{1.0, "a.mp3"}, {1.06, "a.mp3"}}, {"a.mp3", "a.mp3"}},
        {"the gate runs from the last start", true,
         {{1.0, "a.mp3"}, {1.04, "a.mp3"}, {1.08, "a.mp3"}, {1.10, "a.mp3"}}, {"a.mp3", "a.mp3"}},
        {"two files at one instant both play", true, {{2.0, "a.mp3"}, {2.0, "b.mp3"}}, {"a.mp3", "b.mp3"}},
        {"sound off plays nothing", false, {{1.0, "a.mp3"}, {2.0, "b.mp3"}}, {}},
        {"a file never played counts as started at 0", true, {{0.02, "a.mp3"}, {0.07, "a.mp3"}}, {"a.mp3"}},
        {"a clock set back still plays", true, {{5.0, "a.mp3"}, {1.0, "a.mp3"}}, {"a.mp3", "a.mp3"}},
    };
    for (const auto& c : cases) {
        // A fresh manager per case begins with an empty sound_last_time. Reusing one would let the
        // start times of an earlier case block or admit requests in this one.
        CandyManager m;
        m.ib_sound = c.sound;
        plat::Audio::instance().reset();
        for (const auto& r : c.requests) {
            plat::Clock::instance().set_now(r.at);
            m.play_sound(r.file);
        }
        EXPECT_EQ(plat::Audio::instance().files_of("effect"), c.played) << c.what;
        for (const auto& call : plat::Audio::instance().calls()) {
            // Effects are started once through, at normal pitch, centred and at full gain. The
            // loop covers each recorded call, so a different kind of audio call would be looked at
            // here as well.
            EXPECT_FALSE(call.effect.loop) << c.what;
            EXPECT_EQ(call.effect.pitch, 1.0f) << c.what;
            EXPECT_EQ(call.effect.pan, 0.0f) << c.what;
            EXPECT_EQ(call.effect.gain, 1.0f) << c.what;
        }
    }
}

TEST_F(ManagerTest, SoundGateStoresTheClockAfterStarting) {
    plat::Clock::instance().set_now(3.25);
    manager.play_sound("pop.mp3");
    ASSERT_EQ(manager.sound_last_time.count("pop.mp3"), 1u);
    EXPECT_DOUBLE_EQ(manager.sound_last_time["pop.mp3"], 3.25);
    // With sound off the request is dropped before the time is stored: the entry stays at 3.25 and
    // does not become 9. A muted request therefore cannot hold back the first one after sound is
    // turned on again.
    manager.ib_sound = false;
    plat::Clock::instance().set_now(9);
    manager.play_sound("pop.mp3");
    EXPECT_DOUBLE_EQ(manager.sound_last_time["pop.mp3"], 3.25);
}

TEST_F(ManagerTest, MusicSwitch) {
    manager.play_music("music/map.mp3");
    EXPECT_EQ(plat::Audio::instance().music_file(), "music/map.mp3");
    EXPECT_TRUE(plat::Audio::instance().music_looping());
    plat::Audio::instance().reset();
    // With music off nothing reaches the audio layer, not even a stop, so the call list stays
    // empty and no file is remembered.
    manager.ib_music = false;
    manager.play_music("music/game.mp3");
    EXPECT_TRUE(plat::Audio::instance().calls().empty());
    EXPECT_EQ(plat::Audio::instance().music_file(), "");
}

TEST_F(ManagerTest, CountryPicksTheLayoutVariants) {
    // plain
    //   _zh, a_zh, b_en, plain
    //   box -> c_en -> d_zh
    const char* names[] = {"_zh", "a_zh", "b_en", "plain"};
    struct Case {
        const char* country;
        bool zh;
    };
    // The match is exact: only zh selects the Chinese variants, and each other text, including an
    // empty one, ZH and zh with a blank, selects the English ones.
    const Case cases[] = {{"zh", true}, {"en", false}, {"", false}, {"ZH", false}, {"zh ", false}};
    for (const auto& c : cases) {
        // Each tree is tried with its nodes first visible and then hidden. This separates nodes
        // the walk sets from nodes it leaves alone: a variant ends the same both times, the others
        // keep what they had.
        for (bool initially : {true, false}) {
            plat::Handle<plat::Node> root = plat::make<plat::Node>();
            root->set_name("plain");
            root->set_visible(initially);
            std::vector<plat::Node*> kids;
            for (const char* name : names) {
                plat::Node* kid = plat::make<plat::Node>();
                kid->set_name(name);
                kid->set_visible(initially);
                root->add_child(kid);
                kids.push_back(kid);
            }
            plat::Node* box = plat::make<plat::Node>();
            plat::Node* c_en = plat::make<plat::Node>();
            plat::Node* d_zh = plat::make<plat::Node>();
            c_en->set_name("c_en");
            d_zh->set_name("d_zh");
            for (plat::Node* n : {box, c_en, d_zh}) n->set_visible(initially);
            root->add_child(box);
            box->add_child(c_en);
            // A zh node below an en node shows that the walk goes on beneath a node it has just
            // hidden. For zh, c_en ends hidden while d_zh is set visible in its own right.
            c_en->add_child(d_zh);

            manager.str_country = c.country;
            // Only names that end in _zh or _en with something before the suffix are switched. The
            // node named just _zh, the unnamed box and the root keep their visibility, although
            // the walk still descends through them.
            manager.of_set_ui_by_country(root.get());
            const std::string what = std::string("country \"") + c.country + "\", initially " + (initially ? "on" : "off");
            EXPECT_EQ(root->visible(), initially) << what;
            EXPECT_EQ(kids[0]->visible(), initially) << what << ": a whole name \"_zh\" keeps its visibility";
            EXPECT_EQ(kids[1]->visible(), c.zh) << what;
            EXPECT_EQ(kids[2]->visible(), !c.zh) << what;
            EXPECT_EQ(kids[3]->visible(), initially) << what;
            EXPECT_EQ(box->visible(), initially) << what;
            EXPECT_EQ(c_en->visible(), !c.zh) << what;
            EXPECT_EQ(d_zh->visible(), c.zh) << what;
        }
    }
    manager.of_set_ui_by_country(nullptr);  // nothing to walk
}

TEST_F(ManagerTest, CountryWalkReachesADeepTree) {
    plat::Handle<plat::Node> root = plat::make<plat::Node>();
    plat::Node* at = root.get();
    // A single chain of 5000 nested nodes makes depth the difficulty: the walk must get to the
    // bottom without running out of stack.
    for (int i = 0; i < 5000; ++i) {
        plat::Node* next = plat::make<plat::Node>();
        next->set_name(i % 2 == 0 ? "n_en" : "n_zh");
        at->add_child(next);
        at = next;
    }
    manager.str_country = "zh";
    manager.of_set_ui_by_country(root.get());
    // The last index is 4999, which is odd, so the deepest node is n_zh and shown for zh. Its
    // parent has index 4998, is n_en and ends hidden.
    EXPECT_TRUE(at->visible());  // the deepest, a "_zh" one
    EXPECT_FALSE(at->parent()->visible());
}

TEST_F(ManagerTest, LevelInProgressFlag) {
    const std::string record = "vekt_guanqia_pub_saving_level_is_doing";
    // The state 1 is the one value stored as true; 0, 2 and -1 are stored as false. The closing 1
    // checks that a false record can be turned back.
    const std::pair<int, const char*> saves[] = {{1, "true"}, {0, "false"}, {2, "false"}, {-1, "false"}, {1, "true"}};
    for (const auto& [state, text] : saves) {
        manager.of_level_progress_save(state);
        EXPECT_EQ(dir.read(record), text) << state;
        EXPECT_EQ(manager.of_level_progress_is_dong(), std::string(text) == "true") << state;
    }
    // After five saves a single record is left: nothing was written under the older name and no
    // temporary file stayed behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{record}));

    struct Case {
        const char* what;
        const char* new_text;  // null: no record
        const char* old_text;
        bool dong;
    };
    // An empty new record counts as missing and lets the older name answer, but a new false is
    // final even when the older record says true. The comparison is exact, so True, 1 and true
    // with a line end all read as not in progress.
    const Case cases[] = {
        {"nothing stored", nullptr, nullptr, false},
        {"older name read when the new one is missing", nullptr, "true", true},
        {"older name read when the new one is empty", "", "true", true},
        {"the new name wins", "false", "true", false},
        {"only exact true", "True", nullptr, false},
        {"no trailing line end", "true\n", nullptr, false},
        {"not a number", "1", nullptr, false},
    };
    for (const auto& c : cases) {
        // Records of the previous case must go first, because a null text means that no record
        // exists. Removing a file that is not there is not an error for this call.
        std::filesystem::remove(dir.path() + record);
        std::filesystem::remove(dir.path() + "pub_saving_level_is_doing");
        if (c.new_text) dir.write(record, c.new_text);
        if (c.old_text) dir.write("pub_saving_level_is_doing", c.old_text);
        EXPECT_EQ(manager.of_level_progress_is_dong(), c.dong) << c.what;
    }
}

TEST_F(ManagerTest, AFailedFlagWriteIsLoggedAndKeepsTheOldRecord) {
    const std::string record = "vekt_guanqia_pub_saving_level_is_doing";
    manager.of_level_progress_save(1);
    {
        LogCapture log;
        // The save of state 2 would have stored false. Since it fails, the true from before must
        // still be readable: a failed write may not leave an empty or half-written record.
        plat::Files::instance().fail_next(record);
        manager.of_level_progress_save(2);
        EXPECT_TRUE(log.contains("level-in-progress flag not saved"));
        EXPECT_EQ(dir.read(record), "true");
    }
    // A folder standing at the record's path.
    std::filesystem::remove(dir.path() + record);
    // A folder at the record's path makes the write fail in the file system itself. It must be
    // left standing, and reading the flag then gives false instead of an error.
    std::filesystem::create_directory(dir.path() + record);
    LogCapture log;
    manager.of_level_progress_save(1);
    EXPECT_TRUE(log.contains("level-in-progress flag not saved"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + record));
    EXPECT_FALSE(manager.of_level_progress_is_dong());
}

}  // namespace
