// Words for the driver's trace and outcomes, for the host's lines and test messages.
#include <string>

#include "driver/MoveDriver.h"

namespace {
// The names are string literals, so nobody frees them. A phase without a case here prints as "?",
// so a new phase constant needs its own line.
const char* phase_name(int phase) {
    switch (phase) {
        case TraceStep::COLOR2: return "colour change";
        case TraceStep::WIND: return "wind";
        case TraceStep::MUSHROOMS: return "mushrooms";
        case TraceStep::PIE_BOMBS: return "pie bombs";
        case TraceStep::CHOCOLATE: return "chocolate growth";
        case TraceStep::BUGS: return "bugs";
        case TraceStep::BUG_ESCAPE: return "bug escape";
        case TraceStep::TIMERS: return "timer countdown";
        case TraceStep::LOTUS: return "lotus";
        default: return "?";
    }
}
}  // namespace

// What a and b mean depends on the kind: FALL with a = 12 and b = 5 reads "fall: 12 moved, 5 new".
std::string MoveDriver::trace_text(const TraceStep& step) {
    const std::string a = std::to_string(step.a);
    const std::string b = std::to_string(step.b);
    switch (step.kind) {
        case TraceStep::TAP: return "tap: action " + a + ", " + b + " marked";
        case TraceStep::PASS: return "pass: " + a + " applied, " + b + " cleared";
        // Here b is a flag, not a count: any non-zero value picks the wording for actions after
        // the fall.
        case TraceStep::ACTIONS: return std::string(step.b != 0 ? "actions after the fall: " : "actions: ") + a;
        case TraceStep::FALL: return "fall: " + a + " moved, " + b + " new";
        case TraceStep::CASCADE: return "cascade: " + a + " marked";
        case TraceStep::PHASE: return std::string("phase: ") + phase_name(step.a);
        // SHUFFLE with a = 3 and b = 0 reads "shuffle: 3 pairs, no move"; a non-zero b drops the
        // ending.
        case TraceStep::SHUFFLE: return "shuffle: " + a + " pairs" + (step.b != 0 ? "" : ", no move");
        // END carries two enums as plain numbers, cast back here; b shows only when a is LOST.
        case TraceStep::END: return std::string("end: ") + outcome_text(static_cast<Outcome>(step.a), static_cast<GameFailReason>(step.b));
    }
    return "?";
}

// The fail reason is read for LOST alone, so with the other outcomes it may hold anything.
const char* MoveDriver::outcome_text(Outcome outcome, GameFailReason fail) {
    switch (outcome) {
        case PLAYING: return "playing";
        case WON: return "won";
        case NOT_SETTLED: return "did not settle";
        case LOST: break;
    }
    switch (fail) {
        case FAIL_MOVES_OUT: return "lost: moves used up";
        case FAIL_TIME_OUT: return "lost: time used up";
        case FAIL_NO_WAY: return "lost: no move after two shuffles";
        case FAIL_BOMB_TIMER: return "lost: timer bomb at zero";
        case FAIL_BUG_ESCAPE: return "lost: a bug escaped";
    }
    return "lost";
}
