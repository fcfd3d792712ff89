/*
 * Checks CandyRushLv, a timed event with a win counter, gift tiers and award lists, against a
 * clock and weekday that the tests control. Starting opens a window, passing a level inside it
 * raises the counter, failing lowers it, and the counter selects the gift tier and the rocket
 * picture. Tests set the object's fields directly and then read back the result, the stored record
 * or the log. The last group covers loading, where of_load_config reads both the award sections
 * and the saved record, and how damaged or unreadable records are treated by the next save.
 */
#include <gtest/gtest.h>

#include <optional>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

namespace {

using plat::JavaValue;

class RushTest : public EconomyTest {
protected:
    std::string stored() const { return dir.read(CandyRushLv::record); }
};

// Both level fields start at -1, while the times and the counter start at 0, so a new object has
// no running window.
TEST_F(RushTest, NewObjectHasNeverRun) {
    const CandyRushLv r;
    EXPECT_TRUE(r.awards.empty());
    EXPECT_EQ(r.str_save_key, "vekt_chongguan_pub_rushlv_save_file");
    EXPECT_EQ(r.time_begin, 0);
    EXPECT_EQ(r.time_end, 0);
    EXPECT_EQ(r.level_last_passed, -1);
    EXPECT_EQ(r.level_succ_continue_count, 0);
    EXPECT_EQ(r.level_last_start, -1);
}

TEST_F(RushTest, OfferBeforeALevel) {
    struct Case {
        const char* what;
        int level;
        std::int64_t begin;
        std::int64_t end;
        std::optional<std::int64_t> weekday;  // nullopt: method missing
        bool offered;
    };
    const std::int64_t t = now;
    // An offer needs level 20 or higher, a weekday from 1 to 7, and either no earlier run or one
    // that ended at least 86400 seconds (one day) ago; 86399 is still too soon. A window that has
    // not begun blocks the offer as well, although it is not running yet.
    const Case cases[] = {
        {"level 19", 19, 0, 0, 1, false},
        {"level 20, never ran", 20, 0, 0, 1, true},
        {"running", 30, t - 5, t + 5, 3, false},
        {"ended 86399 s ago", 20, t - 200000, t - 86399, 3, false},
        {"ended 86400 s ago", 20, t - 200000, t - 86400, 3, true},
        {"weekday 0", 20, 0, 0, 0, false},
        {"weekday 7", 20, 0, 0, 7, true},
        {"weekday 8", 20, 0, 0, 8, false},
        {"weekday -1", 20, 0, 0, -1, false},
        {"weekday missing", 20, 0, 0, std::nullopt, false},
        {"window in the future", 20, t + 10, t + 20, 1, false},
    };
    for (const auto& c : cases) {
        if (c.weekday) {
            java.define("of_get_weekday", "()J", JavaValue(*c.weekday));
        } else {
            // With the method gone there is no weekday to read, and the offer is refused rather
            // than made on a default day.
            java.undefine("of_get_weekday", "()J");
        }
        rush().time_begin = c.begin;
        rush().time_end = c.end;
        EXPECT_EQ(rush().of_need_start(c.level), c.offered) << c.what;
    }
    EXPECT_TRUE(dir.entries().empty());  // asking changes nothing
}

// Both ends belong to the window: it runs at time_begin and at time_end, and stops one second
// outside either.
TEST_F(RushTest, RunsUpToAndIncludingTheEnd) {
    rush().time_begin = now;
    rush().time_end = now + 100;
    EXPECT_TRUE(rush().of_is_doing());
    now += 100;
    EXPECT_TRUE(rush().of_is_doing());
    now += 1;
    EXPECT_FALSE(rush().of_is_doing());
    now = rush().time_begin - 1;
    EXPECT_FALSE(rush().of_is_doing());
}

TEST_F(RushTest, GiftTierByRocketLevel) {
    // The tiers begin at 1, 2, 4, 7 and 9 wins. Zero and negative counters give tier 0, and there
    // is no tier above 5 however high the counter gets.
    const std::pair<std::int32_t, int> table[] = {{-4, 0}, {0, 0}, {1, 1}, {2, 2},  {3, 2},  {4, 3},
                                                  {6, 3},  {7, 4}, {8, 4}, {9, 5},  {15, 5}, {INT32_MAX, 5}};
    start_rush();
    for (const auto& [rocket, tier] : table) {
        rush().level_succ_continue_count = rocket;
        EXPECT_EQ(rush().of_get_gift(), tier) << rocket;
    }
    rush().level_succ_continue_count = 9;
    rush().time_end = now - 1;
    EXPECT_EQ(rush().of_get_gift(), 0);  // not running
}

TEST_F(RushTest, FailLowersTheRocketAndSaves) {
    // The drop goes in steps and not by a fixed amount: 7 falls to 2 but 8 only to 4, and anything
    // from 10 up falls to 7. A negative counter stays as it is and is not lifted to 0.
    const std::pair<std::int32_t, std::int32_t> table[] = {{-3, -3}, {0, 0}, {1, 0}, {2, 0},  {3, 1},  {4, 1},
                                                           {5, 2},   {7, 2}, {8, 4}, {9, 4},  {10, 7}, {40, 7}};
    for (const auto& [before, after] : table) {
        rush().level_succ_continue_count = before;
        // Set again in each round, because of_fail resets it to -1 and the check below would
        // otherwise prove nothing after the first row.
        rush().level_last_passed = 12;
        rush().time_end = 0;  // blind to the window
        rush().of_fail();
        EXPECT_EQ(rush().level_succ_continue_count, after) << before;
        EXPECT_EQ(rush().level_last_passed, -1);
        EXPECT_EQ(PF::key(stored(), "level_succ_continue_count"), std::to_string(after));
    }
}

TEST_F(RushTest, PassLevelTellsWhetherTheTierRose) {
    start_rush();
    rush().level_succ_continue_count = 3;
    // Going from 3 to 4 moves from tier 2 to tier 3, so the call returns true. The next win makes
    // 5, still tier 3, and returns false. Passing level 25 twice counts twice.
    EXPECT_TRUE(rush().of_pass_level(25));
    EXPECT_EQ(rush().level_succ_continue_count, 4);
    EXPECT_FALSE(rush().of_pass_level(25));
    EXPECT_EQ(rush().level_succ_continue_count, 5);
    EXPECT_EQ(PF::key(stored(), "level_succ_continue_count"), "5");
}

TEST_F(RushTest, PassLevelOutsideTheWindowChangesNothing) {
    rush().time_begin = now - 100;
    rush().time_end = now - 1;
    rush().level_succ_continue_count = 3;
    EXPECT_FALSE(rush().of_pass_level(25));
    EXPECT_EQ(rush().level_succ_continue_count, 3);
    // Outside the window the record is not even written, so no file appears.
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(RushTest, PassLevelAsTheWindowCloses) {
    // The tier before is read while running, the tier after once the clock has passed the end.
    rush().time_begin = now - 100;
    rush().time_end = now;
    rush().level_succ_continue_count = 3;
    int clock_reads = 0;
    java.define("of_get_current_time_seconds", "()J", [&](const Args&) {
        ++clock_reads;
        // The first two reads return time_end itself, which still counts as running; later ones
        // are a second past it. The tier before is 2, but the tier after reads as 0, so the result
        // is false although the counter did rise to 4.
        return std::optional<JavaValue>(JavaValue(clock_reads <= 2 ? now : now + 1));
    });
    // Level 1 raises the counter too: the minimum of 20 applies to the offer, not to passing a
    // level.
    EXPECT_FALSE(rush().of_pass_level(1));
    EXPECT_EQ(rush().level_succ_continue_count, 4);
}

TEST_F(RushTest, StartOpensAWindowAndKeepsTheRocket) {
    rush().level_succ_continue_count = 6;
    rush().level_last_passed = 3;
    rush().of_start_treasure();
    EXPECT_EQ(rush().time_begin, now);
    // The window lasts 172800 seconds, which is 48 hours. Only the last passed level is reset; the
    // counter carries over from the previous run.
    EXPECT_EQ(rush().time_end, now + 172800);
    EXPECT_EQ(rush().level_last_passed, -1);
    EXPECT_EQ(rush().level_succ_continue_count, 6);
    EXPECT_EQ(stored(), "[time_begin]1700000000[time_begin]\r\n[time_end]1700172800[time_end]\r\n"
                        "[level_last_passed]-1[level_last_passed]\r\n"
                        "[level_succ_continue_count]6[level_succ_continue_count]\r\n"
                        "[level_last_start]-1[level_last_start]\r\n");
}

TEST_F(RushTest, LastStartIsSaved) {
    // The setter saves by itself; no separate of_save call is needed.
    rush().of_last_start_set(42);
    EXPECT_EQ(rush().level_last_start, 42);
    EXPECT_EQ(PF::key(stored(), "level_last_start"), "42");
}

TEST_F(RushTest, RocketLevelIsCappedAtTen) {
    // The first element names std::pair because the element type of the list is deduced from it;
    // the bare braces after it give nothing to deduce from.
    for (const auto& [rocket, shown] : {std::pair{0, 0}, {9, 9}, {10, 10}, {13, 10}, {INT32_MAX, 10}}) {
        rush().level_succ_continue_count = rocket;
        EXPECT_EQ(rush().of_get_rocket_lv(), shown);
    }
    // The static helper applies the same cap of ten, so a counter of 13 never asks for a rocket13
    // picture.
    EXPECT_EQ(CandyRushLv::rocket_picture(13), "rushlv/rocket10.png");
    EXPECT_EQ(CandyRushLv::rocket_picture(0), "rushlv/rocket0.png");
}

TEST_F(RushTest, TimeLeft) {
    struct Case {
        std::int64_t left;
        const char* text;
    };
    // Hours appear only from 3600 seconds on, and the leading part is not padded: 545 is 9 * 60 +
    // 5, so "9:05". Past times show as "0:00". Very long times stop at 2147483647 seconds, which
    // is 596523 hours, 14 minutes and 7 seconds.
    const Case cases[] = {
        {3600, "1:00:00"}, {3599, "59:59"},     {545, "9:05"},    {0, "0:00"},
        {-50, "0:00"},     {172799, "47:59:59"}, {1, "0:01"},      {INT64_MAX / 2, "596523:14:07"},
    };
    for (const auto& c : cases) {
        rush().time_end = now + c.left;
        EXPECT_EQ(rush().of_get_time_left_string(), c.text) << c.left;
    }
    rush().time_end = INT64_MAX;
    now = INT64_MIN + 5;  // the difference saturates, then the 32-bit limit applies
    EXPECT_EQ(rush().of_get_time_left_string(), "596523:14:07");
}

TEST_F(RushTest, RocketPictureOnlyWhenItExists) {
    AssetFolder assets;
    // Pictures 3 and 10 are listed here and picture 4 is not; the steps below depend on that gap.
    assets.write("images.json", R"({"rushlv/rocket3.png": [60, 90], "rushlv/rocket10.png": [60, 90], "keep.png": [8, 8]})");
    plat::Sprite* sprite = plat::Sprite::create("keep.png");
    ASSERT_NE(sprite, nullptr);
    rush().level_succ_continue_count = 13;
    rush().of_set_png_sprite(sprite);
    EXPECT_EQ(sprite->file(), "rushlv/rocket10.png");
    rush().level_succ_continue_count = 4;  // rocket4.png is missing: the picture stays
    rush().of_set_png_sprite(sprite);
    EXPECT_EQ(sprite->file(), "rushlv/rocket10.png");
    rush().of_set_png_sprite(sprite, "rushlv/rocket3.png");
    EXPECT_EQ(sprite->file(), "rushlv/rocket3.png");
    // The sprite already shows rocket3.png, so an accepted path would be visible as the longer
    // text with "../" in front.
    rush().of_set_png_sprite(sprite, "../rushlv/rocket3.png");
    EXPECT_EQ(sprite->file(), "rushlv/rocket3.png");
    // These two calls have no check after them; the test passes if a null sprite is simply
    // tolerated.
    rush().of_set_png_sprite(nullptr);
    rush().of_set_png_sprite(nullptr, "rushlv/rocket3.png");
}

TEST_F(RushTest, RocketPictureOnADescendantByName) {
    AssetFolder assets;
    assets.write("images.json", R"({"rushlv/rocket2.png": [60, 90], "keep.png": [8, 8]})");
    plat::Handle<plat::Node> root = plat::make<plat::Node>();
    plat::Node* box = plat::make<plat::Node>();
    root->add_child(box);
    plat::Sprite* rocket = plat::Sprite::create("keep.png");
    rocket->set_name("sp_rocket");
    // The sprite sits two levels below the root, so a search of the direct children alone would
    // not find it.
    box->add_child(rocket);
    plat::Node* plain = plat::make<plat::Node>();
    plain->set_name("node_rocket");
    root->add_child(plain);
    rush().level_succ_continue_count = 2;

    rush().of_set_png(root.get(), "sp_rocket");
    EXPECT_EQ(rocket->file(), "rushlv/rocket2.png");
    rush().level_succ_continue_count = 3;  // no picture for 3
    rush().of_set_png(root.get(), "sp_rocket");
    EXPECT_EQ(rocket->file(), "rushlv/rocket2.png");
    rush().of_set_png(root.get(), "node_rocket");  // not a sprite
    rush().of_set_png(root.get(), "sp_missing");
    rush().of_set_png(nullptr, "sp_rocket");
    // A node of the wrong kind, an unknown name and a null root are all passed over without a PUI
    // line in the log.
    EXPECT_FALSE(log.contains("PUI"));
    root.reset();
}

TEST_F(RushTest, ConfigurationSections) {
    AssetFolder assets;
    // Sections map to indices from zero, so award1 fills awards[0], and the absent award4 leaves
    // an empty map. A repeated name keeps its last valid count: beforebomb ends at 3, and
    // beforesame ends at -2 after the oversized count is reported. "beforeline,7,8" reads as 7,
    // spaces inside a name are dropped, "abc" counts as 0, and a line starting with a comma is
    // stored under the empty name.
    assets.write("config/rushlv_config",
                 "[award1]\r\nbeforebomb,2\r\nbeforebomb,3\r\nxyz\r\nb\r\n[award1]\r\n"
                 "[award2]\r\nbeforeline,1\r\nbeforesame\r\nbeforesame,9999999999\r\nbeforesame,-2\r\n"
                 "beforeline,7,8\r\n[award2]\r\n"
                 "[award3]\r\nbefore bomb , 4\r\nbeforesame,abc\r\n[award3]\r\n"
                 "[award5]\r\nbeforebomb,2147483647\r\n,5\r\n[award5]\r\n");
    rush().of_load_config();
    ASSERT_EQ(rush().awards.size(), 5u);
    EXPECT_EQ(rush().awards[0], (std::map<std::string, std::int32_t>{{"beforebomb", 3}}));
    EXPECT_EQ(rush().awards[1], (std::map<std::string, std::int32_t>{{"beforeline", 7}, {"beforesame", -2}}));
    EXPECT_EQ(rush().awards[2], (std::map<std::string, std::int32_t>{{"beforebomb", 4}, {"beforesame", 0}}));
    EXPECT_TRUE(rush().awards[3].empty());
    EXPECT_EQ(rush().awards[4], (std::map<std::string, std::int32_t>{{"beforebomb", INT32_MAX}, {"", 5}}));
    // Line numbers in the log count from 1 inside the section, not from the top of the file.
    EXPECT_TRUE(log.contains("config/rushlv_config: award1 line 3 has no comma"));
    EXPECT_TRUE(log.contains("config/rushlv_config: award2 line 2 has no comma"));
    EXPECT_TRUE(log.contains("config/rushlv_config: award2 line 3 has a count beyond 32 bits"));
}

TEST_F(RushTest, MissingConfigurationGivesFiveEmptySections) {
    AssetFolder assets;
    rush().of_load_config();
    // There are five sections even without a file, so indices 0 to 4 stay valid for callers.
    ASSERT_EQ(rush().awards.size(), 5u);
    for (const auto& award : rush().awards) EXPECT_TRUE(award.empty());
}

TEST_F(RushTest, ShippedConfigurationNamesOnlyTheThreePieces) {
    const std::string previous = plat::Files::instance().asset_root();
    plat::Files::instance().set_asset_root(TEST_ASSET_ROOT);
    rush().of_load_config();
    // The asset root belongs to a shared instance and would leak into later tests. It is restored
    // before the first ASSERT, since a failing ASSERT leaves the test at once.
    plat::Files::instance().set_asset_root(previous);
    ASSERT_EQ(rush().awards.size(), 5u);
    for (const auto& award : rush().awards) {
        EXPECT_FALSE(award.empty());
        for (const auto& [name, count] : award) {
            EXPECT_TRUE(name == "beforebomb" || name == "beforesame" || name == "beforeline") << name;
            EXPECT_GE(count, 1);
        }
    }
    EXPECT_FALSE(log.contains("rush:"));
}

TEST_F(RushTest, RecordRoundTrip) {
    rush().time_begin = -7;
    rush().time_end = INT64_MAX;
    rush().level_last_passed = 17;
    rush().level_succ_continue_count = INT32_MAX;
    rush().level_last_start = 99;
    ASSERT_TRUE(rush().of_save());
    CandyRushLv again;
    // The name mentions only the configuration, but this call also reads the saved record.
    again.of_load_config();
    EXPECT_EQ(again.time_begin, -7);
    EXPECT_EQ(again.time_end, INT64_MAX);
    EXPECT_EQ(again.level_last_passed, 17);
    EXPECT_EQ(again.level_succ_continue_count, INT32_MAX);
    EXPECT_EQ(again.level_last_start, 99);
}

TEST_F(RushTest, EachKindOfRecordAtLoadAndTheFirstSave) {
    const std::string full = "[time_begin]5[time_begin]\r\n[time_end]9[time_end]\r\n[level_last_passed]21[level_last_passed]"
                             "\r\n[level_succ_continue_count]3[level_succ_continue_count]\r\n"
                             "[level_last_start]22[level_last_start]\r\n";
    struct Row {
        const char* what;
        std::string text;
        bool fail_read;
        std::int32_t rocket;  // in memory after the load
        bool kept;
    };
    // A record counts as whole when its text ends with the closing tag of the last key; hence the
    // lone level_last_start is accepted and its missing counter reads as 0. The cut row loses
    // twelve characters and ends inside that tag. In the failed read the text itself is good, yet
    // the counter stays 0 and the bytes are still preserved.
    const Row rows[] = {
        {"missing", "", false, 0, false},
        {"read", full, false, 3, false},
        {"failed read", full, true, 0, true},
        {"noise", "\x05#]x[[", false, 0, true},
        {"short", "[time_end]", false, 0, true},
        {"cut short", full.substr(0, full.size() - 12), false, 0, true},
        {"text after the last tag", full + "zz", false, 0, true},
        {"only the last key", "[level_last_start]4[level_last_start]", false, 0, false},
    };
    for (const Row& row : rows) {
        // A new folder for each row keeps an ".unreadable" copy made by one row from being found
        // by the next.
        TempFolder folder;
        place_record(folder, CandyRushLv::record, row.text, row.fail_read);
        CandyRushLv r;
        r.of_load_config();
        EXPECT_EQ(r.level_succ_continue_count, row.rocket) << row.what;
        EXPECT_EQ(r.ib_load_failed, row.kept) << row.what;
        ASSERT_TRUE(r.of_save()) << row.what;
        // When the load failed, the first save keeps the old bytes unchanged under the
        // ".unreadable" name instead of just overwriting them.
        EXPECT_EQ(folder.read(std::string(CandyRushLv::record) + ".unreadable"), row.kept ? row.text : "") << row.what;
    }
}

TEST_F(RushTest, OlderNameIsReadWhenTheNewRecordIsEmptyAndNeverWritten) {
    const std::string old = "[time_end]55[time_end][level_succ_continue_count]4[level_succ_continue_count]"
                            "[level_last_start]1[level_last_start]";
    dir.write(CandyRushLv::old_record, old);
    CandyRushLv r;
    r.of_load_config();
    EXPECT_EQ(r.time_end, 55);
    EXPECT_EQ(r.level_succ_continue_count, 4);
    // An empty record under the new name is treated like a missing one, so the older name is still
    // consulted.
    dir.write(CandyRushLv::record, "");
    CandyRushLv empty_new;
    empty_new.of_load_config();
    EXPECT_EQ(empty_new.time_end, 55);
    empty_new.of_save();
    EXPECT_EQ(dir.read(CandyRushLv::old_record), old);
}

TEST_F(RushTest, OutOfRangeRecordValuesReadClamped) {
    // Numbers too large for their field clamp to its limit: 3000000000 becomes 2147483647 in a
    // 32-bit field. Text without a leading number reads as 0, while " 12abc" skips the space,
    // stops at the letter and gives 12. The fields here have no line breaks between them, so the
    // tags alone delimit values.
    dir.write(CandyRushLv::record,
              "[time_begin]-99999999999999999999[time_begin][time_end]99999999999999999999[time_end]"
              "[level_last_passed]3000000000[level_last_passed][level_succ_continue_count]x12[level_succ_continue_count]"
              "[level_last_start] 12abc[level_last_start]");
    CandyRushLv r;
    r.of_load_config();
    EXPECT_EQ(r.time_begin, INT64_MIN);
    EXPECT_EQ(r.time_end, INT64_MAX);
    EXPECT_EQ(r.level_last_passed, INT32_MAX);
    EXPECT_EQ(r.level_succ_continue_count, 0);
    EXPECT_EQ(r.level_last_start, 12);
    EXPECT_TRUE(log.contains("time_end = 99999999999999999999 is out of range"));
    EXPECT_TRUE(log.contains("level_last_passed = 3000000000 is out of range"));
}

TEST_F(RushTest, UnreadableRecordKeepsTheDefaults) {
    dir.write(CandyRushLv::old_record, "[time_end]55[time_end]");
    dir.write(CandyRushLv::record, "[time_end]77[time_end]");
    fail_every_read(CandyRushLv::record);
    CandyRushLv r;
    r.of_load_config();
    // Neither 77 nor the older record's 55 is taken: a failed read does not fall back to the older
    // name, unlike an empty record.
    EXPECT_EQ(r.time_end, 0);
    EXPECT_TRUE(log.contains("unreadable"));
}

TEST_F(RushTest, AFailedSaveIsReportedAndKeepsTheOldRecord) {
    rush().of_last_start_set(5);
    // Armed after the setter's own save has succeeded, so that the record holds 5 and the failure
    // hits the save that follows.
    plat::Files::instance().fail_next(CandyRushLv::record);
    rush().level_last_start = 6;
    EXPECT_FALSE(rush().of_save());
    EXPECT_EQ(PF::key(stored(), "level_last_start"), "5");
    // Memory is not rolled back after the failure: the object holds 6 while the disk still holds
    // 5.
    EXPECT_EQ(rush().level_last_start, 6);
    EXPECT_TRUE(log.contains("not saved"));
}

}  // namespace
