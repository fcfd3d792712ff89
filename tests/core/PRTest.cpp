/*
 * Checks the flood fill that collects connected equal cells of a grid, and the random choice of
 * distinct positions. Grids are written as text with the top row first, while row 0 of the matrix
 * is the bottom one. The fill reports its result three ways, as a count, a matrix of marks and a
 * list of cells, and the tests compare these with each other. The random tests seed std::rand
 * themselves, so their draws can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>

#include "core/PF.h"
#include "core/PR.h"

namespace {

using M = std::vector<std::vector<int>>;

// A grid written as text, top row first, one digit a cell.
M grid(const std::string& text) {
    // The first line sets the column count, so all lines should be equally long.
    auto lines = PF::spilt(text, "\n");
    return PF::parse_matrix(text, "", static_cast<int>(lines.size()), static_cast<int>(lines[0].size()), 0);
}

std::vector<std::pair<int, int>> cells(const std::vector<plat::Pt>& area) {
    std::vector<std::pair<int, int>> out;
    // In an area, x holds the row and y the column.
    for (auto p : area) out.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
    return out;
}

TEST(PRFindArea, MarksAndOrder) {
    // Rows from the top: row 2 "110", row 1 "010", row 0 "211".
    const M g = grid("110\n010\n211");
    auto marks = PF::create_matrix(3, 3, 7);
    // The stale point and the marks filled with 7 show that the fill clears both outputs itself.
    std::vector<plat::Pt> area{{9, 9}};
    EXPECT_EQ(PR::of_find_area(g, 1, 1, marks, 3, 3, area), 5);
    // From (1,1): pushed (0,1), (2,1); (2,1) first, then its left (2,0); then (0,1) and its right (0,2).
    EXPECT_EQ(cells(area), (std::vector<std::pair<int, int>>{{1, 1}, {2, 1}, {2, 0}, {0, 1}, {0, 2}}));
    // 2 marks a cell of the area, 3 a neighbour that was looked at and differs, and 0 a cell never
    // reached.
    EXPECT_EQ(marks, (M{{3, 2, 2}, {3, 2, 3}, {2, 2, 3}}));
}

TEST(PRFindArea, CornersDoNotJoinAndUnconnectedEqualCellsKeepZero) {
    const M g = grid("10\n01");
    auto marks = PF::create_matrix(2, 2, 7);
    std::vector<plat::Pt> area;
    EXPECT_EQ(PR::of_find_area(g, 0, 1, marks, 2, 2, area), 1);
    // The 1 at row 1, column 0 touches the start only at a corner. It is never visited and keeps
    // 0, while the two side neighbours get 3.
    EXPECT_EQ(marks, (M{{3, 2}, {0, 3}}));
    EXPECT_EQ(cells(area), (std::vector<std::pair<int, int>>{{0, 1}}));
}

TEST(PRFindArea, WholeGrid) {
    const M g = grid("555\n555\n555");
    auto marks = PF::create_matrix(3, 3, 0);
    std::vector<plat::Pt> area;
    EXPECT_EQ(PR::of_find_area(g, 1, 1, marks, 3, 3, area), 9);
    std::set<std::pair<int, int>> distinct;
    // A count of 9 could hide a cell listed twice; the set proves nine different ones.
    for (auto c : cells(area)) distinct.insert(c);
    EXPECT_EQ(distinct.size(), 9u);
}

TEST(PRFindArea, OffGridOrUndersizedTouchesNothing) {
    const M g = grid("11\n11");
    struct Case {
        const char* name;
        M grid, marks;
        int row, column;
    } cases[] = {
        {"row below", g, PF::create_matrix(2, 2, 7), -1, 0},
        {"column right", g, PF::create_matrix(2, 2, 7), 0, 2},
        {"row above", g, PF::create_matrix(2, 2, 7), 2, 0},
        {"short grid row", {{1, 1}, {1}}, PF::create_matrix(2, 2, 7), 0, 0},
        {"too few mark rows", g, PF::create_matrix(1, 2, 7), 0, 0},
        {"short mark row", g, {{7, 7}, {7}}, 0, 0},
    };
    for (auto& c : cases) {
        // A refused call returns 0 before it clears anything, so the marks keep their 7s and the
        // area its one old point.
        const M before = c.marks;
        std::vector<plat::Pt> area{{4, 4}};
        EXPECT_EQ(PR::of_find_area(c.grid, c.row, c.column, c.marks, 2, 2, area), 0) << c.name;
        EXPECT_EQ(c.marks, before) << c.name;
        EXPECT_EQ(area.size(), 1u) << c.name;
    }
}

TEST(PFRandPositions, AllOrDistinctDraws) {
    // When as many or more are asked for than exist, all positions come back in order, without
    // shuffling.
    EXPECT_EQ(PF::of_get_rand_postions(5, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(PF::of_get_rand_postions(3, 7), (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(PF::of_get_rand_postions(0, 3).empty());
    EXPECT_TRUE(PF::of_get_rand_postions(4, 0).empty());
    EXPECT_TRUE(PF::of_get_rand_postions(4, -1).empty());
    for (unsigned seed = 1; seed < 50; ++seed) {
        std::srand(seed);
        auto picks = PF::of_get_rand_postions(6, 3);
        ASSERT_EQ(picks.size(), 3u);
        EXPECT_EQ(std::set<int>(picks.begin(), picks.end()).size(), 3u);
        for (int p : picks) EXPECT_TRUE(p >= 0 && p < 6);
        // The same seed must give the same picks, so the choice depends on nothing but std::rand.
        std::srand(seed);
        EXPECT_EQ(PF::of_get_rand_postions(6, 3), picks);
    }
}

TEST(PFRandPositions, DrawsFromTheShrinkingPool) {
    std::srand(7);
    // Draws ahead the two numbers the function will get after the same seed is set again below.
    const int r1 = std::rand();
    const int r2 = std::rand();
    std::vector<int> pool{0, 1, 2, 3, 4};
    const int first = pool[static_cast<std::size_t>(r1) % 5];
    // The picked position leaves the pool and the rest keep their order. The next draw is
    // therefore taken modulo 4 instead of 5 and cannot repeat the first.
    pool.erase(std::find(pool.begin(), pool.end(), first));
    const int second = pool[static_cast<std::size_t>(r2) % 4];
    std::srand(7);
    EXPECT_EQ(PF::of_get_rand_postions(5, 2), (std::vector<int>{first, second}));
}

}  // namespace
