/*
 * Turns script text into a list of typed steps, checking every argument before the game runs.
 * read_game_script() cuts the text into lines, strips comments and splits the rest into words;
 * read_step() then picks the kind by the first word and fills in the fields that kind uses.
 * Helpers report problems as text, with an empty string for success, and the first problem ends
 * the reading.
 */
#include "GameScript.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {
// The messages in read_step() spell out this limit and the next one, so a change here needs the
// same change there.
constexpr double max_wait_seconds = 3600;
constexpr long long max_level = 100000;

// Splits on white space with no quoting, so no argument can contain a space.
std::vector<std::string> words(const std::string& line) {
    std::vector<std::string> out;
    std::istringstream in(line);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

bool read_seconds(const std::string& text, double& seconds) {
    if (text.empty() || text.size() > 12) return false;
    char* end = nullptr;
    seconds = std::strtod(text.c_str(), &end);
    // strtod() also accepts forms such as "inf" and "nan", which the finite test refuses. The end
    // test refuses trailing text: "5s" stops at the "s".
    return end != nullptr && *end == '\0' && std::isfinite(seconds) && seconds >= 0 && seconds <= max_wait_seconds;
}

bool read_level(const std::string& text, long long& level) {
    // Six digits at most keep the sum far from overflow; "100001" gets past this test and is
    // refused by the range below.
    if (text.empty() || text.size() > 6) return false;
    level = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        level = level * 10 + (c - '0');
    }
    return level >= 1 && level <= max_level;
}

// The step of one line's words; an error message when it is none.
std::string read_step(const std::vector<std::string>& w, GameStep& step) {
    using Kind = GameStep::Kind;
    // Needs at least one word; the caller skips lines that have none.
    const std::string& op = w[0];
    const std::size_t args = w.size() - 1;
    const auto arity = [&](std::size_t n) -> std::string {
        if (args == n) return "";
        return "\"" + op + "\" takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    };
    if (op == "tap") {
        step.kind = Kind::tap;
        // The word is read only when it exists; otherwise arity() returns the message and the step
        // is dropped.
        if (args == 1) step.name = w[1];
        return arity(1);
    }
    if (op == "tap-level") {
        step.kind = Kind::tap_level;
        // Returning here keeps w[1] from being read when the argument is missing.
        if (std::string e = arity(1); !e.empty()) return e;
        if (!read_level(w[1], step.number)) return "level \"" + w[1] + "\" is not a number from 1 to 100000";
        return "";
    }
    if (op == "key") {
        step.kind = Kind::key_back;
        if (std::string e = arity(1); !e.empty()) return e;
        return w[1] == "back" ? "" : "unknown key \"" + w[1] + "\" (only back)";
    }
    if (op == "native") {
        step.kind = Kind::native;
        if (args == 0) return "\"native\" needs a call";
        step.name = w[1];
        if (step.name == "buyItemOk") {
            if (args != 2) return "\"native buyItemOk\" takes one text";
            step.value = w[2];
            return "";
        }
        if (step.name == "buyItemFail" || step.name == "showGDPR" || step.name == "noshowGDPR") {
            return args == 1 ? "" : "\"native " + step.name + "\" takes no text";
        }
        return "unknown native call \"" + step.name + "\"";
    }
    if (op == "java") {
        step.kind = Kind::java;
        if (std::string e = arity(2); !e.empty()) return e;
        step.name = w[1];
        step.value = w[2];
        return "";
    }
    if (op == "wait") {
        step.kind = Kind::wait;
        if (std::string e = arity(1); !e.empty()) return e;
        if (!read_seconds(w[1], step.seconds)) return "\"" + w[1] + "\" is not a number of seconds from 0 to 3600";
        return "";
    }
    if (op == "wait-scene" || op == "wait-dialog") {
        step.kind = op == "wait-scene" ? Kind::wait_scene : Kind::wait_dialog;
        if (args == 1) step.name = w[1];
        return arity(1);
    }
    const auto bare = [&](Kind kind) {
        step.kind = kind;
        return arity(0);
    };
    if (op == "wait-no-dialog") return bare(Kind::wait_no_dialog);
    if (op == "autoplay") return bare(Kind::autoplay);
    if (op == "dump") return bare(Kind::dump);
    return "unknown step \"" + op + "\"";
}
}  // namespace

GameScriptRead read_game_script(const std::string& text) {
    GameScriptRead read;
    std::istringstream in(text);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // getline() leaves the carriage return of a CRLF line in place; it is removed here so that
        // it does not end up in the step's text.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // The cut is made at the first "#" wherever it stands, so an argument cannot contain one.
        if (const std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        const std::vector<std::string> w = words(line);
        if (w.empty()) continue;
        GameStep step;
        step.line = number;
        step.text = line;
        if (std::string error = read_step(w, step); !error.empty()) {
            read.error = "line " + std::to_string(number) + ": " + error;
            // Drops the steps already read, so a caller never holds half a script along with an
            // error.
            read.steps.clear();
            return read;
        }
        read.steps.push_back(std::move(step));
    }
    return read;
}
