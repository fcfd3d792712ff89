// The level's end on the board: the bonus of a won level (specials fired, moves or seconds
// left turned into line pieces), the one result hand-over for both outcomes and the level-end
// event.
#include <algorithm>
#include <cstdlib>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"
#include "state/CandyStagePoint.h"

namespace {
// The stage entry of the running level, null when the level list has none.
CandyStagePoint* stage_entry() {
    // Levels count from 1, so level 1 reads index 0. The test against 1 comes before the cast,
    // because a level of 0 or less would otherwise become a huge index.
    if (g->stage == nullptr || g->il_level < 1 || static_cast<std::size_t>(g->il_level) > g->stage->stages.size()) {
        return nullptr;
    }
    return &g->stage->stages[static_cast<std::size_t>(g->il_level - 1)];
}
}  // namespace

// Runs in two phases told apart by ib_bonus_started. The first call announces the win and
// schedules this same method. The next one flags the active specials and turns what is left into
// pieces, through do_finish_succ_step2, or goes straight to of_finish_succ_next when there is
// nothing to turn.
void PanelGame::do_finish_succ() {
    step_trace::entry("do_finish_succ");
    layer_game->ib_playing = false;
    CandyScreen& screen = *g->screen;
    if (!ib_bonus_started) {
        layer_game->panel_up->of_play_girl_succ();
        ib_win_started = ib_bonus_started = true;
        const bool no_move_left = g->il_time_total > 0 || g->il_moves_left < 1;
        if (no_move_left && screen.of_get_finish_succ_tool_active().empty()) {
            const plat::Extent visible = plat::Director::instance().visible_size();
            PUI::of_create_movie_by_csb_once(layer_game, "vekt_ui_csb/effect_ui_word_succ.csb", visible.width / 2,
                                             visible.height / 2, 9, g->scale);
            g->play_sound("music/sound_msg_in.mp3");
        } else {
            // Reached when an active special waits on the board or an untimed level still has
            // moves.
            layer_game->of_play_msg_bonus_time();
        }
        of_delay_call(2, "do_finish_succ", &PanelGame::do_finish_succ);
        g->target->il_clear_passes = 0;
        // Taken before the bonus spends the remainder; later the counters stand at zero and the
        // full total would be reported. With 25 moves and 6 left it reports 19; a timed level
        // reports seconds in the same way.
        const std::int64_t used =
            g->il_time_total > 0 ? g->il_time_total - g->il_time_left : g->il_moves_total - g->il_moves_left;
        PFJava::of_static_call_umeng_succ(g->il_level, used);
        PFJava::of_banner();
        return;
    }
    for (const CellPoint& p : screen.of_get_finish_succ_tool_active()) {
        if (!screen.is_on_board(p.row, p.col)) continue;
        CandyCell* cell = screen.cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
        // Only playable colours 0 to 8 holding a special 1 to 7 are flagged. The loop clears
        // nothing itself: that waits for of_finish_succ_next.
        if (cell == nullptr || cell->symbol < 0 || cell->symbol > 8 || cell->tool < 1 || cell->tool > 7) continue;
        cell->ib_activated = true;
        of_init_symbol_single(p.row, p.col);
    }
    const bool timed = g->il_time_total > 0;
    if ((!timed && g->il_moves_left > 0) || (timed && g->il_time_left > 0)) {
        // One piece for each 3 seconds, rounded up: 9 seconds give 3 pieces and 10 give 4. This
        // must match the 3 seconds that do_finish_succ_refresh_tool_create_one takes off per
        // piece.
        const std::int64_t n = timed ? (g->il_time_left + 2) / 3 : g->il_moves_left;
        std::vector<CellPoint> cells = screen.of_get_finish_succ_tool_create(static_cast<int>(n));
        if (!cells.empty()) {
            do_finish_succ_step2(cells, 0.3f);
            return;
        }
        // With no cell to receive a piece, the leftover moves are dropped and the panel shows the
        // new count before the win goes on.
        g->il_moves_left = 0;
        layer_game->panel_up->of_refresh_base();
    }
    of_finish_succ_next();
}

