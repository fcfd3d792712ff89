#pragma once

#include <utility>

#include "play/PanelGame.h"

// The panel's delayed step, which the panel keeps to itself.
struct PanelGameProbe {
    template <class... Params, class... Args>
    static void delay_call(PanelGame& panel, double seconds, const char* name, void (PanelGame::*step)(Params...),
                           Args&&... args) {
        panel.of_delay_call(seconds, name, step, std::forward<Args>(args)...);
    }
};
