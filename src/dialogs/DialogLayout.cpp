/*
 * Finds named nodes in a loaded layout and applies one step to each, so that a missing node costs
 * a step and not the dialog. Showing, binding and setting text all go through find, which logs the
 * miss; the latter two also check the node's type. The static helpers attach timelines and delayed
 * calls to a node as actions.
 */
#include "dialogs/DialogLayout.h"

#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Timeline.h"
#include "platform/Widget.h"

plat::Node* DialogLayout::find(const std::string& name, plat::Node* under) const {
    plat::Node* from = under != nullptr ? under : root_;
    plat::Node* found = PUI::of_find_by_name(from, name);
    if (found == nullptr) plat::log("dialog", "\"" + file_ + "\": no node \"" + name + "\"; step skipped");
    return found;
}

bool DialogLayout::show(const std::string& name, bool visible, plat::Node* under) const {
    plat::Node* node = find(name, under);
    if (node == nullptr) return false;
    node->set_visible(visible);
    return true;
}

bool DialogLayout::bind(const std::string& name, std::function<void()> fn, plat::Node* under) const {
    plat::Node* node = find(name, under);
    if (node == nullptr) return false;
    auto* widget = node->as<plat::Widget>();
    if (widget == nullptr) {
        plat::log("dialog", "\"" + file_ + "\": \"" + name + "\" is no button; step skipped");
        return false;
    }
    // The listener keeps fn, so whatever fn captures, such as a dialog's this, must live as long
    // as the widget can be clicked.
    widget->add_click_listener([fn = std::move(fn)](plat::Widget*) { fn(); });
    return true;
}

bool DialogLayout::set_text(const std::string& name, const std::string& text, plat::Node* under) const {
    plat::Node* node = find(name, under);
    if (node == nullptr) return false;
    auto* label = node->as<plat::Label>();
    if (label == nullptr) {
        plat::log("dialog", "\"" + file_ + "\": \"" + name + "\" is no label; step skipped");
        return false;
    }
    label->set_text(text);
    return true;
}

void DialogLayout::play_timeline(plat::Node* node, const std::string& file, bool loop) {
    // Lets callers pass the result of find directly, as DialogBuyLife does with "sp_life".
    if (node == nullptr) return;
    plat::Timeline* timeline = plat::layout::load_timeline(file);
    node->run_action(timeline);
    timeline->play(0, loop);
}

// Fires once. The polls and ticks of the dialogs repeat by calling this again from within fn.
void DialogLayout::after(plat::Node* node, double seconds, std::function<void()> fn) {
    // Without a node fn is dropped and never runs.
    if (node == nullptr) return;
    node->run_action(plat::action::sequence({plat::action::delay(seconds), plat::action::call(std::move(fn))}));
}
