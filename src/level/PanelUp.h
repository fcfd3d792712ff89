#pragma once

namespace plat {
class Node;
}

class LayerGame;

// The level scene's top bar: moves or seconds, goals, score and stars. A plain object owned by
// the level scene; its node tree comes with the bar's own work.
class PanelUp {
public:
    explicit PanelUp(LayerGame* owner);

    LayerGame* layer_game = nullptr;
    // The bar's root node; null while the bar draws nothing.
    plat::Node* root_node = nullptr;
};
