// The effects of special pieces: flying lines, bombs, bomb + line bands, same-colour beams,
// fish and the wheel.
#include <cmath>
#include <cstdlib>
#include <memory>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/ToolNeeding.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Animation.h"
#include "platform/ClippingNode.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"

namespace {
// Flying lines travel at this many units per second.
constexpr float line_speed = 800;
// Past the board's edge a line moves this far over 0.5 s, then waits 1 s before it goes.
constexpr float line_overshoot = 400;
// Hidden from this burst count on; below it a trail keeps total >> count.
constexpr int hidden_trail_count = 6;
// These are the type values of the line methods, not the DOING_ types of an action;
// of_play_tool_needing translates between the two.
constexpr int line_row = 1;
constexpr int line_col = 2;
constexpr float degrees_per_radian = 57.29578f;

// Narrower than the colour test of the break effects, which goes up to 7: beams and their end
// movies play for symbols 0 to 5 only.
bool is_colour_0_5(int kind) { return kind >= 0 && kind <= 5; }

const std::vector<std::string>& bird_frames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and every fish shares one list.
    static const std::vector<std::string> frames = {"bird_0.png", "bird_1.png", "bird_2.png", "bird_3.png"};
    return frames;
}
}  // namespace

// The reference is not const because the fish kinds empty the action's fish_sprites. The other
// kinds only read the action, and whatever they start later works on copies.
void EffectGame::of_play_tool_needing(ToolNeeding& action) {
    step_trace::entry("of_play_tool_needing", action.type, action.point);
    const int row = action.point.row;
    const int col = action.point.col;
    switch (action.type) {
        case DOING_LINE_ROW:
        case DOING_LINE_COL: {
            const int type = action.type == DOING_LINE_ROW ? line_row : line_col;
            const int color = action.color;
            play_sound("music/sound_tool_line.mp3");
            of_play_movie_line_start(row, col, type, color);
            // 0.14 s is the length of the squeeze, 0.1 s of scaling and 0.04 s of rest, so the
            // line leaves as the squeezed picture vanishes. The lambda takes plain values because
            // the action may be gone by then.
            run_later(0.14, [this, row, col, type, color] { of_play_movie_line(row, col, type, color); });
            break;
        }
        case DOING_LINE_CROSS:
            play_sound("music/sound_tool_line.mp3");
            // Both lines start at once, without the squeeze, and each records a burst. In a new
            // run they get counts 0 and 1, so the column's trails have half the particles of the
            // row's.
            of_play_movie_line(row, col, line_row, action.color);
            of_play_movie_line(row, col, line_col, action.color);
            break;
        case DOING_BOMB:
            play_sound("music/sound_tool_bomb.mp3");
            of_play_movie_bomb(row, col);
            break;
        case DOING_BOMB_LINE_ROWS:
        case DOING_BOMB_LINE_COLS: of_play_bomb_line_effect(action); break;
        case DOING_SAME:
        case DOING_SAME_LINE:
        case DOING_SAME_BOMB:
        case DOING_FISH_SAME: {
            // One sound for all beams, played even when no aim passes the test below.
            play_sound("music/sound_tool_same.mp3");
            // One copy of the action serves every beam of it.
            std::shared_ptr<ToolNeeding> copy;
            for (const CellPoint& aim : action.same_aims) {
                const CandyCell* cell = cell_at(aim.row, aim.col);
                // Aims that have already changed colour are dropped here. of_play_same_arrow tests
                // the cell again, since the board can change during the delay.
                if (cell == nullptr || cell->symbol != action.same_color) continue;
                if (!copy) copy = std::make_shared<ToolNeeding>(action);
                // The quotient runs from 0 to 0.9999, so beams start between 0 and just under 0.2
                // s; a remainder of 5000 gives 0.1 s.
                const double delay = static_cast<double>(std::rand() % 10000) / 10000.0 * 0.2;
                run_later(delay, [this, copy, aim] { of_play_same_arrow(*copy, aim, false); });
            }
            break;
        }
        case DOING_FISH:
        case DOING_FISH_BOMB:
        case DOING_FISH_LINE:
            play_sound("music/sound_pop_star.mp3");
            of_play_fish_arrow(action);
            break;
        default:
            // Nothing, a big bomb, same + same and the wheel kinds show nothing here.
            break;
    }
}

