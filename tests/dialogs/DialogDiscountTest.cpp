/*
 * Checks the discount sale on the tiny screen: which badge it shows, what happens when its product
 * index is refused, and that its close button works with or without a listener.
 */
#include "dialogs/DialogDiscount.h"

#include <gtest/gtest.h>

#include "ShopFixture.h"

TEST(DiscountSale, ShowsOnlyTheBadgeOfTheDiscountProduct) {
    TinyShop t;
    plat::Handle<DialogDiscount> sale = t.open<DialogDiscount>("", 9);
    EXPECT_EQ(sale->il_buy_index, 10);
    // Of the six badges, 0 to 5, just the first may be visible.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(t.node(sale.get(), "node_discount" + std::to_string(i))->visible(), i == 0);
    // The tiny screen drops the backdrop; the touch blocker stays.
    EXPECT_EQ(t.node(sale.get(), "sprite_dialog_back"), nullptr);
    EXPECT_NE(t.node(sale.get(), "panel_touch_block"), nullptr);
}

TEST(DiscountSale, AnIndexTheEconomyRefusesOnlyPlaysTheBuySound) {
    TinyShop t;
    plat::Handle<DialogDiscount> sale = t.open<DialogDiscount>("", 9);
    // Overwritten after opening, so the bad index takes the same path through the button as a real
    // purchase; no request may go out and the state must stay IDLE.
    sale->il_buy_index = 99;
    t.tap(sale.get(), "button_buy_price0");
    t.headless.run_for(0.5);
    EXPECT_EQ(t.sounds(), std::vector<std::string>{"music/sound_button_buy.mp3"});
    EXPECT_EQ(t.magic().ii_buy_state, BuyState::IDLE);
    EXPECT_TRUE(t.requests.empty());
    EXPECT_TRUE(t.all_buttons(sale.get(), true));
    EXPECT_FALSE(sale->is_closed());
}

TEST(DiscountSale, CloseSendsACodeOnlyToAListener) {
    // Unlike the booster shop, this dialog closes itself in both runs; the listener only adds the
    // code.
    for (const bool with_listener : {false, true}) {
        SCOPED_TRACE(with_listener);
        TinyShop t;
        RecordingListener listener;
        plat::Handle<DialogDiscount> sale = t.open<DialogDiscount>("", 9, with_listener ? &listener : nullptr);
        t.tap(sale.get(), "button_close");
        EXPECT_TRUE(sale->is_closed());
        EXPECT_EQ(listener.actions(), with_listener ? std::vector<DialogAction>{DialogAction::COIN_SHOP_CLOSE}
                                                    : std::vector<DialogAction>{});
    }
}
