/*
 * Implements the scene tree: ownership, sibling order, enter and exit hooks, and coordinate
 * transforms. A parent holds one reference to each child and keeps children_ sorted by z, with
 * later arrivals after equals. Adding under a running parent starts the child's subtree, and
 * detaching stops it before the link is cut. Hooks may change the tree while it is being walked,
 * so the walks use retained snapshots and check each child again. Actions are kept by the
 * director's action manager, not by the node.
 */
#include "platform/Node.h"

#include <algorithm>
#include <cmath>

#include "platform/ActionManager.h"
#include "platform/Director.h"
#include "platform/EngineThread.h"
#include "platform/Handle.h"
#include "platform/Log.h"

namespace plat {

namespace {
std::uint64_t next_arrival() {
    static std::uint64_t counter = 0;
    return ++counter;
}

// Children kept alive while hooks run, so a hook that removes a sibling is safe.
std::vector<Handle<Node>> retained(const std::vector<Node*>& nodes) { return {nodes.begin(), nodes.end()}; }
}  // namespace

Node::Node() { PLAT_ENGINE_THREAD(); }

// Children may outlive this node through other references, so their parent pointer is cleared
// before the parent's reference is released.
Node::~Node() {
    if (listening_) Director::instance().events().forget(this);
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
}

bool Node::visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

// Counts as a new arrival even when z is unchanged, so the node moves behind its equals. With
// siblings of z 0, 1 and 5, changing the 0 to 1 places that node between the old 1 and the 5.
void Node::set_local_z_order(int z) {
    arrival_ = next_arrival();
    if (!parent_) {
        z_ = z;
        return;
    }
    // Siblings are sorted by z: the node sits among those of its old z.
    auto& siblings = parent_->children_;
    // equal_range compares in both directions, node with z and z with node, hence two overloads.
    struct ByZ {
        bool operator()(const Node* n, int z) const { return n->z_ < z; }
        bool operator()(int z, const Node* n) const { return z < n->z_; }
    };
    const auto same = std::equal_range(siblings.begin(), siblings.end(), z_, ByZ{});
    const auto at = std::find(same.first, same.second, this);
    // Must follow the search above, which finds the node by its old z in the still sorted list.
    z_ = z;
    // Already after every sibling of lower or equal z and before every higher one: it stays.
    const bool after_lower = at == siblings.begin() || (*(at - 1))->z_ <= z;
    const bool before_higher = at + 1 == siblings.end() || (*(at + 1))->z_ > z;
    if (after_lower && before_higher) return;
    siblings.erase(at);
    parent_->insert_sorted(this);
}

Node* Node::root() {
    Node* n = this;
    while (n->parent_) n = n->parent_;
    return n;
}

// Expects a child that is not in the list and whose z_ is already set. Appending is the quick
// path; otherwise upper_bound finds the first higher z, so a new 1 among 0, 1, 5 lands before the
// 5.
void Node::insert_sorted(Node* child) {
    // The child's arrival is the newest, so it goes after every sibling of lower or equal z.
    if (children_.empty() || children_.back()->z_ <= child->z_) {
        children_.push_back(child);
        return;
    }
    auto at = std::upper_bound(children_.begin(), children_.end(), child->z_,
                               [](int z, const Node* n) { return z < n->z_; });
    children_.insert(at, child);
}

void Node::add_child(Node* child) { add_child(child, child ? child->z_ : 0); }

// A refused child is logged and left unchanged. The child is fully linked before enter_tree(), so
// its hooks already see their parent and siblings.
void Node::add_child(Node* child, int z) {
    PLAT_ENGINE_THREAD();
    if (!child) {
        log("node", "add_child: null child refused (parent \"" + name_ + "\")");
        return;
    }
    if (child->parent_) {
        log("node", "add_child: \"" + child->name_ + "\" already has a parent");
        return;
    }
    // Starts at this node, so adding a node to itself is refused as well. A cycle would make every
    // walk up the parents endless.
    for (Node* n = this; n; n = n->parent_) {
        if (n == child) {
            log("node", "add_child: \"" + child->name_ + "\" cannot be its own descendant");
            return;
        }
    }
    child->retain();
    child->z_ = z;
    child->arrival_ = next_arrival();
    child->parent_ = this;
    insert_sorted(child);
    if (running_) child->enter_tree();
}

void Node::add_child(Node* child, int z, const std::string& name) {
    // A child that already has a parent will be refused, so it keeps its name.
    if (child && !child->parent_) child->name_ = name;
    add_child(child, z);
}

// Looks at direct children only; among equal names the lowest in sibling order wins.
Node* Node::child_named(std::string_view name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

void Node::remove_from_parent(bool cleanup) {
    if (parent_) parent_->remove_child(this, cleanup);
}

void Node::remove_child(Node* child, bool cleanup) {
    PLAT_ENGINE_THREAD();
    if (!child || child->parent_ != this) return;
    detach(child, cleanup);
}

void Node::remove_all_children(bool cleanup) {
    PLAT_ENGINE_THREAD();
    for (auto& child : retained(children_)) {
        // A hook of an earlier child may have removed or moved this one, so its parent is checked
        // again.
        if (child->parent_ == this) detach(child.get(), cleanup);
    }
}

// Order matters: exit hooks run while the child is still linked, then its actions stop, then the
// link is cut. The local handle keeps the child alive throughout.
void Node::detach(Node* child, bool cleanup) {
    Handle<Node> keep(child);
    if (child->running_) child->exit_tree();
    if (cleanup) child->cleanup();
    // An exit hook may already have moved it.
    if (child->parent_ != this) return;
    // Searched only now, since the hooks may have shifted positions in the list.
    children_.erase(std::find(children_.begin(), children_.end(), child));
    child->parent_ = nullptr;
    // Gives up the parent's reference through the release pool, so the caller can still use the
    // child for the moment.
    child->drop_later();
}

void Node::cleanup() {
    stop_all_actions();
    for (auto& child : retained(children_)) child->cleanup();
}

// Parents enter before children. running_ is set before the hook, so a child added inside it
// enters through add_child() and the loop skips it. If a hook takes this node out again, running_
// turns false and the remaining children are not entered.
void Node::enter_tree() {
    running_ = true;
    on_enter_running();
    for (auto& child : retained(children_)) {
        if (child->parent_ == this && running_ && !child->running_) child->enter_tree();
    }
}

// running_ is cleared first, so a child added by the exit hook is not started.
void Node::exit_tree() {
    running_ = false;
    on_exit_running();
    for (auto& child : retained(children_)) {
        if (child->parent_ == this && child->running_) child->exit_tree();
    }
}

Action* Node::run_action(Action* action, int tag) {
    Director::instance().actions().add(action, this, tag);
    return action;
}

void Node::stop_all_actions() { Director::instance().actions().remove_all(this); }

void Node::stop_action_by_tag(int tag) { Director::instance().actions().remove_by_tag(this, tag); }

void Node::stop_action(Action* action) {
    // An action running on another node is left alone.
    if (action && action->target() == this) Director::instance().actions().remove(action);
}

Action* Node::action_by_tag(int tag) const { return Director::instance().actions().find_by_tag(this, tag); }

std::size_t Node::running_action_count() const { return Director::instance().actions().count(this); }

// Clamps before narrowing; otherwise 300 would wrap to 44 in eight bits.
void Node::set_opacity(int opacity) { opacity_ = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)); }

