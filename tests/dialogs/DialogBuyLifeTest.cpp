/*
 * Exercises the life shop: its buttons, its labels and the refill paid with coins. The dialog
 * refreshes itself on a repeating timer driven by headless time, while lives and countdowns are
 * worked out from the separate clock in t.now. Tests therefore change the clock or the video state
 * first and then run the headless time long enough for a refresh. Purchases are checked through
 * the balances and the event payloads.
 */
#include "dialogs/DialogBuyLife.h"

#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "dialogs/DialogBuyCoin1.h"

namespace {
std::string label(plat::Node* root, const std::string& name) {
    // The name has to belong to a label below root, because the lookup result is used directly.
    return PUI::of_find_by_name(root, name)->as<plat::Label>()->text();
}
}  // namespace

TEST(LifeShop, FullLivesOnlyPlayTheTipFromBothButtons) {
    Shop t;
    t.video_ready = true;
    plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 998);
    plat::Node* tip = t.node(shop.get(), "node_lifefull_tip");
    for (const char* button : {"button_buy1", "button_video"}) {
        SCOPED_TRACE(button);
        plat::Audio::instance().clear_calls();
        // Stops the tip left running by the previous button, so the count of 1 below comes from
        // this tap.
        tip->stop_all_actions();
        t.tap(shop.get(), button);
        EXPECT_EQ(tip->running_action_count(), 1u);
        EXPECT_TRUE(t.sounds().empty());
    }
    // With full lives nothing may be charged, no video may start and the coin shop must not open
    // on top.
    EXPECT_EQ(t.magic().pub_money1, 1000);
    EXPECT_TRUE(t.events("T0G").empty());
    EXPECT_TRUE(t.events("T0O").empty());
    EXPECT_EQ(t.magic().il_video_state, VideoPlayState::IDLE);
    EXPECT_FALSE(shop->is_closed());
    for (plat::Node* child : shop->children()) EXPECT_EQ(child->as<DialogBuyCoin1>(), nullptr);
}

TEST(LifeShop, ButtonsFollowVideoReadinessEveryFifthOfASecond) {
    Shop t;
    plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 998);
    EXPECT_TRUE(t.node(shop.get(), "button_buy")->visible());
    EXPECT_FALSE(t.node(shop.get(), "button_video")->visible());
    EXPECT_TRUE(t.events("T0R").empty());
    t.video_ready = true;
    // Slightly more than one 0.2 s period, so at least one refresh has seen the new state. The
    // single buy button then gives way to a pair, buy and video.
    t.headless.run_for(0.25);
    EXPECT_FALSE(t.node(shop.get(), "button_buy")->visible());
    EXPECT_TRUE(t.node(shop.get(), "button_buy1")->visible());
    EXPECT_TRUE(t.node(shop.get(), "button_video")->visible());
    // Only the opening reports the offer.
    EXPECT_TRUE(t.events("T0R").empty());
}

TEST(LifeShop, LabelsShowLivesAndTheirTimer) {
    Shop t;
    t.magic().pub_life = 2;
    t.magic().last_life_second = t.now - 100;
    plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 998);
    EXPECT_EQ(label(shop.get(), "label_life_count"), "2");
    // A life takes 900 seconds: 100 have passed, so 800 remain, which is 13 minutes and 20
    // seconds.
    EXPECT_EQ(label(shop.get(), "label_life_time"), "13:20");
    // The clock gives a life: shown at the next refresh, within 0.2 s.
    t.now += 800;
    t.headless.run_for(0.1);
    t.headless.run_for(0.15);
    EXPECT_EQ(label(shop.get(), "label_life_count"), "3");
    // The 800 seconds complete the life exactly, so the countdown starts over at the full 15
    // minutes.
    EXPECT_EQ(label(shop.get(), "label_life_time"), "15:00");
    // Unlimited lives.
    t.magic().life_free_second = t.now + 3700;
    t.headless.run_for(0.25);
    EXPECT_EQ(label(shop.get(), "label_life_count"), "T");
    // 3700 seconds are one hour, one minute and 40 seconds; the hour field appears, and the count
    // shows "T" in place of a number.
    EXPECT_EQ(label(shop.get(), "label_life_time"), "1:01:40");
}

TEST(LifeShop, CloseButtonsReportAndClose) {
    for (const char* button : {"button_close", "button_close_unneed"}) {
        for (const bool with_listener : {true, false}) {
            SCOPED_TRACE(std::string(button) + (with_listener ? " listener" : ""));
            Shop t;
            RecordingListener listener;
            plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 9, with_listener ? &listener : nullptr);
            t.tap(shop.get(), button);
            EXPECT_TRUE(shop->is_closed());
            EXPECT_EQ(listener.actions(), with_listener ? std::vector<DialogAction>{DialogAction::LIFE_SHOP_CLOSE}
                                                        : std::vector<DialogAction>{});
            EXPECT_EQ(t.sounds(), std::vector<std::string>{"music/sound_button_clicked.mp3"});
            // The timer ends with the dialog.
            t.headless.run_for(0.5);
            EXPECT_EQ(shop->running_action_count(), 0u);
        }
    }
}

TEST(LifeShop, ExactlyEnoughCoinsRefill) {
    Shop t;
    // Exactly the price of going from 2 lives to 5: a balance equal to the price must be accepted
    // and end at 0.
    t.magic().pub_money1 = 900;
    t.magic().pub_life = 2;
    plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 998);
    t.tap(shop.get(), "button_buy");
    EXPECT_EQ(t.magic().pub_money1, 0);
    EXPECT_EQ(t.magic().pub_life, 5);
    // C is the amount moved and A the balance afterwards: 900 coins leave 0 here, and in the next
    // event 3 lives make 5.
    EXPECT_EQ(t.events("T0G"), std::vector<std::string>{"U:u7;M:0;G:17;E:4;I:1;C:900;A:0;O:1"});
    EXPECT_EQ(t.events("T0P"), std::vector<std::string>{"U:u7;M:0;G:17;E:4;C:3;A:5;O:0"});
    EXPECT_TRUE(shop->is_closed());
    EXPECT_EQ(t.calls_of("of_umeng_use").size(), 1u);
}
