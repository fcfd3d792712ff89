// The level scene's touches, keys, dialog results, start sequence, timer and leaving, with the
// clock advanced by hand and the board's calls read from the step trace.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/CandyTarget.h"
#include "core/DialogPub.h"
#include "core/PUI.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogSelect.h"
#include "level/LayerGame.h"
#include "platform/Audio.h"
#include "platform/Handle.h"
#include "platform/KeyListener.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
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

// Runs the level scene without a device. A test first prepares a level with start or of_start,
// then sets the tags and boosters that the scene reads, then calls build, and from there moves the
// clock with headless.run_for. Results are read from the trace, the recorded Java calls and the
// public state of the layer and the manager. Many checks come in pairs just before and just after
// a delay ends, so changing a delay in the scene means changing the steps here too.
class LayerGameFlowTest : public PanelTest {
protected:
    // The reset comes first, so entries left by an earlier test are not counted in this one.
    LayerGameFlowTest() {
        plat::Trace::reset();
        plat::Trace::set_on(true);
    }
    // Tracing is global, so it is switched off again for the tests that follow.
    ~LayerGameFlowTest() override { plat::Trace::set_on(false); }

    // Entries of the trace that begin with `name`.
    static int traced(const std::string& name) {
        // rfind from position 0 matches only at the start of the text. "do_clear" therefore also
        // counts "do_clear(0)", and a name that ends in "(" keeps out longer names with the same
        // beginning.
        int n = 0;
        for (const auto& e : plat::Trace::entries()) n += e.text.rfind(name, 0) == 0 ? 1 : 0;
        return n;
    }
    // Counts since the recorder began. Tests that loop over cases compare it with a value taken
    // earlier.
    int java_calls(const std::string& name) const { return static_cast<int>(java.calls_of(name).size()); }
    // A level scene opened by the map, run until play begins.
    LayerGame& playing(const std::vector<std::string>& rows = {"111", "111", "111", "111"}) {
        // A goal far out of reach, so that no pass wins the level.
        start(rows, "[target_s0]100000[target_s0]\r\n");
        // Has to be set before build, because the scene reads and clears the tag while it is being
        // built.
        manager.str_tag = LayerStageMap::play_tag;
        build();
        // The start timeline in order: 1.0 s until the board shows, 0.8 s until the goal panel,
        // 3.0 s until the panel is done and 0.5 s until play starts, with 0.05 s to spare, 5.35 s
        // in all.
        headless.run_for(1.0 + 0.8 + 3.0 + 0.5 + 0.05);
        // The opening pass, its fall and its end of move.
        for (int i = 0; i < 200 && layer->panel_game->ib_busy; ++i) headless.run_for(0.05);
        EXPECT_TRUE(layer->ib_playing);
        // The wait above gives up after 200 steps of 0.05 s, which is 10 s, so a board that never
        // settles fails here and does not hang the test.
        EXPECT_FALSE(layer->panel_game->ib_busy);
        return *layer;
    }
    // Makes the running level a timed one. The move counts have to be zero as well, or the level
    // would still have moves as its limit.
    void timed(std::int64_t total, std::int64_t left) {
        manager.il_moves_total = manager.il_moves_left = 0;
        manager.il_time_total = total;
        manager.il_time_left = left;
    }
    std::string scene_name() const { return headless.scene()->name(); }
};

// Walks the timeline with a check on each side of a step: the board at 0.95 and 1.05 s, the end of
// the goal panel at 4.75 and 4.95 s, and play at 5.45 s.
TEST_F(LayerGameFlowTest, FromTheMapTheStartRunsToPlayOnItsTimeline) {
    manager.of_init_model("001");
    ASSERT_EQ(manager.of_start(0), 1);
    manager.str_tag = LayerStageMap::play_tag;
    build();
    // The tag is used up by the build, so a scene built later does not take itself for one opened
    // from the map.
    EXPECT_EQ(manager.str_tag, "");
    EXPECT_FALSE(layer->ib_not_from_map);
    EXPECT_FALSE(layer->panel_game->board_node->visible());
    EXPECT_NE(layer->child_named(LayerGame::leaves_name), nullptr);
    EXPECT_EQ(manager.track->str_page, "gaming");
    headless.run_for(0.95);
    EXPECT_FALSE(layer->panel_game->board_node->visible());
    headless.run_for(0.1);
    EXPECT_TRUE(layer->panel_game->board_node->visible());
    // Levels are numbered from 1 and the list from 0, hence the minus one. The play is counted by
    // the time the board shows, before play begins.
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
    // The opening pass must run once only, and the Java side must hear of the start once.
    EXPECT_EQ(traced("do_clear(0)"), 1);
    EXPECT_EQ(java_calls("of_umeng_start"), 1);
}

