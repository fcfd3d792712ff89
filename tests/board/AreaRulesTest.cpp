/*
 * Checks which cells each clearing action marks, for what reason and with what effect delay. Each
 * test builds a small board from text with make, calls a method of b->clear, and compares marks,
 * clear_records or the cells themselves with the expected result. Boards and marks are written top
 * row first while CellPoint rows count from the bottom, so {0, 0, 0} is the first cell of the last
 * string. The early tests call the single actions directly; the QueuedActions tests reach them
 * through do_need_tool_clearing, which also adds the splash on neighbours.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "ClearFixture.h"
#include "board/CandyScreen.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;

// A 5 x 5 board of plain pieces that touch no obstacle.
const Rows plain5 = {"1 2 3 1 2", "3 1 2 3 1", "2 3 1 2 3", "1 2 3 1 2", "3 1 2 3 1"};

ToolNeeding action_at(ToolDoingType type, CellPoint at) {
    ToolNeeding t(type);
    t.point = at;
    return t;
}

// ---- Lines.

TEST(Lines, PassGoodsStopAfterAMovingObstacleAndMarkGaps) {
    // The first flag decides whether the centre itself is marked. From column 1 the run to the
    // right marks the gap # and then j, which ends it, so the 0 in column 4 stays clear.
    auto b = make({"1 2 3 1 2", "3 1 2 3 1", "x 0- # j 0", "1 2 3 1 2", "3 1 2 3 1"});
    EXPECT_EQ(b->clear->do_tool_line_row({2, 1, 0}, true, false), 1);
    EXPECT_EQ(marks(*b), (Rows{". . . . .", ". . . . .", ". 3 3 3 .", ". . . . .", ". . . . ."}));

    // Without the centre: upwards, j in row 3 is marked and shields row 4, while downwards x in
    // row 1 is passed unmarked and row 0 is still hit.
    auto c = make({"1 2 3 1 2", "3 j 2 3 1", "2 0| 1 2 3", "1 x 3 1 2", "3 1 2 3 1"});
    EXPECT_EQ(c->clear->do_tool_line_col({2, 1, 0}, false, false), 1);
    EXPECT_EQ(marks(*c), (Rows{". . . . .", ". 3 . . .", ". . . . .", ". . . . .", ". 3 . . ."}));

    EXPECT_EQ(c->clear->do_tool_line_row({-1, 0, 0}, true, false), 0);
    EXPECT_EQ(c->clear->do_tool_line_col({0, 5, 0}, true, false), 0);
}

// The slow delay is 0.1 s for each cell beyond the first, so distance 4 gives 0.3 s. The fast one
// is zero up to distance 3 and 0.02 s at distance 4.
TEST(Lines, BreakEffectsSpreadFromTheCentre) {
    // Distances 1 to 4 from a centre at column 0.
    const struct {
        bool slow;
        float delays[4];
    } cases[] = {{false, {0, 0, 0, 0.02f}}, {true, {0, 0.1f, 0.2f, 0.3f}}};
    for (const auto& c : cases) {
        auto b = make(plain5);
        // A cell already hit plainly plays at once, whatever the distance.
        b->clear_records[0][4].of_add_reason(REASON_NORMAL);
        b->clear->do_tool_line_row({2, 0, 0}, false, c.slow);
        b->clear->do_tool_line_row({0, 0, 0}, false, c.slow);
        for (int d = 1; d <= 4; ++d) EXPECT_NEAR(b->clear_records[2][d].effect_delay, c.delays[d - 1], 1e-5) << d;
        // The line still adds its reason to the cell hit before, but the delay stays 0 where row 2
        // has 0.02 or 0.3 at the same distance.
        EXPECT_EQ(b->clear_records[0][4].reasons, (std::vector<ClearReason>{REASON_NORMAL, REASON_LINE}));
        EXPECT_EQ(b->clear_records[0][4].effect_delay, 0.0f);
    }
}

// ---- Bombs.

TEST(Bombs, AreaCornersAndCellsTakenAlready) {
    auto b = make(plain5);
    // The small bomb covers 5 x 5 cells without the four corners and the centre: 25 - 4 - 1 = 20.
    EXPECT_EQ(b->clear->do_tool_bomb({2, 2, 0}, false), 1);
    EXPECT_EQ(marks(*b), (Rows{". 4 4 4 .", "4 4 4 4 4", "4 4 . 4 4", "4 4 4 4 4", ". 4 4 4 ."}));
    EXPECT_EQ(b->of_count_clearing(), 20);

    b = make(plain5);
    // The big bomb takes the corners as well, which makes 24 cells. Its delay is 0.1 s times the
    // straight-line distance, less 0.1 s: distance 2 gives 0.1, the corner at sqrt(8) about 0.183.
    EXPECT_EQ(b->clear->do_tool_bomb({2, 2, 0}, true), 1);
    EXPECT_EQ(b->of_count_clearing(), 24);
    EXPECT_NEAR(b->clear_records[4][2].effect_delay, 0.1f, 1e-5);
    EXPECT_NEAR(b->clear_records[4][4].effect_delay, 0.1f * std::sqrt(8.0f) - 0.1f, 1e-5);

    // At a corner, with a line through it first.
    b = make(plain5);
    // The line from column 4 leaves out its centre and marks columns 0 to 3 of row 0. The bomb
    // then skips those cells instead of adding a second reason, and marks the five that remain of
    // its area.
    b->clear->do_tool_line_row({0, 4, 0}, false, false);
    EXPECT_EQ(b->clear->do_tool_bomb({0, 0, 0}, false), 1);
    EXPECT_EQ(marks(*b), (Rows{". . . . .", ". . . . .", "4 4 . . .", "4 4 4 . .", "3 3 3 3 ."}));
    EXPECT_EQ(b->clear_records[0][1].reasons, (std::vector<ClearReason>{REASON_LINE}));

    // Far off the board: nothing, and no overflow.
    EXPECT_EQ(b->clear->do_tool_bomb({2147483647, -2147483647 - 1, 0}, true), 1);
    // Five bomb cells and four line cells from above. The bomb returns 1 although it marks
    // nothing, unlike a line, which returns 0 when its centre is off the board.
    EXPECT_EQ(b->of_count_clearing(), 9);
}

TEST(Bombs, BandsOfABombAndALine) {
    auto b = make(plain5);
    ToolNeeding rows = action_at(DOING_BOMB_LINE_ROWS, {2, 2, 0});
    // Three rows, the centre's and one on each side, run the full width; the centre column is left
    // out in all three.
    EXPECT_EQ(b->clear->do_tool_bomb_line(rows), 1);
    EXPECT_EQ(marks(*b), (Rows{". . . . .", "3 3 . 3 3", "3 3 . 3 3", "3 3 . 3 3", ". . . . ."}));
    // The slow step: two cells out, 0.1 s.
    EXPECT_NEAR(b->clear_records[2][0].effect_delay, 0.1f, 1e-5);

    b = make(plain5);
    ToolNeeding cols = action_at(DOING_BOMB_LINE_COLS, {2, 2, 0});
    EXPECT_EQ(b->clear->do_tool_bomb_line(cols), 1);
    EXPECT_EQ(marks(*b), (Rows{". 3 3 3 .", ". 3 3 3 .", ". . . . .", ". 3 3 3 .", ". 3 3 3 ."}));

    // Bands at the edge keep to the board.
    b = make(plain5);
    ToolNeeding edge = action_at(DOING_BOMB_LINE_ROWS, {0, 0, 0});
    // The band would be rows -1 to 1, of which only 0 and 1 exist; column 0 is left out as the
    // centre column.
    EXPECT_EQ(b->clear->do_tool_bomb_line(edge), 1);
    EXPECT_EQ(marks(*b), (Rows{". . . . .", ". . . . .", ". . . . .", ". 3 3 3 3", ". 3 3 3 3"}));

    for (ToolDoingType other : {DOING_LINE_ROW, DOING_BOMB, DOING_NONE}) {
        ToolNeeding t = action_at(other, {2, 2, 0});
        EXPECT_EQ(b->clear->do_tool_bomb_line(t), 0) << other;
    }
}

// ---- Same-colour aims.

ToolNeeding same_action(ToolDoingType type) {
    // The centre is the cell *S on the 4 x 4 boards that use this. The first two aims hold pieces
    // written 2; the other two lie off the board and must have no effect.
    ToolNeeding t = action_at(type, {1, 1, 0});
    t.same_color = 2;
    t.same_aims = {{0, 0, 0}, {2, 2, 0}, {-1, 0, 0}, {0, 5, 0}};
    return t;
}

// An aim is either hit at once, which shows as 7 in marks and leaves the cell as it was, or turned
// into an activated special and not marked by this call. For DOING_SAME_BOMB, ii_same_bomb_type
// picks between them: 0 and 1 hit, 2 makes armed bombs, 3 makes fired ones.
TEST(SameColourAims, EachKindOfAction) {
    const struct {
        const char* name;
        ToolDoingType type;
        int mode;
        Rows marks;
        int tool;
        int bomb_state;
        bool activated;
        bool fire_now;
    } cases[] = {
        {"same", DOING_SAME, 1, {". . . .", ". . 7 .", ". . . .", "7 . . ."}, 0, 0, false, false},
        {"same + bomb, mode 1", DOING_SAME_BOMB, 1, {". . . .", ". . 7 .", ". . . .", "7 . . ."}, 0, 0, false, false},
        {"same + bomb, mode 0", DOING_SAME_BOMB, 0, {". . . .", ". . 7 .", ". . . .", "7 . . ."}, 0, 0, false, false},
        {"same + bomb, mode 2", DOING_SAME_BOMB, 2, {". . . .", ". . . .", ". . . .", ". . . ."}, TOOL_BOMB,
         BOMB_ARMED, true, false},
        {"same + bomb, mode 3", DOING_SAME_BOMB, 3, {". . . .", ". . . .", ". . . .", ". . . ."}, TOOL_BOMB,
         BOMB_FIRED, true, false},
        {"fish + same", DOING_FISH_SAME, 1, {". . . .", ". . . .", ". . . .", ". . . ."}, TOOL_FISH, 0, true, true},
    };
    for (const auto& c : cases) {
        auto b = make({"1 3 1 3", "3 1 2 1", "1 *S 3 1", "2 3 1 3"});
        b->ii_same_bomb_type = c.mode;
        ToolNeeding t = same_action(c.type);
        EXPECT_EQ(b->clear->do_tool_same(t), 1) << c.name;
        EXPECT_EQ(marks(*b), c.marks) << c.name;
        for (const CellPoint& p : {CellPoint{0, 0, 0}, CellPoint{2, 2, 0}}) {
            const CandyCell& aim = at(*b, p.row, p.col);
            EXPECT_EQ(aim.tool, c.tool) << c.name;
            EXPECT_EQ(aim.bomb_state, c.bomb_state) << c.name;
            EXPECT_EQ(aim.ib_activated, c.activated) << c.name;
            EXPECT_EQ(aim.ib_fire_now, c.fire_now) << c.name;
        }
        // Only the plain same-colour hit records the colour it aims at.
        const auto& symbols = b->clear_records[0][0].symbols;
        EXPECT_EQ(symbols, c.type == DOING_SAME ? std::vector<SymbolKind>{SYMBOL_COLOR_2} : std::vector<SymbolKind>{})
            << c.name;
    }
}

// Forty draws, two aims for each of 20 seeds, must produce both line directions. A choice stuck on
// one would leave seen with a single entry.
TEST(SameColourAims, LinesOfBothKindsAtRandom) {
    std::set<int> seen;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        auto b = make({"1 3 1 3", "3 1 2 1", "1 *S 3 1", "2 3 1 3"});
        // Seeded after make, so the draws for the aims don't depend on random numbers used to
        // build the board.
        std::srand(seed);
        ToolNeeding t = same_action(DOING_SAME_LINE);
        EXPECT_EQ(b->clear->do_tool_same(t), 1);
        EXPECT_EQ(b->of_count_clearing(), 0);
        for (const CellPoint& p : {CellPoint{0, 0, 0}, CellPoint{2, 2, 0}}) {
            const CandyCell& aim = at(*b, p.row, p.col);
            EXPECT_TRUE(aim.tool == TOOL_LINE_ROW || aim.tool == TOOL_LINE_COL) << aim.tool;
            EXPECT_TRUE(aim.ib_activated);
            EXPECT_FALSE(aim.ib_fire_now);
            seen.insert(aim.tool);
        }
    }
    EXPECT_EQ(seen.size(), 2u);
}

// The aims are valid here, so the zero comes from the type alone.
TEST(SameColourAims, OtherTypesDoNothing) {
    auto b = make({"1 3 1 3", "3 1 2 1", "1 *S 3 1", "2 3 1 3"});
    for (ToolDoingType other : {DOING_NONE, DOING_FISH, DOING_SAME_SAME, DOING_WHEEL_SAME}) {
        ToolNeeding t = same_action(other);
        EXPECT_EQ(b->clear->do_tool_same(t), 0) << other;
    }
    EXPECT_EQ(b->of_count_clearing(), 0);
    EXPECT_EQ(at(*b, 0, 0).tool, TOOL_NONE);
}

// ---- Fish.

TEST(FishHits, TargetsAndWhatFollows) {
    // The hit is the same for all three types. What differs is fish_follow on the struck cell,
    // which carries the type on for the bomb and line fish and stays DOING_NONE for the plain one.
    const struct {
        ToolDoingType type;
        ToolDoingType follow;
    } cases[] = {{DOING_FISH, DOING_NONE}, {DOING_FISH_BOMB, DOING_FISH_BOMB}, {DOING_FISH_LINE, DOING_FISH_LINE}};
    for (const auto& c : cases) {
        auto b = make({"1 3 1 3", "3 1 2 1", "1 0F 3 1", "2 3 1 3"});
        ToolNeeding t = action_at(c.type, {1, 1, 0});
        // Row 4 is one above the top of a four-row board and column -1 is left of it; both targets
        // are dropped and the other two still hit.
        t.fish_points = {{3, 0, 0}, {0, 2, 0}, {4, 0, 0}, {0, -1, 0}};
        EXPECT_EQ(b->clear->do_tool_fish(t), 1);
        EXPECT_EQ(marks(*b), (Rows{"A . . .", ". . . .", ". . . .", ". . A ."}));
        EXPECT_EQ(b->clear_records[3][0].fish_follow, c.follow);
        EXPECT_EQ(b->clear_records[0][2].fish_follow, c.follow);
    }
    auto b = make({"1 3 1 3", "3 1 2 1", "1 0F 3 1", "2 3 1 3"});
    for (ToolDoingType other : {DOING_NONE, DOING_FISH_SAME, DOING_WHEEL_FISH}) {
        ToolNeeding t = action_at(other, {1, 1, 0});
        t.fish_points = {{3, 0, 0}};
        EXPECT_EQ(b->clear->do_tool_fish(t), 0) << other;
    }
    EXPECT_EQ(b->of_count_clearing(), 0);
}

// ---- A booster's hit and the wind.

TEST(BoosterHit, OneCell) {
    // REASON_SPECIAL_HIT needs both the special hit and a block cell with layers left; the other
    // cells that can be hit get REASON_NORMAL. Wind hold 2, goods and a cell that is not playable
    // take no reason at all.
    const struct {
        const char* name;
        CandyCell cell;
        bool special_hit;
        std::vector<ClearReason> expected;
    } cases[] = {
        {"block cell, special hit", stone(STONE_BLOCK_21, 3), true, {REASON_SPECIAL_HIT}},
        {"block cell, plain hit", stone(STONE_BLOCK_21, 3), false, {REASON_NORMAL}},
        {"block cell without layers", stone(STONE_BLOCK_21, 0), true, {REASON_NORMAL}},
        {"piece, special hit", piece(2), true, {REASON_NORMAL}},
        {"chocolate", chocolate(1), false, {REASON_NORMAL}},
        {"empty cell", empty_cell(), false, {REASON_NORMAL}},
        {"wind hold 2", piece(2).wind(2), true, {}},
        {"goods", goods(SYMBOL_GOODS_13), false, {}},
        {"not playable", piece(2).map(0), false, {}},
    };
    for (const auto& c : cases) {
        auto b = make({"1 3 1", "3 1 2", "1 2 3", "2 3 1"});
        at(*b, 1, 1) = c.cell;
        b->clear->do_clear_cell_by_magic(1, 1, c.special_hit);
        EXPECT_EQ(b->clear_records[1][1].reasons, c.expected) << c.name;
    }
    auto b = make({"1 3 1", "3 1 2", "1 2 3", "2 3 1"});
    b->clear->do_clear_cell_by_magic(-1, 1, true);
    b->clear->do_clear_cell_by_magic(1, 3, false);
    EXPECT_EQ(b->of_count_clearing(), 0);
}

TEST(BoosterHit, WindReleasedAfterATap) {
    auto b = make({"1 3 1", "3 1 2", "1 2 3", "2 3 1"});
    at(*b, 0, 0).wind_state = 1;
    at(*b, 2, 2).wind_state = 2;
    // State 1 is released by the tap; a cell in state 2 keeps its value.
    EXPECT_EQ(b->clear->do_clear_wind(), 1);
    EXPECT_EQ(at(*b, 0, 0).wind_state, 0);
    EXPECT_EQ(at(*b, 2, 2).wind_state, 2);
}

// ---- Queued actions.

TEST(QueuedActions, EachTypeMarksItsCells) {
    // Each case gets the aims and the fish target, so a type that read a list not meant for it
    // would show extra marks. The last two expect no marks because their aims become specials
    // instead.
    const struct {
        const char* name;
        ToolDoingType type;
        bool skip_centre;
        Rows marks;
    } cases[] = {
        {"row line", DOING_LINE_ROW, false, {". . . . .", ". . . . .", "3 3 3 3 3", ". . . . .", ". . . . ."}},
        {"row line, centre taken by wind", DOING_LINE_ROW, true,
         {". . . . .", ". . . . .", "3 3 . 3 3", ". . . . .", ". . . . ."}},
        {"column line", DOING_LINE_COL, false, {". . 3 . .", ". . 3 . .", ". . 3 . .", ". . 3 . .", ". . 3 . ."}},
        {"bomb", DOING_BOMB, false, {". 4 4 4 .", "4 4 4 4 4", "4 4 . 4 4", "4 4 4 4 4", ". 4 4 4 ."}},
        {"big bomb", DOING_BOMB_BIG, false, {"6 6 6 6 6", "6 6 6 6 6", "6 6 . 6 6", "6 6 6 6 6", "6 6 6 6 6"}},
        {"bomb and line rows", DOING_BOMB_LINE_ROWS, false,
         {". . . . .", "3 3 . 3 3", "3 3 . 3 3", "3 3 . 3 3", ". . . . ."}},
        {"bomb and line columns", DOING_BOMB_LINE_COLS, false,
         {". 3 3 3 .", ". 3 3 3 .", ". . . . .", ". 3 3 3 .", ". 3 3 3 ."}},
        {"same-colour", DOING_SAME, false, {". . . . .", ". . . . .", ". . . . .", "7 . . . .", ". . . . 7"}},
        {"fish", DOING_FISH, false, {"A . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
        {"fish with bomb", DOING_FISH_BOMB, false, {"A . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
        {"fish with line", DOING_FISH_LINE, false, {"A . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
        {"same-colour lines", DOING_SAME_LINE, false, {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
        {"same-colour fish", DOING_FISH_SAME, false, {". . . . .", ". . . . .", ". . . . .", ". . . . .", ". . . . ."}},
    };
    for (const auto& c : cases) {
        auto b = make(plain5);
        ToolNeeding t = action_at(c.type, {2, 2, 0});
        t.ib_skip_center = c.skip_centre;
        // Both aims hold a 1 on this board, yet the same-colour action marks them: the hits follow
        // the list, not a search for colour 3.
        t.same_color = 3;
        t.same_aims = {{1, 0, 0}, {0, 4, 0}};
        t.fish_points = {{4, 0, 0}};
        EXPECT_EQ(b->clear->do_need_tool_clearing(t), 1) << c.name;
        EXPECT_EQ(marks(*b), c.marks) << c.name;
        EXPECT_EQ(b->clear->do_need_tool_ending(t), 1);
    }
}

TEST(QueuedActions, NothingButTheSplashForTheOthers) {
    // Marks from earlier steps still splash: the 0 in row 1 is marked by hand, and the chocolate
    // above it gains a mark, though none of these types hits the given aim or fish target.
    for (int type : {3, 11, 16, 17, 18, 19, 20, 21, 99, -4}) {
        // A piece marked before, next to chocolate.
        auto b = make({"1 2 3 1 2", "3 1 2 3 1", "2 3 C 2 3", "1 2 0 1 2", "3 1 2 3 1"});
        b->clear_records[1][2].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
        ToolNeeding t = action_at(static_cast<ToolDoingType>(type), {2, 2, 0});
        t.same_aims = {{0, 0, 0}};
        t.fish_points = {{0, 0, 0}};
        EXPECT_EQ(b->clear->do_need_tool_clearing(t), 1) << type;
        EXPECT_EQ(marks(*b), (Rows{". . . . .", ". . . . .", ". . 1 . .", ". . 1 . .", ". . . . ."})) << type;
    }
    auto b = make({"1 2 3 1 2", "3 1 2 3 1", "2 3 C 2 3", "1 2 0 1 2", "3 1 2 3 1"});
    b->clear_records[1][2].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    ToolNeeding none = action_at(DOING_NONE, {2, 2, 0});
    // DOING_NONE returns 0 without the splash, so the piece marked by hand stays the only one.
    EXPECT_EQ(b->clear->do_need_tool_clearing(none), 0);
    EXPECT_EQ(b->of_count_clearing(), 1);
}

TEST(QueuedActions, ALineSplashesWhatItClears) {
    // The chocolate sits in row 1, right below the line's centre. The line marks row 2 with 3 and
    // the splash puts a 1 on the chocolate; the plain pieces beside the line get nothing.
    auto b = make({"1 2 3 1 2", "3 1 2 3 1", "2 0- 3 1 2", "1 C 3 1 2", "3 1 2 3 1"});
    ToolNeeding t = action_at(DOING_LINE_ROW, {2, 1, 0});
    EXPECT_EQ(b->clear->do_need_tool_clearing(t), 1);
    EXPECT_EQ(marks(*b), (Rows{". . . . .", ". . . . .", "3 3 3 3 3", ". 1 . . .", ". . . . ."}));
}

}  // namespace
