// host launch [--frames N] [--native CALL]...: starts the library as on a device (start hook,
// launch, frames) and prints what the engine was given; then delivers each scripted native call
// from a second thread, as the Java side would, and prints the economy after the next frame.
// A CALL is buyItemOk:TEXT, buyItemFail, showGDPR or noshowGDPR.
#include <cstdio>
#include <string>
#include <vector>

#include "GameRunner.h"
#include "HostAssets.h"
#include "HostCommand.h"
#include "core/GameApplication.h"
#include "core/PendingBuyResults.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/StartHook.h"
#include "scenes/LayerMenu.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// Returns 2, the exit code for a call that was given wrongly; a launch that fails gives 1 instead.
int usage() {
    std::fprintf(stderr, "usage: host launch [--frames N] [--native buyItemOk:TEXT|buyItemFail|showGDPR|noshowGDPR]...\n");
    return 2;
}

// Whole numbers from 1 to 100000.
bool parse_frames(const std::string& text, int& frames) {
    // Six characters at most keep the sum below far inside an int: 999999 still fits, and the
    // range test then refuses it. On false, frames keeps the value it had.
    if (text.empty() || text.size() > 6) return false;
    int value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    if (value < 1 || value > 100000) return false;
    frames = value;
    return true;
}


// Splits one scripted call into a name and its text. Text is passed on only after the "buyItemOk:"
// prefix, which is ten characters long, so "buyItemOk:a:b" delivers "a:b" and "buyItemOk:"
// delivers an empty text.
bool deliver(const std::string& call) {
    if (call.rfind("buyItemOk:", 0) == 0) return deliver_native("buyItemOk", call.substr(10));
    // A bare "buyItemOk" is refused because its text part is missing; other names go on as they
    // are, and a false result makes run report an unknown call.
    return call != "buyItemOk" && deliver_native(call, "");
}

// Reads through g->magic, so it may run only once that object exists; run calls it after the
// launch and the first frames.
void print_economy() {
    const CandyMagic& magic = *g->magic;
    std::printf("  economy: coins %lld, lives %lld, buy state %d, video state %lld, consent state %d, "
                "applied result %lld, pending results %zu\n",
                static_cast<long long>(magic.pub_money1), static_cast<long long>(magic.pub_life),
                static_cast<int>(magic.ii_buy_state), static_cast<long long>(magic.il_video_state),
                static_cast<int>(magic.ii_gdpr_state), static_cast<long long>(magic.pub_buy_result_seq),
                PendingBuyResults::instance().of_lines().size());
}

int run(const std::vector<std::string>& args) {
    int frames = 1;
    std::vector<std::string> script;
    // Options and values are taken in pairs, so i stands on an option each time. With "--frames 3
    // --native" the second pair has no value and the usage text is printed.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return usage();
        if (args[i] == "--frames") {
            if (!parse_frames(args[i + 1], frames)) {
                std::fprintf(stderr, "error: --frames takes a whole number from 1 to 100000\n");
                return 2;
            }
        } else if (args[i] == "--native") {
            // Calls are only collected here. Their names are tested on delivery, so a wrong one
            // ends the run with 2 after the launch and the calls before it have taken place.
            script.push_back(args[i + 1]);
        } else {
            return usage();
        }
    }

    plat::Director& director = plat::Director::instance();
    // The hook has to come before instance() is asked for; the test below covers both a missing
    // application and a launch that returns false.
    plat::app_start_hook(nullptr);
    plat::Application* app = plat::Application::instance();
    if (app == nullptr || !app->launch()) {
        std::fprintf(stderr, "error: the application did not launch\n");
        return 1;
    }
    for (int i = 0; i < frames; ++i) director.tick();

    const plat::FrameBufferAttrs& a = director.frame_buffer_attrs();
    std::printf("view: %s\n", director.view() != nullptr ? director.view()->title.c_str() : "(none)");
    std::printf("projection: %s\n", director.projection() == plat::Director::Projection::two_d ? "2D" : "3D");
    std::printf("frame interval: %.9f s\n", director.frame_interval());
    std::printf("frame buffer: red %d, green %d, blue %d, alpha %d, depth %d, stencil %d, samples %d\n", a.red,
                a.green, a.blue, a.alpha, a.depth, a.stencil, a.samples);
    plat::Scene* scene = director.running_scene();
    // Home means a running scene with exactly one child, and that child a LayerMenu; a second
    // child beside the menu already makes the scene "other".
    const bool home = scene != nullptr && scene->children().size() == 1 &&
                      scene->children()[0]->as<LayerMenu>() != nullptr;
    std::printf("running scene: %s after %llu frame(s)\n", home ? "home (LayerMenu)" : scene ? "other" : "(none)",
                static_cast<unsigned long long>(director.frames()));
    print_economy();

    for (const std::string& call : script) {
        if (!deliver(call)) {
            std::fprintf(stderr, "error: unknown native call \"%s\"\n", host_printable(call).c_str());
            return 2;
        }
        std::printf("native %s\n", host_printable(call).c_str());
        // One frame runs between the delivery and the printout, so each economy line shows the
        // state after the engine had a turn, and the next call starts from there.
        director.tick();
        print_economy();
    }
    return 0;
}

// Built during static initialization, which puts the command in place before main runs; nothing
// else in the file refers to run.
const HostCommand::Registration registration{
    {"launch", "[--frames N] [--native buyItemOk:TEXT|buyItemFail|showGDPR|noshowGDPR]...", run}};
}  // namespace