void EffectGame::of_play_movie_line_start(int row, int col, int type, int) {
    if (panel_game == nullptr || !on_board(row, col) || (type != line_row && type != line_col)) return;
    const float s = piece_scale();
    const plat::Pt at = centre(row, col);
    plat::Sprite* sprite = PUI::of_create_sprite_by_position_frame(
        panel_game->layer_effect_top, at.x, at.y, type == line_row ? "row_tool.png" : "col_tool.png", 9);
    sprite->set_scale(s);
    // The picture shrinks along the direction of its line and stretches across it: at piece scale
    // 0.5 a row piece ends 0.2 wide and 0.65 high.
    plat::Action* squeeze =
        type == line_row ? plat::action::scale_to(0.1, 0.4f * s, 1.3f * s) : plat::action::scale_to(0.1, 1.3f * s, 0.4f * s);
    // The sprite lives 0.14 s, the delay of_play_tool_needing waits before it sends the line; the
    // two must change together.
    sprite->run_action(plat::action::sequence({squeeze, plat::action::delay(0.04), plat::action::remove_self()}));
}

void EffectGame::of_play_movie_line(int row, int col, int type, int color) {
    step_trace::entry("of_play_movie_line", row, col, type, color);
    // There is no board check, unlike in the bomb and squeeze methods, because the outer lines of
    // a band may start one row or column outside.
    if (panel_game == nullptr || (type != line_row && type != line_col)) return;
    // Recorded once for the whole line, so both of its trails are thinned by the same count.
    const int count = record_burst();
    const float s = piece_scale();
    const plat::Pt at = centre(row, col);
    const bool along_row = type == line_row;
    // The first pair goes towards column 0 (row 0), the second towards the last one; each
    // trail emits backwards along its path.
    const float trail_angles[2] = {along_row ? 0.0f : 90.0f, along_row ? 180.0f : 270.0f};
    // The two tables turn opposite ways: trail angles run counter-clockwise, sprite rotations
    // clockwise. For the side flying down a column, 90 makes the trail emit upwards and the sprite
    // point downwards.
    const float sprite_angles[2] = {along_row ? 180.0f : 90.0f, along_row ? 0.0f : 270.0f};
    const int steps[2] = {-1, 1};
    for (int side = 0; side < 2; ++side) {
        // The system does not remove itself here, since fly_line_side ends its flight with a
        // removal. The divisor stays 1 because the thinning follows below.
        plat::ParticleSystem* trail = burst("particle_clear/particle_line_01.plist", "particle_line_01.png", 1.5f * s,
                                            at, panel_game->particle_batch_top, 9, 1, false);
        if (trail != nullptr) {
            trail->settings().angle = trail_angles[side];
            // Count 0 keeps the full trail. With 200 particles, count 3 leaves 200 >> 3 = 25; from
            // count 6 on the trail still flies but is not drawn. The sprite is never thinned or
            // hidden.
            if (count >= hidden_trail_count) {
                trail->set_visible(false);
            } else if (count > 0) {
                trail->set_total_particles(trail->total_particles() >> count);
            }
        }
        plat::Sprite* sprite =
            PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y, "movie_line0.png", 9);
        if (sprite != nullptr) {
            sprite->set_scale(s);
            sprite->set_rotation(sprite_angles[side]);
        }
        fly_line_side(row, col, along_row ? 0 : steps[side], along_row ? steps[side] : 0, trail, sprite);
    }
}

// Each node gets its own list of actions with the same moves, so trail and sprite stay together.
// The whole flight is planned now, from the board as it is at the start, and is not adjusted if
// cells change on the way.
void EffectGame::fly_line_side(int row, int col, int drow, int dcol, plat::ParticleSystem* trail,
                               plat::Sprite* sprite) {
    std::vector<plat::Action*> trail_moves;
    std::vector<plat::Action*> sprite_moves;
    plat::Pt from = centre(row, col);
    bool stopped = false;
    // Begins at the neighbour of the start cell. A line started off the board, such as row -1 of a
    // band around row 0, finds no cell at all and goes straight to the overshoot.
    for (int r = row + drow, c = col + dcol; on_board(r, c); r += drow, c += dcol) {
        const plat::Pt to = centre(r, c);
        // Time follows distance, which keeps the speed even: cells 80 units apart take 0.1 s each.
        const double seconds = std::hypot(to.x - from.x, to.y - from.y) / line_speed;
        trail_moves.push_back(plat::action::move_to(seconds, to));
        sprite_moves.push_back(plat::action::move_to(seconds, to));
        from = to;
        if (cell_at(r, c)->symbol == SYMBOL_MOVE_STONE) {
            // A moving obstacle stops the line: an impact there, and both go at once.
            sprite_moves.push_back(plat::action::call([this, to] { of_play_fish_broke(to); }));
            stopped = true;
            break;
        }
    }
    if (!stopped) {
        // 400 units in 0.5 s is again 800 units per second, so the line leaves the board without a
        // visible change of speed. Change line_speed and this pair together.
        const plat::Pt past{static_cast<float>(dcol) * line_overshoot, static_cast<float>(drow) * line_overshoot};
        for (auto* moves : {&trail_moves, &sprite_moves}) {
            moves->push_back(plat::action::move_by(0.5, past));
            moves->push_back(plat::action::delay(1.0));
        }
    }
    trail_moves.push_back(plat::action::remove_self());
    sprite_moves.push_back(plat::action::remove_self());
    // Either node may be null; the other one still flies. The impact call sits in the sprite's
    // list only, so a stopped line bursts once and not twice.
    if (trail != nullptr) trail->run_action(plat::action::sequence(std::move(trail_moves)));
    if (sprite != nullptr) sprite->run_action(plat::action::sequence(std::move(sprite_moves)));
}

