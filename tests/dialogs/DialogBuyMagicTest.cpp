/*
 * Drives the booster shop dialog through a headless scene. Each test builds its own Shop and sets
 * coins, booster stock or level there first. It then opens the dialog for one booster name and
 * taps buttons found by node name. The outcome is read back from several sides: the economy's
 * fields, the event payloads, the sounds and the codes the listener received. Whoever opens the
 * dialog decides when it closes, so several tests also check that it is still open.
 */
#include "dialogs/DialogBuyMagic.h"

#include <gtest/gtest.h>

#include "ShopFixture.h"

namespace {
// Counts the node itself and its whole subtree, so it can tell one effect from two, which a lookup
// by name can't. A root with two children, all three of the same name, gives 3.
int count_named(plat::Node* root, const std::string& name) {
    int n = root->name() == name ? 1 : 0;
    for (plat::Node* child : root->children()) n += count_named(child, name);
    return n;
}
}  // namespace

TEST(BoosterShop, ShowsTheBoostersPictureTitleAndPrice) {
    Shop t;
    plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>("beforebombbomb", 990);
    for (const char* name : {"hammer", "same", "bomb", "beforebombbomb", "beforelineline", "beforesame"}) {
        // The std::string makes this compare text; two char pointers would compare addresses.
        const bool shown = std::string(name) == "beforebombbomb";
        EXPECT_EQ(t.node(shop.get(), std::string("sprite_magic_") + name)->visible(), shown) << name;
        EXPECT_EQ(t.node(shop.get(), std::string("sp_title_") + name)->visible(), shown) << name;
    }
    EXPECT_EQ(t.node(shop.get(), "label_coins")->as<plat::Label>()->text(), "1200");
    EXPECT_EQ(shop->il_buy_count, 3);
    EXPECT_EQ(t.manager.str_tag, "beforebombbomb");
    t.headless.run_for(5);
    // A steady turn from 0 to 180 degrees in 5 s is 36 degrees a second, so the tolerance of 2
    // allows about 0.06 s of drift.
    EXPECT_NEAR(t.node(shop.get(), "sp_sunlight_back")->rotation(), 180, 2);
}

