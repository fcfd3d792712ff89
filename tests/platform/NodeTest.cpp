/*
 * Exercises the node tree without a director: child order, parenting, lifetimes, and conversion
 * between local and world points. make() returns a plain pointer whose object is held by a release
 * pool, so a node dies at the drain unless a Handle or a parent also holds it. Probe writes its
 * destruction into a list owned by the test, which lets the lifetime tests compare what died and
 * in which order. The fixture empties the pool after each test, so leftovers do not reach the next
 * one.
 */
#include "platform/Node.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"
#include "platform/Handle.h"

using plat::Handle;
using plat::make;
using plat::Node;
using plat::Pt;

namespace {
// Records hooks and its own destruction into shared lists.
class Probe : public Node {
public:
    // The list is borrowed, so it must outlive the probe, whose destructor still writes to it.
    Probe(std::string n, std::vector<std::string>* events, bool ok = true) : events_(events), ok_(ok) {
        set_name(std::move(n));
    }
    ~Probe() override {
        if (events_) events_->push_back("dtor " + name());
    }
    // make() calls this after construction; on false it destroys the node and returns null.
    bool init() override { return ok_; }
    void on_enter_running() override { events_->push_back("enter " + name()); }
    void on_exit_running() override { events_->push_back("exit " + name()); }

private:
    std::vector<std::string>* events_;
    bool ok_;
};

std::vector<std::string> names(const Node* n) {
    std::vector<std::string> out;
    for (const Node* c : n->children()) out.push_back(c->name());
    return out;
}

Node* named(const std::string& name) {
    Node* n = make<Node>();
    n->set_name(name);
    return n;
}

class NodeTest : public ::testing::Test {
protected:
    void TearDown() override { plat::RefCounted::drain_pool_fully(); }
};
}  // namespace

TEST_F(NodeTest, ChildrenSortByZThenArrival) {
    Handle<Node> parent = make<Node>();
    parent->add_child(named("a"), 0);
    parent->add_child(named("b"), -1);
    parent->add_child(named("c"), 2);
    parent->add_child(named("d"), 0);
    parent->add_child(named("e"), -1);
    // Lower z comes first and equals keep their arrival order: b and e at -1, a and d at 0, c at
    // 2.
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "e", "a", "d", "c"}));
    // Setting z again moves a node after its equals, even when z does not change.
    parent->child_named("a")->set_local_z_order(0);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"b", "e", "d", "a", "c"}));
    // The list is sorted again by the time it is next read, which brings c from the last place to
    // the first.
    parent->child_named("c")->set_local_z_order(-5);
    EXPECT_EQ(names(parent.get()), (std::vector<std::string>{"c", "b", "e", "d", "a"}));
}

TEST_F(NodeTest, ChildNamedFindsTheFirstDirectChild) {
    Handle<Node> parent = make<Node>();
    Node* first = named("x");
    Node* inner = named("deep");
    first->add_child(inner);
    parent->add_child(first);
    parent->add_child(named("x"));
    EXPECT_EQ(parent->child_named("x"), first);
    // The search does not go down the tree: "deep" is a grandchild and stays unfound.
    EXPECT_EQ(parent->child_named("deep"), nullptr);
    EXPECT_EQ(parent->child_named(""), nullptr);
}

TEST_F(NodeTest, AddChildRefusesNullSecondParentsAndCycles) {
    LogCapture log;
    Handle<Node> a = make<Node>();
    Handle<Node> b = make<Node>();
    Node* c = make<Node>();
    a->add_child(nullptr);
    a->add_child(c);
    b->add_child(c);
    c->add_child(a.get());
    a->add_child(a.get());
    EXPECT_EQ(c->parent(), a.get());
    EXPECT_TRUE(b->children().empty());
    EXPECT_TRUE(c->children().empty());
    EXPECT_EQ(a->children().size(), 1u);
    // One line for each refusal: null, a second parent for c, a placed under its own child, and a
    // placed under itself. The refused calls leave the existing links as they were.
    EXPECT_EQ(log.lines().size(), 4u);
}

TEST_F(NodeTest, MadeNodeDiesAtTheDrainUnlessHeld) {
    // Declared before parent and therefore destroyed after it: "kept" dies with parent at the end
    // of the test and still writes here.
    std::vector<std::string> events;
    make<Probe>("loose", &events);
    Handle<Node> parent = make<Node>();
    parent->add_child(make<Probe>("kept", &events));
    EXPECT_TRUE(events.empty());
    // The pool was the only holder of "loose", while "kept" is also held by its parent.
    plat::RefCounted::drain_pool();
    EXPECT_EQ(events, (std::vector<std::string>{"dtor loose"}));
}

TEST_F(NodeTest, FailedInitLeavesNothingBehind) {
    std::vector<std::string> events;
    const std::size_t pooled = plat::RefCounted::pool_size();
    EXPECT_EQ(make<Probe>("bad", &events, false), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"dtor bad"}));
    // The failed node is gone at once, without a drain, and must leave no pool entry that would
    // later release a dead object.
    EXPECT_EQ(plat::RefCounted::pool_size(), pooled);
}

TEST_F(NodeTest, RemovedNodeLivesUntilTheDrain) {
    std::vector<std::string> events;
    Handle<Node> parent = make<Node>();
    Probe* child = make<Probe>("child", &events);
    parent->add_child(child);
    // Takes away the pool's hold from creation, leaving the parent as the only owner, so the rest
    // depends on the removal alone.
    plat::RefCounted::drain_pool();
    // Removal passes the parent's hold on to the pool instead of destroying the child, which lets
    // a caller go on using the pointer until the next drain.
    child->remove_from_parent();
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(parent->children().empty());
    EXPECT_EQ(child->name(), "child");  // still alive
    EXPECT_TRUE(events.empty());
    plat::RefCounted::drain_pool();
    EXPECT_EQ(events, (std::vector<std::string>{"dtor child"}));
}

