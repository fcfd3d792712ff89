// A touch on the board: the guards, the tutorial close, the highlight, then an armed booster's
// use or the start of a move with its opening effect.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "platform/Actions.h"
#include "platform/ClippingNode.h"
#include "platform/Touch.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyTask.h"

namespace {

PanelUp* panel_up_of(LayerGame* layer) { return layer != nullptr ? layer->panel_up : nullptr; }
PanelDown* panel_down_of(LayerGame* layer) { return layer != nullptr ? layer->panel_down : nullptr; }

// Holds only while the wheel combinations stay contiguous in ClearAction, from ACTION_WHEEL to
// ACTION_WHEEL_WHEEL.
bool is_wheel_combination(ClearAction action) { return action >= ACTION_WHEEL && action <= ACTION_WHEEL_WHEEL; }

}  // namespace

// Turns a point in layer coordinates into a cell: y gives the row, x the column. With cells 80
// high, y = 170 gives 2.125 and so row 2, while y = -10 floors to -1 and is refused. On failure
// both outputs stay -1.
bool PanelGame::of_touch_cell(plat::Pt local, int& row, int& col) const {
    row = -1;
    col = -1;
    const CandyScreen& screen = *g->screen;
    if (cell_width <= 0 || cell_height <= 0) return false;
    // In double and compared before any conversion: huge or non-finite points stay off the grid.
    const double r = std::floor(static_cast<double>(local.y) / cell_height);
    const double c = std::floor(static_cast<double>(local.x) / cell_width);
    // Written as a negated conjunction on purpose: a NaN fails each comparison and is therefore
    // refused. Turned round into r < 0 || r >= rows, it would let NaN through to the integer
    // conversion.
    if (!(r >= 0 && r < screen.ii_rows && c >= 0 && c < screen.ii_cols)) return false;
    row = static_cast<int>(r);
    col = static_cast<int>(c);
    return true;
}

