/*
 * Checks the usage records CandyManager sends to the Java side and the small counters it stores to
 * decide when to send them. The fixture gives the manager and its magic object distinct numbers,
 * and helpers turn the fake Java calls back into records, so a value in the wrong place shows up.
 * Since calls accumulate, tests clear the registry before the call they want to look at. The last
 * tests cover the first-run date and the day count reported after the final level.
 */
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "platform/Director.h"
#include "state/CandyStage.h"

namespace {

using Numbers = std::array<std::int32_t, 15>;

class UsageTest : public EconomyTest {
protected:
    UsageTest() {
        manager.str_model = "001";
        manager.il_level = 7;
        manager.il_moves_total = 30;
        manager.il_moves_used = 12;
        magic().pub_money1 = 1234;
        magic().pub_life = 4;
        // The order of the names is the order in which the owned counts appear in a record. The
        // counts run from 21 for beforelineline to 26 for same, all different, so two swapped
        // places cannot go unnoticed.
        const char* names[] = {"beforelineline", "beforebombbomb", "beforesame", "hammer", "bomb", "same"};
        for (int i = 0; i < 6; ++i) magic().of_get_magic(names[i]).il_count = 21 + i;
    }

    struct Record {
        Numbers numbers{};
        std::string text;
    };
    // Each call has 15 32-bit integers followed by a text as its sixteenth argument. std::get
    // throws when an argument holds another type, so sending a 64-bit value by mistake fails the
    // test instead of being converted.
    std::vector<Record> records() const {
        std::vector<Record> out;
        for (const auto& call : calls_of("of_static_track_new_all_event")) {
            Record r;
            for (std::size_t i = 0; i < 15; ++i) r.numbers[i] = std::get<std::int32_t>(call.args[i]);
            r.text = std::get<std::string>(call.args[15]);
            out.push_back(r);
        }
        return out;
    }
    // The tail every record carries: coins, lives in places 5 and 6, the six owned counts.
    static Numbers with(std::int32_t code, std::int32_t level, std::int32_t third, std::int32_t fourth,
                        std::int32_t seventh, std::int32_t eighth, std::int32_t ninth) {
        // Places are counted from 1 as in the record: code, level, two figures that depend on the
        // code, coins, lives, three more figures, then the six owned counts. Coins and lives
        // repeat the constructor's 1234 and 4, so both spots must change together.
        return {code, level, third, fourth, 1234, 4, seventh, eighth, ninth, 21, 22, 23, 24, 25, 26};
    }
    // Goals missing 3, 12 and 0.
    void goals_missing() {
        // The third goal asks for 5 and has 5, so nothing is missing there. The missing counts 3,
        // 12 and 0 give the digits 3, 9 and 0, since a digit stops at 9, and the sum 15: the 390
        // and 15 expected in the goal rows.
        manager.target = new CandyTarget("[target_s0]3[target_s0][target_s1]12[target_s1][target_s2]5[target_s2]");
        manager.target->il_real_s2 = 5;
    }
};

TEST_F(UsageTest, EachRecordCarriesItsNumbersAndText) {
    // The third figure is the moves used, or the time used when the level has a time limit and no
    // move limit; with neither limit it is the moves again. Goal codes replace it with the digits
    // of the missing goals, provided a target exists. For set 002 the level place is shifted by
    // 9000 in level records, 7 becoming 9007, but by 10000 in the others, 7 becoming 10007.
    const struct {
        const char* name;
        std::function<void()> setup;
        std::function<void(CandyManager&)> call;
        Numbers numbers;
        const char* text;
    } cases[] = {
        {"level record, moves level", nullptr, [](CandyManager& m) { m.of_track_level(101, 0); },
         with(101, 7, 12, 0, 0, 0, 0), "NORMAL"},
        {"level record, value", nullptr, [](CandyManager& m) { m.of_track_level(101, -5); },
         with(101, 7, 12, 0, -5, 0, 0), "NORMAL"},
        {"level record, timed level",
         [this] {
             manager.il_moves_total = 0;
             manager.il_time_total = 90;
             manager.il_time_used = 33;
         },
         [](CandyManager& m) { m.of_track_level(101, 0); }, with(101, 7, 33, 0, 0, 0, 0), "NORMAL"},
        {"level record, neither limit", [this] { manager.il_moves_total = 0; },
         [](CandyManager& m) { m.of_track_level(101, 0); }, with(101, 7, 12, 0, 0, 0, 0), "NORMAL"},
        {"level record, goals left", [this] { goals_missing(); },
         [](CandyManager& m) { m.of_track_level(120, 0); }, with(120, 7, 390, 15, 0, 0, 0), "NORMAL"},
        {"level record, a code without goals", [this] { goals_missing(); },
         [](CandyManager& m) { m.of_track_level(101, 0); }, with(101, 7, 12, 0, 0, 0, 0), "NORMAL"},
        {"level record, a goal code before any goals", nullptr, [](CandyManager& m) { m.of_track_level(131, 0); },
         with(131, 7, 12, 0, 0, 0, 0), "NORMAL"},
        {"level record, set 002", [this] { manager.str_model = "002"; },
         [](CandyManager& m) { m.of_track_level(101, 0); }, with(101, 9007, 12, 0, 0, 0, 0), "NORMAL"},
        {"function record", nullptr, [](CandyManager& m) { m.of_track_function("shop_open"); },
         with(201, 7, 0, 0, 0, 0, 0), "shop_open"},
        {"function record, set 002", [this] { manager.str_model = "002"; },
         [](CandyManager& m) { m.of_track_function("shop_open"); }, with(201, 10007, 0, 0, 0, 0, 0), "shop_open"},
        {"booster record", nullptr, [](CandyManager& m) { m.of_track_tool(301, 2, 9, "hammer"); },
         with(301, 7, 0, 0, 9, 0, 2), "hammer"},
        {"booster record, set 002", [this] { manager.str_model = "002"; },
         [](CandyManager& m) { m.of_track_tool(301, 2, 9, "hammer"); }, with(301, 10007, 0, 0, 9, 0, 2), "hammer"},
        {"coin record", nullptr, [](CandyManager& m) { m.of_track_coin(302, 900, "goon"); },
         with(302, 7, 0, 0, 0, 900, 0), "goon"},
        {"coin record, set 002", [this] { manager.str_model = "002"; },
         [](CandyManager& m) { m.of_track_coin(302, 900, "goon"); }, with(302, 10007, 0, 0, 0, 900, 0), "goon"},
        {"64-bit values keep their low 32 bits",
         [this] {
             // Level and coins are 64-bit in the program while a record takes 32-bit numbers. Here
             // 2^32 + 3 is sent as 3 and 5 * 2^32 + 6 as 6, so the high half is cut off and the
             // value is not clamped.
             manager.il_level = (std::int64_t{1} << 32) + 3;
             magic().pub_money1 = (std::int64_t{5} << 32) + 6;
         },
         [](CandyManager& m) { m.of_track_function("x"); },
         {201, 3, 0, 0, 6, 4, 0, 0, 0, 21, 22, 23, 24, 25, 26}, "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from the fixture's values.
        manager.str_model = "001";
        manager.il_level = 7;
        manager.il_moves_total = 30;
        manager.il_time_total = 0;
        manager.il_moves_used = 12;
        manager.il_left_snapshot = 0;
        magic().pub_money1 = 1234;
        // goals_missing puts a new target into the raw pointer without freeing an old one, so the
        // previous case's target is deleted here. Setting the pointer to null then gives the cases
        // without goals what they need; deleting a null pointer does nothing.
        delete manager.target;
        manager.target = nullptr;
        // A null entry in the table becomes an empty std::function, and calling that would throw,
        // hence the test before the call.
        if (c.setup) c.setup();
        java.registry().clear_calls();
        c.call(manager);
        const auto sent = records();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].numbers, c.numbers);
        EXPECT_EQ(sent[0].text, c.text);
    }
}

