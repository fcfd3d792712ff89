/*
 * Checks the rush event's dialog: how the rocket count is drawn on a scrolling column of ten
 * modules, how the countdown refreshes, and what closing leads to. The tests set the event's
 * window and rocket count on the manager and then build the dialog, which draws from them. Closing
 * over the level map starts the current stage and opens its dialog through two replaceable
 * functions in DialogRushlv::map_seam, so these tests need no real map. In the other situations
 * tried here, closing does nothing more than close.
 */
#include "dialogs/DialogRushlv.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/ScrollView.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"

namespace {

class DialogRushlvTest : public DialogTest {
protected:
    // The seam is static and outlives the fixture, so functions capturing a test's this must be
    // dropped before the next test runs.
    ~DialogRushlvTest() override { DialogRushlv::map_seam = {}; }
    // Opens the event window around the present. The 3725 seconds left read as 1:02:05, since 3725
    // = 3600 + 2 * 60 + 5.
    void running(int rocket) {
        manager.rush_lv->time_begin = now - 100;
        manager.rush_lv->time_end = now + 3725;
        manager.rush_lv->level_succ_continue_count = rocket;
    }
    DialogRushlv* open(plat::Layer* parent) { return keep(DialogPub::make<DialogRushlv>(parent, 999, nullptr)); }
    plat::Node* module(DialogRushlv* d, int i) { return find(d, "node_module" + std::to_string(i)); }
    float bar(DialogRushlv* d) { return find(d, "rocket_bar")->as<plat::LoadingBar>()->percent(); }
    float inner_y(DialogRushlv* d) { return find(d, "scrollview_rushlv")->as<plat::ScrollView>()->inner_position().y; }
    std::string time_left(DialogRushlv* d) { return find(d, "label_time")->as<plat::Label>()->text(); }
};

TEST_F(DialogRushlvTest, RocketLevels) {
    // Modules at y 60 + 110 (i - 1); the view is 500 high over 1200 of content.
    struct Case {
        int rocket, marked;
        float bar, logo_y, inner_y;
    };
    // For 5 rockets the logo sits on module 5, at 60 + 110 * 4 = 500, and -250 brings that height
    // to the middle of the 500 high view. For 10 the middle would need -800, but the content ends
    // at 1200 - 500 = 700, so it stops at -700. A count of 12 is drawn as 10, and 0 marks no
    // module.
    for (const Case& c : std::vector<Case>{{0, 0, 0, 12, 0},
                                           {5, 5, 45, 500, -250},
                                           {10, 10, 95, 1050, -700},
                                           {12, 10, 95, 1050, -700}}) {
        running(c.rocket);
        DialogRushlv* rush = open(opener);
        for (int i = 1; i <= 10; ++i) {
            EXPECT_EQ(shown(module(rush, i), "sp_module_clicked"), i == c.marked) << c.rocket << " " << i;
            EXPECT_EQ(shown(module(rush, i), "sp_module"), i != c.marked) << c.rocket << " " << i;
        }
        EXPECT_FLOAT_EQ(bar(rush), c.bar) << c.rocket;
        EXPECT_FLOAT_EQ(find(rush, "sp_rocket_logo")->y(), c.logo_y) << c.rocket;
        EXPECT_FLOAT_EQ(inner_y(rush), c.inner_y) << c.rocket;
        EXPECT_FALSE(find(rush, "scrollview_rushlv")->as<plat::ScrollView>()->scroll_bar_enabled());
        rush->of_close_dialog();
    }
}

TEST_F(DialogRushlvTest, EventNotRunningTouchesNothingButTheClock) {
    // A rocket count alone must not mark anything: the window was never opened, so module 5 stays
    // plain.
    manager.rush_lv->level_succ_continue_count = 5;
    DialogRushlv* rush = open(opener);
    EXPECT_FLOAT_EQ(find(rush, "sp_rocket_logo")->y(), 12);  // as the layout has it
    EXPECT_FALSE(shown(module(rush, 5), "sp_module_clicked"));
    EXPECT_TRUE(shown(module(rush, 5), "sp_module"));
    EXPECT_EQ(time_left(rush), "0:00");
}

TEST_F(DialogRushlvTest, CountdownEveryFifthOfASecond) {
    running(1);
    DialogRushlv* rush = open(opener);
    EXPECT_EQ(time_left(rush), "1:02:05");
    // The clock jumps by hand while the label waits for its next refresh. After 0.15 s the old
    // text must still stand; at 0.25 s the 0.2 s step has passed and 125 seconds read as 2:05,
    // without an hours part.
    now += 3600;
    headless.run_for(0.15);
    EXPECT_EQ(time_left(rush), "1:02:05");
    headless.run_for(0.1);
    EXPECT_EQ(time_left(rush), "2:05");
    // This puts the clock 875 seconds past the end, which must show as 0:00 and not as a negative
    // time.
    now += 1000;
    headless.run_for(0.2);
    EXPECT_EQ(time_left(rush), "0:00");
}

// A scene that holds a node named like the level map's layer.
class RushCloseTest : public DialogRushlvTest {
protected:
    RushCloseTest() {
        map = plat::make<plat::Layer>();
        map->set_name("MapLayer");
        opener->add_child(map);
        // Only this fixture's node counts as the map, and a request to open the level dialog is
        // recorded in opened instead of being carried out.
        DialogRushlv::map_seam.is_stage_map = [this](plat::Node* node) { return node == map; };
        DialogRushlv::map_seam.open_select = [this](plat::Node* node) { opened.push_back(node); };
        manager.of_init_model("001");
    }
    plat::Layer* map = nullptr;
    std::vector<plat::Node*> opened;
};

TEST_F(RushCloseTest, OverTheMapStartsTheCurrentStageAndOpensItsDialog) {
    DialogRushlv* rush = open(map);
    press(rush, "button_ok");
    EXPECT_TRUE(rush->is_closed());
    EXPECT_EQ(opened, std::vector<plat::Node*>{map});
    // The stage index counts from 0 and the level number from 1.
    EXPECT_EQ(manager.il_level, manager.stage->of_get_cureent_index() + 1);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
}

TEST_F(RushCloseTest, OtherwiseOnlyCloses) {
    struct Case {
        std::string name;
        std::function<void()> setup;
    };
    // Each entry breaks one condition for going on to the level: no level dialog open yet, a level
    // that starts, a node that really is the map, and a node with the map's name in the scene.
    const std::vector<Case> cases = {
        {"a pre-level dialog open",
         [this] {
             plat::Node* select = plat::make<plat::Node>();
             // The name a DialogSelect gives itself when built, which is how an open one is
             // recognised; a plain node is enough here.
             select->set_name("DialogSelect_current");
             map->add_child(select);
         }},
        {"the level does not start", [this] { manager.stage->stages[0].str_name = "screen/no_such_level"; }},
        {"a node named so that is not the map", [] { DialogRushlv::map_seam.is_stage_map = [](plat::Node*) { return false; }; }},
        {"no map in the scene (a level scene)", [this] { map->set_name("LayerGame"); }},
    };
    for (const Case& c : cases) {
        c.setup();
        manager.il_level = 0;
        DialogRushlv* rush = open(opener);
        rush->on_close();
        EXPECT_TRUE(rush->is_closed()) << c.name;
        EXPECT_TRUE(opened.empty()) << c.name;
    }
    EXPECT_EQ(manager.il_level, 0);
}

}  // namespace
