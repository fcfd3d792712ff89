/*
 * Checks how touches and keys reach listeners attached to nodes of the running scene. The
 * fixture's listen() gives a node a listener that writes its callbacks to one shared log, so a
 * test proves the order of delivery by comparing the whole list. A touch first asks listeners in
 * turn through on_began; those that return true receive the later moves and the end, and one that
 * also swallows stops the asking. Keys have no such claim and go to both listeners of their test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Headless.h"
#include "platform/KeyListener.h"
#include "platform/Layer.h"
#include "platform/TouchListener.h"

using plat::Handle;
using plat::make;
using plat::Node;
using plat::Pt;
using plat::Touch;
using plat::TouchListener;

namespace {
class ListenerTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = make<plat::Scene>();
        h.start(scene);
    }
    Node* child(Node* parent, const std::string& name, int z) {
        Node* n = make<Node>();
        n->set_name(name);
        parent->add_child(n, z);
        return n;
    }
    TouchListener* listen(Node* owner, bool claim, bool swallow) {
        TouchListener* l = TouchListener::attach(owner);
        // The name is copied into the callbacks at attach time, so the node must be named before
        // listen() is called.
        const std::string n = owner->name();
        l->swallow = swallow;
        l->on_began = [this, n, claim](const Touch&) {
            log.push_back("began " + n);
            return claim;
        };
        l->on_moved = [this, n](const Touch&) { log.push_back("moved " + n); };
        l->on_ended = [this, n](const Touch&) { log.push_back("ended " + n); };
        l->on_cancelled = [this, n](const Touch&) { log.push_back("cancelled " + n); };
        return l;
    }

    plat::testing::Headless h;
    plat::Scene* scene = nullptr;
    std::vector<std::string> log;
};
}  // namespace

TEST_F(ListenerTest, TouchGoesTopmostFirst) {
    Node* owner = child(scene, "owner", 0);
    child(owner, "below", -1);
    child(owner, "above1", 0);
    child(owner, "above2", 3);
    Node* sibling = child(scene, "sibling", 1);
    for (Node* n : {owner, owner->child_named("below"), owner->child_named("above1"), owner->child_named("above2"),
                    sibling}) {
        // No listener claims, so the search runs through all five.
        listen(n, false, false);
    }
    h.tap({1, 1});
    // Children with a negative z lie under their parent and the others above it. From the bottom
    // the order is below, owner, above1, above2, sibling, and the touch goes through it backwards.
    EXPECT_EQ(log, (std::vector<std::string>{"began sibling", "began above2", "began above1", "began owner",
                                             "began below"}));
}

TEST_F(ListenerTest, ClaimingSwallowerEndsTheSearchAndGetsTheRest) {
    Node* low = child(scene, "low", 0);
    Node* mid = child(scene, "mid", 1);
    Node* top = child(scene, "top", 2);
    listen(low, true, false);
    listen(mid, true, true);
    listen(top, true, false);  // claims without swallowing: the search goes on
    h.press({0, 0});
    h.move({5, 5});
    h.release({5, 5});
    // low is never asked, since mid claims and swallows before its turn. Both claimants get the
    // rest, in the order they claimed.
    EXPECT_EQ(log, (std::vector<std::string>{"began top", "began mid", "moved top", "moved mid", "ended top",
                                             "ended mid"}));
}

TEST_F(ListenerTest, SkipsOwnersNotRunningAndDisabledListeners) {
    Node* a = child(scene, "a", 0);
    Handle<Node> loose = make<Node>();
    loose->set_name("loose");
    // Held by a handle but never added to the scene, so its owner is not running and the listener
    // is passed over.
    listen(loose.get(), true, true);
    listen(a, true, true)->enabled = false;
    Node* b = child(scene, "b", -1);
    listen(b, true, true);
    h.tap({0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"began b", "ended b"}));
}

TEST_F(ListenerTest, AncestorInterceptTakesTheTouchOver) {
    Node* outer = child(scene, "outer", 0);
    Node* inner = child(outer, "inner", 0);
    listen(inner, true, true);
    TouchListener* o = listen(outer, true, true);
    // Compares with where the touch started, not with the last move: 5 leaves the touch with
    // inner, 20 exceeds 10 and hands it to outer.
    o->on_intercept = [](const Touch& t) { return std::abs(t.location.y - t.start.y) > 10; };
    h.press({0, 0});
    h.move({0, 5});
    h.move({0, 20});
    h.release({0, 20});
    // The move that triggers the takeover reaches outer as a move, after inner is told of the
    // cancel. outer never sees a began, because inner had swallowed the touch.
    EXPECT_EQ(log, (std::vector<std::string>{"began inner", "moved inner", "cancelled inner", "moved outer",
                                             "ended outer"}));
}

TEST_F(ListenerTest, RemovingTheOwnerInItsOwnCallbackIsSafe) {
    Node* n = child(scene, "n", 0);
    TouchListener* l = TouchListener::attach(n);
    l->on_began = [n](const Touch&) {
        // Removal leaves the node alive until the pool is drained, so the callback can still
        // return. Its claim then counts for nothing, as the owner has stopped running.
        n->remove_from_parent();
        return true;
    };
    bool ended = false;
    l->on_ended = [&](const Touch&) { ended = true; };
    h.tap({0, 0});
    EXPECT_FALSE(ended);  // no longer running
    h.tick();
    EXPECT_TRUE(scene->children().empty());
}

TEST_F(ListenerTest, KeysReachEveryActiveListenerTopmostFirst) {
    Node* a = child(scene, "a", 0);
    Node* b = child(scene, "b", 5);
    for (Node* n : {a, b}) {
        const std::string name = n->name();
        plat::KeyListener::attach(n)->on_released = [this, name](int code) {
            log.push_back(name + " " + std::to_string(code));
        };
    }
    h.key_up(plat::key::back);
    h.key_up(plat::key::backspace);
    EXPECT_EQ(log, (std::vector<std::string>{"b 6", "a 6", "b 7", "a 7"}));
}

TEST_F(ListenerTest, DetachedListenerIsSilentAndDeadOwnersLeaveNoListener) {
    Node* n = child(scene, "n", 0);
    listen(n, true, true)->detach();
    h.tap({0, 0});
    EXPECT_TRUE(log.empty());
    const auto before = h.director().events().touch_listener_count();
    {
        Handle<Node> temp = make<Node>();
        listen(temp.get(), true, true);
        EXPECT_EQ(h.director().events().touch_listener_count(), before + 1);
        // Lets the pool give up its hold, so that the handle is the last one and the end of the
        // block destroys the node together with its listener.
        h.tick();
    }
    EXPECT_EQ(h.director().events().touch_listener_count(), before);
}