TEST_F(UsageTest, GoalsLeftGiveDigitsAndTheSnapshot) {
    const struct {
        const char* goals;
        std::int32_t third;
        std::int64_t snapshot;
    } cases[] = {
        {"[target_s0]4[target_s0]", 400, 4},
        {"[target_s0]3[target_s0][target_s1]12[target_s1]", 390, 15},
        {"[target_s0]1[target_s0][target_s1]2[target_s1][target_s2]3[target_s2][target_s3]40[target_s3]", 123, 46},
        // A goal reached counts 0; the score goal is an entry too.
        {"[target_score]100[target_score]", 900, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.goals);
        delete manager.target;
        manager.target = new CandyTarget(c.goals);
        // A value that no case expects, so the check after the call shows that the snapshot was
        // replaced by the new sum and not added to.
        manager.il_left_snapshot = 77;
        java.registry().clear_calls();
        manager.of_track_level(110, 0);
        ASSERT_EQ(records().size(), 1u);
        // The first three goals give one digit each, capped at 9, and absent goals give 0: a lone
        // 4 becomes 400 and a score goal of 100 becomes 900. The fourth goal has no digit but
        // still enters the sum, so 1, 2, 3 and 40 give 123 and 46.
        EXPECT_EQ(records()[0].numbers[2], c.third);
        EXPECT_EQ(records()[0].numbers[3], c.snapshot);
        EXPECT_EQ(manager.il_left_snapshot, c.snapshot);
    }
    // Codes without goals figures keep the snapshot as it is.
    manager.il_left_snapshot = 8;
    java.registry().clear_calls();
    manager.of_track_level(102, 0);
    // A code without goal figures still sends the fourth place, filled with the snapshot from
    // before. The missing goals of the last target therefore stay in later records until a goal
    // code computes them anew.
    EXPECT_EQ(records()[0].numbers[3], 8);
}