TEST(BoosterShop, PurchasesReportTheirLevelAndItem) {
    // One booster with its price and the two event payloads a purchase must send: `boosters` is
    // expected under T0H and `coins` under T0G.
    struct Row {
        const char* booster;
        std::int64_t price;
        const char* boosters;
        const char* coins;
    };
    // The level is 33 in both rows, yet only hammer reports G:33; beforesame reports G:17, so that
    // field isn't always il_level.
    const Row rows[] = {
        {"hammer", 1200, "U:u7;M:0;G:33;E:5;I:1004;C:3;A:5;O:0", "U:u7;M:0;G:33;E:5;I:1;C:1200;A:0;O:1"},
        {"beforesame", 1000, "U:u7;M:0;G:17;E:5;I:1003;C:3;A:5;O:0", "U:u7;M:0;G:17;E:5;I:1;C:1000;A:0;O:1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.booster);
        // A new Shop for each row keeps the events and sounds of the row before out of the lists
        // compared below.
        Shop t;
        t.manager.il_level = 33;
        // Coins exactly at the price buy.
        t.magic().pub_money1 = row.price;
        // Starting from 2, a purchase of 3 gives 5, the A:5 of the booster payload.
        t.magic().of_get_magic(row.booster).il_count = 2;
        RecordingListener listener;
        plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>(row.booster, 900, &listener);
        t.tap(shop.get(), "button_buy");
        EXPECT_EQ(t.magic().pub_money1, 0);
        EXPECT_EQ(t.stored_coins(), 0);
        EXPECT_EQ(t.magic().of_get_magic(row.booster).il_count, 5);
        EXPECT_EQ(t.events("T0H"), std::vector<std::string>{row.boosters});
        EXPECT_EQ(t.events("T0G"), std::vector<std::string>{row.coins});
        // ASSERT, because the next lines index the first report.
        ASSERT_EQ(listener.reports.size(), 1u);
        EXPECT_EQ(listener.reports[0].action, DialogAction::MAGIC_BOUGHT);
        // A purchase names no sender, while the close button passes the dialog.
        EXPECT_EQ(listener.reports[0].from, nullptr);
        EXPECT_EQ(t.sounds(), std::vector<std::string>{"music/sound_buy_magic.mp3"});
        EXPECT_FALSE(shop->is_closed());
    }
}

TEST(BoosterShop, TwoPurchasesKeepOneEffectUnderThePicture) {
    Shop t;
    t.magic().pub_money1 = 5000;
    t.magic().of_get_magic("same").il_count = 0;
    RecordingListener listener;
    plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>("same", 900, &listener);
    t.tap(shop.get(), "button_buy");
    t.headless.run_for(0.1);
    t.tap(shop.get(), "button_buy");
    EXPECT_EQ(t.magic().of_get_magic("same").il_count, 6);
    // Each purchase costs 1500: 5000 - 2 * 1500 = 2000, and the stock goes 0, 3, 6.
    EXPECT_EQ(t.magic().pub_money1, 2000);
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma.
    EXPECT_EQ(listener.actions(), (std::vector<DialogAction>{DialogAction::MAGIC_BOUGHT, DialogAction::MAGIC_BOUGHT}));
    EXPECT_EQ(count_named(shop.get(), DialogBuyMagic::effect_below_name), 1);
    // Both effects remove themselves at their last frame.
    t.headless.run_for(1);
    EXPECT_EQ(count_named(shop.get(), DialogBuyMagic::effect_below_name), 0);
    EXPECT_TRUE(t.node(shop.get(), "sprite_magic_same")->children().empty());
}

// The first tap only reports and leaves the dialog open; the second closes it, because the
// listener is by then set to close the sender.
TEST(BoosterShop, CloseReportsItselfAndWaitsForTheListener) {
    Shop t;
    RecordingListener listener;
    plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>("bomb", 900, &listener);
    t.tap(shop.get(), "button_close");
    ASSERT_EQ(listener.reports.size(), 1u);
    EXPECT_EQ(listener.reports[0].action, DialogAction::MAGIC_SHOP_CLOSE);
    EXPECT_EQ(listener.reports[0].from, shop.get());
    EXPECT_FALSE(shop->is_closed());
    listener.close_sender = true;
    t.tap(shop.get(), "button_close");
    EXPECT_TRUE(shop->is_closed());
}

// The purchase still goes through without a listener, but the close button has nobody to ask, so
// the dialog stays open.
TEST(BoosterShop, WithoutAListenerNothingIsReported) {
    Shop t;
    t.magic().pub_money1 = 2000;
    t.magic().of_get_magic("hammer").il_count = 0;
    plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>("hammer", 900);
    t.tap(shop.get(), "button_buy");
    t.tap(shop.get(), "button_close");
    EXPECT_EQ(t.magic().of_get_magic("hammer").il_count, 3);
    EXPECT_FALSE(shop->is_closed());
}

// Asking for an unknown name adds a default record to the map instead of failing, and the missing
// picture is only logged.
TEST(BoosterShop, AnUnknownBoosterGetsTheDefaultRecordAndNoPicture) {
    Shop t;
    plat::Handle<DialogBuyMagic> shop = t.open<DialogBuyMagic>("rocket", 900);
    EXPECT_EQ(shop->il_price_total, CandyMagicOne().il_price);
    EXPECT_EQ(t.magic().map_magic.count("rocket"), 1u);
    EXPECT_TRUE(t.log.contains("sprite_magic_rocket"));
    for (const char* name : {"hammer", "same", "bomb"}) {
        EXPECT_FALSE(t.node(shop.get(), std::string("sprite_magic_") + name)->visible());
    }
}
