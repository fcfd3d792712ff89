#include "play/EffectGame.h"

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/ToolNeeding.h"
#include "platform/Actions.h"
#include "play/StepTrace.h"

EffectGame::EffectGame(plat::Node* root, PanelGame* panel) : effect_root(root), panel_game(panel) {}

void EffectGame::of_play_tool_needing(ToolNeeding& action) {
    step_trace::entry("of_play_tool_needing", action.type, action.point);
}

void EffectGame::of_play_movie_line(int row, int col, int type, int color) {
    step_trace::entry("of_play_movie_line", row, col, type, color);
}

void EffectGame::of_play_movie_bomb(int row, int col) { step_trace::entry("of_play_movie_bomb", row, col); }

void EffectGame::of_create_fish_active(ToolNeeding& action) {
    step_trace::entry("of_create_fish_active", action.type, action.point);
}

plat::Sprite* EffectGame::of_create_wheel_active(CellPoint cell) {
    step_trace::entry("of_create_wheel_active", cell);
    return nullptr;
}

void EffectGame::of_play_effect_clearing(CellPoint cell, CandyCell&, CandyCell&, CandyCellClear clear) {
    step_trace::entry("of_play_effect_clearing", cell, clear.effect_delay);
}

void EffectGame::of_play_movie_tool_create(int row, int col) {
    step_trace::entry("of_play_movie_tool_create", row, col);
}

void EffectGame::of_play_movie_bomb_timer_exp(int row, int col) {
    step_trace::entry("of_play_movie_bomb_timer_exp", row, col);
}

void EffectGame::of_play_add_coin(int kind, int row, int col, int count) {
    step_trace::entry("of_play_add_coin", kind, row, col, count);
}

plat::ClippingNode* EffectGame::of_play_touch_light_clipping(int row, int col) {
    step_trace::entry("of_play_touch_light_clipping", row, col);
    return nullptr;
}

void EffectGame::of_play_chocolate_create(SpriteCandy*, int level) {
    step_trace::entry("of_play_chocolate_create", level);
}

void EffectGame::of_play_score_adding(CellPoint, std::int64_t, int) {}

void EffectGame::of_recover_effect_count() { ii_burst_count = 0; }

plat::Action* EffectGame::create_shake(float duration, float amplitude, int count) {
    step_trace::entry("create_shake", duration, amplitude, count);
    return plat::action::delay(0);
}

plat::Action* EffectGame::create_throw(plat::Pt from) {
    step_trace::entry("create_throw", from.x, from.y);
    return plat::action::delay(0);
}
