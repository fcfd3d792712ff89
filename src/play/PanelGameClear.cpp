// The clear pass: every marked cell applied, the pass's specials created, eggs and luck pieces
// refilled, the action queue worked off, and exactly one follow-up scheduled.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "platform/Actions.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/SafeNumbers.h"

namespace {

bool has_reason(const CandyCellClear& record, ClearReason reason) {
    return std::find(record.reasons.begin(), record.reasons.end(), reason) != record.reasons.end();
}

}  // namespace

// A pass ends in one delayed call: do_clear again after a same-same sweep or when the queue
// reported work done, otherwise do_down. The early return for ib_tap_continue schedules nothing
// and leaves ib_busy as it was.
void PanelGame::do_clear(ClearAction action) {
    step_trace::entry("do_clear", action);
    if (layer_game != nullptr && layer_game->ib_tap_continue) return;
    ib_busy = true;
    CandyScreen& screen = *g->screen;
    CandyTarget& target = *g->target;
    PanelUp* up = layer_game != nullptr ? layer_game->panel_up : nullptr;
    effect_game->of_recover_effect_count();
    if (target.il_cascades == 1 && up != nullptr) up->of_play_girl_daxiao();

    // The pass lasts as long as its slowest marked cell asks for, but no less than 0.2 seconds.
    // The records have to be read here, before their status is removed below.
    float wait = 0.2f;
    for (const auto& line : screen.clear_records) {
        for (const CandyCellClear& record : line) {
            if (!record.reasons.empty()) wait = std::max(wait, record.of_get_down_dual());
        }
    }
    ++target.il_clear_passes;
    of_bigstone_reset_clearing_reason();
    // Taken before do_clear_symbol empties cells, as a special made from a group needs the colour
    // its cell had before.
    const std::vector<std::vector<int>> colours = screen.of_get_color_matrix();
    std::vector<CellPoint> eggs;
    std::vector<CellPoint> lucks;
    do_clear_symbol(eggs, lucks);
    const bool made = do_clear_combine(colours);
    do_clear_break_eggs(eggs, lucks);
    // Comes after the steps above, which read clear_records, combine_tool and combine_point, and
    // before the same-same sweep, which puts new reasons into the records for the next pass.
    screen.clear->do_remove_clear_and_combine_status();
    // With a special made, the floor rises to 0.35 seconds, which outlasts the 0.31-second flight
    // of the pieces joining it.
    const float down_wait = made ? std::max(wait, 0.35f) : wait;

    // A copy, so the checks on the queued types below still see the list as it was, whatever
    // do_tool_need_doing does to it.
    const std::vector<ToolNeeding> queued = screen.tool_needings;
    int done = 0;
    if (!queued.empty()) {
        done = do_tool_need_doing(false);
        if (up != nullptr) up->of_play_girl_yaotou();
    }
    do_clear_restore_symbol();
    if (target.is_passed() && up != nullptr) up->of_play_girl_succ();

    // Tested before `done`, so a pending sweep wins over do_down and over the queue's own timing.
    // do_clear_same_same_all sets the type to DOING_NONE and empties aims2, so the next pass does
    // not take this branch again for the same sweep.
    if (screen.action != nullptr && screen.action->type == DOING_SAME_SAME && !screen.action->aims2.empty()) {
        do_clear_same_same_all();
        // The next pass raises this to 1 and counts as a first pass again, so a large sweep can
        // earn the message in do_clear_symbol.
        target.il_clear_passes = 0;
        of_delay_call(0.5, "do_clear", &PanelGame::do_clear, action);
        return;
    }
    if (done == 0) {
        of_delay_call(down_wait, "do_down", &PanelGame::do_down);
        return;
    }
    double next = 0.001;
    if (done == 3 && CandyScreen::is_have_tool_need_doing_same(queued)) {
        const bool only_same = std::all_of(queued.begin(), queued.end(),
                                           [](const ToolNeeding& t) { return t.type == DOING_SAME; });
        // The long wait applies when the queue mixes DOING_SAME with other types, or when
        // of_count_clearing finds something. A queue of DOING_SAME alone with a count of 0 goes on
        // after 0.001 seconds.
        if (!only_same || screen.of_count_clearing() > 0) next = 1.8;
    }
    if (CandyScreen::is_have_tool_need_doing(queued, DOING_LINE_ROW, 0) ||
        CandyScreen::is_have_tool_need_doing(queued, DOING_LINE_COL, 0)) {
        next = std::max(next, 0.1);
    }
    of_delay_call(next, "do_clear", &PanelGame::do_clear, action);
}

