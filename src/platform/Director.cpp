/*
 * Drives the engine one frame at a time through tick_micros, which tick, run_for and run_until end
 * up calling. Callers mostly leave requests behind, such as a task in posted_, a scene in pending_
 * or a client in clients_, and the next tick picks them up. Scenes live on stack_, whose back is
 * the running one. This state belongs to the engine thread except posted_, which post_mutex_
 * guards.
 */
#include "platform/Director.h"

#include <algorithm>
#include <cmath>

#include "platform/EngineThread.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Trace.h"

namespace plat {

Director& Director::instance() {
    // Never destroyed: nodes that outlive static destruction still find it.
    static Director* director = new Director();
    return *director;
}

Director::Director() = default;

void Director::configure(const Config& config) {
    PLAT_ENGINE_THREAD();
    visible_ = config.visible;
    window_ = config.window;
    if (config.epoch) clock().set_epoch(*config.epoch);
}

void Director::reset() {
    PLAT_ENGINE_THREAD();
    events_.clear();
    pending_.reset();
    pending_kind_ = Switch::none;
    while (!stack_.empty()) {
        // The scene leaves the stack before its exit code runs, so running_scene() no longer
        // returns it. Scenes end from the top down.
        Handle<Scene> top = stack_.back();
        stack_.pop_back();
        if (top->running()) top->exit_tree();
        top->cleanup();
    }
    actions_.clear();
    {
        std::lock_guard<std::mutex> lock(post_mutex_);
        posted_.clear();
    }
    RefCounted::drain_pool_fully();
    missing_.clear();
    visible_ = Config{}.visible;
    window_ = Config{}.window;
    view_.reset();
    projection_ = Projection::three_d;
    attrs_ = FrameBufferAttrs{};
    interval_us_ = 16667;
    looping_ = true;
    frames_ = 0;
    clock().reset();
    Trace::reset();
    layout::clear_parsed();
    ParticleSystem::clear_parsed();
}

void Director::set_frame_interval(double seconds) {
    if (!std::isfinite(seconds) || seconds <= 0 || seconds > 10) {
        log("director", "frame interval " + std::to_string(seconds) + " refused");
        return;
    }
    // A positive value under a microsecond could come out as 0, which run_for and run_until divide
    // by.
    interval_us_ = std::max<std::int64_t>(1, Clock::to_micros(seconds));
}

void Director::tick() { tick_micros(interval_us_); }

void Director::tick(double dt) {
    if (!std::isfinite(dt) || dt < 0) {
        log("director", "tick of " + std::to_string(dt) + " s taken as 0");
        // The frame still runs with no time passing, so posted tasks and a pending switch are not
        // held up.
        dt = 0;
    }
    tick_micros(Clock::to_micros(dt));
}

void Director::tick_micros(std::int64_t dt) {
    PLAT_ENGINE_THREAD();
    // A tick called from inside a task, action or scene callback returns here, so frames never
    // nest.
    if (!looping_ || ticking_) return;
    if (dt < 0) dt = 0;
    ticking_ = true;
    ++frames_;

    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard<std::mutex> lock(post_mutex_);
        // Taken out under the lock and run without it, so a task can call post() without deadlock;
        // what it posts lands in the emptied list and waits for the next tick.
        tasks.swap(posted_);
    }
    for (auto& task : tasks) {
        if (task) task();
    }
    // Switching ahead of the clock and actions lets the entering scene take part in this same
    // frame.
    apply_switch();
    clock().advance(dt);
    actions_.step(dt);
    step_frame_clients(dt);
    RefCounted::drain_pool();
    ticking_ = false;
}

void Director::run_for(double seconds) {
    const std::int64_t us = Clock::to_micros(seconds);
    if (us <= 0) return;
    // Rounds up to whole frames: at 16667 us, 2 s is (2000000 + 16666) / 16667 = 120 ticks, and 1
    // us still runs one.
    const std::int64_t ticks = (us + interval_us_ - 1) / interval_us_;
    for (std::int64_t i = 0; i < ticks; ++i) tick();
}

