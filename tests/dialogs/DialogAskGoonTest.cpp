/*
 * Tests the dialog that offers to continue a lost level for coins or for a video. A test puts the
 * offer count and the reason into the shared manager, opens the dialog, presses its buttons and
 * runs frames. Results are read from the coin balance, the listener's reports and the calls
 * recorded by the fake Java side. Coins go at the press, but the report follows half a second
 * later. A video's outcome arrives through a state field that is polled, so frames have to run
 * before it is noticed.
 */
#include "dialogs/DialogAskGoon.h"

#include <gtest/gtest.h>

#include <limits>

#include "LevelDialogFixture.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogDiscount.h"
#include "dialogs/DialogSound.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/Label.h"

namespace {

// A timer can fire up to one frame late at 60 frames a second; the small addition absorbs
// rounding.
constexpr double kFrame = 1.0 / 60 + 1e-6;

class DialogAskGoonTest : public LevelDialogTest {
protected:
    // Covers the highest price, 1500, so only tests that set their own balance run short.
    DialogAskGoonTest() { manager.magic->pub_money1 = 5000; }

    // The offer as the level-lost step opens it: the count raised, the reason in the tag.
    DialogAskGoon* open(const std::string& reason, int offer = 1) {
        // Both are set before the dialog is made, because its price, mode and pictures follow from
        // them.
        manager.ii_goon_count = offer;
        manager.str_tag = reason;
        DialogAskGoon* d = keep(DialogAskGoon::make(opener, 998, &listener));
        headless.tick();
        return d;
    }
    // The coin button that is showing: alone, or beside the video button.
    std::string coin_button(DialogAskGoon* d) { return shown(d, "button_goon") ? "button_goon" : "button_goon_video1"; }
    // A video started from the offer, then the Java side's result.
    void start_video(DialogAskGoon* d) {
        press(d, "button_goon_video2");
        // A failed ASSERT leaves only this helper; the calling test carries on.
        ASSERT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    }
    // Runs frame by frame until the poller has put the video state back to idle; the time then.
    double until_poll_ends() {
        // Idle again means that the result was taken up, so the time returned is the moment from
        // which the half second pause of a won video is counted.
        EXPECT_TRUE(headless.run_until([this] { return manager.magic->il_video_state == VideoPlayState::IDLE; }, 1));
        return now_s();
    }
    static double now_s() { return plat::Clock::instance().now(); }
    std::int64_t coins() const { return manager.magic->pub_money1; }

