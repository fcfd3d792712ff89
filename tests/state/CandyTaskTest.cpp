/*
 * Checks the task of the day and the star gift tiers: drawing a target, loading and saving their
 * two records, and finding the next gift. The fake Java side supplies the day number, which names
 * the day record, so a test changes the day by defining that answer anew. Loading draws a target
 * when the day has no usable record and then writes both records; a damaged or unreadable record
 * is left as it is. Saving writes both records under the day that holds at that moment. Expected
 * files are built pair by pair and compared byte for byte.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "state/CandyTask.h"

namespace {

using plat::JavaValue;

class TaskTest : public EconomyTest {
protected:
    // Gives each test a known day, so the name of the day record is known before the first load.
    TaskTest() { set_day(20240131); }

    void set_day(std::int64_t day) { java.define("of_get_today_number", "()J", JavaValue(day)); }

    // A seed after which rand() % 4 gives the residue.
    static unsigned seed_for(int residue) {
        // The search itself draws from std::rand and leaves it one draw on, so the result must be
        // passed to std::srand again before the load.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if (std::rand() % 4 == residue) return seed;
        }
    }

    static std::string pair(const std::string& key, const std::string& value) {
        return "[" + key + "]" + value + "[" + key + "]\r\n\n";
    }
    // The numbers follow the order of the keys, four targets and then four real counts, and the
    // list must hold at least eight.
    static std::string day_text(const std::vector<std::int64_t>& numbers, bool award) {
        const char* keys[] = {"today_target_play", "today_target_succ", "today_target_use_magic",
                              "today_target_3star", "today_real_play", "today_real_succ",
                              "today_real_use_magic", "today_real_3star"};
        std::string text;
        for (std::size_t i = 0; i < 8; ++i) text += pair(keys[i], std::to_string(numbers[i]));
        return text + pair("today_have_award", award ? "true" : "false");
    }
    // The first `given` tiers are marked as given and the rest as not, over all 17 star counts in
    // rising order.
    static std::string gift_text(int given) {
        const int stars[] = {5, 10, 15, 20, 25, 30, 40, 50, 60, 80, 100, 120, 150, 180, 210, 250, 300};
        std::string text;
        for (int i = 0; i < 17; ++i) text += pair("have_award_" + std::to_string(stars[i]), i < given ? "true" : "false");
        return text;
    }
    std::vector<std::int64_t> targets(const CandyTask& t) const {
        return {t.today_target_play, t.today_target_succ, t.today_target_use_magic, t.today_target_3star};
    }
    int day_calls() const {
        // The comparison adds 1 or 0, so this counts the calls since the fake was created, and a
        // test has to compare it with an earlier count.
        int n = 0;
        for (const auto& name : java.call_names()) n += name == "of_get_today_number";
        return n;
    }
};

TEST_F(TaskTest, NewTaskHasTheTiersAndNoTarget) {
    const CandyTask t;
    EXPECT_EQ(targets(t), (std::vector<std::int64_t>{0, 0, 0, 0}));
    EXPECT_FALSE(t.today_have_award);
    // An assertion that ends the test, because the lines below index up to tier 16.
    ASSERT_EQ(t.star_gifts.size(), 17u);
    const CandyTaskStarGiftOne& top = t.star_gifts[16];
    EXPECT_EQ(top.il_stars, 300);
    EXPECT_EQ(top.il_coin, 500);
    for (std::int64_t b : {top.il_hammer, top.il_cross, top.il_same, top.il_exchange, top.il_reset}) EXPECT_EQ(b, 5);
    EXPECT_EQ(t.star_gifts[5].il_exchange, 1);
    EXPECT_EQ(t.star_gifts[7].il_cross, 1);
    for (const auto& tier : t.star_gifts) EXPECT_FALSE(tier.ib_awarded);
}

TEST_F(TaskTest, ANewDayDrawsItsTargetAndWritesBothRecords) {
    struct Row {
        int residue;
        std::vector<std::int64_t> targets;  // play, succ, use magic, 3 stars
    };
    // One draw modulo 4 picks the one target that is not zero. Residues 2 and 3 run against the
    // order of the fields: 2 asks for 5 levels with 3 stars, 3 for one use of magic.
    const Row rows[] = {
        {0, {10, 0, 0, 0}},
        {1, {0, 7, 0, 0}},
        {2, {0, 0, 0, 5}},
        {3, {0, 0, 1, 0}},
    };
    std::int64_t day = 20240101;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.residue);
        // Each row needs a day without a record, or the load would keep the target of the row
        // before. The gift record does remain from row to row, with no tier given.
        set_day(++day);
        std::srand(seed_for(row.residue));
        CandyTask t;
        t.of_load();
        EXPECT_EQ(targets(t), row.targets);
        const std::vector<std::int64_t> numbers = {row.targets[0], row.targets[1], row.targets[2], row.targets[3],
                                                   0, 0, 0, 0};
        EXPECT_EQ(dir.read(CandyTask::day_record(day)), day_text(numbers, false));
        EXPECT_EQ(dir.read(CandyTask::gift_record), gift_text(0));
    }
}

TEST_F(TaskTest, LoadingTwiceOnOneDayKeepsTheTarget) {
    std::srand(seed_for(1));
    CandyTask first;
    first.of_load();
    const std::string stored = dir.read(CandyTask::day_record(20240131));
    // This seed would draw 10 plays, so finding the 7 successes again shows that the second load
    // read the record and drew nothing.
    std::srand(seed_for(0));
    CandyTask second;
    second.of_load();
    EXPECT_EQ(targets(second), targets(first));
    EXPECT_EQ(dir.read(CandyTask::day_record(20240131)), stored);
}

TEST_F(TaskTest, ShortAndDamagedDayRecords) {
    const std::string full = day_text({0, 7, 0, 0, 3, 2, 1, 0}, true);
    std::string huge = full;
    // The first "]3[" in the text is the value of today_real_play; the + 1 steps over the bracket
    // so that only the digit is replaced.
    huge.replace(huge.find("]3[") + 1, 1, "99999999999999999999");
    struct Row {
        const char* label;
        std::string text;
        // True for a text under ten characters, which counts as no record: "[x]12[x]" with its
        // line end has nine, while "[x]1234[x]" has ten and is read. The cuts leave a tag open:
        // the first pair takes 39 characters without its line end, so 38 lose its last bracket,
        // and 61 stop right after the second key's opening tag.
        bool new_target;  // else the record stays as it is
        const char* log;
    };
    // A damaged record is unreadable, not missing: no target is drawn over it at start-up, and
    // the first save keeps it aside.
    const Row rows[] = {
        {"nine characters", "[x]12[x]\n", true, ""},
        {"torn at 40 characters", full.substr(0, 38) + "##", false, "torn"},
        {"cut after a closing tag", full.substr(0, 61), false, "torn"},
        {"torn in the last pair", full.substr(0, full.size() - 6), false, "torn"},
        {"garbage padded", full + "####", false, "torn"},
        {"a negative counter", day_text({0, 7, 0, 0, -3, 2, 1, 0}, true), false, "corrupt"},
        {"a counter beyond 64 bits", huge, false, "corrupt"},
        // Ten characters without our keys: read as the record says, all 0.
        {"ten characters", "[x]1234[x]", false, ""},
        {"whole", full, false, ""},
    };
    std::int64_t day = 20240201;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        set_day(++day);
        dir.write(CandyTask::day_record(day), row.text);
        log.clear();
        // A draw would give 10 plays, which no stored text in the table holds, so a target drawn
        // by mistake would show in the file.
        std::srand(seed_for(0));
        CandyTask t;
        t.of_load();
        if (row.new_target) {
            EXPECT_EQ(targets(t), (std::vector<std::int64_t>{10, 0, 0, 0}));
            EXPECT_EQ(dir.read(CandyTask::day_record(day)), day_text({10, 0, 0, 0, 0, 0, 0, 0}, false));
        } else {
            EXPECT_EQ(dir.read(CandyTask::day_record(day)), row.text);
        }
        if (*row.log != '\0') {
            EXPECT_TRUE(log.contains("task: record " + CandyTask::day_record(day) + " " + row.log));
        } else {
            EXPECT_FALSE(log.contains("task:"));
        }
    }
    // The whole record read back every value.
    CandyTask t;
    // The day is still that of the last row, whose record is whole.
    t.of_load();
    EXPECT_EQ(targets(t), (std::vector<std::int64_t>{0, 7, 0, 0}));
    EXPECT_EQ(t.today_real_play, 3);
    EXPECT_EQ(t.today_real_succ, 2);
    EXPECT_EQ(t.today_real_use_magic, 1);
    EXPECT_EQ(t.today_real_3star, 0);
    EXPECT_TRUE(t.today_have_award);
}

TEST_F(TaskTest, OlderDayRecordOnlyWhenTheNewOneIsEmpty) {
    dir.write(CandyTask::day_old_record(20240131), day_text({0, 0, 0, 5, 1, 1, 1, 1}, false));
    CandyTask older;
    older.of_load();
    EXPECT_EQ(targets(older), (std::vector<std::int64_t>{0, 0, 0, 5}));
    EXPECT_EQ(older.today_real_3star, 1);

    // Both names now exist with different targets, so the result shows which one was read.
    dir.write(CandyTask::day_record(20240131), day_text({0, 0, 1, 0, 0, 0, 0, 0}, true));
    CandyTask both;
    both.of_load();
    EXPECT_EQ(targets(both), (std::vector<std::int64_t>{0, 0, 1, 0}));
    EXPECT_TRUE(both.today_have_award);
    // Saving writes the new name alone; the older file must stay byte for byte as it was.
    both.of_save();
    EXPECT_EQ(dir.read(CandyTask::day_old_record(20240131)), day_text({0, 0, 0, 5, 1, 1, 1, 1}, false));
}

TEST_F(TaskTest, DayNumbers) {
    struct Row {
        const char* label;
        std::optional<std::int64_t> java_day;  // none: the method is missing
        plat::Extent screen;
        std::string record;
    };
    // A screen no larger than 240 x 320 uses the fixed day 20000101 without asking Java. Both
    // sides must be within the limit, since one pixel more on either brings the real day back. A
    // missing method gives day 0, and negative or huge numbers go into the name unchanged.
    const Row rows[] = {
        {"tiny screen", 20240131, {240, 320}, "vekt_jintian_today_task_20000101"},
        {"smaller still", 20240131, {100, 100}, "vekt_jintian_today_task_20000101"},
        {"wider", 20240131, {241, 320}, "vekt_jintian_today_task_20240131"},
        {"higher", 20240131, {240, 321}, "vekt_jintian_today_task_20240131"},
        {"missing method", std::nullopt, {480, 800}, "vekt_jintian_today_task_0"},
        {"negative", -3, {480, 800}, "vekt_jintian_today_task_-3"},
        {"huge", INT64_MAX, {480, 800}, "vekt_jintian_today_task_9223372036854775807"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        if (row.java_day) {
            set_day(*row.java_day);
        } else {
            java.undefine("of_get_today_number", "()J");
        }
        manager.visible_size = row.screen;
        // Calls add up over the rows, so the count is taken just before the load to see whether
        // this one asked for the day.
        const int calls_before = day_calls();
        CandyTask t;
        t.of_load();
        // Loading a day without a record writes one, so text under this name shows which day
        // number the load used.
        EXPECT_NE(dir.read(row.record), "");
        if (manager.is_tiny_screen()) {
            EXPECT_EQ(day_calls(), calls_before);
        }
    }
}

TEST_F(TaskTest, StarGiftFlags) {
    struct Row {
        const char* label;
        std::string current;  // "-" for none
        std::string older;
        int given;            // tiers 1..given set, the others not
        const char* log;
    };
    std::string mixed = gift_text(4);
    mixed += pair("have_award_26", "true");  // no such tier
    // The torn row stops at 60 characters: the first pair fills 35 and is whole, the second breaks
    // inside its closing tag. Still no tier counts as given, so a torn record is refused as a
    // whole and its sound part is not used.
    const Row rows[] = {
        {"missing", "-", "-", 0, ""},
        {"three given", gift_text(3), "-", 3, ""},
        {"false stays not given", pair("have_award_25", "false"), "-", 0, ""},
        {"only exactly true", pair("have_award_5", "True") + pair("have_award_10", "1"), "-", 0, ""},
        {"unknown star count", mixed, "-", 4, ""},
        {"older name", "-", gift_text(2), 2, ""},
        {"new wins", gift_text(1), gift_text(5), 1, ""},
        {"torn", gift_text(3).substr(0, 60), "-", 0, "torn"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // A load can write the gift record itself, as the first row does when it draws the day's
        // target, so both names are cleared before each row.
        std::filesystem::remove(dir.path() + CandyTask::gift_record);
        std::filesystem::remove(dir.path() + CandyTask::gift_old_record);
        if (row.current != "-") dir.write(CandyTask::gift_record, row.current);
        if (row.older != "-") dir.write(CandyTask::gift_old_record, row.older);
        log.clear();
        CandyTask t;
        t.of_load();
        for (int i = 0; i < 17; ++i) EXPECT_EQ(t.star_gifts[i].ib_awarded, i < row.given) << "tier " << i + 1;
        if (*row.log != '\0') {
            EXPECT_TRUE(log.contains(std::string("task: record ") + CandyTask::gift_record + " " + row.log));
        }
    }
}

TEST_F(TaskTest, SaveStoresBothRecordsAndTheyReadBack) {
    std::srand(seed_for(3));
    CandyTask t;
    t.of_load();
    t.star_gifts[0].ib_awarded = true;
    t.star_gifts[16].ib_awarded = true;
    t.today_real_use_magic = 2;
    t.today_have_award = true;
    t.of_save();
    EXPECT_EQ(dir.read(CandyTask::day_record(20240131)), day_text({0, 0, 1, 0, 0, 0, 2, 0}, true));
    CandyTask again;
    again.of_load();
    EXPECT_TRUE(again.star_gifts[0].ib_awarded);
    EXPECT_FALSE(again.star_gifts[1].ib_awarded);
    EXPECT_TRUE(again.star_gifts[16].ib_awarded);
    EXPECT_EQ(again.today_real_use_magic, 2);
    EXPECT_TRUE(again.today_have_award);

    // A run past midnight saves under the new day.
    set_day(20240201);
    // The day is asked for at the save and not kept from the load. The counters go along
    // unchanged, which makes the two day files equal.
    again.of_save();
    EXPECT_EQ(dir.read(CandyTask::day_record(20240201)), dir.read(CandyTask::day_record(20240131)));
}

TEST_F(TaskTest, UnreadableRecordsAreNotOverwrittenAtLoad) {
    const std::string day = day_text({0, 7, 0, 0, 3, 2, 1, 0}, false);
    const std::string gifts = gift_text(5);
    dir.write(CandyTask::day_record(20240131), day);
    dir.write(CandyTask::gift_record, gifts);

    // The stored day is sound, so the empty target comes from the failed read. The gift record is
    // read on its own and still gives its five tiers.
    fail_every_read(CandyTask::day_record(20240131));
    CandyTask day_failed;
    day_failed.of_load();
    EXPECT_EQ(targets(day_failed), (std::vector<std::int64_t>{0, 0, 0, 0}));
    EXPECT_TRUE(day_failed.star_gifts[4].ib_awarded);
    EXPECT_TRUE(log.contains("record " + CandyTask::day_record(20240131) + " unreadable"));

    // A new day while the gift record cannot be read: a target in memory, nothing written.
    set_day(20240201);
    // The new day has no record and would normally write both files. Doing so now would replace
    // the five stored gifts with none, so the day record is held back as well.
    fail_every_read(CandyTask::gift_record);
    CandyTask gifts_failed;
    gifts_failed.of_load();
    EXPECT_FALSE(gifts_failed.star_gifts[0].ib_awarded);
    EXPECT_EQ(dir.read(CandyTask::gift_record), gifts);
    EXPECT_EQ(dir.read(CandyTask::day_record(20240201)), "");
    EXPECT_EQ(dir.read(CandyTask::day_record(20240131)), day);
}

TEST_F(TaskTest, StarGiftIndexAndPrizeCounts) {
    CandyTask t;
    EXPECT_EQ(t.of_get_star_gift_index(0), 0);
    for (int i = 0; i < 3; ++i) t.star_gifts[i].ib_awarded = true;
    // The star count passed in has no effect on the result: the index is that of the first tier
    // not yet given, even for 0 or a negative count.
    for (std::int64_t stars : {std::int64_t{0}, std::int64_t{15}, std::int64_t{299}, INT64_MIN}) {
        EXPECT_EQ(t.of_get_star_gift_index(stars), 3);
    }
    // Leaves a gap, with tier 4 not given and tier 5 given. The search must stop at the gap, index
    // 3, and not go on behind the last gift.
    t.star_gifts[4].ib_awarded = true;
    EXPECT_EQ(t.of_get_star_gift_index(100), 3);
    for (auto& tier : t.star_gifts) tier.ib_awarded = true;
    EXPECT_EQ(t.of_get_star_gift_index(300), -1);

    // Counts the kinds of prize above zero, not their amounts: the top tier has coins and five
    // boosters, which makes 6 although each booster comes five times.
    const std::int64_t expected[] = {1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 6, 6, 6};
    for (int i = 0; i < 17; ++i) EXPECT_EQ(t.star_gifts[i].get_count_over_zero(), expected[i]) << "tier " << i + 1;
    // The first argument is not a prize and a negative amount does not count, so the result is 0.
    EXPECT_EQ(CandyTaskStarGiftOne(1, 0, 0, -1, 0, 0, 0).get_count_over_zero(), 0);
}

}  // namespace
