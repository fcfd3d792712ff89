// window_host: the game in a desktop window, started as the headless host's launch starts it,
// every frame drawn; mouse and keys go to the game. With --script it plays a whole-game script
// and exits with the script's status; --frames N stops after N frames.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "HostJava.h"
#include "HostRecords.h"
#include "SdlWindow.h"
#include "WindowHost.h"
#include "WindowOptions.h"
#include "core/PFJava.h"
#include "core/RecordCheck.h"
#include "platform/Application.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/StartHook.h"
#include "state/CandyManager.h"

namespace {
int refuse(const std::string& error) {
    std::fprintf(stderr, "error: %s\n%s", error.c_str(), window::WindowOptions::usage());
    return 2;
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
    if (!options.script.empty()) return refuse("--script: no script runner in this build");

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
    plat::app_start_hook(nullptr);
    plat::Application* app = plat::Application::instance();
    if (app == nullptr || !app->launch()) {
        std::fprintf(stderr, "error: the application did not launch\n");
        return 1;
    }
    g->of_init_app_data();
    if (director.view() != nullptr) sdl->set_title(director.view()->title);

    int result = 0;
    host.run_interactive(options.frames.value_or(0));

    for (const std::string& record : take_failed_saves()) {
        std::printf("not stored: %s\n", record.c_str());
        if (result == 0) result = 1;
    }
    std::fflush(stdout);
    return result;
}
