// window_host: the game in a desktop window, started as the headless host's launch starts it,
// every frame drawn; mouse and keys go to the game. With --script it plays a whole-game script
// and exits with the script's status; --frames N stops after N frames (and with --shot-dir saves
// the last one as frame_N.png).
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "GameRunner.h"
#include "GameScript.h"
#include "HostAssets.h"
#include "HostJava.h"
#include "HostLevel.h"
#include "HostPlay.h"
#include "HostRecords.h"
#include "SdlWindow.h"
#include "ShotSteps.h"
#include "WindowHost.h"
#include "WindowOptions.h"
#include "core/PFJava.h"
#include "core/RecordCheck.h"
#include "platform/Application.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/StartHook.h"

namespace {
int refuse(const std::string& error) {
    std::fprintf(stderr, "error: %s\n%s", error.c_str(), window::WindowOptions::usage());
    return 2;
}

// The script's steps, the window's shots taken out; false (said) when it cannot be read.
bool read_script(const std::string& path, std::vector<GameStep>& steps, std::vector<window::ShotSteps::Shot>& shots) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        std::fprintf(stderr, "error: no script file %s\n", host_printable(path).c_str());
        return false;
    }
    const window::ShotSteps split = window::ShotSteps::split(plat::Files::instance().read_text(path));
    GameScriptRead read = read_game_script(split.script);
    // The first bad line, whichever reader met it.
    const std::string error = !split.error.empty() && (read.error.empty() || split.error < read.error) ? split.error : read.error;
    if (!error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", host_printable(path).c_str(), host_printable(error).c_str());
        return false;
    }
    steps = std::move(read.steps);
    shots = split.shots;
    return true;
}

// Runs the steps, taking each shot once the steps before its line are done.
bool run_script(window::WindowHost& host, const std::vector<GameStep>& steps,
                const std::vector<window::ShotSteps::Shot>& shots) {
    GameRunner runner(GameRunner::Limits{});
    runner.after_tick = [&host] { host.frame_after_tick(); };
    std::size_t next = 0;
    for (const window::ShotSteps::Shot& shot : shots) {
        std::vector<GameStep> before;
        while (next < steps.size() && steps[next].line < shot.line) before.push_back(steps[next++]);
        if (!runner.run(before)) return false;
        if (!host.shot(shot.name)) {
            std::printf("step failed: line %d: shot %s: not saved\n", shot.line, shot.name.c_str());
            return false;
        }
    }
    return runner.run(std::vector<GameStep>(steps.begin() + static_cast<std::ptrdiff_t>(next), steps.end()));
}
}  // namespace

int main(int argc, char** argv) {
    window::WindowOptions options;
    std::string error;
    if (!window::WindowOptions::parse(std::vector<std::string>(argv + 1, argv + argc), options, error)) return refuse(error);
    if (!options.assets.empty()) {
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assets, ec)) return refuse("--assets: no folder \"" + options.assets + "\"");
        plat::Files::instance().set_asset_root(options.assets);
    }
    if (!options.script.empty() && options.frames) return refuse("--frames: a scripted run ends with its script");
    std::vector<GameStep> steps;
    std::vector<window::ShotSteps::Shot> shots;
    if (!options.script.empty() && !read_script(options.script, steps, shots)) return 1;

    HostRecords records;
    if (!(options.records.empty() ? records.use_temporary() : records.use(options.records))) return 1;
    // An interactive game deals new boards each run; a bounded run is the same every time.
    const bool bounded = options.frames.has_value() || !options.script.empty();
    std::srand(options.seed ? *options.seed : bounded ? 1u : static_cast<unsigned>(std::time(nullptr)));

    window::SdlWindow::Settings settings;
    settings.design = options.size;
    settings.scale = options.scale;
    settings.font = GAME_WINDOW_FONT;
    std::unique_ptr<window::SdlWindow> sdl = window::SdlWindow::open(settings, error);
    if (!sdl) {
        std::fprintf(stderr, "error: %s\n", error.c_str());
        return 2;
    }
    window::WindowHost host(*sdl, options.size, options.shot_dir);

    HostJava java;
    // The app leaves when the game asks it to: the window closes.
    java.registry().define(PFJava::class_path, "of_exit", "()V", [&host](const std::vector<plat::JavaArg>&) {
        host.quit();
        return std::optional<plat::JavaValue>(plat::JavaValue{});
    });

    plat::Director& director = plat::Director::instance();
    director.configure({options.size, options.size, std::nullopt});
    if (!options.script.empty()) {
        // A script's run repeats: the headless host's fixed wall clock.
        plat::Clock::instance().set_micros(0);
        plat::Clock::instance().set_epoch(host_level_clock);
    }
    host_register_tutorial_frames();
    plat::app_start_hook(nullptr);
    plat::Application* app = plat::Application::instance();
    if (app == nullptr || !app->launch()) {
        std::fprintf(stderr, "error: the application did not launch\n");
        return 1;
    }
    if (director.view() != nullptr) sdl->set_title(director.view()->title);

    int result = 0;
    if (options.script.empty()) {
        host.run_interactive(options.frames.value_or(0));
        if (options.frames && !options.shot_dir.empty() && !host.shot("frame_" + std::to_string(*options.frames) + ".png")) {
            result = 1;
        }
    } else {
        result = run_script(host, steps, shots) ? 0 : 1;
        for (const std::string& name : director.missing_assets()) std::printf("missing asset %s\n", host_printable(name).c_str());
    }

    for (const std::string& record : take_failed_saves()) {
        std::printf("not stored: %s\n", host_printable(record).c_str());
        if (result == 0) result = 1;
    }
    std::fflush(stdout);
    return result;
}
