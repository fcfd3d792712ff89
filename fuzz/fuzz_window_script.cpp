// The window host's script reading on any bytes: its shot lines taken out, the rest read as a
// whole-game script. Every shot is a plain name, and the lines keep their numbers.
#include <cstdint>
#include <string>

#include "GameScript.h"
#include "ShotSteps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const window::ShotSteps split = window::ShotSteps::split(input);
    int last = 0;
    for (const auto& shot : split.shots) {
        if (!window::ShotSteps::plain_name(shot.name) || shot.line <= last) __builtin_trap();
        last = shot.line;
    }
    const GameScriptRead read = read_game_script(split.script);
    for (const GameStep& step : read.steps) {
        for (const auto& shot : split.shots) {
            if (step.line == shot.line) __builtin_trap();
        }
    }
    return 0;
}
