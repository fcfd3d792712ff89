#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ActionManager.h"
#include "platform/Clock.h"
#include "platform/EventDispatcher.h"
#include "platform/Extent.h"
#include "platform/FrameBufferAttrs.h"
#include "platform/Handle.h"
#include "platform/Pt.h"

namespace plat {

class Scene;

// Something stepped once a tick after the actions (particle systems, skeletons). Clients
// register themselves for their whole life; only those in the running scene are stepped.
class FrameClient {
public:
    virtual void frame_step(std::int64_t dt) = 0;
    virtual Node* frame_node() = 0;

protected:
    ~FrameClient() = default;
};

// The engine's director, one per process. It owns the frame loop: each tick runs, in order,
// the tasks posted before it, a pending scene switch, the clock, the actions of the running
// scene, the particle systems and skeletons, and the release pool. Work posted or started
// during a tick waits for the next; a stopped loop makes tick() do nothing.
class Director {
public:
    struct Config {
        Extent visible{480, 800};
        Extent window{480, 800};
        // Wall-clock seconds at engine time 0; unset keeps the current epoch.
        std::optional<double> epoch;
    };
    enum class Projection { two_d, three_d };
    // The drawing surface the app attaches; the stand-in only keeps its title.
    struct View {
        std::string title;
    };

    static Director& instance();

    void configure(const Config& config);
    // Back to a fresh engine: scenes ended and released, actions, listeners, tasks and records
    // dropped, the pool drained, default sizes, loop running, clock at 0 (system epoch).
    void reset();

    // ---- Screen.
    Extent visible_size() const { return visible_; }
    void set_visible_size(Extent size) { visible_ = size; }
    Extent window_size() const { return window_; }
    void set_window_size(Extent size) { window_ = size; }
    // Lower-left corner of the visible area in design space.
    Pt visible_origin() const { return {}; }
    const View* view() const { return view_ ? &*view_ : nullptr; }
    void set_view(View view) { view_ = std::move(view); }
    Projection projection() const { return projection_; }
    void set_projection(Projection p) { projection_ = p; }
    const FrameBufferAttrs& frame_buffer_attrs() const { return attrs_; }
    void set_frame_buffer_attrs(const FrameBufferAttrs& attrs) { attrs_ = attrs; }

    // ---- Frame loop.
    double frame_interval() const { return static_cast<double>(interval_us_) / 1e6; }
    std::int64_t frame_interval_micros() const { return interval_us_; }
    // Seconds per frame; values that are not positive and finite are refused (logged).
    void set_frame_interval(double seconds);
    void stop_loop() { looping_ = false; }
    void start_loop() { looping_ = true; }
    bool loop_running() const { return looping_; }
    // One frame of dt seconds (whole microseconds); tick() uses the frame interval.
    void tick();
    void tick(double dt);
    void tick_micros(std::int64_t dt);
    // Ticks of the frame interval until `seconds` have passed (2 s at 1/60 s: 120 ticks).
    void run_for(double seconds);
    // Ticks until the condition holds or `max_seconds` have passed; the condition's final value.
    bool run_until(const std::function<bool()>& done, double max_seconds);
    std::uint64_t frames() const { return frames_; }

    // Thread-safe: fn runs on the engine thread at the start of the next tick, in post order.
    void post(std::function<void()> fn);

    // ---- Scenes. Switches take effect at the next tick; the last request wins.
    // The first scene (a replace when one already runs).
    void run(Scene* scene);
    // The running scene exits, is cleaned up and released; the new one enters.
    void replace(Scene* scene);
    // The running scene exits and stays below, paused; the new one enters on top.
    void push(Scene* scene);
    Scene* running_scene() const;
    std::size_t scene_count() const { return stack_.size(); }
    bool switch_pending() const { return pending_kind_ != Switch::none; }

    // ---- Input, in world points, delivered at once to the running scene.
    void touch_began(Pt at);
    void touch_moved(Pt at);
    void touch_ended(Pt at);
    void touch_cancelled();
    void key_released(int code);

    // ---- Assets the stand-in could not find or read, in the order first met.
    const std::vector<std::string>& missing_assets() const { return missing_; }
    void note_missing_asset(const std::string& name);
    void clear_missing_assets() { missing_.clear(); }

    Clock& clock() { return Clock::instance(); }
    ActionManager& actions() { return actions_; }
    EventDispatcher& events() { return events_; }
    void add_frame_client(FrameClient* client);
    void remove_frame_client(FrameClient* client);

private:
    enum class Switch { none, replace, push };

    Director();
    void apply_switch();
    void step_frame_clients(std::int64_t dt);

    Extent visible_{480, 800};
    Extent window_{480, 800};
    std::optional<View> view_;
    Projection projection_ = Projection::three_d;
    FrameBufferAttrs attrs_;
    std::int64_t interval_us_ = 16667;
    bool looping_ = true;
    bool ticking_ = false;
    std::uint64_t frames_ = 0;

    std::mutex post_mutex_;
    std::vector<std::function<void()>> posted_;

    std::vector<Handle<Scene>> stack_;
    Handle<Scene> pending_;
    Switch pending_kind_ = Switch::none;

    ActionManager actions_;
    EventDispatcher events_;
    // Stepped in the order they came; emptied slots are compacted after each step.
    std::vector<FrameClient*> clients_;
    std::unordered_map<FrameClient*, std::size_t> client_index_;
    std::vector<std::string> missing_;
};

}  // namespace plat
