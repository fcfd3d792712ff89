#pragma once

#include <string>
#include <vector>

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

    // ---- Calls of the board panel's tap and clear pass. Each notes its call in the step
    // trace and draws nothing until the bar's own work.
    void of_play_girl_jingtan();
    void of_play_girl_daxiao();
    void of_play_girl_yaotou();
    void of_play_girl_succ();
    void of_play_girl_xingfen();
    // Goal flights from the cell; returns the pictures that flew (none yet).
    std::vector<std::string> of_play_target_add(std::vector<std::string> pictures, int row, int col);
    void of_refresh_base();
    void of_refresh_target(bool play, std::string picture);
    void of_play_add_5step();
    void of_play_moves_left_alert();
    // ---- End of the board panel's calls.
};
