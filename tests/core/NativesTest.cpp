/*
 * Checks the calls the Java side makes into the game, where purchase, video and consent results
 * arrive on another thread and reach the economy at a later frame or at start-up. A purchase goes
 * into the pending record as a numbered line; applying it credits the coins, saves the economy
 * with that number and then drops the line. Lines at or below the economy's stored number are not
 * credited again, so a replay after a restart pays once. The tests therefore compare the economy
 * in memory, its saved record and the pending record.
 */
#include "core/Natives.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "RecordFaults.h"
#include "core/GameApplication.h"
#include "core/PF.h"
#include "core/PendingBuyResults.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// Crediting this product adds 1000 coins, the one below 5500. The id is also the name of the file
// that holds the product's purchase count.
const std::string kCoins1000 = "731904.com.grendoly.solvarinth.free.1000coins.99";
const std::string kCoins5500 = "731904.com.grendoly.solvarinth.free.5500coins.499";

// Maps each file name to its content, so two snapshots are equal only if no listed file was added,
// removed or changed.
std::map<std::string, std::string> folder_files(const TempFolder& folder) {
    std::map<std::string, std::string> files;
    for (const std::string& name : folder.entries()) files[name] = folder.read(name);
    return files;
}

// The economy's saved fields and its three in-memory states.
std::string economy_state(const CandyMagic& magic) {
    return magic.of_save_text() + "|buy " + std::to_string(magic.ii_buy_state) + "|video " +
           std::to_string(magic.il_video_state) + "|gdpr " + std::to_string(magic.ii_gdpr_state);
}

// A loaded economy over a fresh writable folder, the fake Java side and the engine's loop.
class NativesTest : public ::testing::Test {
protected:
    // Without a stored economy the load leaves 1000 coins, the starting amount in most of the sums
    // below.
    NativesTest() { magic().of_load(); }

    CandyMagic& magic() { return *manager.magic; }
    void tick() { headless.tick(); }
    // Runs a native on another thread, as the Java side would, and waits for it.
    static void from_java_thread(const std::function<void()>& native) { std::thread(native).join(); }
    std::vector<PendingBuyResults::Line> pending() { return PendingBuyResults::instance().of_lines(); }
    // Reads the saved record, not memory, so it shows what a restart would find.
    std::int64_t stored_seq() {
        return PF::read_long(PF::key(PF::read_string(CandyMagic::record), "pub_buy_result_seq"));
    }
    std::int64_t stored_coins() { return PF::read_long(PF::key(PF::read_string(CandyMagic::record), "pub_money1")); }

    LogCapture log;
    plat::testing::Headless headless;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
};

