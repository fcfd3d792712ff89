/*
 * Checks the coin shop dialog and the chance-based sale pop-up that opens it. A tag picks either
 * the regular shop or one of three sale layouts, and the shop then reports its opening, follows
 * video readiness and purchase records, and reports a quick close. A new Shop fixture is made for
 * each case, so counters, records and events start fresh. The pop-up tests seed the C random
 * generator, read the coming draws, then seed it again so that the dialog gets the same numbers.
 */
#include "dialogs/DialogBuyCoin1.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "ShopFixture.h"
#include "platform/ScrollView.h"

namespace {
// A missing node or one that is no label gives "(none)", so a wrong layout fails the comparison
// instead of crashing the test.
std::string text_of(plat::Node* root, const std::string& name) {
    plat::Node* node = PUI::of_find_by_name(root, name);
    return node != nullptr && node->as<plat::Label>() != nullptr ? node->as<plat::Label>()->text() : "(none)";
}
}  // namespace

// An exact, case-sensitive sale tag selects its own layout; other tags, even "discount_4" and
// "DISCOUNT_1", fall back to the regular shop but are still reported unchanged as the source.
TEST(CoinShop, OpensByTag) {
    struct Row {
        std::string tag;
        const char* variant;
        const char* layout;
        const char* open;  // the shop-opened payload after "U:u7;M:0;"
    };
    // Long enough to show that the source is neither cut in the dialog nor in the event payload.
    // Its row leaves the payload null, since the text has to be put together at run time.
    const std::string long_tag(300, 'x');
    const Row rows[] = {
        {"", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:0;S:"},
        {"main_coin", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:0;S:main_coin"},
        {"buy_life", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:0;S:buy_life"},
        {"goon_coin", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:33;S:goon_coin"},
        {"buy_magic", "buy_coin", DialogBuyCoin1::layout_regular, "F:1;G:0;S:buy_magic"},
        {"discount_1", "discount_1", "vekt_ui_csb/dialog_shop_discount_1.csb", "F:0;G:0;S:discount_1"},
        {"discount_2", "discount_2", "vekt_ui_csb/dialog_shop_discount_2.csb", "F:0;G:0;S:discount_2"},
        {"discount_3", "discount_3", "vekt_ui_csb/dialog_shop_discount_3.csb", "F:0;G:0;S:discount_3"},
        {"discount_4", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:0;S:discount_4"},
        {"DISCOUNT_1", "buy_coin", DialogBuyCoin1::layout_regular, "F:0;G:0;S:DISCOUNT_1"},
        {long_tag, "buy_coin", DialogBuyCoin1::layout_regular, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.tag.substr(0, 20));
        Shop t;
        // A level other than zero makes the G field telling: 33 appears for "goon_coin" and 0 for
        // the other tags.
        t.manager.il_level = 33;
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>(row.tag);
        EXPECT_EQ(shop->str_variant, row.variant);
        EXPECT_EQ(shop->str_source, row.tag);
        EXPECT_EQ(shop->layout().file(), row.layout);
        // Opening uses up the tag, so it cannot decide the variant of a shop opened later without
        // one.
        EXPECT_EQ(t.manager.str_tag, "");
        const std::string open = row.open != nullptr ? std::string("U:u7;M:0;") + row.open
                                                     : "U:u7;M:0;F:0;G:0;S:" + long_tag;
        EXPECT_EQ(t.events("T0C"), std::vector<std::string>{open});
        const bool sale = DialogBuyCoin1::of_sale_index(row.variant) > 0;
        // A sale layout has no short and long list, so code that touches node_show_more must allow
        // for null there.
        EXPECT_EQ(shop->node_show_more != nullptr, !sale);
        // The regular shop reports its function twice; a sale reports its offer shown.
        EXPECT_EQ(t.tracker_codes(), (sale ? std::vector<std::int32_t>{401} : std::vector<std::int32_t>{201, 201}));
        EXPECT_TRUE(t.events("T0R").empty());
    }
}

TEST(CoinShop, RegularLayoutFillsTheScreenWithTheShortListShown) {
    Shop t;
    t.magic().pub_money1 = 4321;
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    EXPECT_EQ(shop->root->position(), (plat::Pt{0, 0}));
    EXPECT_EQ(shop->root->scale_y(), t.manager.scale_y);
    EXPECT_EQ(shop->node_show_more->y(), 0);
    EXPECT_TRUE(shop->node_show_more->visible());
    EXPECT_FALSE(shop->node_show_more_later->visible());
    EXPECT_EQ(text_of(shop.get(), "label_coin_count_pub"), "4321");
    // The opening second is kept because the quick-close event is measured from it.
    EXPECT_EQ(shop->il_open_second, t.now);
    EXPECT_FALSE(shop->ib_touched);
}

TEST(CoinShop, VideoNodesAndOfferEventFollowReadiness) {
    for (const bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        Shop t;
        t.video_ready = ready;
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
        // Both lists are checked although one is hidden: each holds its own copy of the video
        // nodes, and swapping the lists must not bring up an outdated one.
        for (plat::Node* list : {shop->node_show_more, shop->node_show_more_later}) {
            EXPECT_EQ(t.node(list, "node_video_freecoin")->visible(), ready);
            EXPECT_EQ(t.node(list, "node_no_video_freecoin")->visible(), !ready);
        }
        EXPECT_EQ(t.events("T0R"), ready ? std::vector<std::string>{"U:u7;M:0;I:freeCoins;R:1;E:1;S:1"}
                                         : std::vector<std::string>{});
        // The page code is expected in both passes, whereas the offer event needs a ready video.
        EXPECT_EQ(PFJava::str_cur_page, "freeCoins");
    }
}

TEST(CoinShop, BundleNodesFollowTheRecordOnlyWhenExactlyTrue) {
    struct Row {
        const char* record;
        const char* legacy;
        bool bought;
    };
    // The current record wins whenever it exists: "false" there beats an old "true". The old
    // record counts when the current one is absent. The text must be exactly "true", so capitals
    // or a trailing line break read as not bought.
    const Row rows[] = {{"true", "", true}, {"", "true", true}, {"false", "true", false},
                        {"TRUE", "", false}, {"true\n", "", false}, {"", "", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.record) + "|" + row.legacy);
        Shop t;
        // An empty string in a row means the file is not written at all, which is different from a
        // file saying "false".
        if (*row.record != '\0') t.headless.folder().write(CandyMagic::package0_record, row.record);
        if (*row.legacy != '\0') t.headless.folder().write(CandyMagic::package0_old_record, row.legacy);
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
        for (plat::Node* list : {shop->node_show_more, shop->node_show_more_later}) {
            EXPECT_EQ(t.node(list, "node_package0")->visible(), !row.bought);
            EXPECT_EQ(t.node(list, "node_package1")->visible(), row.bought);
        }
    }
}

TEST(CoinShop, ShowMoreSwapsTheListsAndGrowsTheScrollArea) {
    Shop t;
    plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
    // Without a video the button is looked up inside the no-video node, the one visible in this
    // state.
    t.tap(t.node(shop->node_show_more, "node_no_video_freecoin"), "button_show_more");
    EXPECT_FALSE(shop->node_show_more->visible());
    EXPECT_TRUE(shop->node_show_more_later->visible());
    auto* view = t.node(shop.get(), "scrollview_panel")->as<plat::ScrollView>();
    // The longer list needs a taller inner area, and the inner position is set along with it so
    // that the view shows the intended part of the list.
    EXPECT_EQ(view->inner_size(), (plat::Extent{480, 1600}));
    EXPECT_EQ(view->inner_position(), (plat::Pt{0, -340}));
    EXPECT_TRUE(shop->node_show_more_later->running_action_count() > 0);
}

// A close counts as quick when at most 5 seconds have passed and the player has neither scrolled
// nor pressed a buy button. There is no lower limit, so a clock set back by 30 seconds still
// reports, as T:-30.
TEST(CoinShop, QuickCloseEventOnTheJavaClock) {
    enum class Step { none, scroll, buy };
    struct Row {
        const char* name;
        std::int64_t open_for;
        Step step;
        bool clock_missing;
        const char* quick;  // the T pair, or null for no event
        const char* rush = "0;";
    };
    const Row rows[] = {
        {"closed at once", 0, Step::none, false, "T:0"},
        {"after 5 s", 5, Step::none, false, "T:5"},
        {"after 6 s", 6, Step::none, false, nullptr},
        {"after a scroll", 1, Step::scroll, false, nullptr},
        {"after a buy press", 1, Step::buy, false, nullptr},
        {"clock went back", -30, Step::none, false, "T:-30"},
        {"clock jumped ahead", 100000, Step::none, false, nullptr},
        // With no clock the never-run rush window (0 to 0) reads as running.
        {"no Java clock", 0, Step::none, true, "T:0", "1;"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Shop t;
        t.set_store(Store::failure);
        // Removed before the shop opens, so that the opening and the closing both go without a
        // clock and the difference is 0.
        if (row.clock_missing) t.java.undefine("of_get_current_time_seconds", "()J");
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>("main_coin");
        if (row.step == Step::scroll) {
            // A drag that starts on a button is taken over by the scroll view.
            plat::Node* button = t.node(shop->node_show_more, "button_buy_price0");
            const plat::Pt at = button->to_world({220, 50});
            t.headless.press(at);
            // A move of 40 units is enough for the scroll view to take the touch; the empty
            // request list confirms that the button did not fire on release.
            t.headless.move({at.x, at.y - 40});
            t.headless.release({at.x, at.y - 40});
            EXPECT_TRUE(t.requests.empty());
        } else if (row.step == Step::buy) {
            t.tap(shop->node_show_more, "button_buy_price0");
            t.headless.run_for(0.3);
        }
        // Moves the Java clock, which is separate from the headless time. The 0.3 s run after a
        // buy press therefore adds nothing to the measured seconds.
        t.now += row.open_for;
        t.tap(shop.get(), "button_close");
        EXPECT_TRUE(shop->is_closed());
        const std::string open = std::string("U:u7;M:") + row.rush + "F:0;G:0;S:main_coin";
        // The event repeats the opening payload and adds the seconds: closing after 5 gives
        // "U:u7;M:0;F:0;G:0;S:main_coin;T:5".
        EXPECT_EQ(t.events("T0C1"), row.quick != nullptr ? std::vector<std::string>{open + ";" + row.quick}
                                                         : std::vector<std::string>{});
        EXPECT_EQ(t.sounds().back(), "music/sound_button_clicked.mp3");
    }
}

TEST(CoinShop, OnTheMapHidesTheCoinBarWhileOpenAndReportsOnlyFromTheRegularShop) {
    struct Row {
        const char* tag;
        bool listener;
        bool video;
        bool reports;
    };
    const Row rows[] = {
        {"main_coin", true, true, true},
        {"main_coin", true, false, true},
        {"main_coin", false, false, false},
        {"discount_1", true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + (row.listener ? " listener" : "") + (row.video ? " video" : ""));
        Shop t;
        // The map's names: the scene "LayerStageMap", its layer "MapLayer" with the coin bar.
        t.scene->set_name("LayerStageMap");
        plat::Node* map = plat::make<plat::Node>();
        map->set_name("MapLayer");
        plat::Node* bar = plat::make<plat::Node>();
        bar->set_name("panel_coin");
        plat::Node* free = plat::make<plat::Node>();
        free->set_name("button_free_coin");
        // Starts out opposite to the video state, so the check after closing passes only if the
        // close really updated the button.
        free->set_visible(!row.video);
        bar->add_child(free);
        map->add_child(bar);
        t.scene->add_child(map);
        t.video_ready = row.video;
        RecordingListener listener;
        plat::Handle<DialogBuyCoin1> shop = t.open<DialogBuyCoin1>(row.tag, 98, row.listener ? &listener : nullptr);
        const bool regular = shop->str_variant == "buy_coin";
        // A sale leaves the coin bar alone; the regular shop hides it and must bring it back on
        // closing.
        EXPECT_EQ(bar->visible(), !regular);
        t.tap(shop.get(), "button_close");
        EXPECT_TRUE(bar->visible());
        EXPECT_EQ(free->visible(), row.video);
        EXPECT_EQ(listener.actions(), row.reports ? std::vector<DialogAction>{DialogAction::COIN_SHOP_CLOSE}
                                                  : std::vector<DialogAction>{});
        // The report is read by index, so rows that expect none have to skip this.
        if (row.reports) {
            EXPECT_EQ(listener.reports[0].from, shop.get());
        }
        EXPECT_TRUE(shop->is_closed());
    }
}

TEST(CoinShop, SaleLayoutShowsTheCountrysTexts) {
    for (const char* country : {"zh", "en"}) {
        SCOPED_TRACE(country);
        Shop t;
        t.manager.str_country = country;
        plat::Handle<DialogBuyCoin1> sale = t.open<DialogBuyCoin1>("discount_3");
        const bool zh = std::string(country) == "zh";
        EXPECT_EQ(t.node(sale.get(), "sp_title_zh")->visible(), zh);
        EXPECT_EQ(t.node(sale.get(), "sp_title_en")->visible(), !zh);
        // The price label is checked by its Chinese node alone, which must be hidden for other
        // countries just like the title.
        EXPECT_EQ(t.node(sale.get(), "label_price_zh")->visible(), zh);
    }
}

// ---- The sale pop-up.

namespace {
// The level list with the eleventh level open (index 10) or not.
void open_up_to(Shop& t, int last_index) {
    auto& stages = t.manager.stage->stages;
    // Levels past the index are closed explicitly, so the result does not depend on what the list
    // held before.
    for (std::size_t i = 0; i < stages.size(); ++i) stages[i].ib_opened = static_cast<int>(i) <= last_index;
}

DialogBuyCoin1* sale_of(plat::Node* parent) {
    for (plat::Node* child : parent->children()) {
        if (auto* shop = child->as<DialogBuyCoin1>()) return shop;
    }
    return nullptr;
}

// Repeats the dialog's draw, which moves in steps of 0.0001 from 0 to 0.9999. For example, 25000
// leaves 5000 and gives 0.5. The tests compare against exact limits, so the rounding to float has
// to match too.
float draw_of(int r) { return static_cast<float>(static_cast<double>(r % 10000) / 10000.0); }
}  // namespace

TEST(SalePopUp, LimitOfFivePerRunBelowAChanceOfOne) {
    struct Row {
        float chance;
        std::int32_t shown;
        bool opens;
    };
    // A chance of 1 always passes the draw; 0.9999 passes every draw but the last step.
    const Row rows[] = {{0.6f, 5, false}, {0.6f, 6, false}, {1.0f, 5, true}, {1.5f, 40, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.chance);
        Shop t;
        open_up_to(t, 10);
        t.manager.ii_sale_dialog_count = row.shown;
        std::srand(1);
        DialogBuyCoin1::of_show_sale_dialog(t.opener.get(), nullptr, row.chance);
        EXPECT_EQ(sale_of(t.opener.get()) != nullptr, row.opens);
        // The count goes up for a pop-up that opened; a refused attempt must not use up the limit.
        EXPECT_EQ(t.manager.ii_sale_dialog_count, row.shown + (row.opens ? 1 : 0));
    }
}

TEST(SalePopUp, OpensOnlyWhenTheDrawIsAtMostTheChance) {
    int opened = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Shop t;
        open_up_to(t, 10);
        // Seeded twice with the same value: the first draw is read for the expectation, then the
        // generator is reset so that the dialog gets that same draw. Another rand call placed in
        // between would break the match.
        std::srand(seed);
        const float r = draw_of(std::rand());
        std::srand(seed);
        DialogBuyCoin1::of_show_sale_dialog(t.opener.get(), nullptr, 0.5f);
        // The limit is included: a draw of exactly 0.5 opens the pop-up.
        const bool opens = r <= 0.5f;
        EXPECT_EQ(sale_of(t.opener.get()) != nullptr, opens);
        (opens ? opened : refused)++;
    }
    // Guards against seeds that all fall on one side, which would leave half of the rule
    // unchecked.
    EXPECT_GT(opened, 0);
    EXPECT_GT(refused, 0);
}

TEST(SalePopUp, NeedsTheEleventhLevelOpen) {
    // Index 9 is the tenth level and is not enough; index 10 is the eleventh. The chance of 1
    // keeps the draw from affecting the outcome.
    for (const int last : {9, 10}) {
        SCOPED_TRACE(last);
        Shop t;
        open_up_to(t, last);
        DialogBuyCoin1::of_show_sale_dialog(t.opener.get(), nullptr, 1.0f);
        EXPECT_EQ(sale_of(t.opener.get()) != nullptr, last == 10);
        EXPECT_EQ(t.manager.ii_sale_dialog_count, last == 10 ? 1 : 0);
    }
}

TEST(SalePopUp, VariantBySpending) {
    struct Row {
        float spent;
        std::set<std::string> seen;
    };
    // The amounts sit on and around the limits 0.1 and 9: exactly 0.1 still counts as low spending
    // and exactly 9 as middle. The rows are not const because each collects the variants it has
    // seen.
    Row rows[] = {{0, {}}, {0.1f, {}}, {4.99f, {}}, {9.0f, {}}, {9.01f, {}}};
    for (Row& row : rows) {
        for (unsigned seed = 1; seed <= 60; ++seed) {
            SCOPED_TRACE(std::to_string(row.spent) + " seed " + std::to_string(seed));
            Shop t;
            open_up_to(t, 10);
            t.magic().pub_money_buyed_total = row.spent;
            RecordingListener listener;
            std::srand(seed);
            // Skips the draw for the chance, which is taken even at a chance of 1; the variant is
            // chosen by the second draw.
            std::rand();
            const float f = draw_of(std::rand());
            std::srand(seed);
            DialogBuyCoin1::of_show_sale_dialog(t.opener.get(), &listener, 1.0f);
            DialogBuyCoin1* sale = sale_of(t.opener.get());
            ASSERT_NE(sale, nullptr);
            // With a second draw of 0.55, a player who spent nothing gets discount_1, one at 4.99
            // gets discount_3, and above 9 the draw does not matter.
            const std::string expected = row.spent > 9.0f   ? "discount_3"
                                         : row.spent > 0.1f ? (f < 0.5f ? "discount_2" : "discount_3")
                                         : f < 0.6f         ? "discount_1"
                                         : f < 0.8f         ? "discount_2"
                                                            : "discount_3";
            EXPECT_EQ(sale->str_variant, expected);
            EXPECT_EQ(sale->str_source, expected);
            EXPECT_EQ(sale->local_z_order(), 999);
            EXPECT_EQ(sale->listener, &listener);
            EXPECT_EQ(t.manager.ii_sale_dialog_count, 1);
            row.seen.insert(sale->str_variant);
        }
    }
    // Sixty seeds have to reach every variant a spending range allows, so a branch that can no
    // longer be reached fails here.
    EXPECT_EQ(rows[0].seen.size(), 3u);
    EXPECT_EQ(rows[1].seen.size(), 3u);
    EXPECT_EQ(rows[2].seen, (std::set<std::string>{"discount_2", "discount_3"}));
    EXPECT_EQ(rows[3].seen, (std::set<std::string>{"discount_2", "discount_3"}));
    EXPECT_EQ(rows[4].seen, (std::set<std::string>{"discount_3"}));
}
