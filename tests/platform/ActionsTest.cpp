/*
 * Runs actions on one node of a live scene and checks when they end, in what order their calls
 * fire and which values they leave behind. Most tests start an action, step the frame clock by
 * hand and then read the node or the list of recorded calls. A tick is 16667 microseconds,
 * slightly more than 1/60 s, and the expected tick counts rest on that. Some tests call update
 * directly or use one long tick, where the frame grid would blur the result.
 */
#include "platform/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Headless.h"
#include "LogCapture.h"
#include "platform/Handle.h"

using namespace plat;
namespace A = plat::action;

namespace {
// Fixture with a running scene, one node in it and a list that callbacks write to.
class ActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Scene* s = make<Scene>();
        node = make<Node>();
        // The node has to hang in the scene that is started, since actions on a node outside the
        // running scene do not advance.
        s->add_child(node);
        h.start(s);
    }
    // Ticks until the action is done; the 1-based tick it ended on, or 0 after `limit` ticks.
    int ticks_until_done(Action* a, int limit = 200) {
        // The handle keeps the action alive after the node has let go of it, so that done() can
        // still be asked.
        Handle<Action> keep(a);
        for (int i = 1; i <= limit; ++i) {
            h.tick();
            if (a->done()) return i;
        }
        return 0;
    }

    plat::testing::Headless h;
    // A plain pointer: the scene holds the node, and a test that removed it could not use this
    // field afterwards.
    Node* node = nullptr;
    std::vector<std::string> calls;
    // The returned function keeps its own copy of the text but writes through this, so it must not
    // run after the fixture is gone.
    std::function<void()> note(const std::string& s) {
        return [this, s] { calls.push_back(s); };
    }
};
}  // namespace

TEST_F(ActionsTest, LengthDecidesTheEndingTick) {
    // An action ends on the first tick at which the elapsed time covers its length, and even
    // length 0 needs one tick. For 0.05 s two ticks give 33334 microseconds and three give 50001,
    // so it ends on tick 3. Three chained delays of 0.025 s end on tick 5 (83335 against 75000);
    // if the leftover of each were dropped, each would take two ticks and the chain six.
    struct Case {
        const char* what;
        std::function<Action*()> make;
        int tick;
    } cases[] = {
        {"0", [] { return A::delay(0); }, 1},
        {"0.016", [] { return A::delay(0.016); }, 1},
        {"1/60", [] { return A::delay(1.0 / 60); }, 1},
        {"0.05", [] { return A::delay(0.05); }, 3},
        {"0.1", [] { return A::delay(0.1); }, 6},
        {"1.0", [] { return A::delay(1.0); }, 60},
        {"3 x 0.025 chained", [] { return A::sequence({A::delay(0.025), A::delay(0.025), A::delay(0.025)}); }, 5},
        {"call", [] { return A::call([] {}); }, 1},
        {"repeat 3 x 0.025", [] { return A::repeat(A::delay(0.025), 3); }, 5},
        {"spawn ends with longest", [] { return A::spawn({A::delay(0.05), A::delay(0.1), A::delay(0)}); }, 6},
        {"eased 0.1", [] { return A::ease_in(A::move_by(0.1, {10, 0}), 2); }, 6},
    };
    for (const auto& c : cases) {
        Action* a = c.make();
        node->run_action(a);
        EXPECT_EQ(ticks_until_done(a), c.tick) << c.what;
    }
}

TEST_F(ActionsTest, SequenceRunsInstantChildrenAtOnceInOrder) {
    // The first tick runs a and b and starts the delay. The delay is covered on the third tick
    // (50001 microseconds), and c and d follow within that same tick.
    node->run_action(A::sequence({A::call(note("a")), A::call(note("b")), A::delay(0.05), A::call(note("c")),
                                  A::call(note("d"))}));
    EXPECT_TRUE(calls.empty());  // nothing before the first tick
    h.tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"}));
    h.tick();
    EXPECT_EQ(calls.size(), 2u);
    h.tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "c", "d"}));
}

