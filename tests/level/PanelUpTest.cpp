// The top bar over a running level: its ring, stars, goal slots, counts, flights, count-up
// and character.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyTarget.h"
#include "board/CandyTargetSingle.h"
#include "level/PanelUp.h"
#include "platform/Label.h"
#include "platform/ProgressTimer.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Trace.h"
#include "play/PanelFixture.h"

namespace {

// Fixture that gives a test either the layer's own bar or a separate one over goals of its choice.
// The numbers behind those goals live in the fixture, so a test moves a goal on by writing to
// progress[i].
class PanelUpTest : public PanelTest {
protected:
    // The returned bar belongs to the layer, so the reference is good only as long as the layer
    // keeps that bar.
    PanelUp& bar() {
        start({"111", "111", "111", "111"});
        build();
        return *layer->panel_up;
    }
    // Replaces the level's goals with these pictures, each with goal 3 and no progress, and
    // builds a new bar over them.
    std::unique_ptr<PanelUp> bar_with(const std::vector<std::string>& pictures) {
        bar();
        auto& targets = manager.target->targets;
        // The old goals go before the vectors are refilled, so no goal is left pointing into
        // storage that assign may replace.
        targets.clear();
        // Both vectors get their full size before the loop takes addresses of their elements.
        // Growing them inside the loop could move the storage and leave the earlier goals with
        // dangling pointers.
        goals.assign(pictures.size(), 3);
        progress.assign(pictures.size(), 0);
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto goal = std::make_unique<CandyTargetSingle>();
            goal->str_image = pictures[i];
            goal->target = &goals[i];
            goal->progress = &progress[i];
            targets.push_back(std::move(goal));
        }
        return std::make_unique<PanelUp>(layer);
    }
    // The goals made by bar_with hold raw pointers into these two vectors, so neither may be
    // resized while those goals are in use.
    std::vector<std::int64_t> goals;
    std::vector<std::int64_t> progress;
};

TEST_F(PanelUpTest, TheRingFollowsTheScoreUpToFull) {
    PanelUp& up = bar();
    // s3 is the score for three stars. With s3 = 0 the ring is full, which covers the case where a
    // share of s3 cannot be computed. From score 0 to 1000 the ring gains 54.31 - 13.33 = 40.97
    // points; at that rate 2120 would give 13.33 + 86.86 = 100.19, so the last row shows the limit
    // of 100.
    struct Case {
        std::int64_t s3, score;
        float percent;
    };
    for (const Case& c : {Case{0, 500, 100.0f}, Case{1000, 0, 13.333333f}, Case{1000, 1000, 54.305553f},
                          Case{1000, 2120, 100.0f}}) {
        // Packs both inputs into one number for the failure message: s3 1000 with score 2120 reads
        // 10002120.
        SCOPED_TRACE(c.s3 * 10000 + c.score);
        // Starts each case from a full ring, so that the two rows below 100 pass only if the
        // refresh really sets the value.
        up.score_ring->set_percentage(100);
        manager.target->il_score_star = {c.s3 / 3, c.s3 / 2, c.s3};
        manager.target->il_score = c.score;
        up.il_last_score = c.score;  // no stars crossed
        up.of_refresh_base();
        EXPECT_NEAR(up.score_ring->percentage(), c.percent, 1e-3);
        EXPECT_EQ(up.label_score->text(), std::to_string(c.score));
    }
}

TEST_F(PanelUpTest, StarsShowInOrderOncePerCrossing) {
    PanelUp& up = bar();
    // Going from 0 to 250 crosses 100 and 200 but not 300, hence two stars.
    manager.target->il_score_star = {100, 200, 300};
    up.il_last_score = 0;
    manager.target->il_score = 250;
    plat::Node* parent = up.star_nodes[0]->parent();
    // A star that shows is added as a child beside the star nodes, so the growth of the child list
    // counts the stars.
    const std::size_t before = parent->children().size();
    up.of_refresh_base();
    EXPECT_EQ(parent->children().size(), before + 2);  // stars 1 and 2
    // No tick passes between the two refreshes, so a star must count as shown from the first call
    // on, not from the end of its animation.
    up.of_refresh_base();
    EXPECT_EQ(parent->children().size(), before + 2);
    headless.run_for(0.5);
    EXPECT_EQ(up.il_last_score, 250);
}

TEST_F(PanelUpTest, SlotsStandByTheirCount) {
    for (std::size_t n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        auto up = bar_with(std::vector<std::string>(n, "target_f1.png"));
        ASSERT_EQ(up->goal_slots.size(), n);
        const float w = up->panel_target->content_size().width;
        const float d = w * 0.25f + 10;
        // The row is centred on the panel with a step of d between icons. For w = 200, d is 60:
        // one icon stands at 100, two at 70 and 130, three at 40, 100 and 160, four at 10, 70, 130
        // and 190. The same picture is used for all of them, so equal pictures still get a slot
        // each.
        const float first = n > 3 ? w / 2 - 1.5f * d : n == 3 ? w / 2 - d : n == 2 ? w / 2 - d / 2 : w / 2;
        for (std::size_t i = 0; i < n; ++i) {
            EXPECT_FLOAT_EQ(up->goal_slots[i].icon->position().x, first + d * static_cast<float>(i));
        }
        EXPECT_EQ(up->goal_slots[0].il_remaining, 3);
        EXPECT_EQ(up->goal_slots[0].count_label->text(), "3");
    }
}