TEST_F(NativesTest, EachNativeActsOnlyAtTheNextFrame) {
    struct Row {
        const char* name;
        std::function<void()> native;
        bool stored;  // written to the pending record before the frame
        std::int64_t coins;
        std::int32_t buy_state;
        std::int64_t video_state;
        std::int32_t gdpr_state;
    };
    // Only the product id is stored ahead of the frame and adds coins, 1000 to 2000. Texts that
    // are neither a product nor a video result change nothing. The bytes C0 80 are the two-byte
    // form of NUL in the modified UTF-8 that Java strings use; the literal is split after them so
    // that the b is not read as one more hex digit of the escape.
    const Row rows[] = {
        {"product id", [] { native_buy_item_ok(kCoins1000); }, true, 2000, BuyState::SUCC, 0, 0},
        {"empty text", [] { native_buy_item_ok(""); }, false, 1000, BuyState::IDLE, 0, 0},
        {"video rewarded", [] { native_buy_item_ok("VIDEO_PLAY_SUCC"); }, false, 1000, BuyState::IDLE,
         VideoPlayState::SUCC, 0},
        {"video cancelled", [] { native_buy_item_ok("VIDEO_PLAY_CANCEL"); }, false, 1000, BuyState::IDLE,
         VideoPlayState::CANCEL, 0},
        {"path-like text", [] { native_buy_item_ok("../x"); }, false, 1000, BuyState::IDLE, 0, 0},
        {"text with NUL", [] { native_buy_item_ok(std::string("a\xC0\x80" "b")); }, false, 1000, BuyState::IDLE, 0,
         0},
        {"buy failed", [] { native_buy_item_fail(); }, false, 1000, BuyState::FAIL, 0, 0},
        {"show consent", [] { native_show_gdpr(); }, false, 1000, BuyState::IDLE, 0, GdprState::SHOW},
        {"no consent", [] { native_no_show_gdpr(); }, false, 1000, BuyState::IDLE, 0, GdprState::NO_SHOW},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Each row gets its own folder and manager, so coins, counts and pending lines from one
        // row cannot reach the next.
        TempFolder folder;
        CandyManager fresh;
        ManagerGuard use{fresh};
        fresh.magic->of_load();
        const auto files_before = folder_files(folder);
        const std::string state_before = economy_state(*fresh.magic);

        from_java_thread(row.native);
        EXPECT_EQ(economy_state(*fresh.magic), state_before);
        auto files_between = folder_files(folder);
        // erase returns the number of entries removed, so this checks whether the pending record
        // exists and also takes it out of the map before the comparison with the earlier files.
        EXPECT_EQ(files_between.erase(PendingBuyResults::record), row.stored ? 1u : 0u);
        EXPECT_EQ(files_between, files_before);

        tick();
        EXPECT_EQ(fresh.magic->pub_money1, row.coins);
        EXPECT_EQ(fresh.magic->ii_buy_state, row.buy_state);
        EXPECT_EQ(fresh.magic->il_video_state, row.video_state);
        EXPECT_EQ(fresh.magic->ii_gdpr_state, row.gdpr_state);
        const std::string after_one = economy_state(*fresh.magic);
        // A second frame with nothing new posted must leave the economy alone, which shows that a
        // result is used up when applied.
        tick();
        EXPECT_EQ(economy_state(*fresh.magic), after_one);
        EXPECT_TRUE(PendingBuyResults::instance().of_lines().empty());
        if (row.stored) {
            EXPECT_EQ(folder.read(kCoins1000), "1");
            EXPECT_EQ(stored_coins(), 2000);
            EXPECT_EQ(stored_seq(), 1);
        }
        // Nothing but the economy, the pending record and the product's count.
        for (const auto& [name, text] : folder_files(folder)) {
            EXPECT_TRUE(name == CandyMagic::record || name == PendingBuyResults::record || name == kCoins1000)
                << name;
        }
    }
}

TEST_F(NativesTest, APostBeforeTheEconomyLoadsLandsOnTheLoadedEconomy) {
    CandyMagic stored;
    stored.pub_money1 = 5000;
    ASSERT_TRUE(stored.of_save());
    CandyManager fresh;
    ManagerGuard use{fresh};
    // Posted while the economy still holds its defaults. Credited at once, the coins would be
    // overwritten by the load; waiting for the frame gives 5000 + 1000 = 6000.
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    fresh.magic->of_load();  // what start-up does before the first frame
    tick();
    EXPECT_EQ(fresh.magic->pub_money1, 6000);
    EXPECT_EQ(stored_coins(), 6000);
}

TEST_F(NativesTest, APostBeforeStartUpLandsOnTheEconomyTheStartUpLoads) {
    CandyMagic stored;
    stored.pub_money1 = 5000;
    ASSERT_TRUE(stored.of_save());
    CandyManager fresh;
    ManagerGuard use{fresh};
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    fresh.of_init_app_data();
    // The replay inside start-up has credited the stored line before any frame ran, so the ticks
    // below must not add another 1000.
    EXPECT_EQ(fresh.magic->pub_money1, 6000);
    tick();
    tick();
    EXPECT_EQ(fresh.magic->pub_money1, 6000);  // the hand-over finds the line already credited
    EXPECT_EQ(stored_coins(), 6000);
    EXPECT_TRUE(pending().empty());
}