TEST_F(UsageTest, StoreProductRecords) {
    // The test reads row 1 and must stop here if the table is shorter, since indexing past the end
    // of a vector is undefined.
    ASSERT_GE(magic().buy_points.size(), 2u);
    const BuyPoint& row = magic().buy_points[1];
    manager.of_track_buy(TrackBuyCode::CLICK, 1);
    manager.of_track_buy(TrackBuyCode::SUCC, 1);
    manager.of_track_buy(401, 1);
    const auto sent = records();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].numbers, with(402, 7, 0, 0, 0, 0, 0));
    // The coins of the product appear only in the record of a successful purchase, in the eighth
    // place. The click and the plain code 401 leave that place at 0, so the amounts can be summed
    // without counting a click as a sale.
    EXPECT_EQ(sent[1].numbers, with(403, 7, 0, 0, 0, static_cast<std::int32_t>(row.coins), 0));
    EXPECT_EQ(sent[2].numbers, with(401, 7, 0, 0, 0, 0, 0));
    EXPECT_EQ(sent[1].text, row.key);
    java.registry().clear_calls();
    // The index is checked at both ends: -1, the first index past the table and the largest int
    // all send nothing.
    for (const int product : {-1, static_cast<int>(magic().buy_points.size()), INT32_MAX}) {
        manager.of_track_buy(TrackBuyCode::SUCC, product);
    }
    EXPECT_TRUE(records().empty());
}