// The start gift: its piece is in the board at once; the box shows, opens after 1.8 s and its
// picture flies onto the cell, which shows the piece 2.5 s after the placements; play begins
// 3.5 s after them. Without a cell to take it, nothing shows and play begins after 0.5 s.
TEST_F(LayerGameFlowTest, TheStartGiftFliesItsPieceOutOfTheBoxOntoItsCell) {
    for (const bool free_cell : {true, false}) {
        SCOPED_TRACE(free_cell);
        start({"111", "111", "111", "111"}, "[target_s0]100000[target_s0]\r\n");
        if (!free_cell) {
            // With a special piece in every cell there is none left to take the gift.
            for (int r = 0; r < screen().ii_rows; ++r) {
                for (int c = 0; c < screen().ii_cols; ++c) cell(r, c).tool = 4;
            }
        }
        manager.str_tag = LayerStageMap::play_tag;
        manager.str_start_gift = "start_gift_one";
        build();
        // Stops at 1.8 s with the goal panel up. The panel is then ended by hand, so all the later
        // times count from that call.
        headless.run_for(1.0 + 0.8);
        ASSERT_NE(layer->target_panel, nullptr);
        // Sounds and trace start empty here, so the counts below belong to the gift alone.
        plat::Audio::instance().clear_calls();
        plat::Trace::clear();
        layer->of_show_target_end();
        EXPECT_EQ(manager.str_start_gift, "");
        plat::Node* box = layer->child_named("csbnode_effect_node_ad_gift_box");
        if (!free_cell) {
            EXPECT_EQ(box, nullptr);
            // 0.45 s and then 0.55 s, one check on each side of the 0.5 s wait.
            headless.run_for(0.45);
            EXPECT_FALSE(layer->ib_started);
            headless.run_for(0.1);
            EXPECT_TRUE(layer->ib_started);
            continue;
        }
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->local_z_order(), 999);
        EXPECT_NEAR(box->scale_x(), manager.scale_x * 0.7f, 1e-6);
        const plat::Extent visible = headless.director().visible_size();
        EXPECT_EQ(box->position(), (plat::Pt{visible.width / 2, visible.height / 2}));
        // The gift's piece is in the model at once.
        CellPoint placed{-1, -1, 0};
        // The cell is chosen by the scene, so it has to be searched for. The level's rows hold no
        // special piece, which makes the one non-zero tool the gift. The row stays -1 if there is
        // none, and the assertion below stops the test before it is used as an index.
        for (int r = 0; r < screen().ii_rows; ++r) {
            for (int c = 0; c < screen().ii_cols; ++c) {
                if (cell(r, c).tool != 0) placed = CellPoint{r, c, 0};
            }
        }
        ASSERT_GE(placed.row, 0);
        const int kind = cell(placed.row, placed.col).tool;
        ASSERT_TRUE(kind == 1 || kind == 2 || kind == 4) << kind;
        // Kind 4 is the bomb and the only kind here that carries a bomb state. Kinds 1 and 2 share
        // the line picture, as the frame name below shows.
        EXPECT_EQ(cell(placed.row, placed.col).bomb_state, kind == 4 ? 1 : 0);
        plat::Node* lid = PUI::of_find_by_name(box, "node_gift_box");
        auto* skeleton = lid->child_named("spine_gift")->as<plat::Skeleton>();
        ASSERT_NE(skeleton, nullptr);
        EXPECT_EQ(skeleton->position(), (plat::Pt{0, -100}));
        EXPECT_EQ(skeleton->current()->animation, "act_normal");
        plat::Node* icon_parent = PUI::of_find_by_name(box, "node_pos_icon");
        ASSERT_EQ(icon_parent->children().size(), 1u);
        // The icon is taken off its parent when it lands, and its place and scale are still read
        // after that, so the test holds it by a handle.
        const plat::Handle<plat::Node> icon(icon_parent->children().front());
        EXPECT_EQ(icon->as<plat::Sprite>()->frame_name(), kind == 4 ? "target_bomb.png" : "target_line.png");
        // The picture starts almost at nothing and grows to 0.5 by the time it lands.
        EXPECT_NEAR(icon->scale_x(), 0.01f, 1e-6);
        // Counts exact file names among the effect sounds played since the last clear.
        const auto played = [](const std::string& file) {
            const std::vector<std::string> sounds = plat::Audio::instance().files_of("effect");
            return std::count(sounds.begin(), sounds.end(), file);
        };
        EXPECT_EQ(played("music/sound_dialog_out.mp3"), 1);

        // 1.75 s and then 1.85 s, around the opening at 1.8 s.
        headless.run_for(1.75);
        EXPECT_EQ(traced("of_start_pre_deal_ad_gift_post"), 0);
        headless.run_for(0.1);
        EXPECT_EQ(traced("of_start_pre_deal_ad_gift_post"), 1);
        EXPECT_NE(PUI::of_find_by_name(PUI::of_find_by_name(box, "node_pos_effect"), "effect_lihe"), nullptr);
        EXPECT_EQ(played("music/sound_gift_boxshow.mp3"), 1);
        EXPECT_EQ(skeleton->current()->animation, "act_close");
        // The trace text with its arguments. A gift in row 2, column 1 gives
        // "of_play_movie_tool_create(2, 1)", so a movie on another cell would not count.
        const std::string created = "of_play_movie_tool_create(" + std::to_string(placed.row) + ", " +
                                    std::to_string(placed.col) + ")";
        headless.run_for(0.6);  // 2.45 s
        EXPECT_EQ(traced(created), 0);
        EXPECT_NE(icon->parent(), nullptr);
        // 2.55 s: the cell's own movie has started and the flying picture is gone, so the piece is
        // not seen twice.
        headless.run_for(0.1);
        EXPECT_EQ(traced(created), 1);
        EXPECT_EQ(icon->parent(), nullptr);
        // It landed on the cell's centre, at half size.
        const PanelGame& p = *layer->panel_game;
        // The icon has no parent any more, but its position is still in the coordinates of its old
        // one. Both points are turned into world coordinates, because the icon and the board lie
        // under different nodes.
        const plat::Pt landed = icon_parent->to_world(icon->position());
        const plat::Pt centre = p.layer_effect_top->to_world(
            {(placed.col + 0.5f) * p.cell_width, (placed.row + 0.5f) * p.cell_height});
        EXPECT_NEAR(landed.x, centre.x, 1e-2);
        EXPECT_NEAR(landed.y, centre.y, 1e-2);
        EXPECT_NEAR(icon->scale_x(), 0.5f, 1e-6);
        EXPECT_FALSE(layer->ib_started);
        // 3.55 s after the placements, just past the 3.5 s at which play begins.
        headless.run_for(1.0);
        EXPECT_TRUE(layer->ib_started);
        // The box stays.
        EXPECT_NE(layer->child_named("csbnode_effect_node_ad_gift_box"), nullptr);
    }
}

