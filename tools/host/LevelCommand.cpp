// host level N [--seed S] [--continues K] [--max-seconds S]: the manager's start-up, the level set
// "001", then level N opened as the map opens it and played in its level scene by the automatic
// player to its end, taking the first K continue offers its coins pay for: a header, a line per
// move and per continue offer, and the result line. No end within S game seconds (3600) is an
// error.
#include <cstdio>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostLevel.h"
#include "HostPlay.h"

namespace {
constexpr const char* usage_text = "N [--seed S] [--continues K] [--max-seconds S]";
constexpr long long max_continues = 1000;
constexpr long long max_seconds_limit = 1000000;

int usage() {
    std::fprintf(stderr, "usage: host level %s\n", usage_text);
    return 2;
}

int run(const std::vector<std::string>& args) {
    long long level = 0;
    long long seed = 1;
    long long continues = 0;
    long long seconds = 3600;
    bool level_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--seed" && i + 1 < args.size()) {
            if (!host_read_number(args[i + 1], false, 10, seed) || seed > 4294967295LL) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
                return 2;
            }
            ++i;
        } else if (args[i] == "--continues" && i + 1 < args.size()) {
            if (!host_read_number(args[i + 1], false, 4, continues) || continues > max_continues) {
                std::fprintf(stderr, "error: --continues needs a whole number from 0 to %lld\n", max_continues);
                return 2;
            }
            ++i;
        } else if (args[i] == "--max-seconds" && i + 1 < args.size()) {
            if (!host_read_number(args[i + 1], false, 7, seconds) || seconds < 1 || seconds > max_seconds_limit) {
                std::fprintf(stderr, "error: --max-seconds needs a whole number from 1 to %lld\n", max_seconds_limit);
                return 2;
            }
            ++i;
        } else if (!level_given && args[i].rfind("--", 0) != 0) {
            if (!host_read_number(args[i], false, 6, level) || level < 1) {
                std::fprintf(stderr, "error: level \"%s\" is not a level number from 1\n", host_printable(args[i]).c_str());
                return 2;
            }
            level_given = true;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(args[i]).c_str());
            return usage();
        }
    }
    if (!level_given) return usage();
    host_level_startup();
    LevelPlay play;
    play.seed = static_cast<unsigned>(seed);
    play.moves = true;
    play.continues = static_cast<int>(continues);
    play.max_seconds = static_cast<double>(seconds);
    const LevelRun played = host_play_level(level, play);
    std::printf("%s\n", played.result.c_str());
    if (!played.ended) std::fprintf(stderr, "error: %s\n", played.result.c_str());
    return played.ended ? 0 : 1;
}

HostCommand::Registration registration({"level", usage_text, run});
}  // namespace