    TimedListener listener;
};

TEST_F(DialogAskGoonTest, OffersByCountReasonAndVideo) {
    struct Reason {
        const char* tag;
        const char* picture;  // "" when the layout has no picture pair
        bool video_kind;
    };
    // Only the first two reasons can show video buttons. The last has no picture pair, so its
    // picture checks are skipped.
    const Reason reasons[] = {{"fail_moves_out", "sprite_5moves", true},
                              {"fail_bomb_timer", "sprite_5moves", true},
                              {"fail_time_out", "sprite_20seconds", false},
                              {"fail_bug_escape", "", false}};
    // Indexed by the offer count less one: the first offer costs 900, the third 1500.
    const std::int64_t prices[] = {900, 1200, 1500};
    for (const Reason& reason : reasons) {
        for (int offer = 1; offer <= 3; ++offer) {
            // The Java side's readiness answer: only 1 means a video is ready.
            for (std::int64_t answer : {0, 1, 2}) {
                const bool ready = answer == 1;
                SCOPED_TRACE(std::string(reason.tag) + " offer " + std::to_string(offer) + " video " +
                             std::to_string(answer));
                // All rounds share one fake Java side and one listener, so what the last round
                // left would be counted again.
                java.registry().clear_calls();
                listener.reports.clear();
                java.define("of_vedio_can_play", "()J", plat::JavaValue(answer));
                manager.magic->pub_money1 = 5000;
                DialogAskGoon* d = open(reason.tag, offer);
                const std::int64_t price = prices[offer - 1];
                // From the second offer on the mode is "goon_bomb", and the picture whose name
                // ends in 2 replaces the first, for example sprite_5moves2 for sprite_5moves.
                const bool bomb = offer >= 2;
                EXPECT_EQ(d->name(), "dialog_continue_csb");
                EXPECT_EQ(d->il_price, price);
                EXPECT_EQ(d->str_mode, bomb ? "goon_bomb" : "");
                EXPECT_EQ(find(d, "label_price")->as<plat::Label>()->text(), std::to_string(price));
                if (*reason.picture != '\0') {
                    EXPECT_EQ(shown(d, reason.picture), !bomb);
                    EXPECT_EQ(shown(d, std::string(reason.picture) + "2"), bomb);
                }
                const bool videos = ready && reason.video_kind;
                EXPECT_EQ(shown(d, "button_goon"), !videos);
                EXPECT_EQ(shown(d, "button_goon_video1"), videos);
                EXPECT_EQ(shown(d, "button_goon_video2"), videos);
                // This event goes out on opening and only when the video buttons are shown.
                EXPECT_EQ(events("T0R"), videos ? std::vector<std::string>{"U:u7;M:0;I:addStep;R:1;E:1;S:1"}
                                                : std::vector<std::string>{});
                EXPECT_EQ(sounds("music/sound_outof.mp3") >= 1, true);

                // Taken before the press, since the pause runs from the payment.
                const double paid_at = now_s();
                press(d, coin_button(d));
                EXPECT_EQ(coins(), 5000 - price);
                EXPECT_TRUE(listener.reports.empty());
                // Long enough for the 0.5 s pause to end, with a few frames to spare.
                headless.run_for(0.6);
                ASSERT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
                EXPECT_NEAR(listener.reports[0].at - paid_at, 0.5, kFrame);
                // By now the tag no longer holds the reason for the loss; it tells the listener
                // whether the bomb mode was bought.
                EXPECT_EQ(manager.str_tag, bomb ? "goon_bomb" : "");
                EXPECT_TRUE(d->is_closed());
            }
        }
    }
}

TEST_F(DialogAskGoonTest, CoinsEqualToThePriceBuyAndOneBelowOpensTheShop) {
    // Exactly the price of a first offer, so the comparison has to accept equality.
    manager.magic->pub_money1 = 900;
    DialogAskGoon* d = open("fail_moves_out");
    press(d, "button_goon");
    EXPECT_EQ(coins(), 0);
    // Checked before more time is run, so the new balance must already be stored when the press
    // returns.
    EXPECT_EQ(stored_coins(), 0);
    // C carries the price and A the balance left after paying.
    EXPECT_EQ(events("T0G"), std::vector<std::string>{"U:u7;M:0;G:12;E:1;I:1;C:900;A:0;O:1"});
    EXPECT_EQ(headless.folder().read("FIRST_GOONCOIN_DONE"), "true");
    const auto codes = tracker_codes();
    // These codes may be mixed with others and come in any order, while the texts below must match
    // in full and in sequence.
    for (std::int32_t code : {301, 302, 110}) EXPECT_NE(std::find(codes.begin(), codes.end(), code), codes.end()) << code;
    const auto functions = tracker_texts(201);
    EXPECT_EQ(functions, (std::vector<std::string>{"n_event_goon_dialog", "n_event_goon_coin_click",
                                                   "n_event_goon_coin_done", "n_count_magicused_1",
                                                   "n_count_coinused_1", "n_count_goon_1"}));
    EXPECT_EQ(quiro("level_use_coin").size(), 1u);
    EXPECT_EQ(quiro("level_use_magic").size(), 1u);
    headless.run_for(0.6);
    EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});

    // Near the largest balance.
    java.registry().clear_calls();
    // Paying from the largest 64-bit balance must not overflow, and the event has to show every
    // digit of what is left.
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    manager.magic->pub_money1 = most;
    d = open("fail_bug_escape");
    press(d, "button_goon");
    EXPECT_EQ(coins(), most - 900);
    EXPECT_EQ(events("T0G"), std::vector<std::string>{"U:u7;M:0;G:12;E:1;I:1;C:900;A:" + std::to_string(most - 900) +
                                                       ";O:1"});
    headless.run_for(0.6);

    for (bool tiny : {false, true}) {
        SCOPED_TRACE(tiny ? "tiny screen" : "normal screen");
        java.registry().clear_calls();
        listener.reports.clear();
        // The screen size decides which shop opens: the discount dialog on the tiny one, the coin
        // shop on the normal one.
        manager.visible_size = tiny ? plat::Extent{240, 320} : plat::Extent{480, 800};
        // One coin below the 1200 of a second offer.
        manager.magic->pub_money1 = 1199;
        d = open("fail_time_out", 2);
        press(d, "button_goon");
        EXPECT_EQ(coins(), 1199);
        EXPECT_EQ(calls_of("of_toast").size(), 1u);
        EXPECT_EQ(std::get<std::string>(calls_of("of_toast")[0].args[0]), "Not enough coins.");
        int z = 0;
        if (tiny) {
            EXPECT_NE(child_of<DialogDiscount>(d, &z), nullptr);
            EXPECT_EQ(child_of<DialogBuyCoin1>(d), nullptr);
            // Unlike the coin shop, the discount dialog leaves the reason in the tag.
            EXPECT_EQ(manager.str_tag, "fail_time_out");
        } else {
            EXPECT_NE(child_of<DialogBuyCoin1>(d, &z), nullptr);
            // The shop takes the tag "goon_coin" and clears it as it builds.
            EXPECT_EQ(events("T0C").size(), 1u);
            EXPECT_NE(events("T0C")[0].find("S:goon_coin"), std::string::npos);
        }
        EXPECT_EQ(z, 9);
        EXPECT_TRUE(events("T0G").empty());
        // Well past the pause: a refused payment must not report late. The button works again, so
        // the player can return from the shop and pay.
        headless.run_for(1);
        EXPECT_TRUE(listener.reports.empty());
        EXPECT_FALSE(d->is_granted());
        EXPECT_TRUE(find(d, "button_goon")->as<plat::Button>()->enabled());
        // No grant has closed this offer, so the test does it before the next round.
        d->of_close_dialog();
    }
}