// Applies the marked cells one by one: rules first, then score and goals, then effects and the
// redraw. Egg and luck places are only collected, so their refill can wait until the scan and the
// new specials are done.
void PanelGame::do_clear_symbol(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks) {
    CandyScreen& screen = *g->screen;
    CandyTarget& target = *g->target;
    PanelUp* up = layer_game != nullptr ? layer_game->panel_up : nullptr;
    std::int64_t cleared = 0;
    CandyCell before;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (cell.map_state != 1 || screen.clear_records[r][c].reasons.empty()) continue;
            // The cell as it was and its record, apart from what the rules change under them.
            CandyCell::of_copy_all(&cell, &before);
            const CandyCellClear record = screen.clear_records[r][c];
            // Changes the cell in place. What follows works on the difference between `before` and
            // `cell`, so anything that depends on the old state has to come from `before`.
            cell.do_clear(record);
            std::int64_t score = target.of_cal(before, cell);
            target.of_cal_score_by_config(before, cell, score);
            if (up != nullptr) up->of_play_target_add(target.of_get_target_play_imgs_symbol(before, cell), r, c);
            of_covering_collect(before, cell, r, c);

            if (before.symbol >= 0 && before.symbol <= 8 && cell.symbol == SYMBOL_EMPTY) {
                ++cleared;
                // Pieces taken by wind give no egg or luck refill, though they still count as
                // cleared.
                const bool wind = has_reason(record, REASON_WIND);
                if (before.tool == TOOL_EGG && !wind) eggs.push_back(CellPoint{r, c, 0});
                if (before.tool == TOOL_LUCK && !wind) lucks.push_back(CellPoint{r, c, 0});
                if (before.tool == TOOL_ADD_5_SECONDS) {
                    g->il_time_left = sat_add(g->il_time_left, 5);
                    g->play_sound("music/sound_starshow.mp3");
                }
                if (before.tool == TOOL_ADD_5_MOVES) {
                    if (up != nullptr) up->of_play_add_5step();
                    g->il_moves_left = sat_add(g->il_moves_left, 5);
                    g->play_sound("music/sound_starshow.mp3");
                    if (up != nullptr) up->of_play_girl_xingfen();
                }
            }
            if (before.wind_state == 2 && cell.wind_state == 1) screen.wind_counts.push_back(0);
            // Chocolate removed or cut down restarts both counters: level 3 falling to 2 is
            // enough, an unchanged level is not.
            if (before.symbol == SYMBOL_CHOCOLATE &&
                (cell.symbol == SYMBOL_EMPTY ||
                 (cell.symbol == SYMBOL_CHOCOLATE && cell.chocolate_level < before.chocolate_level))) {
                ii_moves_since_chocolate = 0;
                ii_move_parity = 0;
            }
            do_clear_symbol_add_needing(before, cell, r, c, record);

            const CellPoint here{r, c, 0};
            effect_game->of_play_score_adding(here, score, before.symbol);
            target.of_add_score(score);
            target.il_move_score = sat_add(target.il_move_score, score);
            if (up != nullptr) {
                up->of_refresh_base();
                up->of_refresh_target(false, "");
            }
            effect_game->of_play_effect_clearing(here, before, cell, record);
            // of_init_symbol_single reads this member, so the change on screen is held back by
            // this cell's delay. It is reset right after, or the later redraws of specials, eggs
            // and luck pieces would inherit it.
            redraw_delay = record.effect_delay;
            of_init_symbol_single(r, c);
            redraw_delay = 0;
        }
    }
    if (cleared > 0) g->play_sound("music/sound_clear_box.mp3");
    target.il_move_cleared = sat_add(target.il_move_cleared, cleared);
    if (cleared >= 9 && target.il_clear_passes == 1 && layer_game != nullptr) layer_game->of_play_msg_rand();
}

// Turns the combine_tool marks into special pieces. `colours` is the matrix from before the
// clearing; a place outside it counts as -1. The result tells whether a special was made, which
// lengthens the wait before do_down.
bool PanelGame::do_clear_combine(const std::vector<std::vector<int>>& colours) {
    CandyScreen& screen = *g->screen;
    bool made = false;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            const int tool = screen.combine_tool[r][c];
            if (tool <= 0) continue;
            const int colour = static_cast<std::size_t>(r) < colours.size() && static_cast<std::size_t>(c) < colours[r].size()
                                   ? colours[r][c]
                                   : -1;
            CandyCell& cell = *screen.cells[r][c];
            if (cell.of_create_tool(colour, tool) == 0) continue;
            made = true;
            do_video_active_begin(r, c);
            if (ib_won) cell.ib_activated = true;
            for (const CellPoint& listed : screen.tools_to_create) {
                if (listed.row != r || listed.col != c) continue;
                cell.ib_activated = true;
                // A listed special is activated in either case; extra 1 only leaves out
                // ib_fire_now. The first matching entry decides.
                if (listed.extra != 1) cell.ib_fire_now = true;
                break;
            }
            of_init_symbol_single(r, c);
            effect_game->of_play_movie_tool_create(r, c);
            g->play_sound("music/sound_create.mp3");
        }
    }
    // Emptied after the whole board is scanned, so entries that matched no special are dropped too
    // instead of reaching the next pass.
    screen.tools_to_create.clear();
    return made;
}

