/*
 * Follows a purchase from the product table to the credited economy and its files. of_buy takes a
 * row index, marks the purchase as pending and calls Java; the result comes back as a text to
 * of_buy_succ, or as a call to of_buy_fail. of_buy_succ compares the text with the product ids,
 * and on a match it credits the row, saves the economy record and adds to a count file named after
 * the id. Ad event texts are only counted and reported, video texts only set the video state, and
 * other texts change nothing. Tests check state, coins, recorded Java calls and the record
 * directory together.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"

namespace {

using plat::JavaValue;

// Each product id is this prefix followed by a pack name. The prefix alone is also used below as a
// text that must credit nothing.
const std::string kPrefix = "731904.com.grendoly.solvarinth.free.";

class StoreTest : public EconomyTest {
protected:
    // Reads the record from disk, not from memory, so it shows what a save really wrote. It is an
    // empty string as long as nothing has been saved.
    std::string stored() const { return dir.read(CandyMagic::record); }
    // The row is used as an index without a range check, so it must be between 0 and 13.
    std::string id(int row) { return magic().buy_points[static_cast<std::size_t>(row)].product_id; }
};

// The order of rows is part of the contract, since of_buy takes the index and the payment report
// sends it.
TEST_F(StoreTest, ProductTable) {
    struct Row {
        const char* key;
        const char* pack;
        float price;
        std::int64_t coins;
    };
    const Row rows[] = {
        {"buy0099", "1000coins.99", 0.99f, 1000},          {"buy0499", "5500coins.499", 4.99f, 5500},
        {"buy0999", "12000coins.999", 9.99f, 12000},       {"buy1999", "25000coins.1999", 19.99f, 25000},
        {"buy4999", "70000coins.4999", 49.99f, 70000},     {"buy9999", "150000coins.9999", 99.99f, 150000},
        {"buypackage0", "coinspack1.199", 1.99f, 2000},    {"buypackage1", "coinspack2.399", 3.99f, 2000},
        {"buypackage2", "coinspack3.799", 7.99f, 3000},    {"buypackage3", "coinspack4.1499", 14.99f, 5000},
        {"buypackage4", "coinspack5.2499", 24.99f, 8000},  {"buydiscount1", "salespack1.499", 4.99f, 10000},
        {"buydiscount2", "salespack2.1699", 19.99f, 50000}, {"buydiscount3", "salespack3.4999", 49.99f, 160000},
    };
    const auto& points = magic().buy_points;
    ASSERT_EQ(points.size(), std::size(rows));
    std::set<std::string> ids;
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_EQ(points[i].key, rows[i].key);
        EXPECT_EQ(points[i].product_id, kPrefix + rows[i].pack);
        EXPECT_EQ(points[i].price, rows[i].price);
        EXPECT_EQ(points[i].coins, rows[i].coins);
        EXPECT_EQ(points[i].lives, 0);
        EXPECT_EQ(points[i].goon, 0);
        EXPECT_TRUE(ids.insert(points[i].product_id).second) << "one delivery credits one row";
        // The product id doubles as the file name of its purchase count, so it has to be a plain
        // name without path parts.
        EXPECT_TRUE(plat::Files::is_plain_name(points[i].product_id));
    }
    EXPECT_EQ(magic().of_get_discount_index(), 10);
}

// An index outside 0 to 13 is refused without a Java call and sets the state to IDLE, even though
// it was FAIL before. The refused rows come first, while no purchase has yet set a pending id.
TEST_F(StoreTest, StartingAPurchase) {
    const std::pair<int, bool> table[] = {{-1, false}, {14, false}, {INT32_MIN, false}, {INT32_MAX, false},
                                          {0, true},   {13, true}};
    for (const auto& [index, ok] : table) {
        java.registry().clear_calls();
        magic().ii_buy_state = BuyState::FAIL;
        EXPECT_EQ(magic().of_buy(index), ok) << index;
        EXPECT_EQ(magic().ii_buy_state, ok ? BuyState::PENDING : BuyState::IDLE) << index;
        const auto sent = calls_of("of_money_buy1");
        if (ok) {
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].args, Args{id(index)});
            EXPECT_EQ(magic().str_buy_pending_id, id(index));
        } else {
            EXPECT_TRUE(java.calls().empty()) << index;
            EXPECT_EQ(magic().str_buy_pending_id, "");
        }
    }
    // Calls are cleared at the start of each round, so just the one from the last row is left.
    EXPECT_EQ(calls_of("of_money_buy1").size(), 1u);
    // Starting a purchase writes nothing to disk; files appear when a result arrives.
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(StoreTest, EveryProductCredits) {
    // What one delivery of a row should add. The cents are the price times 100, so 19.99 is
    // reported as the integer 1999.
    struct Expect {
        std::int64_t coins;
        std::int64_t cents;
        std::int64_t hours;
        std::int64_t each;   // added to each of the six boosters (packages)
        std::int64_t bombs;  // "beforebombbomb" (sale packs)
        std::int64_t lines;  // "beforelineline" (sale packs)
    };
    const Expect rows[] = {
        {1000, 99, 0, 0, 0, 0},     {5500, 499, 0, 0, 0, 0},     {12000, 999, 0, 0, 0, 0},
        {25000, 1999, 0, 0, 0, 0},  {70000, 4999, 0, 0, 0, 0},   {150000, 9999, 0, 0, 0, 0},
        {2000, 199, 2, 1, 0, 0},    {2000, 399, 2, 1, 0, 0},     {3000, 799, 4, 3, 0, 0},
        {5000, 1499, 6, 5, 0, 0},   {8000, 2499, 8, 10, 0, 0},   {10000, 499, 6, 0, 2, 1},
        {50000, 1999, 6, 0, 5, 5},  {160000, 4999, 12, 0, 10, 10},
    };
    const char* const six[] = {"hammer", "bomb", "same", "beforelineline", "beforebombbomb", "beforesame"};
    const std::int64_t item_ids[] = {1004, 1005, 1006, 1001, 1002, 1003};
    // This file is where the G:23 in the expected booster events comes from.
    dir.write(CandyMagic::last_finish_record, "23");
    for (int i = 0; i < 14; ++i) {
        // The flag file is removed each round, so the check for "true" at row 6 and for an empty
        // text elsewhere shows which row writes it.
        std::filesystem::remove(dir.path() + CandyMagic::package0_record);
        const Expect& e = rows[i];
        CandyMagic& m = magic();
        // Replacing the object starts each row from 1000 coins, one of each booster and no total
        // spent, so credits from earlier rows do not add up.
        m = CandyMagic();
        m.pub_life = 2;
        java.registry().clear_calls();
        ASSERT_TRUE(m.of_buy(i));
        m.of_buy_succ(id(i));
        const std::string what = "row " + std::to_string(i);
        EXPECT_EQ(m.ii_buy_state, BuyState::SUCC) << what;
        EXPECT_EQ(m.pub_money1, 1000 + e.coins) << what;
        EXPECT_EQ(m.pub_money_buyed_total, m.buy_points[static_cast<std::size_t>(i)].price) << what;
        // Free-life time runs from the current time: row 8 grants 4 hours, so it ends at now +
        // 14400. Rows without hours leave it at 0.
        EXPECT_EQ(m.life_free_second, e.hours > 0 ? now + e.hours * 3600 : 0) << what;
        // A row with free-life hours also brings lives from 2 to 5; plain coin rows leave the 2
        // alone.
        EXPECT_EQ(m.pub_life, e.hours > 0 ? 5 : 2) << what;
        for (int b = 0; b < 6; ++b) {
            // Packages add the same amount to all six boosters, while sale packs touch only two.
            // Row 11 gives 1 + 2 = 3 "beforebombbomb" and 1 + 1 = 2 "beforelineline".
            std::int64_t added = e.each;
            if (std::string(six[b]) == "beforebombbomb") added += e.bombs;
            if (std::string(six[b]) == "beforelineline") added += e.lines;
            EXPECT_EQ(m.map_magic.at(six[b]).il_count, 1 + added) << what << " " << six[b];
        }
        EXPECT_EQ(m.map_magic.at("exchange").il_count, 1) << what;
        const auto pays = calls_of("of_umeng_pay");
        ASSERT_EQ(pays.size(), 1u) << what;
        EXPECT_EQ(pays[0].args, (Args{e.cents, std::int64_t{i}, std::int64_t{i}})) << what;
        std::vector<std::string> boosters;
        // Booster events are expected for packages only. Sale packs add boosters too, yet send no
        // T0H event, so their expected list stays empty.
        if (e.each > 0) {
            for (int b = 0; b < 6; ++b) {
                boosters.push_back("U:u7;M:0;G:23;E:10;I:" + std::to_string(item_ids[b]) + ";C:" +
                                   std::to_string(e.each) + ";A:" + std::to_string(1 + e.each) + ";O:0");
            }
        }
        EXPECT_EQ(events("T0H"), boosters) << what;
        EXPECT_EQ(dir.read(CandyMagic::package0_record), i == 6 ? "true" : "") << what;
        EXPECT_EQ(dir.read(id(i)), "1") << what;
        // What the shop sees on success is already on disk.
        EXPECT_EQ(stored(), m.of_save_text()) << what;

        m.of_buy_succ(id(i));  // a second delivery is a second purchase
        EXPECT_EQ(m.pub_money1, 1000 + 2 * e.coins) << what;
        EXPECT_EQ(dir.read(id(i)), "2") << what;
    }
}

TEST_F(StoreTest, ARowThatCreditsLivesAndAContinue) {
    // No product of the table grants lives or a continue; the branch is there for rows that do.
    CandyMagic& m = magic();
    m.pub_life = 2;
    // The 2 lives plus 3 make 5. The second amount acts as a switch: a value of 2 still yields a
    // single continue, and the zeros in row 1 leave both fields as they were.
    m.buy_points[0].lives = 3;
    m.buy_points[0].goon = 2;
    m.of_buy_succ(id(0));
    EXPECT_EQ(m.pub_life, 5);
    EXPECT_EQ(m.pub_can_goon_times, 1);
    m.buy_points[1].lives = 0;
    m.pub_can_goon_times = 0;
    m.of_buy_succ(id(1));
    EXPECT_EQ(m.pub_life, 5);
    EXPECT_EQ(m.pub_can_goon_times, 0);
}

// 7.99 + 0.99 is compared with a float tolerance in memory, but the saved text must be exactly
// "8.98", without digits from float rounding.
TEST_F(StoreTest, TotalSpentAddsPrices) {
    magic().of_buy_succ(id(8));
    magic().of_buy_succ(id(0));
    EXPECT_FLOAT_EQ(magic().pub_money_buyed_total, 8.98f);
    EXPECT_EQ(PF::key(stored(), "pub_money_buyed_total"), "8.98");
}

// Pins the full sequence of Java calls, not just their presence. The payment report comes first,
// then the free-life event, then one event per booster, so reordering steps in the credit code
// fails here.
TEST_F(StoreTest, APackagesJavaCalls) {
    ASSERT_TRUE(magic().of_buy(8));
    magic().of_buy_succ(id(8));
    using Call = std::pair<std::string, Args>;
    const std::string t = "of_get_current_time_seconds", u = "of_get_guid_current", log = "of_PemuAnalysis_more_log";
    // In the last entry C:4H is the 4 free hours of row 8 and A:5 the lives after the credit. The
    // spaces after some semicolons belong to the expected text.
    std::vector<Call> expected = {
        {"of_money_buy1", {id(8)}},
        {"of_get_country", {}},
        {"of_umeng_pay", {std::int64_t{799}, std::int64_t{8}, std::int64_t{8}}},
        {t, {}},
        {u, {}},
        {t, {}},
        {log, {std::string("T0P"), std::string("U:u7;M:0;G:0; E:13; C:4H;A:5;O:0")}},
    };
    const std::pair<const char*, int> six[] = {{"1004", 4}, {"1005", 4}, {"1006", 4},
                                               {"1001", 4}, {"1002", 4}, {"1003", 4}};
    // The number beside each item id is the count after the credit: 1 owned at the start plus the
    // 3 of this package. Each booster event asks for the id first and the time second.
    for (const auto& [item, count] : six) {
        expected.push_back({u, {}});
        expected.push_back({t, {}});
        expected.push_back({log, {std::string("T0H"), "U:u7;M:0;G:0;E:10;I:" + std::string(item) + ";C:3;A:" +
                                                          std::to_string(count) + ";O:0"}});
    }
    std::vector<Call> seen;
    for (const auto& call : java.calls()) seen.push_back({call.name, call.args});
    EXPECT_EQ(seen, expected);
}

TEST_F(StoreTest, StateRules) {
    // Another product's result while a shop waits: credited, and the shop keeps waiting.
    ASSERT_TRUE(magic().of_buy(0));
    // The pending id decides the state: a delivery for row 1 is credited and counted, but only the
    // result for row 0 ends the wait.
    magic().of_buy_succ(id(1));
    EXPECT_EQ(magic().ii_buy_state, BuyState::PENDING);
    EXPECT_EQ(magic().pub_money1, 1000 + 5500);
    EXPECT_EQ(dir.read(id(1)), "1");
    magic().of_buy_succ(id(0));
    EXPECT_EQ(magic().ii_buy_state, BuyState::SUCC);
    EXPECT_EQ(magic().pub_money1, 1000 + 5500 + 1000);

    // Nothing waiting: success, from idle or after a failure.
    for (std::int32_t state : {BuyState::IDLE, BuyState::FAIL, BuyState::SUCC}) {
        magic().ii_buy_state = state;
        magic().of_buy_succ(id(2));
        EXPECT_EQ(magic().ii_buy_state, BuyState::SUCC) << state;
    }
    // The loop delivered the same product once per starting state, and each delivery was counted.
    EXPECT_EQ(dir.read(id(2)), "3");
}

// Four exact event names are counted in files of their own; a different capital or a trailing line
// break makes the text unknown. In both cases the pending purchase, the coins and the economy
// record stay as they were.
TEST_F(StoreTest, TextsThatCreditNothingLeaveTheStateAlone) {
    struct Case {
        std::string text;
        bool counted;
    };
    const Case cases[] = {
        {"levelPass", true}, {"wakeUp", true},          {"purchaseCancel", true}, {"backToMap", true},
        {"", false},         {"unknown.product", false}, {"LevelPass", false},     {"levelPass\n", false},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(magic().of_buy(3));
        const std::string before = stored();
        const std::int64_t coins = magic().pub_money1;
        magic().of_buy_succ(c.text);
        EXPECT_EQ(magic().ii_buy_state, BuyState::PENDING) << c.text;
        EXPECT_EQ(magic().pub_money1, coins) << c.text;
        EXPECT_EQ(stored(), before) << c.text;
        if (c.counted) {
            EXPECT_EQ(dir.read(c.text), "1") << c.text;
        }
    }
    // The line break shows up escaped in the log, so a strange text cannot split a log line.
    EXPECT_TRUE(log.contains("result text matches no product; nothing credited: \"levelPass\\x0a\""));
    // The economy record is absent from the directory, which proves that none of these texts
    // caused a save. The unknown texts left no count files either.
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"backToMap", "levelPass", "purchaseCancel",
                                                       CandyMagic::first_interval_record, "wakeUp"}));
    // The purchase started in the loop is still open, so its real result can complete it.
    magic().of_buy_succ(id(3));
    EXPECT_EQ(magic().ii_buy_state, BuyState::SUCC);
}

// A video result and a shop purchase use separate state fields, so a video that ends while a
// purchase waits must not finish or cancel that purchase.
TEST_F(StoreTest, VideoResultsOnlySetTheVideoState) {
    ASSERT_TRUE(magic().of_buy(0));
    java.registry().clear_calls();
    magic().of_buy_succ("VIDEO_PLAY_SUCC");
    EXPECT_EQ(magic().il_video_state, VideoPlayState::SUCC);
    EXPECT_EQ(magic().ii_buy_state, BuyState::PENDING);
    magic().of_buy_succ("VIDEO_PLAY_CANCEL");
    EXPECT_EQ(magic().il_video_state, VideoPlayState::CANCEL);
    EXPECT_EQ(magic().ii_buy_state, BuyState::PENDING);
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(dir.entries().empty());
}

// The first event ever sends an extra report with the level in its name, here "ss_st8" for level
// 8. The flag file then stops that extra report, so two events give three calls and not four.
TEST_F(StoreTest, AdEventsAreCountedAndTheFirstOneEverIsReported) {
    manager.il_level = 8;
    magic().of_buy_succ("levelPass");
    magic().of_buy_succ("levelPass");
    const auto uses = calls_of("of_umeng_use");
    ASSERT_EQ(uses.size(), 3u);
    EXPECT_EQ(uses[0].args, (Args{std::string("ss_levelPass"), std::int64_t{1}, std::int64_t{1}}));
    EXPECT_EQ(uses[1].args, (Args{std::string("ss_st8"), std::int64_t{1}, std::int64_t{1}}));
    EXPECT_EQ(uses[2].args, (Args{std::string("ss_levelPass"), std::int64_t{1}, std::int64_t{1}}));
    EXPECT_EQ(dir.read(CandyMagic::first_interval_record), "true");
    EXPECT_EQ(dir.read("levelPass"), "2");
    EXPECT_EQ(magic().ii_buy_state, BuyState::IDLE);
}

// With country "de" neither report is sent and the first-event flag is not written. The local
// count goes up all the same, because it does not depend on the country.
TEST_F(StoreTest, AdEventsOutsideEnglishCountriesSendNothing) {
    java.define("of_get_country", "()Ljava/lang/String;", JavaValue(std::string("de")));
    magic().of_buy_succ("backToMap");
    EXPECT_TRUE(calls_of("of_umeng_use").empty());
    EXPECT_EQ(dir.read(CandyMagic::first_interval_record), "");
    EXPECT_EQ(dir.read("backToMap"), "1");
}

// The older flag file suppresses the extra first report just as the current one does. It is only
// read, and the current flag is not created from it.
TEST_F(StoreTest, OlderFirstAdFlagCounts) {
    dir.write(CandyMagic::first_interval_old_record, "true");
    magic().of_buy_succ("wakeUp");
    ASSERT_EQ(calls_of("of_umeng_use").size(), 1u);
    EXPECT_EQ(dir.read(CandyMagic::first_interval_record), "");
}

TEST_F(StoreTest, OnlyAnExactIdCredits) {
    // Loading first leaves a record on disk, so the later comparison works on real content.
    magic().of_load();
    const std::string before = stored();
    const std::string good = id(0);
    // Near misses of a good id, path-like names, the game's own record names and a text of one
    // megabyte. The null character cases catch a comparison that stops at the first null; the
    // explicit length 19 keeps the characters after it.
    const std::string texts[] = {
        good + "\n",
        " " + good,
        good + " ",
        "731904.COM.grendoly.solvarinth.free.1000coins.99",
        good.substr(0, good.size() - 1),
        good + std::string(1, '\0'),
        std::string("731904.com\0grendoly", 19),
        kPrefix,
        "/",
        "..",
        "../" + good,
        "/tmp/x",
        CandyMagic::record,
        CandyMagic::old_record,
        CandyMagic::package0_record,
        "VIDEO_PLAY_SUCC ",
        std::string(1 << 20, 'a'),
    };
    for (const auto& text : texts) magic().of_buy_succ(text);
    EXPECT_EQ(magic().pub_money1, 1000);
    EXPECT_EQ(stored(), before);
    // Just the record made by the load is present, so no text was turned into a count file name.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{CandyMagic::record});
    EXPECT_TRUE(calls_of("of_umeng_pay").empty());
    EXPECT_EQ(magic().il_video_state, VideoPlayState::IDLE);
}

// Calls the counting step directly, without the id match in front of it. It has to refuse the
// record's own name, since a count written there would replace the whole economy, as well as empty
// names, path parts and a booster name.
TEST_F(StoreTest, RefusedCountNamesLeaveTheEconomyRecordIntact) {
    magic().of_load();
    const std::string before = stored();
    for (const std::string& name : {std::string(CandyMagic::record), std::string(""), std::string("/"),
                                   std::string(".."), std::string("a/b"), std::string("hammer")}) {
        magic().of_save_buy_log(name);
    }
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{CandyMagic::record});
    EXPECT_TRUE(log.contains("no purchase count kept under \"vekt_daoju_candy_magic_save.100\""));
}

// The stored text is read as a leading number: " 7x" counts as 7 and becomes 8, while text without
// digits counts as 0. Too large a number is held at the 64-bit maximum, and adding one there stays
// at the maximum instead of wrapping.
TEST_F(StoreTest, PurchaseCountsReadRangeChecked) {
    const std::pair<const char*, const char*> table[] = {
        {"", "1"}, {"41", "42"}, {"abc", "1"}, {"9223372036854775807", "9223372036854775807"},
        {"99999999999999999999", "9223372036854775807"}, {"-3", "-2"}, {" 7x", "8"},
    };
    for (const auto& [before, after] : table) {
        dir.write("wakeUp", before);
        magic().of_save_buy_log("wakeUp");
        EXPECT_EQ(dir.read("wakeUp"), after) << before;
    }
    dir.write("wakeUp", "5");
    // A file that exists but cannot be read keeps its 5. Treating it as missing would restart the
    // count at 1 and lose the earlier purchases.
    fail_every_read("wakeUp");
    magic().of_save_buy_log("wakeUp");
    EXPECT_EQ(dir.read("wakeUp"), "5");
    EXPECT_TRUE(log.contains("purchase count wakeUp unreadable"));
}

TEST_F(StoreTest, AFailedSaveAfterACreditStillSucceeds) {
    ASSERT_TRUE(magic().of_buy(2));
    // Makes the next write of the economy record fail. The credit stays in memory (1000 + 12000),
    // the purchase still ends as SUCC and the count file is written, so the shop is not told of a
    // failure after goods were granted.
    plat::Files::instance().fail_next(CandyMagic::record);
    magic().of_buy_succ(id(2));
    EXPECT_EQ(magic().ii_buy_state, BuyState::SUCC);
    EXPECT_EQ(magic().pub_money1, 13000);
    EXPECT_EQ(stored(), "");
    EXPECT_EQ(dir.read(id(2)), "1");
    EXPECT_TRUE(log.contains("not saved"));
    magic().of_save();  // the next save writes the credit
    EXPECT_EQ(PF::key(stored(), "pub_money1"), "13000");
}

// A failure clears the pending id along with the state, credits nothing and leaves no file behind.
TEST_F(StoreTest, AFailureEndsThePurchase) {
    ASSERT_TRUE(magic().of_buy(4));
    magic().of_buy_fail();
    EXPECT_EQ(magic().ii_buy_state, BuyState::FAIL);
    EXPECT_EQ(magic().str_buy_pending_id, "");
    EXPECT_EQ(magic().pub_money1, 1000);
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