TEST_F(PanelUpTest, FlightsCountDownTheirGoalAndNoneStartsPastIt) {
    auto up = bar_with({"target_f1.png", "target_jelly1.png"});
    // Progress is raised before the flight is asked for. The second picture has no slot in this
    // bar, so it is missing from the returned list of started flights.
    progress[0] = 1;
    EXPECT_EQ(up->of_play_target_add({"target_f1.png", "target_f2.png"}, 1, 1),
              std::vector<std::string>{"target_f1.png"});
    headless.run_for(3);
    EXPECT_EQ(up->goal_slots[0].il_remaining, 2);
    // Progress now equals the goal of 3, and the refresh swaps the count for the tick.
    progress[0] = 3;
    up->of_refresh_target(true, "target_f1.png");
    EXPECT_TRUE(up->goal_slots[0].tick->visible());
    EXPECT_FALSE(up->goal_slots[0].count_label->visible());
    // With progress 4 past the goal of 3, no flight starts.
    progress[0] = 4;
    EXPECT_TRUE(up->of_play_target_add({"target_f1.png"}, 1, 1).empty());
    // A picture with a part name flies as its picture.
    EXPECT_EQ(up->of_play_target_add({"target_jelly1.png;a"}, 0, 0), std::vector<std::string>{"target_jelly1.png"});
    headless.run_for(3);
    // progress[1] is still 0 here, so the drop from 3 to 2 comes from the flight itself and not
    // from reading the goal again.
    EXPECT_EQ(up->goal_slots[1].il_remaining, 2);
}

TEST_F(PanelUpTest, PlusFiveCountsUpOnTheMovesLabel) {
    PanelUp& up = bar();
    manager.il_moves_left = 3;
    up.of_play_add_5step();
    EXPECT_FALSE(up.label_moves->visible());
    plat::Label* count = nullptr;
    // The count-up runs on a label of its own beside the hidden one. It is found by its type and
    // its starting text, the 3 moves left.
    for (plat::Node* child : up.label_moves->parent()->children()) {
        if (auto* label = child->as<plat::Label>(); label != nullptr && label != up.label_moves && label->text() == "3") {
            count = label;
        }
    }
    ASSERT_NE(count, nullptr);
    // Keeps the label alive after the bar takes it off its parent, so its text and parent can
    // still be read below.
    plat::Handle<plat::Label> keep(count);
    // The count reads 6 after 0.25 s and has reached 3 + 5 = 8 by 0.65 s, when the real label is
    // back and the temporary one removed.
    headless.run_for(0.25);
    EXPECT_EQ(count->text(), "6");
    headless.run_for(0.4);
    EXPECT_EQ(count->text(), "8");
    EXPECT_TRUE(up.label_moves->visible());
    EXPECT_EQ(count->parent(), nullptr);
}

TEST_F(PanelUpTest, TheCharacterReactsOnlyWithMovesToSpare) {
    PanelUp& up = bar();
    // Five moves left are enough for joy, four are not: the laugh at 4 leaves the animation as it
    // was, while fear does play at 4.
    manager.il_moves_left = 5;
    up.of_play_girl_xingfen();
    EXPECT_EQ(up.girl->current()->animation, "happy");
    ASSERT_EQ(up.girl->queue().size(), 1u);
    EXPECT_EQ(up.girl->queue().back().animation, "idle");
    manager.il_moves_left = 4;
    up.of_play_girl_daxiao();
    EXPECT_EQ(up.girl->current()->animation, "happy");  // unchanged
    up.of_play_girl_dangerous();
    EXPECT_EQ(up.girl->current()->animation, "fear_down");
    EXPECT_EQ(up.girl->queue().back().animation, "fear_loop");
    up.of_play_girl_succ();
    // Once success has played, fear no longer replaces it; ib_succ_played remembers that.
    up.of_play_girl_dangerous();
    EXPECT_TRUE(up.ib_succ_played);
    EXPECT_EQ(up.girl->current()->animation, "happy");
    // A timed level: no moves left, no joy; fear at ten seconds.
    manager.il_moves_total = manager.il_moves_left = 0;
    manager.il_time_total = 60;
    manager.il_time_left = 10;
    // A second bar is needed because the first already has ib_succ_played set, which would keep
    // fear from playing.
    auto timed = std::make_unique<PanelUp>(layer);
    timed->of_play_girl_xingfen();
    EXPECT_EQ(timed->girl->current()->animation, "idle");
    timed->of_play_girl_dangerous();
    EXPECT_EQ(timed->girl->current()->animation, "fear_down");
}

}  // namespace
