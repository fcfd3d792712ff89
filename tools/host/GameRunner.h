#pragma once

#include <functional>
#include <string>
#include <vector>

#include "GameObserver.h"
#include "GameScript.h"

namespace plat {
class Widget;
}

// Delivers one entry of the natives (buyItemOk with its text, buyItemFail, showGDPR,
// noshowGDPR) from a second thread, as the Java side does; false for an unknown name.
bool deliver_native(const std::string& name, const std::string& text);

// Runs a whole-game script on the launched game, a frame of the director's interval at a
// time, printing every event through its observer.
class GameRunner {
public:
    struct Limits {
        // Game seconds any wait may take.
        double step_seconds = 30;
        // Game seconds the automatic player may take.
        double autoplay_seconds = 3600;
    };

    explicit GameRunner(Limits limits) : limits_(limits) {}

    // One frame, then the observer.
    void frame();
    // Every step in order; false at the first that fails, after printing its line, why and the
    // usable widgets.
    bool run(const std::vector<GameStep>& steps);

    GameObserver& observer() { return observer_; }

    // Run after each frame's tick, before the observer: a window host draws the frame here.
    std::function<void()> after_tick;

    // The topmost usable widget of that name in the running scene, or null.
    static plat::Widget* find_usable(const std::string& name);
    // Names of the usable widgets of the running scene, sorted, each once.
    static std::vector<std::string> usable_names();

private:
    // Runs frames until done() holds or the limit passes; done()'s last value.
    bool run_until(const std::function<bool()>& done, double seconds);
    // "" when the step went well, else why not.
    std::string step(const GameStep& step);
    // The level scene's automatic player until the result panel shows; continue offers refused.
    std::string autoplay();

    Limits limits_;
    GameObserver observer_;
};
