// host autoplay LEVEL [--seed N] [--max-taps N] [--board] [--trace] [--max-passes N]: starts a level and
// lets the automatic player tap until the level is won or lost, its moves or seconds are used
// up, or the tap bound is reached. Ends with a signature line of the final board.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostPlay.h"
#include "board/CandyTarget.h"
#include "driver/AutoPlay.h"

namespace {
constexpr const char* usage_text = "LEVEL [--seed N] [--max-taps N] [--board] [--trace] [--max-passes N]";
constexpr long long max_taps_limit = 1000000;

int usage() {
    std::fprintf(stderr, "usage: host autoplay %s\n", usage_text);
    return 2;
}

int run(const std::vector<std::string>& args) {
    PlayOptions options;
    std::vector<std::string> rest;
    if (!host_read_play_options(args, options, rest)) return usage();
    long long max_taps = 200;
    for (std::size_t i = 0; i < rest.size(); ++i) {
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

    host_register_tutorial_frames();
    DriverLevel level;
    if (!host_start_level(options, level)) return 1;
    MoveDriver driver(level, {}, options.max_passes);
    host_print_level_header(options, level, driver);
    const char* stopped = nullptr;
    for (long long taps = 0; driver.outcome() == MoveDriver::PLAYING; ++taps) {
        if (taps >= max_taps) {
            stopped = "stopped at the tap bound";
            break;
        }
        const CellPoint tap = auto_pick_tap(driver, *level.screen);
        if (tap.row < 0) {
            stopped = "stopped, no tap accepted";
            break;
        }
        const MoveDriver::Report& report = driver.tap(tap.row, tap.col);
        host_print_tap(driver, *level.screen, level.il_time_total > 0, options);
        if (report.kind == MoveDriver::Report::OVER) break;
    }
    host_print_result(level, driver, stopped);
    const char* result = stopped != nullptr ? "stopped" : MoveDriver::outcome_text(driver.outcome(), driver.fail_reason());
    std::printf("signature: %s seed %u, %s, score %lld, %lld stars, %lld moves used, board %016" PRIx64 "\n",
                host_printable(options.level_asset).c_str(), options.seed, result, static_cast<long long>(level.target->il_score),
                static_cast<long long>(level.target->il_stars), static_cast<long long>(level.il_moves_used),
                host_board_hash(*level.screen));
    if (driver.outcome() == MoveDriver::NOT_SETTLED) {
        std::fprintf(stderr, "error: a move did not settle within %d passes\n", driver.pass_cap());
        return 1;
    }
    return 0;
}

HostCommand::Registration registration({"autoplay", usage_text, run});
}  // namespace