TEST_F(NativesTest, TheManagersStartUpReplaysStoredResults) {
    // The record's format: a head with the highest number given out, then one line per result with
    // its number and product id. Both lines are above the number of an economy that has applied
    // nothing, so both are credited.
    headless.folder().write(PendingBuyResults::record, "seq 2\n1 " + kCoins1000 + "\n2 " + kCoins5500 + "\n");
    CandyManager fresh;
    ManagerGuard use{fresh};
    fresh.of_init_app_data();
    EXPECT_EQ(fresh.magic->pub_money1, 1000 + 1000 + 5500);
    EXPECT_EQ(stored_seq(), 2);
}

TEST_F(NativesTest, CallsWhileTheLoopIsStoppedActAtTheFirstFrameAfterTheRestart) {
    plat::Director::instance().stop_loop();
    from_java_thread([] {
        native_buy_item_ok(kCoins1000);
        native_show_gdpr();
    });
    // A tick with the loop stopped runs no posted work, so both calls must still be waiting
    // afterwards.
    tick();
    EXPECT_EQ(magic().pub_money1, 1000);
    EXPECT_EQ(magic().ii_gdpr_state, GdprState::UNKNOWN);
    plat::Director::instance().start_loop();
    tick();
    EXPECT_EQ(magic().pub_money1, 2000);
    EXPECT_EQ(magic().ii_gdpr_state, GdprState::SHOW);
}

TEST_F(NativesTest, SuccessThenFailureFromOneThreadEndsInFailure) {
    from_java_thread([] {
        native_buy_item_ok(kCoins1000);
        native_buy_item_fail();
    });
    tick();
    // The failure changes the buy state only; the coins of the success before it stay. FAIL as the
    // final state shows that the calls were applied in the order they were made.
    EXPECT_EQ(magic().pub_money1, 2000);
    EXPECT_EQ(magic().ii_buy_state, BuyState::FAIL);
}

TEST_F(NativesTest, ManyThreadsDeliveringWhileFramesRunCreditEachDeliveryOnce) {
    constexpr int kThreads = 4;
    constexpr int kEach = 25;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i) native_buy_item_ok(t % 2 == 0 ? kCoins1000 : kCoins5500);
        });
    }
    // These frames run while the threads are still posting, so storing and crediting overlap. How
    // many deliveries they catch depends on timing, which is why the join and one last tick come
    // before the checks.
    for (int i = 0; i < 50; ++i) tick();
    for (std::thread& thread : threads) thread.join();
    tick();
    // The even and the odd threads, two of each, make 50 deliveries per product: 1000 + 50 * 1000
    // + 50 * 5500 = 326000. A lost or doubled delivery would move this sum, and the stored number
    // must end at 100.
    const std::int64_t expected = 1000 + 2 * kEach * 1000 + 2 * kEach * 5500;
    EXPECT_EQ(magic().pub_money1, expected);
    EXPECT_EQ(stored_coins(), expected);
    EXPECT_EQ(stored_seq(), kThreads * kEach);
    EXPECT_EQ(headless.folder().read(kCoins1000), "50");
    EXPECT_TRUE(pending().empty());
}

TEST_F(NativesTest, AFailedEconomySaveKeepsTheLineUntilALaterSaveSucceeds) {
    ASSERT_TRUE(pending().empty());  // the pending record is read now, not during the saves
    // Both the credit's own save and the confirming one fail.
    plat::Files::instance().fail_next(CandyMagic::record);
    plat::Files::instance().fail_next(CandyMagic::record);
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    tick();
    // Memory has the credit but no save went through, so the line must stay: it is the only stored
    // trace of the purchase.
    EXPECT_EQ(magic().pub_money1, 2000);
    ASSERT_EQ(pending().size(), 1u);
    EXPECT_EQ(pending()[0].seq, 1);
    EXPECT_NE(headless.folder().read(PendingBuyResults::record).find("1 " + kCoins1000), std::string::npos);

    // The save for this second result also carries the first credit, 1000 + 1000 + 5500 = 7500,
    // and number 2 covers both lines. Both can then go, leaving only the head, from which
    // numbering continues.
    from_java_thread([] { native_buy_item_ok(kCoins5500); });
    tick();
    EXPECT_EQ(magic().pub_money1, 7500);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(headless.folder().read(PendingBuyResults::record), "seq 2\n");
    EXPECT_EQ(stored_coins(), 7500);
    EXPECT_EQ(stored_seq(), 2);
}

