#include "level/PanelDown.h"

std::int32_t PanelDown::ii_video_played = 0;

PanelDown::PanelDown(LayerGame* owner) : layer_game(owner) {}
