/*
 * Owns the application object and answers the platform's life-cycle calls. The start hook creates
 * the object, launching sets up the director and runs the menu scene, and going to the background
 * or returning stops or restarts the loop together with the music.
 */
#include "core/GameApplication.h"

#include <memory>

#include "platform/Audio.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/StartHook.h"
#include "scenes/LayerMenu.h"
#include "state/CandyManager.h"

namespace {
std::unique_ptr<GameApplication>& owned() {
    // A local static is built on first use, so the hook does not depend on the initialisation
    // order of globals.
    static std::unique_ptr<GameApplication> app;
    return app;
}

int& live() {
    static int count = 0;
    return count;
}
}  // namespace

GameApplication::GameApplication() { ++live(); }

GameApplication::~GameApplication() { --live(); }

GameApplication* GameApplication::current() { return owned().get(); }

int GameApplication::live_objects() { return live(); }

void GameApplication::of_start_hook() {
    plat::log("main", "app_start_hook: creating the application");
    // The new object becomes the platform's current application in its constructor; the old
    // one, destroyed after it is replaced, leaves that pointer alone.
    std::unique_ptr<GameApplication> old = std::move(owned());
    // Until old is reset both objects exist, so live_objects() counts the replaced one as well.
    owned() = std::make_unique<GameApplication>();
    old.reset();
}

void GameApplication::init_frame_buffer_attrs() {
    plat::FrameBufferAttrs attrs;
    attrs.red = 8;
    attrs.green = 8;
    attrs.blue = 8;
    attrs.alpha = 8;
    attrs.depth = 24;
    attrs.stencil = 8;
    attrs.samples = 0;
    plat::Director::instance().set_frame_buffer_attrs(attrs);
}

bool GameApplication::did_finish_launching() {
    plat::Director& director = plat::Director::instance();
    // A view that already exists is kept; one is made only when the director has none.
    if (director.view() == nullptr) director.set_view({"My Game"});
    director.set_projection(plat::Director::Projection::two_d);
    set_animation_interval(1.0f / 60);
    director.run(LayerMenu::createScene());
    return true;
}

void GameApplication::did_enter_background() {
    plat::Director::instance().stop_loop();
    plat::Audio::instance().pause_music();
}

void GameApplication::will_enter_foreground() {
    plat::Director::instance().start_loop();
    // Music was paused regardless of the setting, so it is consulted here, and without a manager
    // the music stays paused.
    if (g != nullptr && g->ib_music) plat::Audio::instance().resume_music();
}

void plat::app_start_hook(void* /*jni_env*/) { GameApplication::of_start_hook(); }
