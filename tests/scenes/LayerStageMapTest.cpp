/*
 * Checks the level map in two parts: the rules for level positions and button pictures as plain
 * functions, then the built scene with its buttons, marker, dialogs and scrolling. The fixture
 * loads the model first, so a test can change the stage list in the manager and then build the
 * scene from it. A tap on a level opens a dialog that has the map as its listener; its result
 * comes back through doDialogAction, which the tests call directly. Marker walks and scene changes
 * take time, so checks stand on both sides of their ends.
 */
#include "scenes/LayerStageMap.h"

#include <gtest/gtest.h>

#include <string>

#include "PreloadSheets.h"
#include "SceneFixture.h"
#include "dialogs/DialogSelect.h"
#include "level/LayerGame.h"
#include "platform/KeyListener.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Skeleton.h"
#include "state/CandyStage.h"

namespace {
using Frames = LayerStageMap::ButtonFrames;

TEST(LayerStageMapRules, PositionsRepeatEvery92LevelsOneBandHigher) {
    std::vector<plat::Pt> points;
    for (int i = 0; i < 103; ++i) points.push_back({static_cast<float>(i), static_cast<float>(10 * i)});
    const std::vector<plat::Pt> all = LayerStageMap::of_positions(points, 200);
    ASSERT_EQ(all.size(), 200u);
    struct Case {
        int level;
        plat::Pt at;
    };
    // Levels 1 to 11 use the first points once; the 92 points after them repeat, each round 7510
    // higher. Level 104 has index 103, and (103 - 11) / 92 = 1 with nothing left over, so it takes
    // point 11 one band up. Level 196 is the same point two bands up.
    for (const Case c : {Case{1, {0, 0}}, Case{11, {10, 100}}, Case{12, {11, 110}}, Case{103, {102, 1020}},
                         Case{104, {11, 110 + 7510}}, Case{196, {11, 110 + 2 * 7510}}}) {
        EXPECT_EQ(all[static_cast<std::size_t>(c.level - 1)].x, c.at.x) << c.level;
        EXPECT_EQ(all[static_cast<std::size_t>(c.level - 1)].y, c.at.y) << c.level;
    }
    // One point short of 103 the pattern is incomplete, and the answer is an empty list instead of
    // positions for some of the levels.
    points.pop_back();
    EXPECT_TRUE(LayerStageMap::of_positions(points, 200).empty());
}

TEST(LayerStageMapRules, ButtonFramesByStarsLockAndBoss) {
    struct Case {
        std::int64_t stars;
        bool opened;
        bool boss;
        const char* normal;
        const char* selected;
    };
    // Stars are held to 0 to 3, so 5 shows three stars and -1 none. A locked level shows the lock
    // whatever its stars, and the disabled picture stays the plain lock even for a boss.
    for (const Case c : {Case{0, true, false, "m_button_star0_0.png", "m_button_star0_1.png"},
                         Case{5, true, false, "m_button_star3_0.png", "m_button_star3_1.png"},
                         Case{-1, true, true, "m_button_star0_0_boss.png", "m_button_star0_1_boss.png"},
                         Case{2, false, false, "m_button_lock.png", "m_button_lock.png"},
                         Case{3, false, true, "m_button_lock_boss.png", "m_button_lock_boss.png"}}) {
        const Frames f = LayerStageMap::of_button_frames(c.stars, c.opened, c.boss);
        EXPECT_EQ(f.normal, c.normal);
        EXPECT_EQ(f.selected, c.selected);
        EXPECT_EQ(f.disabled, "m_button_lock.png");
    }
}

class LayerStageMapTest : public SceneTest {
protected:
    LayerStageMapTest() {
        manager.of_init_app_data();
        manager.of_init_model("001");
        load_preload_sheets();
        headless.run_for(0.1);
    }
    LayerStageMap* build() {
        headless.start(LayerStageMap::createScene());
        // Long enough for the layout, but short enough that the marker of a first win still walks
        // and the leaves are still there, which later checks rely on.
        headless.run_for(0.55);
        return map();
    }
    // Gives null once a scene without this layer has taken over, since the layer is looked up by
    // name in the running scene.
    LayerStageMap* map() const {
        plat::Node* layer = headless.scene()->child_named("MapLayer");
        return layer != nullptr ? layer->as<LayerStageMap>() : nullptr;
    }
    std::vector<CandyStagePoint>& stages() { return manager.stage->stages; }
    void tap_level(int n) { headless.tap_on(map()->buttons[static_cast<std::size_t>(n - 1)]); }
    DialogSelect* select() const {
        plat::Node* node = PUI::of_find_by_name(map(), "DialogSelect_current");
        return node != nullptr ? node->as<DialogSelect>() : nullptr;
    }
};

TEST_F(LayerStageMapTest, BuildsButtonsTheMarkerAndTheBarOverTheLeaves) {
    LayerStageMap* m = build();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(headless.scene()->name(), "LayerStageMap");
    ASSERT_EQ(m->buttons.size(), 21u);
    ASSERT_NE(m->buttons[0], nullptr);
    EXPECT_TRUE(m->buttons[0]->enabled());
    EXPECT_EQ(m->buttons[0]->position().x, stages()[0].pos.x);
    EXPECT_EQ(m->button_y[11], stages()[11].pos.y);
    if (m->buttons[1] != nullptr) {
        EXPECT_FALSE(m->buttons[1]->enabled());
    }
    EXPECT_EQ(m->marker_item->position().x, stages()[0].pos.x - 2);
    EXPECT_EQ(m->marker_item->position().y, stages()[0].pos.y + 35);
    EXPECT_EQ(m->marker_skeleton->current()->animation, "idle_map");
    EXPECT_FALSE(m->ib_marker_moving);
    EXPECT_NE(find("panel_coin"), nullptr);
    EXPECT_NE(find("csb_leaves_loading"), nullptr);
    headless.run_for(3.1);
    EXPECT_EQ(find("csb_leaves_loading"), nullptr);
    EXPECT_EQ(sounds("music/sound_ui_leaf_open.mp3"), 1);
    EXPECT_EQ(manager.ii_map_open_count, 1);
}

TEST_F(LayerStageMapTest, AFirstWinWalksTheMarkerAndIgnoresTapsMeanwhile) {
    stages()[0].il_score = 900;
    stages()[0].il_stars = 2;
    stages()[1].ib_opened = true;
    // Together with the score of level 1 and the opened level 2 this makes the map start the walk.
    // Building the map takes the flag down, so a later map does not play the same walk again.
    manager.stage->ib_new_stage_opened = true;
    LayerStageMap* m = build();
    ASSERT_TRUE(m->ib_marker_moving);
    EXPECT_FALSE(manager.stage->ib_new_stage_opened);
    // Level 2 is open in the data but its button waits for the walk: it is enabled within the next
    // second, before the marker arrives, and a tap opens the dialog once the marker has arrived.
    EXPECT_FALSE(m->buttons[1]->enabled());
    EXPECT_NEAR(m->marker_item->position().y, stages()[0].pos.y + 55, 20);
    tap_level(1);
    headless.tick();
    EXPECT_EQ(select(), nullptr);
    headless.run_for(1.0);
    EXPECT_TRUE(m->buttons[1]->enabled());
    EXPECT_TRUE(m->ib_marker_moving);
    headless.run_for(0.65);
    EXPECT_FALSE(m->ib_marker_moving);
    EXPECT_EQ(m->marker_item->position().x, stages()[1].pos.x - 2);
    EXPECT_EQ(m->marker_item->position().y, stages()[1].pos.y + 55);
    tap_level(2);
    headless.tick();
    EXPECT_NE(select(), nullptr);
}

TEST_F(LayerStageMapTest, LevelTapOpensThePreLevelDialogOnlyForAStartedLevel) {
    LayerStageMap* m = build();
    tap_level(1);
    headless.tick();
    ASSERT_NE(select(), nullptr);
    EXPECT_EQ(select()->local_z_order(), 998);
    EXPECT_EQ(select()->listener, m);
    EXPECT_EQ(java.events("T06"), (std::vector<std::string>{"U:u7;I:4"}));
    select()->of_close_dialog();
    headless.tick();

    // A level name that leads out of its folder makes the start fail, so no dialog opens. The T06
    // event is still sent, which is why there are two.
    stages()[0].str_name = "../outside";
    tap_level(1);
    headless.tick();
    EXPECT_EQ(select(), nullptr);
    EXPECT_TRUE(log.contains("level 1 did not start: no pre-level dialog"));
    EXPECT_EQ(java.events("T06").size(), 2u);
}

TEST_F(LayerStageMapTest, DialogResults) {
    LayerStageMap* m = build();
    struct Case {
        DialogAction action;
        bool with_sender;
        bool sender_closed;
    };
    for (const Case c : {Case{DialogAction::SELECT_CLOSE, true, true}, Case{DialogAction::SELECT_CLOSE, false, false},
                         Case{DialogAction::COIN_SHOP_CLOSE, true, false}, Case{DialogAction::FINISH_RETRY, true, false}}) {
        SCOPED_TRACE(static_cast<int>(c.action));
        ASSERT_EQ(manager.of_start(0), 1);
        DialogSelect* sender = c.with_sender ? DialogSelect::make(m, 998, m) : nullptr;
        // The handle keeps the dialog alive after it is closed, so is_closed can still be asked.
        plat::Handle<plat::Node> keep(sender);
        m->ib_sale_blocked = true;
        m->doDialogAction(sender, c.action);
        if (sender != nullptr) {
            EXPECT_EQ(sender->is_closed(), c.sender_closed);
        }
        EXPECT_EQ(m->ib_sale_blocked, c.action != DialogAction::COIN_SHOP_CLOSE);
        if (sender != nullptr && !sender->is_closed()) sender->of_close_dialog();
        headless.tick();
    }
    EXPECT_EQ(headless.scene()->name(), "LayerStageMap");

    ASSERT_EQ(manager.of_start(0), 1);
    DialogSelect* sender = DialogSelect::make(m, 998, m);
    plat::Handle<plat::Node> keep(sender);
    m->doDialogAction(sender, DialogAction::SELECT_PLAY);
    EXPECT_TRUE(sender->is_closed());
    // The blocker over the closing leaves takes a tap meant for the map.
    headless.tick();
    headless.tap_on(m->buttons[0]);
    headless.tick();
    EXPECT_EQ(select(), nullptr);
    // The leaves need their time to close: the map still runs after this second, and the level
    // scene takes over within the 0.15 seconds that follow.
    headless.run_for(1.0);
    EXPECT_EQ(headless.scene()->name(), "LayerStageMap");
    headless.run_for(0.15);
    EXPECT_NE(headless.scene()->name(), "LayerStageMap");
    // The level scene takes the hand-over tag: opened from the map.
    EXPECT_EQ(manager.str_tag, "");
    ASSERT_FALSE(headless.scene()->children().empty());
    auto* level = headless.scene()->children().front()->as<LayerGame>();
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->ib_not_from_map);
}

