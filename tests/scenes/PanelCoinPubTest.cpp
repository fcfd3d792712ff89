/*
 * Drives the coin bar of the stage map through a headless run of the game and reads back widgets,
 * dialogs, Java events and the manager's state. The fixture loads the data, build_map starts the
 * map scene, and the lookups then search whatever scene is running, so a map has to be started
 * before they are used. Tests write straight into the shared manager and let time pass, or refresh
 * the chest widget by hand, so that the widgets take up the change. After a tap the tests advance
 * the game before they look for its effect.
 */
#include "scenes/PanelCoinPub.h"

#include <gtest/gtest.h>

#include <string>

#include "PreloadSheets.h"
#include "SceneFixture.h"
#include "core/Natives.h"
#include "core/PF.h"
#include "dialogs/DialogAwardBox.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogBuyLife.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSelect.h"
#include "dialogs/DialogSevenDayGift.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyMagic.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"

namespace {
class CoinBarTest : public SceneTest {
protected:
    // The base constructor has already set up the engine and the fake Java answers when this body
    // runs. App data, model and sheets are loaded here because the map scene that the tests start
    // later is built from them.
    explicit CoinBarTest(plat::Extent visible = {480, 800}) : SceneTest(visible) {
        manager.of_init_app_data();
        manager.of_init_model("001");
        load_preload_sheets();
        headless.run_for(0.1);
    }
    LayerStageMap* build_map() {
        headless.start(LayerStageMap::createScene());
        // 0.55 s is enough for the bar to appear and refresh, and stays short of the sale check at
        // 1.6 s, so no sale dialog gets in the way right after building.
        headless.run_for(0.55);
        return headless.scene()->child_named("MapLayer")->as<LayerStageMap>();
    }
    // Needs a running scene that holds the panel: the result of find is dereferenced at once,
    // without a null check.
    PanelCoinPub* bar() const { return find("panel_coin")->as<PanelCoinPub>(); }
    std::string label(const std::string& name) const { return find(name)->as<plat::Label>()->text(); }
    template <class T>
    T* child_of_map(int z) const {
        // Looks at direct children only, and needs both type and z order to match, because the
        // same dialog type is opened for different purposes: DialogBuyCoin1 stands at 98 when the
        // bar opens it and at 999 when it is the sale. Null means "not open", which several tests
        // expect.
        for (plat::Node* child : headless.scene()->child_named("MapLayer")->children()) {
            if (child->as<T>() != nullptr && child->local_z_order() == z) return child->as<T>();
        }
        return nullptr;
    }
};

// The parameter pairs a visible size with the y expected for the bar's root node on that screen.
class CoinBarScreen : public CoinBarTest, public ::testing::WithParamInterface<std::pair<plat::Extent, float>> {
protected:
    CoinBarScreen() : CoinBarTest(GetParam().first) {}
};

TEST_P(CoinBarScreen, RootHangsFromTheTop) {
    // A bare scene and layer stand in for the map, so the position and scale checked below come
    // from the panel alone.
    plat::Scene* scene = plat::make<plat::Scene>();
    plat::Layer* layer = plat::make<plat::Layer>();
    scene->add_child(layer);
    headless.start(scene);
    PanelCoinPub* panel = PanelCoinPub::make(layer, 99, nullptr);
    ASSERT_NE(panel, nullptr);
    EXPECT_FLOAT_EQ(panel->node_root->y(), GetParam().second);
    EXPECT_FLOAT_EQ(panel->node_root->scale(), manager.scale_x);
    EXPECT_EQ(panel->parent_layer, layer);
    // The bar is a panel that stays on the map, so making it must leave the count of open dialogs
    // alone.
    EXPECT_EQ(manager.ii_dialog_count, 0);
}

INSTANTIATE_TEST_SUITE_P(Screens, CoinBarScreen,
                         ::testing::Values(std::pair{plat::Extent{480, 800}, 0.0f},
                                           std::pair{plat::Extent{1080, 2160}, 292.5f}));

TEST_F(CoinBarTest, LabelsFollowTheEconomyEveryFifthOfASecond) {
    build_map();
    EXPECT_EQ(label("label_coin_count_pub"), PF::tostring(manager.magic->pub_money1));
    // "F" stands in place of a countdown while the lives are full.
    EXPECT_EQ(label("label_life_time_pub"), "F");
    // Plain writes to the fields tell nobody, so the labels can only change through the bar's own
    // timed refresh. Running 0.25 s covers one interval of 0.2 s.
    manager.magic->pub_money1 = 4321;
    manager.magic->pub_life = 2;
    headless.run_for(0.25);
    EXPECT_EQ(label("label_coin_count_pub"), "4321");
    EXPECT_EQ(label("label_life_count_pub"), "2");
    EXPECT_NE(label("label_life_time_pub"), "F");
    EXPECT_EQ(manager.ii_dialog_count, 0);
}

TEST_F(CoinBarTest, CoinButtonOpensTheShopOnTheMapAndBlocksTheSale) {
    LayerStageMap* map = build_map();
    // Remembered so that the check below measures the increase made by this one tap, whatever the
    // starting value is.
    const std::int64_t opened = manager.magic->pub_statis_count_open_coin;
    tap("button_coin_frame");
    headless.tick();
    auto* shop = child_of_map<DialogBuyCoin1>(98);
    ASSERT_NE(shop, nullptr);
    plat::Handle<plat::Node> keep(shop);
    // The map is the listener, although the bar opened the shop. Closing the shop therefore has to
    // bring the bar back and lift the sale block, which is checked after on_close.
    EXPECT_EQ(shop->listener, map);
    EXPECT_EQ(shop->str_source, "main_coin");
    EXPECT_TRUE(map->ib_sale_blocked);
    EXPECT_FALSE(bar()->visible());
    EXPECT_EQ(manager.magic->pub_statis_count_open_coin, opened + 1);
    // Comparing the whole list also proves that building the map sent no button event. The coin
    // button reports item 2, the life buttons item 1.
    EXPECT_EQ(java.events("T06"), (std::vector<std::string>{"U:u7;I:2"}));
    EXPECT_EQ(manager.ii_dialog_count, 1);
    shop->on_close();
    headless.tick();
    EXPECT_TRUE(bar()->visible());
    EXPECT_FALSE(map->ib_sale_blocked);
    EXPECT_EQ(manager.ii_dialog_count, 0);
}

// The two taps use different widgets, the frame and the plus button, which share one behaviour.
// What decides is the number of lives: full at first, then 1.
TEST_F(CoinBarTest, LifeButtonShowsTheTipWhenFullElseTheShop) {
    build_map();
    tap("button_life_frame");
    headless.tick();
    EXPECT_EQ(child_of_map<DialogBuyLife>(998), nullptr);
    // The tip is judged by its running action, since it is an animation that is started and not a
    // dialog that is opened.
    EXPECT_GT(find("node_lifefull_tip")->running_action_count(), 0u);
    manager.magic->pub_life = 1;
    tap("button_add_life_pub");
    headless.tick();
    EXPECT_NE(child_of_map<DialogBuyLife>(998), nullptr);
    // The tap with full lives is reported as well, hence two equal events.
    EXPECT_EQ(java.events("T06"), (std::vector<std::string>{"U:u7;I:1", "U:u7;I:1"}));
}

TEST_F(CoinBarTest, ChestHintsUntilFullThenAwardsOnce) {
    build_map();
    const std::int64_t per = manager.star_box->il_star_per_box;
    tap("chest_btn");
    headless.tick();
    EXPECT_GT(find("node_hint")->running_action_count(), 0u);
    EXPECT_EQ(find("dialog_awardbox"), nullptr);

    // 25 stars against 20 per chest: full, looping, "20/20".
    for (auto& stage : manager.stage->stages) stage.il_stars = 0;
    // With all other stages at zero, this stage alone makes up the star total.
    manager.stage->stages[0].il_stars = per + 5;
    // The refresh takes the widget as its argument, so the test can call it at once without
    // waiting for the bar's timer.
    PanelCoinPub::of_refresh_starbox(find("node_star_box"));
    EXPECT_EQ(label("label_star"), PF::tostring(per) + "/" + PF::tostring(per));
    EXPECT_FLOAT_EQ(find("chest_bar2")->as<plat::LoadingBar>()->percent(), 100);
    EXPECT_TRUE(shown("chest_panel_open"));

    const std::int64_t boxes = manager.star_box->il_box_opened_count;
    tap("chest_btn");
    headless.tick();
    EXPECT_EQ(manager.star_box->il_box_opened_count, boxes + 1);
    plat::Node* chest = nullptr;
    // The award dialog is a child of the bar, not of the map, so child_of_map would miss it. The
    // bar is also its listener.
    for (plat::Node* child : bar()->children()) chest = child->as<DialogAwardBox>() ? child : chest;
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->local_z_order(), 999);
    EXPECT_EQ(chest->as<DialogAwardBox>()->listener, bar());
    EXPECT_EQ(manager.ii_dialog_count, 1);
    // Opening the chest spends its price and keeps the surplus: 25 - 20 = 5. The widget is back to
    // its closed look, so the same stars cannot pay for a second chest.
    EXPECT_EQ(label("label_star"), "5/" + PF::tostring(per));
    EXPECT_FALSE(shown("chest_panel_open"));
}