TEST_F(NativesTest, StartUpCreditsTheLinesAboveTheAppliedNumberOnce) {
    CandyMagic stored;
    stored.pub_money1 = 300;
    stored.pub_buy_result_seq = 4;
    ASSERT_TRUE(stored.of_save());
    headless.folder().write(PendingBuyResults::record,
                            "seq 6\n3 " + kCoins5500 + "\n4 " + kCoins5500 + "\n5 " + kCoins1000 + "\n6 " + kCoins1000 + "\n");
    CandyManager fresh;
    ManagerGuard use{fresh};
    fresh.magic->of_load();
    PendingBuyResults::instance().of_replay(*fresh.magic);
    EXPECT_EQ(fresh.magic->pub_money1, 2300);
    EXPECT_EQ(stored_coins(), 2300);
    EXPECT_EQ(stored_seq(), 6);
    EXPECT_EQ(headless.folder().read(PendingBuyResults::record), "seq 6\n");

    // A second start over the same folder finds number 6 stored and no lines left, so the coins
    // stay at 2300.
    CandyManager again;
    ManagerGuard use_again{again};
    again.magic->of_load();
    PendingBuyResults::instance().of_replay(*again.magic);
    EXPECT_EQ(again.magic->pub_money1, 2300);
}

TEST_F(NativesTest, StartUpWithAnUnreadableEconomyKeepsTheLinesAndCreditsNothing) {
    CandyMagic stored;
    stored.pub_money1 = 300;
    ASSERT_TRUE(stored.of_save());
    const std::string lines = "seq 1\n1 " + kCoins1000 + "\n";
    headless.folder().write(PendingBuyResults::record, lines);
    const std::string economy = headless.folder().read(CandyMagic::record);

    CandyManager fresh;
    ManagerGuard use{fresh};
    fail_every_read(CandyMagic::record);
    fresh.magic->of_load();
    ASSERT_TRUE(fresh.magic->ib_load_failed);
    // After the failed load memory holds the default 1000 coins, not the stored 300. Crediting and
    // saving now would replace the real economy, so the replay has to leave both records untouched
    // for a later start.
    PendingBuyResults::instance().of_replay(*fresh.magic);
    EXPECT_EQ(fresh.magic->pub_money1, 1000);
    EXPECT_EQ(headless.folder().read(PendingBuyResults::record), lines);
    EXPECT_EQ(headless.folder().read(CandyMagic::record), economy);
}

TEST_F(NativesTest, NumberingGoesOnAboveTheEconomyWhenThePendingRecordIsGone) {
    magic().pub_buy_result_seq = 7;
    ASSERT_TRUE(magic().of_save());
    TempFolder other;  // a folder change reloads the record
    ASSERT_TRUE(CandyMagic().of_save());
    {
        // The economy's number in the new folder is 7 as well.
        CandyMagic seven;
        seven.pub_buy_result_seq = 7;
        ASSERT_TRUE(seven.of_save());
    }
    magic().of_load();
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    ASSERT_EQ(pending().size(), 1u);
    // This folder has no pending record to continue from. Starting again at 1 would put the line
    // below the economy's 7, where it would pass for already credited, so numbering goes on at 8.
    EXPECT_EQ(pending()[0].seq, 8);
    tick();
    EXPECT_EQ(magic().pub_money1, 2000);
}

TEST_F(NativesTest, WithoutAWritableFolderAResultIsKeptInMemoryAndStillCredited) {
    const std::string folder = plat::Files::instance().writable_dir();
    plat::Files::instance().set_writable_dir("");
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    ASSERT_EQ(pending().size(), 1u);
    // With no folder to write to, the line lives in memory only and carries 0, which the parser
    // refuses as a stored number.
    EXPECT_EQ(pending()[0].seq, 0);
    // The folder is back before the tick, so the credited economy can be saved and the line
    // dropped.
    plat::Files::instance().set_writable_dir(folder);
    tick();
    EXPECT_EQ(magic().pub_money1, 2000);
    EXPECT_TRUE(pending().empty());
    EXPECT_EQ(stored_seq(), 0);  // an unnumbered line moves no number
}