// The order of the steps decides what a tap means: the guards drop it, an open tutorial uses it
// up, an armed booster takes it, and only then can it start a move. No move is spent before
// of_get_action_2 has found an action.
void PanelGame::do_touch_apptype_2(const plat::Touch& touch, bool) {
    if (ib_busy) return;
    // A sliding piece blocks the tap even when ib_busy is clear, since its sprite is not yet where
    // the table says it is.
    for (const auto& line : candy_sprites) {
        for (const SpriteCandy* sprite : line) {
            if (sprite != nullptr && sprite->ib_moving) return;
        }
    }
    // A total of 0 switches the check off, so a level is held to moves or to time only where that
    // total is positive.
    if (g->il_moves_total > 0 && g->il_moves_left < 1) return;
    if (g->il_time_total > 0 && g->il_time_left < 1) return;

    CandyScreen& screen = *g->screen;
    const plat::Pt local = layer_symbol_clip != nullptr ? layer_symbol_clip->to_local(touch.location) : touch.location;
    int row = -1;
    int col = -1;
    const bool on_grid = of_touch_cell(local, row, col);
    step_trace::entry("do_touch_apptype_2", row, col);
    ii_idle_ticks = 0;

    if (screen.ib_help && screen.str_help_png_before.size() >= 5) {
        of_help_end();
        return;
    }
    // on_grid has to come first: off the grid row and col are -1 and must not index the tables.
    if (on_grid && candy_sprites[row][col] != nullptr && screen.cells[row][col]->can_click()) {
        plat::Node* light = effect_game->of_play_touch_light_clipping(row, col);
        touch_light = light;
        // The highlight goes by itself; a later tap never removes it through the field.
        if (light != nullptr) light->run_action(plat::action::sequence({plat::action::delay(0.05), plat::action::remove_self()}));
    }
    // The result is dropped on purpose: while a booster is armed, a tap on a cell it refuses does
    // not fall through and start a move. Off the grid, row and col arrive there as -1 and are
    // stopped by its board check.
    if (g->magic != nullptr && g->magic->is_have_doing_tool_wait_touch()) {
        do_touch_apptype_1_magic(row, col, false);
        return;
    }

    // A tap without an armed booster.
    touch_start = local;
    // Cleared before the checks, so a tap that is refused also drops the earlier selection.
    selected_cells.clear();
    if (!on_grid || !screen.of_check_help_region_can_clicked(row, col) || !screen.cells[row][col]->can_click()) return;
    selected_cells = {CellPoint{row, col, 0}};
    CellPoint partner{-1, -1, 0};
    const ClearAction action = screen.clear->of_get_action_2(row, col, partner);
    CandyTarget& target = *g->target;
    // A tap without an action costs no move, as this returns before the counters change. The board
    // is held busy until do_unlock is called 0.1 s later, and the tap count starts again from 0.
    if (action == ACTION_NONE) {
        ib_busy = true;
        of_delay_call(0.1, "do_unlock", &PanelGame::do_unlock);
        selected_cells.clear();
        target.il_tap_count = 0;
        g->play_sound("music/sound_wrong.mp3");
        return;
    }
    PanelUp* up = panel_up_of(layer_game);
    // The comparison relies on the order of ClearAction: values from ACTION_LINE_LINE upwards get
    // the reaction.
    if (action >= ACTION_LINE_LINE && up != nullptr) up->of_play_girl_jingtan();

    // The move starts.
    selected_cells.clear();
    ib_gift_tools_pending = false;
    ib_phase_color2 = false;
    ib_phase_road = false;
    ib_phase_wind = false;
    ib_phase_bug = false;
    // From here the first guard of this method drops further taps, so a second move cannot start
    // while the delayed do_clear is pending.
    ib_busy = true;
    ++ii_moves_since_chocolate;
    ++ii_move_parity;

    // Read before il_moves_used goes up, otherwise the first move could not be told from later
    // ones.
    const bool first_move = g->il_moves_used == 0;
    --g->il_moves_left;
    ++g->il_moves_used;
    if (first_move && g->ib_level_new) g->of_level_progress_save(1);
    // A level with a move total of 0 passes the guard with 0 left; the decrement gives -1, and
    // this brings it back to 0.
    if (g->il_moves_left < 0) g->il_moves_left = 0;
    // Equality makes the alert sound on the move that takes the counter from 5 to 4, and not again
    // at 3, 2 or 1.
    if (g->il_moves_left == 4) {
        g->play_sound("music/sound_move_equal_5.mp3");
        if (up != nullptr) up->of_play_moves_left_alert();
    }

    // The per-move totals must be zero before do_clear below, or this move would start with what
    // the last one left in them.
    target.il_cascades = 0;
    target.il_clear_passes = 0;
    target.il_move_cleared = 0;
    target.il_move_score = 0;
    if (screen.action != nullptr) {
        screen.action->type = DOING_NONE;
        screen.action->aims2.clear();
    }
    // Grows with each tap that starts a move and drops to 0 on a tap without an action.
    ++target.il_tap_count;

    const CellPoint tapped{row, col, 0};
    screen.clear->do_clear(tapped, partner, action);
    target.of_cal_big(action);
    if (up != nullptr) up->of_play_target_add(target.of_get_target_play_imgs_big(action), row, col);
    // Combined with a same-colour piece, the other piece takes the colour it aims at: both
    // cells are redrawn, so that it does not keep showing its old colour.
    if (action == ACTION_SAME_BOMB || action == ACTION_SAME_LINE || action == ACTION_FISH_SAME) {
        of_init_symbol_single(tapped.row, tapped.col);
        of_init_symbol_single(partner.row, partner.col);
    }
    // Entries that already have sprites are passed over, so a fish is not given a second set. The
    // loop takes references, so the effect receives the queued entry itself and not a copy.
    for (ToolNeeding& queued : screen.tool_needings) {
        if (queued.type >= DOING_FISH && queued.type <= DOING_FISH_LINE && !queued.fish_points.empty() &&
            queued.fish_sprites.empty()) {
            effect_game->of_create_fish_active(queued);
        }
    }
    // The wind step comes before the redraw, so that the overlays of the whole board are drawn
    // from the state it leaves.
    screen.clear->do_clear_wind();
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) of_reset_wind_single(r, c);
    }
    for (int& count : screen.wind_counts) ++count;

    // The effect reports how long the delayed do_clear has to wait, from 0.01 s for a normal clear
    // to 2.7 s for a fish combination. The board's own do_clear has already run above, so only the
    // visible pass is held back.
    const float delay = play_big_tool_effect(tapped, partner, action);
    screen.of_add_no_new_moves_count();
    of_help_end();
    play_touch_region();
    of_delay_call(delay, "do_clear", &PanelGame::do_clear, action);
}

