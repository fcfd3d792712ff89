// The end of a fall: landing, after-fall actions, the cascade and the board phases in their
// fixed order, then the win or the end-of-move checks; and the loss and the time-out.
#include <algorithm>
#include <string>
#include <vector>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/RecordNames.h"
#include "level/LayerGame.h"
#include "level/PanelUp.h"
#include "platform/Actions.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {
bool is_climber(const CandyCell& c) {
    return c.map_state == 1 && c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_BUG && c.move_stone_level == 1;
}

// A board phase that acted, for the trace: "phase(\"wind\")".
void acted(const char* phase) { step_trace::entry("phase", phase); }
}  // namespace

// Runs the phases after a fall in a fixed order. A phase that needs a new clear pass schedules it
// and returns, so later phases are reached only when the earlier ones have nothing left to clear.
// With all of them quiet, the move ends in a win or in do_finish_down.
void PanelGame::do_down_step2() {
    step_trace::entry("do_down_step2");
    CandyScreen& screen = *g->screen;
    CandyTarget& target = *g->target;
    for (const auto& line : candy_sprites) {
        for (const SpriteCandy* sprite : line) {
            // One sprite still falling is enough to try again in 0.05 seconds; until all have
            // landed no phase runs.
            if (sprite != nullptr && sprite->ib_falling) {
                of_delay_call(0.05, "do_down_step2", &PanelGame::do_down_step2);
                return;
            }
        }
    }
    if (!screen.tool_needings.empty() && do_tool_need_doing(true) != 0) {
        of_delay_call(1.0, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    for (auto& line : screen.cells) {
        for (CandyCell* cell : line) cell->ib_clearable = true;
    }
    // Counted once per landing that gets this far, not on each poll above.
    ++target.il_cascades;
    if (screen.clear->do_clear_auto() > 0) {
        of_delay_call(0.1, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    if (!ib_phase_color2) {
        // Set before the work, so the phase is spent even if no cell changes colour. The wind and
        // road flags work the same way.
        ib_phase_color2 = true;
        bool changed = false;
        // The flag makes each redraw swap the two colours with a shrink and a grow; a piece left
        // unredrawn would show its old colour.
        ib_color2_animate = true;
        for (int r = 0; r < screen.ii_rows; ++r) {
            for (int c = 0; c < screen.ii_cols; ++c) {
                if (screen.cells[r][c]->do_color2() == 0) continue;
                changed = true;
                of_init_symbol_single(r, c);
            }
        }
        ib_color2_animate = false;
        if (changed) acted("colour change");
        // A colour change that makes no match does not return; the wind phase follows in the same
        // call.
        if (changed && screen.clear->do_clear_auto() > 0) {
            of_delay_call(0.7, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
            return;
        }
    }
    if (!ib_phase_wind) {
        ib_phase_wind = true;
        // Wind needs no search for matches, because do_down_deal_wind has written its hits into
        // the clear records itself.
        if (do_down_deal_wind()) {
            acted("wind");
            of_delay_call(0.8, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
            return;
        }
    }
    if (!ib_phase_road) {
        ib_phase_road = true;
        const bool moved = do_down_deal_road();
        if (moved) acted("roads");
        if (moved && screen.clear->do_clear_auto() > 0) {
            of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
            return;
        }
    }
    if (do_tool_need_ending() == 1) {
        acted("wheel endings");
        return;
    }
    // The wait of 1.5 seconds outlasts the stone's exit of 1 second.
    if (of_bigstone_check_and_clear()) {
        acted("big stones");
        of_delay_call(1.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    if (screen.of_reset_mushroom_state()) {
        acted("mushrooms");
        of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    if (screen.of_reset_pie_bomb_state()) {
        acted("pie bombs");
        // Schedules the next do_clear itself, so nothing is scheduled here.
        do_tool_need_ending_pie_bomb();
        return;
    }
    // The counter goes back to 0 only when a chocolate has really grown. If no cell is found it
    // stays, and the next landing tries again. Growth does not start a clear pass, so the phases
    // below still run.
    if (ii_moves_since_chocolate > 0) {
        const CellPoint p = screen.of_get_chocolate_position(ii_move_parity % 2 == 0);
        if (screen.is_on_board(p.row, p.col) && screen.cells[p.row][p.col]->map_state == 1) {
            CandyCell& cell = *screen.cells[p.row][p.col];
            cell.symbol = SYMBOL_CHOCOLATE;
            cell.chocolate_level = 1;
            ii_moves_since_chocolate = 0;
            acted("chocolate growth");
            of_init_symbol_single(p.row, p.col);
            g->play_sound("music/sound_create_chocolate.mp3");
        }
    }
    // Unlike the other phases, this flag is set only when a bug has moved, and do_finish_down
    // reads it to tell an escape. ii_moves_done is still 0 until do_finish_down has run once, so
    // bugs do not climb at the first settling.
    if (!ib_phase_bug && ii_moves_done > 0 && do_down_deal_bug_up()) {
        ib_phase_bug = true;
        acted("bugs");
        if (screen.clear->do_clear_auto() > 0) {
            of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
            return;
        }
    }
    // The request stays pending until pieces were really created, so a failed try is repeated
    // after a later fall.
    if (ib_gift_tools_pending && do_down_deal_video_gift_create()) {
        ib_gift_tools_pending = false;
        acted("gift pieces");
        screen.clear->do_clear_auto();
        ii_gift_reward = -1;
        of_delay_call(1.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    bool opened = false;
    for (int r = 0; r < screen.ii_rows; ++r) {
        // The call stands left of the || on purpose: the other way round, the first opened
        // covering would short-circuit the rest and leave them closed for this pass.
        for (int c = 0; c < screen.ii_cols; ++c) opened = of_covering_check_and_clear_single(r, c) || opened;
    }
    if (opened) {
        acted("coverings");
        do_clear_restore_symbol();
        of_delay_call(1.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return;
    }
    of_reset_zorder();
    // A board already won comes here again after each further fall and goes straight back to
    // do_finish_succ, without taking the snapshot twice.
    if (ib_won) {
        do_finish_succ();
    } else if (target.is_passed()) {
        ib_won = true;
        screen.ib_finish = true;
        // With a move limit the moves left are kept, otherwise the seconds left: 5 of 20 moves
        // left stores 5.
        g->il_left_snapshot = g->il_moves_total >= 1 ? g->il_moves_left : g->il_time_left;
        target.il_cascades = 0;
        do_finish_succ();
    } else {
        do_finish_down();
    }
    do_finish_down_reset_combine_flag();
    do_finish_down_reset_combo_tool_partical();
}

// Closes a move that did not win. The order is: no move left, escaped bug, timer countdown, lotus
// growth, then the losses. ib_busy is released only in the last two branches, when play goes on or
// time is checked; the other exits leave it as it was.
void PanelGame::do_finish_down() {
    step_trace::entry("do_finish_down");
    CandyScreen& screen = *g->screen;
    CandyTarget& target = *g->target;
    ++ii_moves_done;
    ii_auto_shuffles = 0;
    // This return comes before the countdown, so a board without moves costs no timer a step.
    if (!screen.clear->is_have_move()) {
        g->of_track_level(170, 0);
        of_delay_call(1.0, "do_finish_down_reset_screen_array", &PanelGame::do_finish_down_reset_screen_array, false);
        return;
    }
    // The first call raises ii_moves_done to 1, so escapes and countdowns start with the second.
    if (ii_moves_done > 1) {
        // do_down_deal_bug_up refuses to move any bug while one is failing, which leaves
        // ib_phase_bug false. A flag already set means the bugs have climbed, and the loss is not
        // declared now.
        if (!ib_phase_bug && !screen.of_get_bug_up_failing().empty()) {
            acted("bug escape");
            do_finish_fail(FAIL_BUG_ESCAPE);
            return;
        }
        bool counted = false;
        for (int r = 0; r < screen.ii_rows; ++r) {
            for (int c = 0; c < screen.ii_cols; ++c) {
                CandyCell& cell = *screen.cells[r][c];
                if (cell.map_state != 1 || cell.symbol < 0 || cell.symbol > 7 || cell.tool != TOOL_TIMER_BOMB ||
                    cell.ib_timer_fresh) {
                    continue;
                }
                // Held at 0, the value that the loss check further down looks for.
                cell.bomb_timer = std::max(cell.bomb_timer - 1, 0);
                counted = true;
                of_init_symbol_single(r, c);
            }
        }
        if (counted) acted("timer countdown");
        // Cleared on the whole board after the countdown, so a fresh bomb with 5 keeps 5 this time
        // and drops to 4 at the next one.
        for (auto& line : screen.cells) {
            for (CandyCell* cell : line) cell->ib_timer_fresh = false;
        }
    }
    bool grew = false;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (!cell.is_lotus()) continue;
            // A level 1 lotus grows only if its mark is still 1 from the call before. With any
            // other value it misses this turn, and the line after the block sets the mark for the
            // next.
            if (cell.lotus_touched == 1 && cell.stone_level == 1) {
                cell.stone_level = 2;
                grew = true;
                of_init_symbol_single(r, c);
            }
            cell.lotus_touched = 1;
        }
    }
    if (grew) acted("lotus");
    const std::vector<CellPoint> zero = screen.of_get_bomb_timer_zero_position();
    // Tested before the move limit, so a bomb that runs out on the last move is reported as the
    // bomb's loss.
    if (!zero.empty()) {
        do_finish_fail(FAIL_BOMB_TIMER);
        for (const CellPoint& p : zero) effect_game->of_play_movie_bomb_timer_exp(p.row, p.col);
        g->play_sound("music/sound_tool_bomb.mp3");
    } else if (g->il_moves_total >= 1 && g->il_moves_left <= 0) {
        do_finish_fail(FAIL_MOVES_OUT);
    } else if (g->il_time_total <= 0 || g->il_time_left > 0) {
        if ((target.il_move_score >= 15001 || target.il_move_cleared > 30 || target.il_clear_passes > 3) &&
            layer_game != nullptr) {
            layer_game->of_play_msg_rand();
        }
        ib_busy = false;
    } else {
        // Released before the call, since do_finish_time would otherwise find the board busy and
        // poll.
        ib_busy = false;
        do_finish_time();
    }
}

// Reports and counts a loss, then schedules what the player sees next. It does not touch ib_busy.
void PanelGame::do_finish_fail(GameFailReason reason) {
    step_trace::entry("do_finish_fail", reason);
    static constexpr int codes[] = {174, 175, 171, 172};
    // The reason is used as an index, so every reason except FAIL_BUG_ESCAPE must lie in 0 to 3
    // and keep the order of this table.
    if (reason != FAIL_BUG_ESCAPE) g->of_track_level(codes[reason], 0);
    PFJava::of_static_call_umeng_fail(g->il_level);
    if (reason != FAIL_BUG_ESCAPE) {
        if (layer_game != nullptr) {
            if (reason == FAIL_NO_WAY) layer_game->of_play_msg_fail_no_way();
            if (layer_game->panel_up != nullptr) layer_game->panel_up->of_play_girl_fail_general();
        }
        g->of_track_level(173, 0);
    }
    // Raised in memory first, so the count holds for this session even if the record cannot be
    // stored.
    ++g->ii_count_fail_times_current_level;
    if (!PF::save_string(record_names::fail_count, PF::tostring(g->ii_count_fail_times_current_level))) {
        plat::log("PanelGame", std::string("record ") + record_names::fail_count + " not stored; play goes on");
    }
    switch (reason) {
        case FAIL_MOVES_OUT:
        case FAIL_TIME_OUT:
            of_delay_call(0.3, "do_finish_fail_ask_goon", &PanelGame::do_finish_fail_ask_goon, reason);
            break;
        // A board with no way on goes straight to the closing dialog, without the offer to
        // continue that the other reasons get.
        case FAIL_NO_WAY:
            of_delay_call(3.0, "do_finish_dialog_show", &PanelGame::do_finish_dialog_show);
            break;
        default:
            of_delay_call(1.0, "do_finish_fail_ask_goon", &PanelGame::do_finish_fail_ask_goon, reason);
            break;
    }
}

// Ends a timed level once the board is idle, polling every 0.2 seconds until then. ib_time_over
// lets the ending run only once, and also stops a poll that is still waiting.
void PanelGame::do_finish_time() {
    step_trace::entry("do_finish_time");
    if (ib_busy && !ib_time_over) {
        of_delay_call(0.2, "do_finish_time", &PanelGame::do_finish_time);
        return;
    }
    if (ib_time_over) return;
    // A continue that added seconds while this poll waited leaves the level running.
    if (g->il_time_left >= 1) return;
    ib_time_over = true;
    if (ib_won) return;
    g->play_sound("music/sound_time_over.mp3");
    // A target reached by the time the clock ends still counts as a win.
    if (g->target->is_passed()) {
        ib_won = true;
        do_finish_succ();
    } else {
        do_finish_fail(FAIL_TIME_OUT);
    }
}

// Pairs each blowing cell with a new one by index: the old falls back to wind_state 1, the new
// gets 2 and a REASON_WIND record for the coming do_clear. With three sources and two targets, the
// third only calms down. The result tells whether there was any source.
bool PanelGame::do_down_deal_wind() {
    CandyScreen& screen = *g->screen;
    const std::vector<CellPoint> from = screen.of_get_wind_from_positions();
    const std::vector<CellPoint> to = screen.of_get_wind_to_positions(static_cast<int>(from.size()));
    for (std::size_t i = 0; i < from.size(); ++i) {
        const CellPoint& f = from[i];
        const bool on_board = screen.is_on_board(f.row, f.col);
        if (on_board && screen.cells[f.row][f.col]->wind_state == 2) {
            screen.cells[f.row][f.col]->wind_state = 1;
            of_reset_wind_single(f.row, f.col);
        }
        if (i >= to.size() || !screen.is_on_board(to[i].row, to[i].col)) continue;
        const int r = to[i].row;
        const int c = to[i].col;
        CandyCell& cell = *screen.cells[r][c];
        if (cell.map_state != 1) continue;
        cell.wind_state = 2;
        screen.clear_records[r][c].reasons.push_back(REASON_WIND);
        of_reset_wind_single(r, c);
        if (!of_in_tables(r, c)) continue;
        if (plat::Sprite* broken = wind_sprites[r][c]) {
            // Hidden for 0.5 seconds, so it reappears after the spinning sprite has landed at 0.3.
            broken->set_visible(false);
            broken->run_action(act::sequence({act::delay(0.5), act::show()}));
        }
        if (plat::Sprite* spin = wind_spin_sprites[r][c]) {
            // A source off the board gives no cell centre, so the flight starts half a cell
            // outside the origin corner.
            const plat::Pt start = on_board ? of_cell_centre(f.row, f.col) : plat::Pt{-0.5f * cell_width, -0.5f * cell_height};
            // Read before the sprite is moved to the start, as its present place is the goal.
            const plat::Pt end = spin->position();
            spin->set_position(start);
            spin->run_action(act::move_to(0.3, end));
        }
    }
    return !from.empty();
}

// Marks each cell that is ready to burst in the clear records, then lets do_clear act on the marks
// 0.3 seconds later.
void PanelGame::do_tool_need_ending_pie_bomb() {
    step_trace::entry("do_tool_need_ending_pie_bomb");
    CandyScreen& screen = *g->screen;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            const CandyCell& cell = *screen.cells[r][c];
            if (cell.is_stone_10_13() && cell.ib_burst_ready) screen.clear_records[r][c].reasons.push_back(REASON_PIE_BOMB);
        }
    }
    of_delay_call(0.3, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
}

// Moves each climber by one exchange, and returns false without moving any if one is already
// failing. do_finish_down relies on that to see an escape.
bool PanelGame::do_down_deal_bug_up() {
    CandyScreen& screen = *g->screen;
    if (!screen.of_get_bug_up_failing().empty()) return false;
    bool moved = false;
    // Highest row first, so a bug moved to a higher row has already been passed and is not moved
    // twice in one scan.
    for (int r = screen.ii_rows - 1; r >= 0; --r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            if (!is_climber(*screen.cells[r][c])) continue;
            const CellPoint to = screen.of_get_bug_up_to(r, c);
            if (!screen.is_on_board(to.row, to.col)) continue;
            do_exchange(CellPoint{r, c, 0}, to, 0.18f);
            moved = true;
        }
    }
    return moved;
}