void EffectGame::of_play_movie_bomb(int row, int col) {
    step_trace::entry("of_play_movie_bomb", row, col);
    if (panel_game == nullptr || !on_board(row, col)) return;
    // Recorded after the checks, so a rejected call does not lengthen the run. The bomb movie
    // itself is never cut, but its burst thins the line trails and break particles that follow.
    record_burst();
    const plat::Pt at = centre(row, col);
    PUI::of_create_movie_by_csb_once(panel_game->layer_effect_top, "vekt_effect_csb/effect_combo_bomb.csb", at.x, at.y,
                                     9, 1.5f * piece_scale());
}

void EffectGame::of_play_bomb_line_effect(ToolNeeding action) {
    const int row = action.point.row;
    const int col = action.point.col;
    if (action.type == DOING_BOMB_LINE_ROWS) {
        // Each of the three lines records its own burst. In a new run the counts are 0, 1 and 2,
        // so the trails get full, half and a quarter of their particles.
        for (int r = row - 1; r <= row + 1; ++r) of_play_movie_line(r, col, line_row, action.color);
    } else if (action.type == DOING_BOMB_LINE_COLS) {
        for (int c = col - 1; c <= col + 1; ++c) of_play_movie_line(row, c, line_col, action.color);
    } else {
        return;
    }
    play_sound("music/sound_tool_bomb_line.mp3");
}

void EffectGame::of_play_same_arrow(ToolNeeding& action, CellPoint aim, bool flag) {
    const CandyCell* cell = cell_at(aim.row, aim.col);
    if (cell == nullptr || sprite_at(aim.row, aim.col) == nullptr || !is_colour_0_5(cell->symbol) ||
        cell->symbol != action.same_color) {
        return;
    }
    const float cell_size = panel_game->cell_width;
    const plat::Pt from = centre(action.point.row, action.point.col);
    const plat::Pt to = centre(aim.row, aim.col);
    const float angle = std::atan2(to.y - from.y, to.x - from.x);
    const float distance = std::hypot(to.x - from.x, to.y - from.y);
    // Whole strips of 128 units; the small tolerance keeps a distance of exactly k cells at k.
    const int n = cell_size > 0 ? static_cast<int>(std::ceil(distance / cell_size - 1e-4f)) : 0;

    // The strip is the stencil of the clipping node: it is not drawn itself, and the beam movie
    // shows only where the strip has pixels. It is built lying along the x axis from 0 to 128 * n,
    // with the head piece last.
    plat::Node* strip = plat::make<plat::Node>();
    for (int i = 0; i < n; ++i) {
        plat::Sprite* piece =
            plat::Sprite::create_with_frame_name(i + 1 < n ? "effect_white_128.png" : "effect_white_128_head.png");
        // Pieces are placed by their centre, so they sit at 64, 192, 320 and join without gaps.
        piece->set_position(64.0f + 128.0f * static_cast<float>(i), 0);
        strip->add_child(piece);
    }
    plat::ClippingNode* clip = plat::ClippingNode::create(strip);
    clip->set_alpha_threshold(0);
    clip->set_anchor_point({0, 0.5f});
    clip->set_position(from);
    // atan2 gives a counter-clockwise angle in radians, while nodes turn clockwise in degrees,
    // hence the sign and the factor.
    clip->set_rotation(-angle * degrees_per_radian);
    // Stretches the strip to end exactly at the aim: a distance of 240 with n = 3 gives 240 / 384
    // = 0.625. When n is 0, as for an aim on the action's own cell, the piece scale avoids a
    // division by zero.
    clip->set_scale(n > 0 ? distance / (static_cast<float>(n) * 128.0f) : piece_scale());
    panel_game->layer_effect_top->add_child(clip, 0);
    PUI::of_create_movie_by_csb_once(clip, "vekt_effect_csb/effect_same_fly.csb", static_cast<float>(n) * 128.0f, 0, 1,
                                     2 * piece_scale());
    // Copied out because the action may be freed before the call 0.3 s later: the lambda that
    // started this beam may hold the last share of it.
    const CellPoint point = action.point;
    clip->run_action(plat::action::sequence(
        {plat::action::delay(0.3), plat::action::call([this, point, aim, flag] { of_play_same_arrow_end(point, aim, flag); }),
         plat::action::delay(1.5), plat::action::remove_self()}));
}