TEST_F(NodeTest, DestroyingAParentReleasesItsChildren) {
    std::vector<std::string> events;
    {
        Handle<Node> parent = make<Probe>("p", &events);
        parent->add_child(make<Probe>("c1", &events));
        parent->add_child(make<Probe>("c2", &events));
        // Drained inside the block, so that the handle alone holds p and p alone holds its
        // children when the block ends.
        plat::RefCounted::drain_pool();
    }
    // The parent is logged first because the Probe destructor body runs before the Node base
    // releases the children.
    EXPECT_EQ(events, (std::vector<std::string>{"dtor p", "dtor c1", "dtor c2"}));
}

TEST_F(NodeTest, SetOpacityClamps) {
    Handle<Node> n = make<Node>();
    // Values outside 0 to 255 go to the nearer end: -4 gives 0 and 999 gives 255.
    for (auto [in, out] : {std::pair{-4, 0}, {0, 0}, {128, 128}, {255, 255}, {999, 255}}) {
        n->set_opacity(in);
        EXPECT_EQ(n->opacity(), out) << in;
    }
}

TEST_F(NodeTest, ChildSitsInTheParentsContentSpaceFromItsLowerLeft) {
    Handle<Node> piece = make<Node>();
    piece->set_content_size({128, 128});
    piece->set_anchor_point({0.5f, 0.5f});
    piece->set_position(300, 400);
    Node* centre = make<Node>();
    centre->set_position(64, 64);
    piece->add_child(centre);
    // The centred anchor puts the lower left corner of piece at 300 - 64 = 236 and 400 - 64 = 336.
    // The child's 64 is counted from that corner, which lands it on 300, 400.
    const Pt w = centre->to_world({0, 0});
    EXPECT_FLOAT_EQ(w.x, 300);
    EXPECT_FLOAT_EQ(w.y, 400);
}

TEST_F(NodeTest, WorldAndLocalRoundTrip) {
    // Mixes mirrored, uneven and rotated transforms. No scale is zero, since such a transform has
    // no inverse.
    struct Case {
        Pt anchor;
        float sx, sy, rotation;
    } cases[] = {
        {{0, 0}, 1, 1, 0}, {{0.5f, 0.5f}, 2, 0.5f, 0}, {{0.5f, 0.5f}, -1, 1, 0},
        {{0.25f, 1}, 1.5f, -2, 30}, {{0.5f, 0.5f}, 1, 1, 90}, {{0, 0}, -0.75f, -0.75f, -135},
    };
    for (const auto& c : cases) {
        // The parent is moved, turned and scaled as well, so the trip has to undo two transforms
        // in the right order.
        Handle<Node> parent = make<Node>();
        parent->set_position(10, 20);
        parent->set_rotation(15);
        parent->set_scale(1.25f);
        Node* n = make<Node>();
        n->set_content_size({100, 40});
        n->set_anchor_point(c.anchor);
        n->set_scale(c.sx, c.sy);
        n->set_rotation(c.rotation);
        n->set_position(50, 60);
        parent->add_child(n);
        // The last point lies outside the content box; conversion does not clip to it. The
        // tolerance below allows for float rounding.
        for (Pt p : {Pt{0, 0}, Pt{100, 40}, Pt{-3, 7.5f}}) {
            const Pt back = n->to_local(n->to_world(p));
            EXPECT_NEAR(back.x, p.x, 1e-3) << c.rotation;
            EXPECT_NEAR(back.y, p.y, 1e-3) << c.rotation;
        }
    }
}

TEST_F(NodeTest, RotationIsClockwiseAndNegativeScaleFlips) {
    Handle<Node> n = make<Node>();
    n->set_rotation(90);
    // With y pointing up, a clockwise quarter turn takes (1, 0) to (0, -1).
    Pt p = n->to_world({1, 0});
    EXPECT_NEAR(p.x, 0, 1e-6);
    EXPECT_NEAR(p.y, -1, 1e-6);
    n->set_rotation(0);
    n->set_scale(-1, 1);
    n->set_content_size({10, 10});
    n->set_anchor_point({0.5f, 0.5f});
    // The anchor (5, 5) sits at the origin, so local (0, 0) is offset by (-5, -5), and flipping x
    // gives (5, -5).
    p = n->to_world({0, 0});  // the left edge lands on the right
    EXPECT_FLOAT_EQ(p.x, 5);
    EXPECT_FLOAT_EQ(p.y, -5);
    // The box stays upright under the flip: it starts at -5 with width 10, not at 5 with a
    // negative width.
    const plat::Box box = n->bounding_box();
    EXPECT_FLOAT_EQ(box.min_x(), -5);
    EXPECT_FLOAT_EQ(box.size.width, 10);
}

TEST_F(NodeTest, VisibleInTreeNeedsEveryAncestor) {
    Handle<Node> a = make<Node>();
    Node* b = make<Node>();
    Node* c = make<Node>();
    a->add_child(b);
    b->add_child(c);
    EXPECT_TRUE(c->visible_in_tree());
    // Hiding b hides c by ancestry alone, as c's own flag is untouched, and the test never looks
    // downward from a.
    b->set_visible(false);
    EXPECT_FALSE(c->visible_in_tree());
    EXPECT_TRUE(a->visible_in_tree());
}
