/*
 * Connects SDL's event queue, the director's ticks and the window's drawing. Both ways of running
 * a frame handle events first and draw last: the interactive loop ticks in between, while a
 * script's runner has ticked beforehand. The event handler leaves its results in flags that the
 * loop and drawing read later, so a quit or pause takes effect between frames. Screenshots come
 * from the picture drawn last, whether asked for by key or by a caller.
 */
#include "WindowHost.h"

#include <SDL.h>

#include <cstdio>
#include <filesystem>

#include "HostKeys.h"
#include "LoopClamp.h"
#include "ShotSteps.h"
#include "platform/Application.h"
#include "platform/Director.h"

namespace window {

WindowHost::WindowHost(SdlWindow& window, plat::Extent design, std::string shot_dir)
    : window_(window), design_(design), shot_dir_(std::move(shot_dir)) {}

// Empties the queue without waiting. The flag pressed_ keeps touches paired: a began is sent only
// when none is open, and an open one finishes with either an ended or a cancelled.
void WindowHost::handle_events() {
    plat::Director& director = plat::Director::instance();
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                quit_ = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.button == SDL_BUTTON_LEFT && !pressed_) {
                    // Mouse positions are in window coordinates; to_design gives no value outside
                    // the picture, so a press on the border starts no touch.
                    const auto at = window_.letterbox().to_design({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    if (at) {
                        pressed_ = true;
                        last_ = *at;
                        director.touch_began(*at);
                    }
                }
                break;
            case SDL_MOUSEMOTION:
                if (pressed_) {
                    const auto at = window_.letterbox().to_design({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                    // A drag outside the picture sends no move, and last_ keeps the latest inside
                    // point for the release.
                    if (at) {
                        last_ = *at;
                        director.touch_moved(*at);
                    }
                }
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.button == SDL_BUTTON_LEFT && pressed_) {
                    // A release outside the picture ends the touch where it last was inside.
                    const auto at = window_.letterbox().to_design({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
                    pressed_ = false;
                    director.touch_ended(at ? *at : last_);
                }
                break;
            case SDL_KEYUP: {
                const HostKey key = HostKey::of_release(e.key.keysym.sym);
                // Game keys are reported on release only. The screenshot counter rises before the
                // name is made, so the first is shot_1.png, and a failed save still uses up its
                // number.
                if (key.action == HostKey::Action::game_key) director.key_released(key.game_code);
                else if (key.action == HostKey::Action::toggle_names) names_ = !names_;
                else if (key.action == HostKey::Action::toggle_pause) paused_ = !paused_;
                else if (key.action == HostKey::Action::screenshot) shot("shot_" + std::to_string(++shots_) + ".png");
                break;
            }
            case SDL_WINDOWEVENT:
                // Without focus the button's release may never arrive here, so the touch is
                // cancelled now; clearing pressed_ makes a later release do nothing.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && pressed_) {
                    pressed_ = false;
                    director.touch_cancelled();
                } else if (e.window.event == SDL_WINDOWEVENT_MINIMIZED && !minimised_) {
                    minimised_ = true;
                    if (plat::Application* app = plat::Application::instance()) app->did_enter_background();
                } else if (e.window.event == SDL_WINDOWEVENT_RESTORED && minimised_) {
                    minimised_ = false;
                    if (plat::Application* app = plat::Application::instance()) app->will_enter_foreground();
                }
                break;
            default:
                break;
        }
    }
}

void WindowHost::draw() {
    // The list is a member handed to the builder each frame, and names_ goes to both the builder
    // and the window.
    builder_.build_running({design_, names_}, list_);
    window_.draw(list_, names_);
}

void WindowHost::run_interactive(long frames) {
    plat::Director& director = plat::Director::instance();
    const Uint64 frequency = SDL_GetPerformanceFrequency();
    Uint64 last = SDL_GetPerformanceCounter();
    double carried = 0;
    // Each pass counts as one frame however many ticks it runs, paused passes included.
    for (long drawn = 0; !quit_ && (frames == 0 || drawn < frames); ++drawn) {
        handle_events();
        // A quit found among the events ends the loop before another tick or draw; one raised
        // during a tick still lets that frame be drawn.
        if (quit_) break;
        const Uint64 now = SDL_GetPerformanceCounter();
        const double interval = director.frame_interval();
        const LoopClamp step = LoopClamp::step(static_cast<double>(now - last) / static_cast<double>(frequency), carried, interval);
        last = now;
        // Time is measured and carried on while paused too, but the ticks due are dropped, so
        // resuming does not replay the pause.
        carried = step.carried;
        // A stopped loop ticks nothing (tick() sees to that); events and drawing go on.
        if (!paused_) {
            for (int i = 0; i < step.ticks; ++i) director.tick();
        }
        draw();
        if (!window_.vsync()) {
            // Sleep to the next frame.
            const double spent = static_cast<double>(SDL_GetPerformanceCounter() - now) / static_cast<double>(frequency);
            // With a 1/60 s interval and 5 ms spent, about 11.67 ms remain and the cast sleeps 11.
            // The next pass measures the real elapsed time, so the lost fraction is still counted.
            const double wait = interval - spent;
            if (wait > 0) SDL_Delay(static_cast<Uint32>(wait * 1000));
        }
    }
}

void WindowHost::frame_after_tick() {
    handle_events();
    draw();
}

bool WindowHost::shot(const std::string& name) {
    // A plain name has no folder separator, so the file lands directly in the shot folder.
    if (!ShotSteps::plain_name(name)) {
        std::fprintf(stderr, "error: a screenshot name is a plain file name ending in .png\n");
        return false;
    }
    std::error_code ec;
    const std::filesystem::path dir = shot_dir_.empty() ? std::filesystem::path(".") : std::filesystem::path(shot_dir_);
    // With the error_code form a folder that cannot be made does not throw; the result of save_png
    // decides what is reported.
    std::filesystem::create_directories(dir, ec);
    const std::string path = (dir / name).string();
    std::string error;
    if (!window_.save_png(path, error)) {
        std::fprintf(stderr, "error: screenshot %s not saved: %s\n", path.c_str(), error.c_str());
        return false;
    }
    std::printf("shot %s\n", path.c_str());
    return true;
}

}  // namespace window
