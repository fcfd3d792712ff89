#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Affine.h"
#include "platform/Box.h"
#include "platform/Extent.h"
#include "platform/Pt.h"
#include "platform/RefCounted.h"
#include "platform/Rgba.h"

namespace plat {

class Action;
class Director;
class EventDispatcher;

// A node of the scene tree. A parent holds a reference to each child; children are kept in
// (local z-order, arrival) order, which is their draw order. Geometry maps the node's content
// space to its parent's: translate(position) * rotate(clockwise) * scale * translate(-anchor x size),
// so children sit in the parent's content space from its lower-left corner, y up.
class Node : public RefCounted {
public:
    Node();

    // Second construction step, run by make<T>(); false makes make<T>() drop the node.
    virtual bool init() { return true; }
    // Hooks run pre-order when the node's tree becomes or stops being the running scene, and
    // when the node joins or leaves a running tree. (Named apart from the game's own handlers:
    // a dialog's "on_exit" button handler must not run when the dialog leaves the tree.)
    virtual void on_enter_running() {}
    virtual void on_exit_running() {}

    // ---- Identity and tree.
    const std::string& name() const { return name_; }
    void set_name(std::string name) { name_ = std::move(name); }
    bool visible() const { return visible_; }
    void set_visible(bool visible) { visible_ = visible; }
    // True when this node and every ancestor are visible.
    bool visible_in_tree() const;
    int local_z_order() const { return z_; }
    // Also moves the node after the siblings of equal z-order.
    void set_local_z_order(int z);

    Node* parent() const { return parent_; }
    const std::vector<Node*>& children() const { return children_; }
    // The root of this node's tree (itself when unparented).
    Node* root();
    bool running() const { return running_; }

    // Adds a child that has no parent yet (refused, with a log line, otherwise or for null or an
    // ancestor). Runs the child's enter hooks when this node is running.
    void add_child(Node* child);
    void add_child(Node* child, int z);
    void add_child(Node* child, int z, const std::string& name);
    // First direct child of that name, or null.
    Node* child_named(std::string_view name) const;
    // The removed node leaves the tree at once; its last reference goes through the release
    // pool, so code running on it may go on until the end of the tick. Cleanup stops its
    // actions and listeners, and those of its subtree.
    void remove_from_parent(bool cleanup = true);
    void remove_child(Node* child, bool cleanup = true);
    void remove_all_children(bool cleanup = true);
    // Cancels the actions of this node and its subtree.
    virtual void cleanup();

    // ---- Actions (run by the director while the node is in the running scene).
    // Starts the action on this node; it steps from the next tick. Returns the action.
    Action* run_action(Action* action, int tag = -1);
    void stop_all_actions();
    // Cancels every running action of this node that carries the tag.
    void stop_action_by_tag(int tag);
    void stop_action(Action* action);
    Action* action_by_tag(int tag) const;
    std::size_t running_action_count() const;
    // Nothing is scheduled per frame on nodes; kept for callers that stop updates.
    void stop_update() {}

    template <class T>
    T* as() {
        return dynamic_cast<T*>(this);
    }
    template <class T>
    const T* as() const {
        return dynamic_cast<const T*>(this);
    }

    // ---- Geometry.
    Pt position() const { return position_; }
    float x() const { return position_.x; }
    float y() const { return position_.y; }
    void set_position(Pt p) { position_ = p; }
    void set_position(float x, float y) { position_ = {x, y}; }
    void set_x(float x) { position_.x = x; }
    void set_y(float y) { position_.y = y; }
    // Negative scales flip.
    float scale() const { return scale_x_; }
    float scale_x() const { return scale_x_; }
    float scale_y() const { return scale_y_; }
    void set_scale(float s) { scale_x_ = scale_y_ = s; }
    void set_scale(float sx, float sy) {
        scale_x_ = sx;
        scale_y_ = sy;
    }
    void set_scale_x(float s) { scale_x_ = s; }
    void set_scale_y(float s) { scale_y_ = s; }
    // Degrees, clockwise.
    float rotation() const { return rotation_; }
    void set_rotation(float degrees) { rotation_ = degrees; }
    Extent content_size() const { return content_size_; }
    virtual void set_content_size(Extent size) { content_size_ = size; }
    // Fractions of the content size; (0, 0) is the lower-left corner.
    Pt anchor_point() const { return anchor_; }
    void set_anchor_point(Pt anchor) { anchor_ = anchor; }

    // 0 to 255; values outside are clamped.
    int opacity() const { return opacity_; }
    void set_opacity(int opacity);
    Rgba color() const { return color_; }
    void set_color(Rgba color) { color_ = color; }

    Affine to_parent_transform() const;
    Affine to_world_transform() const;
    Pt to_world(Pt local) const;
    Pt to_local(Pt world) const;
    // The content rectangle in the parent's space (the hull of its transformed corners).
    Box bounding_box() const;

protected:
    ~Node() override;

private:
    friend class Director;
    friend class EventDispatcher;

    void insert_sorted(Node* child);
    void detach(Node* child, bool cleanup);
    void enter_tree();
    void exit_tree();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::uint64_t arrival_ = 0;
    int z_ = 0;
    bool visible_ = true;
    bool running_ = false;
    bool listening_ = false;  // some listener was attached to it

    Pt position_;
    float scale_x_ = 1;
    float scale_y_ = 1;
    float rotation_ = 0;
    Extent content_size_;
    Pt anchor_;
    std::uint8_t opacity_ = 255;
    Rgba color_;
};

// Constructs a node, runs init(), and hands it to the frame's release pool: it dies at the end
// of the tick unless a parent (or a Handle) holds it. Null, with nothing left behind, when
// init() fails.
template <class T, class... Args>
T* make(Args&&... args) {
    T* node = new T(std::forward<Args>(args)...);
    if (!node->init()) {
        node->release();
        return nullptr;
    }
    node->drop_later();
    return node;
}

}  // namespace plat