TEST_F(UsageTest, MilestonesAreCountedAndReportedAtTheirCounts) {
    std::vector<std::string> reported;
    // Reports are due at 1, at 5 and then at each multiple of 10. Running to 61 covers the step
    // from the early milestones to the regular ones and ends one past a milestone, where nothing
    // may be sent.
    for (int n = 1; n <= 61; ++n) {
        java.registry().clear_calls();
        manager.of_track_total_count(TrackCountKind::GOON);
        for (const auto& r : records()) reported.push_back(r.text);
    }
    const std::vector<std::string> expected = {"n_count_goon_1",  "n_count_goon_5",  "n_count_goon_10",
                                               "n_count_goon_20", "n_count_goon_30", "n_count_goon_40",
                                               "n_count_goon_50", "n_count_goon_60"};
    EXPECT_EQ(reported, expected);
    // The counter is stored on each call, not just at milestones, so the record holds 61 although
    // the last report was for 60.
    EXPECT_EQ(dir.read("vekt_tongji_n_count_goon"), "61");

    // Each kind has its own word; other kinds do nothing.
    java.registry().clear_calls();
    const struct {
        int kind;
        const char* word;
    } kinds[] = {{501, "magicused"}, {502, "coinused"}, {504, "video_select"}, {505, "video_gaming"}};
    for (const auto& k : kinds) manager.of_track_total_count(k.kind);
    ASSERT_EQ(records().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(records()[i].text, std::string("n_count_") + kinds[i].word + "_1");
        EXPECT_EQ(dir.read(std::string("vekt_tongji_n_count_") + kinds[i].word), "1");
    }
    // The folder's contents are noted before the unknown kinds are tried, so that a counter record
    // created for one of them would show as a difference.
    const auto entries = dir.entries();
    java.registry().clear_calls();
    for (const int kind : {500, 506, 0, -503}) manager.of_track_total_count(kind);
    EXPECT_TRUE(java.calls().empty());
    EXPECT_EQ(dir.entries(), entries);
}

