#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/CellPoint.h"
#include "platform/Pt.h"

namespace plat {
class Action;
class ClippingNode;
class Node;
class ParticleBatch;
class ParticleSystem;
class Sprite;
}  // namespace plat

class CandyCell;
struct CandyCellClear;
class PanelGame;
class SpriteCandy;
struct ToolNeeding;

// The board's effect player: every call starts its sprites, particles, layout movies, sounds
// and actions and returns at once; nothing reports back, so the board paces itself with its own
// delays. Positions are in the board layers' space (origin at the lower-left corner of cell
// (0, 0)); scales are multiples of the piece scale unless said otherwise. Owned by the board
// panel; the level scene and the bars play through the panel's pointer to it.
//
// Every node it makes removes itself (a remove-self action, a self-removing particle system or
// a once-played layout movie), except what a call hands back (the wheel, the waiting fish, the
// touch highlight) and the chocolate overlay, which goes with its piece sprite. Delayed effects
// are actions on the effect root and stop with it. Calls about cells off the board, or cells
// lacking what the effect needs, play nothing.
//
// Sources: EffectGame.cpp (limiter, builders, small effects), EffectGameTools.cpp (special
// pieces), EffectGameClearing.cpp (break effects of cleared cells).
class EffectGame {
public:
    // Keeps the effect root (the board's root node, where delayed effects run) and the panel.
    EffectGame(plat::Node* root, PanelGame* panel);

    plat::Node* effect_root = nullptr;
    PanelGame* panel_game = nullptr;
    // Engine seconds of the last burst (a flying line or a bomb movie).
    double last_burst_time = 0;
    // Position of the last burst in the current run of bursts 0.3 s or less apart, from 0.
    std::int32_t ii_burst_count = 0;

    // ---- Special pieces (EffectGameTools.cpp).

    // The look and sound of one queued action, by its type.
    void of_play_tool_needing(ToolNeeding& action);
    // The squeeze of a line piece's picture at its cell; type 1 row, 2 column.
    void of_play_movie_line_start(int row, int col, int type, int color);
    // A flying row (type 1) or column (type 2) line from the cell; records a burst. The start
    // row or column may lie off the board (the outer lines of a band).
    void of_play_movie_line(int row, int col, int type, int color);
    // The bomb movie; records a burst.
    void of_play_movie_bomb(int row, int col);
    // Three parallel flying lines of a bomb + line action (6 rows, 7 columns) and its sound.
    void of_play_bomb_line_effect(ToolNeeding action);
    // One same-colour beam from the action's cell to the aim, and its end after 0.3 s.
    void of_play_same_arrow(ToolNeeding& action, CellPoint aim, bool flag);
    void of_play_same_arrow_end(CellPoint from, CellPoint aim, bool flag);
    // The waiting fish sprites of a fish action, one per target, kept in its fish_sprites.
    void of_create_fish_active(ToolNeeding& action);
    // Flies the waiting fish to their targets. Without one sprite per target nothing flies and
    // the waiting sprites are removed. The list is emptied: the flights own the sprites.
    void of_play_fish_arrow(ToolNeeding& action);
    // The impact burst at a point, never cut by the limiter, and its sound.
    void of_play_fish_broke(plat::Pt point);
    // The wheel sprite of a wheel action, handed to the caller; null when none is made.
    plat::Sprite* of_create_wheel_active(CellPoint cell);

    // ---- Break effect of a cleared cell (EffectGameClearing.cpp).

    // Plays the break effect of the change before -> after after the record's delay (at once
    // below 0.0001 s), on copies taken now.
    void of_play_effect_clearing(CellPoint cell, CandyCell& before, CandyCell& after, CandyCellClear clear);
    void of_play_effect_clearing_post(CellPoint cell, CandyCell before, CandyCell after, CandyCellClear clear);
    // Jelly bubbles and the jelly sound.
    void of_play_particle_jelly_paopao(int row, int col);
    // A debris burst with the particle frame; kind 2 takes the second debris description.
    void of_play_particle_other(int row, int col, const std::string& frame, int kind);
    // The burst of a cleared piece of that colour, unless its group makes a special here.
    void of_play_movie_box_exp(int row, int col, int color);

    // ---- Small effects (EffectGame.cpp).

    void of_play_movie_tool_create(int row, int col);
    void of_play_movie_bomb_timer_exp(int row, int col);
    void of_play_add_coin(int kind, int row, int col, int count);
    // The touch highlight of a tapped cell, handed to the caller; null when none is made.
    plat::ClippingNode* of_play_touch_light_clipping(int row, int col);
    // The chocolate overlay of a piece sprite; it stays on the sprite.
    void of_play_chocolate_create(SpriteCandy* sprite, int level);
    // Plays nothing.
    void of_play_score_adding(CellPoint cell, std::int64_t score, int kind);
    // A clear pass 1 s or more after the last burst starts a new run of bursts.
    void of_recover_effect_count();

    // ---- Action builders.

    // Four relative moves per repeat (max(count, 1) repeats), each of duration / count / 4 s,
    // adding up to nothing.
    static plat::Action* create_shake(float duration, float amplitude, int count);
    // A 0.8 s jump 4 column widths to a random side and 5 to 6 lower, spinning twice, then
    // removal.
    static plat::Action* create_throw(plat::Pt from);

private:
    // The running board's cell on the board, or null.
    const CandyCell* cell_at(int row, int col) const;
    bool on_board(int row, int col) const;
    plat::Pt centre(int row, int col) const;
    // The piece sprite of a cell on the board, or null.
    SpriteCandy* sprite_at(int row, int col) const;
    float piece_scale() const;
    // Records a burst; returns the count just recorded.
    int record_burst();
    // A standard particle burst: the description's system drawn with one frame of the batch's
    // texture, scaled by factor, its total divided by divisor, at the point in the batch at z.
    plat::ParticleSystem* burst(const std::string& file, const std::string& frame, float factor, plat::Pt at,
                                plat::ParticleBatch* batch, int z, int divisor, bool remove_when_done);
    // The divisor of break particles while a run of bursts is going on.
    int break_divisor(int cut) const { return ii_burst_count >= 2 ? cut : 1; }
    // Runs fn after `seconds` as an action on the effect root.
    void run_later(double seconds, std::function<void()> fn);
    // One side of a flying line: the trail and the sprite travel from the start cell's centre
    // by step (one cell, -1 or +1 along the line).
    void fly_line_side(int row, int col, int drow, int dcol, plat::ParticleSystem* trail, plat::Sprite* sprite);
    static void play_sound(const std::string& file);
};
