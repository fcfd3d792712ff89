#pragma once

namespace plat {
class Node;
}

class LayerGame;

// The level scene's top bar: moves or seconds, goals, score and stars. A plain object owned by
// the level scene. Its node tree and drawing come with the bar's own work; until then its
// refresh and character calls record themselves in the step trace.
class PanelUp {
public:
    explicit PanelUp(LayerGame* owner);

    // Moves or seconds, score, ring and goals from the model.
    void of_refresh_base();
    // The plus-five count-up on the moves or time label after a continue.
    void of_play_add_5step();
    // The character's happy and fear loops.
    void of_play_girl_xingfen();
    void of_play_girl_dangerous();

    LayerGame* layer_game = nullptr;
    // The bar's root node; null while the bar draws nothing.
    plat::Node* root_node = nullptr;
};