// One grant per dialog, whatever is tapped or arrives inside the grant pause.
TEST_F(DialogAskGoonTest, OneGrantPerOffer) {
    // Each step tries to get a second grant, or to undo the first, while the first is still
    // waiting to be reported.
    enum class Step { coin_again, close, life, coin_after_video, video_after_coin };
    struct Row {
        const char* name;
        Step step;
        // 1200 is the price of a second offer. It is 0 where the video was won first, since the
        // later coin tap must not charge.
        std::int64_t paid;  // coins paid in all
    };
    const Row rows[] = {{"second coin tap inside the pause", Step::coin_again, 1200},
                        {"close inside the pause", Step::close, 1200},
                        {"give up inside the pause", Step::life, 1200},
                        {"coin tap after a won video", Step::coin_after_video, 0},
                        {"video rewarded after a coin payment", Step::video_after_coin, 1200}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        listener.reports.clear();
        manager.magic->pub_money1 = 5000;
        video_ready(true);
        DialogAskGoon* d = open("fail_moves_out", 2);
        double granted_at = 0;
        switch (row.step) {
            case Step::coin_again:
            case Step::close:
            case Step::life: {
                // Taken at the first press. The later check of 0.5 s from here shows that the
                // second press does not restart the pause.
                granted_at = now_s();
                press(d, "button_goon_video1");
                // Still inside the 0.5 s pause.
                headless.run_for(0.2);
                const char* second = row.step == Step::coin_again ? "button_goon_video1"
                                     : row.step == Step::close   ? "button_close"
                                                                 : "button_life";
                press(d, second);
                break;
            }
            case Step::coin_after_video:
                start_video(d);
                // The test plays the Java side here by writing the result that the poller will
                // find.
                manager.magic->il_video_state = VideoPlayState::SUCC;
                granted_at = until_poll_ends();
                press(d, "button_goon_video1");
                break;
            case Step::video_after_coin:
                start_video(d);
                granted_at = now_s();
                // The handler is called directly, so the payment reaches it whatever state the
                // buttons are in while a video plays.
                d->on_goon_coin();
                manager.magic->il_video_state = VideoPlayState::SUCC;
                // The late video result must still be taken up and the state returned to idle,
                // though it earns nothing.
                until_poll_ends();
                break;
        }
        EXPECT_TRUE(d->is_granted());
        EXPECT_TRUE(listener.reports.empty());
        // Leaves time for a second pause to run out, so a double grant would show up as a second
        // report.
        headless.run_for(1.5);
        EXPECT_EQ(coins(), 5000 - row.paid);
        ASSERT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
        EXPECT_NEAR(listener.reports[0].at - granted_at, 0.5, kFrame);
        EXPECT_EQ(manager.str_tag, "goon_bomb");
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
        // The extra win is dropped and not put aside for a later level.
        EXPECT_EQ(manager.magic->pub_can_goon_times, 0);
    }
}

