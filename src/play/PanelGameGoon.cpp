// The continue offer of a lost level, with the free booster offer on the third failure in a row,
// and the board's part of a granted continue.
#include <string>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogAskGoon.h"
#include "dialogs/DialogFreeItem.h"
#include "level/LayerGame.h"
#include "platform/Log.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyManager.h"

namespace {
constexpr const char* bug_gone_movie = "vekt_ui_csb/ui_jackstraw/jackstraw_die.csb";
// The free booster offer comes only past this level.
constexpr std::int64_t free_item_from_level = 21;
// A continue lifts every timer bomb at or below this count by the same amount.
constexpr int timer_refresh_limit = 5;
constexpr int timer_refresh_moves = 5;

const char* fail_tag(GameFailReason reason) {
    switch (reason) {
        case FAIL_TIME_OUT: return "fail_time_out";
        case FAIL_BUG_ESCAPE: return "fail_bug_escape";
        case FAIL_BOMB_TIMER: return "fail_bomb_timer";
        default: return "fail_moves_out";
    }
}

bool is_bug(const CandyCell& cell) { return cell.symbol == SYMBOL_MOVE_STONE && cell.move_stone_type == MOVE_BUG; }
}  // namespace

void PanelGame::do_finish_fail_ask_goon(GameFailReason reason) {
    step_trace::entry("do_finish_fail_ask_goon", reason);
    if (layer_game == nullptr) {
        plat::log("PanelGame", "no level scene: the continue offer is not opened");
        return;
    }
    // A loss under an open offer opens no second one.
    if (PUI::of_find_by_name(layer_game, DialogAskGoon::node_name) != nullptr) return;
    ++g->ii_goon_count;
    g->str_tag = fail_tag(reason);
    DialogAskGoon::make(layer_game, 998, layer_game);
    if (g->ii_count_fail_times_current_level != 3) return;
    AnalyticsPayload::of_set_page(VideoPlacement::PROPS_LEVEL_FAIL);
    if (!PFJava::of_vedio_can_play() || g->il_level < free_item_from_level) return;
    AnalyticsPayload::send_video_offer(VideoPlacement::PROPS_LEVEL_FAIL);
    g->str_tag = DialogFreeItem::mode_in;
    DialogFreeItem::make(layer_game, 999, layer_game);
    g->of_track_function("n_video_propsLevelFail_button");
}

void PanelGame::do_goon_deal_data() {
    step_trace::entry("do_goon_deal_data");
    CandyScreen& screen = *g->screen;
    bool changed = false;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (!is_bug(cell)) continue;
            const plat::Pt at = of_cell_centre(r, c);
            PUI::of_create_movie_by_csb_once(layer_effect_top, bug_gone_movie, at.x, at.y, 9, piece_scale_x);
            cell.symbol = SYMBOL_EMPTY;
            cell.move_stone_type = MOVE_STONE;
            cell.move_stone_level = 0;
            of_init_symbol_single(r, c);
            changed = true;
        }
    }
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (cell.tool != TOOL_TIMER_BOMB || cell.bomb_timer > timer_refresh_limit) continue;
            cell.bomb_timer += timer_refresh_moves;
            // Skips the countdown of the end of move that the continue's pass brings.
            cell.ib_timer_fresh = true;
            effect_game->of_play_movie_tool_create(r, c);
            of_init_symbol_single(r, c);
            changed = true;
        }
    }
    if (!changed) return;
    ib_busy = true;
    of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
}
