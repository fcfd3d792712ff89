/*
 * Turns a live node into text by asking which platform class it really is, since the Node
 * interface alone does not tell what it shows. node_line builds the single line from what, the
 * transform values and the actions running at that moment, which it gets from the Director.
 * children_text and tree_text both rest on it, so a change to the line's form shows in all three.
 * Nothing is kept between calls and the nodes are only read.
 */
#include "NodeText.h"

#include "core/PF.h"
#include "platform/ClippingNode.h"
#include "platform/Director.h"
#include "platform/Layer.h"
#include "platform/ParticleBatch.h"
#include "platform/RepeatForever.h"
#include "platform/RotateBy.h"
#include "platform/Sequence.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"

namespace {
// A negative zero compares equal to 0 and is replaced by plain 0.0f, so "-0" can't appear and make
// two equal trees differ as text.
std::string num(float v) { return PF::tostring(v == 0 ? 0.0f : v); }

std::string pair(float a, float b) { return num(a) + "," + num(b); }

// Tries the known action classes in turn and falls back to the bare duration. A RepeatForever
// describes its inner action by calling this again, giving for example "forever rotate_by 360 in
// 2s"; without an inner action it says "nothing".
std::string action_text(const plat::Action& action) {
    if (const auto* t = dynamic_cast<const plat::Timeline*>(&action)) {
        return "timeline " + PF::tostring(t->play_from()) + "-" + PF::tostring(t->play_to()) +
               (t->looping() ? " loop" : "");
    }
    if (const auto* r = dynamic_cast<const plat::RepeatForever*>(&action)) {
        return "forever " + (r->inner() != nullptr ? action_text(*r->inner()) : std::string("nothing"));
    }
    if (const auto* r = dynamic_cast<const plat::RotateBy*>(&action)) {
        return "rotate_by " + num(r->degrees()) + " in " + PF::tostring(action.duration_seconds()) + "s";
    }
    if (dynamic_cast<const plat::Sequence*>(&action) != nullptr) {
        return "sequence " + PF::tostring(action.duration_seconds()) + "s";
    }
    return "action " + PF::tostring(action.duration_seconds()) + "s";
}

// The first class that matches decides the text, so the order of the tests matters for a node that
// fits more than one. A sprite prefers its frame name to its file.
std::string what(const plat::Node& node) {
    if (const auto* s = dynamic_cast<const plat::Sprite*>(&node)) {
        if (!s->frame_name().empty()) return s->frame_name();
        if (!s->file().empty()) return s->file();
        return "sprite";
    }
    if (const auto* c = dynamic_cast<const plat::ClippingNode*>(&node)) {
        // Counts the stencil's direct children only; a clipping node without a stencil gives 0.
        const std::size_t n = c->stencil() != nullptr ? c->stencil()->children().size() : 0;
        return "clip stencil " + PF::tostring(n);
    }
    if (dynamic_cast<const plat::ParticleBatch*>(&node) != nullptr) return "particles";
    if (dynamic_cast<const plat::Layer*>(&node) != nullptr) return "layer";
    return node.name().empty() ? "node" : "node " + node.name();
}

void tree(const plat::Node& node, int depth, std::string& out) {
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + node_line(node) + "\n";
    // The stencil is reached through its own accessor and not through children(), so it needs this
    // separate walk to appear at all.
    if (const auto* c = dynamic_cast<const plat::ClippingNode*>(&node); c != nullptr && c->stencil() != nullptr) {
        out += indent + "  stencil:\n";
        // Two levels deeper leaves room for the mark: at depth 1 the node has two spaces,
        // "stencil:" four and the stencil itself six, while ordinary children have four.
        tree(*c->stencil(), depth + 2, out);
    }
    for (const plat::Node* child : node.children()) tree(*child, depth + 1, out);
}
}  // namespace

std::string node_line(const plat::Node& node) {
    std::string line = what(node) + " a" + pair(node.anchor_point().x, node.anchor_point().y) + " p" +
                       pair(node.x(), node.y()) + " z" + PF::tostring(node.local_z_order()) + " s" +
                       (node.scale_x() == node.scale_y() ? num(node.scale_x()) : pair(node.scale_x(), node.scale_y())) +
                       " r" + num(node.rotation());
    if (!node.visible()) line += " hidden";
    // Running actions belong to the Director's action manager, so the text depends on when it is
    // asked for. Two actions appear as "[first; second]", and a node without actions gets no
    // brackets.
    const auto actions = plat::Director::instance().actions().running(&node);
    if (!actions.empty()) {
        line += " [";
        for (std::size_t i = 0; i < actions.size(); ++i) line += (i == 0 ? "" : "; ") + action_text(*actions[i]);
        line += "]";
    }
    return line;
}

std::string children_text(const plat::Node& node) {
    std::string out;
    for (const plat::Node* child : node.children()) out += node_line(*child) + "\n";
    return out;
}

std::string tree_text(const plat::Node& node) {
    std::string out;
    tree(node, 0, out);
    return out;
}
