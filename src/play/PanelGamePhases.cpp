// Board phases of the end of a fall: the roads moving their pieces one step, and the gift box's
// gift pieces; with the end of the gift box's flight to the bottom bar.
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <string>
#include <vector>

#include "board/CandyScreen.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "platform/Actions.h"
#include "platform/ParticleSystem.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Widget.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

// Moves the roads on, hands out the gift box's reward and wakes the box's button again. Roads and
// gift change the cell data at once and let the sprites catch up through actions, so the data is
// ahead of the picture while a piece moves; their return value tells whether something was
// started. The gift also counts its flight in il_pending_flights and reports the end through
// do_clear_factory_create_end_one. do_video_active_end touches only the level scene, not the
// board.
bool PanelGame::do_down_deal_road() {
    CandyScreen& screen = *g->screen;
    bool moved = false;
    for (const std::vector<CellPoint>& path : screen.roads) {
        if (!screen.can_move_path(path)) continue;
        const std::size_t n = path.size();
        // Swapping along the path steps every piece one cell towards the start and carries the
        // first one to the end; a path that passes a cell twice still loses and doubles nothing.
        for (std::size_t j = 0; j + 1 < n; ++j) {
            // Traced on three cells holding pieces 1, 2, 3: the first swap gives 2, 1, 3 and the
            // second 2, 3, 1.
            const CellPoint here = path[j];
            const CellPoint next = path[j + 1];
            if (here == next) continue;
            CandyCell::do_exchange(screen.cells[here.row][here.col], screen.cells[next.row][next.col]);
            // The sprite table takes the same swap as the cells, so each sprite stays with the
            // piece it shows.
            std::swap(candy_sprites[here.row][here.col], candy_sprites[next.row][next.col]);
        }
        const CellPoint first = path.front();
        const CellPoint last = path.back();
        SpriteCandy* wrapped = candy_sprites[last.row][last.col];

        // An open path's first piece enters its last cell from one cell beyond it.
        const CellPoint before_last = path[n - 2];
        // Ends that touch, even diagonally, make a loop, and the piece slides straight across.
        // Otherwise it is first put outside: with (3, 4) before a last cell of (3, 5), it starts
        // at column 2 * 5 - 4 = 6 and slides in.
        const bool closed = std::abs(last.row - first.row) <= 1 && std::abs(last.col - first.col) <= 1;
        if (wrapped != nullptr && !closed) {
            wrapped->set_position(of_cell_centre(2 * last.row - before_last.row, 2 * last.col - before_last.col));
        }
        for (std::size_t j = 0; j < n; ++j) {
            const CellPoint p = path[j];
            const auto seen = path.begin() + static_cast<std::ptrdiff_t>(j);
            // A cell the path passes twice holds one sprite, so its move is started at the first
            // visit only.
            if (std::find(path.begin(), seen, p) != seen) continue;
            SpriteCandy* sprite = candy_sprites[p.row][p.col];
            if (sprite != nullptr) sprite->do_move(this, 0.3f, of_cell_centre(p.row, p.col));
        }
        step_trace::entry("road_moved", path);
        g->play_sound("music/sound_road.mp3");
        moved = true;
    }
    return moved;
}