bool Director::run_until(const std::function<bool()>& done, double max_seconds) {
    const std::int64_t us = Clock::to_micros(max_seconds);
    const std::int64_t ticks = us <= 0 ? 0 : (us + interval_us_ - 1) / interval_us_;
    for (std::int64_t i = 0; i < ticks; ++i) {
        if (done()) return true;
        tick();
    }
    // The last tick may have met the condition, so it is asked once more; with no time allowed
    // this is the only check.
    return done();
}

void Director::post(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(post_mutex_);
    posted_.push_back(std::move(fn));
}

void Director::run(Scene* scene) { replace(scene); }

void Director::replace(Scene* scene) {
    PLAT_ENGINE_THREAD();
    if (!scene) {
        log("director", "replace: null scene ignored");
        return;
    }
    pending_ = scene;
    pending_kind_ = Switch::replace;
}

void Director::push(Scene* scene) {
    PLAT_ENGINE_THREAD();
    if (!scene) {
        log("director", "push: null scene ignored");
        return;
    }
    pending_ = scene;
    pending_kind_ = Switch::push;
}

Scene* Director::running_scene() const { return stack_.empty() ? nullptr : stack_.back().get(); }

void Director::apply_switch() {
    if (pending_kind_ == Switch::none) return;
    // The request is cleared before any scene code runs, so a replace or push made from exit_tree
    // or enter_tree is kept for the next tick.
    Handle<Scene> next = std::move(pending_);
    const Switch kind = pending_kind_;
    pending_.reset();
    pending_kind_ = Switch::none;
    if (std::find(stack_.begin(), stack_.end(), next) != stack_.end()) {
        log("director", "scene switch to a scene already on the stack ignored");
        return;
    }
    if (!stack_.empty()) {
        Handle<Scene> old = stack_.back();
        if (old->running()) old->exit_tree();
        if (kind == Switch::replace) {
            stack_.pop_back();
            old->cleanup();
            // The last release comes with the pool at the end of this tick.
            old->retain();
            old->drop_later();
        }
    }
    stack_.push_back(next);
    next->enter_tree();
}

void Director::touch_began(Pt at) { events_.touch_began(running_scene(), at); }
void Director::touch_moved(Pt at) { events_.touch_moved(at); }
void Director::touch_ended(Pt at) { events_.touch_ended(at); }
void Director::touch_cancelled() { events_.touch_cancelled(); }
void Director::key_released(int code) { events_.key_released(running_scene(), code); }

void Director::note_missing_asset(const std::string& name) {
    if (std::find(missing_.begin(), missing_.end(), name) == missing_.end()) missing_.push_back(name);
}

void Director::add_frame_client(FrameClient* client) {
    if (client == nullptr || client_index_.count(client) != 0) return;
    client_index_.emplace(client, clients_.size());
    clients_.push_back(client);
}

void Director::remove_frame_client(FrameClient* client) {
    auto it = client_index_.find(client);
    if (it == client_index_.end()) return;
    // The slot is emptied now and compacted at the end of the next step.
    clients_[it->second] = nullptr;
    client_index_.erase(it);
}

void Director::step_frame_clients(std::int64_t dt) {
    // The count is fixed first, so clients added during a step wait for the next tick; indexing
    // survives the vector growing under the loop.
    const std::size_t n = clients_.size();
    for (std::size_t i = 0; i < n; ++i) {
        FrameClient* c = clients_[i];
        if (!c) continue;
        Node* node = c->frame_node();
        if (!node->running()) continue;
        Handle<Node> keep(node);
        c->frame_step(dt);
    }
    if (std::erase(clients_, nullptr) > 0) {
        // Compaction shifts the later clients: with the second of three removed, the third moves
        // from slot 2 to 1 and its index must follow.
        for (std::size_t i = 0; i < clients_.size(); ++i) client_index_[clients_[i]] = i;
    }
}

}  // namespace plat
