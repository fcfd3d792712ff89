/*
 * Plays script steps on the live game by finding widgets in the scene tree, sending touches and
 * keys to the director and running frames until a condition holds. run() hands each step to
 * step(), which waits through run_until() and frame(), so the observer sees every tick. Errors
 * travel as text: an empty string is success, and the first other result stops the script. During
 * autoplay a PlayRunner drives the ticks instead, with the same drawing hook and observer attached
 * to it.
 */
#include "GameRunner.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <thread>

#include "HostJava.h"
#include "NodeText.h"
#include "core/DialogPub.h"
#include "core/Natives.h"
#include "core/PF.h"
#include "board/CandyTarget.h"
#include "driver/LevelPlayer.h"
#include "driver/PlayRunner.h"
#include "platform/Director.h"
#include "platform/KeyListener.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Scene.h"
#include "platform/Widget.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyManager.h"

namespace {
// Goes down into the children even when the node itself does not qualify, because plain containers
// hold widgets too.
void collect_usable(plat::Node* node, std::vector<plat::Widget*>& out) {
    if (auto* widget = node->as<plat::Widget>(); widget != nullptr && widget->usable() && node->visible_in_tree()) {
        out.push_back(widget);
    }
    for (plat::Node* child : node->children()) collect_usable(child, out);
}

std::vector<plat::Widget*> usable_widgets() {
    std::vector<plat::Widget*> out;
    if (plat::Scene* scene = plat::Director::instance().running_scene()) collect_usable(scene, out);
    return out;
}

// The middle in the node's own coordinates, converted to world ones: for a node of 200 by 80 the
// point converted is (100, 40).
plat::Pt centre(const plat::Node* node) {
    const plat::Extent size = node->content_size();
    return node->to_world({size.width / 2, size.height / 2});
}

// Both touches are sent with no frame between them, so the game never sees the finger held or
// moved.
void tap_at(plat::Pt at) {
    plat::Director& director = plat::Director::instance();
    director.touch_began(at);
    director.touch_ended(at);
}

std::string point_text(plat::Pt p) { return PF::tostring(p.x) + "," + PF::tostring(p.y); }

// The map's button of level n, when it can take a tap now.
plat::MenuItem* level_button(long long n) {
    plat::Scene* scene = plat::Director::instance().running_scene();
    plat::Node* layer = scene != nullptr ? scene->child_named("MapLayer") : nullptr;
    auto* map = layer != nullptr ? layer->as<LayerStageMap>() : nullptr;
    // Levels count from 1 and buttons from 0: level 12 is buttons[11]. The script reader has
    // already refused numbers below 1, which the subtraction relies on. While the marker moves the
    // answer is null, so a waiting tap-level step holds until it has stopped.
    if (map == nullptr || map->ib_marker_moving || static_cast<unsigned long long>(n) > map->buttons.size()) return nullptr;
    plat::MenuItem* item = map->buttons[static_cast<std::size_t>(n - 1)];
    if (item == nullptr || !item->enabled() || !item->visible_in_tree()) return nullptr;
    // The item being enabled is not enough: its parent must be a menu, and that menu must be
    // enabled too.
    auto* menu = item->parent() != nullptr ? item->parent()->as<plat::Menu>() : nullptr;
    return menu != nullptr && menu->enabled() ? item : nullptr;
}
}  // namespace

bool deliver_native(const std::string& name, const std::string& text) {
    bool known = true;
    std::thread java([&] {
        if (name == "buyItemOk") {
            native_buy_item_ok(text);
        } else if (name == "buyItemFail") {
            native_buy_item_fail();
        } else if (name == "showGDPR") {
            native_show_gdpr();
        } else if (name == "noshowGDPR") {
            native_no_show_gdpr();
        } else {
            known = false;
        }
    });
    // The thread uses name, text and known by reference, so it must finish before this function
    // returns. Joining also means the native call has ended before the next frame runs.
    java.join();
    return known;
}

plat::Widget* GameRunner::find_usable(const std::string& name) {
    // Later in the walk is drawn later: the last match is the topmost.
    const std::vector<plat::Widget*> widgets = usable_widgets();
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        if ((*it)->name() == name) return *it;
    }
    return nullptr;
}

