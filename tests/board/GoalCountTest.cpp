/*
 * Checks how a board's obstacles are counted into a level's goals. A marker-driven counting method
 * takes the level text and a reference to the goal: if the text holds that goal's own marker, the
 * count is returned and written to the goal; otherwise 0 is returned and the goal keeps its value.
 * Jelly and the collect kinds need no marker. The last test runs the whole level start, where the
 * counts must be stored before the goal list is built, because the list reflects the goals'
 * current values.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "CellBuilder.h"
#include "LevelText.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "host/BoardText.h"

namespace {

// A 5 x 5 board of plain pieces holding one or two of every counted obstacle.
std::unique_ptr<CandyScreen> obstacle_board() {
    // Text rows run from the top of the board down to row 0, so the 0 in the first map line makes
    // (4,3) the one unplayable cell.
    auto b = board(5, 5, {{"map", "11101\n11111\n11111\n11111\n11111"}, {"symbol", "0,1,2,3,0\n1,2,3,0,1\n2,3,0,1,2\n3,0,1,2,3\n0,1,2,3,0"}});
    auto put = [&](int r, int c, const CandyCell& cell) {
        CandyCell::of_copy_dynamic(&cell, b->cells[r][c]);
        b->cells[r][c]->jelly = cell.jelly;
    };
    put(0, 0, stone(STONE_PLAIN, 2).jelly(1));
    put(0, 1, stone(STONE_PLAIN, 1).stone_color(3));
    put(0, 2, stone(STONE_OIL, 1));
    // The four pie parts fill one 2 x 2 square, rows 0-1 and columns 3-4, so the stone_10 goal
    // expects 1, not 4. The four blocks at rows 1-2, columns 0-1 do the same for stone_20.
    put(0, 3, stone(STONE_PIE_10, 2));
    put(1, 3, stone(STONE_PIE_11, 2));
    put(1, 4, stone(STONE_PIE_12, 2));
    put(0, 4, stone(STONE_PIE_13, 2));
    put(1, 0, stone(STONE_BLOCK_20, 3));
    put(2, 0, stone(STONE_BLOCK_21, 3));
    put(2, 1, stone(STONE_BLOCK_22, 3));
    put(1, 1, stone(STONE_BLOCK_23, 3));
    put(1, 2, move_stone(MOVE_STONE, 2));
    put(2, 2, chocolate(2));
    put(2, 3, piece(1).lock(2));
    put(2, 4, piece(2).oil(1).jelly(1));
    // Firefly levels add up, 3 + 5 = 8, whereas a level 2 lock or hard stone adds just 1 to its
    // goal.
    put(3, 0, stone(STONE_FIREFLY, 3));
    put(3, 1, stone(STONE_FIREFLY, 5));
    put(3, 2, move_stone(MOVE_HARD, 1));
    put(3, 3, stone(STONE_HARD, 2));
    put(3, 4, bottle(2));
    put(4, 0, bottle(0));
    put(4, 4, piece(0).collect(2));
    // A covering over a locked piece of collect kind 7, on jelly.
    CandyCell& covered = *b->cells[4][1];
    // The piece must be copied to the lower layer before its cell is turned into a covering; in
    // the other order the lower layer would hold the covering too.
    CandyCell::of_copy_dynamic(&covered, b->cells_under[4][1]);
    b->cells_under[4][1]->lock_level = 1;
    b->cells_under[4][1]->collect_type = 7;
    covered.ib_covered = 1;
    covered.symbol = SYMBOL_STONE;
    covered.stone_type = STONE_COVERING;
    covered.stone_level = 1;
    // With the lock cleared on top, this cell can reach the lock goal only through the layer
    // below. With (2,3) that makes 2 cells, although their levels would add up to 3.
    covered.lock_level = 0;
    covered.jelly = 1;
    // A covering over a plain piece: its own stone never counts.
    b->cells[4][2]->ib_covered = 1;
    b->cells[4][2]->symbol = SYMBOL_STONE;
    b->cells[4][2]->stone_type = STONE_COVERING;
    b->cells[4][2]->stone_level = 1;
    // Outside the playable area nothing counts.
    b->cells[4][3]->jelly = 1;
    b->cells[4][3]->lock_level = 1;
    b->cells[4][3]->symbol = SYMBOL_CHOCOLATE;
    b->cells[4][3]->chocolate_level = 1;
    b->cells[4][3]->collect_type = 2;
    return b;
}

using Count = std::function<int(const CandyScreen&, const std::string&, std::int64_t&)>;

struct MarkerCase {
    const char* name;
    Count count;
    int expected;
};

// Wraps a member function in a captureless lambda, so that methods of one signature fit in one
// table. The board is const here, so a listed method must be const.
#define COUNT(op) [](const CandyScreen& s, const std::string& text, std::int64_t& goal) { return s.op(text, goal); }

TEST(GoalCount, EachMarkedGoalCountsItsCells) {
    const auto b = obstacle_board();
    const MarkerCase cases[] = {
        {"stone_0", COUNT(of_cal_target_stone_0), 1},
        {"stone_color", COUNT(of_cal_target_stone_color), 1},
        {"stone_1", COUNT(of_cal_target_stone_1), 1},
        {"stone_10", COUNT(of_cal_target_stone_10), 1},
        {"stone_20", COUNT(of_cal_target_stone_20), 1},
        {"movestone", COUNT(of_cal_target_movestone), 1},
        {"chocolate", COUNT(of_cal_target_chocolate), 1},
        {"lock", COUNT(of_cal_target_lock), 2},
        {"oil", COUNT(of_cal_target_oil), 1},
        {"firefly", COUNT(of_cal_target_firefly), 8},
        {"hard_move_stone", COUNT(of_cal_target_hard_move_stone), 1},
        {"hardstone1", COUNT(of_cal_target_hardstone1), 1},
        {"bottle", COUNT(of_cal_target_bottle), 1},
    };
    for (const auto& c : cases) {
        const std::string marker = "[target_" + std::string(c.name) + "_auto]";
        // 5 matches no expected count in the table, so an untouched goal can't pass for a counted
        // one.
        std::int64_t goal = 5;
        EXPECT_EQ(c.count(*b, "[row_count]5[row_count]" + marker + "[x]1[x]", goal), c.expected)
            << c.name << "\n" << board_text(*b);
        EXPECT_EQ(goal, c.expected) << c.name;

        // Without its marker the goal keeps the level text's value; another goal's marker or a
        // marker without its brackets does not count.
        goal = 5;
        EXPECT_EQ(c.count(*b, "[target_" + std::string(c.name) + "]5[target_" + c.name + "]", goal), 0) << c.name;
        EXPECT_EQ(goal, 5) << c.name;
        const char* other = std::string(c.name) == "lock" ? "[target_oil_auto]" : "[target_lock_auto]";
        EXPECT_EQ(c.count(*b, std::string(other) + "target_" + c.name + "_auto", goal), 0) << c.name;
        EXPECT_EQ(goal, 5) << c.name;
    }
}

TEST(GoalCount, AMarkerWithoutMatchingCellsSetsTheGoalToZero) {
    const auto b = board(4, 3, {{"map", full_map(4, 3)}, {"symbol", "0,1,2\n1,2,0\n2,0,1\n0,1,2"}});
    std::int64_t goal = 9;
    EXPECT_EQ(b->of_cal_target_firefly("[target_firefly_auto]", goal), 0);
    EXPECT_EQ(goal, 0);

    // At level start the goal then drops out of the entries.
    const std::string text = "[target_firefly]4[target_firefly][target_firefly_auto][target_s0]2[target_s0]";
    CandyTarget t(text);
    EXPECT_EQ(t.il_target_firefly, 4);
    // The marker replaces the 4 taken from the text with the board's count of 0, which leaves
    // target_s0 as the one entry.
    b->of_cal_target_firefly(text, t.il_target_firefly);
    const auto entries = t.of_get_target_list();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0]->str_image, "target_f0.png");
}

TEST(GoalCount, JellyAndCollectKindsAlwaysCount) {
    const auto b = obstacle_board();
    EXPECT_EQ(b->of_cal_jelly(), 3) << "the main layer, covered cells included";
    // Indexed by collect kind; index 0 is a filler the loop doesn't read. Kind 2 comes from (4,4)
    // alone, as (4,3) is unplayable, and kind 7 from the piece under the covering.
    const std::int64_t expected[10] = {-1, 0, 1, 0, 0, 0, 0, 1, 0, 0};
    for (int n = 1; n <= 9; ++n) {
        std::int64_t goal = 42;
        EXPECT_EQ(b->of_cal_target_collect(n, goal), expected[n]) << n;
        EXPECT_EQ(goal, expected[n]) << n;
    }
    std::int64_t goal = 42;
    EXPECT_EQ(b->of_cal_target_collect(10, goal), 0);
    EXPECT_EQ(goal, 0);
}

TEST(GoalCount, TheLevelStartCountsTheBoardIntoTheGoals) {
    // Three locked cells and a jelly cell; the text's "target_lock" 5 and "target_jelly" 8 give
    // way to the board's counts.
    const std::string text =
        level_text(4, 3, 4, {{"map", full_map(4, 3)}, {"symbol", "0,1,2\n1,2,0\n2,0,1\n0,1,2"}, {"lock", "100\n010\n000\n001"},
                             {"jelly", "000\n000\n000\n100"}, {"collect_type", "000\n000\n000\n030"}},
                   "[target_lock]5[target_lock][target_lock_auto][target_jelly]8[target_jelly]"
                   "[target_oil]2[target_oil][target_score]1000[target_score]");
    const auto b = load(text);
    CandyTarget t(text);
    // Jelly is stored straight from the return value, so the text's 8 is replaced although the
    // text has no jelly marker.
    t.il_target_jelly = b->of_cal_jelly();
    b->of_cal_target_chocolate(text, t.il_target_chocolate);
    b->of_cal_target_firefly(text, t.il_target_firefly);
    b->of_cal_target_hardstone1(text, t.il_target_hardstone1);
    b->of_cal_target_lock(text, t.il_target_lock);
    b->of_cal_target_movestone(text, t.il_target_movestone);
    b->of_cal_target_hard_move_stone(text, t.il_target_hard_move_stone);
    b->of_cal_target_bottle(text, t.il_target_bottle);
    b->of_cal_target_oil(text, t.il_target_oil);
    b->of_cal_target_stone_0(text, t.il_target_stone_0);
    b->of_cal_target_stone_color(text, t.il_target_stone_color);
    b->of_cal_target_stone_1(text, t.il_target_stone_1);
    b->of_cal_target_stone_10(text, t.il_target_stone_10);
    b->of_cal_target_stone_20(text, t.il_target_stone_20);
    for (int n = 1; n <= 9; ++n) b->of_cal_target_collect(n, t.il_target_collect[n]);
    EXPECT_EQ(t.il_target_jelly, 1) << board_text(*b);
    EXPECT_EQ(t.il_target_lock, 3);
    EXPECT_EQ(t.il_target_oil, 2) << "no marker: the text's value, though the board has no oil";
    EXPECT_EQ(t.il_target_collect[3], 1);

    t.targets = t.of_get_target_list();
    // The score goal is dropped once the list has two or more entries, and the list is rebuilt
    // because the first one was made while the score still stood at 1000. A level with the score
    // as its only goal would keep it.
    if (t.targets.size() >= 2 && t.il_target_score >= 1) {
        t.il_target_score = 0;
        t.targets = t.of_get_target_list();
    }
    std::string pictures;
    for (const auto& e : t.targets) pictures += e->str_image + " ";
    EXPECT_EQ(pictures, "target_jelly1.png target_lock1.png target_oil1.png target_collect3.png ");
}

}  // namespace
