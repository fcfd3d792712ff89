// The effect player's common parts: board lookups, the burst limiter, the standard particle
// burst, the shake and throw builders and the small board effects.
#include "play/EffectGame.h"

#include <algorithm>
#include <cstdlib>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/ClippingNode.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/ParticleBatch.h"
#include "platform/ParticleSystem.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
// A run of bursts: each burst 0.3 s or less after the one before.
constexpr double burst_run_gap = 0.3;
// A clear pass this long after the last burst starts a new run.
constexpr double burst_run_end = 1.0;
// Coins jumping off one cell, at most.
constexpr int max_coins = 10;

// u in [0, 1) from rand(), in steps of 1 / 10000.
float draw_u() { return static_cast<float>(std::rand() % 10000) / 10000.0f; }
}  // namespace

// Either pointer may be null: without a root run_later() drops its work, and without a panel
// sprite_at() finds nothing.
EffectGame::EffectGame(plat::Node* root, PanelGame* panel) : effect_root(root), panel_game(panel) {}

// ---- Board lookups.

const CandyCell* EffectGame::cell_at(int row, int col) const {
    if (g == nullptr || g->screen == nullptr || !g->screen->is_on_board(row, col)) return nullptr;
    const auto& cells = g->screen->cells;
    // The table may be smaller than the board claims, so its real size is tested too. A negative
    // index becomes a huge value in the cast and fails as well.
    if (static_cast<std::size_t>(row) >= cells.size() || static_cast<std::size_t>(col) >= cells[row].size()) {
        return nullptr;
    }
    return cells[row][col];
}

// A position inside the board whose table entry is null counts as off the board.
bool EffectGame::on_board(int row, int col) const { return cell_at(row, col) != nullptr; }

// Columns run along x and rows along y: with cells 64 wide, row 2, column 3 gives (224, 160).
// Without a panel the result is (0, 0).
plat::Pt EffectGame::centre(int row, int col) const {
    const float cell = panel_game != nullptr ? panel_game->cell_width : 0;
    return {(static_cast<float>(col) + 0.5f) * cell, (static_cast<float>(row) + 0.5f) * cell};
}

SpriteCandy* EffectGame::sprite_at(int row, int col) const {
    if (panel_game == nullptr || !on_board(row, col)) return nullptr;
    // The sprite table is separate from the cell table, so its size is checked on its own. A
    // result that is not null also proves that panel_game is set, which callers rely on.
    const auto& table = panel_game->candy_sprites;
    if (static_cast<std::size_t>(row) >= table.size() || static_cast<std::size_t>(col) >= table[row].size()) {
        return nullptr;
    }
    return table[row][col];
}

float EffectGame::piece_scale() const { return panel_game != nullptr ? panel_game->piece_scale_x : 1; }

void EffectGame::play_sound(const std::string& file) {
    if (g != nullptr) g->play_sound(file);
}

// The wait is an action on the effect root, so stopping that node's actions drops fn uncalled.
// Whatever fn captures must still be valid when the delay ends.
void EffectGame::run_later(double seconds, std::function<void()> fn) {
    if (effect_root == nullptr) return;
    effect_root->run_action(plat::action::sequence({plat::action::delay(seconds), plat::action::call(std::move(fn))}));
}

// ---- Burst limiter.

int EffectGame::record_burst() {
    // Each gap is measured from the previous burst, not from the start of the run. After a long
    // pause, bursts at 10.0, 10.2 and 10.6 s return 0, 1 and 0.
    const double now = plat::Clock::instance().now();
    if (now - last_burst_time <= burst_run_gap) {
        ++ii_burst_count;
    } else {
        ii_burst_count = 0;
    }
    last_burst_time = now;
    return ii_burst_count;
}

void EffectGame::of_recover_effect_count() {
    // A pass 0.5 s after the last burst leaves the count standing, although a new burst at that
    // moment would restart it; from 1 s on the pass zeroes it.
    if (plat::Clock::instance().now() - last_burst_time >= burst_run_end) ii_burst_count = 0;
}