std::vector<std::string> GameRunner::usable_names() {
    std::vector<std::string> names;
    for (const plat::Widget* widget : usable_widgets()) {
        if (!widget->name().empty()) names.push_back(widget->name());
    }
    std::sort(names.begin(), names.end());
    // std::unique drops only neighbouring repeats, which is why the names are sorted first.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

void GameRunner::frame() {
    plat::Director::instance().tick();
    if (after_tick) after_tick();
    observer_.observe();
}

// The condition is tested before the time. One that already holds costs no frame, and one that
// comes true on the last frame still counts. With 30 s and a frame of 1/60 s that is about 1800
// frames.
bool GameRunner::run_until(const std::function<bool()>& done, double seconds) {
    const double interval = plat::Director::instance().frame_interval();
    for (double waited = 0; !done(); waited += interval) {
        if (waited >= seconds) return false;
        frame();
    }
    return true;
}

bool GameRunner::run(const std::vector<GameStep>& steps) {
    // Reports the scene and dialogs left by the launch before any step acts on them.
    observer_.observe();
    for (const GameStep& s : steps) {
        const std::string error = step(s);
        if (error.empty()) continue;
        std::printf("step failed: line %d: %s: %s\n", s.line, s.text.c_str(), error.c_str());
        std::string names;
        for (const std::string& name : usable_names()) names += " " + name;
        std::printf("usable widgets:%s\n", names.empty() ? " (none)" : names.c_str());
        return false;
    }
    return true;
}

std::string GameRunner::autoplay() {
    PlayRunner::Options options;
    // The director is already configured and the game running, so the player must join them as
    // they are.
    options.configure_director = false;
    options.switch_off_taught_booster = false;
    options.wait_for_play = false;
    PlayRunner runner(options);
    if (!runner.attach()) return "no level scene runs";
    // PlayRunner ticks the director itself and bypasses frame(), so this hook repeats what frame()
    // does after its tick. Without it nothing would be drawn or logged during play.
    runner.on_tick = [this] {
        if (after_tick) after_tick();
        observer_.observe();
    };
    LevelPlayer::Options play;
    play.max_seconds = limits_.autoplay_seconds;
    // Leaves the result panel open for the script's next steps to deal with.
    play.stop_at_result = true;
    LevelPlayer player(runner, play);
    player.on_event = [](const std::string& line) { GameObserver::say(line); };
    player.on_move = [](const PlayRunner::Report& r) {
        // Reports of other kinds get no line of their own here.
        if (r.kind != PlayRunner::Report::MOVE && r.kind != PlayRunner::Report::BOOSTER) return;
        const std::string what = r.kind == PlayRunner::Report::MOVE ? "move " + std::to_string(r.number) : "booster";
        GameObserver::say(what + " at " + std::to_string(r.tap.row) + "," + std::to_string(r.tap.col) + ", score " +
                          std::to_string(r.score));
    };
    const LevelPlayer::Result result = player.play();
    // Only a level that never reached a result fails the step. A lost level is logged and still
    // returns an empty string, so the script goes on.
    if (!result.ended) return result.error;
    GameObserver::say(std::string("level result: ") +
                      (result.won ? "won" : PlayRunner::outcome_text(PlayRunner::LOST, result.fail)) + ", score " +
                      std::to_string(g->target != nullptr ? g->target->il_score : 0) + ", " +
                      std::to_string(g->target != nullptr ? g->target->il_stars : 0) + " stars");
    return "";
}

std::string GameRunner::step(const GameStep& s) {
    using Kind = GameStep::Kind;
    const std::string limit = PF::tostring(limits_.step_seconds) + " s";
    switch (s.kind) {
        case Kind::tap: {
            if (!run_until([&] { return find_usable(s.name) != nullptr; }, limits_.step_seconds)) {
                return "no usable widget \"" + s.name + "\" within " + limit;
            }
            // The widget is looked up again because run_until() returns only a bool. No frame has
            // run since the condition held, so the lookup finds it.
            const plat::Pt at = centre(find_usable(s.name));
            GameObserver::say("tap " + s.name + " at " + point_text(at));
            tap_at(at);
            // A touch can open or close a dialog at once; observing here logs that directly under
            // the tap, before another frame passes.
            observer_.observe();
            return "";
        }
        case Kind::tap_level: {
            if (!run_until([&] { return level_button(s.number) != nullptr; }, limits_.step_seconds)) {
                return "the map shows no button of level " + std::to_string(s.number) + " taking a tap within " + limit;
            }
            const plat::Pt at = centre(level_button(s.number));
            GameObserver::say("tap level " + std::to_string(s.number) + " at " + point_text(at));
            tap_at(at);
            observer_.observe();
            return "";
        }
        // Unlike a tap, the key is sent at once without waiting for anything, so a script has to
        // wait first when the screen may not be ready.
        case Kind::key_back:
            GameObserver::say("key back");
            plat::Director::instance().key_released(plat::key::back);
            observer_.observe();
            return "";
        case Kind::native:
            GameObserver::say("native " + s.name + (s.value.empty() ? "" : " " + s.value));
            // Nothing is observed here; what the call changes shows up in the log at the next
            // observation.
            return deliver_native(s.name, s.value) ? "" : "unknown native call";
        case Kind::java: {
            HostJava* java = HostJava::current();
            if (java == nullptr) return "no host Java side";
            // The text that answer() returns is already in this function's form: empty for
            // success, else the reason.
            return java->answer(s.name, s.value);
        }
        case Kind::wait:
            // The condition never holds, so the frames run for the full time, and the false that
            // comes back is no failure. A wait of 0.5 at 1/60 s a frame is about 30 frames.
            run_until([] { return false; }, s.seconds);
            return "";
        case Kind::wait_scene:
            // Compares the class of the scene's first child, not of the scene, with any namespace
            // as part of the name. A scene that is already running passes without a frame.
            if (run_until([&] { return GameObserver::scene_class(plat::Director::instance().running_scene()) == s.name; },
                          limits_.step_seconds)) {
                return "";
            }
            return "the scene " + s.name + " did not come within " + limit;
        case Kind::wait_dialog: {
            const auto open = [&] {
                for (const DialogPub* d : observer_.open_dialogs()) {
                    if (GameObserver::class_of(d) == s.name) return true;
                }
                return false;
            };
            return run_until(open, limits_.step_seconds) ? "" : "no dialog " + s.name + " opened within " + limit;
        }
        case Kind::wait_no_dialog: {
            const auto none = [&] {
                for (const DialogPub* d : observer_.open_dialogs()) {
                    // Uncounted dialogs do not hold up the wait, nor do those already marked
                    // closed but still in the tree.
                    if (d->is_counted() && !d->is_closed()) return false;
                }
                return true;
            };
            return run_until(none, limits_.step_seconds) ? "" : "a dialog stayed open for " + limit;
        }
        case Kind::autoplay:
            return autoplay();
        case Kind::dump:
            // With no running scene nothing is printed and the step still succeeds.
            if (plat::Scene* scene = plat::Director::instance().running_scene()) std::printf("%s", tree_text(*scene).c_str());
            return "";
    }
    // The switch has no default, so this return covers a value outside the enumeration.
    return "unknown step";
}