// Points pass through the product from right to left: anchor shift, scale, rotation, position.
// With size 40x20, anchor (0.5, 0.5), scale 2 and position (100, 50), local (0, 0) becomes (-20,
// -10), then (-40, -20), then (60, 30).
Affine Node::to_parent_transform() const {
    Affine m = Affine::translate(position_.x, position_.y);
    if (rotation_ != 0) m = m * Affine::rotate_clockwise(rotation_);
    m = m * Affine::scale(scale_x_, scale_y_);
    const float ax = anchor_.x * content_size_.width;
    const float ay = anchor_.y * content_size_.height;
    if (ax != 0 || ay != 0) m = m * Affine::translate(-ax, -ay);
    return m;
}

Affine Node::to_world_transform() const {
    Affine m = to_parent_transform();
    // Each ancestor multiplies from the left, because its transform applies after those below it.
    for (const Node* p = parent_; p; p = p->parent_) m = p->to_parent_transform() * m;
    return m;
}

Pt Node::to_world(Pt local) const { return to_world_transform().apply(local); }

Pt Node::to_local(Pt world) const { return to_world_transform().inverse().apply(world); }

// The box is in the parent's space and encloses all four transformed corners, so a 40x20 node
// turned by 90 degrees gives 20x40. Children are not included.
Box Node::bounding_box() const {
    const Affine m = to_parent_transform();
    const Pt corners[4] = {m.apply({0, 0}), m.apply({content_size_.width, 0}), m.apply({0, content_size_.height}),
                           m.apply({content_size_.width, content_size_.height})};
    float lx = corners[0].x, hx = lx, ly = corners[0].y, hy = ly;
    for (const Pt& c : corners) {
        lx = std::min(lx, c.x);
        hx = std::max(hx, c.x);
        ly = std::min(ly, c.y);
        hy = std::max(hy, c.y);
    }
    return {{lx, ly}, {hx - lx, hy - ly}};
}

}  // namespace plat
