// The level scene's touches, keys, dialog results, start sequence, timer and leaving, with the
// clock advanced by hand and the board's calls read from the step trace.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/CandyTarget.h"
#include "core/DialogPub.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogSelect.h"
#include "level/LayerGame.h"
#include "platform/Handle.h"
#include "platform/KeyListener.h"
#include "platform/Skeleton.h"
#include "level/PanelUp.h"
#include "platform/Trace.h"
#include "play/PanelFixture.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyMagic.h"
#include "state/CandyMagicOne.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"
#include "state/CandyStagePoint.h"

namespace {

class LayerGameFlowTest : public PanelTest {
protected:
    LayerGameFlowTest() {
        plat::Trace::reset();
        plat::Trace::set_on(true);
    }
    ~LayerGameFlowTest() override { plat::Trace::set_on(false); }

    // Entries of the trace that begin with `name`.
    static int traced(const std::string& name) {
        int n = 0;
        for (const auto& e : plat::Trace::entries()) n += e.text.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    int java_calls(const std::string& name) const { return static_cast<int>(java.calls_of(name).size()); }
    // A level scene opened by the map, run until play begins.
    LayerGame& playing(const std::vector<std::string>& rows = {"111", "111", "111", "111"}) {
        // A goal far out of reach, so that no pass wins the level.
        start(rows, "[target_s0]100000[target_s0]\r\n");
        manager.str_tag = LayerStageMap::play_tag;
        build();
        headless.run_for(1.0 + 0.8 + 3.0 + 0.5 + 0.05);
        // The opening pass, its fall and its end of move.
        for (int i = 0; i < 200 && layer->panel_game->ib_busy; ++i) headless.run_for(0.05);
        EXPECT_TRUE(layer->ib_playing);
        EXPECT_FALSE(layer->panel_game->ib_busy);
        return *layer;
    }
    void timed(std::int64_t total, std::int64_t left) {
        manager.il_moves_total = manager.il_moves_left = 0;
        manager.il_time_total = total;
        manager.il_time_left = left;
    }
    std::string scene_name() const { return headless.scene()->name(); }
};

TEST_F(LayerGameFlowTest, FromTheMapTheStartRunsToPlayOnItsTimeline) {
    manager.of_init_model("001");
    ASSERT_EQ(manager.of_start(0), 1);
    manager.str_tag = LayerStageMap::play_tag;
    build();
    EXPECT_EQ(manager.str_tag, "");
    EXPECT_FALSE(layer->ib_not_from_map);
    EXPECT_FALSE(layer->panel_game->board_node->visible());
    EXPECT_NE(layer->child_named(LayerGame::leaves_name), nullptr);
    EXPECT_EQ(manager.track->str_page, "gaming");
    headless.run_for(0.95);
    EXPECT_FALSE(layer->panel_game->board_node->visible());
    headless.run_for(0.1);
    EXPECT_TRUE(layer->panel_game->board_node->visible());
    EXPECT_EQ(manager.stage->stages[static_cast<std::size_t>(manager.il_level - 1)].il_play_count, 1);
    headless.run_for(0.8);
    ASSERT_NE(layer->target_panel, nullptr);
    headless.run_for(2.9);
    EXPECT_FALSE(layer->ib_start_pre_done);
    headless.run_for(0.2);
    EXPECT_TRUE(layer->ib_start_pre_done);
    EXPECT_EQ(layer->target_panel, nullptr);
    EXPECT_FALSE(layer->ib_started);
    headless.run_for(0.5);
    EXPECT_TRUE(layer->ib_started && layer->ib_playing);
    EXPECT_EQ(traced("do_clear(0)"), 1);
    EXPECT_EQ(java_calls("of_umeng_start"), 1);
}

TEST_F(LayerGameFlowTest, ARetryOpensThePreLevelDialogAndItsPlayWaitsTwoSeconds) {
    start({"111", "111", "111", "111"});
    manager.ii_count_fail_times_current_level = 4;
    build();
    EXPECT_TRUE(layer->ib_not_from_map);
    auto* select = layer->child_named(DialogSelect::node_name);
    ASSERT_NE(select, nullptr);
    plat::Handle<plat::Node> keep(select);
    layer->doDialogAction(select->as<DialogPub>(), DialogAction::SELECT_PLAY);
    EXPECT_TRUE(select->as<DialogPub>()->is_closed());
    headless.run_for(1.95);
    EXPECT_FALSE(layer->panel_game->board_node->visible());
    headless.run_for(0.1);
    EXPECT_TRUE(layer->panel_game->board_node->visible());
}

TEST_F(LayerGameFlowTest, TheGoalPanelClosedTwicePlacesOnceAndARefusedBoosterPlacesNothing) {
    start({"111", "111", "111", "111"}, "[target_s0]100000[target_s0]\r\n");
    manager.str_tag = LayerStageMap::play_tag;
    CandyMagicOne& bombs = manager.magic->of_get_magic("beforebombbomb");
    bombs.il_count = 1;
    bombs.ib_selected = true;
    CandyMagicOne& same = manager.magic->of_get_magic("beforesame");
    same.il_count = same.il_count_gaming = 0;
    same.ib_selected = true;
    build();
    headless.run_for(1.0 + 0.8 + 0.1);
    ASSERT_NE(layer->target_panel, nullptr);
    layer->of_show_target_end();
    layer->of_show_target_end();
    headless.run_for(3.0);
    EXPECT_EQ(traced("of_play_movie_tool_create"), 2);  // two bombs, no free colourless piece
    EXPECT_FALSE(bombs.ib_selected || same.ib_selected);
    EXPECT_EQ(bombs.il_count, 0);
    int placed_bombs = 0;
    for (int r = 0; r < screen().ii_rows; ++r) {
        for (int c = 0; c < screen().ii_cols; ++c) placed_bombs += cell(r, c).tool == 4 ? 1 : 0;
    }
    EXPECT_EQ(placed_bombs, 2);
}

TEST_F(LayerGameFlowTest, TouchesReachTheBoardOnlyWhilePlayingAndTheTaughtBoosterIsArmed) {
    start({"111", "111", "111", "111"});
    build();
    plat::Touch touch;
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(traced("do_touch_apptype_2"), 0);
    layer->ib_started = layer->ib_playing = true;
    screen().str_helping_magic = "hammer";
    CandyMagicOne& hammer = manager.magic->of_get_magic("hammer");
    hammer.il_count = 1;
    hammer.ib_selected = false;
    EXPECT_FALSE(layer->onTouchBegan(touch));
    hammer.ib_selected = true;
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(traced("do_touch_apptype_2"), 1);
    hammer.il_count = hammer.il_count_gaming = 0;
    hammer.ib_selected = false;
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(screen().str_helping_magic, "");
    EXPECT_EQ(traced("do_touch_apptype_2"), 2);
}

TEST_F(LayerGameFlowTest, PauseOpensOnlyWhenEveryGateHolds) {
    struct Case {
        const char* name;
        void (*set)(LayerGame&, CandyManager&);
        bool opens;
    };
    const std::vector<Case> cases = {
        {"playing", [](LayerGame&, CandyManager&) {}, true},
        {"not playing", [](LayerGame& l, CandyManager&) { l.ib_playing = false; }, false},
        {"busy", [](LayerGame& l, CandyManager&) { l.panel_game->ib_busy = true; }, false},
        {"won", [](LayerGame& l, CandyManager&) { l.panel_game->ib_won = true; }, false},
        {"time over", [](LayerGame& l, CandyManager&) { l.panel_game->ib_time_over = true; }, false},
        {"no move left", [](LayerGame&, CandyManager& m) { m.il_moves_left = 0; }, false},
        {"no second left",
         [](LayerGame&, CandyManager& m) {
             m.il_moves_total = m.il_moves_left = 0;
             m.il_time_total = 20;
             m.il_time_left = 0;
         },
         false},
        {"tutorial", [](LayerGame&, CandyManager& m) { m.screen->ib_help = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerGame& l = playing();
        c.set(l, manager);
        EXPECT_EQ(l.of_can_touch_button(), c.opens);
        const int pauses = java_calls("of_pause_game");
        const int dialogs = manager.ii_dialog_count;
        headless.key_up(plat::key::back);
        headless.key_up(plat::key::backspace);  // the second finds play stopped
        EXPECT_EQ(java_calls("of_pause_game") - pauses, c.opens ? 1 : 0);
        EXPECT_EQ(manager.ii_dialog_count - dialogs, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_FALSE(l.ib_playing);
            EXPECT_EQ(manager.il_left_snapshot, manager.il_moves_left);
        }
    }
}

// Every result of a dialog: the sender closes, the Java side resumes, then the code's reaction.
TEST_F(LayerGameFlowTest, DialogResults) {
    enum class After { stays, rebuilt, map };
    struct Case {
        DialogAction action;
        bool playing;
        int down_refresh;
        int up_refresh;
        After after;
    };
    const std::vector<Case> cases = {
        {DialogAction::SELECT_CLOSE, false, 0, 0, After::map},
        {DialogAction::FINISH_RETRY, false, 0, 0, After::rebuilt},
        {DialogAction::FINISH_MENU, false, 0, 0, After::map},
        {DialogAction::FINISH_NEXT, false, 0, 0, After::rebuilt},
        {DialogAction::PAUSE_RESUME, true, 0, 0, After::stays},
        {DialogAction::PAUSE_QUIT, false, 0, 0, After::map},
        {DialogAction::PAUSE_RESTART, false, 0, 0, After::rebuilt},
        {DialogAction::PAUSE_ASK_EXIT, false, 0, 0, After::stays},
        {DialogAction::MAGIC_SHOP_CLOSE, true, 1, 1, After::stays},
        {DialogAction::MAGIC_BOUGHT, false, 1, 0, After::stays},
        {DialogAction::GOON_REFUSE, false, 0, 0, After::stays},
        {DialogAction::FREE_ITEM_IN, false, 1, 0, After::stays},
        {DialogAction::THANKS_GETIT, false, 0, 0, After::stays},
        {static_cast<DialogAction>(77), false, 0, 0, After::stays},
    };
    manager.of_init_model("001");
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.action));
        ASSERT_EQ(manager.of_start(0), 1);
        build();
        headless.run_for(0.1);
        LayerGame* l = layer;
        l->ib_playing = false;
        plat::Trace::clear();
        auto* sender = DialogPub::make<DialogPause>(l, 100, l);
        plat::Handle<plat::Node> keep(sender);
        const int resumes = java_calls("of_resume_game");
        const int fails = java_calls("of_umeng_fail");
        const int dialogs = manager.ii_dialog_count;
        plat::Handle<plat::Node> old_scene(headless.scene());
        l->doDialogAction(sender, c.action);
        EXPECT_TRUE(sender->is_closed());
        // A new scene resumes once more.
        EXPECT_EQ(java_calls("of_resume_game") - resumes, c.after == After::rebuilt ? 2 : 1);
        // A new scene's bars refresh once as they are built.
        EXPECT_EQ(traced("PanelDown::of_refresh"), c.down_refresh + (c.after == After::rebuilt ? 1 : 0));
        EXPECT_EQ(traced("PanelUp::of_refresh_base"), c.up_refresh + (c.after == After::rebuilt ? 1 : 0));
        if (c.after == After::stays) {
            EXPECT_EQ(l->ib_playing, c.playing);
            EXPECT_EQ(manager.ii_dialog_count - dialogs, c.action == DialogAction::PAUSE_ASK_EXIT ? 0 : -1);
        }
        headless.run_for(0.2);
        if (c.action == DialogAction::GOON_REFUSE) {
            EXPECT_EQ(traced("do_finish_dialog_show("), 1);
            EXPECT_NE(l->panel_finish, nullptr);  // the loss is handed over
        }
        EXPECT_EQ(headless.scene() != old_scene.get(), c.after == After::rebuilt);
        headless.run_for(1.0);
        EXPECT_EQ(scene_name() == "LayerStageMap", c.after == After::map);
        // Left (abandoned) or lost (the refused offer): the failure and the level-end event once.
        const bool reported = c.action == DialogAction::PAUSE_QUIT || c.action == DialogAction::PAUSE_RESTART ||
                              c.action == DialogAction::GOON_REFUSE;
        EXPECT_EQ(traced("of_game_end_call_PemuAnalysis"), reported ? 1 : 0);
        EXPECT_EQ(java_calls("of_umeng_fail") - fails, reported ? 1 : 0);
        old_scene = plat::Handle<plat::Node>();
        headless.director().run(plat::make<plat::Scene>());
        headless.tick();
        headless.tick();
        EXPECT_EQ(manager.ii_dialog_count, 0) << headless.scene()->children().size();
    }
}

TEST_F(LayerGameFlowTest, AFailedRestartGoesBackToTheMap) {
    for (DialogAction action : {DialogAction::FINISH_RETRY, DialogAction::FINISH_NEXT, DialogAction::PAUSE_RESTART}) {
        SCOPED_TRACE(static_cast<int>(action));
        // A level started from its text alone has no level list to restart from.
        start({"111", "111", "111", "111"});
        build();
        layer->doDialogAction(nullptr, action);
        headless.run_for(1.2);
        EXPECT_EQ(scene_name(), "LayerStageMap");
    }
}

TEST_F(LayerGameFlowTest, AContinueAddsMovesOrCappedSecondsAndAGoonBombNeedsAFreeCell) {
    LayerGame& l = playing();
    manager.il_moves_left = 0;
    l.ib_playing = false;
    l.panel_game->ib_busy = true;
    l.doDialogAction(nullptr, DialogAction::GOON_DONE);
    EXPECT_EQ(manager.il_moves_left, 5);
    EXPECT_TRUE(l.ib_playing);
    EXPECT_FALSE(l.panel_game->ib_busy);
    EXPECT_EQ(traced("do_goon_deal_data"), 1);

    timed(20, 5);
    l.ib_playing = false;
    l.panel_game->ib_time_over = true;
    l.doDialogAction(nullptr, DialogAction::GOON_DONE);
    EXPECT_EQ(manager.il_time_left, 20);
    EXPECT_FALSE(l.panel_game->ib_time_over);

    // No cell takes a special: nothing changes.
    manager.str_tag = "goon_bomb";
    for (int r = 0; r < screen().ii_rows; ++r) {
        for (int c = 0; c < screen().ii_cols; ++c) cell(r, c).tool = 4;
    }
    const int movies = traced("of_play_movie_tool_create");
    l.doDialogAction(nullptr, DialogAction::GOON_DONE);
    EXPECT_EQ(traced("of_play_movie_tool_create"), movies);
    EXPECT_EQ(manager.str_tag, "goon_bomb");
}

TEST_F(LayerGameFlowTest, TheTimerCountsDownToZeroOnceAndTheTrackerEverySecond) {
    LayerGame& l = playing();
    timed(20, 11);
    const std::int64_t tracked = manager.track->il_time_used;
    headless.run_for(11.0);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_FALSE(l.ib_playing);
    EXPECT_EQ(traced("do_finish_time"), 1);
    ASSERT_NE(l.panel_up->girl, nullptr);
    ASSERT_NE(l.panel_up->girl->current(), nullptr);
    EXPECT_EQ(l.panel_up->girl->current()->animation.rfind("fear_", 0), 0u);
    headless.run_for(3.0);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_EQ(traced("do_finish_time"), 1);
    EXPECT_EQ(manager.track->il_time_used - tracked, 14);
}

TEST_F(LayerGameFlowTest, TapToContinueScoresTheBonusCells) {
    struct Case {
        std::int64_t moves, seconds, cells;
        std::int64_t flat;
    };
    // 12 able cells on the board: 7 moves score 7; 10 seconds score ceil(10 / 3) = 4.
    for (const Case& c : {Case{7, 0, 7, 7000}, Case{0, 10, 4, 0}, Case{0, 0, 0, 0}}) {
        LayerGame& l = playing();
        if (c.seconds > 0) {
            timed(20, c.seconds);
        } else {
            manager.il_moves_left = c.moves;
        }
        const std::int64_t before = manager.target->il_score;
        l.on_tap_continue();
        EXPECT_TRUE(l.ib_tap_continue);
        EXPECT_EQ(manager.target->il_score - before, c.cells * manager.target->il_bonus_tool_score + c.flat);
        EXPECT_EQ(traced("do_finish_dialog_show("), 1);
        plat::Trace::clear();
    }
}

// Leaving with steps pending: nothing of the layer runs afterwards, open dialogs are counted
// closed.
TEST_F(LayerGameFlowTest, LeavingStopsEveryPendingStep) {
    for (bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild);
        manager.of_init_model("001");
        ASSERT_EQ(manager.of_start(0), 1);
        manager.str_tag = LayerStageMap::play_tag;
        build();
        headless.run_for(1.9);  // the goal panel is up, the placements wait
        LayerGame* l = layer;
        DialogPub::make<DialogPause>(l, 100, l);
        l->do_close(rebuild);
        plat::Trace::clear();
        headless.run_for(1.5);
        EXPECT_EQ(traced("do_clear"), 0);
        EXPECT_EQ(traced("do_help_next_points"), 0);
        headless.director().run(plat::make<plat::Scene>());
        headless.tick();
        headless.tick();
        EXPECT_EQ(manager.ii_dialog_count, 0) << headless.scene()->children().size();
    }
}

}  // namespace