void PanelGame::do_clear_break_eggs(const std::vector<CellPoint>& eggs, const std::vector<CellPoint>& lucks) {
    CandyScreen& screen = *g->screen;
    for (const CellPoint& p : eggs) {
        if (!screen.is_on_board(p.row, p.col)) continue;
        if (g->radio_egg == nullptr) {
            plat::log("PanelGame", "no egg table: the egg at " + PF::tostring(p.row) + "," + PF::tostring(p.col) + " stays empty");
            continue;
        }
        std::unique_ptr<CandyCell> made(g->radio_egg->of_create_cell_by_tool_11(screen.ii_colors));
        CandyCell::of_copy_dynamic(made.get(), screen.cells[p.row][p.col]);
        of_init_symbol_single(p.row, p.col);
    }
    std::int64_t coins = 0;
    for (const CellPoint& p : lucks) {
        if (!screen.is_on_board(p.row, p.col)) continue;
        if (g->radio_egg_good == nullptr) {
            plat::log("PanelGame", "no luck table: the luck piece at " + PF::tostring(p.row) + "," + PF::tostring(p.col) +
                                       " stays empty");
            continue;
        }
        std::unique_ptr<CandyCell> made(g->radio_egg_good->of_create_cell_by_tool_12(screen.ii_colors));
        if (made == nullptr) continue;
        if (made->coin_level == 1 || made->coin_level == 2) {
            // Summed only to tell whether anything must be saved: coin levels 1 and 2 give 3,
            // credited in two steps but written once after the loop.
            coins += made->coin_level;
            if (g->magic != nullptr) g->magic->pub_money1 = sat_add(g->magic->pub_money1, made->coin_level);
            effect_game->of_play_add_coin(1, p.row, p.col, made->coin_level);
            made->symbol = SYMBOL_EMPTY;
        }
        CandyCell::of_copy_dynamic(made.get(), screen.cells[p.row][p.col]);
        of_init_symbol_single(p.row, p.col);
    }
    // Coins the pass credited are saved with the economy at once: nothing else writes it before
    // the level ends.
    if (coins > 0 && g->magic != nullptr) g->magic->of_save();
}

// Clears nothing itself: it marks the cells, and the do_clear scheduled by the caller half a
// second later clears them. Each record also gets its effect time from the cell's place and the
// sweep's point.
void PanelGame::do_clear_same_same_all() {
    step_trace::entry("do_clear_same_same_all");
    CandyScreen& screen = *g->screen;
    if (screen.action == nullptr) return;
    ToolNeeding& all = *screen.action;
    for (const CellPoint& p : all.aims2) {
        if (!screen.is_on_board(p.row, p.col) || !screen.cells[p.row][p.col]->can_clear_by_same_same()) continue;
        CandyCellClear& record = screen.clear_records[p.row][p.col];
        record.of_add_reason(REASON_SAME_SAME_ALL);
        record.of_set_effect_time_post(p, all.point, REASON_SAME_SAME_ALL);
    }
    all.type = DOING_NONE;
    all.aims2.clear();
    g->play_sound("music/sound_tool_samesame.mp3");
}

// Called for each special created, but offers one gift at most: ib_gift_offered is set on the
// first offer and stops later ones. An offer also needs the button, a one-in-three draw, a
// playable video, level 15 or higher and a bought total of no more than 0.1.
void PanelGame::do_video_active_begin(int row, int col) {
    if (layer_game == nullptr) return;
    plat::Node* button = PUI::of_find_by_name(layer_game, "button_video_box_gaming");
    if (button == nullptr || std::rand() % 3 != 1) return;
    step_trace::entry("do_video_active_begin", row, col);
    AnalyticsPayload::of_set_page(VideoPlacement::PACKAGE_REWARD);
    const float bought = g->magic != nullptr ? g->magic->pub_money_buyed_total : 0;
    if (!PFJava::of_vedio_can_play() || bought > 0.1f || g->il_level < 15 || ib_gift_offered) return;
    g->of_track_function("n_video_packageReward_button");
    AnalyticsPayload::send_video_offer(VideoPlacement::PACKAGE_REWARD);
    ib_gift_offered = true;
    PanelDown::ii_video_played = 1;

    if (layer_effect_top != nullptr) {
        plat::Skeleton* gift = plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        const plat::Pt at = of_cell_centre(row, col);
        gift->set_position(at.x, at.y);
        gift->set_scale(0.5f);
        gift->set_animation(0, "act_open", false);
        gift->add_animation(0, "act_normal", false);
        layer_effect_top->add_child(gift, 0);
        plat::Node* anchor = button->child_named("node_spine_parent");
        if (anchor == nullptr) anchor = button;
        const plat::Pt end = layer_effect_top->to_local(anchor->to_world(plat::Pt{0, 0}));
        using namespace plat::action;
        // One second of rest and a jump of half a second, so the callback comes after 1.5 seconds.
        // It stands before remove_self and therefore runs while the gift is still in the layer.
        gift->run_action(sequence({delay(1), jump_to(0.5, end, 150, 1), call([this] { do_video_active_end(); }),
                                   remove_self()}));
    }
    g->play_sound("music/sound_gift_get.mp3");
}
