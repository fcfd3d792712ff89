/*
 * Splits a script in one pass into shots and the text left for the other reader. The recorded line
 * numbers let a caller place each shot among the remaining steps.
 */
#include "ShotSteps.h"

#include <sstream>


namespace window {

bool ShotSteps::plain_name(const std::string& name) {
    // Five characters is the least, as in a.png; testing the length first also keeps the substr
    // start from wrapping below zero.
    if (name.size() < 5 || name.size() > 128 || name[0] == '.' || name.substr(name.size() - 4) != ".png") return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                           c == '-' || c == '.';
        if (!plain) return false;
    }
    return true;
}

ShotSteps ShotSteps::split(const std::string& text) {
    ShotSteps out;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        // Only the shot test ignores a # comment; other lines are passed on whole, comment
        // included.
        const std::string code = line.substr(0, line.find('#'));
        std::istringstream words(code);
        std::string first, name, extra;
        words >> first;
        if (first != "shot") {
            out.script += line + "\n";
            continue;
        }
        words >> name >> extra;
        if (name.empty() || !extra.empty() || !plain_name(name)) {
            // Keeps the first bad line's message; later lines are still split.
            if (out.error.empty()) {
                out.error = "line " + std::to_string(number) + ": shot takes one plain file name ending in .png";
            }
        } else {
            out.shots.push_back({number, name});
        }
        out.script += "\n";
    }
    return out;
}

}  // namespace window