TEST_F(LayerStageMapTest, BackKeyOnlyWhileNoDialogIsOpen) {
    java.define("of_exit", "()V", plat::JavaValue{});
    LayerStageMap* m = build();
    headless.key_up(plat::key::back);
    EXPECT_EQ(java_calls("of_exit"), 1);  // the coin bar does not count
    tap_level(1);
    headless.tick();
    headless.key_up(plat::key::back);
    EXPECT_EQ(java_calls("of_exit"), 1);
    m->doDialogAction(select(), DialogAction::SELECT_CLOSE);
    headless.tick();
    headless.key_up(plat::key::backspace);
    EXPECT_EQ(java_calls("of_exit"), 2);
}

TEST_F(LayerStageMapTest, AThousandLevelsMakeButtonsOnlyNearTheViewAndReseatTheBands) {
    // A copy is needed: assign must not be given a reference to an element of the vector it fills.
    const CandyStagePoint first = stages()[0];
    stages().assign(1000, first);
    LayerStageMap* m = build();
    const float v = m->scroll_view->content_size().height;
    const auto made = [m] {
        std::size_t n = 0;
        for (const auto* b : m->buttons) n += b != nullptr ? 1 : 0;
        return n;
    };
    for (std::size_t i = 0; i < 1000; ++i) {
        const bool near = m->button_y[i] > -50 && m->button_y[i] < v + 50;
        EXPECT_EQ(m->buttons[i] != nullptr, near) << i;
    }
    const std::size_t before = made();
    // The content moves down by 17000, so the view now shows heights from 17000 to 17000 + v.
    m->scroll_view->set_inner_position({0, -17000});
    m->onScroll(m->scroll_view, plat::ScrollView::Event::container_moved);
    for (std::size_t i = 0; i < 1000; ++i) {
        const bool near = m->button_y[i] > 17000 - 50 && m->button_y[i] < 17000 + v + 50;
        // Checked one way only, because buttons made for the first view stay although they are now
        // far off.
        if (near) {
            EXPECT_NE(m->buttons[i], nullptr) << i;
        }
    }
    EXPECT_GT(made(), before);
    EXPECT_NE(m->buttons[0], nullptr);  // made earlier, kept
    // 17000 / 7510 is about 2.26, so the view is in band 2: one effect node sits at 950 + 15020 =
    // 15970 and the other one band higher at 23480.
    EXPECT_EQ(m->effect_repeat0->y(), 950 + 2 * 7510);
    EXPECT_EQ(m->effect_repeat1->y(), 950 + 3 * 7510);
}