TEST_F(ActionsTest, CallThatStopsItsNodeEndsTheSequence) {
    // The call stops the very sequence it runs in, so the next child must not run. The second
    // sequence is on the same node and is stopped as well, before its delay ends.
    node->run_action(A::sequence({A::call([this] { node->stop_all_actions(); }), A::call(note("after"))}));
    node->run_action(A::sequence({A::delay(0.05), A::call(note("other"))}));
    h.run_for(1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(node->running_action_count(), 0u);
}

TEST_F(ActionsTest, RemoveSelfMidChainStopsTheRestAndFreesAtTheFrameEnd) {
    // Reports its own destruction through a flag that outlives it, so the test can tell freed from
    // merely detached.
    struct Watched : Node {
        bool* gone;
        explicit Watched(bool* g) : gone(g) {}
        ~Watched() override { *gone = true; }
    };
    bool gone = false;
    Node* w = make<Watched>(&gone);
    node->add_child(w);
    w->run_action(A::sequence({A::delay(0.05), A::remove_self(), A::call(note("after"))}));
    h.run_for(2.0 / 60);
    EXPECT_EQ(w->parent(), node);
    // The third tick covers the 0.05 s, removes the node and frees it before the tick returns.
    // From here on w dangles and may not be used.
    h.tick();
    EXPECT_TRUE(gone);
    EXPECT_TRUE(node->children().empty());
    h.run_for(0.5);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ActionsTest, TagStopSuppressesEndCalls) {
    node->run_action(A::sequence({A::delay(0.1), A::call(note("tagged"))}), 7);
    // Same length but no tag: it shows that stopping by tag ends that one action and leaves the
    // others running.
    node->run_action(A::sequence({A::delay(0.1), A::call(note("untagged"))}));
    h.tick();
    ASSERT_NE(node->action_by_tag(7), nullptr);
    node->stop_action_by_tag(7);
    EXPECT_EQ(node->action_by_tag(7), nullptr);
    h.run_for(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"untagged"}));
}

TEST_F(ActionsTest, ActionStartedDuringATickWaitsForTheNext) {
    // The inner action joins the node while its actions are being stepped. It has to wait one
    // tick, otherwise a call that restarts itself could loop within a single frame.
    node->run_action(A::call([this] {
        calls.push_back("first");
        node->run_action(A::call(note("second")));
    }));
    h.tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
    h.tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
}

TEST_F(ActionsTest, CallBindsCopiesWhenMade) {
    std::string word = "made";
    // The lambda captures word by value, so the later change to the variable does not reach the
    // call.
    Action* a = A::call([this, word] { calls.push_back(word); });
    word = "changed";
    node->run_action(a);
    h.tick();
    EXPECT_EQ(calls, (std::vector<std::string>{"made"}));
}

TEST_F(ActionsTest, EndValuesOfEachKind) {
    // Expected state after each action, starting from position (10, 20), scale 1, rotation 0,
    // opacity 255 and visible. Relative kinds add to that start: move_by {5, 6} gives (15, 26). A
    // jump_by of {0, 0} comes back to the start, and rotate_by 450 stays 450 instead of wrapping
    // to 90.
    struct Case {
        const char* what;
        std::function<Action*()> make;
        Pt pos;
        float sx, sy, rot;
        int opacity;
        bool visible;
    } cases[] = {
        {"move_to", [] { return A::move_to(0.1, {50, -20}); }, {50, -20}, 1, 1, 0, 255, true},
        {"move_by", [] { return A::move_by(0.1, {5, 6}); }, {15, 26}, 1, 1, 0, 255, true},
        {"jump_to", [] { return A::jump_to(0.1, {40, 40}, 30, 2); }, {40, 40}, 1, 1, 0, 255, true},
        {"jump_by", [] { return A::jump_by(0.1, {0, 0}, -10, 1); }, {10, 20}, 1, 1, 0, 255, true},
        {"scale_to", [] { return A::scale_to(0.1, 2, 0.5f); }, {10, 20}, 2, 0.5f, 0, 255, true},
        {"scale_by", [] { return A::scale_by(0.1, 3); }, {10, 20}, 3, 3, 0, 255, true},
        {"rotate_to", [] { return A::rotate_to(0.1, -30); }, {10, 20}, 1, 1, -30, 255, true},
        {"rotate_by", [] { return A::rotate_by(0.1, 450); }, {10, 20}, 1, 1, 450, 255, true},
        {"fade_to", [] { return A::fade_to(0.1, 160); }, {10, 20}, 1, 1, 0, 160, true},
        {"fade_out", [] { return A::fade_out(0.1); }, {10, 20}, 1, 1, 0, 0, true},
        {"hide", [] { return A::hide(); }, {10, 20}, 1, 1, 0, 255, false},
        {"place", [] { return A::place({-3, 4}); }, {-3, 4}, 1, 1, 0, 255, true},
        {"bezier_to", [] { return A::bezier_to(0.1, {100, -200}, {0, 300}, {70, 80}); }, {70, 80}, 1, 1, 0, 255, true},
        {"ease_sine_in", [] { return A::ease_sine_in(A::move_to(0.1, {1, 2})); }, {1, 2}, 1, 1, 0, 255, true},
        {"ease_out", [] { return A::ease_out(A::move_by(0.1, {1, 2}), 3); }, {11, 22}, 1, 1, 0, 255, true},
    };
    for (const auto& c : cases) {
        // All cases share one node, so every property they can change is put back first.
        node->set_position(10, 20);
        node->set_scale(1);
        node->set_rotation(0);
        node->set_opacity(255);
        node->set_visible(true);
        node->run_action(c.make());
        // Twice the longest length in the table, so no action is left over to disturb the next
        // case.
        h.run_for(0.2);
        EXPECT_NEAR(node->x(), c.pos.x, 1e-3) << c.what;
        EXPECT_NEAR(node->y(), c.pos.y, 1e-3) << c.what;
        EXPECT_FLOAT_EQ(node->scale_x(), c.sx) << c.what;
        EXPECT_FLOAT_EQ(node->scale_y(), c.sy) << c.what;
        EXPECT_FLOAT_EQ(node->rotation(), c.rot) << c.what;
        EXPECT_EQ(node->opacity(), c.opacity) << c.what;
        EXPECT_EQ(node->visible(), c.visible) << c.what;
    }
    // Tested apart from the table, whose cases begin with a visible node on which show would
    // change nothing.
    node->set_visible(false);
    node->run_action(A::show());
    h.tick();
    EXPECT_TRUE(node->visible());
}

