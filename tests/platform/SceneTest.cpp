/*
 * Checks the director's loop: scene switches, posted tasks, the clock, and when nodes enter, exit
 * and die. Requests such as run, push, replace and post only queue work, and a tick carries it
 * out, with tasks first and then the switch. Logged nodes write each hook and their destruction to
 * a journal owned by the fixture, so most tests compare one list of events in order. The journal
 * pointer is global, which lets nodes of different base types share it.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Headless.h"
#include "platform/Actions.h"
#include "platform/KeyListener.h"
#include "platform/Layer.h"
#include "platform/Scene.h"
#include "platform/TouchListener.h"

using plat::Handle;
using plat::make;
using plat::Node;
using plat::Scene;
namespace A = plat::action;

namespace {
std::vector<std::string>* journal = nullptr;

// Logs hooks and destruction.
template <class Base>
class Logged : public Base {
public:
    // The this-> is needed because the base is a template parameter, so its members are not found
    // by plain name.
    explicit Logged(std::string n) { this->set_name(std::move(n)); }
    // This runs before the base's destructor, so name() can still be read.
    ~Logged() override { note("dtor "); }
    void on_enter_running() override { note("enter "); }
    void on_exit_running() override { note("exit "); }

private:
    void note(const char* what) {
        if (journal) journal->push_back(what + this->name());
    }
};

class SceneTest : public ::testing::Test {
protected:
    SceneTest() { journal = &events; }
    // Members are destroyed after this body, h before events. Nodes that die along with h then
    // find a null journal and write nothing.
    ~SceneTest() override { journal = nullptr; }

    std::vector<std::string> events;
    plat::testing::Headless h;
};
}  // namespace

TEST_F(SceneTest, HooksRunPreOrderWhenASceneStarts) {
    Scene* s = make<Logged<Scene>>("scene");
    Node* a = make<Logged<Node>>("a");
    a->add_child(make<Logged<Node>>("a1"));
    s->add_child(a);
    // The order -1 puts b ahead of a among the children although it is added later, hence "enter
    // b" before "enter a" below.
    s->add_child(make<Logged<Node>>("b"), -1);
    h.director().run(s);
    EXPECT_TRUE(events.empty());  // switches wait for the tick
    EXPECT_EQ(h.scene(), nullptr);
    h.tick();
    EXPECT_EQ(h.scene(), s);
    EXPECT_EQ(events, (std::vector<std::string>{"enter scene", "enter b", "enter a", "enter a1"}));
    events.clear();
    // A subtree joining and leaving the running tree runs its hooks too.
    Node* c = make<Logged<Node>>("c");
    c->add_child(make<Logged<Node>>("c1"));
    a->add_child(c);
    c->remove_from_parent();
    EXPECT_EQ(events, (std::vector<std::string>{"enter c", "enter c1", "exit c", "exit c1"}));
}

TEST_F(SceneTest, ReplaceExitsCleansAndReleasesTheOldScene) {
    Scene* first = make<Logged<Scene>>("first");
    Node* mover = make<Node>();
    first->add_child(mover);
    bool called = false;
    // The callback is due at 0.5 s, but the scene is replaced first. The 1 s run further down
    // would reach it if the old scene's actions survived the switch.
    mover->run_action(A::sequence({A::delay(0.5), A::call([&] { called = true; })}));
    h.start(first);
    h.director().replace(make<Logged<Scene>>("second"));
    EXPECT_EQ(h.scene(), first);
    h.tick();
    // The old scene exits before the new one enters, and is destroyed only after that.
    EXPECT_EQ(events, (std::vector<std::string>{"enter first", "exit first", "enter second", "dtor first"}));
    EXPECT_EQ(h.director().scene_count(), 1u);
    h.run_for(1);
    EXPECT_FALSE(called);
}

TEST_F(SceneTest, TheLastSwitchRequestWinsAndTheOverriddenSceneIsNeverEntered) {
    h.director().run(make<Logged<Scene>>("one"));
    h.director().push(make<Logged<Scene>>("two"));
    h.director().replace(make<Logged<Scene>>("three"));
    h.tick();
    EXPECT_EQ(h.scene()->name(), "three");
    // Scenes one and two log a destruction but no enter or exit, since they were overridden before
    // a tick could start them.
    EXPECT_EQ(events, (std::vector<std::string>{"enter three", "dtor one", "dtor two"}));
}

TEST_F(SceneTest, PushedUnderSceneIsPaused) {
    Scene* below = make<Logged<Scene>>("below");
    Node* n = make<Node>();
    below->add_child(n);
    n->run_action(A::move_by(1, {60, 0}));
    int keys = 0;
    plat::KeyListener::attach(below)->on_released = [&](int) { ++keys; };
    h.start(below);
    h.run_for(0.5);
    // Read before the tick that makes the switch. The equality at the end shows that neither that
    // tick nor the 2 s after it moves n, though half of its 1 s move is still to come.
    const float x = n->x();
    h.director().push(make<Logged<Scene>>("top"));
    h.tick();
    EXPECT_EQ(events, (std::vector<std::string>{"enter below", "exit below", "enter top"}));
    h.run_for(2);
    h.key_up(plat::key::back);
    EXPECT_FLOAT_EQ(n->x(), x);
    EXPECT_EQ(keys, 0);
    EXPECT_EQ(h.director().scene_count(), 2u);
}

TEST_F(SceneTest, PostedTasksRunFirstInPostOrderThenTheSwitch) {
    h.start(make<Scene>());
    std::vector<std::string> order;
    Scene* next = make<Logged<Scene>>("next");
    h.director().post([&] {
        order.push_back("task 1");
        h.director().post([&] { order.push_back("posted during the tick"); });
    });
    h.director().post([&] { order.push_back(std::string("task 2 sees ") + h.scene()->name()); });
    h.director().replace(next);
    h.tick();
    // The running scene has no name, so task 2 ends in an empty name; had the switch come first it
    // would read "task 2 sees next". The nested post is absent because it waits for the following
    // tick.
    EXPECT_EQ(order, (std::vector<std::string>{"task 1", "task 2 sees "}));
    EXPECT_EQ(h.scene(), next);
    h.tick();
    EXPECT_EQ(order.back(), "posted during the tick");
}

TEST_F(SceneTest, PostsFromSeveralThreadsKeepEachThreadsOrderAndWaitWhileTheLoopIsStopped) {
    h.start(make<Scene>());
    h.director().stop_loop();
    std::vector<std::pair<int, int>> seen;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            // The task copies t and i because it runs long after the loops and threads have ended.
            // Only the ticking thread touches seen, so it needs no lock.
            for (int i = 0; i < 100; ++i) h.director().post([&seen, t, i] { seen.emplace_back(t, i); });
        });
    }
    for (auto& th : threads) th.join();
    h.run_for(1);
    EXPECT_TRUE(seen.empty());
    const auto micros = h.director().clock().micros();
    h.tick();
    EXPECT_EQ(h.director().clock().micros(), micros);  // nothing moves while stopped
    h.director().start_loop();
    h.tick();
    ASSERT_EQ(seen.size(), 400u);
    // Starting at -1 makes 0 the first index expected from each thread. Threads may interleave
    // freely, but within one thread each index must be the last plus 1.
    int last[4] = {-1, -1, -1, -1};
    for (auto [t, i] : seen) {
        EXPECT_EQ(i, last[t] + 1);
        last[t] = i;
    }
}

TEST_F(SceneTest, ClockAdvancesInWholeMicroseconds) {
    h.start(make<Scene>());
    const auto start = h.director().clock().micros();
    h.tick();
    // 1/60 s is 16666.67 microseconds, rounded to 16667. The 0.001 s tick then adds exactly 1000,
    // giving 17667.
    EXPECT_EQ(h.director().clock().micros() - start, 16667);
    h.director().tick(0.001);
    EXPECT_EQ(h.director().clock().micros() - start, 17667);
    EXPECT_DOUBLE_EQ(h.director().clock().wall_seconds(), plat::testing::Headless::epoch + h.director().clock().now());
}

TEST_F(SceneTest, RunUntilStopsWhenTheConditionHolds) {
    h.start(make<Scene>());
    bool flag = false;
    h.scene()->run_action(A::sequence({A::delay(0.5), A::call([&] { flag = true; })}));
    EXPECT_TRUE(h.run_until([&] { return flag; }, 10));
    // About 0.517 s: the delay plus one tick, far from the 10 s limit.
    EXPECT_NEAR(h.director().clock().now(), 0.5 + 1.0 / 60, 0.02);
    EXPECT_FALSE(h.run_until([] { return false; }, 0.1));
}

TEST_F(SceneTest, UnparentedMadeNodeDiesAtTheEndOfTheFrame) {
    h.start(make<Scene>());
    // The node is made inside a tick and never gets a parent, so it is gone when that same tick
    // returns, without an enter.
    h.scene()->run_action(A::call([] { make<Logged<Node>>("loose"); }));
    h.tick();
    EXPECT_EQ(events, (std::vector<std::string>{"dtor loose"}));
}

TEST_F(SceneTest, LayerIsUsableWithoutInit) {
    h.director().configure({{240, 320}, {240, 320}, std::nullopt});
    Handle<plat::Layer> layer(new plat::Layer());
    // Gives up the reference that came with new; the handle's own keeps the layer alive for the
    // checks.
    layer->release();
    EXPECT_EQ(layer->content_size(), (plat::Extent{240, 320}));
    EXPECT_EQ(layer->anchor_point(), (plat::Pt{0, 0}));
}
