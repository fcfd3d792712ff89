#include "scenes/LayerMenu.h"

#include "platform/Scene.h"
#include "state/CandyManager.h"

plat::Scene* LayerMenu::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerMenu* layer = plat::make<LayerMenu>()) scene->add_child(layer);
    return scene;
}

bool LayerMenu::init() {
    if (!plat::Layer::init()) return false;
    // The manager's start-up comes before anything reads or saves the economy: a purchase
    // credited on unloaded defaults would save them over the player's record.
    if (g != nullptr) g->of_init_app_data();
    return true;
}
