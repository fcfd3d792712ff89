/*
 * Exercises the choice of target cells on a small board: of_get_fish_positions for fish,
 * of_get_same_aims and the two colour draws for same-colour pieces, and is_at_fish_aims for cells
 * already aimed at. Most tests build a Fixture, change a few cells, seed std::rand and compare
 * points as text. Where one cell qualifies, several seeds must agree on it; where more do, the
 * answers over many seeds are gathered in a set that must equal the allowed one. Targets in
 * tool_needings block later picks, so an entry has to be pushed before the next lookup.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "LevelText.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "host/BoardText.h"

namespace {

// A 4 x 3 board of blue pieces (colour 1) with four colours, and its goals record.
struct Fixture {
    std::unique_ptr<CandyScreen> screen;
    // Owns the record that the screen refers to by plain pointer, so it must stay in place while
    // the screen is used.
    std::unique_ptr<CandyTarget> goals;

    explicit Fixture(const std::string& goal_keys = "") {
        // Every cell is playable and holds colour 1, so a goal for another colour or for an
        // obstacle has no match until a test puts one on the board.
        screen = board(4, 3, {{"map", full_map(4, 3)}, {"symbol", "1,1,1\n1,1,1\n1,1,1\n1,1,1"}});
        goals = std::make_unique<CandyTarget>(goal_keys);
        screen->target = goals.get();
    }
    CandyCell& at(int row, int col) { return *screen->cells[row][col]; }
    void put(int row, int col, const CandyCell& cell) {
        // The position-bound part stays as loaded.
        CandyCell::of_copy_dynamic(&cell, &at(row, col));
        // Jelly is assigned on its own, so that it reaches the cell whatever the call above leaves
        // out.
        at(row, col).jelly = cell.jelly;
    }
    std::string text() const { return board_text(*screen); }
};

// Gives "row,col" pairs in list order with a space between them. An empty list gives an empty
// string, and the third field is not shown.
std::string point_text(const std::vector<CellPoint>& points) {
    std::string out;
    for (const CellPoint& p : points) out += (out.empty() ? "" : " ") + std::to_string(p.row) + "," + std::to_string(p.col);
    return out;
}

// Passed for the two cells to leave out when there are none. It matches no cell of the board, so
// (0,0) stays available.
const CellPoint kNone{};

// One goal, the cells that set it up and the single cell that must be chosen. The goal keys are
// read when the Fixture is built, before setup runs, so setup can still change the goals record
// directly.
struct GoalCase {
    const char* name;
    const char* keys;
    std::function<void(Fixture&)> setup;
    const char* expected;
    // Has a default, so the cases that do not depend on the kind of fish leave it out; the two big
    // stone cases at the end name their own.
    ToolDoingType type = DOING_FISH;
};

// Every setup leaves one cell that serves the open goal, and many add a near miss beside it. With
// five seeds a random pick among the twelve cells would hardly land on the expected one each time.
TEST(FishTargets, TheOneOpenGoalCellIsTheTarget) {
    const GoalCase cases[] = {
        {"colour 0", "[target_s0]3[target_s0]", [](Fixture& f) { f.put(2, 1, piece(0)); }, "2,1"},
        {"jelly", "", [](Fixture& f) { f.goals->il_target_jelly = 1; f.at(0, 2).jelly = 1; }, "0,2"},
        {"line", "[target_line]1[target_line]", [](Fixture& f) { f.put(3, 0, special(1, TOOL_LINE_COL)); }, "3,0"},
        {"bomb", "[target_bomb]1[target_bomb]", [](Fixture& f) { f.put(1, 1, special(2, TOOL_BOMB)); }, "1,1"},
        {"same-colour", "[target_same]1[target_same]", [](Fixture& f) { f.put(1, 2, special(0, TOOL_SAME)); }, "1,2"},
        {"plain stone", "[target_stone_0]1[target_stone_0]", [](Fixture& f) { f.put(0, 0, stone(STONE_PLAIN, 1)); }, "0,0"},
        {"coloured stone", "[target_stone_color]1[target_stone_color]",
         [](Fixture& f) {
             // The near miss: the same stone without a colour does not serve the coloured stone
             // goal.
             f.put(0, 0, stone(STONE_PLAIN, 2));
             f.put(2, 2, stone(STONE_PLAIN, 2).stone_color(3));
         },
         "2,2"},
        {"oil stone", "[target_stone_1]1[target_stone_1]", [](Fixture& f) { f.put(3, 2, stone(STONE_OIL, 1)); }, "3,2"},
        {"hard stone", "[target_hardstone1]1[target_hardstone1]", [](Fixture& f) { f.put(2, 0, stone(STONE_HARD, 2)); },
         "2,0"},
        {"firefly", "[target_firefly]5[target_firefly]", [](Fixture& f) { f.put(1, 0, stone(STONE_FIREFLY, 3)); },
         "1,0"},
        {"move stone", "[target_movestone]1[target_movestone]",
         [](Fixture& f) { f.put(3, 1, move_stone(MOVE_STONE, 2)); }, "3,1"},
        {"hard move stone", "[target_hard_move_stone]1[target_hard_move_stone]",
         [](Fixture& f) { f.put(0, 1, move_stone(MOVE_HARD, 1)); }, "0,1"},
        {"full bottle", "[target_bottle]1[target_bottle]",
         [](Fixture& f) {
             // The near miss: a bottle that is not yet full is passed over for the one at (2,1).
             f.put(0, 1, bottle(2));
             f.put(2, 1, bottle(1, 3));
         },
         "2,1"},
        {"chocolate", "[target_chocolate]1[target_chocolate]", [](Fixture& f) { f.put(1, 1, chocolate(1)); }, "1,1"},
        {"lock", "[target_lock]1[target_lock]", [](Fixture& f) { f.put(2, 2, piece(1).lock(1)); }, "2,2"},
        {"oil", "[target_oil]1[target_oil]", [](Fixture& f) { f.put(0, 0, piece(1).oil(2)); }, "0,0"},
        {"collect 5", "",
         [](Fixture& f) {
             f.goals->il_target_collect[5] = 1;
             // Another collect type on the board must not count, as the goal was set for index 5
             // alone.
             f.at(3, 0).collect_type = 4;
             f.at(1, 2).collect_type = 5;
         },
         "1,2"},
        {"goods above in the column", "[target_s12]1[target_s12]",
         [](Fixture& f) {
             // The target is the cell under the goods, not the goods themselves: they are at (1,2)
             // and the fish goes to (0,2). The other goods at (3,0) belong to a different goal, so
             // the cells below them do not count.
             f.put(1, 2, goods(SYMBOL_GOODS_12));
             f.put(3, 0, goods(SYMBOL_GOODS_13));
         },
         "0,2"},
        {"goods on a linked cell", "[target_s13]1[target_s13]",
         [](Fixture& f) {
             f.put(0, 2, goods(SYMBOL_GOODS_13));
             // The cell is fed from (0,2), where the goods are, so it is the one to hit although
             // it is in another column. The second source, (9,9), is off the board and has to be
             // ignored.
             f.at(1, 0).from_points = {CellPoint{0, 2, 0}, CellPoint{9, 9, 0}};
         },
         "1,0"},
        {"pie block above its last layer", "[target_stone_10]1[target_stone_10]",
         [](Fixture& f) {
             // Three of the four quarters are at their last layer, which a hit does not advance,
             // so the one with two layers is left as the target.
             f.put(0, 0, stone(STONE_PIE_10, 1));
             f.put(1, 0, stone(STONE_PIE_11, 1));
             f.put(1, 1, stone(STONE_PIE_12, 2));
             f.put(0, 1, stone(STONE_PIE_13, 1));
         },
         "1,1"},
        {"coloured block above its last layer", "[target_stone_20]1[target_stone_20]",
         [](Fixture& f) {
             f.put(2, 1, stone(STONE_BLOCK_20, 1));
             f.put(3, 1, stone(STONE_BLOCK_21, 1));
             f.put(3, 2, stone(STONE_BLOCK_22, 1));
             // The quarter with four layers is the target, since its neighbours are down to one.
             f.put(2, 2, stone(STONE_BLOCK_23, 4));
         },
         "2,2"},
        {"big stone under a fish + bomb", "[target_bigstone_type3]9[target_bigstone_type3]",
         [](Fixture& f) {
             // The four cells belong to one stone, yet a fish that carries a bomb or a line must
             // go to the anchor. The next case moves the anchor to the opposite corner, so the
             // choice cannot rest on position.
             f.put(1, 1, bigstone_anchor(3, 9));
             f.put(1, 2, bigstone_part(3));
             f.put(2, 1, bigstone_part(3));
             f.put(2, 2, bigstone_part(3));
         },
         "1,1", DOING_FISH_BOMB},
        {"big stone under a fish + line", "[target_bigstone_type3]9[target_bigstone_type3]",
         [](Fixture& f) {
             f.put(1, 1, bigstone_part(3));
             f.put(1, 2, bigstone_part(3));
             f.put(2, 1, bigstone_part(3));
             f.put(2, 2, bigstone_anchor(3, 9));
         },
         "2,2", DOING_FISH_LINE},
    };
    for (const auto& c : cases) {
        for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
            // Built again for each seed, so nothing carries over from the previous pick.
            Fixture f(c.keys);
            c.setup(f);
            std::srand(seed);
            EXPECT_EQ(point_text(f.screen->of_get_fish_positions(kNone, kNone, 1, c.type)), c.expected)
                << c.name << "\n" << f.text();
        }
    }
}

// A plain fish, or no type given, may land on any cell of the stone. The types that set off a bomb
// or a line afterwards accept the anchor and refuse the other cell tried.
TEST(FishTargets, ABigStoneIsATargetOnEveryCellExceptUnderTheFollowUpFish) {
    auto setup = [](Fixture& f) {
        f.put(0, 0, bigstone_anchor(2, 9));
        f.put(0, 1, bigstone_part(2));
        f.put(1, 0, bigstone_part(2));
        f.put(1, 1, bigstone_part(2));
    };
    for (const ToolDoingType type : {DOING_FISH, DOING_NONE}) {
        // Sixty seeds are gathered because one call returns one point; all four cells have to turn
        // up, and no cell outside the stone may.
        std::set<std::string> seen;
        for (unsigned seed = 1; seed <= 60; ++seed) {
            Fixture f("[target_bigstone_type2]9[target_bigstone_type2]");
            setup(f);
            std::srand(seed);
            seen.insert(point_text(f.screen->of_get_fish_positions(kNone, kNone, 1, type)));
        }
        EXPECT_EQ(seen, (std::set<std::string>{"0,0", "0,1", "1,0", "1,1"})) << type;
    }
    Fixture f("[target_bigstone_type2]9[target_bigstone_type2]");
    setup(f);
    for (const ToolDoingType type : {DOING_FISH_BOMB, DOING_FISH_LINE}) {
        EXPECT_TRUE(f.screen->of_is_target_area(0, 0, f.at(0, 0), type));
        EXPECT_FALSE(f.screen->of_is_target_area(1, 1, f.at(1, 1), type));
    }
    // Index 2 is the stone's type. With 9 reached out of 9 the goal is closed, and even the anchor
    // stops being a target for a plain fish.
    f.goals->il_real_bigstone[2] = 9;
    EXPECT_FALSE(f.screen->of_is_target_area(0, 0, f.at(0, 0), DOING_FISH)) << "goal reached";
}

// The colour 0 and jelly goals are both open and each cell carries jelly, so these cells would
// qualify if their state did not rule them out.
TEST(FishTargets, CellsAHitCannotAdvanceAreNeverGoalCells) {
    struct Case {
        const char* name;
        CandyCell cell;
    };
    CandyCell bug = move_stone(MOVE_BUG, 1).jelly(1);
    const Case cases[] = {
        {"bug on jelly", bug},
        {"held by wind", piece(0).jelly(1).wind(2)},
        {"covered", piece(0).jelly(1).covered()},
        {"mushroom of one layer", stone(STONE_MUSHROOM, 1).jelly(1)},
        {"lotus not touched", stone(STONE_LOTUS, 2).jelly(1)},
        {"pie cell at its last layer", stone(STONE_PIE_10, 1).jelly(1)},
        {"block cell at its last layer", stone(STONE_BLOCK_22, 1).jelly(1)},
        {"pie cell above the last layer, no pie goal", stone(STONE_PIE_10, 3).jelly(1)},
    };
    for (const auto& c : cases) {
        Fixture f("[target_s0]5[target_s0]");
        f.goals->il_target_jelly = 3;
        // The cell is handed over directly and not put on the board. The board's own (1,1) is a
        // plain piece without jelly, so the answer must come from the argument.
        CandyCell cell = c.cell;
        EXPECT_FALSE(f.screen->of_is_target_area(1, 1, cell, DOING_FISH)) << c.name;
    }
    // The counterparts that are targets.
    Fixture f("");
    f.goals->il_target_jelly = 3;
    // Each differs from its refused twin in one point: the mushroom has two layers where the other
    // had one, and the lotus has been touched.
    CandyCell mushroom = stone(STONE_MUSHROOM, 2).jelly(1);
    CandyCell lotus = stone(STONE_LOTUS, 2).jelly(1).touched();
    EXPECT_TRUE(f.screen->of_is_target_area(1, 1, mushroom, DOING_FISH));
    EXPECT_TRUE(f.screen->of_is_target_area(1, 1, lotus, DOING_FISH));
}

TEST(FishTargets, WithoutAnOpenGoalAnyOtherCandidate) {
    // The colour goal is reached; a, b, unplayable, unclearable, held, goods and aimed-at cells
    // are never candidates.
    std::set<std::string> seen;
    // Of the 12 cells seven are ruled out: (0,0) and (1,1) as the given points, (0,1), (3,2),
    // (1,2) and (2,0) by their state, and (3,0) by the queued fish. The five left must all appear
    // over the 200 seeds.
    for (unsigned seed = 1; seed <= 200; ++seed) {
        Fixture f("[target_s0]1[target_s0]");
        // One of one is reached, so the colour 0 piece at (2,1) gets no preference and is a
        // candidate like the others.
        f.goals->il_real_s0 = 1;
        f.put(2, 1, piece(0));
        f.at(0, 1).map_state = 0;
        f.at(3, 2).ib_clearable = false;
        f.at(1, 2).wind_state = 1;
        f.put(2, 0, goods(SYMBOL_GOODS_12));
        ToolNeeding queued(DOING_FISH_LINE);
        queued.fish_points = {CellPoint{3, 0, 0}};
        f.screen->tool_needings.push_back(queued);
        // This entry has target points but is not a fish action, so (2,2) stays a candidate.
        ToolNeeding not_fish(DOING_SAME);
        not_fish.fish_points = {CellPoint{2, 2, 0}};
        f.screen->tool_needings.push_back(not_fish);
        std::srand(seed);
        // The third field of a given point plays no part: {1, 1, 7} still rules out (1,1). A count
        // of 5 is passed, yet one point comes back.
        const auto found = f.screen->of_get_fish_positions(CellPoint{0, 0, 0}, CellPoint{1, 1, 7}, 5, DOING_FISH);
        ASSERT_EQ(found.size(), 1u);
        seen.insert(point_text(found));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"0,2", "1,0", "2,1", "2,2", "3,1"}));
}

// Without a goals record the colour 0 piece at (2,1) is no goal cell, and a null target must lead
// to a random pick.
TEST(FishTargets, NoGoalsRecordGivesARandomCandidate) {
    std::set<std::string> seen;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        Fixture f("[target_s0]1[target_s0]");
        f.screen->target = nullptr;
        f.put(2, 1, piece(0));
        EXPECT_FALSE(f.screen->of_is_target_area(2, 1, f.at(2, 1), DOING_FISH));
        std::srand(seed);
        seen.insert(point_text(f.screen->of_get_fish_positions(kNone, kNone)));
    }
    // 4 x 3 = 12, so every cell of the board has been picked at least once.
    EXPECT_EQ(seen.size(), 12u);
}

TEST(FishTargets, NoCandidateGivesNothing) {
    Fixture f("[target_s1]1[target_s1]");
    for (auto& row : f.screen->cells) {
        // The whole board is colour 1 and the goal asks for colour 1, so being unclearable has to
        // outweigh being a goal cell. The result is an empty list, which callers must expect.
        for (CandyCell* c : row) c->ib_clearable = false;
    }
    EXPECT_TRUE(f.screen->of_get_fish_positions(kNone, kNone, 1, DOING_FISH).empty());
}

// Two goal cells and two fish: the second lookup must see the first fish in the queue and take the
// other cell, whichever was drawn first.
TEST(FishTargets, TwoQueuedFishNeverShareATarget) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        Fixture f("[target_s0]2[target_s0]");
        f.put(0, 2, piece(0));
        f.put(3, 1, piece(0));
        std::srand(seed);
        for (int i = 0; i < 2; ++i) {
            ToolNeeding fish(DOING_FISH);
            fish.fish_points = f.screen->of_get_fish_positions(CellPoint{1, 1, 0}, CellPoint{1, 1, 0}, 1, DOING_FISH);
            // Pushed before the next lookup, because a target is taken only once its entry is in
            // the queue.
            f.screen->tool_needings.push_back(fish);
        }
        const std::set<std::string> targets = {point_text(f.screen->tool_needings[0].fish_points),
                                               point_text(f.screen->tool_needings[1].fish_points)};
        EXPECT_EQ(targets, (std::set<std::string>{"0,2", "3,1"})) << seed;
        // A third one finds no goal cell left.
        const auto third = f.screen->of_get_fish_positions(kNone, kNone, 1, DOING_FISH);
        ASSERT_EQ(third.size(), 1u);
        // The goal is still open, but both of its cells are aimed at, so the third fish falls back
        // to some other cell.
        EXPECT_EQ(targets.count(point_text(third)), 0u);
    }
}

// A fish waiting in the queue blocks its own target like any other. To aim it again, its old
// points have to be cleared before the lookup, or the one goal cell is lost to it.
TEST(FishTargets, ARetargetedFishKeepsTheLastGoalCellOnceItsOwnTargetIsEmptied) {
    Fixture f("");
    f.goals->il_target_jelly = 1;
    f.at(2, 0).jelly = 1;
    ToolNeeding fish(DOING_FISH_BOMB);
    fish.point = CellPoint{0, 0, 0};
    fish.fish_points = {CellPoint{2, 0, 0}};
    f.screen->tool_needings.push_back(fish);
    // Refers into the vector, so nothing may be pushed while it is in use.
    ToolNeeding& queued = f.screen->tool_needings.back();

    std::srand(1);
    const auto kept_old = f.screen->of_get_fish_positions(queued.point, queued.point, queued.count, queued.type);
    EXPECT_NE(point_text(kept_old), "2,0") << "its own old target blocks the goal cell";

    // With the old target gone, (2,0) is the one open goal cell again, and ten seeds must all give
    // it.
    queued.fish_points.clear();
    for (unsigned seed = 1; seed <= 10; ++seed) {
        std::srand(seed);
        EXPECT_EQ(point_text(f.screen->of_get_fish_positions(queued.point, queued.point, queued.count, queued.type)),
                  "2,0");
    }
}

TEST(SameAims, EveryPlainPieceOfTheColourButTheTwoGivenCells) {
    // The first line is the top row, so the hole in the map is at (2,1) and the last line is row
    // 0. Colour 0 is on nine cells, the hole included.
    const auto b = board(4, 3, {{"map", "111\n101\n111\n111"}, {"symbol", "0,1,0\n0,0,2\n1,0,0\n0,0,1"}});
    // The line and the timer bomb drop out although they have colour 0, while the lock on (0,0)
    // does not keep it off the list.
    b->cells[1][1]->tool = TOOL_LINE_ROW;
    b->cells[3][2]->tool = TOOL_TIMER_BOMB;
    b->cells[0][0]->lock_level = 2;
    // Cells are listed by row from 0 up, then by column. (0,1) and (3,0) are missing here and
    // present on the next line, where no cell is left out.
    EXPECT_EQ(point_text(b->of_get_same_aims(0, CellPoint{0, 1, 0}, CellPoint{3, 0, 5})), "0,0 1,2 2,0") << board_text(*b);
    EXPECT_EQ(point_text(b->of_get_same_aims(0, kNone, kNone)), "0,0 0,1 1,2 2,0 3,0");
    EXPECT_EQ(point_text(b->of_get_same_aims(2, kNone, kNone)), "2,2");
    EXPECT_EQ(point_text(b->of_get_same_aims(3, kNone, kNone)), "");
    // These are not colours of a plain piece, so the list must be empty.
    for (int colour : {-1, 8, 9, 12, -100}) {
        EXPECT_TRUE(b->of_get_same_aims(colour, kNone, kNone).empty()) << colour;
    }
}

TEST(SameColours, ARandomNeighbourColourOrAColourInPlay) {
    // Around (1, 1): colour 1 right and left, colour 3 above, an obstacle below.
    const auto b = board(4, 3, {{"map", full_map(4, 3)}, {"symbol", "0,0,0\n2,3,2\n1,0,1\n0,9,0"}});
    int counts[6] = {};
    for (unsigned seed = 1; seed <= 600; ++seed) {
        std::srand(seed);
        const int colour = b->of_get_same_color_random(1, 1);
        // ASSERT keeps the index below within the six counters.
        ASSERT_TRUE(colour == 1 || colour == 3) << colour;
        ++counts[colour];
    }
    // Each neighbour counts once, so two of three hold colour 1: about 400 draws against 200. The
    // bound of one and a half times, here 300, leaves room for chance.
    EXPECT_GT(counts[1], counts[3] * 3 / 2) << "a colour on two neighbours is twice as likely";
    EXPECT_GT(counts[3], 100);

    // No coloured neighbour: a colour below the count, and every one of them.
    const auto lone = board(4, 3, {{"map", "111\n111\n101\n111"}, {"symbol", "0,0,0\n0,10,0\n9,0,9\n0,9,0"}}, 5);
    std::set<int> drawn;
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        drawn.insert(lone->of_get_same_color_random(1, 1));
        drawn.insert(lone->of_get_same_color_random(-1, 1));
        // The extreme coordinates have no neighbour on the board and must take the same fallback.
        drawn.insert(lone->of_get_same_color_random(INT_MAX, INT_MIN));
    }
    EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3, 4}));

    // Off the board, a neighbour on the board still counts.
    std::srand(1);
    // The one neighbour on the board is (0,0) with colour 0, so the answer does not depend on the
    // seed.
    EXPECT_EQ(lone->of_get_same_color_random(-1, 0), 0);
}

// A colour outside the range is replaced by a draw from all the colours in play, not from the
// neighbours: the pieces around (2,1) are all colour 1, yet 0 to 3 must all turn up.
TEST(SameColours, AFaceColourOutsideTheColoursInPlayIsRedrawnAndKept) {
    Fixture f;
    f.put(2, 1, special(0, TOOL_SAME));
    CandyCell& same = f.at(2, 1);
    // The Fixture has four colours, so 4 is the first value out of range and -1 the first below
    // it; the rest are far off on both sides.
    for (int face : {5, 4, -1, 7, INT_MAX, INT_MIN}) {
        std::set<int> drawn;
        for (unsigned seed = 1; seed <= 100; ++seed) {
            // Set again for each seed, because the call before has stored a valid colour in the
            // cell.
            same.tool_color = face;
            std::srand(seed);
            const int colour = f.screen->of_get_same_tool_color(same);
            EXPECT_EQ(colour, same.tool_color) << face;
            EXPECT_EQ(f.screen->of_get_same_tool_color(same), colour) << "kept";
            drawn.insert(colour);
        }
        EXPECT_EQ(drawn, (std::set<int>{0, 1, 2, 3})) << face;
    }
    // 0 and 3 are the two ends of the range and must be left as they are.
    for (int face : {0, 3}) {
        same.tool_color = face;
        std::srand(1);
        // Takes the first number after the seed as a reference. If the lookup drew anything, the
        // same seed would give a later number below.
        const int before = std::rand();
        std::srand(1);
        EXPECT_EQ(f.screen->of_get_same_tool_color(same), face);
        EXPECT_EQ(std::rand(), before) << "a colour in play draws nothing";
    }

    // The redrawn colour aims at pieces that are on the board.
    f.put(0, 0, piece(3));
    same.tool_color = 5;
    std::srand(4);
    const int colour = f.screen->of_get_same_tool_color(same);
    ASSERT_GE(colour, 0);
    ASSERT_LT(colour, 4);
    // Twelve cells less the same-colour piece at (2,1) and the colour 3 piece at (0,0) leave 10 of
    // colour 1. Colour 3 has its one piece; 0 and 2 are in play but not on the board, so they have
    // no aims.
    const std::size_t expected = colour == 1 ? 10u : colour == 3 ? 1u : 0u;
    EXPECT_EQ(f.screen->of_get_same_aims(colour, CellPoint{2, 1, 0}, kNone).size(), expected) << colour;
}

// All five types carry the same points, so the answer must follow from the type. The same-colour
// and wheel mixes are not counted as fish here.
TEST(FishAims, IsAtFishAimsReadsOnlyFishActions) {
    Fixture f;
    for (ToolDoingType type : {DOING_FISH, DOING_FISH_BOMB, DOING_FISH_LINE, DOING_FISH_SAME, DOING_WHEEL_FISH}) {
        f.screen->tool_needings.clear();
        ToolNeeding a(type);
        // The second point is off the board on purpose: the lookup compares points and does not
        // ask whether they are cells.
        a.fish_points = {CellPoint{2, 2, 0}, CellPoint{40, -3, 0}};
        f.screen->tool_needings.push_back(a);
        const bool fish = type == DOING_FISH || type == DOING_FISH_BOMB || type == DOING_FISH_LINE;
        EXPECT_EQ(f.screen->is_at_fish_aims(2, 2), fish) << type;
        EXPECT_EQ(f.screen->is_at_fish_aims(40, -3), fish) << type;
        EXPECT_FALSE(f.screen->is_at_fish_aims(2, 1)) << type;
    }
}

}  // namespace