TEST_F(LayerStageMapTest, TemplateWithoutItsPositionsKeepsTheDefaults) {
    AssetOverlay assets;
    std::string children;
    // 102 nodes are one fewer than the 103 the position rule needs, so no position is applied: the
    // stages keep 100, 100 and button_y stays 0.
    for (int i = 0; i < 102; ++i) {
        children += std::string(i ? "," : "") + "{\"kind\": \"node\", \"position\": [" + std::to_string(i) + ", 5]}";
    }
    assets.put(std::string(LayerStageMap::position_file) + ".json",
               "{\"name\": \"t\", \"size\": [1, 1], \"children\": [{\"kind\": \"node\", \"name\": "
               "\"node_level_buttons_position\", \"children\": [" + children + "]}]}");
    LayerStageMap* m = build();
    for (const CandyStagePoint& stage : stages()) {
        EXPECT_EQ(stage.pos.x, 100);
        EXPECT_EQ(stage.pos.y, 100);
    }
    EXPECT_EQ(m->button_y[5], 0);
}

TEST_F(LayerStageMapTest, NoLevelsNoButtonsNoMarker) {
    stages().clear();
    LayerStageMap* m = build();
    EXPECT_TRUE(m->buttons.empty());
    EXPECT_EQ(m->marker_item, nullptr);
    EXPECT_TRUE(log.contains("the level list is empty"));
}
}  // namespace
