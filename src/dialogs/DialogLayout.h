#pragma once

#include <functional>
#include <string>

#include "platform/Node.h"

// A dialog's loaded layout: its root and file, and the lookups the dialogs make in it. A node
// a step names but the layout lacks skips that step, with one log line naming file and node.
class DialogLayout {
public:
    DialogLayout() = default;
    DialogLayout(plat::Node* root, std::string file) : root_(root), file_(std::move(file)) {}

    plat::Node* root() const { return root_; }
    const std::string& file() const { return file_; }

    // The first node of that name under `under` (the root when null), depth first; null, logged,
    // when absent.
    plat::Node* find(const std::string& name, plat::Node* under = nullptr) const;
    // Shows or hides the node found; false when absent.
    bool show(const std::string& name, bool visible, plat::Node* under = nullptr) const;
    // Binds the button's click to fn; false when absent or not a button.
    bool bind(const std::string& name, std::function<void()> fn, plat::Node* under = nullptr) const;
    // Sets the label's text; false when absent or not a label.
    bool set_text(const std::string& name, const std::string& text, plat::Node* under = nullptr) const;

    // Plays the timeline of a layout file on the node once from frame 0 (in a loop when asked).
    static void play_timeline(plat::Node* node, const std::string& file, bool loop = false);
    // Calls fn on the engine thread after `seconds`, as an action of the node: removing the
    // node stops it.
    static void after(plat::Node* node, double seconds, std::function<void()> fn);

private:
    plat::Node* root_ = nullptr;
    std::string file_;
};
