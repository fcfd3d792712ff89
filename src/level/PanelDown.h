#pragma once

#include <cstdint>

namespace plat {
class Node;
}

class LayerGame;

// The level scene's bottom bar: boosters, pause and the in-level gift box. A plain object owned
// by the level scene. Its node tree comes with the bar's own work; until then its refresh
// records itself in the step trace.
class PanelDown {
public:
    explicit PanelDown(LayerGame* owner);

    // Booster counts, locks and selection marks from the model.
    void of_refresh();

    // GiftVideoState of the current level's gift box: 0 not offered, 1 offered, 2 video
    // started, 3 rewarded.
    static std::int32_t ii_video_played;

    LayerGame* layer_game = nullptr;
    // The bar's root node; null while the bar draws nothing.
    plat::Node* root_node = nullptr;
};