// The common way out of the bonus. As long as do_clear_auto reports something to clear, a normal
// clear pass follows; with nothing to clear, or no clear object, the result is scheduled instead.
void PanelGame::of_finish_succ_next() {
    if (g->screen->clear != nullptr && g->screen->clear->do_clear_auto() > 0) {
        of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ClearAction::ACTION_NORMAL);
    } else {
        of_delay_call(0.1, "do_finish_dialog_show", &PanelGame::do_finish_dialog_show);
    }
}

// Places one piece per call and passes the shortened list on to its own delayed call. The first
// piece comes at once, the second after 0.3, the third after 0.24, each wait being 0.8 of the one
// before but never under 0.03.
void PanelGame::do_finish_succ_step2(std::vector<CellPoint> cells, float delay) {
    step_trace::entry("do_finish_succ_step2", cells, delay);
    // Once ib_tap_continue is set the chain stops here: the remaining cells stay as they are, and
    // this method neither zeroes the counters nor calls of_finish_succ_next.
    if (layer_game->ib_tap_continue) return;
    if (!cells.empty()) {
        const CellPoint p = cells.front();
        cells.erase(cells.begin());
        if (g->screen->is_on_board(p.row, p.col)) do_finish_succ_refresh_tool_create_one(p.row, p.col);
        if (!cells.empty()) {
            of_delay_call(delay, "do_finish_succ_step2", &PanelGame::do_finish_succ_step2, cells,
                          std::max(0.03f, delay * 0.8f));
            return;
        }
    }
    // A cell that refuses a piece spends nothing, so a remainder can survive the chain; it is
    // dropped here.
    g->il_moves_left = 0;
    g->il_time_left = 0;
    layer_game->panel_up->of_refresh_base();
    g->target->il_cascades = 0;
    g->target->il_clear_passes = 0;
    of_finish_succ_next();
}

float PanelGame::do_finish_succ_refresh_tool_create_one(int row, int col) {
    if (!g->screen->is_on_board(row, col)) return 0;
    CandyCell* cell = g->screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell == nullptr || !cell->can_create_tool()) return 0;
    // Gives 1 or 2, the two line specials, with about equal chance.
    cell->tool = std::rand() % 2 + 1;
    cell->ib_activated = true;
    if (g->il_moves_left > 0) --g->il_moves_left;
    // Clamped at zero because the last piece may stand for less than 3 seconds: 10 seconds go 7,
    // 4, 1, 0.
    if (g->il_time_left > 0) g->il_time_left = std::max<std::int64_t>(0, g->il_time_left - 3);
    layer_game->panel_up->of_refresh_base();
    g->target->of_add_score(g->target->il_bonus_tool_score);
    return layer_game->panel_up->of_play_moves_left_arrow(row, col);
}