TEST_F(NativesTest, AnUnreadablePendingRecordIsNotOverwritten) {
    const std::string lines = "seq 1\n1 " + kCoins5500 + "\n";
    TempFolder folder;
    folder.write(PendingBuyResults::record, lines);
    CandyManager fresh;
    ManagerGuard use{fresh};
    fresh.magic->of_load();
    // The record may hold a purchase not yet credited, as it does here, so a new result must not
    // be written over it while it cannot be read.
    fail_every_read(PendingBuyResults::record);
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    EXPECT_EQ(folder.read(PendingBuyResults::record), lines);
    tick();
    EXPECT_EQ(fresh.magic->pub_money1, 1000 + 5500 + 1000);  // the next frame read it after all
    // Only the stored line's number was applied; the new result added its coins without moving it.
    EXPECT_EQ(fresh.magic->pub_buy_result_seq, 1);
}

TEST_F(NativesTest, ADamagedPendingRecordIsKeptAsideBeforeItIsRewritten) {
    // The second line stops after 12 characters of its id, like a write broken off midway.
    const std::string torn = "seq 2\n1 " + kCoins5500 + "\n2 " + kCoins1000.substr(0, 12);
    TempFolder folder;
    folder.write(PendingBuyResults::record, torn);
    CandyManager fresh;
    ManagerGuard use{fresh};
    fresh.magic->of_load();
    from_java_thread([] { native_buy_item_ok(kCoins1000); });
    tick();
    // The whole first line is credited and the torn one is not: 1000 + 5500, plus 1000 for the new
    // result. The damaged text is kept in full under a second name, so the cut line is not lost by
    // the rewrite.
    EXPECT_EQ(fresh.magic->pub_money1, 1000 + 5500 + 1000);
    EXPECT_EQ(folder.read(std::string(PendingBuyResults::record) + ".unreadable"), torn);
}

TEST(PendingBuyResultsRecord, ParsesItsOwnTextAndSkipsDamage) {
    LogCapture log;
    struct Row {
        const char* name;
        std::string text;
        std::int64_t mark;
        std::vector<std::int64_t> seqs;
    };
    const Row rows[] = {
        {"empty", "", 0, {}},
        {"head only", "seq 9\n", 9, {}},
        {"two lines", "seq 4\n3 " + kCoins1000 + "\n4 " + kCoins5500 + "\n", 4, {3, 4}},
        {"CR LF", "seq 4\r\n4 " + kCoins1000 + "\r\n", 4, {4}},
        {"no head", "5 " + kCoins1000 + "\n", 5, {5}},
        {"head below lines", "seq 1\n5 " + kCoins1000 + "\n", 5, {5}},
        {"falling numbers", "seq 9\n5 " + kCoins1000 + "\n4 " + kCoins1000 + "\n", 9, {5}},
        {"unknown text", "seq 2\n1 ../x\n2 " + kCoins1000 + "\n", 2, {2}},
        {"zero and signs", "0 " + kCoins1000 + "\n-1 " + kCoins1000 + "\n+2 " + kCoins1000 + "\n", 0, {}},
        {"huge number", "seq 99999999999999999999\n1234567890123456789 " + kCoins1000 + "\n", 0, {}},
        {"bad head", "seq x\n2 " + kCoins1000 + "\n", 2, {2}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const PendingBuyResults::Parsed parsed = PendingBuyResults::of_parse(row.text);
        EXPECT_EQ(parsed.mark, row.mark);
        std::vector<std::int64_t> seqs;
        for (const auto& line : parsed.lines) seqs.push_back(line.seq);
        EXPECT_EQ(seqs, row.seqs);
        // Formatting the accepted lines and parsing them again must return the same lines, so
        // rewriting the record loses none of them.
        EXPECT_EQ(PendingBuyResults::of_parse(PendingBuyResults::of_format(parsed.mark, parsed.lines)).lines,
                  parsed.lines);
    }
}
}  // namespace
