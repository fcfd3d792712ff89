// host game [SCRIPT] [--seed N] [--size WxH] [--step-limit S]: the game from launch, as on a
// device, driven a frame of 1/60 s at a time by a script (tools/host/SCRIPTS.md), printing every
// scene and dialog as it opens and closes; at the end the economy, the level progress and the
// records in the folder.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRunner.h"
#include "GameScript.h"
#include "HostAssets.h"
#include "HostClock.h"
#include "HostCommand.h"
#include "HostLevel.h"
#include "HostPlay.h"
#include "core/PF.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/StartHook.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

#ifndef GAME_HOST_SCRIPTS_DIR
// Used when the build sets no directory. It is relative, so the default script is found only when
// the program starts in the folder that holds this path.
#define GAME_HOST_SCRIPTS_DIR "tools/host/scripts"
#endif

namespace {
constexpr const char* usage_text = "[SCRIPT] [--seed N] [--size WxH] [--step-limit S]";

// Returns 2, the code for bad arguments; a script that cannot be read, a failed launch or a failed
// step gives 1 instead.
int usage() {
    std::fprintf(stderr, "usage: host game %s\n", usage_text);
    return 2;
}

// The error_code overload keeps a bad path from throwing, so a missing file and a directory both
// end in the same message. On failure text is left as it was.
bool read_script(const std::string& path, std::string& text) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        std::fprintf(stderr, "error: no script file %s\n", host_printable(path).c_str());
        return false;
    }
    text = plat::Files::instance().read_text(path);
    return true;
}

// Needs a launched game, because g and g->magic are used without a check; only the stage may still
// be null.
void print_end() {
    const CandyMagic& magic = *g->magic;
    std::printf("coins %lld, lives %lld\n", static_cast<long long>(magic.pub_money1),
                static_cast<long long>(magic.pub_life));
    if (g->stage != nullptr) {
        const CandyStage& stage = *g->stage;
        long long opened = 0;
        long long passed = 0;
        for (const CandyStagePoint& point : stage.stages) {
            opened += point.ib_opened ? 1 : 0;
            // A level counts as passed by its score, not by being opened: three opened levels with
            // scores 500, 0 and 0 print opened 3, passed 1.
            passed += point.il_score > 0 ? 1 : 0;
        }
        std::printf("levels %zu, opened %lld, passed %lld, stars %lld\n", stage.stages.size(), opened, passed,
                    static_cast<long long>(stage.of_get_star_count_all()));
    }
    std::vector<std::string> records;
    std::error_code error;
    // With the error_code overload, a folder that cannot be listed gives an empty range, so the
    // report says 0 records and the command goes on.
    for (const auto& entry : std::filesystem::directory_iterator(plat::Files::instance().writable_dir(), error)) {
        if (entry.is_regular_file(error)) records.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified; sorting lets the output of two runs be compared.
    std::sort(records.begin(), records.end());
    std::printf("records: %zu\n", records.size());
    for (const std::string& name : records) std::printf("  %s\n", host_printable(name).c_str());
}

int run(const std::vector<std::string>& args) {
    std::string script = std::string(GAME_HOST_SCRIPTS_DIR) + "/whole_game";
    bool script_given = false;
    long long seed = 1;
    GameRunner::Limits limits;
    plat::Extent size = plat::Director::instance().visible_size();
    for (std::size_t i = 0; i < args.size(); ++i) {
        // An option that comes last has no value. It then fails the three option tests, is no
        // script name because of its dashes, and ends as an unexpected argument.
        const bool has_value = i + 1 < args.size();
        if (args[i] == "--seed" && has_value) {
            if (!host_read_seed(args[++i], seed)) return 2;
        } else if (args[i] == "--size" && has_value) {
            if (!host_read_size(args[++i], size)) return 2;
        } else if (args[i] == "--step-limit" && has_value) {
            long long seconds = 0;
            if (!host_read_number(args[i + 1], false, 5, seconds) || seconds < 1) {
                std::fprintf(stderr, "error: --step-limit takes whole seconds from 1 to 99999, not \"%s\"\n",
                             host_printable(args[i + 1]).c_str());
                return 2;
            }
            limits.step_seconds = static_cast<double>(seconds);
            ++i;
        } else if (!script_given && args[i].rfind("--", 0) != 0) {
            script = args[i];
            script_given = true;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(args[i]).c_str());
            return usage();
        }
    }
    std::string text;
    if (!read_script(script, text)) return 1;
    // The whole script is parsed before the game launches, so a typo in its last line is reported
    // at once and not after minutes of play.
    const GameScriptRead read = read_game_script(text);
    if (!read.error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", host_printable(script).c_str(), host_printable(read.error).c_str());
        return 1;
    }

    plat::Director& director = plat::Director::instance();
    director.configure({size, size, std::nullopt});
    // Unless the host's clock option has fixed the time, game time starts at zero and the wall
    // clock at a constant, so that dates and timers repeat from run to run. This has to precede
    // the launch, which may already read them.
    if (!host_clock_given()) {
        plat::Clock::instance().set_micros(0);
        plat::Clock::instance().set_epoch(host_level_clock);
    }
    host_register_tutorial_frames();
    // Seeded before the launch, so that std::rand draws made while launching also follow from the
    // seed.
    std::srand(static_cast<unsigned>(seed));
    plat::app_start_hook(nullptr);
    plat::Application* app = plat::Application::instance();
    if (app == nullptr || !app->launch()) {
        std::fprintf(stderr, "error: the application did not launch\n");
        return 1;
    }
    GameRunner runner(limits);
    const bool ok = runner.run(read.steps);
    // Printed after a failed step too, as the state reached helps to explain the failure.
    print_end();
    const auto& missing = director.missing_assets();
    for (const std::string& name : missing) std::printf("missing asset %s\n", host_printable(name).c_str());
    // A missing asset fails the command even when every step passed.
    const int result = ok && missing.empty() ? 0 : 1;
    // Comes last because missing is a reference taken from the director, and both the printing and
    // the result read it.
    director.reset();
    return result;
}

// Constructing this static object adds the command to HostCommand::all() before main runs.
HostCommand::Registration registration({"game", usage_text, run});
}  // namespace
