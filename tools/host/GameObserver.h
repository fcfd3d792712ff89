#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "core/DialogPub.h"
#include "platform/Handle.h"

namespace plat {
class Node;
class Scene;
}  // namespace plat

// Watches the running game after each frame and prints one line per event with the game
// time: the running scene's change (by the class of its layer), and every dialog (every node of
// the dialog base, the uncounted coin bar too) as it opens and closes, with its z, parent and
// listener.
class GameObserver {
public:
    // Prints what changed since the last call.
    void observe();
    // One event line: the game time, then the text.
    static void say(const std::string& text);
    // The class name of a node or listener, readable.
    static std::string class_of(const void* object, const std::type_info& type);
    static std::string class_of(const plat::Node* node);
    // The class of the scene's layer (its first child), or "(none)".
    static std::string scene_class(const plat::Scene* scene);

    // Dialogs open now (added and not yet removed), oldest first.
    std::vector<DialogPub*> open_dialogs() const;

private:
    const plat::Scene* scene_ = nullptr;
    std::vector<plat::Handle<DialogPub>> dialogs_;
};