// Covers a chain of two dialogs: the bar opens the rush panel on the map, and closing that panel
// opens the level dialog, which reports to the map.
TEST_F(CoinBarTest, RushPanelClosedFromTheBarOpensThePreLevelDialog) {
    LayerStageMap* map = build_map();
    bar()->of_show_rushlv_dialog();
    headless.tick();
    auto* rush = child_of_map<DialogRushlv>(900);
    ASSERT_NE(rush, nullptr);
    rush->on_close();
    headless.tick();
    plat::Node* select = PUI::of_find_by_name(map, "DialogSelect_current");
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(select->as<DialogSelect>()->listener, map);
    EXPECT_EQ(select->local_z_order(), 998);
}

TEST_F(CoinBarTest, FreeCoinsForAVideoOnceAndNothingWithoutOne) {
    // Must be answered before the map is built, because the button's visibility and the offer
    // event are both settled while the map starts.
    java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{1}));
    build_map();
    EXPECT_TRUE(shown("button_free_coin"));
    EXPECT_EQ(java.events("T0R"), (std::vector<std::string>{"U:u7;M:0;I:freeCoins;R:1;E:1;S:1"}));
    const std::int64_t coins = manager.magic->pub_money1;
    tap("button_free_coin");
    headless.tick();
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    EXPECT_EQ(java.events("T0O"), (std::vector<std::string>{"U:u7;M:0;I:freeCoins;R:1;S:1"}));
    headless.run_for(0.5);
    // Java reports the result of a video through this same entry point, told apart by the text.
    // The reward is picked up by a later frame, hence the further 0.3 s.
    native_buy_item_ok("VIDEO_PLAY_SUCC");
    headless.run_for(0.3);
    EXPECT_EQ(manager.magic->pub_money1, coins + 30);
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    ASSERT_EQ(java.events("T0G").size(), 1u);
    // E:3 is the change code for coins from a video, C the amount and A the balance after the
    // grant. G:0 says that no finished level is stored.
    EXPECT_EQ(java.events("T0G")[0], "U:u7;M:0;G:0;E:3;I:1;C:30;A:" + PF::tostring(coins + 30) + ";O:0");
    EXPECT_TRUE(shown("node_add_coin"));
    // The coin sound belongs to the animation of node_add_coin and comes after the balance has
    // already changed, so it is counted only after this wait.
    headless.run_for(1.3);
    EXPECT_EQ(sounds("music/sound_coin_add.mp3"), 1);

    tap("button_free_coin");
    headless.tick();
    // A cancelled video must pay nothing and still bring the state back to IDLE; otherwise the
    // next video could not start.
    native_buy_item_ok("VIDEO_PLAY_CANCEL");
    headless.run_for(0.3);
    EXPECT_EQ(manager.magic->pub_money1, coins + 30);
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);

    java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{0}));
    const int clicks = sounds("music/sound_button_clicked.mp3");
    // The button is hidden once no video can play, so its handler is called directly. The click
    // count was read before the rebuild, so the difference includes the sound made while the new
    // map starts.
    build_map()->on_video();
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks + 1);  // the rebuilt map's refresh only
    EXPECT_FALSE(shown("button_free_coin"));
}

