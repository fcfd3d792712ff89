#pragma once

#include <string>
#include <vector>

namespace window {

// A whole-game script with the window's own step, "shot NAME.png" (save the frame drawn last),
// taken out: the rest is the headless host's script language, its lines kept in place (a shot
// line becomes blank) so the reader's line numbers still hold.
struct ShotSteps {
    struct Shot {
        int line = 0;
        std::string name;
    };
    std::string script;
    std::vector<Shot> shots;
    // "line N: message" for a bad shot line; empty when every shot was read.
    std::string error;

    static ShotSteps split(const std::string& text);
    // A plain file name (letters, digits, "_", "-", "."; no leading dot) ending in ".png".
    static bool plain_name(const std::string& name);
};

}  // namespace window
