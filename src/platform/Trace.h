#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace plat {

// A record of what the play loop did, in order: each entry is stamped with the engine clock in
// whole microseconds. Off by default; while off nothing is kept, and callers test on() before
// they build an entry's text, so a switched-off trace costs one load per step. Engine thread
// only; a director reset switches it off and empties it.
class Trace {
public:
    struct Entry {
        std::int64_t micros = 0;
        std::string text;
    };

    static bool on() { return state().on; }
    static void set_on(bool on) { state().on = on; }
    // Keeps the text, stamped with the engine clock, when the trace is on.
    static void record(std::string text);
    static const std::vector<Entry>& entries() { return state().entries; }
    static void clear() { state().entries.clear(); }
    // Off and empty.
    static void reset();

    // The entries as lines "seconds.micros text", e.g. "1.250000 do_down".
    static std::string text();

private:
    struct State {
        bool on = false;
        std::vector<Entry> entries;
    };
    static State& state();
};

}  // namespace plat