plat::ParticleSystem* EffectGame::burst(const std::string& file, const std::string& frame, float factor, plat::Pt at,
                                        plat::ParticleBatch* batch, int z, int divisor, bool remove_when_done) {
    // Without a batch there is nothing to draw into, so callers must be ready for null.
    if (batch == nullptr) return nullptr;
    plat::ParticleSystem* system = plat::ParticleSystem::create(file);
    if (const plat::SpriteFrame* f = plat::SpriteFrameCache::shared().find(frame)) {
        // Both branches use the batch's own texture; the frame only narrows it to a rectangle.
        system->set_texture(batch->texture(), f->rect);
    } else {
        plat::log("effect", "particle frame \"" + frame + "\" is not loaded; the whole atlas in its place");
        plat::Director::instance().note_missing_asset(frame);
        system->set_texture(batch->texture());
    }
    PUI::of_scale_particle(system, factor);
    // A divisor of 1 or less keeps the full count, which also rules out a division by zero.
    if (divisor > 1) system->set_total_particles(system->total_particles() / divisor);
    system->set_position(at);
    system->set_auto_remove(remove_when_done);
    batch->add_child(system, z);
    return system;
}

// ---- Action builders.

plat::Action* EffectGame::create_shake(float duration, float amplitude, int count) {
    // Each repeat is four equal moves whose offsets add up to zero, so a shake that runs to its
    // end leaves the node where it began. A duration of 0.4 with count 2 gives moves of 0.05 s. A
    // count below 1 is taken as 1, a negative duration as 0.
    const int repeats = std::max(count, 1);
    const double step = std::max(duration, 0.0f) / repeats * 0.25;
    std::vector<plat::Action*> moves;
    moves.reserve(static_cast<std::size_t>(repeats) * 4);
    for (int i = 0; i < repeats; ++i) {
        // Drawn anew for each repeat, from half to just under one and a half times the amplitude:
        // 5 to 15 for an amplitude of 10.
        const float o = (draw_u() + 0.5f) * amplitude;
        moves.push_back(plat::action::move_by(step, {o, -o}));
        moves.push_back(plat::action::move_by(step, {-o, o}));
        moves.push_back(plat::action::move_by(step, {-o, -o}));
        moves.push_back(plat::action::move_by(step, {o, o}));
    }
    return plat::action::sequence(std::move(moves));
}

plat::Action* EffectGame::create_throw(plat::Pt from) {
    const int cols = g != nullptr && g->screen != nullptr ? g->screen->ii_cols : 1;
    // One column's share of 480 units. With 8 columns it is 60, so the piece lands 240 to the left
    // or right and 300 to 360 lower in y, on an arc of height 180.
    const float c = 480.0f / static_cast<float>(std::max(cols, 1));
    const float x = std::rand() % 2 == 0 ? from.x + 4 * c : from.x - 4 * c;
    const float y = from.y + c * (draw_u() - 6);
    // The jump and the two full turns run side by side for 0.8 s; removal must come last in the
    // sequence, since it takes the node away from its parent.
    return plat::action::sequence({plat::action::spawn({plat::action::jump_to(0.8, {x, y}, 3 * c, 1),
                                                        plat::action::rotate_by(0.8, 720)}),
                                   plat::action::remove_self()});
}

// ---- Small effects.

void EffectGame::of_play_movie_tool_create(int row, int col) {
    // The trace call stands before the checks, so a call that ends up showing nothing is passed to
    // it as well.
    step_trace::entry("of_play_movie_tool_create", row, col);
    if (sprite_at(row, col) == nullptr) return;
    const plat::Pt at = centre(row, col);
    PUI::of_create_movie_by_csb_once(panel_game->layer_effect_top, "vekt_effect_csb/effect_guang_he.csb", at.x, at.y,
                                     9, 0.5f * piece_scale());
}

