#pragma once

#include <functional>
#include <string>

#include "DrawList.h"
#include "DrawListBuilder.h"
#include "SdlWindow.h"
#include "platform/Pt.h"

namespace window {

// The game in a window: SDL's events become the director's touches and keys, the frame loop
// ticks the director and draws its running scene.
class WindowHost {
public:
    WindowHost(SdlWindow& window, plat::Extent design, std::string shot_dir);

    // Closes the window at the end of the current frame (the game's exit, the window's close).
    void quit() { quit_ = true; }
    bool quitting() const { return quit_; }

    // Real-time frames, paced to the frame interval, until the window closes or `frames` have
    // been drawn (0: no limit).
    void run_interactive(long frames);
    // One frame as a scripted run takes it: events, exactly one tick, drawing; no pacing.
    void scripted_frame();
    // Saves the last drawn picture under the shot folder; false (said on stderr) when it fails
    // or the name is not a plain file name ending in ".png".
    bool shot(const std::string& name);
    static bool plain_shot_name(const std::string& name);

private:
    void handle_events();
    void draw();

    SdlWindow& window_;
    plat::Extent design_;
    std::string shot_dir_;
    DrawListBuilder builder_;
    DrawList list_;
    bool names_ = true;
    bool paused_ = false;
    bool quit_ = false;
    bool pressed_ = false;
    bool minimised_ = false;
    plat::Pt last_;
    int shots_ = 0;
};

}  // namespace window
