/*
 * Level goals are followed here from their text form to the decision that a level is passed. A
 * target reads its goals from tagged text and the scoring mode from a configuration file under the
 * asset root. Comparing a cell before and after a pass, or naming a combination, then advances
 * progress counters and yields the pictures to show. Entries of the goal list point into the
 * target's own goal and progress fields, so they show later changes and need the target to stay
 * alive. Tests that depend on the configuration redirect the asset root, which is state shared by
 * the whole process.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "board/CandyTarget.h"
#include "platform/Files.h"
#include "support/TempFolder.h"

namespace {

// Every progress counter that is not 0, as "name=value" joined by spaces.
std::string progress_text(const CandyTarget& t) {
    // The order of this list fixes the order in the result, so the expected strings have to follow
    // it. The score is included although the clearing cases expect none: if of_cal added to the
    // total by itself, it would show up here.
    const std::pair<const char*, std::int64_t> named[] = {
        {"score", t.il_score},
        {"jelly", t.il_real_jelly},
        {"s0", t.il_real_s0},
        {"s1", t.il_real_s1},
        {"s2", t.il_real_s2},
        {"s3", t.il_real_s3},
        {"s4", t.il_real_s4},
        {"s5", t.il_real_s5},
        {"s6", t.il_real_s6},
        {"s7", t.il_real_s7},
        {"s8", t.il_real_s8},
        {"s12", t.il_real_s12},
        {"s13", t.il_real_s13},
        {"line", t.il_real_line},
        {"bomb", t.il_real_bomb},
        {"same", t.il_real_same},
        {"line_line", t.il_real_line_line},
        {"bomb_bomb", t.il_real_bomb_bomb},
        {"bomb_line", t.il_real_bomb_line},
        {"same_same", t.il_real_same_same},
        {"same_line", t.il_real_same_line},
        {"same_bomb", t.il_real_same_bomb},
        {"stone_0", t.il_real_stone_0},
        {"stone_color", t.il_real_stone_color},
        {"stone_1", t.il_real_stone_1},
        {"stone_10", t.il_real_stone_10},
        {"stone_20", t.il_real_stone_20},
        {"movestone", t.il_real_movestone},
        {"chocolate", t.il_real_chocolate},
        {"lock", t.il_real_lock},
        {"oil", t.il_real_oil},
        {"firefly", t.il_real_firefly},
        {"hard_move_stone", t.il_real_hard_move_stone},
        {"hardstone1", t.il_real_hardstone1},
        {"bottle", t.il_real_bottle},
    };
    std::string out;
    // Zero counters are left out, so an expected string names everything that moved and a counter
    // raised by mistake fails the comparison.
    auto add = [&](const std::string& name, std::int64_t v) {
        if (v == 0) return;
        if (!out.empty()) out += " ";
        out += name + "=" + std::to_string(v);
    };
    for (const auto& [name, v] : named) add(name, v);
    // Both arrays are used from index 1, so that the index equals the number in the goal's name.
    for (int n = 1; n <= 9; ++n) add("collect" + std::to_string(n), t.il_real_collect[n]);
    for (int n = 1; n <= 8; ++n) add("bigstone" + std::to_string(n), t.il_real_bigstone[n]);
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    // The separator goes in front of every name but the first, which leaves no space at either
    // end.
    for (const auto& n : names) out += (out.empty() ? "" : " ") + n;
    return out;
}

// Points the asset root at a temporary folder holding the given configuration files.
class AssetFolder {
public:
    // The old root is kept before the body replaces it.
    AssetFolder() : previous_(plat::Files::instance().asset_root()) {
        plat::Files::instance().set_asset_root(folder_.path());
    }
    // The body of a destructor runs before the members are destroyed, so the root no longer points
    // at the temporary folder when that goes away. Nested objects undo each other in reverse
    // order.
    ~AssetFolder() { plat::Files::instance().set_asset_root(previous_); }
    void write(const std::string& name, const std::string& text) const {
        // The name is appended as it is, with no separator put in between.
        const std::filesystem::path path = folder_.path() + name;
        std::filesystem::create_directories(path.parent_path());
        // The stream is a temporary and closes at the end of the statement, so the text is
        // complete before the next read. Writing the same name again replaces the old contents,
        // and binary mode keeps "\r\n" unchanged.
        std::ofstream(path, std::ios::binary) << text;
    }

private:
    TempFolder folder_;
    std::string previous_;
};

// Both results are compared as text, so the order of the pictures matters as well as their names.
struct ProgressCase {
    const char* name;
    CandyCell before;
    CandyCell after;
    const char* progress;
    const char* pictures;
};

TEST(CandyTargetProgress, OneClearedCellAdvancesItsGoalsAndNamesThePictures) {
    CandyCell bug_before = move_stone(MOVE_BUG, 1);
    // Loses hp like the anchor but is only a part of the stone, so it must advance nothing.
    CandyCell big_part = bigstone_part(2);
    big_part.bigstone_hp = 9;
    CandyCell big_part_after = big_part;
    big_part_after.bigstone_hp = 7;
    CandyCell red_row_under_lock = special(0, TOOL_LINE_ROW).lock(1);

    // A special counts for its own goal and not for its colour: a red row line raises line and
    // leaves s0 alone. A timer bomb or a piece with five more moves still counts as its colour,
    // and a fish or wheel counts for nothing. Most obstacles count only when the last layer goes,
    // so a lock from 2 to 1 gives nothing. Fireflies and big stones count every step: 5 to 2 gives
    // three pictures, and 9 to 7 gives two, numbered 7 and 8. Collect numbers outside 1 to 9 are
    // ignored.
    const ProgressCase cases[] = {
        {"plain red removed", piece(0), empty_cell(), "s0=1", "target_f0.png"},
        {"blue kept", piece(1), piece(1), "", ""},
        {"red row line", special(0, TOOL_LINE_ROW), empty_cell(), "line=1", "target_line.png"},
        {"green column line", special(2, TOOL_LINE_COL), empty_cell(), "line=1", "target_line.png"},
        {"red timer bomb", special(0, TOOL_TIMER_BOMB), empty_cell(), "s0=1", "target_f0.png"},
        {"yellow bomb", special(3, TOOL_BOMB), empty_cell(), "bomb=1", "target_bomb.png"},
        {"same-colour piece", special(0, TOOL_SAME), empty_cell(), "same=1", "target_same.png"},
        {"wheel", special(0, TOOL_WHEEL), empty_cell(), "", ""},
        {"fish", special(4, TOOL_FISH), empty_cell(), "", ""},
        {"tool 3", special(5, TOOL_3), empty_cell(), "", ""},
        {"red with five more moves", special(0, TOOL_ADD_5_MOVES), empty_cell(), "s0=1", "target_f0.png"},
        {"colourless without a tool", piece(SYMBOL_COLORLESS), empty_cell(), "", ""},
        {"colour 7", piece(7), empty_cell(), "s7=1", "target_f7.png"},
        {"jelly kept", piece(0).jelly(1), empty_cell().jelly(1), "s0=1", "target_f0.png"},
        {"jelly lost with the piece", piece(0).jelly(1), empty_cell(), "jelly=1 s0=1", "target_jelly1.png target_f0.png"},
        {"jelly lost under a lock", piece(0).jelly(1).lock(1), piece(0), "jelly=1 lock=1",
         "target_jelly1.png target_lock1.png"},
        {"jelly of an empty cell", empty_cell().jelly(1), empty_cell(), "jelly=1", "target_jelly1.png"},
        {"lock 2 to 1", piece(0).lock(2), piece(0).lock(1), "", ""},
        {"lock 1 to 0", piece(0).lock(1), piece(0), "lock=1", "target_lock1.png"},
        {"lock and row line both go", red_row_under_lock, empty_cell(), "line=1 lock=1",
         "target_line.png target_lock1.png"},
        {"oil 1 to 0", piece(0).oil(1), piece(0), "oil=1", "target_oil1.png"},
        {"oil 2 to 1", piece(0).oil(2), piece(0).oil(1), "", ""},
        {"plain stone", stone(STONE_PLAIN, 1), empty_cell(), "stone_0=1", "target_stone1.png"},
        {"plain stone hit", stone(STONE_PLAIN, 3), stone(STONE_PLAIN, 2), "", ""},
        {"coloured stone", stone(STONE_PLAIN, 1).stone_color(2), empty_cell(), "stone_color=1",
         "target_stone_color_1.png"},
        {"oil stone", stone(STONE_OIL, 1), empty_cell(), "stone_1=1", "target_stone_oil.png"},
        {"pie anchor", stone(STONE_PIE_10, 1), empty_cell(), "stone_10=1", "target_stone_10.png"},
        {"pie part", stone(STONE_PIE_12, 1), empty_cell(), "", ""},
        {"block anchor", stone(STONE_BLOCK_20, 1), empty_cell(), "stone_20=1", "target_stone_20.png"},
        {"block part", stone(STONE_BLOCK_23, 1), empty_cell(), "", ""},
        {"hard stone", stone(STONE_HARD, 1), empty_cell(), "hardstone1=1", "target_hardstone1.png"},
        {"mushroom", stone(STONE_MUSHROOM, 1), empty_cell(), "", ""},
        {"firefly 5 to 2", stone(STONE_FIREFLY, 5), stone(STONE_FIREFLY, 2), "firefly=3",
         "target_firefly.png target_firefly.png target_firefly.png"},
        {"firefly 1 to removed", stone(STONE_FIREFLY, 1), empty_cell(), "firefly=1", "target_firefly.png"},
        {"big stone 9 to 7", bigstone_anchor(2, 9), bigstone_anchor(2, 7), "bigstone2=2",
         "target_bigstone_type2.png;7 target_bigstone_type2.png;8"},
        {"big stone, not the anchor", big_part, big_part_after, "", ""},
        {"big stone of type 9", bigstone_anchor(9, 9), bigstone_anchor(9, 7), "", ""},
        {"big stone of type 0", bigstone_anchor(0, 9), bigstone_anchor(0, 7), "", ""},
        {"chocolate", chocolate(1), empty_cell(), "chocolate=1", "target_chocolate1.png"},
        {"chocolate hit", chocolate(2), chocolate(1), "", ""},
        {"move stone", move_stone(MOVE_STONE, 1), empty_cell(), "movestone=1", "target_move_stone1.png"},
        {"hard move stone", move_stone(MOVE_HARD, 1), empty_cell(), "hard_move_stone=1",
         "target_hard_move_stone.png"},
        {"bottle", bottle(1, 2), empty_cell(), "bottle=1", "target_bottle.png"},
        {"bug", bug_before, empty_cell(), "", ""},
        {"goods 12", goods(SYMBOL_GOODS_12), empty_cell(), "s12=1", "target_f12.png"},
        {"goods 13", goods(SYMBOL_GOODS_13), empty_cell(), "s13=1", "target_f13.png"},
        {"goods kept", goods(SYMBOL_GOODS_13), goods(SYMBOL_GOODS_13), "", ""},
        {"collect 3", piece(1).collect(3), empty_cell(), "s1=1 collect3=1", "target_f1.png target_collect3.png"},
        {"collect 9 kept on a piece", piece(1).collect(9), piece(1), "collect9=1", "target_collect9.png"},
        {"collect 10", piece(1).collect(10), empty_cell(), "s1=1", "target_f1.png"},
        {"collect -4", piece(1).collect(-4), empty_cell(), "s1=1", "target_f1.png"},
        {"kind 42", piece(42), empty_cell(), "", ""},
        {"kind -7", piece(-7), empty_cell(), "", ""},
    };
    for (const auto& c : cases) {
        CandyTarget t("");
        // The pictures are asked for first. If that call touched a counter, the progress check
        // after of_cal would show it.
        EXPECT_EQ(joined(t.of_get_target_play_imgs_symbol(c.before, c.after)), c.pictures) << c.name;
        t.of_cal(c.before, c.after);
        EXPECT_EQ(progress_text(t), c.progress) << c.name;
    }
}

TEST(CandyTargetProgress, CombinationGoalsAndPictures) {
    // One combination with the counters it raises and the pictures it shows. The pictures start
    // with the combination itself, while the progress text follows the order set in progress_text.
    struct Case {
        ClearAction action;
        const char* progress;
        const char* pictures;
    };
    // A bomb with a line raises three counters: the pair, the bomb and the line. A same-colour
    // piece with a bomb also counts the bomb, but with a line it counts only the pair. The last
    // two values lie outside the named actions and must pass without effect.
    const Case cases[] = {
        {ACTION_NONE, "", ""},
        {ACTION_NORMAL, "", ""},
        {ACTION_LINE_LINE, "line_line=1", "target_line_line.png"},
        {ACTION_BOMB_BOMB, "bomb_bomb=1", "target_bomb_bomb.png"},
        {ACTION_BOMB_LINE, "line=1 bomb=1 bomb_line=1", "target_bomb_line.png target_bomb.png target_line.png"},
        {ACTION_SAME, "", ""},
        {ACTION_SAME_LINE, "same_line=1", "target_same_line.png"},
        {ACTION_SAME_BOMB, "bomb=1 same_bomb=1", "target_same_bomb.png target_bomb.png"},
        {ACTION_SAME_SAME, "same_same=1", "target_same_same.png"},
        {ACTION_FISH_SAME, "", ""},
        {ACTION_WHEEL, "", ""},
        {ACTION_WHEEL_WHEEL, "", ""},
        {static_cast<ClearAction>(-3), "", ""},
        {static_cast<ClearAction>(99), "", ""},
    };
    for (const auto& c : cases) {
        CandyTarget t("");
        EXPECT_EQ(joined(t.of_get_target_play_imgs_big(c.action)), c.pictures) << c.action;
        // The result is true even for actions that count nothing, so it does not tell whether
        // progress was made.
        EXPECT_TRUE(t.of_cal_big(c.action)) << c.action;
        EXPECT_EQ(progress_text(t), c.progress) << c.action;
    }
}

TEST(CandyTargetGoals, PassedWhenEveryActiveGoalIsReached) {
    // With no goal there is nothing left to reach, so the target counts as passed at once.
    CandyTarget none("");
    EXPECT_TRUE(none.is_passed());
    EXPECT_TRUE(none.of_get_target_list().empty());

    CandyTarget score("[target_score]5000[target_score]");
    EXPECT_FALSE(score.is_passed());
    score.il_score = 4999;
    EXPECT_FALSE(score.is_passed());
    score.il_score = 5000;
    EXPECT_TRUE(score.is_passed());

    // All goals must be met together: 7 of 3 does not make up for the lock goal that is still
    // open.
    CandyTarget two("[target_s1]3[target_s1][target_lock]2[target_lock]");
    two.il_real_s1 = 7;
    EXPECT_FALSE(two.is_passed());
    two.il_real_lock = 2;
    EXPECT_TRUE(two.is_passed()) << "progress beyond a goal does no harm";

    // A goal is active only from 1 upwards, so -3 and 0 neither block the level nor get an entry.
    CandyTarget inactive("[target_s1]-3[target_s1][target_lock]0[target_lock]");
    EXPECT_TRUE(inactive.is_passed());
    EXPECT_TRUE(inactive.of_get_target_list().empty());

    CandyTarget counted("");
    counted.il_target_collect[4] = 2;
    counted.il_target_bigstone[8] = 16;
    // This goal takes part in the decision although it never gets an entry in the list.
    counted.il_target_s8 = 1;
    EXPECT_FALSE(counted.is_passed());
    counted.il_real_collect[4] = 2;
    counted.il_real_bigstone[8] = 16;
    EXPECT_FALSE(counted.is_passed()) << "slot 11 still counts for the test";
    counted.il_real_s8 = 1;
    EXPECT_TRUE(counted.is_passed());
}

TEST(CandyTargetGoals, EntriesComeInSlotOrderWithTheBottleBeforeTheHardStone) {
    // The keys are deliberately out of order, since the list follows the slots and not the text.
    CandyTarget t(
        "[target_hardstone1]2[target_hardstone1][target_bottle]3[target_bottle][target_s8]5[target_s8]"
        "[target_bigstone_type3]9[target_bigstone_type3][target_jelly]4[target_jelly][target_s4]1[target_s4]");
    // The jelly key in the text is not read, so the goal is set directly here. With s8 there are
    // seven active goals but only six entries.
    t.il_target_jelly = 6;
    t.il_target_collect[9] = 2;
    t.il_target_s8 = 5;
    // Set before the list is built, so that the entry for s4 is already marked as done.
    t.il_real_s4 = 1;
    const auto entries = t.of_get_target_list();
    std::vector<std::string> pictures;
    for (const auto& e : entries) pictures.push_back(e->str_image);
    EXPECT_EQ(joined(pictures),
              "target_jelly1.png target_f4.png target_bottle.png target_hardstone1.png target_collect9.png "
              "target_bigstone_type3.png");
    // The checks below index up to 5, so a shorter list has to end the test here.
    ASSERT_EQ(entries.size(), 6u);
    EXPECT_EQ(entries[0]->target, &t.il_target_jelly);
    EXPECT_EQ(entries[0]->progress, &t.il_real_jelly);
    EXPECT_FALSE(entries[0]->ib_done);
    EXPECT_TRUE(entries[1]->ib_done);
    EXPECT_EQ(entries[4]->target, &t.il_target_collect[9]);
    EXPECT_EQ(entries[5]->progress, &t.il_real_bigstone[3]);

    // Entries follow the live counters.
    t.il_real_bottle = 2;
    EXPECT_EQ(*entries[2]->progress, 2);
}

TEST(CandyTargetGoals, EveryActiveSlotHasAnEntry) {
    CandyTarget t("");
    for (std::int64_t* goal :
         {&t.il_target_score, &t.il_target_jelly, &t.il_target_s0, &t.il_target_s1, &t.il_target_s2, &t.il_target_s3,
          &t.il_target_s4, &t.il_target_s5, &t.il_target_s6, &t.il_target_s7, &t.il_target_s8, &t.il_target_s12,
          &t.il_target_s13, &t.il_target_line, &t.il_target_bomb, &t.il_target_same, &t.il_target_line_line,
          &t.il_target_bomb_bomb, &t.il_target_bomb_line, &t.il_target_same_same, &t.il_target_same_line,
          &t.il_target_same_bomb, &t.il_target_stone_0, &t.il_target_stone_color, &t.il_target_stone_1,
          &t.il_target_stone_10, &t.il_target_stone_20, &t.il_target_movestone, &t.il_target_chocolate,
          &t.il_target_lock, &t.il_target_oil, &t.il_target_firefly, &t.il_target_hard_move_stone,
          &t.il_target_hardstone1, &t.il_target_bottle}) {
        *goal = 1;
    }
    for (int n = 1; n <= 9; ++n) t.il_target_collect[n] = 1;
    for (int n = 1; n <= 8; ++n) t.il_target_bigstone[n] = 1;
    // The 35 named goals, 9 collect goals and 8 big stones make 52. One of them, s8, has no entry,
    // which leaves 51.
    const auto entries = t.of_get_target_list();
    EXPECT_EQ(entries.size(), 51u) << "every slot but 11";
    std::vector<std::string> pictures;
    for (const auto& e : entries) pictures.push_back(e->str_image);
    EXPECT_EQ(pictures.front(), "target_score.png");
    // Spot checks of the order: score, jelly and s0 to s7 fill the places 0 to 9, and s12 follows
    // at 10 because s8 is left out.
    EXPECT_EQ(pictures[10], "target_f12.png");
    EXPECT_EQ(pictures[21], "target_stone1.png");
    EXPECT_EQ(pictures.back(), "target_bigstone_type8.png");
}

TEST(CandyTargetGoals, TheScoreGoalIsDroppedWhenAnotherGoalExists) {
    // The level start's steps on the goals record.
    auto start = [](CandyTarget& t) {
        t.targets = t.of_get_target_list();
        t.il_magic_used = 0;
        // The size has to be taken from a list that still includes the score, so the list is built
        // once to decide and once more after the goal is cleared. Setting the goal to 0 also takes
        // it out of is_passed.
        if (t.targets.size() >= 2 && t.il_target_score >= 1) {
            t.il_target_score = 0;
            t.targets = t.of_get_target_list();
        }
    };
    CandyTarget both("[target_s2]30[target_s2][target_score]5000[target_score]");
    start(both);
    ASSERT_EQ(both.targets.size(), 1u);
    EXPECT_EQ(both.targets[0]->str_image, "target_f2.png");
    EXPECT_EQ(*both.targets[0]->target, 30);

    // A score goal on its own has to stay. Without it no goal would be active and the level would
    // count as passed from the start.
    CandyTarget alone("[target_score]5000[target_score]");
    start(alone);
    ASSERT_EQ(alone.targets.size(), 1u);
    EXPECT_EQ(alone.targets[0]->str_image, "target_score.png");
    EXPECT_FALSE(alone.is_passed());
    alone.il_score = 5000;
    EXPECT_TRUE(alone.is_passed());
    EXPECT_EQ(*alone.targets[0]->progress, 5000);
}

TEST(CandyTargetGoals, WhatIsLeftIsNeverNegative) {
    // The results come in slot order, so the score is first although its key is last.
    CandyTarget t("[target_s0]10[target_s0][target_lock]3[target_lock][target_oil]99999999999[target_oil]"
                  "[target_score]9223372036854775807[target_score]");
    t.il_real_s0 = 4;
    t.il_real_lock = 8;
    // INT64_MAX minus this value does not fit in 64 bits, so the subtraction itself must not be
    // done unguarded.
    t.il_score = -9000000000000000000;
    // The score and oil goals leave more than 32 bits can hold and stop at INT32_MAX. The red
    // pieces leave 10 - 4 = 6, and the locks 3 - 8 are held at 0.
    const std::vector<std::int32_t> expected = {INT32_MAX, 6, 0, INT32_MAX};
    EXPECT_EQ(t.of_cal_target_left_all(), expected);
    EXPECT_TRUE(CandyTarget("").of_cal_target_left_all().empty());
}

TEST(CandyTargetInit, GoalKeysAnywhereReadLikeAtol) {
    // Collects the odd number forms in one text: leading spaces, a sign, trailing letters, no
    // digits, an empty value and values beyond 64 bits. The s3 goal stands inside the screen block
    // and must still be found.
    const std::string text =
        "[row_count]5[row_count]\r\n[screen]\r\n[symbol]\r\n1,2\r\n[symbol]\r\n[target_s3]12[target_s3]\r\n"
        "[screen]\r\n[target_lock]  7x[target_lock][target_oil]abc[target_oil][target_bomb]-4[target_bomb]"
        "[target_line]+6[target_line][target_same][target_same][target_movestone]99999999999999999999"
        "[target_movestone][target_chocolate]-99999999999999999999[target_chocolate][target_jelly]5[target_jelly]"
        "[target_bigstone_type8]16[target_bigstone_type8][target_bigstone_type9]4[target_bigstone_type9]"
        "[target_firefly]8[target_firefly][target_bottle]2[target_bottle][target_hard_move_stone]1"
        "[target_hard_move_stone][target_stone_color]3[target_stone_color][target_s13] 4 [target_s13]";
    CandyTarget t(text);
    EXPECT_EQ(t.il_target_s3, 12);
    EXPECT_EQ(t.il_target_lock, 7);
    EXPECT_EQ(t.il_target_oil, 0);
    EXPECT_EQ(t.il_target_bomb, -4);
    EXPECT_EQ(t.il_target_line, 6);
    EXPECT_EQ(t.il_target_same, 0);
    // Values out of range stop at the nearest limit instead of wrapping.
    EXPECT_EQ(t.il_target_movestone, INT64_MAX);
    EXPECT_EQ(t.il_target_chocolate, INT64_MIN);
    EXPECT_EQ(t.il_target_jelly, 0) << "jelly is counted from the board";
    EXPECT_EQ(t.il_target_bigstone[8], 16);
    EXPECT_EQ(t.il_target_firefly, 8);
    EXPECT_EQ(t.il_target_bottle, 2);
    EXPECT_EQ(t.il_target_hard_move_stone, 1);
    EXPECT_EQ(t.il_target_stone_color, 3);
    EXPECT_EQ(t.il_target_s13, 4);
    EXPECT_EQ(t.il_target_s8, 0);

    // Starting values of a new target. The goal list stays empty until the caller fills it from
    // of_get_target_list.
    EXPECT_EQ(t.il_score, 0);
    EXPECT_EQ(t.il_stars, 0);
    EXPECT_EQ(t.il_score_best, 0);
    EXPECT_EQ(t.il_tap_count, 0);
    EXPECT_EQ(t.il_bonus_tool_score, 2000);
    EXPECT_EQ(t.il_magic_used, 0);
    EXPECT_TRUE(t.targets.empty());
}

TEST(CandyTargetInit, StarsOneAndTwoComeFromStarThree) {
    struct Case {
        const char* star3;
        std::int64_t s1, s2, s3;
    };
    // Stars 1 and 2 are 40 and 70 percent of star 3, cut off towards zero: 15 gives 6 and 10.5,
    // kept as 10, and -10 gives -4 and -7. In the last row the exact 40 percent would end in 322;
    // the expected 528 comes from calculating in double, which cannot hold every integer of that
    // size.
    const Case cases[] = {
        {"10000", 4000, 7000, 10000},
        {"15", 6, 10, 15},
        {"3", 1, 2, 3},
        {"", 0, 0, 0},
        {"-10", -4, -7, -10},
        {"99999999999999999999", 3689348814741910528, 6456360425798342656, INT64_MAX},
    };
    for (const auto& c : cases) {
        // The text always carries its own values 1 and 2 for the lower stars, which must be
        // overridden. For an empty star3 the key is left out altogether, and all three come out as
        // 0.
        const std::string text = "[target_score_star1]1[target_score_star1][target_score_star2]2[target_score_star2]" +
                                 std::string(*c.star3 ? "[target_score_star3]" + std::string(c.star3) + "[target_score_star3]" : "");
        CandyTarget t(text);
        EXPECT_EQ(t.il_score_star[0], c.s1) << c.star3;
        EXPECT_EQ(t.il_score_star[1], c.s2) << c.star3;
        EXPECT_EQ(t.il_score_star[2], c.s3) << c.star3;
    }
}

TEST(CandyTargetInit, ScoringModeComesFromTheConfiguration) {
    struct Case {
        const char* config;
        std::int64_t mode;
    };
    // Only a value of exactly 2 selects mode 2; anything else gives 1. The long number is 2^64 +
    // 2, which would turn into 2 if it wrapped around.
    const Case cases[] = {
        {"[game_score_type]2[game_score_type]", 2},
        {"[other]1[other]\r\n[game_score_type] 2\r\n[game_score_type]", 2},
        {"[game_score_type]3[game_score_type]", 1},
        {"[game_score_type]1[game_score_type]", 1},
        {"[game_score_type]0[game_score_type]", 1},
        {"[game_score_type]two[game_score_type]", 1},
        {"[game_score_type]18446744073709551618[game_score_type]", 1},
        {"", 1},
    };
    for (const auto& c : cases) {
        // The folder and its file must be in place before the target is built, because the
        // constructor reads the mode.
        AssetFolder assets;
        assets.write("config/zindo_config", c.config);
        EXPECT_EQ(CandyTarget("").il_score_type, c.mode) << c.config;
    }
    // A root without the configuration file gives the same mode as an empty file.
    AssetFolder no_file;
    EXPECT_EQ(CandyTarget("").il_score_type, 1);

    // Read again at each level start.
    AssetFolder changing;
    changing.write("config/zindo_config", "[game_score_type]2[game_score_type]");
    CandyTarget t("");
    EXPECT_EQ(t.il_score_type, 2);
    changing.write("config/zindo_config", "[game_score_type]1[game_score_type]");
    // of_init reads the file again on an existing target, so a changed mode takes effect without
    // building a new one.
    t.of_init("");
    EXPECT_EQ(t.il_score_type, 1);
}

TEST(CandyTargetInit, GoalsWrittenBackWithTheDerivedStars) {
    // The 999 given for star 1 must not come back: the written value is 4000, derived from star 3.
    CandyTarget t("[target_s1]5[target_s1][target_score_star1]999[target_score_star1]"
                  "[target_score_star3]10000[target_score_star3][target_firefly]4[target_firefly]"
                  "[target_oil]2[target_oil]");
    const std::string text = t.of_create_string();
    // Matching at position 0 pins the start of the text. Goals of 0 are written too.
    EXPECT_EQ(text.rfind("\r\n[target]\r\n[target_score]0[target_score]\r\n[target_s0]0[target_s0]\r\n", 0), 0u);
    EXPECT_NE(text.find("[target_s1]5[target_s1]\r\n"), std::string::npos);
    // s8 is written between s7 and s12, although it has no entry in the goal list.
    EXPECT_NE(text.find("[target_s7]0[target_s7]\r\n[target_s8]0[target_s8]\r\n[target_s12]0[target_s12]"),
              std::string::npos);
    EXPECT_NE(text.find("[target_score_star1]4000[target_score_star1]\r\n[target_score_star2]7000"),
              std::string::npos);
    EXPECT_EQ(text.find("target_firefly"), std::string::npos) << "not written";
    EXPECT_EQ(text.find("target_stone_color"), std::string::npos) << "not written";
    const std::string tail = "[target_oil]2[target_oil]\r\n\r\n[target]\r\n";
    // The sizes are unsigned, so a text shorter than the tail would make the subtraction below
    // wrap around.
    ASSERT_GE(text.size(), tail.size());
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
}

}  // namespace
