#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/StepChain.h"
#include "platform/Layer.h"

namespace plat {
class Scene;
class Sprite;
}  // namespace plat

// A loading scene: a full-screen loading picture while the economy's record is read and the
// preload lists are walked one step at a time, then the home scene takes its place. The
// whole stay lasts 1 s + 0.03 s per listed sound + 0.2 s per listed sheet + 0.5 s.
class LayerSplash : public plat::Layer {
public:
    static constexpr const char* preload_file = "config/zindo_preload";
    static constexpr const char* background_file = "pic_background/background_loading.jpg";

    // A new scene with one initialised splash layer; the scene alone when the layer's init fails.
    static plat::Scene* createScene();

    bool init() override;
    // One loading step: takes the next sound, else loads the next sheet, else ends.
    void of_load_sound();
    // Replaces the running scene with the home scene.
    void of_load_end();

    // Sound names still to be taken, in file order. Sounds are only counted here: the home
    // scene's loader preloads them.
    std::deque<std::string> sound_list;
    // Sprite-sheet names (without ".plist") still to be loaded, in file order.
    std::deque<std::string> picture_list;
    // The loading picture, a child of the layer.
    plat::Sprite* background = nullptr;

private:
    // Runs the step `seconds` after the previous step was due.
    void run_after(double seconds, std::function<void()> step) { steps_.run_after(this, seconds, std::move(step)); }

    StepChain steps_;
};
