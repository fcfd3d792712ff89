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
    // The rest of a frame whose one tick a script runner made: events and drawing, no pacing.
    void frame_after_tick();
    // Saves the last drawn picture under the shot folder; false (said on stderr) when it fails
    // or the name is not a plain file name ending in ".png".
    bool shot(const std::string& name);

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
