/*
 * Shows a loading picture and walks the preload lists one timed step at a time. init draws the
 * picture, reads both lists, loads the economy and schedules the first of_load_sound. That method
 * reschedules itself until both deques are empty, then schedules of_load_end, which switches to
 * the scene of LayerMenu.
 */
#include "core/LayerSplash.h"

#include <algorithm>
#include <utility>

#include "core/ConfigSections.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Assets.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "scenes/LayerMenu.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// With 10 sounds and 3 sheets the stay is 1 + 0.3 + 0.6 + 0.5 = 2.4 s.
constexpr double first_step_delay = 1.0;
constexpr double sound_step_delay = 0.03;
constexpr double sheet_step_delay = 0.2;
constexpr double end_delay = 0.5;
}  // namespace

plat::Scene* LayerSplash::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerSplash* layer = plat::make<LayerSplash>()) scene->add_child(layer);
    return scene;
}

bool LayerSplash::init() {
    if (!plat::Layer::init()) return false;
    PUI::of_add_cache("tex/particle_tex");
    const plat::Extent visible = plat::Director::instance().visible_size();
    background = PUI::of_create_sprite_by_rect(this, plat::Box{{0, 0}, visible}, background_file, 0);

    // A missing configuration is logged by the reader and leaves both lists empty.
    std::string config;
    plat::read_asset(preload_file, config);
    sound_list = config_lines(config, "sound");
    picture_list = config_lines(config, "picture");

    // Without an economy the splash still runs on to the home scene.
    if (g != nullptr && g->magic != nullptr) {
        g->magic->of_load();
    } else {
        plat::log("splash", "no economy to load");
    }

    run_action(plat::action::sequence(
        {plat::action::delay(first_step_delay), plat::action::call([this] { of_load_sound(); })}));
    return true;
}

void LayerSplash::of_load_sound() {
    if (!sound_list.empty()) {
        sound_list.pop_front();
        run_after(sound_step_delay, [this] { of_load_sound(); });
        return;
    }
    if (!picture_list.empty()) {
        // Copied before pop_front, which destroys the element and would leave a reference
        // dangling.
        const std::string sheet = picture_list.front();
        picture_list.pop_front();
        PUI::of_add_cache(sheet);
        // Waiting between sheets returns control to the frame loop.
        run_after(sheet_step_delay, [this] { of_load_sound(); });
        return;
    }
    run_after(end_delay, [this] { of_load_end(); });
}

void LayerSplash::of_load_end() { plat::Director::instance().replace(LayerMenu::createScene()); }
