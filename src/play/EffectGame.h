#pragma once

#include <cstdint>

#include "board/CellPoint.h"
#include "platform/Pt.h"

namespace plat {
class Action;
class ClippingNode;
class Node;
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
// (0, 0)). Owned by the board panel; the level scene and the bars play through the panel's
// pointer to it.
//
// Entry points not drawn yet play nothing, return their neutral result and note their call in
// the play loop's trace.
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

    // ---- Special pieces.
    void of_play_tool_needing(ToolNeeding& action);
    void of_play_movie_line(int row, int col, int type, int color);
    void of_play_movie_bomb(int row, int col);
    void of_create_fish_active(ToolNeeding& action);
    // The wheel sprite of a wheel action, handed to the caller; null when none is made.
    plat::Sprite* of_create_wheel_active(CellPoint cell);

    // ---- Break effect of a cleared cell, after the cell's delay.
    void of_play_effect_clearing(CellPoint cell, CandyCell& before, CandyCell& after, CandyCellClear clear);

    // ---- Small effects.
    void of_play_movie_tool_create(int row, int col);
    void of_play_movie_bomb_timer_exp(int row, int col);
    void of_play_add_coin(int kind, int row, int col, int count);
    // The touch highlight of a tapped cell, handed to the caller; null when none is made.
    plat::ClippingNode* of_play_touch_light_clipping(int row, int col);
    void of_play_chocolate_create(SpriteCandy* sprite, int level);
    // Plays nothing.
    void of_play_score_adding(CellPoint cell, std::int64_t score, int kind);
    // Starts a new run of bursts: the next one counts from 0.
    void of_recover_effect_count();

    // ---- Action builders.
    static plat::Action* create_shake(float duration, float amplitude, int count);
    static plat::Action* create_throw(plat::Pt from);
};