// Takes both outcomes, and ib_result_shown lets only the first call through. Without it a repeated
// call could use a second life or report and store the result again.
void PanelGame::do_finish_dialog_show() {
    step_trace::entry("do_finish_dialog_show");
    if (ib_result_shown) return;
    ib_result_shown = true;
    CandyTarget& target = *g->target;
    const std::int64_t level = g->il_level;
    CandyStagePoint* entry = stage_entry();
    if (!target.is_passed()) {
        // Model "002" reports its losses in a separate number range: level 12 goes out as 9012.
        PFJava::of_static_call_umeng_fail(g->str_model == "002" ? level + 9000 : level);
        // The code depends on how often do_finish_fail_ask_goon opened the continue offer: 131
        // from the second offer on, else 103.
        g->of_track_level(g->ii_goon_count >= 2 ? 131 : 103, 0);
        g->play_sound("music/sound_gameover.mp3");
        if (g->magic != nullptr) {
            g->magic->of_use_life_do();
            // A failed save is only logged, so the player still gets the result panel.
            if (!g->magic->of_save()) plat::log("level", "economy not stored after the loss");
        }
        do_finish_dialog_show_ui();
        return;
    }
    // Must be read before the best score is stored below, since a stored score of 0 is what marks
    // a level as not yet passed.
    const bool first_pass = entry != nullptr && entry->il_score == 0;
    if (first_pass) {
        for (std::int64_t marked : {5, 15, 20, 31, 99, 156}) {
            if (level != marked) continue;
            PFJava::of_appflyer_level_log("af_level_" + PF::tostring(level));
            PFJava::of_firebase_achievement_log(PF::tostring(level));
        }
        if (level == 35) AnalyticsPayload::send_one(AnalyticsEvent::LEVEL35_FIRST, AnalyticsPayload::of_user_id());
    }
    // A pass is worth at least one star, and this has to be settled before the stars are compared
    // and stored.
    target.il_stars = std::max<std::int64_t>(target.il_stars, 1);
    g->of_open_next();
    if (entry != nullptr) {
        // Counts only the improvement, so it comes before the entry is overwritten. With 1 star
        // stored and 3 won it gives 2; with 3 stored and 2 won it gives 0, not -1.
        g->ii_new_stars = static_cast<std::int32_t>(std::max<std::int64_t>(0, target.il_stars - entry->il_stars));
        entry->il_stars = std::max(entry->il_stars, target.il_stars);
        entry->il_score = std::max(entry->il_score, target.il_score_best);
        g->stage->of_save_stage();
    } else {
        plat::log("level", "no stage entry for level " + PF::tostring(level));
    }
    g->play_sound("music/sound_succ.mp3");
    PFJava::of_static_call_submit_score(0, level, false);
    g->of_pub_cal_date_used(level);
    PFJava::of_static_call_pubfun_void("of_pause_game");
    layer_game->of_play_msg_win_complete();
    // With ib_tap_continue set the board fades out and the panel follows sooner, after 0.8 instead
    // of 2.8.
    if (layer_game->ib_tap_continue) {
        board_node->run_action(plat::action::fade_to(1.0, 0));
        of_delay_call(0.8, "do_finish_dialog_show_ui", &PanelGame::do_finish_dialog_show_ui);
    } else {
        of_delay_call(2.8, "do_finish_dialog_show_ui", &PanelGame::do_finish_dialog_show_ui);
    }
}

// A loss calls this directly, a win through the delayed call. The board is not destroyed but slid
// right by twice the visible width at its own height, leaving the screen to the finish panel.
void PanelGame::do_finish_dialog_show_ui() {
    step_trace::entry("do_finish_dialog_show_ui");
    layer_game->panel_finish = new PanelFinish(layer_game);
    if (layer_game->panel_down->root_node != nullptr) layer_game->panel_down->root_node->set_visible(false);
    const plat::Extent visible = plat::Director::instance().visible_size();
    board_node->run_action(plat::action::move_to(0.1, {2 * visible.width, board_node->position().y}));
    g->play_sound("music/sound_msg_out.mp3");
    of_game_end_call_PemuAnalysis();
}

void PanelGame::of_game_end_call_PemuAnalysis() {
    step_trace::entry("of_game_end_call_PemuAnalysis");
    const CandyTarget& target = *g->target;
    const CandyStagePoint* entry = stage_entry();
    // Read the values, not the key names: EXTRA carries the time since il_start_time, SECONDS the
    // moves used, SOURCE the score and CHANGE the stars. IN_LEVEL is 1 only when a stage entry
    // exists with fewer than two plays.
    AnalyticsPayload()
        .rush()
        .add(AnalyticsKey::LEVEL, g->il_level)
        .add(AnalyticsKey::EXTRA, PFJava::of_get_time_seconds() - il_start_time)
        .add(AnalyticsKey::SECONDS, g->il_moves_used)
        .add(AnalyticsKey::PASSED, target.is_passed() ? 1 : 0)
        .add(AnalyticsKey::SOURCE, target.il_score)
        .add(AnalyticsKey::CHANGE, target.il_stars)
        .add(AnalyticsKey::IN_LEVEL, entry != nullptr && entry->il_play_count < 2 ? 1 : 0)
        .add(AnalyticsKey::ITEM, static_cast<std::int64_t>(target.il_magic_used))
        .send(AnalyticsEvent::LEVEL_END);
    PFJava::of_firebase_level_end_log(PF::tostring(g->il_level));
}
