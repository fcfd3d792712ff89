/*
 * Checks the economy record: coins, lives, offer clocks and booster counts as CandyMagic holds
 * them in memory, saves them as bracketed key pairs and reads them back. A typical case puts a
 * text in a temporary folder, loads it, compares the fields, then saves and compares the stored
 * text, so the folder carries the state from one half to the other. Several cases make a read, a
 * write or a move fail and check what is left on disk. The keeping aside of a damaged record spans
 * two calls: of_load sets ib_load_failed and the first of_save after it moves the old record away.
 * The last cases cover award texts and the states kept in memory only.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "state/SafeNumbers.h"

namespace {

class MagicTest : public EconomyTest {
protected:
    // Reads from the fixture's own folder, so the cases that open a TempFolder of their own ask
    // that folder instead.
    std::string stored() const { return dir.read(CandyMagic::record); }
};

// The pair every save writes last.
const std::string kLastPair = "[same_count_total_checked]0[same_count_total_checked]";

// The names are in alphabetical order, which is the order of map_magic and of the saved text. A
// new booster has to go in at its sorted place, and one sorted after "same" would also change the
// pair that closes the record.
const char* const kBoosterOrder[] = {"beforebombbomb", "beforelineline", "beforesame", "bomb",
                                     "exchange",       "hammer",         "reset",      "same"};

TEST_F(MagicTest, NewEconomy) {
    const CandyMagic m;
    EXPECT_EQ(m.str_save_key, "vekt_daoju_candy_magic_save.100");
    EXPECT_EQ(m.str_save_key_old, "candy_magic_save.100");
    EXPECT_EQ(m.pub_money1, 1000);
    EXPECT_EQ(m.pub_money2, 100);
    EXPECT_EQ(m.pub_life, 5);
    EXPECT_EQ(m.pub_life_max, 5);
    EXPECT_EQ(m.pub_life_second, 900);
    EXPECT_EQ(m.ii_buy_state, BuyState::IDLE);
    EXPECT_EQ(m.il_video_state, VideoPlayState::IDLE);
    EXPECT_EQ(m.ii_gdpr_state, GdprState::UNKNOWN);
    // The names are gathered in iteration order, so the one comparison after the loop checks the
    // set of boosters, their number and their order.
    std::vector<std::string> names;
    for (const auto& [name, one] : m.map_magic) {
        names.push_back(name);
        EXPECT_EQ(one.name, name);
        EXPECT_EQ(one.il_count, 1);
        EXPECT_EQ(one.str_png, "magic_" + name + ".png");
        EXPECT_EQ(one.str_png2, one.str_png);
        EXPECT_EQ(one.str_png_lock, "magic_lock.png");
        EXPECT_EQ(one.il_max_use, 999);
    }
    EXPECT_EQ(names, std::vector<std::string>(std::begin(kBoosterOrder), std::end(kBoosterOrder)));
    EXPECT_EQ(m.map_magic.at("hammer").il_price, 1200);
    EXPECT_EQ(m.map_magic.at("hammer").il_price_select, 8000);
    EXPECT_EQ(m.map_magic.at("exchange").il_price, 65);
    EXPECT_EQ(m.map_magic.at("beforebombbomb").il_price_select, 12000);
    ASSERT_EQ(m.buy_points.size(), 14u);
    // Construction alone makes no Java call and writes no file; the defaults reach the disk
    // through a load or a save.
    EXPECT_TRUE(java.calls().empty());
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(MagicTest, FirstLaunchKeepsDefaultsStartsTheOfferClocksAndSaves) {
    magic().of_load();
    EXPECT_EQ(magic().pub_money1, 1000);
    EXPECT_EQ(magic().pub_life, 5);
    EXPECT_EQ(magic().last_tiger_second, now);
    // One second more than an hour back: 1700000000 - 3601 = 1699996399, the number searched for
    // in the stored text below.
    EXPECT_EQ(magic().last_discount_second, now - 3601);
    EXPECT_FALSE(magic().ib_load_failed);
    EXPECT_EQ(dir.entries(), std::vector<std::string>{CandyMagic::record});
    const std::string text = stored();
    // rfind with position 0 can match only at the very start, so this tests a prefix and not
    // merely that the text occurs somewhere.
    EXPECT_EQ(text.rfind("[pub_money1]1000[pub_money1]\r\n[pub_money2]100[pub_money2]\r\n[pub_life]5[pub_life]\r\n", 0),
              0u);
    EXPECT_NE(text.find("[last_tiger_second]1700000000[last_tiger_second]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[last_discount_second]1699996399[last_discount_second]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[pub_money_buyed_total]0[pub_money_buyed_total]\r\n"), std::string::npos);
    EXPECT_NE(text.find("[pub_buy_result_seq]0[pub_buy_result_seq]\r\n[beforebombbomb]1[beforebombbomb]"),
              std::string::npos);
    // The booster pairs follow one another without line breaks and nothing comes after the last
    // one, because a record is judged complete by that ending.
    EXPECT_TRUE(text.ends_with("[same]1[same][same_count_total_checked]0[same_count_total_checked]"));
}

// Pins the exact text: the single values come first, each ending in a line break, then two pairs
// for each booster with nothing between them. Since no load has run, the clocks are still 0 and
// not the times a first launch would set.
TEST_F(MagicTest, SavedTextInOrder) {
    std::string expected =
        "[pub_money1]1000[pub_money1]\r\n[pub_money2]100[pub_money2]\r\n[pub_life]5[pub_life]\r\n"
        "[last_life_second]0[last_life_second]\r\n[last_tiger_second]0[last_tiger_second]\r\n"
        "[last_discount_second]0[last_discount_second]\r\n[life_free_second]0[life_free_second]\r\n"
        "[pub_money_buyed_total]0[pub_money_buyed_total]\r\n[pub_can_goon_times]0[pub_can_goon_times]\r\n"
        "[pub_statis_count_open_coin]0[pub_statis_count_open_coin]\r\n"
        "[pub_static_count_open_buy]0[pub_static_count_open_buy]\r\n[pub_buy_result_seq]0[pub_buy_result_seq]\r\n";
    for (const char* name : kBoosterOrder) {
        const std::string n(name);
        expected += "[" + n + "]1[" + n + "][" + n + "_count_total_checked]0[" + n + "_count_total_checked]";
    }
    EXPECT_EQ(magic().of_save_text(), expected);
    ASSERT_TRUE(magic().of_save());
    EXPECT_EQ(stored(), expected);
}

TEST_F(MagicTest, DamageRulesTellDamageFromASoundOlderRecord) {
    // of_record_damage only judges a text and gives back an empty string for a sound one, so a
    // single object serves all the rows.
    CandyMagic m;
    const std::string full = m.of_save_text();
    std::string older = full;  // a record of a build before the purchase sequence number
    // The erased length takes in the pair and its line break, so what remains is a well-formed
    // record with one key fewer.
    older.erase(older.find("[pub_buy_result_seq]"), std::string("[pub_buy_result_seq]0[pub_buy_result_seq]\r\n").size());
    // A fixed seed gives the same noise on each run with the same library, so a failure can be
    // repeated.
    std::srand(7);
    std::string noise(4096, ' ');
    for (char& c : noise) c = static_cast<char>(std::rand() % 256);
    struct Row {
        std::string text;
        bool sound;
    };
    // Both the ending and the pairing count. The full text plus "x" fails although its keys are
    // whole, and an opened pub_money1 without its closing key fails although the last pair is
    // there. A line break after a whole last pair is accepted, but it does not make up for a lost
    // final bracket.
    const Row rows[] = {
        {full, true},
        {older, true},
        {full + "\r\n", true},
        {kLastPair, true},  // every key but the last missing: an older record reads them as 0
        {noise, false},
        {"[pub_money1]7[pub_m", false},  // 19 characters
        {"garbage", false},
        {"\r\n", false},
        {full + "x", false},
        {"[pub_money1]7" + kLastPair, false},
        {full.substr(0, full.size() - 1) + "\r\n", false},
    };
    for (const Row& row : rows) EXPECT_EQ(m.of_record_damage(row.text).empty(), row.sound) << log_text(row.text);
    // A record cut short at any length is damaged.
    for (std::size_t n = 1; n < full.size(); ++n) EXPECT_NE(m.of_record_damage(full.substr(0, n)), "") << n;
}

TEST_F(MagicTest, EachKindOfRecordAtLoadAndTheFirstSave) {
    CandyMagic rich;
    rich.pub_money1 = 777777;
    rich.map_magic.at("hammer").il_count = 9;
    const std::string full = rich.of_save_text();
    struct Row {
        const char* what;
        std::string text;       // "" for no record
        // The text of such a row is sound, but since it cannot be read the load has to act as for
        // damage: defaults in memory and the record kept.
        bool fail_read;
        std::int64_t coins;     // in memory after the load
        bool kept;              // the first save keeps the record aside
    };
    const Row rows[] = {
        {"missing", "", false, 1000, false},
        {"read", full, false, 777777, false},
        {"failed read", full, true, 1000, true},
        {"noise", "\x01\x02zz]]x[", false, 1000, true},
        {"cut short", full.substr(0, 600), false, 1000, true},
        {"older", "[pub_money1]4321[pub_money1]\r\n" + kLastPair, false, 4321, false},
    };
    for (const Row& row : rows) {
        // Each row gets a new folder, so a copy kept aside by one row cannot be mistaken for the
        // result of the next.
        TempFolder folder;
        place_record(folder, CandyMagic::record, row.text, row.fail_read);
        CandyMagic m;
        m.of_load();
        EXPECT_EQ(m.pub_money1, row.coins) << row.what;
        // The flag links the two steps: it is set exactly for the rows whose record the first save
        // has to move aside.
        EXPECT_EQ(m.ib_load_failed, row.kept) << row.what;
        if (row.kept) {
            // The load must leave the unread bytes in place; moving them is left to the first
            // save.
            EXPECT_EQ(folder.read(CandyMagic::record), row.text) << row.what << ": written over at load";
        }
        m.pub_money1 -= 1;  // a hammer bought, say
        ASSERT_TRUE(m.of_save()) << row.what;
        // The new record holds what is in memory: 1000 - 1 = 999 after noise, 777777 - 1 = 777776
        // after a sound read.
        EXPECT_EQ(PF::key(folder.read(CandyMagic::record), "pub_money1"), std::to_string(row.coins - 1)) << row.what;
        const std::string kept = std::string(CandyMagic::record) + ".unreadable";
        EXPECT_EQ(folder.read(kept), row.kept ? row.text : "") << row.what;
        // Kept once: a later save replaces the record alone.
        ASSERT_TRUE(m.of_save());
        // A second move would put the fresh record over the damaged text, and this comparison
        // would then fail.
        EXPECT_EQ(folder.read(kept), row.kept ? row.text : "") << row.what;
    }
}

TEST_F(MagicTest, AReadThatFailsTwiceAndThenSucceedsLoadsTheRecord) {
    CandyMagic rich;
    rich.pub_money1 = 777777;
    dir.write(CandyMagic::record, rich.of_save_text());
    // Two failures are queued, so the load can succeed only if it tries a third time. When every
    // read fails, as in a later case, the defaults stay.
    plat::Files::instance().fail_next(CandyMagic::record);
    plat::Files::instance().fail_next(CandyMagic::record);
    magic().of_load();
    EXPECT_FALSE(magic().ib_load_failed);
    EXPECT_EQ(magic().pub_money1, 777777);
}

TEST_F(MagicTest, AFolderOrAFifoAtTheRecordsPathIsKeptAside) {
    for (const bool fifo : {false, true}) {
        TempFolder folder;
        const std::string path = folder.path() + CandyMagic::record;
        if (fifo) {
            // Opening a FIFO for reading normally waits for a writer, and there is none here, so a
            // load that simply opened the path would hang.
            ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(path);
        }
        CandyMagic m;
        m.of_load();
        EXPECT_TRUE(m.ib_load_failed) << fifo;
        ASSERT_TRUE(m.of_save()) << fifo;
        EXPECT_EQ(PF::key(folder.read(CandyMagic::record), "pub_money1"), "1000") << fifo;
        // The type survives only if the entry itself is renamed; copying its content into a new
        // file would not keep a folder or a FIFO.
        const auto kept = std::filesystem::status(path + ".unreadable").type();
        EXPECT_EQ(kept, fifo ? std::filesystem::file_type::fifo : std::filesystem::file_type::directory);
    }
}

TEST_F(MagicTest, AFailedMoveAsideRefusesTheSave) {
    dir.write(CandyMagic::record, "noise");
    magic().of_load();
    ASSERT_TRUE(magic().ib_load_failed);
    // A folder that is not empty cannot be replaced by the record.
    std::filesystem::create_directories(dir.path() + CandyMagic::record + ".unreadable/x");
    // Refusing is the point: writing now would destroy the only copy of a text that could not be
    // read.
    EXPECT_FALSE(magic().of_save());
    EXPECT_EQ(dir.read(CandyMagic::record), "noise");
    EXPECT_TRUE(log.contains("could not be kept aside"));
    std::filesystem::remove_all(dir.path() + CandyMagic::record + ".unreadable");
    // The refused save must leave the object still knowing that the record is unread. With the
    // obstacle gone, the same object first moves the noise aside and then writes.
    EXPECT_TRUE(magic().of_save());
    EXPECT_EQ(dir.read(std::string(CandyMagic::record) + ".unreadable"), "noise");
}

TEST_F(MagicTest, RoundTripOfEveryField) {
    CandyMagic& m = magic();
    m.pub_money1 = 123456789012LL;
    m.pub_money2 = 4;
    m.pub_life = 17;
    m.last_life_second = 11;
    m.last_tiger_second = 22;
    // The clocks take the whole signed 64-bit range, so both ends have to survive the trip through
    // text.
    m.last_discount_second = INT64_MIN;
    m.life_free_second = INT64_MAX;
    // The total is a sum of two floats and not a literal, so the search for 8.98 below also covers
    // the rounding when it is written.
    m.pub_money_buyed_total = 7.99f;
    m.pub_money_buyed_total += 0.99f;
    m.pub_can_goon_times = 1;
    m.pub_statis_count_open_coin = 44;
    m.pub_static_count_open_buy = 55;
    m.pub_buy_result_seq = 9001;
    std::int64_t n = 0;
    for (auto& [name, one] : m.map_magic) {
        // The values differ from booster to booster and between the two fields, 3 and 7 for the
        // first, 6 and 14 for the second, so swapped names or fields would show.
        one.il_count = ++n * 3;
        one.il_count_total_checked = n * 7;
    }
    ASSERT_TRUE(m.of_save());
    EXPECT_NE(stored().find("[pub_money_buyed_total]8.98[pub_money_buyed_total]"), std::string::npos);

    CandyMagic again;
    again.of_load();
    EXPECT_EQ(again.pub_money1, 123456789012LL);
    EXPECT_EQ(again.pub_money2, 4);
    EXPECT_EQ(again.pub_life, 17);
    EXPECT_EQ(again.last_life_second, 11);
    EXPECT_EQ(again.last_tiger_second, 22);
    EXPECT_EQ(again.last_discount_second, INT64_MIN);
    EXPECT_EQ(again.life_free_second, INT64_MAX);
    EXPECT_FLOAT_EQ(again.pub_money_buyed_total, 8.98f);
    EXPECT_EQ(again.pub_can_goon_times, 1);
    EXPECT_EQ(again.pub_statis_count_open_coin, 44);
    EXPECT_EQ(again.pub_static_count_open_buy, 55);
    EXPECT_EQ(again.pub_buy_result_seq, 9001);
    for (const auto& [name, one] : m.map_magic) {
        EXPECT_EQ(again.map_magic.at(name).il_count, one.il_count) << name;
        EXPECT_EQ(again.map_magic.at(name).il_count_total_checked, one.il_count_total_checked) << name;
    }
    // Comparing the whole texts also covers a saved key that the checks above do not name.
    EXPECT_EQ(again.of_save_text(), m.of_save_text());
    EXPECT_FALSE(log.contains("economy:"));
}

TEST_F(MagicTest, OlderNameIsReadWhenTheNewRecordIsMissingAndNeverWritten) {
    const std::string old = "[pub_money1]4321[pub_money1][pub_life]2[pub_life][hammer]9[hammer]" + kLastPair;
    dir.write(CandyMagic::old_record, old);
    magic().of_load();
    EXPECT_EQ(magic().pub_money1, 4321);
    EXPECT_EQ(magic().pub_life, 2);
    EXPECT_EQ(magic().map_magic.at("hammer").il_count, 9);
    // The text has no bomb pair, and a key missing from a sound record reads as 0, not as the 1 a
    // new economy starts with.
    EXPECT_EQ(magic().map_magic.at("bomb").il_count, 0);
    // Reading the older name does not write the new one yet; that happens at the next save, which
    // leaves the older file as it was.
    EXPECT_EQ(dir.entries(), std::vector<std::string>{CandyMagic::old_record});
    magic().of_save();
    EXPECT_EQ(dir.read(CandyMagic::old_record), old);
    EXPECT_EQ(PF::key(stored(), "pub_money1"), "4321");
}

TEST_F(MagicTest, DamagedValuesReadAsAtolWithClampsLogged) {
    // Each pair holds a different kind of bad value, but the pairs are closed and the ending is
    // whole, so the record counts as sound and the values are read one by one.
    dir.write(CandyMagic::record,
              "[pub_money1]12abc[pub_money1][pub_money2]abc[pub_money2][pub_life]  -3[pub_life]"
              "[pub_money1]999[pub_money1][last_life_second]99999999999999999999[last_life_second]"
              "[life_free_second]-99999999999999999999[life_free_second]"
              "[pub_money_buyed_total]1e300[pub_money_buyed_total][hammer]+8x[hammer]"
              "[bomb]-99999999999999999999[bomb]" +
                  kLastPair);
    magic().of_load();
    EXPECT_EQ(magic().pub_money1, 12);  // the first of duplicated keys
    EXPECT_EQ(magic().pub_money2, 0);
    EXPECT_EQ(magic().pub_life, 0);  // counts are never negative
    EXPECT_EQ(magic().map_magic.at("bomb").il_count, 0);
    EXPECT_TRUE(log.contains("pub_life =   -3 is out of range, read as 0"));
    // Clocks and counts are limited differently: a clock too large or too small stops at the end
    // of the 64-bit range, while a count below zero becomes 0, as for bomb above.
    EXPECT_EQ(magic().last_life_second, INT64_MAX);
    EXPECT_EQ(magic().life_free_second, INT64_MIN);
    // 1e300 fits a double but not a float, so it is cut to the largest float instead of becoming
    // infinity.
    EXPECT_EQ(magic().pub_money_buyed_total, FLT_MAX);
    // The plus sign is accepted and reading stops at the x, so "+8x" gives 8.
    EXPECT_EQ(magic().map_magic.at("hammer").il_count, 8);
    EXPECT_TRUE(log.contains("last_life_second = 99999999999999999999 is out of range"));
    EXPECT_TRUE(log.contains("life_free_second = -99999999999999999999 is out of range"));
    EXPECT_TRUE(log.contains("pub_money_buyed_total = 1e300 is out of range"));
}

TEST_F(MagicTest, TotalThatIsNotANumberReadsZero) {
    dir.write(CandyMagic::record, "[pub_money_buyed_total]nan[pub_money_buyed_total][pub_money1]5[pub_money1]" + kLastPair);
    magic().of_load();
    // Number parsing accepts the word nan, so it needs a check of its own: a total that is not a
    // number would stay so after every later purchase added to it.
    EXPECT_EQ(magic().pub_money_buyed_total, 0.0f);
    EXPECT_EQ(magic().pub_money1, 5);
}

TEST_F(MagicTest, AFailedSaveKeepsTheOldRecordAndReports) {
    magic().of_load();
    const std::string before = stored();
    magic().pub_money1 = 5;
    // No read comes between this call and the save, so the queued failure hits the write.
    plat::Files::instance().fail_next(CandyMagic::record);
    EXPECT_FALSE(magic().of_save());
    EXPECT_EQ(stored(), before);
    // The value in memory is not rolled back, so a later save can still store it.
    EXPECT_EQ(magic().pub_money1, 5);
    EXPECT_TRUE(log.contains("not saved"));
    EXPECT_EQ(dir.entries(), std::vector<std::string>{CandyMagic::record});  // no temporary left
}

TEST_F(MagicTest, AFolderAtTheRecordsPathFailsTheSave) {
    std::filesystem::create_directory(dir.path() + CandyMagic::record);
    // No load has run, so nothing has marked the record as unread and the folder is not moved
    // aside as in the case with a load before the save. The save fails and leaves the folder
    // alone.
    EXPECT_FALSE(magic().of_save());
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + CandyMagic::record));
    EXPECT_TRUE(log.contains("not saved"));
}

TEST_F(MagicTest, AFailedReadKeepsTheDefaultsReadsNoOlderNameAndWritesNothing) {
    dir.write(CandyMagic::record, "[pub_money1]777777[pub_money1][pub_life]1[pub_life]");
    dir.write(CandyMagic::old_record, "[pub_money1]5555[pub_money1][pub_life]2[pub_life]");
    fail_every_read(CandyMagic::record);
    magic().of_load();
    EXPECT_TRUE(magic().ib_load_failed);
    // Falling back to the older name would give 5555 here. That name is meant for a missing
    // record, not for one that exists and cannot be read.
    EXPECT_EQ(magic().pub_money1, 1000);
    // The offer clocks are started on a first launch only, and a failed read must not be taken for
    // one.
    EXPECT_EQ(magic().last_tiger_second, 0);
    EXPECT_EQ(PF::key(stored(), "pub_money1"), "777777");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{CandyMagic::old_record, CandyMagic::record}));
    EXPECT_TRUE(log.contains("unreadable"));
    EXPECT_TRUE(java.calls().empty());
}

// Entries are split at semicolons and taken or dropped one by one: after a coin count beyond 64
// bits the hammer in the same text still goes from 1 to 2. A count that fits but would overflow
// the sum stops at INT64_MAX.
TEST_F(MagicTest, AwardTexts) {
    struct Case {
        // A usable entry is a name, one comma and a count, so "hammer" and "hammer,2," grant
        // nothing. The count is read from its leading digits: "3abc" gives 3 and "x" gives
        // nothing.
        const char* text;
        std::int64_t coins;
        // life_one fills up to pub_life_max, so from 4 lives a count of 3 still ends at 5, and a
        // negative count changes nothing.
        std::int64_t lives;
        std::int64_t hammers;
        // The count of life_unlimited is in hours from now: 1700000000 + 2 * 3600 = 1700007200. A
        // count of 0 sets the present time and still fills the lives.
        std::int64_t free_until;
    };
    // Each case starts from 1000 coins, 4 lives, 1 hammer and no unlimited lives.
    const Case cases[] = {
        {"coin_big,100;hammer,2", 1100, 4, 3, 0},
        {"coin_little,5;coin_normal,6", 1011, 4, 1, 0},
        {"coin_big,-5", 1000, 4, 1, 0},
        {"hammer,2,", 1000, 4, 1, 0},
        {"hammer", 1000, 4, 1, 0},
        {"life_one,3", 1000, 5, 1, 0},
        {"life_one,1", 1000, 5, 1, 0},
        {"life_one,-9", 1000, 4, 1, 0},
        {"life_unlimited,2", 1000, 5, 1, 1'700'007'200},
        {"life_unlimited,0", 1000, 5, 1, 1'700'000'000},
        {"exchange,4;reset,1;cross,9;,3", 1000, 4, 1, 0},
        {"", 1000, 4, 1, 0},
        {";;;", 1000, 4, 1, 0},
        {",", 1000, 4, 1, 0},
        {";coin_big,7;;hammer,x;", 1007, 4, 1, 0},
        {"coin_big,99999999999999999999;hammer,1", 1000, 4, 2, 0},
        {"coin_big,9223372036854775807;coin_big,1", INT64_MAX, 4, 1, 0},
        {"hammer,9223372036854775807", 1000, 4, INT64_MAX, 0},
        {"life_unlimited,9223372036854775807", 1000, 5, 1, INT64_MAX},
        {"coin_big, 12 ;hammer,3abc", 1012, 4, 4, 0},
    };
    for (const auto& c : cases) {
        CandyMagic m;
        m.pub_life = 4;
        m.life_free_second = 0;
        const std::string before = dir.read(CandyMagic::record);
        m.of_award_by_string(c.text);
        EXPECT_EQ(m.pub_money1, c.coins) << c.text;
        EXPECT_EQ(m.pub_life, c.lives) << c.text;
        EXPECT_EQ(m.map_magic.at("hammer").il_count, c.hammers) << c.text;
        EXPECT_EQ(m.life_free_second, c.free_until) << c.text;
        // One row names exchange and expects no change: the economy has this booster, but an award
        // text does not grant it.
        EXPECT_EQ(m.map_magic.at("exchange").il_count, 1) << c.text;
        EXPECT_EQ(stored(), m.of_save_text()) << c.text;  // saved, also when nothing was granted
        // An unknown name must not add a booster. The check uses count because looking up with []
        // would insert the name itself.
        EXPECT_EQ(m.map_magic.count("cross"), 0u) << c.text;
        // Emptying the record keeps the next row from passing on a text left by this one.
        dir.write(CandyMagic::record, "");
    }
    EXPECT_TRUE(log.contains("award entry coin_big,99999999999999999999 has a count beyond 64 bits"));
}

TEST_F(MagicTest, AwardNeverLowersLivesRaisedAboveTheMaximum) {
    // Limiting the sum to pub_life_max of 5 would take away four lives here, so the limit may only
    // hold back a rise.
    magic().pub_life = 9;
    magic().of_award_by_string("life_one,2");
    EXPECT_EQ(magic().pub_life, 9);
}

TEST_F(MagicTest, AwardSavesOnce) {
    int writes = 0;
    magic().of_award_by_string("coin_big,1;hammer,1;bomb,2");
    for (const auto& entry : std::filesystem::directory_iterator(dir.path())) {
        (void)entry;
        ++writes;
    }
    // This counts the files left after the award: the record alone, without a temporary beside it.
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(PF::key(stored(), "bomb"), "3");
    EXPECT_TRUE(java.calls().empty());  // no unlimited lives: no event, no clock
}

// These calls only set states in memory; none of them leads to a save.
TEST_F(MagicTest, JavaStates) {
    magic().of_show_gdpr();
    EXPECT_EQ(magic().ii_gdpr_state, GdprState::SHOW);
    magic().of_no_show_gdpr();
    EXPECT_EQ(magic().ii_gdpr_state, GdprState::NO_SHOW);
    magic().of_buy_fail();
    EXPECT_EQ(magic().ii_buy_state, BuyState::FAIL);
    EXPECT_TRUE(dir.entries().empty());
}

}  // namespace
