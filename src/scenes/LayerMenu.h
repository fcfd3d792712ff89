#pragma once

#include "platform/Layer.h"

namespace plat {
class Scene;
}

// The home scene's layer, the first scene of every run.
class LayerMenu : public plat::Layer {
public:
    // A new scene holding one initialised home layer; the scene alone when the layer's init
    // fails. The caller runs it or replaces the running scene with it.
    static plat::Scene* createScene();

    bool init() override;
};