TEST_F(CoinBarTest, SevenDayButtonFromLevelElevenOnDaysOneToSeven) {
    java.define("of_get_today_number", "()J", plat::JavaValue(std::int64_t{20240315}));
    java.define("of_get_yesterday_number", "()J", plat::JavaValue(std::int64_t{20240314}));
    struct Day {
        std::int64_t day;
        const char* record;  // "" when never claimed
    };
    // Builds the record in its stored form, where the same bracketed key stands before and after
    // the value.
    const auto claimed = [](const char* count, const char* last) {
        return std::string("[sevenday_count]") + count + "[sevenday_count]\r\n[sevenday_lastday]" + last +
               "[sevenday_lastday]\r\n";
    };
    // The record gives the day to offer: a claim made today gives 0, six claims up to yesterday
    // give 7, seven give 8, and an empty record gives 1.
    const std::string today = claimed("3", "20240315");
    const std::string sixth = claimed("6", "20240314");
    const std::string week = claimed("7", "20240314");
    const std::vector<std::pair<std::int64_t, std::string>> days = {{0, today}, {1, ""}, {7, sixth}, {8, week}};
    // Levels 10 and 11 lie on both sides of the limit, as do days 0 and 1, and 7 and 8. Of the
    // eight combinations only level 11 with day 1 or 7 shows the button.
    for (const std::int64_t level : {10, 11}) {
        for (const auto& [day, record] : days) {
            SCOPED_TRACE(std::to_string(level) + " day " + std::to_string(day));
            headless.folder().write(DialogSevenDayGift::record, record);
            // Confirms that the record means the intended day before the button is judged by it.
            ASSERT_EQ(DialogSevenDayGift::of_get_seven_day_number(), day);
            manager.il_level = level;
            build_map();
            EXPECT_EQ(shown("button_sevenday"), level >= 11 && day >= 1 && day <= 7);
            headless.director().reset();
        }
    }
}

