#include "play/PanelGame.h"

#include <cassert>
#include <cstdio>

#include "core/PF.h"
#include "core/PFJava.h"
#include "platform/Actions.h"
#include "platform/Clock.h"
#include "platform/Trace.h"
#include "play/EffectGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

PanelGame::PanelGame(LayerGame* owner) : layer_game(owner), last_shake_time(plat::Clock::instance().now()) {
    of_init();
}

PanelGame::~PanelGame() {
    // A pending step or a delayed effect calls this panel or its effect player: stop them all
    // before either goes, whatever became of the owner's tree.
    if (board_node) board_node->cleanup();
    delete effect_game;
    effect_game = nullptr;
}

void PanelGame::of_init() {
    assert(g != nullptr && g->screen != nullptr && g->target != nullptr);
    of_init_back();
    // The effect player comes before the grid and the sprites: a chocolate cell's sprite plays
    // its overlay through it.
    effect_game = new EffectGame(board_node.get(), this);
    of_init_map();
    of_init_symbol();

    il_start_time = PFJava::of_get_time_seconds();
    const std::int64_t coins = g->magic != nullptr ? g->magic->pub_money1 : 0;
    AnalyticsPayload()
        .rush()
        .add(AnalyticsKey::LEVEL, g->il_level)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::BALANCE, coins)
        .send(AnalyticsEvent::LEVEL_START);
    PFJava::of_firebase_level_start_log(PF::tostring(g->il_level));
}

void PanelGame::do_unlock() {
    step_trace::entry("do_unlock");
    ib_busy = false;
}

void PanelGame::of_play_sound_post_do(std::string file) {
    step_trace::entry("of_play_sound_post_do", file);
    if (g != nullptr) g->play_sound(file);
}

void PanelGame::do_clear_factory_create_end_one() {
    step_trace::entry("do_clear_factory_create_end_one");
    if (il_pending_flights > 0) --il_pending_flights;
}

void PanelGame::of_run_delayed(double seconds, const char* name, std::function<void()> fn) {
    if (plat::Trace::on()) {
        char text[48];
        std::snprintf(text, sizeof text, "+%.3f ", seconds);
        plat::Trace::record(text + std::string(name));
    }
    if (!board_node) return;
    board_node->run_action(plat::action::sequence({plat::action::delay(seconds), plat::action::call(std::move(fn))}));
}
