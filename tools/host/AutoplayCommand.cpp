// host autoplay LEVEL [--seed N] [--max-taps N] [--board] [--trace] [--max-passes N]: starts a level in
// its level scene and lets the automatic player tap there until the level is won or lost, its
// moves or seconds are used up, or the tap bound is reached. Ends with a signature line of the
// final board.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostLevel.h"
#include "HostPlay.h"
#include "board/CandyTarget.h"
#include "driver/AutoPlay.h"
#include "state/CandyManager.h"

namespace {
constexpr const char* usage_text = "LEVEL [--seed N] [--max-taps N] [--board] [--trace] [--max-passes N]";
// Upper end of the range for --max-taps; the check and the error message both take it from here,
// so they stay in step.
constexpr long long max_taps_limit = 1000000;

int usage() {
    std::fprintf(stderr, "usage: host autoplay %s\n", usage_text);
    return 2;
}

// Returns 2 for bad arguments, 1 when the level cannot be opened or a move does not settle, and 0
// otherwise. A lost level or a stop at the tap bound therefore still counts as a successful run.
int run(const std::vector<std::string>& args) {
    PlayOptions options;
    std::vector<std::string> rest;
    if (!host_read_play_options(args, options, rest)) return usage();
    long long max_taps = 200;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        // An option given last without a value fails this test and is reported below as an
        // unexpected argument.
        if (rest[i] == "--max-taps" && i + 1 < rest.size()) {
            if (!host_read_number(rest[i + 1], false, 7, max_taps) || max_taps < 1 || max_taps > max_taps_limit) {
                std::fprintf(stderr, "error: --max-taps needs a whole number from 1 to %lld\n", max_taps_limit);
                return 2;
            }
            ++i;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(rest[i]).c_str());
            return usage();
        }
    }

    PlayRunner::Options play;
    play.pass_cap = options.max_passes;
    PlayRunner runner(play);
    if (!host_open_level_asset(options, runner)) return 1;
    // Stays null while the level ends by itself. Once set, it replaces the outcome text, and the
    // signature then says "stopped".
    const char* stopped = nullptr;
    for (long long taps = 0; runner.outcome() == PlayRunner::PLAYING; ++taps) {
        // Tested before the tap, so a bound of 1 plays one tap and stops on the second round if
        // the level is still being played.
        if (taps >= max_taps) {
            stopped = "stopped at the tap bound";
            break;
        }
        // The level can end during the wait. In that case the loop leaves without a stop reason,
        // so the real outcome is printed.
        if (!runner.wait_ready(play.move_seconds)) {
            if (runner.outcome() != PlayRunner::PLAYING) break;
            stopped = "stopped, the board took no tap";
            break;
        }
        const CellPoint tap = auto_pick_tap(runner, runner.board());
        if (tap.row < 0) {
            stopped = "stopped, no tap accepted";
            break;
        }
        const PlayRunner::Report& report = runner.tap(tap.row, tap.col);
        // Printed before the test for the end, so the deciding tap is shown too.
        host_print_tap(runner, options);
        if (report.kind == PlayRunner::Report::OVER) break;
    }
    host_print_result(runner, stopped);
    const char* result = stopped != nullptr ? "stopped" : PlayRunner::outcome_text(runner.outcome(), runner.fail_reason());
    // The hash is padded to 16 hex digits, which keeps its width fixed when the signatures of two
    // runs are compared.
    std::printf("signature: %s seed %u, %s, score %lld, %lld stars, %lld moves used, board %016" PRIx64 "\n",
                host_printable(options.level_asset).c_str(), options.seed, result, static_cast<long long>(g->target->il_score),
                static_cast<long long>(g->target->il_stars), static_cast<long long>(g->il_moves_used),
                host_board_hash(runner.board()));
    // Comes after the result and signature, so the unsettled board is still described on stdout
    // before the command fails.
    if (runner.outcome() == PlayRunner::NOT_SETTLED) {
        std::fprintf(stderr, "error: a move did not settle within %d passes or %g s of game time\n", runner.pass_cap(),
                     play.move_seconds);
        return 1;
    }
    return 0;
}

HostCommand::Registration registration({"autoplay", usage_text, run});
}  // namespace
