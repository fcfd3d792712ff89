#pragma once

#include <cstdint>

namespace plat {
class Label;
class Sprite;
}  // namespace plat

// One goal of the top bar: its icon, its remaining count and its tick.
struct PanelUpGoalSlot {
    plat::Sprite* icon = nullptr;
    plat::Label* count_label = nullptr;
    // "target_back_right.png", shown once the goal is met.
    plat::Sprite* tick = nullptr;
    // -1 until the first refresh.
    std::int64_t il_remaining = -1;
};
