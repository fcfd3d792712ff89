// host play LEVEL --taps "r,c r,c ..." [--seed N] [--board] [--trace] [--max-passes N]: starts a level and
// plays the given taps as whole moves: the clear passes, falls, cascades, board phases and the
// end-of-move checks. One line per tap, then the result and the goals.
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostPlay.h"

namespace {
constexpr const char* usage_text = "LEVEL --taps \"r,c r,c ...\" [--seed N] [--board] [--trace] [--max-passes N]";

int usage() {
    std::fprintf(stderr, "usage: host play %s\n", usage_text);
    return 2;
}

int run(const std::vector<std::string>& args) {
    PlayOptions options;
    std::vector<std::string> rest;
    if (!host_read_play_options(args, options, rest)) return usage();
    std::string taps_text;
    bool taps_given = false;
    for (std::size_t i = 0; i < rest.size(); ++i) {
        if (rest[i] == "--taps" && i + 1 < rest.size()) {
            taps_text = rest[++i];
            taps_given = true;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(rest[i]).c_str());
            return usage();
        }
    }
    if (!taps_given) return usage();
    std::vector<CellPoint> taps;
    if (!host_parse_taps(taps_text, taps)) return 2;

    host_register_tutorial_frames();
    DriverLevel level;
    if (!host_start_level(options, level)) return 1;
    MoveDriver driver(level, {}, options.max_passes);
    host_print_level_header(options, level, driver);
    for (const CellPoint& tap : taps) {
        const MoveDriver::Report& report = driver.tap(tap.row, tap.col);
        host_print_tap(driver, *level.screen, level.il_time_total > 0, options);
        if (driver.outcome() == MoveDriver::NOT_SETTLED) {
            std::fprintf(stderr, "error: move %d did not settle within %d passes\n", report.number, driver.pass_cap());
            host_print_result(level, driver, nullptr);
            return 1;
        }
    }
    host_print_result(level, driver, nullptr);
    return 0;
}

HostCommand::Registration registration({"play", usage_text, run});
}  // namespace
