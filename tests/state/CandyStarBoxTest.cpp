/*
 * Checks the star chests: how many stars are still unspent, which kind of chest comes next, what
 * award text it yields, and how the opened count and the configuration are loaded and stored. The
 * box works out unspent stars from the manager's level list and its own opened count, and that
 * count also decides the kind. Expected random awards are found by seeding std::rand, replaying
 * the draws in the test, then seeding it again before the call. The tests therefore fix the number
 * and order of the draws as well as the text, and an extra draw in the award code would break
 * them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <set>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"

namespace {

// Members are destroyed in reverse order, so the box goes before the asset folder, which puts the
// former asset root back. Until a test writes into that folder there is no configuration, and a
// load then logs that it is missing.
class StarBoxTest : public EconomyTest {
protected:
    // A level list of `levels` levels with `stars` best stars each.
    void give_levels(int levels, std::int64_t stars) {
        // The former stage goes first, so a test can call this for row after row. Deleting a null
        // stage does nothing.
        delete manager.stage;
        manager.stage = new CandyStage();
        manager.stage->stages.resize(static_cast<std::size_t>(levels));
        for (auto& point : manager.stage->stages) point.il_stars = stars;
    }

    // A section of the configuration in the shipped form (CR LF, one entry a line).
    static std::string section(const std::string& name, const std::string& fixed_lines,
                               const std::string& rand_lines, const std::string& count) {
        // Opening and closing tags are the same text, without a slash. The entry lines must bring
        // their own line ends, because the closing tag follows them directly, whereas the count
        // sits between its tags on one line.
        return "[" + name + "]\r\n[fixed_award]\r\n" + fixed_lines + "[fixed_award]\r\n[rand_award]\r\n" +
               rand_lines + "[rand_award]\r\n[rand_count]" + count + "[rand_count]\r\n[" + name + "]\r\n";
    }

    AssetFolder assets;
    CandyStarBox box;
};

TEST_F(StarBoxTest, NewChestHasNothingOpened) {
    EXPECT_EQ(box.il_box_opened_count, 0);
    EXPECT_EQ(box.il_star_per_box, 20);
    EXPECT_EQ(box.ii_last_box_lv, StarBoxKind::NONE);
    EXPECT_EQ(box.first_box.fixed_award, "");
    EXPECT_EQ(box.gold_box.rand_count, 0);
}

TEST_F(StarBoxTest, KindSequenceByOpenedCount) {
    // The first two chests have kinds of their own. After them every third chest is gold, where
    // the count leaves 2 when divided by 3: 2 and 5 give gold, while 3, 4 and 6 give silver.
    const StarBoxKind::Value expected[] = {StarBoxKind::FIRST,  StarBoxKind::SECOND, StarBoxKind::GOLD,
                                           StarBoxKind::SILVER, StarBoxKind::SILVER, StarBoxKind::GOLD,
                                           StarBoxKind::SILVER};
    for (int n = 0; n < 7; ++n) {
        box.il_box_opened_count = n;
        EXPECT_EQ(box.of_get_cur_box_lv(), expected[n]) << "opened " << n;
    }
    box.il_box_opened_count = INT64_MAX;  // 3 * 3074457345618258602 + 1: not gold, and no overflow
    EXPECT_EQ(box.of_get_cur_box_lv(), StarBoxKind::SILVER);
}

TEST_F(StarBoxTest, StarsNotYetUsed) {
    struct Row {
        int levels;
        std::int64_t stars;
        std::int64_t opened;
        int expected;
    };
    // Unspent stars are levels times stars, less 20 for each opened chest: 15 x 3 - 20 = 25, and
    // with two chests opened 45 - 40 = 5. The result may go below zero, as 3 - 20 = -17 shows. In
    // the last row even the 64-bit sum of two levels would overflow, so the limit must hold while
    // summing and not just at the end.
    const Row rows[] = {
        {15, 3, 1, 25},
        {15, 3, 2, 5},
        {1, 2, 0, 2},
        {0, 0, 0, 0},
        {1, 3, 1, -17},
        // Far beyond the 32-bit range: held at its ends.
        {1, 3, 200'000'000, INT_MIN},
        {2, INT64_MAX, 0, INT_MAX},
    };
    for (const Row& row : rows) {
        give_levels(row.levels, row.stars);
        box.il_box_opened_count = row.opened;
        EXPECT_EQ(box.of_get_not_used_star(), row.expected) << row.levels << " x " << row.stars << ", " << row.opened;
    }
    delete manager.stage;
    // Null after the delete, so that the box meets a missing level list and not a freed one.
    manager.stage = nullptr;
    EXPECT_EQ(box.of_get_not_used_star(), 0);
}

TEST_F(StarBoxTest, OpeningCountsRemembersTheKindAndSaves) {
    give_levels(15, 3);
    box.il_box_opened_count = 1;
    EXPECT_EQ(box.of_get_not_used_star(), 25);
    // The kind is taken from the count before it goes up: count 1 gives the second chest, then the
    // count becomes 2. Counting first would remember gold here.
    box.of_opened_box();
    EXPECT_EQ(box.ii_last_box_lv, StarBoxKind::SECOND);
    EXPECT_EQ(box.il_box_opened_count, 2);
    EXPECT_EQ(box.of_get_not_used_star(), 5);
    EXPECT_EQ(dir.read(CandyStarBox::record), "[il_box_opened_count]2[il_box_opened_count]\r\n");
    // Only 5 stars are left, fewer than the 20 a chest costs, and the opening still goes through:
    // the method leaves the check of the stars to its caller.
    box.of_opened_box();
    EXPECT_EQ(box.ii_last_box_lv, StarBoxKind::GOLD);
}

TEST_F(StarBoxTest, FirstAndSecondChestsKeepCountsAndPickDistinctEntries) {
    for (StarBoxAward* award : {&box.first_box, &box.second_box}) {
        award->fixed_award = "coin_normal,100";
        award->rand_award = "hammer,1;bomb,2;same,3";
        award->rand_count = 2;
    }
    for (int kind : {StarBoxKind::FIRST, StarBoxKind::SECOND}) {
        for (unsigned seed : {1u, 2u, 3u, 99u}) {
            // Replays the draws by hand. Each index is taken modulo the entries still left and the
            // picked entry is removed, so no entry comes twice: if index 1 takes "bomb,2", index 1
            // of the next draw is "same,3".
            std::srand(seed);
            std::vector<std::string> list = {"hammer,1", "bomb,2", "same,3"};
            std::string expected = "coin_normal,100";
            for (int i = 0; i < 2; ++i) {
                const std::size_t at = static_cast<std::size_t>(std::rand()) % list.size();
                expected += ";" + list[at];
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
            }
            // The replay has used up the first draws of this seed, so the generator must start
            // over before the box draws.
            std::srand(seed);
            const std::string text = box.of_get_box_award(kind);
            EXPECT_EQ(text, expected) << "kind " << kind << ", seed " << seed;
            const std::vector<std::string> pieces = PF::spilt(text, ";");
            ASSERT_EQ(pieces.size(), 3u);
            // Holds because the three entries differ in the list; picking without removal could
            // return the same one twice.
            EXPECT_NE(pieces[1], pieces[2]);
        }
    }
}

TEST_F(StarBoxTest, SilverAndGoldRescaleCoinCounts) {
    // No random entries are set for these two kinds: the chance lies in the coin count itself, and
    // the text closes with a ";" that the first and second chests do not add.
    for (StarBoxAward* award : {&box.silver_box, &box.gold_box}) award->fixed_award = "coin_normal,100";
    std::set<std::int64_t> seen;
    for (int kind : {StarBoxKind::SILVER, StarBoxKind::GOLD}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            std::srand(seed);
            // A tenth is taken off and a draw below two tenths is added: 90 plus 0 to 19, so 100
            // becomes 90 to 109 and 110 is out of reach.
            const std::int64_t expected = 100 - 10 + std::rand() % 20;
            std::srand(seed);
            const std::string text = box.of_get_box_award(kind);
            EXPECT_EQ(text, "coin_normal," + std::to_string(expected) + ";");
            seen.insert(expected);
        }
    }
    // Bounds and not exact ends, since 40 seeds need not hit both 90 and 109.
    EXPECT_GE(*seen.begin(), 90);
    EXPECT_LE(*seen.rbegin(), 109);

    struct Row {
        std::string fixed;
        std::string expected;
    };
    // A count under 10 has a tenth of 0, which would make the draw a modulo by zero, so it stays
    // as it is; negative counts stay too, even -500 with its tenth of -50. Every piece kept is
    // followed by ";", which is why an empty award gives an empty text.
    const Row rows[] = {
        {"coin_normal,9", "coin_normal,9;"},
        {"coin_little,-9", "coin_little,-9;"},
        {"coin_big,-500", "coin_big,-500;"},
        // Other names keep their counts; pieces without a count go, extra fields too.
        {"hammer,100;life_one;bomb,2,9;", "hammer,100;bomb,2;"},
        {"", ""},
    };
    for (const Row& row : rows) {
        box.gold_box.fixed_award = row.fixed;
        EXPECT_EQ(box.of_get_box_award(StarBoxKind::GOLD), row.expected) << row.fixed;
    }
}

TEST_F(StarBoxTest, CoinCountsNearThe32BitLimitDoNotOverflow) {
    box.gold_box.fixed_award = "coin_big,2147483647;coin_normal,99999999999";
    std::srand(5);
    // The value is 64-bit because the result can pass the 32-bit limit: 2147483647 less its tenth
    // 214748364 is 1932735283, and the draw can add up to 429496727, giving 2362232010.
    const std::int64_t v = INT_MAX;
    // The two draws are separate statements, in the order of the entries, because the order in
    // which they use the generator decides which coin gets which count.
    const std::int64_t first = v - v / 10 + std::rand() % (2 * (v / 10));
    const std::int64_t second = v - v / 10 + std::rand() % (2 * (v / 10));  // the count saturates first
    std::srand(5);
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::GOLD),
              "coin_big," + std::to_string(first) + ";coin_normal," + std::to_string(second) + ";");
}

TEST_F(StarBoxTest, PickCountsBeyondTheList) {
    box.first_box.fixed_award = "coin_normal,100";
    box.first_box.rand_award = "hammer,1;bomb,1;same,1";
    // The list has three entries, so a count of 3 takes all of them and a larger count must stop
    // there. The fixed award plus three picks makes the four pieces.
    for (std::int32_t count : {3, 5, INT_MAX}) {
        box.first_box.rand_count = count;
        std::srand(11);
        const std::string text = box.of_get_box_award(StarBoxKind::FIRST);
        const std::vector<std::string> pieces = PF::spilt(text, ";");
        // Compared as a set, since the seed decides the order of the picks but not which entries
        // are among them.
        EXPECT_EQ(std::set<std::string>(pieces.begin() + 1, pieces.end()),
                  (std::set<std::string>{"hammer,1", "bomb,1", "same,1"}));
        EXPECT_EQ(pieces.size(), 4u);
    }
    // The huge count drew three times only: the next draw is the fourth of the seed.
    std::srand(11);
    for (int i = 0; i < 3; ++i) std::rand();
    const int fourth = std::rand();
    std::srand(11);
    box.of_get_box_award(StarBoxKind::FIRST);
    EXPECT_EQ(std::rand(), fourth);

    // An empty list is one empty entry: the text ends with ";".
    box.first_box.rand_award = "";
    // Splitting an empty text still yields one empty piece. A count of 2 picks that piece and adds
    // ";" with nothing behind it, while a count of 0 picks nothing and adds no separator.
    box.first_box.rand_count = 2;
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::FIRST), "coin_normal,100;");
    box.first_box.rand_count = 0;
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::FIRST), "coin_normal,100");
}

TEST_F(StarBoxTest, UnknownKindsGiveNoAward) {
    // Two kinds are filled so that an unknown kind falling back to the first or gold chest would
    // show up as text.
    box.first_box.fixed_award = "coin_normal,100";
    box.gold_box.fixed_award = "coin_normal,100";
    for (int kind : {0, 5, -1, INT_MIN, INT_MAX}) EXPECT_EQ(box.of_get_box_award(kind), "") << kind;
}

TEST_F(StarBoxTest, StoredCountRecords) {
    struct Row {
        const char* label;
        // An empty string is different from "-": it writes an empty file, which the load treats
        // like a missing one and passes over for the older name.
        std::string current;  // "-" for no file
        std::string older;
        std::int64_t expected;
        const char* log;  // expected log text, or "" for none
    };
    const std::string good = "[il_box_opened_count]7[il_box_opened_count]\r\n";
    // Damage and odd values are told apart. A record whose tags do not close, or with text behind
    // the last pair, is torn; a whole record with a count outside 0 to 1000000 is corrupt; both
    // load as 0 with a log line. Text that is not a number, or a missing key, gives 0 silently. A
    // missing final line end is accepted. A torn new record does not fall back to the older name,
    // so the older 4 stays unused.
    const Row rows[] = {
        {"missing", "-", "-", 0, ""},
        {"good", good, "-", 7, ""},
        {"older name only", "-", "[il_box_opened_count]4[il_box_opened_count]\r\n", 4, ""},
        {"empty new record", "", "[il_box_opened_count]4[il_box_opened_count]\r\n", 4, ""},
        {"both: the new wins", good, "[il_box_opened_count]4[il_box_opened_count]\r\n", 7, ""},
        {"not a number", "[il_box_opened_count]x3[il_box_opened_count]\r\n", "-", 0, ""},
        {"leading digits", "[il_box_opened_count]3x[il_box_opened_count]\r\n", "-", 3, ""},
        {"key missing", "[other]3[other]\r\n", "-", 0, ""},
        {"top of the range", "[il_box_opened_count]1000000[il_box_opened_count]", "-", 1000000, ""},
        {"cut in the value", "[il_box_opened_count]7", "-", 0, "torn"},
        {"cut in the closing tag", "[il_box_opened_count]7[il_box_op", "-", 0, "torn"},
        {"garbage after", good + "zz", "-", 0, "torn"},
        {"no tag", "garbage", "-", 0, "torn"},
        {"torn new record hides nothing older", "[il_box_opened_count]7",
         "[il_box_opened_count]4[il_box_opened_count]\r\n", 0, "torn"},
        {"negative", "[il_box_opened_count]-5[il_box_opened_count]\r\n", "-", 0, "corrupt"},
        {"above the range", "[il_box_opened_count]1000001[il_box_opened_count]\r\n", "-", 0, "corrupt"},
        {"beyond 64 bits", "[il_box_opened_count]99999999999999999999[il_box_opened_count]\r\n", "-", 0,
         "corrupt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both names are cleared so that no row reads the files of the row before. Removing a file
        // that does not exist is not an error.
        std::filesystem::remove(dir.path() + CandyStarBox::record);
        std::filesystem::remove(dir.path() + CandyStarBox::old_record);
        if (row.current != "-") dir.write(CandyStarBox::record, row.current);
        if (row.older != "-") dir.write(CandyStarBox::old_record, row.older);
        log.clear();
        CandyStarBox loaded;
        loaded.of_load_info();
        EXPECT_EQ(loaded.il_box_opened_count, row.expected);
        if (*row.log != '\0') {
            EXPECT_TRUE(log.contains(std::string("starbox: record ") + CandyStarBox::record + " " + row.log));
        } else {
            // Only this prefix is checked, not an empty log, because each load here also logs the
            // missing configuration.
            EXPECT_FALSE(log.contains("starbox:"));
        }
        // Loading writes nothing.
        EXPECT_EQ(dir.read(CandyStarBox::record), row.current == "-" ? "" : row.current);
    }
}

TEST_F(StarBoxTest, SaveAndLoadRoundTripUnderTheNewNameOnly) {
    dir.write(CandyStarBox::old_record, "[il_box_opened_count]4[il_box_opened_count]\r\n");
    box.of_load_info();
    // Takes the 4 read under the older name to 5 and saves it under the new name. The older file
    // still says 4, so the second load gets 5 only by preferring the new one.
    box.of_opened_box();
    CandyStarBox again;
    again.of_load_info();
    EXPECT_EQ(again.il_box_opened_count, 5);
    EXPECT_EQ(dir.read(CandyStarBox::old_record), "[il_box_opened_count]4[il_box_opened_count]\r\n");
}

TEST_F(StarBoxTest, UnreadableRecordKeepsZeroAndIsLogged) {
    // The stored record is sound and holds 7, so the zero below can come only from the failed
    // read.
    dir.write(CandyStarBox::record, "[il_box_opened_count]7[il_box_opened_count]\r\n");
    fail_every_read(CandyStarBox::record);
    box.of_load_info();
    EXPECT_EQ(box.il_box_opened_count, 0);
    EXPECT_TRUE(log.contains(std::string("record ") + CandyStarBox::record + " unreadable"));
}

TEST_F(StarBoxTest, ConfigurationSections) {
    // Entries are joined with ";" after blank lines and spaces are dropped, so "coin_big, 5"
    // followed by "life_one,1" reads as "coin_big,5;life_one,1". A line without a comma stays in
    // the list as it is.
    assets.write(CandyStarBox::config_asset,
                 section("first_box", "coin_normal,100\r\n\r\n", "hammer,1\r\nbomb,2\r\n", "2") +
                     // LF line ends, blank lines, spaces and a line without a comma.
                     "[second_box]\n[fixed_award]\ncoin_big, 5\n\nlife_one,1\n[fixed_award]\n[rand_award]\nsame\n"
                     "[rand_award]\n[rand_count] 7 [rand_count]\n[second_box]\n" +
                     section("silver_box", "", "", "-3") + section("gold_box", "coin_normal,9\r\n", "", "x"));
    box.of_load_info();
    EXPECT_EQ(box.first_box.fixed_award, "coin_normal,100");
    EXPECT_EQ(box.first_box.rand_award, "hammer,1;bomb,2");
    EXPECT_EQ(box.first_box.rand_count, 2);
    EXPECT_EQ(box.second_box.fixed_award, "coin_big,5;life_one,1");
    EXPECT_EQ(box.second_box.rand_award, "same");
    EXPECT_EQ(box.second_box.rand_count, 7);
    EXPECT_EQ(box.silver_box.fixed_award, "");
    EXPECT_EQ(box.silver_box.rand_count, 0);
    EXPECT_TRUE(log.contains("rand_count = -3 is out of range, read as 0"));
    EXPECT_EQ(box.gold_box.fixed_award, "coin_normal,9");
    EXPECT_EQ(box.gold_box.rand_count, 0);  // not a number reads as 0
}

TEST_F(StarBoxTest, HugeAndMissingConfigurationValues) {
    assets.write(CandyStarBox::config_asset, section("first_box", "coin_normal,1\r\n", "", "99999999999"));
    box.of_load_info();
    // A count too large is held at the 32-bit maximum, whereas a negative one becomes 0; both are
    // logged. With an empty list even this count makes just one empty pick, hence the single ";"
    // in the award below.
    EXPECT_EQ(box.first_box.rand_count, INT_MAX);
    EXPECT_TRUE(log.contains("rand_count = 99999999999 is out of range"));
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::FIRST), "coin_normal,1;");
    // Missing sections give empty awards.
    EXPECT_EQ(box.gold_box.fixed_award, "");
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::GOLD), "");
}

TEST_F(StarBoxTest, MissingConfigurationIsOneLogLine) {
    box.of_load_info();
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_TRUE(log.contains(CandyStarBox::config_asset));
    // The count is 0 as well as the texts being empty, so there is no empty pick and no lone ";".
    EXPECT_EQ(box.of_get_box_award(StarBoxKind::FIRST), "");
}

TEST_F(StarBoxTest, ShippedConfigurationLoadsCleanAndGrantsEveryEntry) {
    // Replaces the empty temporary root with the real assets for this test; the asset folder
    // restores the earlier root when it is destroyed.
    plat::Files::instance().set_asset_root(TEST_ASSET_ROOT);
    box.of_load_info();
    EXPECT_TRUE(log.lines().empty());
    std::vector<std::string> entries;
    for (const StarBoxAward* award : {&box.first_box, &box.second_box, &box.silver_box, &box.gold_box}) {
        EXPECT_FALSE(award->fixed_award.empty());
        EXPECT_GE(award->rand_count, 1);
        // Keeps the configured count within the list, so that every pick of a chest finds an
        // entry.
        EXPECT_LE(award->rand_count, static_cast<int>(PF::spilt(award->rand_award, ";").size()));
        for (const std::string& text : {award->fixed_award, award->rand_award}) {
            for (const std::string& entry : PF::spilt(text, ";")) entries.push_back(entry);
        }
    }
    for (const std::string& entry : entries) {
        // A new economy for each entry keeps one grant from hiding or adding to another. The life
        // count is set before the first text is taken, so that the change cannot pass for a grant.
        CandyMagic fresh;
        fresh.pub_life = 1;
        const std::string before = fresh.of_save_text();
        fresh.of_award_by_string(entry);
        EXPECT_NE(fresh.of_save_text(), before) << "the economy grants nothing for " << entry;
    }
}

}  // namespace
