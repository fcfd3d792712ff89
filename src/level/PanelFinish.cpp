#include "level/PanelFinish.h"

PanelFinish::PanelFinish(LayerGame* owner) : layer_game(owner) {}
