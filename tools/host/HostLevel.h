#pragma once

#include <string>

#include "platform/Extent.h"

// What the level commands share: the start-up of a run and one level played to its end.

// The wall clock the level commands use when --clock is not given, so that runs repeat.
constexpr double host_level_clock = 1700000000;

// Fixes the clock unless --clock was given, registers the tutorial pictures the levels name,
// then runs the manager's start-up and selects the level set "001".
void host_level_startup();

struct PlayOptions;
class PlayRunner;

// The start of the play commands: the start-up, the level asset on the runner's scene up to
// play, and the header. False, with a message, when the level does not start.
bool host_open_level_asset(const PlayOptions& options, PlayRunner& runner);

// The arguments of the level commands: a seed from 0 to 4294967295, a level number from 1.
// Each prints an error line and returns false when the text is not one.
bool host_read_seed(const std::string& text, long long& seed);
bool host_read_level(const std::string& text, long long& level);
// A screen size "WxH", each side a whole number from 1 to 10000.
bool host_read_size(const std::string& text, plat::Extent& size);

struct LevelRun {
    // The level started and reached its end (won or lost) without a runner error.
    bool ended = false;
    // The result line: won or lost and why, moves or seconds used, score, stars, the goals, the
    // bonus specials, the lives and the game seconds in the level scene.
    std::string result;
};

struct LevelPlay {
    unsigned seed = 1;
    // Print a header and a line per move and per continue offer first.
    bool moves = false;
    // Continue offers taken with coins.
    int continues = 0;
    // Game seconds the level may take.
    double max_seconds = 3600;
};

// Starts level n (1 for the first) with rand() seeded by seed + n, opens its level scene as the
// map does and lets the level scene's automatic player play it to its end.
LevelRun host_play_level(long long n, const LevelPlay& play);
