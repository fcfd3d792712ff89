#include "level/PanelDown.h"

#include "play/StepTrace.h"

std::int32_t PanelDown::ii_video_played = 0;

PanelDown::PanelDown(LayerGame* owner) : layer_game(owner) {}

void PanelDown::of_refresh() { step_trace::entry("PanelDown::of_refresh"); }
