// Every shop driven through the fake Java side: a buy press, the store's answer through the
// natives' entry functions, frames run, then coins in memory and on disk, the product's count,
// the purchase state, the buttons, the dialog and the events sent.
#include <gtest/gtest.h>

#include "ShopFixture.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogBuyLife.h"
#include "dialogs/DialogBuyMagic.h"
#include "dialogs/DialogDiscount.h"
#include "dialogs/DialogFreeItem.h"

namespace {
// Takes the same product index as t.id() and t.coins(): 5 gives button_buy_price5, and 6 is the
// first bundle, button_buy_package0.
std::string button_of(int index) {
    return index < 6 ? "button_buy_price" + std::to_string(index) : "button_buy_package" + std::to_string(index - 6);
}

// Looks at direct children only, which is where a dialog hangs the shop it opens. Gives null when
// there is none, and the first match when there are several.
template <class T>
T* child_of(plat::Node* parent) {
    for (plat::Node* child : parent->children()) {
        if (auto* found = child->as<T>()) return found;
    }
    return nullptr;
}

}  // namespace

// Each row gets a fresh Shop, so coins, files and events start anew. The rows differ in the
// product, the list it is bought from and the way the store answers. The checks then split by
// answer: a request that never got through, a failure, or a success that may come late, twice or
// after another product's.
TEST(Purchase, RegularShopAnswersTable) {
    struct Row {
        const char* name;
        int index;
        bool long_list;
        Store answer;
        bool thread;
    };
    const Row rows[] = {
        {"buy0099 success", 0, false, Store::success, false},
        {"buy0099 success from a Java thread", 0, false, Store::success, true},
        {"buypackage0 success", 6, false, Store::success, false},
        {"buy9999 success from the long list", 5, true, Store::success, true},
        {"buy0099 failure", 0, false, Store::failure, false},
        {"buypackage0 failure from a Java thread", 6, false, Store::failure, true},
        {"buy0099 no answer, then a late success", 0, false, Store::none, false},
        {"buy9999 another product first", 5, true, Store::other_first, true},
        {"buy0099 without of_money_buy1", 0, false, Store::missing, false},
        {"buy0099 with of_money_buy1 throwing", 0, false, Store::throws, false},
        {"buypackage0 delivered twice", 6, false, Store::twice, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shop t;
        t.set_store(row.answer);
        t.from_thread = row.thread;
        // Product 1 is the one the store delivers first in the other_first row, which itself buys
        // product 5.
        t.other_id = t.id(1);
        const std::string id = t.id(row.index);
        const std::int64_t start = t.magic().pub_money1;
        RecordingListener listener;
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin", 98, &listener);
        ASSERT_NE(shop.get(), nullptr);
        // The long list is reached through a button in the part of the short list for the case
        // without a free-coin video. Both lists use the same buy button names, so each tap has to
        // start from the right list.
        if (row.long_list) t.tap(t.node(shop->node_show_more, "node_no_video_freecoin"), "button_show_more");
        plat::Node* list = row.long_list ? shop->node_show_more_later : shop->node_show_more;
        t.tap(list, button_of(row.index));
        t.headless.run_for(0.5);

        const std::string click = "U:u7;M:0;F:0;G:17;S:main_coin;I:" + id;
        EXPECT_EQ(t.events("T0D"), std::vector<std::string>{click});
        if (row.answer == Store::missing || row.answer == Store::throws) {
            // The request went nowhere: the shop waits, with no time-out.
            t.headless.run_for(5);
            EXPECT_EQ(t.magic().ii_buy_state, BuyState::PENDING);
            EXPECT_TRUE(t.all_buttons(shop.get(), false));
            EXPECT_EQ(t.magic().pub_money1, start);
            EXPECT_FALSE(shop->is_closed());
            EXPECT_TRUE(t.events("T0E").empty());
            continue;
        }
        ASSERT_EQ(t.requests.size(), 1u);
        EXPECT_EQ(t.requests[0], id);
        std::int64_t extra = 0;
        // A silent store meets no time-out either: after 60 seconds the purchase is still open,
        // and the late answer then goes through the same success checks as a prompt one.
        if (row.answer == Store::none) {
            t.headless.run_for(60);
            EXPECT_EQ(t.magic().ii_buy_state, BuyState::PENDING);
            EXPECT_TRUE(t.all_buttons(shop.get(), false));
            EXPECT_EQ(t.magic().pub_money1, start);
            t.deliver(id);
            t.headless.run_for(0.5);
        } else if (row.answer == Store::other_first) {
            // The other product is credited and saved; the shop keeps waiting for its own.
            extra = t.coins(1);
            EXPECT_EQ(t.magic().pub_money1, start + extra);
            EXPECT_EQ(t.stored_coins(), start + extra);
            EXPECT_EQ(t.magic().ii_buy_state, BuyState::PENDING);
            EXPECT_TRUE(t.all_buttons(shop.get(), false));
            EXPECT_TRUE(t.events("T0E").empty());
            t.deliver(id);
            t.headless.run_for(0.5);
        }
        EXPECT_FALSE(shop->is_closed());
        EXPECT_TRUE(t.all_buttons(shop.get(), true));
        EXPECT_TRUE(t.pending().empty());
        if (row.answer == Store::failure) {
            EXPECT_EQ(t.magic().ii_buy_state, BuyState::FAIL);
            EXPECT_EQ(t.magic().pub_money1, start);
            // The number of purchases is kept in a file named after the product id, and a failure
            // leaves it without content.
            EXPECT_EQ(t.headless.folder().read(id), "");
            EXPECT_TRUE(t.events("T0E").empty());
            EXPECT_TRUE(t.events("T0G").empty());
            EXPECT_EQ(t.tracker_codes(), (std::vector<std::int32_t>{201, 201, TrackBuyCode::CLICK}));
            continue;
        }
        // Each delivery counts: the second one pays the coins again and brings the product's count
        // to 2. The shop still sends one T0E and one T0G, and the T0G carries the whole amount
        // gained.
        const std::int64_t times = row.answer == Store::twice ? 2 : 1;
        const std::int64_t gained = times * t.coins(row.index) + extra;
        EXPECT_EQ(t.magic().ii_buy_state, BuyState::SUCC);
        EXPECT_EQ(t.magic().pub_money1, start + gained);
        EXPECT_EQ(t.stored_coins(), start + gained);
        EXPECT_EQ(t.headless.folder().read(id), std::to_string(times));
        // A is the balance before the purchase, and the source is now buy_coin, although the click
        // event said main_coin.
        EXPECT_EQ(t.events("T0E"), std::vector<std::string>{"U:u7;M:0;G:17;S:buy_coin;I:" + id + ";A:" +
                                                             std::to_string(start) + t.group_stats() + ";F:0;"});
        EXPECT_EQ(t.events("T0G"), std::vector<std::string>{"U:u7;M:0;G:17;E:2;I:1;C:" + std::to_string(gained) +
                                                             ";A:" + std::to_string(start) + ";O:0"});
        EXPECT_EQ(t.tracker_codes(),
                  (std::vector<std::int32_t>{201, 201, TrackBuyCode::CLICK, TrackBuyCode::SUCC}));
        // Index 6 is package0. Buying it sets its record and puts package1 in its place in both
        // lists, including the one not used for the purchase.
        const bool bundle = row.index == 6;
        EXPECT_EQ(t.headless.folder().read(CandyMagic::package0_record), bundle ? "true" : "");
        for (plat::Node* each : {shop->node_show_more, shop->node_show_more_later}) {
            EXPECT_EQ(t.node(each, "node_package0")->visible(), !bundle);
            EXPECT_EQ(t.node(each, "node_package1")->visible(), bundle);
        }
        // The regular shop stays open after a purchase, so its listener hears nothing.
        EXPECT_TRUE(listener.reports.empty());
    }
}

// The source given at opening goes into the first click event. Once that purchase is done the
// shop's source is buy_coin, so the second click no longer says main_coin.
TEST(Purchase, ALaterPressFromTheSameShopCarriesTheVariantAsSource) {
    Shop t;
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    t.tap(shop->node_show_more, "button_buy_price0");
    t.headless.run_for(0.5);
    t.tap(shop->node_show_more, "button_buy_price1");
    t.headless.run_for(0.5);
    ASSERT_EQ(t.events("T0D").size(), 2u);
    EXPECT_EQ(t.events("T0D")[1], "U:u7;M:0;F:0;G:17;S:buy_coin;I:" + t.id(1));
    EXPECT_EQ(t.magic().pub_money1, 1000 + t.coins(0) + t.coins(1));
}

// Unlike the regular shop, a sale closes itself once its product is bought. A failed purchase
// leaves it open with the buttons enabled for another try.
TEST(Purchase, SaleClosesAfterItsSuccessAndStaysAfterAFailure) {
    for (const Store answer : {Store::success, Store::failure}) {
        SCOPED_TRACE(answer == Store::success ? "success" : "failure");
        Shop t;
        t.set_store(answer);
        plat::Handle<DialogBuyCoin1> sale = t.open<DialogBuyCoin1>("discount_2", 999);
        EXPECT_EQ(sale->str_variant, "discount_2");
        t.tap(sale.get(), "button_buy_discount");
        t.headless.run_for(0.5);
        EXPECT_EQ(t.events("T0D"), std::vector<std::string>{"U:u7;M:0;F:0;G:17;S:discount_2;I:" + t.id(12)});
        EXPECT_TRUE(t.pending().empty());
        if (answer == Store::failure) {
            EXPECT_FALSE(sale->is_closed());
            EXPECT_TRUE(t.all_buttons(sale.get(), true));
            EXPECT_EQ(t.magic().pub_money1, 1000);
            EXPECT_TRUE(t.events("T0E").empty());
            continue;
        }
        EXPECT_TRUE(sale->is_closed());
        EXPECT_EQ(t.magic().pub_money1, 1000 + t.coins(12));
        EXPECT_EQ(t.stored_coins(), 1000 + t.coins(12));
        EXPECT_EQ(t.events("T0E"), std::vector<std::string>{"U:u7;M:0;G:17;S:discount_2;I:" + t.id(12) +
                                                             ";A:1000" + t.group_stats() + ";F:0;"});
        // C is the amount gained and A the balance before it, so the coins now owned are their
        // sum.
        EXPECT_EQ(t.events("T0G"), std::vector<std::string>{"U:u7;M:0;G:17;E:2;I:1;C:" +
                                                             std::to_string(t.coins(12)) + ";A:1000;O:0"});
        EXPECT_EQ(t.tracker_codes(), (std::vector<std::int32_t>{401, TrackBuyCode::CLICK, TrackBuyCode::SUCC}));
        // A sale never reports a quick close: its buy press touched it.
        EXPECT_TRUE(t.events("T0C1").empty());
        const auto played = t.sounds();
        EXPECT_NE(std::find(played.begin(), played.end(), "music/sound_award.mp3"), played.end());
    }
}

// The shop itself sends T0E and T0G. With the shop gone the coins are still credited and saved,
// but neither event follows.
TEST(Purchase, AShopRemovedWhilePendingLeavesTheLateSuccessToTheEconomy) {
    Shop t;
    t.set_store(Store::none);
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    t.tap(shop->node_show_more, "button_buy_price0");
    t.headless.run_for(0.3);
    // Removing the children takes the shop out of the tree, and the reset then drops the test's
    // own hold on it, so that no shop is left to poll for the answer.
    t.opener->remove_all_children();
    shop.reset();
    t.headless.run_for(0.3);
    t.deliver(t.id(0));
    t.headless.run_for(1);
    EXPECT_EQ(t.magic().pub_money1, 1000 + t.coins(0));
    EXPECT_EQ(t.stored_coins(), 1000 + t.coins(0));
    EXPECT_EQ(t.magic().ii_buy_state, BuyState::SUCC);
    EXPECT_TRUE(t.events("T0E").empty());
    EXPECT_TRUE(t.events("T0G").empty());
    EXPECT_TRUE(t.pending().empty());
}

TEST(Purchase, FreeCoinsForAVideo) {
    for (const char* result : {"VIDEO_PLAY_SUCC", "VIDEO_PLAY_CANCEL"}) {
        SCOPED_TRACE(result);
        Shop t;
        t.video_ready = true;
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
        plat::Node* video = t.node(shop.get(), "node_video_freecoin");
        t.tap(shop->node_show_more, "button_video_free");
        t.headless.run_for(0.5);
        EXPECT_EQ(t.events("T0O"), std::vector<std::string>{"U:u7;M:0;I:freeCoins;R:1;S:1"});
        EXPECT_EQ(t.magic().il_video_state, VideoPlayState::PLAYING);
        // The video's result comes in through the same helper as a product id and is told apart by
        // its text.
        t.deliver(result);
        t.headless.run_for(0.5);
        EXPECT_EQ(t.magic().il_video_state, VideoPlayState::IDLE);
        const bool rewarded = std::string(result) == "VIDEO_PLAY_SUCC";
        EXPECT_EQ(t.magic().pub_money1, rewarded ? 1030 : 1000);
        EXPECT_EQ(t.stored_coins(), rewarded ? 1030 : 1000);
        // A reward uses the offer up, while a cancelled video leaves it there to try again.
        EXPECT_EQ(video->visible(), !rewarded);
        // A is the balance after the award here, 1000 + 30, while a store purchase reports the
        // balance before it.
        EXPECT_EQ(t.events("T0G"), rewarded ? std::vector<std::string>{"U:u7;M:0;G:17;E:3;I:1;C:30;A:1030;O:0"}
                                            : std::vector<std::string>{});
        // The award's label and, after its steps, the coin count.
        if (rewarded) {
            EXPECT_EQ(t.node(t.node(shop.get(), "addcoin"), "label_coin")->template as<plat::Label>()->text(), "30");
            t.headless.run_for(2);
            EXPECT_EQ(t.node(shop.get(), "label_coin_count_pub")->template as<plat::Label>()->text(), "1030");
        }
    }
}

// A rewarded video adds one life, but only while lives are missing: 2 becomes 3, and 5 stays 5 if
// they were refilled during the video.
TEST(Purchase, LifeForAVideo) {
    struct Row {
        const char* name;
        const char* result;
        bool refilled_meanwhile;
        std::int64_t lives;
    };
    const Row rows[] = {
        {"rewarded", "VIDEO_PLAY_SUCC", false, 3},
        {"cancelled", "VIDEO_PLAY_CANCEL", false, 2},
        {"rewarded after the lives were refilled", "VIDEO_PLAY_SUCC", true, 5},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shop t;
        t.video_ready = true;
        t.magic().pub_life = 2;
        RecordingListener listener;
        plat::Handle<DialogBuyLife> shop = t.open<DialogBuyLife>("", 998, &listener);
        EXPECT_EQ(t.events("T0R"), std::vector<std::string>{"U:u7;M:0;I:lifeReward;R:1;E:1;S:1"});
        t.tap(shop.get(), "button_video");
        t.headless.run_for(0.3);
        EXPECT_EQ(t.events("T0O"), std::vector<std::string>{"U:u7;M:0;I:lifeReward;R:1;S:1"});
        // The refill falls between the tap and the result, so the dialog has to look at the lives
        // when the reward comes and not when the button is pressed.
        if (row.refilled_meanwhile) t.magic().pub_life = 5;
        t.deliver(row.result);
        t.headless.run_for(0.5);
        EXPECT_EQ(t.magic().pub_life, row.lives);
        EXPECT_EQ(t.magic().il_video_state, VideoPlayState::IDLE);
        // Of the three rows only the granted one ends at 3; the cancelled one stays at 2 and the
        // refilled one at 5.
        const bool granted = row.lives == 3;
        EXPECT_EQ(t.events("T0P"), granted ? std::vector<std::string>{"U:u7;M:0;G:17; E:6; C:1;A:3;O:0"}
                                           : std::vector<std::string>{});
        EXPECT_FALSE(shop->is_closed());
        EXPECT_TRUE(listener.reports.empty());
    }
}

// All three rows report once and end with the offer closed, the cancelled one too. What differs is
// whether a free use was granted.
TEST(Purchase, FreeBoosterForAVideo) {
    struct Row {
        const char* name;
        const char* result;
        int taps;
        std::int64_t uses;
    };
    const Row rows[] = {
        {"rewarded", "VIDEO_PLAY_SUCC", 1, 1},
        {"cancelled", "VIDEO_PLAY_CANCEL", 1, 0},
        {"two taps", "VIDEO_PLAY_SUCC", 2, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shop t;
        t.video_ready = true;
        RecordingListener scene_listener;
        scene_listener.close_sender = true;
        plat::Handle<DialogFreeItem> offer = t.open<DialogFreeItem>("in", 999, &scene_listener);
        const std::string name = offer->str_magic_name;
        for (int i = 0; i < row.taps; ++i) {
            t.tap(offer.get(), "button_goon");
            // The second tap comes 0.05 seconds after the first, before a result is there. It
            // sends a second T0O, but the one reward gives one use.
            t.headless.run_for(0.05);
        }
        t.headless.run_for(0.3);
        t.deliver(row.result);
        t.headless.run_for(0.5);
        EXPECT_EQ(t.magic().of_get_magic(name).il_count_gaming, row.uses);
        EXPECT_EQ(scene_listener.actions(), std::vector<DialogAction>{DialogAction::FREE_ITEM_IN});
        EXPECT_TRUE(offer->is_closed());
        EXPECT_EQ(t.magic().il_video_state, VideoPlayState::IDLE);
        EXPECT_EQ(t.events("T0O").size(), static_cast<std::size_t>(row.taps));
    }
}

// 899 is one coin short of a refill at 900. The test follows the whole detour: refill refused,
// coin shop on top, coins bought, back to the life shop, refill paid.
TEST(Purchase, LifeShopShortOfCoinsBuysCoinsThenRefills) {
    Shop t;
    t.magic().pub_money1 = 899;
    t.magic().pub_life = 2;
    RecordingListener map;
    plat::Handle<DialogBuyLife> life = t.open<DialogBuyLife>("", 998, &map);
    t.tap(life.get(), "button_buy");
    t.headless.tick();
    plat::Handle<DialogBuyCoin1> shop = child_of<DialogBuyCoin1>(life.get());
    ASSERT_NE(shop.get(), nullptr);
    EXPECT_EQ(shop->local_z_order(), 999);
    EXPECT_EQ(shop->str_source, "buy_life");
    EXPECT_EQ(t.events("T0C"), std::vector<std::string>{"U:u7;M:0;F:0;G:0;S:buy_life"});
    EXPECT_EQ(t.magic().pub_money1, 899);
    EXPECT_EQ(t.magic().pub_life, 2);

    t.tap(shop->node_show_more, "button_buy_price0");
    t.headless.run_for(0.5);
    EXPECT_EQ(t.magic().pub_money1, 899 + t.coins(0));
    EXPECT_EQ(t.events("T0E"), std::vector<std::string>{"U:u7;M:0;G:17;S:buy_coin;I:" + t.id(0) + ";A:899" +
                                                       t.group_stats() + ";F:0;"});
    // Closed by a press, as the regular shop stays open after a purchase. The map's listener
    // belongs to the life shop and is not told of this close.
    t.tap(shop.get(), "button_close");
    EXPECT_TRUE(shop->is_closed());
    EXPECT_TRUE(map.reports.empty());

    t.tap(life.get(), "button_buy");
    t.headless.tick();
    // With the 1000 coins of product 0 this is 899 + 1000 - 900 = 999, the A:999 of the spending
    // event below.
    EXPECT_EQ(t.magic().pub_money1, 899 + t.coins(0) - 900);
    EXPECT_EQ(t.magic().pub_life, 5);
    EXPECT_EQ(t.stored_coins(), 899 + t.coins(0) - 900);
    ASSERT_EQ(t.events("T0G").size(), 2u);
    // The first T0G is the coin purchase and the second the refill. The 900 spent is written as a
    // positive number; O:1 marks it as spending, where the purchases carry O:0.
    EXPECT_EQ(t.events("T0G")[1], "U:u7;M:0;G:17;E:4;I:1;C:900;A:999;O:1");
    // C:3 is the number of lives refilled, from 2 to 5, and A:5 the lives afterwards.
    EXPECT_EQ(t.events("T0P"), std::vector<std::string>{"U:u7;M:0;G:17;E:4;C:3;A:5;O:0"});
    ASSERT_EQ(map.reports.size(), 1u);
    EXPECT_EQ(map.reports[0].action, DialogAction::LIFE_SHOP_CLOSE);
    EXPECT_EQ(map.reports[0].from, life.get());
    // The report comes while the life shop is still attached and the close follows it, so a
    // listener can still use the sender.
    EXPECT_TRUE(map.reports[0].sender_attached);
    EXPECT_TRUE(life->is_closed());
}

// The two sources lead to different event heads. With buy_magic, the in-level one, both events
// carry F:1, and the click carries G:33 from il_level. With buy_before_magic they carry F:0, and
// the click says G:17 whatever the level.
TEST(Purchase, BoosterShopShortOfCoinsOpensTheCoinShopWithItsSource) {
    struct Row {
        const char* booster;
        const char* source;
        const char* open;
        const char* click_head;
    };
    const Row rows[] = {
        {"beforesame", "buy_before_magic", "U:u7;M:0;F:0;G:0;S:buy_before_magic", "U:u7;M:0;F:0;G:17;"},
        {"hammer", "buy_magic", "U:u7;M:0;F:1;G:0;S:buy_magic", "U:u7;M:0;F:1;G:33;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.booster);
        Shop t;
        t.manager.il_level = 33;
        t.magic().pub_money1 = 100;
        RecordingListener listener;
        plat::Handle<DialogBuyMagic> booster = t.open<DialogBuyMagic>(row.booster, 900, &listener);
        t.tap(booster.get(), "button_buy");
        t.headless.tick();
        EXPECT_EQ(t.calls_of("of_toast").size(), 1u);
        plat::Handle<DialogBuyCoin1> shop = child_of<DialogBuyCoin1>(booster.get());
        ASSERT_NE(shop.get(), nullptr);
        EXPECT_EQ(shop->local_z_order(), 9);
        EXPECT_EQ(t.events("T0C"), std::vector<std::string>{row.open});
        t.tap(shop->node_show_more, "button_buy_price0");
        t.headless.run_for(0.5);
        EXPECT_EQ(t.events("T0D"), std::vector<std::string>{std::string(row.click_head) + "S:" + row.source +
                                                             ";I:" + t.id(0)});
        // The in-level source stays; the other becomes the variant.
        EXPECT_EQ(shop->str_source, std::string(row.source) == "buy_magic" ? "buy_magic" : "buy_coin");
        EXPECT_EQ(t.magic().pub_money1, 100 + t.coins(0));
    }
}

// On the tiny screen a buy press without enough coins leads to DialogDiscount in place of the coin
// shop. That sale closes after a success and after a failure, and waits with its buttons off when
// the request went nowhere.
TEST(TinyScreenPurchase, DiscountSaleFromTheBoosterShop) {
    for (const Store answer : {Store::success, Store::failure, Store::missing}) {
        SCOPED_TRACE(static_cast<int>(answer));
        TinyShop t;
        t.set_store(answer);
        t.magic().pub_money1 = 100;
        // Saved so that the file holds 100 from the start: the failure row compares stored_coins()
        // too, and a failed purchase gives no reason to write it.
        t.magic().of_save();
        const std::int64_t window = t.magic().last_discount_second;
        RecordingListener listener;
        plat::Handle<DialogBuyMagic> booster = t.open<DialogBuyMagic>("hammer", 900, &listener);
        t.tap(booster.get(), "button_buy");
        t.headless.tick();
        EXPECT_EQ(t.calls_of("of_toast").size(), 1u);
        EXPECT_EQ(child_of<DialogBuyCoin1>(booster.get()), nullptr);
        plat::Handle<DialogDiscount> sale = child_of<DialogDiscount>(booster.get());
        ASSERT_NE(sale.get(), nullptr);
        EXPECT_EQ(sale->local_z_order(), 9);
        // Drops the sounds recorded so far, so the lists below hold just what the sale plays from
        // its buy press on.
        plat::Audio::instance().clear_calls();
        t.tap(sale.get(), "button_buy_price3");
        t.headless.run_for(0.3);
        if (answer == Store::missing) {
            t.headless.run_for(5);
            EXPECT_EQ(t.magic().ii_buy_state, BuyState::PENDING);
            EXPECT_TRUE(t.all_buttons(sale.get(), false));
            EXPECT_FALSE(sale->is_closed());
            continue;
        }
        const bool success = answer == Store::success;
        EXPECT_EQ(t.sounds(), success ? (std::vector<std::string>{"music/sound_button_buy.mp3", "music/sound_coin.mp3"})
                                      : std::vector<std::string>{"music/sound_button_buy.mp3"});
        // The answer came at the first frame, the poll saw it 0.1 s after the press.
        EXPECT_TRUE(t.all_buttons(sale.get(), false));
        // 0.3 + 0.7 makes 1.0 seconds after the press, and the next step makes 1.2. The close
        // comes 1 second after the poll at 0.1, so it falls at 1.1, between the two checks.
        t.headless.run_for(0.7);
        EXPECT_FALSE(sale->is_closed());
        t.headless.run_for(0.2);
        EXPECT_TRUE(sale->is_closed());
        EXPECT_FALSE(booster->is_closed());
        EXPECT_EQ(t.magic().pub_money1, success ? 100 + t.coins(10) : 100);
        EXPECT_EQ(t.stored_coins(), success ? 100 + t.coins(10) : 100);
        if (success) {
            // A success sets the value to 3601 seconds before now. The tolerance of one second
            // covers the clock moving on between the sale and this check.
            EXPECT_NEAR(static_cast<double>(t.magic().last_discount_second),
                        static_cast<double>(PFJava::of_get_time_seconds() - 3601), 1.0);
        } else {
            EXPECT_EQ(t.magic().last_discount_second, window);
        }
        EXPECT_TRUE(listener.reports.empty());
        EXPECT_TRUE(t.pending().empty());
    }
}

// The answer arrives from a Java thread while no frames run. It is put on disk and otherwise left
// alone until the loop starts again, and then it is credited once.
TEST(Purchase, AnAnswerWhileTheLoopIsStoppedWaitsForTheNextFrame) {
    Shop t;
    t.set_store(Store::none);
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    t.tap(shop->node_show_more, "button_buy_price1");
    t.headless.run_for(0.3);
    // Stopped only after the press has been handled, so the request goes out normally and just the
    // answer falls into the pause.
    t.headless.director().stop_loop();
    t.from_thread = true;
    t.deliver(t.id(1));
    t.headless.run_for(1);
    EXPECT_EQ(t.magic().pub_money1, 1000);
    EXPECT_EQ(t.magic().ii_buy_state, BuyState::PENDING);
    // Kept on disk meanwhile.
    ASSERT_EQ(t.pending().size(), 1u);
    EXPECT_EQ(t.pending()[0].text, t.id(1));
    t.headless.director().start_loop();
    t.headless.run_for(0.5);
    EXPECT_EQ(t.magic().pub_money1, 1000 + t.coins(1));
    EXPECT_EQ(t.events("T0E").size(), 1u);
    EXPECT_TRUE(t.all_buttons(shop.get(), true));
    EXPECT_TRUE(t.pending().empty());
}

TEST(Purchase, WithoutAUserIdThePayloadsCarryABlank) {
    Shop t;
    // Undefined before the shop opens, since the opening event already carries the id. The
    // payloads then have a single space after U: and keep their other fields.
    t.java.undefine("of_get_guid_current", "()Ljava/lang/String;");
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    t.tap(shop->node_show_more, "button_buy_price0");
    t.headless.run_for(0.5);
    EXPECT_EQ(t.events("T0C"), std::vector<std::string>{"U: ;M:0;F:0;G:0;S:main_coin"});
    EXPECT_EQ(t.events("T0D"), std::vector<std::string>{"U: ;M:0;F:0;G:17;S:main_coin;I:" + t.id(0)});
    // C:1000 is what product 0 pays and A:1000 the starting balance, two separate amounts that
    // happen to be equal.
    EXPECT_EQ(t.events("T0G"), std::vector<std::string>{"U: ;M:0;G:17;E:2;I:1;C:1000;A:1000;O:0"});
}
