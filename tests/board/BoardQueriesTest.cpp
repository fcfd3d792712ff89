/*
 * Pins the answers of the board's lookups: tap colours, colour matrices, group sizes, counts,
 * cells for new specials, booster targets and tutorial limits. Boards are written as text with the
 * top row first while cells are indexed from the bottom, so the last string is row 0 and lists in
 * scan order begin there. The tests then alter single fields through at() to reach the states they
 * need. Results that depend on rand() are compared as sets, or in order after the seed has been
 * fixed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "CellBuilder.h"
#include "ClearFixture.h"
#include "board/CandyScreen.h"
#include "core/PF.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;
using Points = std::set<std::pair<int, int>>;

// Drops the order and the third field of the points, so that lists drawn at random can be
// compared. Duplicates merge here, so a test that must rule them out checks the size of the list
// as well.
Points as_set(const std::vector<CellPoint>& points) {
    Points out;
    for (const CellPoint& p : points) out.insert({p.row, p.col});
    return out;
}

// One number per cell, top row first, joined by blanks.
Rows number_rows(const CandyScreen::Matrix<int>& m) {
    Rows out;
    // r is unsigned, so it is tested before it is lowered: four rows give 3, 2, 1, 0, and an empty
    // matrix gives no pass instead of wrapping round.
    for (auto r = m.size(); r-- > 0;) {
        std::string line;
        for (std::size_t c = 0; c < m[r].size(); ++c) line += (c > 0 ? " " : "") + std::to_string(m[r][c]);
        out.push_back(line);
    }
    return out;
}

// The answer is the colour of a piece, 8 for a special that nothing holds, and -1 for the rest. A
// lock or oil acts differently on the two: a locked piece of colour 3 still answers 3, but a
// locked bomb answers -1. Extras such as a timer bomb, an egg or luck leave the piece an ordinary
// colour and do not make it an 8.
TEST(BoardQueries, TapColourOfEveryKindOfCell) {
    const struct {
        const char* name;
        CandyCell cell;
        int colour;
    } cases[] = {
        {"empty", empty_cell(), -1},
        {"colour 3", piece(3), 3},
        {"locked colour", piece(3).lock(1), 3},
        {"oiled colour", piece(3).oil(2), 3},
        {"colour with five more seconds", piece(3).tool(TOOL_ADD_5_SECONDS), 3},
        {"colour with five more moves", piece(3).tool(TOOL_ADD_5_MOVES), 3},
        {"colour with a timer bomb", piece(3).tool(TOOL_TIMER_BOMB).timer(4), 3},
        {"colour with an egg", piece(3).tool(TOOL_EGG), 3},
        {"colour with luck", piece(3).tool(TOOL_LUCK), 3},
        {"row line", special(2, TOOL_LINE_ROW), 8},
        {"column line", special(2, TOOL_LINE_COL), 8},
        {"tool 3", special(2, TOOL_3), 8},
        {"bomb", special(2, TOOL_BOMB), 8},
        {"same-colour", special(2, TOOL_SAME), 8},
        {"fish", special(2, TOOL_FISH), 8},
        {"wheel", special(2, TOOL_WHEEL), 8},
        {"locked bomb", special(2, TOOL_BOMB).lock(1), -1},
        {"oiled fish", special(2, TOOL_FISH).oil(1), -1},
        {"wheel held by wind 1", special(2, TOOL_WHEEL).wind(1), -1},
        {"line held by wind 2", special(2, TOOL_LINE_ROW).wind(2), -1},
        {"stone", stone(STONE_PLAIN, 2), -1},
        {"chocolate", chocolate(1), -1},
        {"move stone", move_stone(MOVE_STONE, 1), -1},
        {"goods 12", goods(SYMBOL_GOODS_12), -1},
        {"goods 13", goods(SYMBOL_GOODS_13), -1},
    };
    auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
    for (const auto& c : cases) {
        // The whole cell is replaced, so nothing of the previous case is left in it.
        at(*b, 1, 1) = c.cell;
        EXPECT_EQ(b->of_get_tap_color(1, 1), c.colour) << c.name;
        // The matrix has to agree with the single-cell query for the same cell.
        EXPECT_EQ(b->of_get_color_matrix_2()[1][1], c.colour) << c.name;
    }
    // Rows -1 and 4 lie just outside a board with rows 0 to 3.
    EXPECT_EQ(b->of_get_tap_color(-1, 0), -1);
    EXPECT_EQ(b->of_get_tap_color(4, 0), -1);
}

// The three matrices differ in how they treat specials. The line piece 0- gives its colour 0 in
// the first, -1 in the second and 8 in the third; the colourless *S gives -1, -1 and 8. The timer
// bomb 1T gives 1 in each, since it is a coloured piece with an extra.
TEST(BoardQueries, ColourMatrices) {
    const auto b = make({"0- 1 s", ". 2B x", "*S 3 C", "# 1T j"});
    EXPECT_EQ(number_rows(b->of_get_color_matrix()), (Rows{"0 1 -1", "-1 2 -1", "-1 3 -1", "-1 1 -1"}));
    EXPECT_EQ(number_rows(b->of_get_color_matrix_without_tool()), (Rows{"-1 1 -1", "-1 -1 -1", "-1 3 -1", "-1 1 -1"}));
    EXPECT_EQ(number_rows(b->of_get_color_matrix_2()), (Rows{"8 1 -1", "-1 8 -1", "8 3 -1", "-1 1 -1"}));
}

TEST(BoardQueries, GroupSizes) {
    // The locked piece at the top counts in its group; empty cells, obstacles and specials
    // stay 0.
    const auto b = make({"0 0 1", "0 . s", "2 0B 1", "2 2 1"}, {{"lock", "010\n000\n000\n000"}});
    // A cell holds the size of its own group: the 0s at (3,0), (3,1) and (2,0) read 3 each, and
    // the 1 at the top right, with no equal neighbour, reads 1.
    EXPECT_EQ(number_rows(b->of_get_region_count_for_whole_screen()), (Rows{"3 3 1", "3 0 0", "3 0 2", "3 3 2"}));
}

TEST(BoardQueries, Counts) {
    auto b = make({"0 0 x", "0 x #", "2 0B 1", "2 2 1"});
    EXPECT_EQ(b->of_count_clearing(), 0);
    b->clear_records[0][0].of_add_reason(REASON_NORMAL);
    b->clear_records[3][2].of_add_reason(REASON_LINE);
    // A second reason on the same record adds nothing, because cells are counted: three reasons on
    // two cells give 2.
    b->clear_records[3][2].of_add_reason(REASON_BOMB);
    EXPECT_EQ(b->of_count_clearing(), 2);

    // Goods on a cell that is not playable do not count.
    at(*b, 2, 2).symbol = SYMBOL_GOODS_12;
    EXPECT_EQ(b->of_count_symbol(SYMBOL_GOODS_12), 2);
    // Specials count by their colour, so three plain 0s and the bomb 0B make 4.
    EXPECT_EQ(b->of_count_symbol(SYMBOL_COLOR_0), 4);
    EXPECT_EQ(b->of_count_symbol(SYMBOL_GOODS_13), 0);
    EXPECT_EQ(b->of_count_symbol(SYMBOL_EMPTY), 0);
}

TEST(BoardQueries, SpecialsLeftForTheFinale) {
    auto b = make({"0- 1 s", ". 2B x", "*S 3 C", "# 1T *W"});
    at(*b, 0, 2).lock_level = 0;
    // The timer bomb at (0,1) is not in the list, as it does not count as a special here.
    EXPECT_EQ(as_set(b->of_get_finish_succ_tool_active()), (Points{{3, 0}, {2, 1}, {1, 0}, {0, 2}}));
    // Oil on (2,1) and wind on (0,2) are each enough to take a special off the list.
    at(*b, 2, 1).oil_level = 1;
    at(*b, 0, 2).wind_state = 2;
    EXPECT_EQ(as_set(b->of_get_finish_succ_tool_active()), (Points{{3, 0}, {1, 0}}));
    at(*b, 3, 0).lock_level = 1;  // a locked special stays
    EXPECT_EQ(as_set(b->of_get_finish_succ_tool_active()), (Points{{1, 0}}));
    at(*b, 3, 0).lock_level = 0;
    // Scan order.
    const auto list = b->of_get_finish_succ_tool_active();
    // The scan starts at row 0, whose special is held by wind, so (1,0) comes first, ahead of
    // (3,0).
    EXPECT_EQ(list.front(), (CellPoint{1, 0, 0}));
}

TEST(BoardQueries, CellsForNewSpecials) {
    const Rows rows = {"0- 1 s", ". 2B x", "*S 3 C", "# 1T j"};
    auto b = make(rows);
    // The candidates are the coloured pieces that are not specials: the 1 at the top, the 3 and
    // the timer bomb 1T. The level start's list, checked further down, adds the empty cell (2,0).
    const Points finish = {{3, 1}, {1, 1}, {0, 1}};
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        const auto all = b->of_get_finish_succ_tool_create(5);
        // Asked for five with three candidates, the method returns three. The size check catches a
        // cell drawn twice, which the set would hide.
        EXPECT_EQ(all.size(), 3u);
        EXPECT_EQ(as_set(all), finish);
        const auto two = b->of_get_finish_succ_tool_create(2);
        ASSERT_EQ(two.size(), 2u);
        EXPECT_NE(two[0], two[1]);
        for (const CellPoint& p : two) EXPECT_TRUE(finish.count({p.row, p.col})) << p.row << "," << p.col;
    }
    // All of them, in the order drawn: each pick rand() modulo the number left.
    bool reordered = false;
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::srand(seed);
        std::vector<CellPoint> left = {{0, 1, 0}, {1, 1, 0}, {3, 1, 0}};  // scan order
        std::vector<CellPoint> expected;
        // Replays the draw the method must make. With three cells left, a rand() of 7 takes index
        // 1, the cell (1,1), and the next number is taken modulo 2. Erasing keeps the rest in scan
        // order, on which the later indexes depend.
        while (!left.empty()) {
            const std::size_t at = static_cast<std::size_t>(std::rand()) % left.size();
            expected.push_back(left[at]);
            left.erase(left.begin() + static_cast<std::ptrdiff_t>(at));
        }
        // The replay has used up numbers of the sequence, so the seed is set again before each
        // call. An extra rand() inside the method would shift the picks and fail the comparison.
        std::srand(seed);
        EXPECT_EQ(b->of_get_finish_succ_tool_create(5), expected) << seed;
        // Asking for exactly as many cells as there are must draw in the same way as asking for
        // more.
        std::srand(seed);
        EXPECT_EQ(b->of_get_finish_succ_tool_create(3), expected) << seed;
        reordered = reordered || expected.front() != CellPoint{0, 1, 0};
    }
    // If each first pick were (0,1), the seeds would say little about whether the draw is random
    // at all.
    EXPECT_TRUE(reordered) << "twenty seeds all kept the scan order";
    EXPECT_TRUE(b->of_get_finish_succ_tool_create(0).empty());
    // A negative count gives an empty list, as zero does.
    EXPECT_TRUE(b->of_get_finish_succ_tool_create(-3).empty());
    EXPECT_EQ(as_set(b->of_get_start_game_tool_create(9)), (Points{{3, 1}, {2, 0}, {1, 1}, {0, 1}}));
    EXPECT_TRUE(b->of_get_start_game_tool_create(0).empty());

    // Held pieces take no special.
    at(*b, 3, 1).lock_level = 1;
    at(*b, 1, 1).oil_level = 1;
    at(*b, 0, 1).wind_state = 2;
    at(*b, 2, 0).wind_state = 1;
    // Lock, oil and both wind states each rule a cell out, and wind 1 does so for the empty cell
    // (2,0) too, so neither list has a candidate left.
    EXPECT_TRUE(b->of_get_finish_succ_tool_create(5).empty());
    EXPECT_TRUE(b->of_get_start_game_tool_create(5).empty());
}

// The marked region takes cells off the list when ib_help is set and no booster is being taught:
// (3,1) and (2,0) drop out, (1,1) and (0,1) remain. The third marked cell, (3,0), holds a line
// special and is no candidate in the other cases either.
TEST(BoardQueries, LevelStartKeepsTheTutorialRegion) {
    const struct {
        const char* name;
        bool help;
        const char* magic;
        Points expected;
    } cases[] = {
        {"no tutorial", false, "", {{3, 1}, {2, 0}, {1, 1}, {0, 1}}},
        {"tutorial", true, "", {{1, 1}, {0, 1}}},
        {"tutorial teaching a booster", true, "magic_hammer", {{3, 1}, {2, 0}, {1, 1}, {0, 1}}},
        {"booster without a tutorial", false, "magic_hammer", {{3, 1}, {2, 0}, {1, 1}, {0, 1}}},
    };
    for (const auto& c : cases) {
        auto b = make({"0- 1 s", ". 2B x", "*S 3 C", "# 1T j"});
        b->help_screen = PF::create_matrix(4, 3, 0);
        b->help_screen[3][1] = b->help_screen[2][0] = b->help_screen[3][0] = 1;
        b->ib_help = c.help;
        b->str_helping_magic = c.magic;
        for (unsigned seed = 1; seed <= 5; ++seed) {
            std::srand(seed);
            // Ten is more than the four candidates, so the seed can change just the order, which
            // the set ignores.
            EXPECT_EQ(as_set(b->of_get_start_game_tool_create(10)), c.expected) << c.name;
        }
    }
}

TEST(BoardQueries, BoosterTargets) {
    auto b = make({"b 0 0T", "0B b 1T", "*S 2 0-", "0 1 #"});
    // A plain piece with a stale count is not a timer bomb; a spent timer is not listed.
    at(*b, 0, 1).bomb_timer = 3;
    at(*b, 2, 2).bomb_timer = 0;
    // A bug without layers is gone; a colour-0 piece on a gap cell does not count.
    at(*b, 2, 1).move_stone_level = 0;
    at(*b, 0, 2).symbol = SYMBOL_COLOR_0;
    EXPECT_EQ(b->of_get_positions_bug(), (std::vector<CellPoint>{{3, 0, 0}}));
    EXPECT_EQ(b->of_get_positions_bombtimer(), (std::vector<CellPoint>{{3, 2, 0}}));
    EXPECT_EQ(b->of_get_positions_red(), (std::vector<CellPoint>{{0, 0, 0}, {1, 2, 0}, {2, 0, 0}, {3, 1, 0}, {3, 2, 0}}));
}

// With the tutorial on, a tap must pass two tests: the cell is marked in the region, if the region
// has marks, and it is among help_points, if there are points. Without the tutorial both are
// ignored and the booster's own points set the limit, an empty list meaning no limit.
TEST(BoardQueries, TutorialTapCheck) {
    const CellPoint cell{1, 1, 0};
    const CellPoint other{2, 2, 0};
    enum Region { none, here, elsewhere };
    const struct {
        const char* name;
        bool help;
        Region region;
        std::vector<CellPoint> points;
        const char* magic;
        std::vector<CellPoint> magic_points;
        bool allowed;
    } cases[] = {
        {"tutorial: region and point", true, here, {cell}, "", {}, true},
        {"tutorial: region, other point", true, here, {other}, "", {}, false},
        {"tutorial: point outside the region", true, elsewhere, {cell}, "", {}, false},
        {"tutorial: no region, point", true, none, {cell}, "", {}, true},
        {"tutorial: no region, other point", true, none, {other}, "", {}, false},
        {"tutorial: region, no points", true, here, {}, "", {}, true},
        {"tutorial: outside the region, no points", true, elsewhere, {}, "", {}, false},
        {"tutorial: neither region nor points", true, none, {}, "", {}, true},
        {"tutorial ignores the booster's points", true, here, {cell}, "magic_hammer", {other}, true},
        {"no tutorial, no booster", false, elsewhere, {other}, "", {}, true},
        {"no tutorial, booster at the cell", false, none, {}, "magic_hammer", {other, cell}, true},
        {"no tutorial, booster elsewhere", false, here, {cell}, "magic_hammer", {other}, false},
        {"no tutorial, booster without points", false, none, {}, "magic_hammer", {}, true},
    };
    for (const auto& c : cases) {
        auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
        b->help_screen = PF::create_matrix(4, 3, 0);
        // For none the matrix stays all zero, which stands for no region rather than for a region
        // that forbids every cell.
        if (c.region == here) b->help_screen[1][1] = b->help_screen[1][0] = 1;
        if (c.region == elsewhere) b->help_screen[2][2] = 1;
        b->ib_help = c.help;
        b->help_points = c.points;
        b->str_helping_magic = c.magic;
        b->helping_magic_points = c.magic_points;
        EXPECT_EQ(b->of_check_help_region_can_clicked(cell.row, cell.col), c.allowed) << c.name;
        // Taps off the board are refused even in the cases that set no limit; the columns run from
        // 0 to 2, so 3 is the first one outside.
        EXPECT_FALSE(b->of_check_help_region_can_clicked(-1, 1)) << c.name;
        EXPECT_FALSE(b->of_check_help_region_can_clicked(1, 3)) << c.name;
    }
}

// An entry is found by type and stage together: the band at stage 2 is not found when stage 1 is
// asked for. The second query looks for same-colour work anywhere in the list and accepts four
// types, among them DOING_FISH_SAME, but not DOING_SAME_SAME.
TEST(BoardQueries, QueueTests) {
    std::vector<ToolNeeding> list;
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing(list, DOING_LINE_ROW, 0));
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing_same(list));
    list.emplace_back(DOING_FISH_SAME);
    EXPECT_TRUE(CandyScreen::is_have_tool_need_doing_same(list));
    ToolNeeding band(DOING_BOMB_LINE_ROWS);
    band.stage = 2;
    list = {ToolNeeding(DOING_LINE_COL), band, ToolNeeding(DOING_FISH)};
    EXPECT_TRUE(CandyScreen::is_have_tool_need_doing(list, DOING_LINE_COL, 0));
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing(list, DOING_LINE_ROW, 0));
    EXPECT_TRUE(CandyScreen::is_have_tool_need_doing(list, DOING_BOMB_LINE_ROWS, 2));
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing(list, DOING_BOMB_LINE_ROWS, 1));
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing_same(list));
    for (ToolDoingType same : {DOING_SAME, DOING_SAME_LINE, DOING_SAME_BOMB}) {
        EXPECT_TRUE(CandyScreen::is_have_tool_need_doing_same({ToolNeeding(DOING_BOMB), ToolNeeding(same)})) << same;
    }
    EXPECT_FALSE(CandyScreen::is_have_tool_need_doing_same({ToolNeeding(DOING_SAME_SAME), ToolNeeding(DOING_FISH)}));
}

}  // namespace