TEST_F(DialogAskGoonTest, VideoWonCancelledOrNotReady) {
    video_ready(true);
    DialogAskGoon* d = open("fail_bomb_timer");
    start_video(d);
    EXPECT_EQ(events("T0O"), std::vector<std::string>{"U:u7;M:0;I:addStep;R:1;S:1"});
    EXPECT_EQ(calls_of("of_vedio_play").size(), 1u);
    // A video can last longer than the pause; as long as it plays, the poller neither gives up nor
    // grants.
    headless.run_for(2);  // still playing
    EXPECT_TRUE(listener.reports.empty());

    // Cancelled: the offer stays as it was, and still sells.
    manager.magic->il_video_state = VideoPlayState::CANCEL;
    until_poll_ends();
    headless.run_for(1);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_FALSE(d->is_granted());
    // The same dialog is used for another try just below, which needs this button to work again.
    EXPECT_TRUE(find(d, "button_goon_video2")->as<plat::Button>()->enabled());

    // Won: reported 0.5 s after the poll saw it, with no coins paid.
    start_video(d);
    manager.magic->il_video_state = VideoPlayState::SUCC;
    const double seen = until_poll_ends();
    headless.run_for(0.6);
    ASSERT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
    EXPECT_NEAR(listener.reports[0].at - seen, 0.5, kFrame);
    EXPECT_EQ(coins(), 5000);
    EXPECT_EQ(manager.str_tag, "");

    // Not ready any more when pressed: no video, the usage records all the same.
    d = open("fail_moves_out");
    java.registry().clear_calls();
    // Changed after opening, so readiness has to be asked again when the button is used and not
    // remembered from the start.
    video_ready(false);
    d->on_video();
    EXPECT_TRUE(calls_of("of_vedio_play").empty());
    EXPECT_TRUE(events("T0O").empty());
    EXPECT_EQ(tracker_texts(201), (std::vector<std::string>{"n_video_all", "n_video_goon"}));
    const auto codes = tracker_codes();
    EXPECT_NE(std::find(codes.begin(), codes.end(), 120), codes.end());
    EXPECT_EQ(quiro("level_use_magic").size(), 1u);  // goon_video
}

TEST_F(DialogAskGoonTest, AVideoResultAfterTheOfferIsGoneDoesNothing) {
    video_ready(true);
    DialogAskGoon* d = open("fail_moves_out");
    start_video(d);
    // Closed while the video still plays, so the result written next finds no offer to grant.
    d->of_close_dialog();
    manager.magic->il_video_state = VideoPlayState::SUCC;
    headless.run_for(1);
    EXPECT_TRUE(listener.reports.empty());
    EXPECT_EQ(coins(), 5000);
}

// Refusing during a running rush event takes two steps when a gift tier has been reached: the
// first press shows what would be lost, the second refuses.
TEST_F(DialogAskGoonTest, RefusalAndTheRushWarning) {
    struct Row {
        const char* name;
        int rocket;  // -1: the event does not run
        bool warning;
    };
    for (const Row& row : {Row{"rush off", -1, false}, Row{"gift tier 0", 0, false}, Row{"gift tier 1", 1, true},
                           Row{"gift tier 5", 9, true}}) {
        SCOPED_TRACE(row.name);
        listener.reports.clear();
        // Switches the event off so that a rush started by the row before does not carry over.
        manager.rush_lv->time_begin = manager.rush_lv->time_end = 0;
        if (row.rocket >= 0) rush_running(row.rocket);
        DialogAskGoon* d = open("fail_moves_out");
        EXPECT_FALSE(shown(d, "node_rushlv"));
        EXPECT_EQ(d->ib_rush_warning, row.warning);
        headless.run_for(0.1);  // apart from the last click
        const int clicks = sounds(click_sound);
        press(d, "button_close");
        EXPECT_EQ(sounds(click_sound), clicks + 1);
        // The first press only swaps the normal panel for the warning, without a report. The
        // refusal then goes through the other button.
        if (row.warning) {
            EXPECT_TRUE(listener.reports.empty());
            EXPECT_TRUE(shown(d, "node_rushlv"));
            EXPECT_FALSE(shown(d, "node_normal"));
            headless.run_for(0.1);
            press(d, "button_life");
        }
        // A refusal is reported without the half second pause that follows a payment.
        EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_REFUSE});
        EXPECT_EQ(coins(), 5000);
    }
}

