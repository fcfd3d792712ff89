// host level-all [--seed S]: the manager's start-up, the level set "001", then every level in
// turn, each in a fresh level scene played by the automatic player to its end: one result line
// per level and a summary.
// Exits 0 only when every level started and reached its end.
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostLevel.h"
#include "HostPlay.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
constexpr const char* usage_text = "[--seed S]";

int usage() {
    std::fprintf(stderr, "usage: host level-all %s\n", usage_text);
    return 2;
}

int run(const std::vector<std::string>& args) {
    long long seed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!host_read_number(args[i + 1], false, 10, seed) || seed > 4294967295LL) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
                return 2;
            }
            ++i;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(args[i]).c_str());
            return usage();
        }
    }
    host_level_startup();
    const std::size_t count = g->stage != nullptr ? g->stage->stages.size() : 0;
    int won = 0;
    int lost = 0;
    int failed = 0;
    for (std::size_t n = 1; n <= count; ++n) {
        LevelPlay play;
        play.seed = static_cast<unsigned>(seed);
        const LevelRun played = host_play_level(static_cast<long long>(n), play);
        std::printf("%s\n", played.result.c_str());
        if (!played.ended) {
            ++failed;
            std::fprintf(stderr, "error: %s\n", played.result.c_str());
        } else if (played.result.find(": won,") != std::string::npos) {
            ++won;
        } else {
            ++lost;
        }
    }
    std::printf("%zu levels: %d won, %d lost, %d did not end\n", count, won, lost, failed);
    return failed == 0 && count > 0 ? 0 : 1;
}

HostCommand::Registration registration({"level-all", usage_text, run});
}  // namespace
