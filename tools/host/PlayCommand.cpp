// host play LEVEL --taps "r,c r,c ..." [--seed N] [--board] [--trace] [--max-passes N]: starts a level in
// its level scene and plays the given taps there as whole moves, each a touch on the cell's
// centre followed by frames of 1/60 s until the board is ready again. One line per tap, then
// the result and the goals.
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostLevel.h"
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

    PlayRunner::Options play;
    play.pass_cap = options.max_passes;
    PlayRunner runner(play);
    if (!host_open_level_asset(options, runner)) return 1;
    for (const CellPoint& tap : taps) {
        const PlayRunner::Report& report = runner.tap(tap.row, tap.col);
        host_print_tap(runner, options);
        if (runner.outcome() == PlayRunner::NOT_SETTLED) {
            std::fprintf(stderr, "error: move %d did not settle within %d passes or %g s of game time\n", report.number,
                         runner.pass_cap(), play.move_seconds);
            host_print_result(runner, nullptr);
            return 1;
        }
    }
    host_print_result(runner, nullptr);
    return 0;
}

HostCommand::Registration registration({"play", usage_text, run});
}  // namespace
