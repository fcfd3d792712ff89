#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "board/CellPoint.h"
#include "driver/PlayRunner.h"

class CandyScreen;

// What the play commands share: their options, the level start on the host's assets, and the
// lines they print.

struct PlayOptions {
    std::string level_asset;
    unsigned seed = 1;
    bool board = false;
    // Print the steps of every move.
    bool trace = false;
    // 0 = the runner's cap.
    int max_passes = 0;
};

// A whole number of at most `digits` digits (an optional minus sign when allowed).
bool host_read_number(const std::string& text, bool allow_negative, std::size_t digits, long long& value);

// Reads the options every play command takes (--seed, --board, --trace, --max-passes, the level
// asset)
// and leaves the others in `rest`. False, with a message naming the argument, on a bad value.
bool host_read_play_options(const std::vector<std::string>& args, PlayOptions& options, std::vector<std::string>& rest);

// "r,c r,c ..." into taps; false, with a message naming the bad pair.
bool host_parse_taps(const std::string& text, std::vector<CellPoint>& taps);

// Registers the tutorial pictures that the levels of the asset folder "screen/" name, so that
// tutorials run as on the device.
void host_register_tutorial_frames();

// Reads the level asset and its map asset (LEVEL + "_standard1.tmx" when there is one), seeds
// rand() and starts it on the runner's level scene, up to play. False, with a message, when an
// asset is missing, the level is refused or its scene does not begin to play.
bool host_start_level(const PlayOptions& options, PlayRunner& runner);

// The header: level, seed, limits, the pass cap and the goal entries.
void host_print_level_header(const PlayOptions& options, const PlayRunner& runner);
// One line for a tap, then its trace entries and the board after it when the options ask.
void host_print_tap(const PlayRunner& runner, const PlayOptions& options);
// The result, score, stars and each goal entry as picture progress/goal.
void host_print_result(const PlayRunner& runner, const char* stopped);

// The words of a move line after its score: ticks, game seconds and the phases that acted.
std::string host_move_timing(const PlayRunner::Report& report);

// FNV-1a of the board's "screen" text, the signature of a final board.
std::uint64_t host_board_hash(const CandyScreen& board);
