// The board panel's construction, its level-start events, the delayed step and teardown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PanelFixture.h"
#include "PanelGameProbe.h"
#include "platform/Actions.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "play/EffectGame.h"
#include "state/CandyMagic.h"
#include "state/CandyRushLv.h"

namespace {
using Args = std::vector<plat::JavaArg>;

// Keeps a 3 x 3 level running with a fixed Java time and user, so a test only has to call build()
// to get its panel. Whatever the panel reads while it is built, such as the clock, the money or
// the rush window, must be set before that call.
class PanelGameTest : public PanelTest {
protected:
    PanelGameTest() {
        // The panel takes this value as il_start_time. It also lies 123 seconds inside the rush
        // window set by the second test, which turns that event's M from 0 to 1.
        java.define("of_get_current_time_seconds", "()J", plat::JavaValue(std::int64_t{1'700'000'123}));
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
        start({"111", "111", "111"});
    }
    std::vector<std::string> payloads(const std::string& id) const {
        std::vector<std::string> out;
        for (const auto& call : java.calls()) {
            // The name is compared first, so the arguments are read as strings for this one call
            // only; std::get throws on an argument of another type.
            if (call.name == "of_PemuAnalysis_more_log" && std::get<std::string>(call.args[0]) == id) {
                out.push_back(std::get<std::string>(call.args[1]));
            }
        }
        return out;
    }
    std::vector<std::string> trace_texts() const {
        std::vector<std::string> out;
        for (const auto& e : plat::Trace::entries()) out.push_back(e.text);
        return out;
    }
};

TEST_F(PanelGameTest, ConstructionSetsTheDefaultsAndSendsTheLevelStart) {
    plat::Clock::instance().set_micros(2'500'000);
    manager.magic->pub_money1 = 321;
    PanelGame& panel = build();

    EXPECT_EQ(panel.layer_game, layer);
    EXPECT_EQ(panel.touch_start, (plat::Pt{-1, -1}));
    EXPECT_EQ(panel.ii_gift_reward, -1);
    EXPECT_FALSE(panel.ib_busy || panel.ib_won || panel.ib_time_over || panel.ib_win_started || panel.ib_result_shown);
    EXPECT_EQ(panel.il_pending_flights, 0);
    EXPECT_TRUE(panel.selected_cells.empty() && panel.shuffle_pairs.empty());
    EXPECT_DOUBLE_EQ(panel.last_shake_time, 2.5);
    EXPECT_EQ(panel.il_start_time, 1'700'000'123);
    ASSERT_NE(panel.effect_game, nullptr);
    EXPECT_EQ(panel.effect_game->effect_root, panel.board_node.get());
    EXPECT_EQ(panel.effect_game->panel_game, &panel);
    EXPECT_EQ(panel.effect_game->ii_burst_count, 0);
    EXPECT_EQ(panel.board_node->parent(), layer);

    // Comparing the whole list also shows that the event went out exactly once since the fixture
    // was built. A carries the 321 set above.
    EXPECT_EQ(payloads("T08"), std::vector<std::string>{"U:u7;M:0;G:1;I:1;A:321"});
    std::vector<std::string> logs;
    for (const auto& call : java.calls()) {
        if (call.name == "of_firebase_level_start_log") logs.push_back(std::get<std::string>(call.args[0]));
    }
    EXPECT_EQ(logs, std::vector<std::string>{"1"});
}

TEST_F(PanelGameTest, TheStartEventCarriesABlankUserWithoutTheMethodAndTheRushFlag) {
    // The constructor has already defined the method, so it is taken away again before build();
    // the event then carries a single space as its user.
    java.undefine("of_get_guid_current", "()Ljava/lang/String;");
    manager.rush_lv->time_begin = 1'700'000'000;
    manager.rush_lv->time_end = 1'700'100'000;
    build();
    EXPECT_EQ(payloads("T08"), std::vector<std::string>{"U: ;M:1;G:1;I:1;A:1000"});
}

TEST_F(PanelGameTest, DelayedStepsRunOnceAtTheirTickWithCopiedArguments) {
    PanelGame& panel = build();
    // The bonus step stops at its first line once tap-to-continue was pressed.
    layer->ib_tap_continue = true;
    // Turned on after build(), so that only the steps below are recorded. Scheduling leaves a line
    // with "+" and the delay; running leaves a second one with the arguments.
    plat::Trace::set_on(true);
    const std::int64_t t0 = plat::Clock::instance().micros();
    std::vector<CellPoint> cells{{1, 2, 0}};
    std::string sound = "music/sound_create.mp3";
    PanelGameProbe::delay_call(panel, 0, "do_unlock", &PanelGame::do_unlock);
    PanelGameProbe::delay_call(panel, 0.001, "do_finish_succ_step2", &PanelGame::do_finish_succ_step2, cells, 0.5f);
    PanelGameProbe::delay_call(panel, 0.1, "of_play_sound_post_do", &PanelGame::of_play_sound_post_do, sound);
    // Both originals change before any step has run. The lines traced later still show [1,2] and
    // the old path, so the panel must hold its own copies.
    cells.clear();
    sound = "changed";
    EXPECT_EQ(trace_texts(), (std::vector<std::string>{"+0.000 do_unlock", "+0.001 do_finish_succ_step2",
                                                       "+0.100 of_play_sound_post_do"}));

    // Steps start at the next tick; a delay ends on the first tick whose time reaches it.
    plat::Trace::clear();
    // A tick is 1/60 s, about 0.017 s, so the delays of 0 and 0.001 s both end here, in the order
    // of their scheduling.
    headless.tick();
    EXPECT_EQ(trace_texts(), (std::vector<std::string>{"do_unlock()", "do_finish_succ_step2([1,2], 0.5)"}));
    plat::Trace::clear();
    // After tick 5 the time is 5/60 = 0.083 s, still short of 0.1 s.
    for (int i = 2; i <= 5; ++i) headless.tick();
    EXPECT_TRUE(plat::Trace::entries().empty());
    headless.tick();  // 6 x 1/60 s >= 0.1 s
    ASSERT_EQ(trace_texts(), std::vector<std::string>{"of_play_sound_post_do(\"music/sound_create.mp3\")"});
    EXPECT_EQ(plat::Trace::entries()[0].micros - t0, 6 * headless.director().frame_interval_micros());
    // Another second, ten times the delay, would expose a step that repeats.
    headless.run_for(1);
    EXPECT_EQ(plat::Trace::entries().size(), 1u);
}

TEST_F(PanelGameTest, NothingTracesWhileTheTraceIsOff) {
    PanelGame& panel = build();
    PanelGameProbe::delay_call(panel, 0, "do_unlock", &PanelGame::do_unlock);
    headless.tick();
    EXPECT_TRUE(plat::Trace::entries().empty());
}

TEST_F(PanelGameTest, UnlockAndGiftLandingsChangeTheirFields) {
    PanelGame& panel = build();
    panel.ib_busy = true;
    PanelGameProbe::delay_call(panel, 0.1, "do_unlock", &PanelGame::do_unlock);
    headless.run_for(0.05);
    EXPECT_TRUE(panel.ib_busy);
    headless.run_for(0.06);
    EXPECT_FALSE(panel.ib_busy);

    panel.il_pending_flights = 1;
    // Two landings are reported for one pending flight: the second finds the count at 0 and must
    // not take it to -1.
    panel.do_clear_factory_create_end_one();
    panel.do_clear_factory_create_end_one();
    EXPECT_EQ(panel.il_pending_flights, 0);
}

// Pending steps and delayed effects hold the panel and its effect player by plain pointer:
// none may run once the panel is gone, whichever goes first.
TEST_F(PanelGameTest, NoPendingStepRunsAfterThePanelIsDeleted) {
    for (const bool scene_first : {true, false}) {
        SCOPED_TRACE(scene_first ? "the scene leaves first" : "the panel is deleted first");
        PanelGame& panel = build();
        plat::Trace::set_on(true);
        PanelGameProbe::delay_call(panel, 0.1, "do_unlock", &PanelGame::do_unlock);
        // Both delayed calls below capture this plain pointer, one from the board's root and one
        // from the clipped grid. An action that outlived the panel would therefore use a deleted
        // player.
        EffectGame* effects = panel.effect_game;
        panel.board_node->run_action(plat::action::sequence(
            {plat::action::delay(0.1), plat::action::call([effects] { effects->of_play_movie_bomb(1, 1); })}));
        panel.layer_symbol_clip->run_action(plat::action::sequence(
            {plat::action::delay(0.1), plat::action::call([effects] { effects->of_play_movie_bomb(2, 2); })}));
        if (scene_first) {
            headless.director().replace(plat::make<plat::Scene>());
        } else {
            delete layer->panel_game;
            // The layer stays alive in this round, so its pointer is cleared to keep it from
            // reaching the deleted panel.
            layer->panel_game = nullptr;
        }
        // Drops the line left by the scheduling, so that any entry found after the run comes from
        // a step that ran too late.
        plat::Trace::clear();
        headless.run_for(0.5);
        EXPECT_TRUE(plat::Trace::entries().empty()) << plat::Trace::text();
        plat::Trace::set_on(false);
    }
}
}  // namespace
