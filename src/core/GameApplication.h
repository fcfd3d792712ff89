#pragma once

#include "platform/Application.h"

// The game's application object: asks for the frame buffer, sets up the view and the frame
// loop, runs the home scene first, and stops and restarts the loop and the music when the app
// goes to the background and comes back. Created by the platform's start hook and held by one
// process-wide owning pointer.
class GameApplication : public plat::Application {
public:
    GameApplication();
    // Touches nothing beyond the application base: it may run at process exit.
    ~GameApplication() override;

    void init_frame_buffer_attrs() override;
    bool did_finish_launching() override;
    void did_enter_background() override;
    void will_enter_foreground() override;

    // The object the start hook stored, or null before the first start hook.
    static GameApplication* current();
    // Objects alive now (one after any number of start hooks).
    static int live_objects();
    // The start hook's work: a new object is stored, then the one stored before is destroyed.
    static void of_start_hook();
};
