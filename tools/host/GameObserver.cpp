/*
 * Turns the running scene tree into an event log by comparing it with what the previous call saw.
 * One observe() reports a changed scene, then held dialogs that have lost their parent, then
 * dialogs newly found by walking the tree. A dialog that opens and closes between two calls leaves
 * no line, so the caller has to observe after every frame.
 */
#include "GameObserver.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "core/DialogPub.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Scene.h"

namespace {
// Visits a parent before its children, so dialogs found in one call are reported outermost first.
// The node must not be null.
void collect(plat::Node* node, std::vector<DialogPub*>& out) {
    if (auto* dialog = node->as<DialogPub>()) out.push_back(dialog);
    for (plat::Node* child : node->children()) collect(child, out);
}
}  // namespace

std::string GameObserver::class_of(const void*, const std::type_info& type) {
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string GameObserver::class_of(const plat::Node* node) {
    return node == nullptr ? "none" : class_of(node, typeid(*node));
}

std::string GameObserver::scene_class(const plat::Scene* scene) {
    if (scene == nullptr) return "(none)";
    return scene->children().empty() ? "(empty)" : class_of(scene->children().front());
}

void GameObserver::say(const std::string& text) {
    std::printf("%9.3f %s\n", static_cast<double>(plat::Clock::instance().micros()) / 1e6, text.c_str());
}

std::vector<DialogPub*> GameObserver::open_dialogs() const {
    std::vector<DialogPub*> out;
    for (const auto& dialog : dialogs_) out.push_back(dialog.get());
    return out;
}

void GameObserver::observe() {
    plat::Scene* scene = plat::Director::instance().running_scene();
    if (scene != scene_) {
        scene_ = scene;
        say("scene " + scene_class(scene));
    }
    // A dialog held here stays alive until it is seen to have left its tree.
    for (auto it = dialogs_.begin(); it != dialogs_.end();) {
        if ((*it)->parent() != nullptr) {
            ++it;
            continue;
        }
        // The name is printed before the erase, since the handle may be the last thing keeping the
        // dialog alive.
        say("dialog closed " + class_of(it->get()));
        it = dialogs_.erase(it);
    }
    // Placed after the closing pass, so dialogs are still reported closed when no scene runs.
    if (scene == nullptr) return;
    std::vector<DialogPub*> found;
    collect(scene, found);
    for (DialogPub* dialog : found) {
        const bool known = std::any_of(dialogs_.begin(), dialogs_.end(), [dialog](const auto& d) { return d.get() == dialog; });
        if (known) continue;
        dialogs_.emplace_back(dialog);
        const DialogListener* listener = dialog->listener;
        say("dialog opened " + class_of(dialog) + " z " + std::to_string(dialog->local_z_order()) + " parent " +
            class_of(dialog->parent()) + " listener " +
            (listener == nullptr ? std::string("none") : class_of(listener, typeid(*listener))) +
            (dialog->is_counted() ? "" : " (not counted)"));
    }
}
