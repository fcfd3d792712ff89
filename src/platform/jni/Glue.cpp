// Natives of plat.jvm.Glue, the stand-in for the engine's Android glue: the thread that calls
// start() becomes the engine thread; it configures the director and the folders, runs the app's
// start hook and launches the application it made. frame() runs one tick while the loop runs
// (a stopped loop ticks nothing, like a paused render thread); pause() and resume() deliver
// the background and foreground callbacks. Calls from any other thread are refused.
#include <jni.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>

#include "platform/Application.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/StartHook.h"
#include "platform/jni/JniString.h"

namespace {
constexpr const char* kTag = "glue";
constexpr jint kMaxSide = 16384;

std::atomic<bool> started{false};
std::thread::id engine_thread;

bool on_engine_thread(const char* what) {
    if (started.load() && std::this_thread::get_id() == engine_thread) return true;
    plat::log(kTag, std::string(what) + " refused: not called on the engine thread");
    return false;
}
}  // namespace

extern "C" JNIEXPORT void JNICALL Java_plat_jvm_Glue_start(JNIEnv* env, jclass, jstring asset_root,
                                                           jstring writable_dir, jint width, jint height) {
    if (started.load()) {
        plat::log(kTag, "start refused: the engine already runs");
        return;
    }
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
        plat::log(kTag, "start refused: screen " + std::to_string(width) + " x " + std::to_string(height) +
                            " outside 1 to " + std::to_string(kMaxSide));
        return;
    }
    const std::optional<std::string> assets = plat::jni::to_text(env, asset_root);
    const std::optional<std::string> records = plat::jni::to_text(env, writable_dir);
    if (!assets || !records) return;  // out of memory: Java's exception stays pending

    engine_thread = std::this_thread::get_id();
    started.store(true);
    plat::Files::instance().set_asset_root(*assets);
    plat::Files::instance().set_writable_dir(*records);
    plat::Director::Config config;
    config.visible = {static_cast<float>(width), static_cast<float>(height)};
    config.window = config.visible;
    plat::Director::instance().configure(config);

    plat::app_start_hook(env);
    plat::Application* app = plat::Application::instance();
    if (app == nullptr) {
        plat::log(kTag, "the start hook made no application");
        return;
    }
    if (!app->launch()) plat::log(kTag, "the application's launch failed");
}

extern "C" JNIEXPORT void JNICALL Java_plat_jvm_Glue_frame(JNIEnv*, jclass) {
    if (!on_engine_thread("frame")) return;
    plat::Director::instance().tick();
}

extern "C" JNIEXPORT void JNICALL Java_plat_jvm_Glue_pause(JNIEnv*, jclass) {
    if (!on_engine_thread("pause")) return;
    if (plat::Application* app = plat::Application::instance()) app->did_enter_background();
}

extern "C" JNIEXPORT void JNICALL Java_plat_jvm_Glue_resume(JNIEnv*, jclass) {
    if (!on_engine_thread("resume")) return;
    if (plat::Application* app = plat::Application::instance()) app->will_enter_foreground();
}