TEST_F(UsageTest, MilestoneCountersFromStoredRecords) {
    // The stored number is raised by one and saved under the new name: an older 4 becomes 5 and is
    // reported, while a new 9 wins over it and becomes 10. Unusable or negative text counts as 0,
    // so the result is 1, itself a milestone. At the 64-bit maximum the count stays where it is
    // and nothing is sent, because adding one would overflow; a longer number is held at that
    // maximum.
    const struct {
        const char* name;
        const char* stored;
        const char* old_stored;
        const char* now;
        bool reported;
    } cases[] = {
        {"the older name", nullptr, "4", "5", true},
        {"the new name first", "9", "4", "10", true},
        {"garbage", "abc", nullptr, "1", true},
        {"negative", "-4", nullptr, "1", true},
        {"at the top of the range", "9223372036854775807", nullptr, "9223372036854775807", false},
        {"beyond 64 bits", "99999999999999999999", nullptr, "9223372036854775807", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both names must be absent before a case sets its own, since a new-name record left from
        // the previous case would hide the older one.
        for (const std::string& name : dir.entries()) std::filesystem::remove(dir.path() + name);
        if (c.stored != nullptr) dir.write("vekt_tongji_n_count_magicused", c.stored);
        if (c.old_stored != nullptr) dir.write("n_count_magicused", c.old_stored);
        java.registry().clear_calls();
        manager.of_track_total_count(TrackCountKind::MAGICUSED);
        EXPECT_EQ(dir.read("vekt_tongji_n_count_magicused"), c.now);
        EXPECT_EQ(records().size(), c.reported ? 1u : 0u);
    }
    // A counter that is there but cannot be read: nothing stored, nothing sent.
    for (const std::string& name : dir.entries()) std::filesystem::remove(dir.path() + name);
    // A folder at the record's path exists but cannot be read as text. Treating that as a missing
    // counter would start again from 1 and send a wrong first milestone, so the call must give up
    // and log it.
    std::filesystem::create_directories(dir.path() + "vekt_tongji_n_count_magicused");
    java.registry().clear_calls();
    manager.of_track_total_count(TrackCountKind::MAGICUSED);
    EXPECT_TRUE(records().empty());
    EXPECT_TRUE(log.contains("is not counted"));
}

class DaysUsedTest : public UsageTest {
protected:
    DaysUsedTest() {
        // The stage belongs to the manager, which frees it on destruction. Twelve levels make 12
        // the last level number, the one value for which the day count is reported.
        manager.stage = new CandyStage();
        manager.stage->stages.resize(12);
    }
    // Collects the day counts sent to Java and checks each call on the way: the event name must be
    // pass_all_used, and the count must appear in both number arguments.
    std::vector<std::int64_t> days() const {
        std::vector<std::int64_t> out;
        for (const auto& call : calls_of("of_umeng_use")) {
            EXPECT_EQ(std::get<std::string>(call.args[0]), "pass_all_used");
            EXPECT_EQ(call.args[1], call.args[2]);
            out.push_back(std::get<std::int64_t>(call.args[1]));
        }
        return out;
    }
};

TEST_F(DaysUsedTest, TheFirstRunIsRecordedOnce) {
    now = 1'000'000;
    manager.of_pub_cal_date_used(0);
    EXPECT_EQ(dir.read(CandyManager::date_used_record), "[first_date]1000000[first_date]\r\n");
    EXPECT_TRUE(days().empty());
    now = 1'000'500;
    // The second call comes 500 seconds later and must keep the first date. Rewriting it on each
    // run would make the day count start over. Level 0 is not the last level, so neither call
    // sends anything.
    manager.of_pub_cal_date_used(0);
    EXPECT_EQ(dir.read(CandyManager::date_used_record), "[first_date]1000000[first_date]\r\n");
}

TEST_F(DaysUsedTest, DaysAreReportedAfterTheLastLevelOfSet001) {
    // The count is the whole days since the first run plus one: 86'399 seconds give 0 + 1 = 1 and
    // 86'400 give 1 + 1 = 2. It is sent only when the level equals the size of the list and the
    // set is 001; level 13 is past the end and sends nothing.
    const struct {
        const char* name;
        std::int64_t now;
        std::int64_t level;
        const char* model;
        std::vector<std::int64_t> days;
    } cases[] = {
        {"one day less a second", 1'086'399, 12, "001", {1}},
        {"one day", 1'086'400, 12, "001", {2}},
        {"the same second", 1'000'000, 12, "001", {1}},
        {"not the last level", 1'086'400, 11, "001", {}},
        {"past the last level", 1'086'400, 13, "001", {}},
        {"another set", 1'086'400, 12, "002", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dir.write(CandyManager::date_used_record, PF::create_key("first_date", 1'000'000));
        java.registry().clear_calls();
        now = c.now;
        manager.str_model = c.model;
        manager.of_pub_cal_date_used(c.level);
        EXPECT_EQ(days(), c.days);
    }
}

TEST_F(DaysUsedTest, ShortOlderAndUnreadableRecords) {
    // A record of 10 characters counts as missing and is rewritten with the current time.
    dir.write(CandyManager::date_used_record, "[x]12[x]\r\n");
    // The new date is stored first and the day count taken from it, so the same call already
    // reports day 1.
    now = 2'000'000;
    manager.of_pub_cal_date_used(12);
    EXPECT_EQ(dir.read(CandyManager::date_used_record), PF::create_key("first_date", 2'000'000));
    EXPECT_EQ(days(), std::vector<std::int64_t>{1});

    // Only the older name: read, not rewritten.
    std::filesystem::remove(dir.path() + CandyManager::date_used_record);
    // 2'000'000 - 1'913'600 is 86'400 seconds, exactly one day, which is reported as 2. The older
    // record is enough to count from, so no copy under the new name is made.
    dir.write(CandyManager::date_used_old_record, PF::create_key("first_date", 1'913'600));
    java.registry().clear_calls();
    manager.of_pub_cal_date_used(12);
    EXPECT_EQ(days(), std::vector<std::int64_t>{2});
    EXPECT_EQ(dir.read(CandyManager::date_used_record), "");

    // There but unreadable: nothing written or sent.
    std::filesystem::create_directories(dir.path() + CandyManager::date_used_record);
    // The calls of the previous step are cleared, otherwise its report would still be listed. An
    // unreadable date must not be taken for a first run, because writing a new one would lose the
    // real date.
    java.registry().clear_calls();
    manager.of_pub_cal_date_used(12);
    EXPECT_TRUE(days().empty());

    // Without a level list only the first run is recorded.
    std::filesystem::remove_all(dir.path() + CandyManager::date_used_record);
    std::filesystem::remove(dir.path() + CandyManager::date_used_old_record);
    delete manager.stage;
    // The stage was deleted by hand, so the pointer must be cleared: the manager's destructor
    // would otherwise free it a second time, and the call below would read freed memory.
    manager.stage = nullptr;
    manager.of_pub_cal_date_used(0);
    EXPECT_TRUE(days().empty());
    EXPECT_NE(dir.read(CandyManager::date_used_record), "");
}

}  // namespace