TEST_F(LayerGameFlowTest, ARetryOpensThePreLevelDialogAndItsPlayWaitsTwoSeconds) {
    // No tag is set before the build, so the scene takes itself for a retry and not for a level
    // opened from the map.
    start({"111", "111", "111", "111"});
    manager.ii_count_fail_times_current_level = 4;
    build();
    EXPECT_TRUE(layer->ib_not_from_map);
    auto* select = layer->child_named(DialogSelect::node_name);
    ASSERT_NE(select, nullptr);
    // Keeps the dialog alive after it closes, so that is_closed can still be asked.
    plat::Handle<plat::Node> keep(select);
    layer->doDialogAction(select->as<DialogPub>(), DialogAction::SELECT_PLAY);
    EXPECT_TRUE(select->as<DialogPub>()->is_closed());
    // 1.95 s and then 2.05 s, on each side of the two seconds.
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
    // Selected but with none in stock, neither owned nor gained during play: this is the booster
    // that has to be refused.
    same.il_count = same.il_count_gaming = 0;
    same.ib_selected = true;
    build();
    headless.run_for(1.0 + 0.8 + 0.1);
    ASSERT_NE(layer->target_panel, nullptr);
    layer->of_show_target_end();
    // The second call stands for a panel that is closed by a tap and by its own timer. It must not
    // place or pay for anything again.
    layer->of_show_target_end();
    headless.run_for(3.0);
    EXPECT_EQ(traced("of_play_movie_tool_create"), 2);  // two bombs, no free colourless piece
    // Both selections are cleared, the refused one too, so neither carries over into the next
    // level.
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
    // Before play the touch is still taken, as the return value says, but it does not reach the
    // board.
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(traced("do_touch_apptype_2"), 0);
    // Sets the flags by hand in place of the start sequence, since only the gate in onTouchBegan
    // matters here.
    layer->ib_started = layer->ib_playing = true;
    screen().str_helping_magic = "hammer";
    CandyMagicOne& hammer = manager.magic->of_get_magic("hammer");
    hammer.il_count = 1;
    hammer.ib_selected = false;
    // The lesson asks for the hammer and one is in stock but not selected, so the touch is turned
    // away until the player arms it.
    EXPECT_FALSE(layer->onTouchBegan(touch));
    hammer.ib_selected = true;
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(traced("do_touch_apptype_2"), 1);
    // With no hammer left the lesson could never be finished. The next touch drops the demand and
    // goes through to the board, which would otherwise stay locked.
    hammer.il_count = hammer.il_count_gaming = 0;
    hammer.ib_selected = false;
    EXPECT_TRUE(layer->onTouchBegan(touch));
    EXPECT_EQ(screen().str_helping_magic, "");
    EXPECT_EQ(traced("do_touch_apptype_2"), 2);
}

