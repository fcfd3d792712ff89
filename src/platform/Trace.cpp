/*
 * Keeps stamped entries in one state, built on first use, and prints them in the order they were
 * recorded.
 */
#include "platform/Trace.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "platform/Clock.h"

namespace plat {

Trace::State& Trace::state() {
    static State s;
    return s;
}

void Trace::record(std::string text) {
    State& s = state();
    if (!s.on) return;
    s.entries.push_back(Entry{Clock::instance().micros(), std::move(text)});
}

void Trace::reset() {
    State& s = state();
    s.on = false;
    s.entries.clear();
}

std::string Trace::text() {
    std::string out;
    for (const Entry& e : state().entries) {
        char stamp[40];
        // Padding the remainder to six digits prints 1,050,000 as 1.050000; unpadded it would read
        // 1.50000.
        std::snprintf(stamp, sizeof stamp, "%" PRId64 ".%06" PRId64 " ", e.micros / 1000000, e.micros % 1000000);
        out += stamp;
        out += e.text;
        out += '\n';
    }
    return out;
}

}  // namespace plat