void EffectGame::of_play_movie_bomb_timer_exp(int row, int col) {
    step_trace::entry("of_play_movie_bomb_timer_exp", row, col);
    if (panel_game == nullptr || panel_game->layer_effect_top == nullptr) return;
    plat::Node* layer = panel_game->layer_effect_top;
    plat::Pt at = centre(row, col);
    if (on_board(row, col)) {
        SpriteCandy* sprite = sprite_at(row, col);
        // A board cell without a sprite shows nothing, while a position off the board still plays
        // the effect at its computed centre.
        if (sprite == nullptr) return;
        // 18 units below the middle of the piece's picture, in the sprite's own space.
        const plat::Extent size = sprite->content_size();
        // Going through world space takes in the sprite's current position and scale, so the
        // effect lands on the piece even when it is away from its cell's centre.
        at = layer->to_local(sprite->to_world({size.width / 2, size.height / 2 - 18}));
    }
    PUI::of_create_movie_by_csb_once(layer, "vekt_effect_csb/effect_guang_time_bomb.csb", at.x, at.y, 1,
                                     piece_scale());
    plat::Sprite* flash = PUI::of_create_sprite_by_position_frame(layer, at.x, at.y, "effect_bomb_timer_exp.png", 0);
    // Three pulses, each growing to scale 3 in 0.1 s and dropping to 0 at once, so the flash is
    // gone after 0.3 s.
    flash->run_action(plat::action::sequence(
        {plat::action::repeat(plat::action::sequence({plat::action::scale_to(0.1, 3), plat::action::scale_to(0, 1)}), 3),
         plat::action::remove_self()}));
}

void EffectGame::of_play_add_coin(int kind, int row, int col, int count) {
    step_trace::entry("of_play_add_coin", kind, row, col, count);
    if (panel_game == nullptr || !on_board(row, col)) return;
    const std::string frame = kind == 2 ? "coin2.png" : "coin1.png";
    const plat::Pt at = centre(row, col);
    // A count of 25 gives 10 coins and a negative one gives none; the sound below plays in either
    // case.
    const int coins = std::clamp(count, 0, max_coins);
    for (int i = 0; i < coins; ++i) {
        plat::Sprite* coin = PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y, frame, 0);
        // Coins land up to 64 units to either side of the cell's centre and 30 above it in y.
        const plat::Pt to{at.x + (draw_u() - 0.5f) * 128, at.y + 30};
        coin->run_action(plat::action::sequence({plat::action::jump_to(0.5, to, 80, 1), plat::action::remove_self()}));
    }
    play_sound("music/sound_coin.mp3");
}

plat::ClippingNode* EffectGame::of_play_touch_light_clipping(int row, int col) {
    step_trace::entry("of_play_touch_light_clipping", row, col);
    const CandyCell* cell = cell_at(row, col);
    // Only a piece that can move gets the light; the caller must expect null for others.
    if (cell == nullptr || !cell->can_move()) return nullptr;
    SpriteCandy* sprite = sprite_at(row, col);
    if (sprite == nullptr || panel_game->layer_effect_top == nullptr) return nullptr;
    // The stencil is the piece's own picture: the light shows where it is opaque enough.
    plat::Sprite* stencil = sprite->frame_name().empty() ? plat::Sprite::create(sprite->file())
                                                         : plat::Sprite::create_with_frame_name(sprite->frame_name());
    // Stencil and light both sit at the clip's origin, and the clip takes the piece's scale and
    // position, so the two stay lined up over the piece.
    stencil->set_position(0, 0);
    plat::ClippingNode* clip = plat::ClippingNode::create(stencil);
    clip->set_alpha_threshold(0.6f);
    clip->set_scale(sprite->scale_x());
    clip->set_content_size(sprite->content_size());
    // Copied once: the light does not follow a piece that moves afterwards.
    clip->set_position(sprite->position());
    plat::Sprite* light = plat::Sprite::create("pic/white_rect_light.png");
    light->set_position(0, 0);
    clip->add_child(light, 1);
    panel_game->layer_effect_top->add_child(clip, 0);
    // The layer holds the clip and nothing here takes it away again, so ending the light is left
    // to the caller.
    return clip;
}

void EffectGame::of_play_chocolate_create(SpriteCandy* sprite, int level) {
    step_trace::entry("of_play_chocolate_create", level);
    if (sprite == nullptr) return;
    // Only level 2 picks the second file; any other level, even one out of range, shows the first.
    const char* file = level == 2 ? "vekt_ui_csb/ui_virus/virus2.csb" : "vekt_ui_csb/ui_virus/virus1.csb";
    // Played once and kept: the overlay goes with its sprite.
    PUI::of_create_movie_by_csb_retain(sprite, file, 64, 64, 0, 1);
}

void EffectGame::of_play_score_adding(CellPoint, std::int64_t, int) {}