bool PanelGame::do_down_deal_video_gift_create() {
    CandyScreen& screen = *g->screen;
    const std::vector<CellPoint> cells = screen.of_get_finish_succ_tool_create(1);
    // These checks stand before any animation or cell change in this method, so a false return has
    // started nothing.
    if (cells.empty() || layer_game == nullptr || layer_effect_top == nullptr) return false;
    const CellPoint p = cells.front();
    if (!screen.is_on_board(p.row, p.col)) return false;
    auto* box = dynamic_cast<plat::Skeleton*>(PUI::of_find_by_name(layer_game, "spine_lihe_panel_down"));
    if (box == nullptr) return false;
    plat::Node* origin = PUI::of_find_by_name(layer_game, "node_panel_down_gift_pos_effect");
    if (origin == nullptr) origin = box;
    // The origin hangs in the level scene and the flight in layer_effect_top, so the position goes
    // through world coordinates to fit that layer.
    const plat::Pt start = layer_effect_top->to_local(origin->to_world(plat::Pt{0, 0}));
    const plat::Pt end = of_cell_centre(p.row, p.col);
    step_trace::entry("gift_create", p, ii_gift_reward);

    box->set_animation(0, "act_close", false);
    PUI::of_create_movie_by_csb_once(origin, "vekt_effect_csb/effect_lihe.csb", 0, 0, 1, 1);
    g->play_sound("music/sound_gift_boxshow.mp3");

    // Without a reward the box and the glow still play and the result is true, but no cell
    // changes.
    if (ii_gift_reward > 0) {
        CandyCell& cell = *screen.cells[p.row][p.col];
        cell.tool = ii_gift_reward;
        // An empty cell needs a colour to carry the tool: a random one from 0 to ii_colors - 1, or
        // 0 when there are no colours, which avoids a modulo by zero.
        if (cell.symbol == SYMBOL_EMPTY) cell.symbol = screen.ii_colors > 0 ? std::rand() % screen.ii_colors : 0;
        if (cell.tool == TOOL_BOMB) cell.bomb_state = BOMB_ARMED;
        cell.color2 = -1;
        // Matched by one do_clear_factory_create_end_one call: at once when the movie could not be
        // made, otherwise near the end of the flight.
        ++il_pending_flights;
        plat::Node* flight = PUI::of_create_movie_by_csb_repeatforever(layer_effect_top, "vekt_effect_csb/effect_qiu_fly.csb",
                                                                       start.x, start.y, 9, 0.01f * piece_scale_x);
        if (flight == nullptr) {
            of_init_symbol_single(p.row, p.col);
            do_clear_factory_create_end_one();
        } else {
            PUI::of_create_sprite_by_position_frame(flight, 0, 0,
                                                    cell.tool == TOOL_BOMB ? "target_bomb.png" : "target_line.png", -1);
            // Takes 1.5 seconds: 0.3 to grow from a hundredth to full piece scale, 1 for the jump
            // and 0.1 of rest; then the piece is drawn in its cell, and after a hidden 0.1 the end
            // is reported and the node removed. The cell was filled before take-off, so only its
            // picture waits for the landing.
            flight->run_action(act::sequence(
                {act::call([this] { of_play_sound_post_do("music/sound_starshow.mp3"); }),
                 act::scale_to(0.3, piece_scale_x), act::jump_to(1, end, 200, 1), act::delay(0.1),
                 act::call([this, p] {
                     of_init_symbol_single(p.row, p.col);
                     effect_game->of_play_movie_tool_create(p.row, p.col);
                     g->play_sound("music/sound_create.mp3");
                 }),
                 act::hide(), act::delay(0.1), act::call([this] { do_clear_factory_create_end_one(); }),
                 act::remove_self()}));
        }
    }

    plat::ParticleSystem* glow = plat::ParticleSystem::create("particle/particle_juneng_full.plist");
    glow->set_position(start);
    layer_effect_top->add_child(glow, 10);
    // Follows the same arc but leaves at 0.2 seconds, just ahead of the flight at 0.3, and is gone
    // after 1.6.
    glow->run_action(act::sequence({act::delay(0.2), act::jump_to(1, end, 200, 1), act::delay(0.4), act::remove_self()}));
    return true;
}

void PanelGame::do_video_active_end() {
    step_trace::entry("do_video_active_end");
    if (layer_game == nullptr) return;
    plat::Node* button = PUI::of_find_by_name(layer_game, "button_video_box_gaming");
    if (button == nullptr) return;
    // A button that is not a widget is not enabled, yet the rest still follows. A missing button
    // ends the method above, before the tracking call and the sound.
    if (auto* widget = button->as<plat::Widget>()) widget->set_enabled(true);
    if (plat::Node* spine = button->child_named("node_spine_parent")) {
        spine->set_visible(true);
        PUI::of_create_movie_by_csb_once(spine, "vekt_effect_csb/effect_guang_he.csb", 0, 110, 1, 1);
    }
    g->of_track_function("n_video_gaming_box_button");
    g->play_sound("music/sound_add_charge.mp3");
}
