#include "scenes/LayerMenu.h"

#include "platform/Scene.h"

plat::Scene* LayerMenu::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerMenu* layer = plat::make<LayerMenu>()) scene->add_child(layer);
    return scene;
}

bool LayerMenu::init() {
    if (!plat::Layer::init()) return false;
    // The manager's start-up (records, settings, scales, the replay of purchase results) comes
    // here, before anything else reads the economy: CandyManager::of_init_app_data(), which is
    // not built yet.
    return true;
}
