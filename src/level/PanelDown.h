#pragma once

#include <cstdint>

namespace plat {
class Node;
}

class LayerGame;

// The level scene's bottom bar: boosters, pause and the in-level gift box. A plain object owned
// by the level scene; its node tree comes with the bar's own work.
class PanelDown {
public:
    explicit PanelDown(LayerGame* owner);

    // GiftVideoState of the current level's gift box: 0 not offered, 1 offered, 2 video
    // started, 3 rewarded.
    static std::int32_t ii_video_played;

    LayerGame* layer_game = nullptr;
    // The bar's root node; null while the bar draws nothing.
    plat::Node* root_node = nullptr;

    // ---- Call of the board panel's booster tap: notes its call in the step trace and draws
    // nothing until the bar's own work.
    void of_refresh();
};