// Offers the cell to each booster in turn and stops at the first that accepts it. The board check
// stands before the cell access because the caller may pass -1, -1.
bool PanelGame::do_touch_apptype_1_magic(int row, int col, bool) {
    const CandyScreen& screen = *g->screen;
    if (g->magic == nullptr || !screen.is_on_board(row, col) || screen.cells[row][col]->map_state != 1 ||
        !screen.of_check_help_region_can_clicked(row, col)) {
        return false;
    }
    for (auto& [name, magic] : g->magic->map_magic) {
        if (!do_magic_clicked(magic, row, col, false)) continue;
        if (PanelUp* up = panel_up_of(layer_game)) up->of_play_girl_jingtan();
        return true;
    }
    return false;
}

// Returns false when this booster is not armed or the cell does not suit it; it then stays armed
// and nothing is spent. Otherwise the use is taken first, then the booster acts on the cells, is
// disarmed, and do_clear is scheduled.
bool PanelGame::do_magic_clicked(CandyMagicOne& magic, int row, int col, bool) {
    CandyScreen& screen = *g->screen;
    if (!magic.ib_selected || !screen.is_on_board(row, col)) return false;
    CandyCell& cell = *screen.cells[row][col];
    if (cell.map_state != 1) return false;
    const std::string name = magic.name;
    int colour = -1;
    if (name == "hammer") {
        // A wind-held cell ignores the hammer's hit: refused like the hammer's other cells.
        const bool empty = cell.symbol == SYMBOL_EMPTY && cell.jelly < 1;
        const bool bug = cell.symbol == SYMBOL_MOVE_STONE && cell.move_stone_type == MOVE_BUG;
        // An empty cell is refused only when it has no jelly either: with jelly 1 the hammer still
        // has something to hit.
        if (empty || cell.is_goods() || bug || cell.wind_state > 0) return false;
    } else if (name == "same") {
        colour = cell.of_get_color();
        if (colour < 0) return false;
    } else if (name != "bomb") {
        // Other names are refused. The bomb itself gets by with no test beyond the playable cell,
        // so it may be used on an empty one.
        return false;
    }
    step_trace::entry("do_magic_clicked", name, row, col);

    // The use is granted before the booster acts: a booster at its limit or with none left is
    // only disarmed.
    PanelDown* down = panel_down_of(layer_game);
    if (g->magic->of_use_magic(name) == 0) {
        magic.ib_selected = false;
        if (down != nullptr) down->of_refresh();
        // True although nothing was hit: the tap counts as handled, so the caller stops looking.
        // The board is not made busy and no clear is scheduled.
        return true;
    }

    const plat::Pt at = of_cell_centre(row, col);
    // This value stays for the bomb; the hammer and the same-colour booster set their own, so that
    // their effect gets time before the clear pass.
    double delay = 0.1;
    if (name == "hammer") {
        screen.clear->do_clear_cell_by_magic(row, col, true);
        PUI::of_create_movie_by_csb_once(layer_effect_top, "vekt_effect_csb/effect_daoju/csbeffect_daoju_hammer_do.csb",
                                         at.x, at.y, 9, piece_scale_x);
        g->play_sound("music/sound_magic_hammer.mp3");
        delay = 0.8;
    } else if (name == "same") {
        // Unlike the other two, this branch clears no cell itself. It queues an entry with the
        // tapped cell, its colour and the cells of that colour to aim at.
        ToolNeeding same(DOING_SAME);
        same.point = CellPoint{row, col, 0};
        same.same_color = colour;
        same.same_aims = screen.of_get_same_aims(colour, CellPoint{}, CellPoint{});
        screen.tool_needings.push_back(std::move(same));
        PUI::of_create_movie_by_csb_once(layer_effect_top, "vekt_effect_csb/effect_daoju/csbeffect_daoju_same_do.csb",
                                         at.x, at.y, 99, piece_scale_x);
        delay = 0.2;
    } else {
        g->play_sound("music/sound_tool_before_line.mp3");
        // The column loop already includes the tapped cell, so the row loop leaves it out and it
        // is hit once. On a board of 9 by 9 that makes 9 + 8 = 17 calls.
        for (int r = 0; r < screen.ii_rows; ++r) screen.clear->do_clear_cell_by_magic(r, col, false);
        for (int c = 0; c < screen.ii_cols; ++c) {
            if (c != col) screen.clear->do_clear_cell_by_magic(row, c, false);
        }
        effect_game->of_play_movie_line(row, col, 1, 0);
        effect_game->of_play_movie_line(row, col, 2, 0);
    }
    g->of_track_tool(301, 1, 1, name);
    if (g->track != nullptr) g->track->of_add_magic_used(name);
    g->of_track_total_count(501);
    CandyTarget& target = *g->target;
    target.il_magic_used = 1;

    screen.str_helping_magic.clear();
    of_help_end();
    // Disarmed before the refresh, so the lower panel is rebuilt from the new state.
    magic.ib_selected = false;
    if (down != nullptr) down->of_refresh();
    if (g->task != nullptr) {
        ++g->task->today_real_use_magic;
        g->task->of_save();
    }
    // A booster leaves the move counters untouched, but otherwise opens like a move: the board is
    // busy and the same four totals start from 0 before the clear pass.
    ib_busy = true;
    target.il_cascades = 0;
    target.il_clear_passes = 0;
    target.il_move_cleared = 0;
    target.il_move_score = 0;
    of_delay_call(delay, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
    return true;
}

// Swaps two pieces on the board and in the sprite table at once, then lets the sprites slide. If
// either sprite is missing nothing changes, which keeps cells and sprites in step.
void PanelGame::do_exchange(CellPoint a, CellPoint b, float seconds) {
    CandyScreen& screen = *g->screen;
    if (!screen.is_on_board(a.row, a.col) || !screen.is_on_board(b.row, b.col)) return;
    SpriteCandy* sprite_a = candy_sprites[a.row][a.col];
    SpriteCandy* sprite_b = candy_sprites[b.row][b.col];
    if (sprite_a == nullptr || sprite_b == nullptr) return;
    step_trace::entry("do_exchange", a, b, seconds);
    CandyCell::do_exchange(screen.cells[a.row][a.col], screen.cells[b.row][b.col]);
    // A wind goes with the contents it holds: both cells' overlays are drawn again.
    of_reset_wind_single(a.row, a.col);
    of_reset_wind_single(b.row, b.col);
    // The table is updated before the slides end, so until then a slot names a sprite that is
    // still on its way there.
    candy_sprites[a.row][a.col] = sprite_b;
    candy_sprites[b.row][b.col] = sprite_a;
    sprite_a->do_move(this, seconds, of_cell_centre(b.row, b.col));
    sprite_b->do_move(this, seconds, of_cell_centre(a.row, a.col));
}

// Plays the opening of a combination and returns the seconds the caller must wait before do_clear.
// Big combinations hide both pieces and play a movie in their place; the remaining ones move the
// pieces themselves.
float PanelGame::play_big_tool_effect(CellPoint tapped, CellPoint partner, ClearAction action) {
    CandyScreen& screen = *g->screen;
    // This test precedes the switch, so even ACTION_NORMAL waits 0.1 s instead of 0.01 s when the
    // partner is off the board.
    if (!screen.is_on_board(tapped.row, tapped.col) || !screen.is_on_board(partner.row, partner.col)) return 0.1f;
    step_trace::entry("play_big_tool_effect", tapped, partner, action);
    const plat::Pt at = of_cell_centre(tapped.row, tapped.col);
    const plat::Pt other = of_cell_centre(partner.row, partner.col);
    // Pieces in different rows lie one above the other and take the _y movie; pieces in the same
    // row take the _x one.
    const bool across_rows = tapped.row != partner.row;
    const auto movie = [this](const std::string& file, plat::Pt where, float scale) {
        PUI::of_create_movie_by_csb_once(layer_effect_top, file, where.x, where.y, 1, scale * piece_scale_x);
    };
    // The sprites are only made invisible; they stay in the table, so code that looks them up
    // there still finds them.
    const auto hide = [&] {
        for (const CellPoint& p : {tapped, partner}) {
            if (SpriteCandy* sprite = candy_sprites[p.row][p.col]) sprite->set_visible(false);
        }
    };
    switch (action) {
        case ACTION_NORMAL:
            return 0.01f;
        case ACTION_BOMB_BOMB:
            hide();
            movie(across_rows ? "vekt_effect_csb/effect_combo_bomb_big_y.csb" : "vekt_effect_csb/effect_combo_bomb_big_x.csb",
                  at, 1);
            g->play_sound("music/sound_tool_bomb_big.mp3");
            return 1.5f;
        case ACTION_BOMB_LINE:
            hide();
            movie(across_rows ? "vekt_effect_csb/effect_combo_bomb_line_y.csb"
                              : "vekt_effect_csb/effect_combo_bomb_line_x.csb",
                  at, 1.2f);
            g->play_sound("music/sound_tool_bomb_line_start.mp3");
            return 2.0f;
        case ACTION_SAME_SAME:
            hide();
            // The blast is centred between the two pieces: x of 100 and 180 gives 140. The ring
            // below is placed on the partner alone.
            movie(across_rows ? "vekt_effect_csb/effect_same_2_bomb_y.csb" : "vekt_effect_csb/effect_same_2_bomb_x.csb",
                  plat::Pt{(at.x + other.x) / 2, (at.y + other.y) / 2}, 1.5f);
            movie("vekt_effect_csb/effect_same_2_bomb_ring.csb", other, 2);
            g->play_sound("music/sound_tool_samesame_start.mp3");
            return 1.8f;
        case ACTION_FISH_LINE:
        case ACTION_FISH_BOMB: {
            hide();
            // The file name is put together from this and the direction: a line combination across
            // rows ends in line_y.csb.
            const std::string kind = action == ACTION_FISH_LINE ? "line" : "bomb";
            movie("vekt_effect_csb/effect_daoju_fish/effect_daoju_fish_" + kind + (across_rows ? "_y.csb" : "_x.csb"), at,
                  1.2f);
            g->play_sound("music/sound_tool_fish_combo.mp3");
            return 2.7f;
        }
        default:
            break;
    }
    // Every other combination: both pieces slide to where the combined piece forms. The piece a
    // same-colour piece recolours stays on the board: like a wheel's partner, it goes there and
    // comes back, instead of being left on another cell.
    const bool wheel = is_wheel_combination(action);
    const bool recoloured = action == ACTION_SAME_LINE || action == ACTION_FISH_SAME;
    for (const auto& [p, seconds] : {std::pair{tapped, 0.2}, std::pair{partner, 0.1}}) {
        // A reference, so that the reset at the end of the loop reaches the board: once a slide
        // has started, its target is set back to -1, -1 and a later call does not replay it.
        CellPoint& to = screen.combine_point[p.row][p.col];
        SpriteCandy* sprite = candy_sprites[p.row][p.col];
        if (!screen.is_on_board(to.row, to.col) || sprite == nullptr) continue;
        const plat::Pt end = of_cell_centre(to.row, to.col);
        const int kind = screen.cells[p.row][p.col]->symbol;
        if (wheel || (recoloured && kind >= 0 && kind <= 7)) {
            // The start is read before the action runs, so the second move can bring the piece
            // home. Out and back take 0.1 s, within the 0.15 s the caller waits.
            const plat::Pt from = sprite->position();
            sprite->run_action(plat::action::sequence({plat::action::move_to(0.05, end), plat::action::move_to(0.05, from)}));
        } else {
            sprite->run_action(plat::action::move_to(seconds, end));
        }
        to = CellPoint{-1, -1, 0};
    }
    return 0.15f;
}

// Pulses the pieces whose clear record holds REASON_NORMAL. It therefore has to run after the
// board's do_clear has been called for the tap.
void PanelGame::play_touch_region() {
    const CandyScreen& screen = *g->screen;
    const float base = piece_scale_x;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            const CandyCell& cell = *screen.cells[r][c];
            SpriteCandy* sprite = candy_sprites[r][c];
            if (cell.map_state != 1 || cell.symbol < 0 || cell.symbol > 8 || sprite == nullptr) continue;
            const auto& reasons = screen.clear_records[r][c].reasons;
            if (std::find(reasons.begin(), reasons.end(), REASON_NORMAL) == reasons.end()) continue;
            using namespace plat::action;
            // The scales are absolute, hence the factor base. With base 0.8 a bomb goes to 0.4,
            // 0.8 and ends at 1.2, while other pieces go to 1.2 and end back at 0.8.
            if (cell.tool == TOOL_BOMB) {
                sprite->run_action(sequence({scale_to(0.05, 0.5f * base), scale_to(0.05, base), scale_to(0.1, 1.5f * base),
                                             delay(0.1)}));
            } else {
                sprite->run_action(sequence({scale_to(0.1, 1.5f * base), scale_to(0.1, base), delay(0.1)}));
            }
        }
    }
}
