#include "level/PanelUp.h"

PanelUp::PanelUp(LayerGame* owner) : layer_game(owner) {}