TEST_F(LayerGameFlowTest, PauseOpensOnlyWhenEveryGateHolds) {
    // Each case starts from a level in which every gate is open and breaks just one of them. The
    // lambdas capture nothing, so they fit a plain function pointer.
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
             // The moves are zeroed too, so that the level counts as timed and the empty clock is
             // what closes the gate.
             m.il_moves_total = m.il_moves_left = 0;
             m.il_time_total = 20;
             m.il_time_left = 0;
         },
         false},
        {"tutorial", [](LayerGame&, CandyManager& m) { m.screen->ib_help = true; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new level for each case, so a gate broken by one case is whole again in the next.
        LayerGame& l = playing();
        c.set(l, manager);
        EXPECT_EQ(l.of_can_touch_button(), c.opens);
        // The recorder runs on over all the cases, so only the difference counts.
        const int pauses = java_calls("of_pause_game");
        const int dialogs = manager.ii_dialog_count;
        // Two back keys in a row. If the first did not stop play at once, the difference below
        // would be 2.
        headless.key_up(plat::key::back);
        headless.key_up(plat::key::backspace);  // the second finds play stopped
        EXPECT_EQ(java_calls("of_pause_game") - pauses, c.opens ? 1 : 0);
        EXPECT_EQ(manager.ii_dialog_count - dialogs, c.opens ? 1 : 0);
        if (c.opens) {
            EXPECT_FALSE(l.ib_playing);
            // Opening the pause stores the moves that are left at that moment.
            EXPECT_EQ(manager.il_left_snapshot, manager.il_moves_left);
        }
    }
}

// Every result of a dialog: the sender closes, the Java side resumes, then the code's reaction.
TEST_F(LayerGameFlowTest, DialogResults) {
    enum class After { stays, rebuilt, map };
    // The two refresh counts are those of the action itself. The one refresh that a rebuilt scene
    // makes for its own bars is added at the check. The playing value is compared only where the
    // scene stays.
    struct Case {
        DialogAction action;
        bool playing;
        int down_refresh;
        int up_refresh;
        After after;
    };
    // The last row casts the plain number 77 to the enum. It must still close the sender and
    // resume the Java side, and do nothing more.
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
        // The level is started from the list, since a restart needs the list to find the level
        // again.
        ASSERT_EQ(manager.of_start(0), 1);
        build();
        headless.run_for(0.1);
        LayerGame* l = layer;
        // Play is switched off first, so a true value afterwards can only come from the action.
        l->ib_playing = false;
        // Drops the entries of the build, so that the refresh counts hold just what the action
        // causes.
        plat::Trace::clear();
        auto* sender = DialogPub::make<DialogPause>(l, 100, l);
        plat::Handle<plat::Node> keep(sender);
        const int resumes = java_calls("of_resume_game");
        const int fails = java_calls("of_umeng_fail");
        // Taken after the sender was made, so it includes the sender and closing it shows as -1.
        // PAUSE_ASK_EXIT leaves the count level.
        const int dialogs = manager.ii_dialog_count;
        // Holds the old scene. If it were freed, a new scene might get the same address and the
        // comparison below would see no change.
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
        // After 0.2 s a rebuilt scene has already taken over, while on the way to the map the old
        // one is still running. The map is looked for after another second.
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
        // The handle is let go before the empty scene runs, or the old scene would live on. The
        // ticks let the scenes be destroyed, after which every dialog must have been counted out
        // again.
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
        // With no sender there is no dialog to close, and the action is carried out all the same.
        layer->doDialogAction(nullptr, action);
        headless.run_for(1.2);
        EXPECT_EQ(scene_name(), "LayerStageMap");
    }
}

