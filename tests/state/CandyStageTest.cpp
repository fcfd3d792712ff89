/*
 * Checks how a level list is built from a level-set text, how stored progress is laid over it and
 * written back, and which levels may open. The helpers compose the text from stage, group and boss
 * parts; the fixture turns it into a CandyStage, either bare or with the stored record applied.
 * Saves and loads meet only in that record, so many tests save, compare the exact bytes in the
 * temporary folder, then load into a second list. Level numbers start at 1 while positions in the
 * stages and groups vectors start at 0, and both appear side by side throughout. The last test
 * runs the same reading on the real level set instead of a composed one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "RecordFaults.h"
#include "TempFolder.h"
#include "core/PF.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {

// Ends in 001, the value the fixture puts into manager.str_model. The older name below has the
// same ending, so the two differ only in the leading part.
const std::string kRecord = "vekt_moshi_nubix_candy_save2_001";
const std::string kOldRecord = "nubix_candy_save2_001";

// A level-set text from its three values.
std::string level_set(const std::string& stage, const std::string& group = "", const std::string& boss = "") {
    // The three keys are written even when their values are empty, so level_set("") is not the
    // same input as an empty text. The argument order differs from the order in the text, where
    // boss comes first.
    return PF::create_key("boss", boss) + PF::create_key("stage", stage) + PF::create_key("group", group);
}

// n stage lines "false,lv_<i>".
std::string stage_lines(int n) {
    // Gives closed levels only, joined without a trailing line feed: n = 2 yields
    // "false,lv_1\nfalse,lv_2". A level found open after reading such a text was therefore opened
    // by a rule, not by the text.
    std::string text;
    for (int i = 1; i <= n; ++i) text += (i > 1 ? "\n" : "") + std::string("false,lv_") + std::to_string(i);
    return text;
}

// GoogleTest builds a new fixture for each test, so folder, manager and record start afresh every
// time and tests cannot see each other's saves.
class StageTest : public ::testing::Test {
protected:
    // The body runs after all members are built, so the model is set with the guard already in
    // place.
    StageTest() { manager.str_model = "001"; }

    CandyStage read(const std::string& text) {
        CandyStage stage;
        stage.of_init(text, "screen/stages_001");
        return stage;
    }
    // A fresh list of the text with the stored progress applied.
    CandyStage load(const std::string& text) {
        CandyStage stage = read(text);
        stage.of_load_stage();
        return stage;
    }

    // Members are built from the top down and destroyed in reverse, so the folder exists before
    // the other members and is removed after them.
    TempFolder dir;
    FakeJava java;
    CandyManager manager;
    // Bound to manager by reference, so it has to stay below it: it is then built later and
    // destroyed while manager is still alive.
    ManagerGuard guard{manager};
};

TEST(CandyStagePoint, NewRecordAndButtonPicture) {
    CandyStagePoint p;
    EXPECT_EQ(p.str_name, "");
    EXPECT_EQ(p.il_index, 1);
    EXPECT_FALSE(p.ib_opened);
    EXPECT_EQ(p.il_stars + p.il_score + p.il_reserved + p.il_play_count, 0);
    EXPECT_FALSE(p.ib_reserved);
    EXPECT_EQ(p.pos, (plat::Pt{100, 100}));

    struct Case {
        bool opened;
        std::int64_t stars;
        const char* tex;
        int status;
    };
    // The closed state wins over stars: a closed level with 3 stars still shows the lock and gives
    // -1. On an open level only 1 to 3 select their own picture; 4 and -1 fall back to the picture
    // and status of 0 stars.
    const Case cases[] = {
        {false, 3, "level_locked.png", -1}, {true, 0, "level_star0.png", 0}, {true, 1, "level_star1.png", 1},
        {true, 2, "level_star2.png", 2},    {true, 3, "level_star3.png", 3}, {true, 4, "level_star0.png", 0},
        {true, -1, "level_star0.png", 0},
    };
    for (const auto& c : cases) {
        p.ib_opened = c.opened;
        p.il_stars = c.stars;
        EXPECT_EQ(p.of_get_stage_a_tex(), c.tex) << c.opened << " " << c.stars;
        EXPECT_EQ(p.of_get_stage_a_status(), c.status) << c.opened << " " << c.stars;
    }
}

TEST(CandyStageGroup, NewRecordAndPicture) {
    // The default range 1 to 36 belongs to a bare record only. Groups read from a level set take
    // their range from the text, where an unreadable number becomes 0 rather than keeping these
    // defaults.
    CandyStageGroup group;
    EXPECT_FALSE(group.ib_opened);
    EXPECT_EQ(group.il_first, 1);
    EXPECT_EQ(group.il_last, 36);
    EXPECT_EQ(group.il_star_need, 0);
    EXPECT_EQ(group.il_star_sum + group.il_star_max, 0);
    group.str_tex_opened = "open.png";
    group.str_tex_locked = "locked.png";
    EXPECT_EQ(group.of_get_tex(), "locked.png");
    group.ib_opened = true;
    EXPECT_EQ(group.of_get_tex(), "open.png");
}

TEST_F(StageTest, NewListMarks) {
    // Checked without of_init, so these are the values of the object itself before any text is
    // read. Both indexes use -1 because 0 is a real position.
    CandyStage stage;
    EXPECT_EQ(stage.il_max_stage_index, -1);
    EXPECT_TRUE(stage.ib_from_menu);
    EXPECT_FALSE(stage.ib_new_stage_opened);
    EXPECT_FALSE(stage.ib_next_pressed);
    EXPECT_EQ(stage.il_new_stage_index, -1);
}

TEST_F(StageTest, ReadsLevelSets) {
    struct Stage {
        std::string name;
        std::int64_t index;
        bool opened;
    };
    struct Group {
        bool opened;
        std::int64_t first;
        std::int64_t last;
    };
    struct Case {
        const char* what;
        std::string text;
        std::vector<Stage> stages;
        std::vector<Group> groups;
        std::string boss;
        const char* logged;  // part of a log line, or null for none
    };
    // Numbering counts well-formed stage lines, not positions: in "true,a\nbroken\nfalse,b" the
    // placeholder gets 0 and b gets 2 although it sits third. Group lines behave differently: one
    // with a number beyond 64 bits leaves no group at all, so two lines give one group. Numbers
    // stop at the first non-digit, hence "7abc" is 7 and "x" is 0. The boss list loses its blanks,
    // keeps its empty entries and gains a comma at each end, so an empty list becomes ",,".
    const Case cases[] = {
        {"all closed still opens level 1", level_set("false,screen/lv_001\nfalse,screen/lv_002"),
         {{"screen/lv_001", 1, true}, {"screen/lv_002", 2, false}}, {}, ",,", nullptr},
        {"only exact true opens; later fields ignored", level_set("true,a\nTrue,b,x,y\ntrue ,c\ntrue\r,d"),
         {{"a", 1, true}, {"b", 2, false}, {"c", 3, true}, {"d", 4, false}}, {}, ",,", nullptr},
        {"short stage line is a closed placeholder numbered 0", level_set("true,a\nbroken\nfalse,b"),
         {{"a", 1, true}, {"", 0, false}, {"b", 2, false}}, {}, ",,", "screen/stages_001: stage line 2"},
        {"missing file", "", {{"", 0, true}}, {}, ",,", nullptr},
        {"blank lines dropped, CR LF and blanks removed", level_set("\r\n true , a \r\n\r\n\tfalse,b\r\n"),
         {{"a", 1, true}, {"b", 2, false}}, {}, ",,", nullptr},
        {"groups and short group lines", level_set("true,a", "true,1,5\nfalse,6\n,,\nfalse,6,10,extra"),
         {{"a", 1, true}}, {{true, 1, 5}, {false, 0, 0}, {false, 6, 10}}, ",,", "group line 2 has fewer than three"},
        {"group numbers read as atol reads them", level_set("true,a", "true,7abc,x\ntrue,-3,+4"), {{"a", 1, true}},
         {{true, 7, 0}, {true, -3, 4}}, ",,", nullptr},
        {"group number beyond 64 bits is skipped",
         level_set("true,a", "true,1,99999999999999999999\ntrue,-9223372036854775808,9223372036854775807"),
         {{"a", 1, true}}, {{true, INT64_MIN, INT64_MAX}}, ",,", "group line 1 has a number beyond 64 bits"},
        {"boss list with blanks and empty entries", level_set("true,a", "", "5, 10,,15"), {{"a", 1, true}}, {},
         ",5,10,,15,", nullptr},
    };
    for (const auto& c : cases) {
        // Built anew for each case and before the read, so the check at the end sees only what
        // this text caused to be logged.
        LogCapture log;
        CandyStage stage = read(c.text);
        // ASSERT rather than EXPECT, because the loop below indexes stage.stages by the expected
        // count and would run past the end of a shorter list.
        ASSERT_EQ(stage.stages.size(), c.stages.size()) << c.what;
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            EXPECT_EQ(stage.stages[i].str_name, c.stages[i].name) << c.what << " stage " << i;
            EXPECT_EQ(stage.stages[i].il_index, c.stages[i].index) << c.what << " stage " << i;
            EXPECT_EQ(stage.stages[i].ib_opened, c.stages[i].opened) << c.what << " stage " << i;
        }
        ASSERT_EQ(stage.groups.size(), c.groups.size()) << c.what;
        for (std::size_t i = 0; i < c.groups.size(); ++i) {
            // A group of the open first level is opened by the refresh.
            const bool holds_first = c.groups[i].first <= 1 && 1 <= c.groups[i].last;
            // The expected flag is widened here instead of in the table: "true,-3,+4" and the full
            // 64-bit range both hold level 1, whereas 7 to 0 does not and depends on its own flag.
            EXPECT_EQ(stage.groups[i].ib_opened, c.groups[i].opened || holds_first) << c.what << " group " << i;
            EXPECT_EQ(stage.groups[i].il_first, c.groups[i].first) << c.what << " group " << i;
            EXPECT_EQ(stage.groups[i].il_last, c.groups[i].last) << c.what << " group " << i;
            // The text has no field for a star requirement or a background, so both keep their
            // defaults until code sets them.
            EXPECT_EQ(stage.groups[i].il_star_need, 0) << c.what;
            EXPECT_EQ(stage.groups[i].str_back_tex, "") << c.what;
        }
        EXPECT_EQ(stage.str_boss, c.boss) << c.what;
        // Reading selects no group. The current range stays 0 to 1 even if the first group is,
        // say, 1 to 5; it changes through of_refresh_group_selected_by_level.
        EXPECT_EQ(stage.il_group_index, 0) << c.what;
        EXPECT_EQ(stage.il_group_first, 0) << c.what;
        EXPECT_EQ(stage.il_group_last, 1) << c.what;
        // A null entry demands complete silence, while a text entry only asks that some line
        // contains it.
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        } else {
            EXPECT_TRUE(log.lines().empty()) << c.what << ": " << (log.lines().empty() ? "" : log.lines()[0]);
        }
    }
}

TEST_F(StageTest, GroupRefreshAddsTheStarsOfLevelsInsideTheList) {
    // The ranges cover the awkward shapes: one running far past the list, one wholly below level
    // 1, one wholly beyond the list, and one with its ends swapped. Only the part inside the five
    // levels may count, which also keeps the huge range from being walked level by level.
    CandyStage stage = read(level_set(stage_lines(5), "false,1,2\nfalse,3,5\nfalse,4,9000000000000000000\n"
                                                      "false,-9223372036854775808,0\nfalse,6,9\nfalse,5,3"));
    stage.stages[1].il_stars = 2;
    stage.stages[3].il_stars = 3;
    stage.stages[4].il_stars = 1;
    stage.stages[4].ib_opened = true;
    stage.of_refresh_group_info();
    struct Expect {
        bool opened;
        std::int64_t sum;
        std::int64_t max;
    };
    // Each level inside the list adds its stars to the sum and 3 to the maximum, open or not. For
    // 3 to 5 that is 0 + 3 + 1 = 4 of 9, and the 3 come from level 4, which is closed. One open
    // level is enough to open a group: level 5 opens both 3 to 5 and the range starting at 4. The
    // swapped range 5 to 3 stays closed and empty.
    const Expect expected[] = {{true, 2, 6}, {true, 4, 9}, {true, 4, 6}, {false, 0, 0}, {false, 0, 0}, {false, 0, 0}};
    ASSERT_EQ(stage.groups.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(stage.groups[i].ib_opened, expected[i].opened) << i;
        EXPECT_EQ(stage.groups[i].il_star_sum, expected[i].sum) << i;
        EXPECT_EQ(stage.groups[i].il_star_max, expected[i].max) << i;
    }
    // A refresh recomputes the sums but never closes a group.
    stage.stages[4].ib_opened = false;
    // Group 3 to 5 now has 0 + 0 + 1 = 1 star and no open level left, yet its flag has to survive.
    stage.stages[3].il_stars = 0;
    stage.of_refresh_group_info();
    EXPECT_TRUE(stage.groups[1].ib_opened);
    EXPECT_EQ(stage.groups[1].il_star_sum, 1);
}

TEST_F(StageTest, LoadsProgress) {
    struct Expect {
        bool opened;
        std::int64_t stars;
        std::int64_t score;
        std::int64_t plays;
    };
    struct Case {
        const char* what;
        std::string record;
        std::vector<Expect> stages;  // levels 1 to 5
        const char* logged = nullptr;
    };
    const Expect closed{false, 0, 0, 0};
    const Expect first{true, 0, 0, 0};
    // A record line is level, opened, stars, score, a reserved number, a reserved flag and plays.
    // Numbers outside their range are clamped and logged: 9 stars become 3, a score of -5 becomes
    // 0, 2147483648 plays become INT32_MAX. Malformed fields or lines instead void the whole
    // record, so "4,true,2,80,0,false,1" has no effect when the line before it is short. Level 1
    // is open in every row because closing is never taken from a record.
    const Case cases[] = {
        {"a false line never closes", "3,false,0,0,0,false,0\n1,false,0,0,0,false,0",
         {first, closed, closed, closed, closed}},
        {"a won stage opens the next", "3,true,1,500,0,false,2",
         {first, closed, {true, 1, 500, 2}, {true, 0, 0, 0}, closed}},
        {"stage 0, negative and beyond the list are ignored",
         "0,true,3,900,0,false,1\n-2,true,3,900,0,false,1\n6,true,3,900,0,false,1", {first, closed, closed, closed, closed}},
        {"the end line", "3,true,1,500,0,false,2\nend", {first, closed, {true, 1, 500, 2}, {true, 0, 0, 0}, closed}},
        {"a later duplicate wins but does not close", "2,true,3,900,0,false,4\n2,false,1,100,0,false,5",
         {first, {true, 1, 100, 5}, {true, 0, 0, 0}, closed, closed}},
        {"a 64-bit score is read", "2,true,3,9223372036854775807,0,false,1",
         {first, {true, 3, INT64_MAX, 1}, {true, 0, 0, 0}, closed, closed}},
        {"counts are held to their ranges",
         "2,true,9,-5,0,false,-1\n3,true,-1,1,0,false,2147483648\n4,true,1,99999999999999999999,0,false,1\n"
         "99999999999,true,1,1,0,false,1",
         {first, {true, 3, 0, 0}, {true, 0, 1, INT32_MAX}, {true, 1, INT64_MAX, 1}, {true, 0, 0, 0}},
         "line 1: stars = 9 is out of range, read as 3"},
        // Damaged: nothing applies, and the record is kept aside by the first save.
        {"empty fields", "2,,1,,,,50", {first, closed, closed, closed, closed}, "line 1 field 4"},
        {"a short line", "2,true,3,900\n4,true,2,80,0,false,1", {first, closed, closed, closed, closed}, "line 1 has 4"},
        {"CR LF ends", "2,true,3,900,0,false,4\r\n3,true,1,1,0,false,1\r\n", {first, closed, closed, closed, closed},
         "line 1 field 7"},
        {"non-numbers", "2,true,x,y,z,false,w", {first, closed, closed, closed, closed}, "field 3 is not a number"},
        {"an end line before the last", "2,true,3,900,0,false,4\nend\n3,true,1,1,0,false,1",
         {first, closed, closed, closed, closed}, "line 2 has 1 fields"},
        {"a flag that is neither", "2,yes,3,900,0,false,4", {first, closed, closed, closed, closed}, "flag"},
    };
    const std::string set = level_set(stage_lines(5));
    for (const auto& c : cases) {
        LogCapture log;
        // Replaces the record of the previous case, since all cases share the fixture's folder.
        // The list is loaded only afterwards and must start from the bare text each time.
        ASSERT_TRUE(PF::save_string(kRecord, c.record));
        CandyStage stage = load(set);
        for (std::size_t i = 0; i < c.stages.size(); ++i) {
            const auto& p = stage.stages[i];
            EXPECT_EQ(p.ib_opened, c.stages[i].opened) << c.what << " level " << i + 1;
            EXPECT_EQ(p.il_stars, c.stages[i].stars) << c.what << " level " << i + 1;
            EXPECT_EQ(p.il_score, c.stages[i].score) << c.what << " level " << i + 1;
            EXPECT_EQ(p.il_play_count, c.stages[i].plays) << c.what << " level " << i + 1;
        }
        if (c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.what;
        }
    }
}

// progress_damage returns an empty text for a sound record and a reason otherwise. The closing
// "end" is optional, because older records lack it, so a record without it is accepted as long as
// its lines are whole.
TEST_F(StageTest, DamageRulesTellDamageFromASoundOlderRecord) {
    CandyStage stage = read(level_set(stage_lines(3)));
    stage.stages[0].il_score = 31;
    stage.of_save_stage();
    const std::string full = dir.read(kRecord);
    ASSERT_EQ(full, "1,true,0,31,0,false,0\n2,false,0,0,0,false,0\n3,false,0,0,0,false,0\nend");
    EXPECT_EQ(CandyStage::progress_damage(full), "");
    EXPECT_EQ(CandyStage::progress_damage("end"), "");  // an empty list
    EXPECT_EQ(CandyStage::progress_damage("1,true,0,31,0,false,0\n2,false,-1,0,0,true,0"), "");  // older
    // The trailing line feed starts a second, empty line, which counts as one field. A sound
    // record therefore never ends in a line feed.
    EXPECT_EQ(CandyStage::progress_damage("1,true,0,31,0,false,0\n"), "damaged: line 2 has 1 fields, not 7");
    // The length is given because the text holds a zero byte: the line has 21 characters and the
    // byte is the 22nd. Without the length the string would stop before it and compare as a sound
    // record.
    EXPECT_NE(CandyStage::progress_damage(std::string("1,true,0,31,0,false,0\0", 22)), "");
    // Cut at any length, a record is damaged but where the cut leaves whole lines (or cuts the
    // last number of a line): then it reads as an older record of fewer lines.
    for (std::size_t n = 1; n < full.size(); ++n) {
        const std::string cut = full.substr(0, n);
        const bool whole_lines = full[n] == '\n' || (n + 1 < full.size() && full[n] >= '0' && full[n] <= '9' &&
                                                    full[n + 1] == '\n');
        EXPECT_EQ(CandyStage::progress_damage(cut).empty(), whole_lines && cut.back() != ',') << n << ": " << cut;
    }
}

TEST_F(StageTest, EachKindOfRecordAtLoadAndTheFirstSave) {
    CandyStage played = read(level_set(stage_lines(3)));
    played.stages[0].il_stars = 3;
    played.stages[0].il_score = 900;
    played.stages[1].ib_opened = true;
    played.stages[1].il_stars = 2;
    played.stages[1].il_score = 500;
    played.of_save_stage();
    // Taken from a real save, so the rows that reuse it follow the format as it is written.
    const std::string full = dir.read(kRecord);
    struct Row {
        const char* what;
        std::string text;
        bool fail_read;
        std::int64_t stars;  // of level 1 in memory after the load
        bool kept;
    };
    // The failed read uses the intact record: a record that could not be read is treated like a
    // damaged one and set aside, not taken for an absent one. The cut at 30 keeps the first line
    // whole and stops after "2,true,", and still nothing of level 1 may be applied.
    const Row rows[] = {
        {"missing", "", false, 0, false},
        {"read", full, false, 3, false},
        {"failed read", full, true, 0, true},
        {"noise", "\x03\x04,,\n,x", false, 0, true},
        {"cut short", full.substr(0, 30), false, 0, true},
        {"older", "1,true,1,90,0,false,1", false, 1, false},
    };
    for (const Row& row : rows) {
        // Each row works in its own folder, not the fixture's, so a copy set aside by one row
        // cannot be mistaken for that of another.
        TempFolder folder;
        place_record(folder, kRecord, row.text, row.fail_read);
        CandyStage stage = load(level_set(stage_lines(3)));
        EXPECT_EQ(stage.stages[0].il_stars, row.stars) << row.what;
        // Loading must leave the stored bytes alone, even damaged ones; only the save that follows
        // may move or replace them.
        EXPECT_EQ(folder.read(kRecord), row.text) << row.what << ": the load wrote";
        // Gives the save something new to store, so the next check shows that progress made after
        // a damaged load is not lost.
        stage.stages[2].il_play_count = 1;  // what was played since
        stage.of_save_stage();
        const std::string now = folder.read(kRecord);
        // The last 11 characters are the end of level 3's line, with its one play, and the end
        // line.
        EXPECT_EQ(now.substr(now.size() - 11), "false,1\nend") << row.what;
        // The old level 1 line must open the new record when it was loaded, at position 0, and
        // must not appear anywhere when it was not.
        EXPECT_EQ(now.find("1,true,3,900"), row.stars == 3 ? 0u : std::string::npos) << row.what;
        // The copy must hold exactly the original bytes. For rows that keep nothing, reading the
        // absent copy gives an empty text.
        EXPECT_EQ(folder.read(kRecord + ".unreadable"), row.kept ? row.text : "") << row.what;
    }
}

TEST_F(StageTest, ReservedFieldsAreKeptAsRead) {
    // Uses values other than the defaults 0 and false, so a save that wrote defaults would show.
    // Level 2 comes back open because level 1 is won.
    ASSERT_TRUE(PF::save_string(kRecord, "1,true,2,300,77,true,9"));
    CandyStage stage = load(level_set(stage_lines(2)));
    EXPECT_EQ(stage.stages[0].il_reserved, 77);
    EXPECT_TRUE(stage.stages[0].ib_reserved);
    stage.of_save_stage();
    EXPECT_EQ(dir.read(kRecord), "1,true,2,300,77,true,9\n2,true,0,0,0,false,0\nend");
}

TEST_F(StageTest, OlderRecordIsReadOnlyWhenTheNewOneIsEmpty) {
    const std::string set = level_set(stage_lines(3));
    // None of the loads writes, so the three steps differ only in what the test puts into the
    // files. An empty new record counts as none, and the score goes back from 20 to 10.
    dir.write(kOldRecord, "2,true,1,10,0,false,1");
    EXPECT_EQ(load(set).stages[1].il_score, 10);
    dir.write(kRecord, "2,true,2,20,0,false,1");
    EXPECT_EQ(load(set).stages[1].il_score, 20);
    dir.write(kRecord, "");
    EXPECT_EQ(load(set).stages[1].il_score, 10);
}

TEST_F(StageTest, SavesOneLinePerStageUnderTheNewNameOnly) {
    // Not a valid record on purpose: it only has to come through the save unchanged.
    dir.write(kOldRecord, "old");
    CandyStage stage = read(level_set(stage_lines(3)));
    stage.stages[0].il_stars = 3;
    stage.stages[0].il_score = 900;
    stage.stages[0].il_play_count = 3;
    stage.stages[1].ib_opened = true;
    stage.stages[1].il_play_count = 1;
    stage.of_save_stage();
    const std::string text = dir.read(kRecord);
    // The end line comes last, without a line feed after it; older builds skip it.
    EXPECT_EQ(text, "1,true,3,900,0,false,3\n2,true,0,0,0,false,1\n3,false,0,0,0,false,0\nend");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3);
    EXPECT_EQ(dir.read(kOldRecord), "old");
    // An exact list of names, so the save may leave no temporary or set-aside file behind.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{kOldRecord, kRecord}));

    CandyStage again = load(level_set(stage_lines(3)));
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(again.stages[i].ib_opened, stage.stages[i].ib_opened) << i;
        EXPECT_EQ(again.stages[i].il_stars, stage.stages[i].il_stars) << i;
        EXPECT_EQ(again.stages[i].il_score, stage.stages[i].il_score) << i;
        EXPECT_EQ(again.stages[i].il_play_count, stage.stages[i].il_play_count) << i;
    }
}

TEST_F(StageTest, EachLevelKeepsItsOwnProgressPastAMalformedStageLine) {
    // From the broken line on, position and level number part ways: lv_3 is level 3 but sits at
    // position 3, not 2. Progress has to be matched by the number in the line; going by position
    // would hand level 3's stars to the placeholder.
    const std::string set = level_set("true,lv_1\nfalse,lv_2\nbroken\nfalse,lv_3\nfalse,lv_4");
    CandyStage stage = read(set);
    stage.stages[0].il_stars = 3;
    stage.stages[0].il_score = 300;
    stage.stages[1].ib_opened = true;
    stage.stages[1].il_stars = 2;
    stage.stages[1].il_score = 200;
    stage.stages[3].ib_opened = true;
    stage.stages[3].il_stars = 1;
    stage.stages[3].il_score = 100;
    stage.of_save_stage();
    // The placeholder's line carries 0 and is skipped when read back.
    EXPECT_EQ(dir.read(kRecord),
              "1,true,3,300,0,false,0\n2,true,2,200,0,false,0\n0,false,0,0,0,false,0\n3,true,1,100,0,false,0\n"
              "4,false,0,0,0,false,0\nend");

    CandyStage again = load(set);
    const std::int64_t stars[] = {3, 2, 0, 1, 0};
    const std::int64_t scores[] = {300, 200, 0, 100, 0};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(again.stages[i].il_stars, stars[i]) << i;
        EXPECT_EQ(again.stages[i].il_score, scores[i]) << i;
    }
    EXPECT_EQ(again.stages[2].str_name, "");
    EXPECT_TRUE(again.stages[4].ib_opened);  // after the won lv_3
}

TEST_F(StageTest, AFailedSaveKeepsTheOldRecord) {
    CandyStage stage = read(level_set(stage_lines(2)));
    stage.of_save_stage();
    const std::string before = dir.read(kRecord);
    // Changes the list so that a successful save would produce different bytes; otherwise an
    // unchanged file would prove nothing.
    stage.stages[0].il_score = 5;
    LogCapture log;
    // The fault hits one operation only, so the first save fails and the repeat below goes through
    // with the same list.
    plat::Files::instance().fail_next(kRecord);
    stage.of_save_stage();
    EXPECT_EQ(dir.read(kRecord), before);
    EXPECT_TRUE(log.contains("progress not saved: " + kRecord));
    stage.of_save_stage();
    EXPECT_NE(dir.read(kRecord), before);
}

TEST_F(StageTest, OpeningRule) {
    CandyStage stage = read(level_set(stage_lines(20), "true,1,10\nfalse,11,20"));
    CandyStage no_groups = read(level_set(stage_lines(20)));
    CandyStage partial = read(level_set(stage_lines(20), "true,1,10"));
    stage.stages[15].ib_opened = true;
    struct Case {
        const char* what;
        const CandyStage* list;
        std::int64_t index;
        bool expected;
    };
    // The index is the position of the level to be opened, so 10 means level 11, the first after
    // group 1 to 10. Position 0 is refused even though level 1 is open, while the open level at 15
    // gives true. A level without any group is not held back.
    const Case cases[] = {
        {"negative", &stage, -1, false},
        {"first", &stage, 0, false},
        {"past the end", &stage, 20, false},
        {"far past the end", &stage, INT64_MAX, false},
        {"already open", &stage, 15, true},
        {"no groups", &no_groups, 5, true},
        {"mid-group", &stage, 5, true},
        {"group end, need 0", &stage, 10, true},
        {"last of the last group", &stage, 19, true},
        {"in no group", &partial, 15, true},
    };
    for (const auto& c : cases) EXPECT_EQ(c.list->of_can_open_next(c.index), c.expected) << c.what;

    // A star requirement set in code guards the level after the group.
    stage.groups[0].il_star_need = 5;
    stage.stages[0].il_stars = 3;
    stage.stages[1].il_stars = 1;
    EXPECT_FALSE(stage.of_can_open_next(10));
    EXPECT_TRUE(stage.of_can_open_next(9));
    stage.stages[2].il_stars = 1;
    EXPECT_TRUE(stage.of_can_open_next(10));
}

TEST_F(StageTest, OpenLevelOpensOnceAndSaves) {
    CandyStage stage = read(level_set(stage_lines(3)));
    // Takes a position, so 3 is already past the end of three levels. Refused calls return false
    // and must not save, which the empty folder below confirms.
    EXPECT_FALSE(stage.of_open_level(-1));
    EXPECT_FALSE(stage.of_open_level(3));
    EXPECT_FALSE(stage.of_open_level(0));  // already open
    EXPECT_TRUE(dir.entries().empty());
    // Opens level 3 while level 2 stays closed: this call does not ask whether the level before it
    // is won or open.
    EXPECT_TRUE(stage.of_open_level(2));
    EXPECT_TRUE(stage.stages[2].ib_opened);
    EXPECT_EQ(dir.read(kRecord), "1,true,0,0,0,false,0\n2,false,0,0,0,false,0\n3,true,0,0,0,false,0\nend");
    EXPECT_FALSE(stage.of_open_level(2));
}

TEST_F(StageTest, BossLevels) {
    CandyStage stage = read(level_set(stage_lines(2), "", "12"));
    EXPECT_EQ(stage.str_boss, ",12,");
    EXPECT_TRUE(stage.of_is_boss_stage(12));
    // These numbers share digits with 12 or contain it. The commas around each entry keep 112 and
    // 121 apart from it, and 1 and 2 from matching a part of it.
    for (std::int64_t level : {1, 2, 112, 121, 0, -12}) EXPECT_FALSE(stage.of_is_boss_stage(level)) << level;
    CandyStage none = read(level_set(stage_lines(2)));
    // The empty list is ",,", which must not be taken for level 0.
    EXPECT_FALSE(none.of_is_boss_stage(0));
}

TEST_F(StageTest, GroupQueriesWithOverlappingGroups) {
    CandyStage stage = read(level_set(stage_lines(20), "true,1,10\nfalse,5,15"));
    // Groups 1 to 10 and 5 to 15 both hold level 7. The selection takes the last one, while
    // of_get_current_group_by_level further down takes the first, so the two can disagree for the
    // same level.
    stage.of_refresh_group_selected_by_level(7);
    EXPECT_EQ(stage.il_group_index, 1);  // the last group holding the level
    EXPECT_EQ(stage.il_group_first, 5);
    EXPECT_EQ(stage.il_group_last, 15);
    stage.of_refresh_group_selected_by_level(3);
    EXPECT_EQ(stage.il_group_index, 0);
    stage.of_refresh_group_selected_by_level(30);  // none: unchanged
    EXPECT_EQ(stage.il_group_index, 0);
    EXPECT_EQ(stage.il_group_last, 10);

    struct Case {
        int level;
        int group;
        const char* group_text;
        const char* level_text;
        const char* back;
    };
    // The group here counts from 1 and the picture number is one less. Level 12 lies only in 5 to
    // 15, so its number within the group is 12 - 5 + 1 = 8. Levels 20 and 0 lie in no group: they
    // get group 1 and its picture, but an empty group text and their own number.
    const Case cases[] = {
        {5, 1, "1", "5", "background/back_game0.jpg"},  {7, 1, "1", "7", "background/back_game0.jpg"},
        {12, 2, "2", "8", "background/back_game1.jpg"}, {20, 1, "", "20", "background/back_game0.jpg"},
        {0, 1, "", "0", "background/back_game0.jpg"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stage.of_get_current_group_by_level(c.level), c.group) << c.level;
        EXPECT_EQ(stage.of_get_game_group_string_by_level(c.level), c.group_text) << c.level;
        EXPECT_EQ(stage.of_get_game_level_string_by_level(c.level), c.level_text) << c.level;
        EXPECT_EQ(stage.of_get_game_back_tex_by_level(c.level), c.back) << c.level;
    }

    CandyStage far = read(level_set(stage_lines(2), "true,-9223372036854775808,5"));
    // 1 - (-9223372036854775808) + 1 is 3 more than INT64_MAX, so the subtraction cannot be done
    // in signed 64 bits without overflow.
    EXPECT_EQ(far.of_get_game_level_string_by_level(1), "9223372036854775810");
}

TEST_F(StageTest, CurrentGroupTextures) {
    CandyStage stage = read(level_set(stage_lines(2), "true,1,2"));
    EXPECT_EQ(stage.of_get_game_back_tex(), "");  // groups of a level set carry no textures
    stage.groups[0].str_back_tex = "back.png";
    stage.groups[0].str_title_tex = "title.png";
    EXPECT_EQ(stage.of_get_game_back_tex(), "back.png");
    EXPECT_EQ(stage.of_get_game_title_tex(), "title.png");
    // With a single group, 1 is already one past the end. Outside the list the fixed pictures are
    // used, whereas a group inside it returns its own text even when that is empty.
    for (std::int64_t bad : {-1, 1, 99}) {
        stage.il_group_index = bad;
        EXPECT_EQ(stage.of_get_game_back_tex(), "pic_background/background_game1.png") << bad;
        EXPECT_EQ(stage.of_get_game_title_tex(), "title_group1.png") << bad;
    }
}

TEST_F(StageTest, HighestOpenLevelOfTheCurrentGroup) {
    CandyStage stage = read(level_set(stage_lines(20), "true,1,10\nfalse,11,20"));
    // Selects group 11 to 20, which has no open level yet, so the result falls back to 1 although
    // level 1 is outside the group.
    stage.of_refresh_group_selected_by_level(15);
    EXPECT_EQ(stage.of_get_current_group_max_level_opened(), 1);
    // Positions 10 to 13 are levels 11 to 14, and the result is a level number, not a position.
    for (int i = 10; i < 14; ++i) stage.stages[static_cast<std::size_t>(i)].ib_opened = true;
    EXPECT_EQ(stage.of_get_current_group_max_level_opened(), 14);
    // A current group reaching past the list looks only inside it.
    stage.il_group_first = 19;
    // The largest possible end also catches a loop that would step past it and overflow.
    stage.il_group_last = INT64_MAX;
    stage.stages[19].ib_opened = true;
    EXPECT_EQ(stage.of_get_current_group_max_level_opened(), 20);
}

TEST_F(StageTest, QueriesOnFreshEmptyAndWonLists) {
    CandyStage fresh = read(level_set(stage_lines(4)));
    // On an untouched list nothing is passed, hence -1, and the current position is the one after
    // it, 0.
    EXPECT_EQ(fresh.of_get_passed_index_max(), -1);
    EXPECT_EQ(fresh.of_get_opened_index_max(), 0);
    EXPECT_EQ(fresh.of_get_cureent_index(), 0);
    EXPECT_EQ(fresh.of_get_star_count_all(), 0);
    EXPECT_EQ(fresh.of_get_max_index(), 0);
    EXPECT_EQ(fresh.il_max_stage_index, 0);

    CandyStage won = read(level_set(stage_lines(4)));
    for (auto& p : won.stages) {
        p.ib_opened = true;
        p.il_score = 10;
        p.il_stars = 2;
    }
    // The closed level keeps its score and stars, so the star total is still 4 * 2 = 8. The
    // highest open position skips the gap and gives 3, while the unbroken run from the front ends
    // at position 0.
    won.stages[1].ib_opened = false;
    EXPECT_EQ(won.of_get_cureent_index(), 3);  // the last index, not one past it
    EXPECT_EQ(won.of_get_passed_index_max(), 3);
    EXPECT_EQ(won.of_get_opened_index_max(), 3);
    EXPECT_EQ(won.of_get_star_count_all(), 8);
    won.of_set_max_stage_index();
    EXPECT_EQ(won.il_max_stage_index, 0);  // the run of open stages stops at level 2
    won.stages[1].ib_opened = true;
    // No second of_set_max_stage_index call comes first, so the getter has to notice the closed
    // gap by itself.
    EXPECT_EQ(won.of_get_max_index(), 3);

    CandyStage empty;
    // With no levels there is no valid position: the current index is -1, but the highest-open
    // queries still answer 0 or 1, so callers cannot use them to index an empty list.
    EXPECT_EQ(empty.of_get_cureent_index(), -1);
    EXPECT_EQ(empty.of_get_opened_index_max(), 0);
    EXPECT_EQ(empty.of_get_passed_index_max(), -1);
    EXPECT_EQ(empty.of_get_max_index(), 0);
    EXPECT_EQ(empty.of_get_current_group_max_level_opened(), 1);
    EXPECT_FALSE(empty.of_can_open_next(0));
}

}  // namespace

namespace {

TEST_F(StageTest, ShippedLevelSetReadsCleanly) {
    LogCapture log;
    auto& files = plat::Files::instance();
    const plat::ReadResult asset = files.read(files.full_path("screen/stages_001"));
    ASSERT_EQ(asset.status, plat::ReadStatus::read);
    CandyStage stage = read(asset.text);
    // A short stage line or an unreadable group number would be logged, so silence means that
    // every line was accepted in full.
    EXPECT_TRUE(log.lines().empty());
    ASSERT_GE(stage.stages.size(), 2u);
    ASSERT_GE(stage.groups.size(), 2u);
    for (std::size_t i = 0; i < stage.stages.size(); ++i) {
        // A placeholder carries 0, so this also fails if one line of the shipped text is
        // malformed.
        EXPECT_EQ(stage.stages[i].il_index, static_cast<std::int64_t>(i + 1));
        EXPECT_TRUE(stage.stages[i].str_name.starts_with("screen/lv_")) << stage.stages[i].str_name;
        EXPECT_TRUE(plat::Files::is_plain_path(stage.stages[i].str_name)) << stage.stages[i].str_name;
    }
    // Groups follow each other and cover every level once.
    std::int64_t next = 1;
    // next is the level the coming group has to start with. A gap or an overlap breaks the first
    // check, and the final value must be one past the last level: with 20 levels, 21.
    for (const auto& group : stage.groups) {
        EXPECT_EQ(group.il_first, next);
        EXPECT_GE(group.il_last, group.il_first);
        next = group.il_last + 1;
    }
    EXPECT_EQ(next, static_cast<std::int64_t>(stage.stages.size()) + 1);
    bool any_boss = false;
    // Asks for each level in the list, because a boss number beyond the last level would make the
    // boss list non-empty without any level being a boss.
    for (std::size_t level = 1; level <= stage.stages.size(); ++level) {
        any_boss = any_boss || stage.of_is_boss_stage(static_cast<std::int64_t>(level));
    }
    EXPECT_TRUE(any_boss);
}

}  // namespace
