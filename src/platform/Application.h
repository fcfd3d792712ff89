#pragma once

namespace plat {

// The application object the platform's start hook creates; the engine calls it on its thread.
class Application {
public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one live application, or null.
    static Application* instance();

    // Asked first: hands the director the frame-buffer attributes the app wants.
    virtual void init_frame_buffer_attrs() {}
    // Builds the first scene; false stops the launch.
    virtual bool did_finish_launching() = 0;
    virtual void did_enter_background() {}
    virtual void will_enter_foreground() {}

    // Sets the director's frame interval in seconds.
    void set_animation_interval(double seconds);
    // What the engine's start does: attributes, then the launch callback.
    bool launch();
};

}  // namespace plat
