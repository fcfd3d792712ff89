#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "driver/PlayRunner.h"
#include "play/GameFailReason.h"

namespace plat {
class Node;
}

// The automatic player of a level scene: it taps like a finger, through the director's touch
// entry, on the runner's scene until the level ends. It closes the goal panel with its
// "button_target"; when the board takes a tap, it arms a taught booster through its slot's
// "button_magic_for_touch" (while one is owned) and taps the cell the tutorial points at, else
// the automatic pick (auto_pick_tap); a continue offer gets its visible coin button for the
// first `continues` offers while the coins suffice, else "button_close" (again while the
// offer stays open, as when the rush warning shows first). The level ends 3 s after the
// hand-over to the result panel (at once with `stop_at_result`), or 3 s after a loss whose
// continue offer did not open.
class LevelPlayer {
public:
    struct Options {
        int continues = 0;
        // Game seconds from the start of play until the end; past them the run is an error.
        double max_seconds = 3600;
        bool stop_at_result = false;
    };
    struct Result {
        // The level reached its end within the limits.
        bool ended = false;
        bool won = false;
        GameFailReason fail = FAIL_MOVES_OUT;
        // Why the level did not end, when it did not.
        std::string error;
        // Specials the bonus of a won level made from the moves or seconds left.
        int bonus_specials = 0;
        // Game seconds from the start of play to the end.
        double seconds = 0;
    };

    LevelPlayer(PlayRunner& runner, const Options& options) : runner_(runner), options_(options) {}

    // Called after each move, booster use or refused tap with the runner's report.
    std::function<void(const PlayRunner::Report&)> on_move;
    // Called with a line for each continue offer answered and each booster armed.
    std::function<void(const std::string&)> on_event;

    Result play();

private:
    // One step of the finger, or a tick when there is nothing to do; false once the run ends.
    bool step(Result& result);
    bool answer_offer(plat::Node& offer);
    void tap_taught_booster();

    PlayRunner& runner_;
    Options options_;
    // The offers seen and taken, and the one being answered.
    int offers_ = 0;
    int taken_ = 0;
    const plat::Node* offer_ = nullptr;
    bool offer_taken_ = false;
    // When the open offer was met or last answered.
    std::int64_t offer_since_ = 0;
    // Continue openers seen in the trace; one that opened no offer ends the level.
    int asked_ = 0;
    bool continuing_ = false;
    std::int64_t end_at_ = -1;
    std::int64_t start_ = 0;
};
