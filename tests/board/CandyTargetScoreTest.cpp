/*
 * A single cell is scored by comparing its state before and after a pass, and such amounts are
 * then added to a running total. of_cal works out the amount and counts goal progress,
 * of_cal_score_by_config settles it for the scoring mode, and of_add_score applies it and raises
 * the best score and the stars. The mode and the pass and cascade counters are fields of the
 * target and have to be set before the amount is calculated. of_cal leaves the total alone, so
 * each amount must be added explicitly.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "CellBuilder.h"
#include "board/CandyTarget.h"

namespace {

// The passes, cascades and mode go straight into the target's fields. The expected score is the
// amount after both calculation steps.
struct ScoreCase {
    const char* name;
    CandyCell before;
    CandyCell after;
    std::int64_t passes;
    std::int64_t cascades;
    std::int64_t mode;
    std::int64_t score;
};

TEST(CandyTargetScore, OneClearedCellInEachMode) {
    // The hp falls by 2 just as in the anchor case, yet the expected score is 0. Only the anchor
    // counts, otherwise one big stone would score once for each cell it covers.
    CandyCell big_part = bigstone_part(2);
    big_part.bigstone_hp = 9;
    CandyCell big_part_after = big_part;
    big_part_after.bigstone_hp = 7;

    // In mode 1 a removed piece earns 20 times the pass number. A bomb in pass 2 gives 40 + 1000 =
    // 1040, and 2040 when the last jelly goes with it. Lost layers are paid by their difference
    // and without the pass bonus: a stone removed in pass 5 still gives 100, a firefly going from
    // 5 to 2 gives 3 * 200 = 600, and a lock gained counts as -100. A product too large for 64
    // bits stops at INT64_MAX.
    const ScoreCase cases[] = {
        // Mode 1: the pass bonus for every piece, the special's amount, layers lost.
        {"plain piece, first pass", piece(0), empty_cell(), 1, 0, 1, 20},
        {"plain piece, third pass", piece(2), empty_cell(), 3, 2, 1, 60},
        {"bomb in pass 2", special(0, TOOL_BOMB), empty_cell(), 2, 0, 1, 1040},
        {"bomb in pass 2 on its last jelly", special(0, TOOL_BOMB).jelly(1), empty_cell(), 2, 0, 1, 2040},
        {"row line", special(1, TOOL_LINE_ROW), empty_cell(), 1, 0, 1, 520},
        {"column line", special(1, TOOL_LINE_COL), empty_cell(), 1, 0, 1, 520},
        {"same-colour piece", special(0, TOOL_SAME), empty_cell(), 1, 0, 1, 1520},
        {"timer bomb", special(3, TOOL_TIMER_BOMB), empty_cell(), 1, 0, 1, 1020},
        {"fish", special(3, TOOL_FISH), empty_cell(), 2, 0, 1, 40},
        {"wheel", special(0, TOOL_WHEEL), empty_cell(), 1, 0, 1, 20},
        {"five more moves", special(3, TOOL_ADD_5_MOVES), empty_cell(), 1, 0, 1, 20},
        {"luck", special(3, TOOL_LUCK), empty_cell(), 1, 0, 1, 20},
        {"piece kept", piece(0), piece(0), 4, 0, 1, 0},
        {"no pass counted yet", piece(0), empty_cell(), 0, 0, 1, 0},
        {"goods", goods(SYMBOL_GOODS_12), empty_cell(), 1, 0, 1, 0},
        {"jelly of an empty cell", empty_cell().jelly(1), empty_cell(), 1, 0, 1, 1000},
        {"jelly kept", piece(0).jelly(1), empty_cell().jelly(1), 1, 0, 1, 20},
        {"lock 2 to 1", piece(0).lock(2), piece(0).lock(1), 1, 0, 1, 100},
        {"lock 1 to 0, piece kept", piece(0).lock(1), piece(0), 1, 0, 1, 100},
        {"oil 2 to 0", piece(0).oil(2), piece(0), 1, 0, 1, 200},
        {"lock gained", piece(0), piece(0).lock(1), 1, 0, 1, -100},
        {"stone 3 to 2", stone(STONE_PLAIN, 3), stone(STONE_PLAIN, 2), 1, 0, 1, 100},
        {"stone removed", stone(STONE_PLAIN, 1), empty_cell(), 5, 0, 1, 100},
        {"firefly losing 3", stone(STONE_FIREFLY, 5), stone(STONE_FIREFLY, 2), 1, 0, 1, 600},
        {"big stone anchor 9 to 7", bigstone_anchor(2, 9), bigstone_anchor(2, 7), 1, 0, 1, 200},
        {"big stone, not the anchor", big_part, big_part_after, 1, 0, 1, 0},
        {"big stone of type 9", bigstone_anchor(9, 9), bigstone_anchor(9, 7), 1, 0, 1, 0},
        {"chocolate 2 to 1", chocolate(2), chocolate(1), 1, 0, 1, 200},
        {"chocolate removed", chocolate(1), empty_cell(), 1, 0, 1, 200},
        {"move stone 3 to 2", move_stone(MOVE_STONE, 3), move_stone(MOVE_STONE, 2), 1, 0, 1, 100},
        {"bottle filled", bottle(2), bottle(1, 2), 1, 0, 1, 100},
        {"huge pass count", piece(0), empty_cell(), INT64_MAX, 0, 1, INT64_MAX},

        // Mode 2: removed colour pieces only, by the automatic passes after the fall.
        {"mode 2, by the tap", piece(0), empty_cell(), 1, 0, 2, 100},
        {"mode 2, third automatic pass", piece(0), empty_cell(), 4, 3, 2, 250},
        {"mode 2, eighth automatic pass", piece(5), empty_cell(), 9, 8, 2, 500},
        {"mode 2, twentieth automatic pass", piece(5), empty_cell(), 21, 20, 2, 500},
        {"mode 2, timer bomb by the tap", special(1, TOOL_TIMER_BOMB), empty_cell(), 1, 0, 2, 300},
        {"mode 2, row line", special(1, TOOL_LINE_ROW), empty_cell(), 1, 1, 2, 350},
        {"mode 2, egg", special(1, TOOL_EGG), empty_cell(), 1, 0, 2, 100},
        {"mode 2, same-colour piece", special(0, TOOL_SAME), empty_cell(), 1, 0, 2, 0},
        {"mode 2, piece kept", piece(0).lock(1), piece(0), 1, 0, 2, 0},
        {"mode 2, jelly layer", empty_cell().jelly(1), empty_cell(), 1, 0, 2, 0},
        {"mode 2, stone hit", stone(STONE_PLAIN, 3), stone(STONE_PLAIN, 2), 1, 0, 2, 0},
        {"mode 2, goods", goods(SYMBOL_GOODS_13), empty_cell(), 1, 0, 2, 0},
        {"mode 2, huge cascade count", piece(0), empty_cell(), 1, INT64_MAX, 2, 500},
    };
    // In mode 2 a colour piece gives 100 plus 50 for each cascade, with a limit of 500: 3 cascades
    // give 250, 8 give 500 and 20 give 500 as well. Timer bombs and lines add 200, so a line in
    // cascade 1 gives 100 + 50 + 200 = 350.
    for (const auto& c : cases) {
        // of_cal also adds to the progress counters, so each case starts with a new target.
        CandyTarget t("");
        t.il_score_type = c.mode;
        t.il_clear_passes = c.passes;
        t.il_cascades = c.cascades;
        // Not const, because the next call can change it. The returned value and s must agree
        // afterwards.
        std::int64_t s = t.of_cal(c.before, c.after);
        EXPECT_EQ(t.of_cal_score_by_config(c.before, c.after, s), c.score) << c.name;
        EXPECT_EQ(s, c.score) << c.name;
    }
}

TEST(CandyTargetScore, ModeOneLeavesTheScoreAsGiven) {
    CandyTarget t("");
    // The first half relies on mode 1 being set by the constructor, so this has to hold before it
    // means anything.
    ASSERT_EQ(t.il_score_type, 1);
    std::int64_t s = 12345;
    EXPECT_EQ(t.of_cal_score_by_config(piece(0), empty_cell(), s), 12345);
    EXPECT_EQ(s, 12345);
    // Mode 3 is treated like mode 1 and hands the amount back as given.
    t.il_score_type = 3;
    EXPECT_EQ(t.of_cal_score_by_config(piece(0), empty_cell(), s), 12345);
}

TEST(CandyTargetScore, AddingRaisesBestScoreAndStars) {
    // Star 3 at 10000 puts star 1 at 4000 and star 2 at 7000. The steps below stop one point short
    // of a threshold and then land on it, which shows that reaching the exact value is enough.
    CandyTarget t("[target_score_star3]10000[target_score_star3]");
    t.of_add_score(3999);
    EXPECT_EQ(t.il_stars, 0);
    t.of_add_score(1);
    EXPECT_EQ(t.il_stars, 1);
    t.of_add_score(2999);
    EXPECT_EQ(t.il_stars, 1);
    t.of_add_score(1);
    EXPECT_EQ(t.il_stars, 2);
    t.of_add_score(3000);
    EXPECT_EQ(t.il_stars, 3);
    EXPECT_EQ(t.il_score, 10000);
    EXPECT_EQ(t.il_score_best, 10000);

    // A negative amount lowers the score but neither the best score nor the stars.
    t.of_add_score(-7000);
    EXPECT_EQ(t.il_score, 3000);
    EXPECT_EQ(t.il_score_best, 10000);
    EXPECT_EQ(t.il_stars, 3);
    t.of_add_score(0);
    EXPECT_EQ(t.il_score_best, 10000);

    // One addition passes all three thresholds, so the stars must not rise by just one per call.
    CandyTarget jump("[target_score_star3]10000[target_score_star3]");
    jump.of_add_score(25000);
    EXPECT_EQ(jump.il_stars, 3) << "past star 3 in one addition";

    CandyTarget stored("[target_score_star3]10000[target_score_star3]");
    // A best score from before stays until the total passes it: 500 leaves 8000, and 500 + 7600 =
    // 8100 replaces it.
    stored.il_score_best = 8000;
    stored.of_add_score(500);
    EXPECT_EQ(stored.il_score_best, 8000);
    stored.of_add_score(7600);
    EXPECT_EQ(stored.il_score_best, 8100);

    CandyTarget no_stars("");
    // Even an amount of 0 has the stars worked out again, and a score of 0 reaches thresholds of
    // 0.
    no_stars.of_add_score(0);
    EXPECT_EQ(no_stars.il_stars, 3) << "thresholds of 0";

    CandyTarget huge("");
    // Additions stop at the 64-bit limits instead of wrapping. INT64_MAX + INT64_MIN is -1 and
    // needs no limit, while the next INT64_MIN would overflow and is held at the lowest value.
    huge.il_score = INT64_MAX - 5;
    huge.of_add_score(100);
    EXPECT_EQ(huge.il_score, INT64_MAX);
    huge.of_add_score(INT64_MIN);
    EXPECT_EQ(huge.il_score, -1);
    huge.of_add_score(INT64_MIN);
    huge.of_add_score(INT64_MIN);
    EXPECT_EQ(huge.il_score, INT64_MIN);
    EXPECT_EQ(huge.il_score_best, INT64_MAX);
}

TEST(CandyTargetScore, TheScoreGoalFollowsTheScore) {
    CandyTarget t("[target_score]5000[target_score]");
    // A newly built target has an empty list, so it is filled here. Its entries point at the live
    // counters, which is why the progress read below follows the score.
    t.targets = t.of_get_target_list();
    t.il_clear_passes = 2;
    // In pass 2 each bomb gives 40 + 1000 = 1040. Four make 4160, short of 5000, and the fifth
    // makes 5200.
    for (int i = 0; i < 4; ++i) t.of_add_score(t.of_cal(special(0, TOOL_BOMB), empty_cell()));
    EXPECT_EQ(*t.targets[0]->progress, 4160);
    EXPECT_FALSE(t.is_passed());
    t.of_add_score(t.of_cal(special(0, TOOL_BOMB), empty_cell()));
    EXPECT_TRUE(t.is_passed());
    EXPECT_EQ(t.il_real_bomb, 5);
}

}  // namespace