TEST_F(ActionsTest, JumpPeaksAtHalfAHop) {
    node->set_position(0, 0);
    node->run_action(A::jump_by(1.0, {100, 0}, 50, 1));
    // 30 ticks are 0.50001 s, so x is about 50.001; the tolerance of 0.01 covers that. A single
    // hop is at its full height of 50 halfway along.
    h.run_for(0.5);  // 30 ticks
    EXPECT_NEAR(node->x(), 50, 0.01);
    EXPECT_NEAR(node->y(), 50, 0.01);
    h.run_for(0.5);
    EXPECT_NEAR(node->x(), 100, 1e-4);
    EXPECT_NEAR(node->y(), 0, 1e-4);
}

TEST_F(ActionsTest, EasesShapeTheProgressAndKeepTheEnds) {
    // With rate 2, ease_in gives 0.5 squared = 0.25 and ease_out gives the square root of 0.5,
    // about 0.707. The sine ease gives 1 - cos(45 degrees), about 0.293.
    struct Case {
        const char* what;
        std::function<Action*(Action*)> ease;
        double half;  // progress at t = 0.5
    } cases[] = {
        {"ease_in 2", [](Action* a) { return A::ease_in(a, 2); }, 0.25},
        {"ease_out 2", [](Action* a) { return A::ease_out(a, 2); }, std::sqrt(0.5)},
        {"ease_sine_in", [](Action* a) { return A::ease_sine_in(a); }, 1 - std::cos(M_PI / 4)},
    };
    for (const auto& c : cases) {
        node->set_position(0, 0);
        Handle<Action> a = c.ease(A::move_to(1.0, {100, 0}));
        node->run_action(a.get());
        // update is called with exact progress values instead of ticking, which no whole number of
        // frames would hit precisely. The action must have been started on the node first, so that
        // it has a target to move.
        a->update(0);
        EXPECT_FLOAT_EQ(node->x(), 0) << c.what;
        a->update(0.5);
        EXPECT_NEAR(node->x(), 100 * c.half, 1e-3) << c.what;
        a->update(1);
        EXPECT_FLOAT_EQ(node->x(), 100) << c.what;
        node->stop_all_actions();
    }
}

TEST_F(ActionsTest, ParallelRelativeMovesAddUp) {
    node->set_position(0, 0);
    // Each move may add just its own change since the last step. If each wrote its start plus its
    // progress, they would erase one another; added up they give x = 30 + 10 = 40 and y = -60 + 10
    // = -50.
    node->run_action(A::move_by(0.5, {30, 0}));
    node->run_action(A::move_by(1.0, {0, -60}));
    node->run_action(A::ease_in(A::move_by(0.3, {10, 10}), 2));
    h.run_for(0.25);
    h.run_for(1.0);
    EXPECT_NEAR(node->x(), 40, 1e-3);
    EXPECT_NEAR(node->y(), -50, 1e-3);
}

