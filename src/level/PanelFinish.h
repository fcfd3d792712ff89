#pragma once

namespace plat {
class Node;
}

class LayerGame;

// The result panel of a finished level. For now it only knows its level scene and its dialog
// node; its drawing and buttons come with the result panel's own work.
class PanelFinish {
public:
    explicit PanelFinish(LayerGame* owner);

    LayerGame* layer_game = nullptr;
    // The result dialog's root; null while the panel draws nothing.
    plat::Node* dialog_node = nullptr;
};
