/*
 * Runs CandyManager::of_init_app_data against a temporary record folder, fixture assets and a fake
 * Java side, then checks what start-up loaded, changed and wrote. Most tests prepare their inputs
 * first, build a fresh manager, put it behind the globals with a ManagerGuard and only then call
 * start-up, because records, screen size and clock are read during that call. Table tests open a
 * new folder per row so that nothing saved by one start-up reaches the next. The later tests make
 * records unreadable or damaged and require their stored text to survive.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "board/CandyRadio.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/SkeletonData.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"
#include "state/CandyTask.h"

namespace {

using plat::JavaValue;

// A start-up over a temporary writable folder, a fixture asset root, the fake Java side (clock,
// day, country) and a fixed engine clock.
class StartupTest : public EconomyTest {
protected:
    // The fraction is deliberate: the clock seed is the whole-second part of epoch plus engine
    // time, so 1'700'000'123.75 with 2.75 added gives 1'700'000'126, not the 1'700'000'125 that
    // adding the truncated parts would give.
    static constexpr double kEpoch = 1'700'000'123.75;
    static constexpr std::int64_t kDay = 20240131;

    // The day number comes from the Java side and the seed from the clock, so both are pinned
    // here. With them fixed, the day record's name and the target drawn for the day are the same
    // on each run.
    StartupTest() {
        java.define("of_get_today_number", "()J", JavaValue(kDay));
        plat::Clock::instance().set_epoch(kEpoch);
        plat::Clock::instance().set_now(0);
    }
    // The director is reached through one shared instance, and a test here changes its visible
    // size. Without the reset that size would carry over into whichever test runs next.
    ~StartupTest() override { plat::Director::instance().reset(); }

    // A second manager behind `g` for a later start-up over the same folder.
    void start_again() {
        CandyManager next;
        ManagerGuard guard_next(next);
        // The guard has to stand before start-up so that code going through the globals sees this
        // manager and not the caller's. Both go at the end of the scope, which is why the counter
        // is copied out into second_rocket.
        next.of_init_app_data();
        second_rocket = next.rush_lv->level_succ_continue_count;
    }

    std::string day_record() const { return dir.read(CandyTask::day_record(kDay)); }
    // Counts log lines, not occurrences: a line that holds the text twice still adds 1. The
    // callers compare with exactly 0 or 1, so a message logged twice fails as well.
    int lines_with(const std::string& text) const {
        int n = 0;
        for (const auto& line : log.lines()) n += line.find(text) != std::string::npos;
        return n;
    }

    AssetFolder assets;
    // Starts at a value that no row expects, so a test that compares it without a second start-up
    // having run fails.
    std::int32_t second_rocket = -100;
};

TEST_F(StartupTest, ConstructionCreatesTheModelObjectsAndTouchesNothing) {
    CandyManager m;
    ASSERT_NE(m.magic, nullptr);
    ASSERT_NE(m.task, nullptr);
    ASSERT_NE(m.rush_lv, nullptr);
    ASSERT_NE(m.star_box, nullptr);
    ASSERT_NE(m.track, nullptr);
    EXPECT_EQ(m.task->star_gifts.size(), 17u);
    EXPECT_EQ(m.rush_lv->str_save_key, "vekt_chongguan_pub_rushlv_save_file");
    EXPECT_EQ(m.rush_lv->level_last_passed, -1);
    EXPECT_EQ(m.rush_lv->level_last_start, -1);
    EXPECT_EQ(m.star_box->il_star_per_box, 20);
    EXPECT_EQ(m.track->is_last_model, "001");
    // Construction must stay free of side effects: no record written, no Java call, no log line.
    // Loading belongs to of_init_app_data, which lets a test build a manager first and prepare the
    // folder afterwards.
    EXPECT_TRUE(dir.entries().empty());
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(StartupTest, DestructorFreesEverythingTheManagerOwns) {
    // The leak check of the sanitizer build tells whether anything here stays behind.
    auto* m = new CandyManager();
    m->stage = new CandyStage();
    m->target = new CandyTarget("");
    m->radio = new CandyRadio("radio");
    m->radio_egg = new CandyRadio("radio_egg");
    m->radio_egg_good = new CandyRadio("radio_egg_good");
    plat::SkeletonData* kept = plat::SkeletonData::load("spine/none.json", "spine/none.atlas");
    kept->retain();
    // The manager takes over the reference retained above. Once the pool is drained that reference
    // is the one left, as the count of 1 shows, so the manager's destructor has to release it. The
    // null entry checks that the destructor copes with a gap in the list.
    m->longmap_skeletons = {kept, nullptr};
    plat::SkeletonData* tool = plat::SkeletonData::load("spine/tool.json", "spine/tool.atlas");
    tool->retain();
    m->skeleton_symbol_tool = tool;
    plat::RefCounted::drain_pool_fully();
    EXPECT_EQ(kept->reference_count(), 1);
    delete m;
}

TEST_F(StartupTest, ConfigurationSwitches) {
    struct Row {
        std::optional<std::string> config;  // none: no file
        bool line_movie;
        std::int32_t same_bomb_type;
        bool logged;  // a line names the file and the key
    };
    // The movie switch turns on for the text true, with surrounding blanks and line ends ignored;
    // True and 1 leave it off. The bomb type accepts 1 to 3. The values 0, 4, -2, x and a number
    // too long for the type fall back to 1 with a log line, while an empty value or an unclosed
    // tag falls back to 1 silently, like a missing key.
    const Row rows[] = {
        {std::nullopt, false, 1, false},
        {"", false, 1, false},
        {"[ib_use_line_movie]true[ib_use_line_movie]\r\n[app_same_bomb_type]3[app_same_bomb_type]\r\n", true, 3,
         false},
        {"[ib_use_line_movie]true[ib_use_line_movie]\n\n[app_same_bomb_type]2[app_same_bomb_type]\n", true, 2,
         false},
        {"[ib_use_line_movie]\r\n true \r\n[ib_use_line_movie]", true, 1, false},
        {"[ib_use_line_movie]True[ib_use_line_movie][app_same_bomb_type]1[app_same_bomb_type]", false, 1, false},
        {"[ib_use_line_movie]1[ib_use_line_movie][app_same_bomb_type]0[app_same_bomb_type]", false, 1, true},
        {"[app_same_bomb_type]4[app_same_bomb_type]", false, 1, true},
        {"[app_same_bomb_type]-2[app_same_bomb_type]", false, 1, true},
        {"[app_same_bomb_type][app_same_bomb_type]", false, 1, false},
        {"[app_same_bomb_type]x[app_same_bomb_type]", false, 1, true},
        {"[app_same_bomb_type]99999999999999999999[app_same_bomb_type]", false, 1, true},
        {"[app_same_bomb_type]3", false, 1, false},  // no closing tag: the key is missing
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.config ? *row.config : "no file");
        // A new asset folder per row keeps the previous row's file from being found. Clearing the
        // log matters for the same reason, since the counts below are meant for a single start-up.
        AssetFolder fixture;
        if (row.config) fixture.write(CandyManager::config_asset, *row.config);
        log.clear();
        CandyManager m;
        ManagerGuard use(m);
        m.of_init_app_data();
        EXPECT_EQ(m.ib_use_line_movie, row.line_movie);
        EXPECT_EQ(m.ii_app_same_bomb_type, row.same_bomb_type);
        EXPECT_EQ(lines_with(std::string(CandyManager::config_asset) + ": app_same_bomb_type"), row.logged ? 1 : 0);
        // An absent file logs one missing-asset line, whereas an empty file is present and logs
        // none, although both end with the same defaults.
        EXPECT_EQ(lines_with(std::string("missing asset ") + CandyManager::config_asset), row.config ? 0 : 1);
    }
}

TEST_F(StartupTest, SoundAndMusicSettings) {
    struct Row {
        const char* label;
        std::vector<std::pair<std::string, std::string>> records;
        bool music;
        bool sound;
    };
    // Only the exact text false switches a setting off, so False, 0 and false followed by a line
    // end all leave it on. The older record name is consulted when the new record is missing or
    // empty; a new record with text in it decides alone.
    const Row rows[] = {
        {"no records", {}, true, true},
        {"False", {{"vekt_shezhi_ib_music", "False"}}, true, true},
        {"0", {{"vekt_shezhi_ib_music", "0"}, {"vekt_shezhi_ib_sound", "0"}}, true, true},
        {"false", {{"vekt_shezhi_ib_music", "false"}}, false, true},
        {"false with a line end", {{"vekt_shezhi_ib_sound", "false\r\n"}}, true, true},
        {"both off", {{"vekt_shezhi_ib_music", "false"}, {"vekt_shezhi_ib_sound", "false"}}, false, false},
        {"older names", {{"ib_music", "false"}, {"ib_sound", "false"}}, false, false},
        {"the new name wins", {{"vekt_shezhi_ib_music", "true"}, {"ib_music", "false"}}, true, true},
        {"an empty new record reads the older", {{"vekt_shezhi_ib_sound", ""}, {"ib_sound", "false"}}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempFolder folder;
        for (const auto& [name, text] : row.records) folder.write(name, text);
        CandyManager m;
        ManagerGuard use(m);
        // Both flags begin true in a new manager, so without this line the rows that expect true
        // would pass even if start-up never assigned them.
        m.ib_music = m.ib_sound = false;  // start-up sets both anew
        m.of_init_app_data();
        EXPECT_EQ(m.ib_music, row.music);
        EXPECT_EQ(m.ib_sound, row.sound);
    }
}

TEST_F(StartupTest, ScalesVisibleSizeAndCounters) {
    struct Row {
        plat::Extent size;
        float scale_x;
        float scale_y;
        bool tiny;
    };
    // The factors are relative to a 480 by 800 layout: 240 / 480 gives 0.5 across and 320 / 800
    // gives 0.4 down. The two may differ, and the single scale follows the horizontal one.
    const Row rows[] = {{{480, 800}, 1, 1, false}, {{240, 320}, 0.5f, 0.4f, true}, {{960, 1600}, 2, 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.size.width);
        TempFolder folder;
        plat::Director::instance().set_visible_size(row.size);
        CandyManager m;
        ManagerGuard use(m);
        // Non-zero counts make the zero checks below mean something, since a new manager already
        // holds 0.
        m.ii_dialog_count = 3;
        m.ii_pause_count = 4;
        m.of_init_app_data();
        EXPECT_EQ(m.visible_size, row.size);
        EXPECT_FLOAT_EQ(m.scale_x, row.scale_x);
        EXPECT_FLOAT_EQ(m.scale_y, row.scale_y);
        EXPECT_FLOAT_EQ(m.scale, row.scale_x);
        EXPECT_EQ(m.is_tiny_screen(), row.tiny);
        EXPECT_EQ(m.ii_dialog_count, 0);
        EXPECT_EQ(m.ii_pause_count, 0);
        // The daily task already sees the screen it was started on.
        EXPECT_NE(folder.read(CandyTask::day_record(row.tiny ? CandyTask::tiny_screen_day : kDay)), "");
    }
}

TEST_F(StartupTest, CountryFromJava) {
    struct Row {
        std::optional<std::string> answer;  // none: the method is missing
        std::string country;
    };
    const Row rows[] = {{"zh", "zh"}, {"de", "de"}, {"", ""}, {std::nullopt, "en"}};
    for (const Row& row : rows) {
        if (row.answer) {
            java.define("of_get_country", "()Ljava/lang/String;", JavaValue(*row.answer));
        } else {
            // The definition made for the preceding row would otherwise still answer. A missing
            // method gives en, while an empty answer from an existing method is kept as it is.
            java.undefine("of_get_country", "()Ljava/lang/String;");
        }
        CandyManager m;
        ManagerGuard use(m);
        m.of_init_app_data();
        EXPECT_EQ(m.str_country, row.country);
    }
}

TEST_F(StartupTest, ALevelLeftInProgressCountsOneRushFailure) {
    struct Row {
        const char* label;
        std::vector<std::pair<std::string, std::string>> flags;
        std::int32_t rocket_after;
        std::string flag_after;  // the record under the new name afterwards
    };
    // A counted failure takes the counter from 5 to 2 and sets level_last_passed from 30 to -1.
    // Only the exact text true counts. The flag is then written as false under the new name; a
    // text such as True is neither counted nor rewritten.
    const Row rows[] = {
        {"none", {}, 5, ""},
        {"true", {{"vekt_guanqia_pub_saving_level_is_doing", "true"}}, 2, "false"},
        {"older name", {{"pub_saving_level_is_doing", "true"}}, 2, "false"},
        {"false", {{"vekt_guanqia_pub_saving_level_is_doing", "false"}}, 5, "false"},
        {"True", {{"vekt_guanqia_pub_saving_level_is_doing", "True"}}, 5, "True"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        TempFolder folder;
        // No window runs: the failure counts whatever the window.
        CandyRushLv stored;
        stored.level_succ_continue_count = 5;
        stored.level_last_passed = 30;
        stored.of_save();
        for (const auto& [name, text] : row.flags) folder.write(name, text);
        CandyManager m;
        ManagerGuard use(m);
        m.of_init_app_data();
        EXPECT_EQ(m.rush_lv->level_succ_continue_count, row.rocket_after);
        EXPECT_EQ(m.rush_lv->level_last_passed, row.rocket_after != 5 ? -1 : 30);
        EXPECT_EQ(folder.read(CandyManager::level_progress_record), row.flag_after);
        // A second start-up must not count the same failure again, so the counter stays at 2
        // instead of dropping further. In the older-name row the old record still says true, and
        // it is the new false record, which is read first, that prevents a second count.
        start_again();
        EXPECT_EQ(second_rocket, row.rocket_after);
    }
}

TEST_F(StartupTest, TodaysTargetIsDrawnAfterTheClockSeed) {
    for (double epoch : {kEpoch, 1'600'000'000.0, 1'650'000'007.5}) {
        SCOPED_TRACE(epoch);
        TempFolder folder;
        plat::Clock::instance().set_epoch(epoch);
        plat::Clock::instance().set_now(2.75);
        // Repeats the seeding that start-up is expected to do: epoch plus engine time, cut to
        // whole seconds. The first rand() after it picks the target, so an extra draw placed
        // between seeding and the daily task would change the result.
        std::srand(static_cast<unsigned>(static_cast<std::int64_t>(epoch + 2.75)));
        const int residue = std::rand() % 4;
        // Moves the generator away from the expected state. Without this a start-up that forgot to
        // seed could continue from the sequence above instead of being caught by a different one.
        std::srand(1);
        CandyManager m;
        ManagerGuard use(m);
        m.of_init_app_data();
        // Rows are the residue, columns are play, succ, use_magic and 3star. Residue 2 asks for 5
        // in the last column and residue 3 for 1 in the third, so the order of the draw is not the
        // order of the columns. One target is set and the others stay 0.
        const std::int64_t expected[4][4] = {{10, 0, 0, 0}, {0, 7, 0, 0}, {0, 0, 0, 5}, {0, 0, 1, 0}};
        const CandyTask& t = *m.task;
        EXPECT_EQ(t.today_target_play, expected[residue][0]);
        EXPECT_EQ(t.today_target_succ, expected[residue][1]);
        EXPECT_EQ(t.today_target_use_magic, expected[residue][2]);
        EXPECT_EQ(t.today_target_3star, expected[residue][3]);
    }
}

TEST_F(StartupTest, EveryModelObjectIsLoaded) {
    dir.write(CandyMagic::record, "[pub_money1]77[pub_money1]\r\n[pub_life]3[pub_life]\r\n"
                                  "[same_count_total_checked]0[same_count_total_checked]");
    dir.write(CandyStarBox::record, "[il_box_opened_count]4[il_box_opened_count]\r\n");
    dir.write(CandyQuiroTrack::record, "[il_max_level]9[il_max_level]\r\n");
    dir.write(CandyRushLv::record, "[time_end]123[time_end]\r\n[level_succ_continue_count]6[level_succ_continue_count]\r\n"
                                   "[level_last_start]-1[level_last_start]\r\n");
    // The key have_award_5 belongs to the first entry of star_gifts, which is checked below as
    // index 0. Likewise the award1 section of the rush configuration fills awards at index 0.
    dir.write(CandyTask::gift_record, "[have_award_5]true[have_award_5]\r\n\n");
    assets.write(CandyStarBox::config_asset, "[gold_box][fixed_award]coin_big,5[fixed_award][gold_box]");
    assets.write(CandyRushLv::config_asset, "[award1]beforebomb,2[award1]");
    manager.of_init_app_data();
    EXPECT_EQ(manager.magic->pub_money1, 77);
    EXPECT_EQ(manager.star_box->il_box_opened_count, 4);
    EXPECT_EQ(manager.star_box->gold_box.fixed_award, "coin_big,5");
    EXPECT_EQ(manager.track->il_max_level, 9);
    EXPECT_EQ(manager.rush_lv->level_succ_continue_count, 6);
    EXPECT_EQ(manager.rush_lv->awards.at(0).at("beforebomb"), 2);
    EXPECT_TRUE(manager.task->star_gifts[0].ib_awarded);
    EXPECT_NE(day_record(), "");
}

TEST_F(StartupTest, ShippedConfigurationStartsWithoutALogLine) {
    plat::Files::instance().set_asset_root(TEST_ASSET_ROOT);
    manager.of_init_app_data();
    // The streamed front() is evaluated only when the check fails, and then the list has a line,
    // so it is never called on an empty one.
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    EXPECT_FALSE(manager.star_box->first_box.fixed_award.empty());
}

TEST_F(StartupTest, GoodRecordsWhoseReadFailsAreLeftAsTheyWere) {
    // Each record in turn cannot be read at start-up; with a level left in progress, so that
    // every save start-up could make is asked for.
    const std::vector<std::pair<std::string, std::string>> records = {
        {CandyMagic::record, CandyMagic().of_save_text()},
        {CandyTask::gift_record, "[have_award_5]true[have_award_5]\r\n\n"},
        {CandyTask::day_record(kDay), "[today_target_succ]7[today_target_succ]\r\n\n[today_real_succ]3[today_real_succ]\r\n\n"},
        {CandyRushLv::record, "[time_end]123[time_end]\r\n[level_succ_continue_count]6[level_succ_continue_count]\r\n"
                              "[level_last_start]-1[level_last_start]\r\n"},
        {CandyStarBox::record, "[il_box_opened_count]4[il_box_opened_count]\r\n"},
        {CandyQuiroTrack::record, "[il_max_level]9[il_max_level]\r\n"},
    };
    for (const auto& [failing, unused] : records) {
        SCOPED_TRACE(failing);
        TempFolder folder;
        for (const auto& [name, text] : records) {
            // The day record is left out unless it is the one under test. Its absence makes
            // start-up draw a target and try to save a new day record, which is one of the saves
            // this test wants to provoke.
            if (name != CandyTask::day_record(kDay) || failing == name) folder.write(name, text);
        }
        folder.write(CandyManager::level_progress_record, "true");
        fail_every_read(failing);
        log.clear();
        CandyManager m;
        ManagerGuard use(m);
        m.of_init_app_data();
        for (const auto& [name, text] : records) {
            if (name == failing) {
                EXPECT_EQ(folder.read(name), text) << name;
            }
        }
        EXPECT_TRUE(log.contains("record " + failing + " unreadable"));
        // With the rush record unreadable the failure cannot be added to the stored counter. The
        // flag therefore stays true, so the level left in progress is not forgotten; clearing it
        // here would lose the failure for good.
        if (failing == CandyRushLv::record) {
            EXPECT_EQ(folder.read(CandyManager::level_progress_record), "true");
            EXPECT_TRUE(log.contains("level left in progress kept"));
        } else {
            EXPECT_EQ(folder.read(CandyManager::level_progress_record), "false");
        }
        // An unreadable gift record also holds back the daily save: the day record, absent in this
        // round, stays absent.
        if (failing == CandyTask::gift_record) {
            EXPECT_EQ(folder.read(CandyTask::day_record(kDay)), "");
        }
    }
}

TEST_F(StartupTest, DamagedRecordsKeepTheDefaultsAndAreNotWrittenOver) {
    // The explicit length of 7 takes in the literal's terminating zero after its six characters.
    // Without it the string would stop before the zero byte and the records would lack that kind
    // of damage.
    const std::string junk = std::string("[x]\x01\xff[", 7);
    for (const std::string& name : std::vector<std::string>{std::string(CandyMagic::record), std::string(CandyMagic::old_record), CandyTask::gift_record,
          CandyTask::day_record(kDay), std::string(CandyRushLv::record), std::string(CandyStarBox::record),
          std::string(CandyQuiroTrack::record), std::string(CandyManager::level_progress_record),
          std::string(CandyManager::music_record)}) {
        // One text serves all the names: it has a negative number, a number beyond 64 bits whose
        // closing tag is missing, and raw bytes at the end. Each loader finds either a value it
        // must refuse or none of its keys.
        dir.write(name, "[il_max_level]-5[il_max_level][il_box_opened_count]99999999999999999999" + junk);
    }
    manager.of_init_app_data();
    EXPECT_EQ(manager.star_box->il_box_opened_count, 0);
    EXPECT_EQ(manager.track->il_max_level, 0);
    EXPECT_EQ(manager.task->today_real_play, 0);
    // A damaged day record is not the same as a missing one: no new target is drawn, so the four
    // targets stay at 0 and the stored text is left alone.
    EXPECT_EQ(manager.task->today_target_play + manager.task->today_target_succ +
                  manager.task->today_target_use_magic + manager.task->today_target_3star,
              0);
    EXPECT_EQ(manager.magic->pub_money1, 1000);
    EXPECT_TRUE(manager.ib_music);
    for (const char* name : {CandyMagic::record, CandyTask::gift_record, CandyRushLv::record, CandyStarBox::record,
                             CandyQuiroTrack::record}) {
        // Finding the damaged text at position 0 shows that the record still begins with it; a
        // save would have put the object's own text there.
        EXPECT_EQ(dir.read(name).find("[il_max_level]-5"), 0u) << name << " was written over";
    }
    EXPECT_EQ(dir.read(CandyTask::day_record(kDay)).find("[il_max_level]-5"), 0u);
}

}  // namespace

namespace {

TEST_F(StartupTest, LeftoverTemporaryFilesOfEarlierRunsGo) {
    dir.write(std::string(CandyMagic::record) + ".tmp.Xy12Ab", "[pub_money1]5");
    dir.write("anything.tmp.000000", "");
    dir.write("notes.tmp.txt", "kept");
    manager.of_init_app_data();
    const std::vector<std::string> entries = dir.entries();
    EXPECT_EQ(std::count(entries.begin(), entries.end(), "notes.tmp.txt"), 1);
    for (const std::string& name : entries) {
        // Both sides are truth values: a name may contain .tmp. exactly when it is notes.tmp.txt.
        // The two names that must go have six characters after .tmp., while the kept one has
        // three.
        EXPECT_EQ(name.find(".tmp.") == std::string::npos, name != "notes.tmp.txt") << name;
    }
}

}  // namespace
