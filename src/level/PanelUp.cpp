#include "level/PanelUp.h"

#include "play/StepTrace.h"

PanelUp::PanelUp(LayerGame* owner) : layer_game(owner) {}

void PanelUp::of_refresh_base() { step_trace::entry("PanelUp::of_refresh_base"); }

void PanelUp::of_play_add_5step() { step_trace::entry("PanelUp::of_play_add_5step"); }

void PanelUp::of_play_girl_xingfen() { step_trace::entry("PanelUp::of_play_girl_xingfen"); }

void PanelUp::of_play_girl_dangerous() { step_trace::entry("PanelUp::of_play_girl_dangerous"); }
