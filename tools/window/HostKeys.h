#pragma once

#include <cstdint>

namespace window {

// What a key release in the window does. SDL's key codes, spelled here so that the mapping
// builds and is tested without SDL (the backend checks them against SDL's own).
namespace sdl_key {
constexpr std::int32_t escape = 27;
constexpr std::int32_t backspace = 8;
constexpr std::int32_t p = 'p';
constexpr std::int32_t f1 = (1 << 30) | 58;
constexpr std::int32_t f12 = (1 << 30) | 69;
constexpr std::int32_t android_back = (1 << 30) | 270;
}  // namespace sdl_key

struct HostKey {
    enum class Action { none, game_key, toggle_names, screenshot, toggle_pause };
    Action action = Action::none;
    int game_code = 0;  // the platform key code for game_key

    static HostKey of_release(std::int32_t sdl_code);
};

}  // namespace window