void EffectGame::of_play_same_arrow_end(CellPoint, CellPoint aim, bool) {
    // The cell is looked up again, as 0.3 s have passed. Its colour is no longer compared with the
    // action's; any symbol from 0 to 5 gets the end movie.
    const CandyCell* cell = cell_at(aim.row, aim.col);
    if (cell == nullptr || panel_game == nullptr || !is_colour_0_5(cell->symbol)) return;
    // A same-colour + line or + bomb action has turned the aim into a special: show it.
    if (cell->tool > 0) panel_game->of_init_symbol_single(aim.row, aim.col);
    const plat::Pt at = centre(aim.row, aim.col);
    PUI::of_create_movie_by_csb_once(panel_game->layer_effect_top, "vekt_effect_csb/effect_same_single_end.csb", at.x,
                                     at.y, 9, 0.6f * piece_scale());
}

void EffectGame::of_create_fish_active(ToolNeeding& action) {
    step_trace::entry("of_create_fish_active", action.type, action.point);
    // Sprites from an earlier call are removed before the checks, so calling this twice for one
    // action leaves none behind on the layer.
    for (plat::Node* old : action.fish_sprites) {
        if (old != nullptr) old->remove_from_parent(true);
    }
    action.fish_sprites.clear();
    if (panel_game == nullptr || !on_board(action.point.row, action.point.col)) return;
    const float s = 1.2f * piece_scale();
    const plat::Pt at = centre(action.point.row, action.point.col);
    // These two kinds get their sprites now as well, since of_play_fish_arrow needs one per
    // target, but they stay unseen until the flight shows them.
    const bool hidden = action.type == DOING_FISH_BOMB || action.type == DOING_FISH_LINE;
    for (std::size_t i = 0; i < action.fish_points.size(); ++i) {
        // The sprites are added in the order of fish_points; of_play_fish_arrow pairs the two
        // lists by index, so neither may be reordered in between.
        plat::Sprite* fish = PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y, "bird1.png", 0);
        fish->set_scale(s);
        fish->run_action(plat::action::repeat_forever(plat::action::animate(plat::Animation::create(bird_frames(), 0.016))));
        if (hidden) fish->set_visible(false);
        action.fish_sprites.push_back(fish);
    }
}

void EffectGame::of_play_fish_arrow(ToolNeeding& action) {
    if (panel_game == nullptr || action.fish_points.empty() ||
        action.fish_points.size() != action.fish_sprites.size()) {
        // Nothing flies: the waiting sprites would stay on the board for good.
        for (plat::Node* fish : action.fish_sprites) {
            if (fish != nullptr) fish->remove_from_parent(true);
        }
        action.fish_sprites.clear();
        return;
    }
    const float s = piece_scale();
    // The jump peaks five cells up, whatever the distance to the target.
    const float height = 5 * panel_game->cell_width;
    for (std::size_t i = 0; i < action.fish_points.size(); ++i) {
        plat::Node* fish = action.fish_sprites[i];
        if (fish == nullptr) continue;
        const plat::Pt to = centre(action.fish_points[i].row, action.fish_points[i].col);
        fish->set_visible(true);
        // The two scalings of 0.5 s fill the 1 s jump, so a fish is largest at the top and back to
        // piece scale on landing. The impact plays next, and the sprite goes 0.05 s later, which
        // also ends its wing loop.
        fish->run_action(plat::action::sequence(
            {plat::action::spawn({plat::action::jump_to(1.0, to, height, 1),
                                  plat::action::sequence({plat::action::scale_to(0.5, 2.5f * s),
                                                          plat::action::scale_to(0.5, s)})}),
             plat::action::call([this, to] { of_play_fish_broke(to); }), plat::action::delay(0.05),
             plat::action::remove_self()}));
    }
    // The flights own the sprites now.
    action.fish_sprites.clear();
    play_sound("music/sound_tool_fish.mp3");
}

void EffectGame::of_play_fish_broke(plat::Pt point) {
    if (panel_game == nullptr) return;
    // Divisor 1 keeps every particle even during a run of bursts. Fish landings and lines stopped
    // by a moving obstacle both end here.
    burst("particle_clear/par_fish_clear.plist", "par_fish_clear.png", 1.75f * piece_scale(), point,
          panel_game->particle_batch, 0, 1, true);
    play_sound("music/sound_tool_fish_impact.mp3");
}

plat::Sprite* EffectGame::of_create_wheel_active(CellPoint cell) {
    step_trace::entry("of_create_wheel_active", cell);
    if (panel_game == nullptr || !on_board(cell.row, cell.col)) return nullptr;
    const plat::Pt at = centre(cell.row, cell.col);
    // No action that removes the sprite is attached: it stays on the layer until the caller takes
    // it away.
    plat::Sprite* wheel = PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y, "wheel.png", 0);
    wheel->set_scale(piece_scale());
    return wheel;
}
