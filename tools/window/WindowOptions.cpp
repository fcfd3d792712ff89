/*
 * Reads the command line as pairs of an option name and its value, stopping at the first bad one
 * with a message. Each value is checked before it is stored, whole numbers through one shared
 * digit reader. Options not given keep the defaults they had in the caller's struct.
 */
#include "WindowOptions.h"

#include <cmath>
#include <cstdlib>

namespace window {

namespace {
// A whole number of 1 to 10 digits, at most `max`.
bool whole(const std::string& s, unsigned long long max, unsigned long long& out) {
    // Ten digits reach at most 9999999999, which fits the 64-bit sum, so overflow cannot occur
    // before the comparison with max. Leading zeros count towards the ten.
    if (s.empty() || s.size() > 10) return false;
    unsigned long long v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return false;
        v = v * 10 + static_cast<unsigned long long>(c - '0');
    }
    if (v > max) return false;
    out = v;
    return true;
}
}  // namespace

const char* WindowOptions::usage() {
    return "usage: window_host [--assets DIR] [--records DIR] [--seed N] [--size WxH] [--scale F] [--script FILE]\n"
           "                   [--shot-dir DIR] [--frames N]\n";
}

// Values are written to o as they are read, so after a false return the earlier options are
// already set. A repeated option takes its last value.
bool WindowOptions::parse(const std::vector<std::string>& args, WindowOptions& o, std::string& error) {
    for (std::size_t i = 0; i < args.size(); i += 2) {
        const std::string& name = args[i];
        const bool known = name == "--assets" || name == "--records" || name == "--seed" || name == "--size" ||
                           name == "--scale" || name == "--script" || name == "--shot-dir" || name == "--frames";
        if (!known) {
            error = "unknown option \"" + name + "\"";
            return false;
        }
        // The next argument is taken as the value whatever it looks like: in "--seed --size" the
        // text "--size" is the seed's value and fails the digit check.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            error = name + " needs a value";
            return false;
        }
        const std::string& v = args[i + 1];
        unsigned long long n = 0;
        if (name == "--assets") {
            o.assets = v;
        } else if (name == "--records") {
            o.records = v;
        } else if (name == "--script") {
            o.script = v;
        } else if (name == "--shot-dir") {
            o.shot_dir = v;
        } else if (name == "--seed") {
            if (!whole(v, 4294967295ULL, n)) {
                error = "--seed takes a whole number from 0 to 4294967295, not \"" + v + "\"";
                return false;
            }
            o.seed = static_cast<unsigned>(n);
        } else if (name == "--frames") {
            // Zero is refused because the frame loop reads 0 as no limit; leaving the option out
            // is how to ask for that.
            if (!whole(v, 100000000ULL, n) || n == 0) {
                error = "--frames takes a whole number from 1 to 100000000, not \"" + v + "\"";
                return false;
            }
            o.frames = static_cast<long>(n);
        } else if (name == "--size") {
            // "480x800" splits at index 3 into 480 and 800. A second x would fall in the height
            // part and fail as a non-digit.
            const std::size_t x = v.find('x');
            unsigned long long w = 0, h = 0;
            if (x == std::string::npos || !whole(v.substr(0, x), max_side, w) || !whole(v.substr(x + 1), max_side, h) ||
                w == 0 || h == 0) {
                error = "--size takes WIDTHxHEIGHT, each from 1 to 8192, not \"" + v + "\"";
                return false;
            }
            o.size = {static_cast<float>(w), static_cast<float>(h)};
        } else {
            char* end = nullptr;
            const double f = std::strtod(v.c_str(), &end);
            // The end pointer must reach the end of the text, so "2x" is refused. The finite test
            // is needed for NaN, which passes both range comparisons.
            if (end != v.c_str() + v.size() || !std::isfinite(f) || f <= 0 || f > 16) {
                error = "--scale takes a number above 0 and at most 16, not \"" + v + "\"";
                return false;
            }
            o.scale = static_cast<float>(f);
        }
    }
    return true;
}

}  // namespace window
