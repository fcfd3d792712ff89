/*
 * Tracks the most recently constructed application and runs its start sequence, whose result is
 * that of did_finish_launching.
 */
#include "platform/Application.h"

#include "platform/Director.h"

namespace plat {

namespace {
Application*& current() {
    static Application* app = nullptr;
    return app;
}
}  // namespace

Application::Application() { current() = this; }

Application::~Application() {
    // A later application may have taken the slot, and destroying an older one must not empty it.
    if (current() == this) current() = nullptr;
}

Application* Application::instance() { return current(); }

void Application::set_animation_interval(double seconds) { Director::instance().set_frame_interval(seconds); }

bool Application::launch() {
    init_frame_buffer_attrs();
    return did_finish_launching();
}

}  // namespace plat
