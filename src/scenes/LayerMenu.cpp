#include "scenes/LayerMenu.h"

#include "platform/Scene.h"

plat::Scene* LayerMenu::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerMenu* layer = plat::make<LayerMenu>()) scene->add_child(layer);
    return scene;
}

bool LayerMenu::init() {
    if (!plat::Layer::init()) return false;
    // The manager's start-up (CandyManager::of_init_app_data) belongs first here, before
    // anything reads the economy; it waits until the splash scene, which loads the economy
    // itself before it shows this scene, and this init agree on who loads it.
    return true;
}
