#pragma once

#include <string>
#include <vector>

// A whole-game script: one step a line, "#" starts a comment, blank lines are skipped.
struct GameStep {
    enum class Kind { tap, tap_level, key_back, native, java, wait, wait_scene, wait_dialog, wait_no_dialog, autoplay, dump };
    Kind kind = Kind::wait;
    // The script's line number and its text without the comment, for messages.
    int line = 0;
    std::string text;
    // The step's arguments: a widget, scene or dialog name, a native call and its text, a Java
    // method and its answer.
    std::string name;
    std::string value;
    // Seconds of `wait`, level number of `tap-level`.
    double seconds = 0;
    long long number = 0;
};

struct GameScriptRead {
    std::vector<GameStep> steps;
    // "line N: message" for the first bad line; empty when the whole script was read.
    std::string error;
};

// Reads a script text; stops at the first bad line (unknown step, missing or extra argument,
// a number out of range).
GameScriptRead read_game_script(const std::string& text);