// The chest widget shows the chest record: gold or silver, open once a chest's stars are there,
// the bar and count capped at the stars per chest.
TEST_F(CoinBarTest, ChestWidgetFollowsTheStarsNotYetSpent) {
    struct Case {
        int stars;
        std::int64_t per;
        std::int64_t opened;  // chests opened before: the third is gold
        bool gold;
        bool open;
        float percent;
        const char* count;
    };
    // Stars left are the total less the price of the chests already opened: 47 - 2 * 20 = 7, so
    // 7/20 = 35 percent, and the third chest is gold. With a price of 0 the chest counts as open,
    // while the bar stays at 0 instead of dividing by zero.
    const Case cases[] = {
        {7, 20, 0, false, false, 35, "7/20"},   {20, 20, 0, false, true, 100, "20/20"},
        {27, 20, 0, false, true, 100, "20/20"}, {47, 20, 2, true, false, 35, "7/20"},
        {5, 0, 0, false, true, 0, "0/0"},
    };
    build_map();
    // One widget serves all cases, so a refresh must also undo what the case before it showed,
    // such as gold turning back to silver.
    plat::Node* widget = find("node_star_box");
    ASSERT_NE(widget, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count + std::string(" of ") + std::to_string(c.stars));
        for (auto& stage : manager.stage->stages) stage.il_stars = 0;
        manager.stage->stages[0].il_stars = c.stars;
        manager.star_box->il_star_per_box = c.per;
        manager.star_box->il_box_opened_count = c.opened;
        PanelCoinPub::of_refresh_starbox(widget);
        EXPECT_EQ(shown("sp_box_gold"), c.gold);
        EXPECT_EQ(shown("sp_box_silver"), !c.gold);
        EXPECT_EQ(shown("chest_panel_open"), c.open);
        EXPECT_FLOAT_EQ(find("chest_bar2")->as<plat::LoadingBar>()->percent(), c.percent);
        EXPECT_EQ(label("label_star"), c.count);
        EXPECT_GT(widget->running_action_count(), 0u);
    }
}
}  // namespace

namespace {
// A seed whose first draw opens the sale at the map's chance.
unsigned sale_seed() {
    // Finding the seed uses up its first draw, so the caller has to pass the result to srand again
    // just before the draw that matters.
    for (unsigned seed = 1;; ++seed) {
        std::srand(seed);
        if (static_cast<double>(std::rand() % 10000) / 10000.0 <= 0.5) return seed;
    }
}

TEST_F(CoinBarTest, SaleCheckAfterOnePointSixSecondsUnlessTheBarsCoinShopIsOpen) {
    for (auto& stage : manager.stage->stages) stage.ib_opened = true;
    struct Case {
        bool open_shop;
        bool close_again;
        bool sale;
    };
    // The three cases are no shop at all, the shop left open, and the shop opened and closed
    // again. Only the shop still being open holds the sale back.
    for (const Case c : {Case{false, false, true}, Case{true, false, false}, Case{true, true, true}}) {
        SCOPED_TRACE(std::to_string(c.open_shop) + std::to_string(c.close_again));
        manager.ii_sale_dialog_count = 0;
        headless.start(LayerStageMap::createScene());
        // The times add up around the check at 1.6 s: 1.0 + 0.4 leaves it still to come, and the
        // last 0.25 passes it.
        headless.run_for(1.0);
        if (c.open_shop) tap("button_coin_frame");
        headless.tick();
        DialogBuyCoin1* shop = child_of_map<DialogBuyCoin1>(98);
        if (c.close_again && shop != nullptr) shop->on_close();
        headless.run_for(0.4);
        EXPECT_EQ(child_of_map<DialogBuyCoin1>(999), nullptr);
        // Seeded as late as possible, so that no earlier use of rand in the scene takes the draw
        // meant for the sale.
        std::srand(sale_seed());
        headless.run_for(0.25);
        EXPECT_EQ(child_of_map<DialogBuyCoin1>(999) != nullptr, c.sale);
        headless.director().reset();
        // The reset throws the scene away without closing its dialogs, so their count has to be
        // cleared by hand for the next case.
        manager.ii_dialog_count = 0;
    }
}
}  // namespace
