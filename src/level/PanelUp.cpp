#include "level/PanelUp.h"

#include <cstdint>

#include "play/StepTrace.h"

PanelUp::PanelUp(LayerGame* owner) : layer_game(owner) {}

// ---- Calls of the board panel's tap and clear pass.

void PanelUp::of_play_girl_jingtan() { step_trace::entry("of_play_girl_jingtan"); }
void PanelUp::of_play_girl_daxiao() { step_trace::entry("of_play_girl_daxiao"); }
void PanelUp::of_play_girl_yaotou() { step_trace::entry("of_play_girl_yaotou"); }
void PanelUp::of_play_girl_succ() { step_trace::entry("of_play_girl_succ"); }
void PanelUp::of_play_girl_xingfen() { step_trace::entry("of_play_girl_xingfen"); }

std::vector<std::string> PanelUp::of_play_target_add(std::vector<std::string> pictures, int row, int col) {
    step_trace::entry("of_play_target_add", static_cast<std::int64_t>(pictures.size()), row, col);
    return {};
}

void PanelUp::of_refresh_base() { step_trace::entry("of_refresh_base"); }
void PanelUp::of_refresh_target(bool play, std::string picture) {
    step_trace::entry("of_refresh_target", play, picture);
}
void PanelUp::of_play_add_5step() { step_trace::entry("of_play_add_5step"); }
void PanelUp::of_play_moves_left_alert() { step_trace::entry("of_play_moves_left_alert"); }

// ---- End of the board panel's calls.