TEST_F(DialogAskGoonTest, EveryPaymentStoresTheFirstCoinRecord) {
    for (int i = 0; i < 2; ++i) {
        // Overwritten before each payment, so the second round shows that the record is written
        // again and not just left from the first.
        ASSERT_TRUE(PF::save_string("FIRST_GOONCOIN_DONE", "x"));
        DialogAskGoon* d = open("fail_moves_out", i + 1);
        press(d, "button_goon");
        EXPECT_EQ(headless.folder().read("FIRST_GOONCOIN_DONE"), "true") << i;
        headless.run_for(0.6);
    }
    // The balance is not refilled between the rounds: 5000 - 900 - 1200 leaves 2900.
    EXPECT_EQ(coins(), 5000 - 900 - 1200);
}

TEST_F(DialogAskGoonTest, AStoredGrantIsConsumedAtOnce) {
    struct Row {
        std::int64_t stored;
        // With a stored grant the report comes at the press; without one it waits for the pause.
        bool at_once;
    };
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{1000000, true}}) {
        SCOPED_TRACE(row.stored);
        listener.reports.clear();
        manager.magic->pub_can_goon_times = row.stored;
        DialogAskGoon* d = open("fail_time_out");
        press(d, "button_goon");
        // Read before more time is run, which is what tells the two cases apart.
        EXPECT_EQ(listener.reports.size(), row.at_once ? 1u : 0u);
        headless.run_for(0.6);
        EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
        // The stored count drops to 0 and not by one, so even 1000000 is used up by a single
        // purchase. The saved record has to agree.
        EXPECT_EQ(manager.magic->pub_can_goon_times, 0);
        EXPECT_EQ(PF::key(headless.folder().read(CandyMagic::record), "pub_can_goon_times"), "0");
    }
}

TEST_F(DialogAskGoonTest, ContinueLevelRecordByTheOfferCount) {
    struct Row {
        int offer;
        std::int32_t code;  // 0: none
    };
    // The code is 109 plus the offer count, so offer 2 gives 111, and it stops at 115 from the
    // sixth offer on. A count of 0 sends none.
    for (const Row& row : {Row{0, 0}, Row{1, 110}, Row{2, 111}, Row{3, 112}, Row{5, 114}, Row{6, 115},
                           Row{2000000000, 115}}) {
        SCOPED_TRACE(row.offer);
        java.registry().clear_calls();
        manager.magic->pub_money1 = 5000;
        DialogAskGoon* d = open("fail_moves_out", row.offer);
        // Prices stop rising at the third offer, and a count of 0 is charged like the first.
        EXPECT_EQ(d->il_price, row.offer >= 3 ? 1500 : row.offer == 2 ? 1200 : 900);
        press(d, "button_goon");
        std::vector<std::int32_t> level_codes;
        for (std::int32_t code : tracker_codes()) {
            // A purchase sends other codes as well, such as 301 and 302; only this range depends
            // on the offer count.
            if (code >= 110 && code <= 115) level_codes.push_back(code);
        }
        EXPECT_EQ(level_codes, row.code == 0 ? std::vector<std::int32_t>{} : std::vector<std::int32_t>{row.code});
        headless.run_for(0.6);
    }
}

TEST_F(DialogAskGoonTest, AnUnknownReasonGetsTheMovesLayout) {
    // An empty reason, one that is not known, and a very long one. The trace names the length so
    // that a failure does not print 5000 characters.
    for (const std::string& tag : {std::string(), std::string("fail_no_way"), std::string(5000, 'x')}) {
        SCOPED_TRACE(tag.size());
        log.clear();
        listener.reports.clear();
        DialogAskGoon* d = open(tag);
        EXPECT_TRUE(log.contains("continue offer for an unknown reason; the moves layout is used"));
        EXPECT_NE(find(d, "sprite_5moves"), nullptr);
        // Only the layout falls back; opening leaves the unknown reason in the tag, and the offer
        // can still be bought.
        EXPECT_EQ(manager.str_tag, tag);
        press(d, "button_goon");
        headless.run_for(0.6);
        EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
    }
}

}  // namespace