TEST_F(LayerGameFlowTest, AContinueAddsMovesOrCappedSecondsAndAGoonBombNeedsAFreeCell) {
    LayerGame& l = playing();
    // Puts the level in the state of a player who ran out of moves: none left, play stopped and
    // the board busy. The continue has to undo all three.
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
    // With 5 of 20 seconds left the result is 20: the added seconds stop at the level's total.
    EXPECT_EQ(manager.il_time_left, 20);
    EXPECT_FALSE(l.panel_game->ib_time_over);

    // No cell takes a special: nothing changes.
    manager.str_tag = "goon_bomb";
    for (int r = 0; r < screen().ii_rows; ++r) {
        for (int c = 0; c < screen().ii_cols; ++c) cell(r, c).tool = 4;
    }
    // The count before the call, because the trace already holds the whole run up to here.
    const int movies = traced("of_play_movie_tool_create");
    l.doDialogAction(nullptr, DialogAction::GOON_DONE);
    EXPECT_EQ(traced("of_play_movie_tool_create"), movies);
    // The tag stays set, so a bomb that found no cell is not used up.
    EXPECT_EQ(manager.str_tag, "goon_bomb");
}

TEST_F(LayerGameFlowTest, TheTimerCountsDownToZeroOnceAndTheTrackerEverySecond) {
    LayerGame& l = playing();
    timed(20, 11);
    // The tracker has been counting since the level began, so only the growth from here on is
    // checked.
    const std::int64_t tracked = manager.track->il_time_used;
    // Eleven steps of the timer bring 11 to exactly 0, and reaching it ends play by itself.
    headless.run_for(11.0);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_FALSE(l.ib_playing);
    EXPECT_EQ(traced("do_finish_time"), 1);
    ASSERT_NE(l.panel_up->girl, nullptr);
    ASSERT_NE(l.panel_up->girl->current(), nullptr);
    // Only the beginning of the name is compared, so any of the girl's fear animations will do.
    EXPECT_EQ(l.panel_up->girl->current()->animation.rfind("fear_", 0), 0u);
    // Three more seconds must neither take the count below zero nor finish the level a second
    // time.
    headless.run_for(3.0);
    EXPECT_EQ(manager.il_time_left, 0);
    EXPECT_EQ(traced("do_finish_time"), 1);
    // 11 + 3 seconds: the tracker goes on counting after play has stopped.
    EXPECT_EQ(manager.track->il_time_used - tracked, 14);
}

TEST_F(LayerGameFlowTest, TapToContinueScoresTheBonusCells) {
    struct Case {
        // What is left when the player taps, and how many cells are scored for it. The flat points
        // come on top: 7000 for 7 moves, which is 1000 a move, and none for seconds.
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
        // The opening pass may have scored already, so the bonus is measured as a difference.
        const std::int64_t before = manager.target->il_score;
        l.on_tap_continue();
        EXPECT_TRUE(l.ib_tap_continue);
        // For 7 moves this is 7 times the bonus score plus 7000. For 10 seconds it is 4 times the
        // bonus score and nothing more.
        EXPECT_EQ(manager.target->il_score - before, c.cells * manager.target->il_bonus_tool_score + c.flat);
        EXPECT_EQ(traced("do_finish_dialog_show("), 1);
        // Emptied for the next round, which again expects a single entry.
        plat::Trace::clear();
    }
}

// Leaving with steps pending: nothing of the layer runs afterwards, open dialogs are counted
// closed.
TEST_F(LayerGameFlowTest, LeavingStopsEveryPendingStep) {
    // Both ways out are tried, into a new level scene and away from the level.
    for (bool rebuild : {true, false}) {
        SCOPED_TRACE(rebuild);
        manager.of_init_model("001");
        ASSERT_EQ(manager.of_start(0), 1);
        manager.str_tag = LayerStageMap::play_tag;
        build();
        headless.run_for(1.9);  // the goal panel is up, the placements wait
        LayerGame* l = layer;
        // Left open on purpose: no result is ever sent for it, so the leaving itself has to count
        // it out.
        DialogPub::make<DialogPause>(l, 100, l);
        l->do_close(rebuild);
        // Cleared after do_close, so anything found below was run by a step that outlived the
        // layer's leaving.
        plat::Trace::clear();
        headless.run_for(1.5);
        EXPECT_EQ(traced("do_clear"), 0);
        EXPECT_EQ(traced("do_help_next_points"), 0);
        // An empty scene takes the place of the last one, and two ticks let it be destroyed
        // together with the dialog.
        headless.director().run(plat::make<plat::Scene>());
        headless.tick();
        headless.tick();
        EXPECT_EQ(manager.ii_dialog_count, 0) << headless.scene()->children().size();
    }
}

}  // namespace
