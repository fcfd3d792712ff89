#include "level/LayerGame.h"

#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "platform/Scene.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"

plat::Scene* LayerGame::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerGame* layer = plat::make<LayerGame>()) scene->add_child(layer);
    return scene;
}

LayerGame::~LayerGame() {
    // The panels' nodes and pending steps go first, so that nothing runs on a deleted panel.
    remove_all_children(true);
    delete panel_down;
    delete panel_up;
    delete panel_game;
}

bool LayerGame::init() {
    if (!plat::Layer::init()) return false;
    ib_started = false;
    ib_start_pre_done = false;
    ib_playing = false;
    ib_tap_continue = false;
    panel_game = new PanelGame(this);
    panel_up = new PanelUp(this);
    panel_down = new PanelDown(this);
    panel_finish = nullptr;
    target_panel = nullptr;
    il_last_word_time = 0;
    return true;
}

// ---- Call of the board panel's clear pass.
void LayerGame::of_play_msg_rand() { step_trace::entry("of_play_msg_rand"); }