TEST_F(ActionsTest, ShakeEndsWhereItBegan) {
    node->set_position(123.5f, 456.25f);
    std::vector<Action*> moves;
    for (float o : {7.3f, 11.9f, 5.1f}) {
        // For each offset o the four moves cancel: x is o - o - o + o and y is -o + o - o + o. The
        // 12 moves together take 0.5 s.
        for (Pt d : {Pt{o, -o}, Pt{-o, o}, Pt{-o, -o}, Pt{o, o}}) moves.push_back(A::move_by(0.5 / 12, d));
    }
    node->run_action(A::sequence(moves));
    h.run_for(0.25);
    EXPECT_NE(node->position(), (Pt{123.5f, 456.25f}));
    h.run_for(1);
    EXPECT_NEAR(node->x(), 123.5f, 1e-3);
    EXPECT_NEAR(node->y(), 456.25f, 1e-3);
}

TEST_F(ActionsTest, RepeatForeverCarriesLeftoverAndKeepsGoing) {
    int laps = 0;
    // The time left over at the end of a lap counts toward the next one. Without that, each lap of
    // 0.025 s would need two whole ticks, and 60 ticks would give 30 laps instead of 40.
    node->run_action(A::repeat_forever(A::sequence({A::delay(0.025), A::call([&] { ++laps; })})));
    h.run_for(1.0);  // 60 ticks: 1.00002 s holds 40 laps of 0.025 s
    EXPECT_EQ(laps, 40);
    node->stop_all_actions();
    h.run_for(1.0);
    EXPECT_EQ(laps, 40);
}

TEST_F(ActionsTest, RepeatForeverOfAnInstantRunsOncePerTick) {
    int n = 0;
    // An endless repeat of something that takes no time must not spin inside one tick: 0.1 s is
    // six ticks and so six calls.
    node->run_action(A::repeat_forever(A::call([&] { ++n; })));
    h.run_for(0.1);
    EXPECT_EQ(n, 6);
}

TEST_F(ActionsTest, BadLengthsCountAsZeroAndAreLogged) {
    LogCapture log;
    // Negative, NaN and infinite lengths each become 0 and write one log line, so an infinite
    // delay ends at once instead of hanging its sequence.
    for (double bad : {-1.0, std::nan(""), static_cast<double>(INFINITY)}) {
        Handle<Action> a = A::delay(bad);
        EXPECT_EQ(a->duration(), 0) << bad;
    }
    EXPECT_EQ(log.lines().size(), 3u);
}

TEST_F(ActionsTest, TimedKindsOfLengthZeroLandOnTheirEndAtOnce) {
    node->set_position(1, 2);
    node->run_action(A::sequence({A::scale_to(0.1, 3), A::scale_to(0, 1), A::move_by(0, {4, 5}), A::rotate_to(0, 90)}));
    // One long tick uses up the first scale exactly. The three children of length 0 then have to
    // finish in the same tick: scale back to 1, position (1 + 4, 2 + 5) and rotation 90.
    h.director().tick_micros(100000);
    EXPECT_EQ(node->scale(), 1);
    EXPECT_EQ(node->position(), (Pt{5, 7}));
    EXPECT_EQ(node->rotation(), 90);
}

TEST_F(ActionsTest, OnlyNodesInTheRunningSceneStep) {
    // Held by a handle because it has no parent yet to keep it.
    Handle<Node> loose = make<Node>();
    loose->run_action(A::move_by(0.1, {10, 0}));
    h.run_for(0.5);
    EXPECT_FLOAT_EQ(loose->x(), 0);
    // The half second before this point did not count: the move starts now and covers its full 10.
    node->add_child(loose.get());
    h.run_for(0.5);
    EXPECT_FLOAT_EQ(loose->x(), 10);
}

TEST_F(ActionsTest, AnActionAlreadyRunningIsNotStartedTwice) {
    LogCapture log;
    Handle<Action> a = A::delay(1);
    node->run_action(a.get());
    Node* other = make<Node>();
    node->add_child(other);
    // The second start is refused with a log line; the action keeps its first target and the other
    // node gets nothing.
    other->run_action(a.get());
    EXPECT_EQ(a->target(), node);
    EXPECT_EQ(other->running_action_count(), 0u);
    EXPECT_TRUE(log.contains("already running"));
}
