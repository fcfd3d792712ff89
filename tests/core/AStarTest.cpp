/*
 * Checks the grid search of AStar on square and hexagonal grids. Small cases fix the neighbour
 * lists, the tie order and the results at the edges, and random grids are compared with a separate
 * Dijkstra search. A path is a list of node pointers from the goal back to the start, both
 * included, and it is empty when there is no route. The nodes belong to the grid and are reused,
 * so repeated searches on one grid must not disturb each other.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <queue>
#include <type_traits>

#include "core/AStar.h"

namespace {

// Neighbour lists hold pointers to nodes, so a plain copy of a grid would still refer to the nodes
// of the first one.
static_assert(!std::is_copy_constructible_v<AStar> && !std::is_copy_assignable_v<AStar>);

using Cells = std::vector<std::pair<int, int>>;

Cells cells(const std::vector<AStarNode*>& nodes) {
    Cells out;
    for (auto* n : nodes) out.emplace_back(static_cast<int>(n->row), static_cast<int>(n->column));
    return out;
}

std::vector<std::vector<int>> open_grid(int rows, int cols) { return std::vector<std::vector<int>>(rows, std::vector<int>(cols, 0)); }

TEST(AStar, SquareKindsOnAnOpenGrid) {
    AStar four(3, 3, open_grid(3, 3), GRID_SQUARE_4);
    auto path = four.of_find(0, 0, 2, 2);
    // Four steps visit five cells. Several routes are equally short here, so only the ends are
    // checked; with diagonals there is one shortest route and it is compared whole.
    ASSERT_EQ(path.size(), 5u);
    EXPECT_EQ(cells(path).front(), std::make_pair(2, 2));
    EXPECT_EQ(cells(path).back(), std::make_pair(0, 0));

    AStar eight(3, 3, open_grid(3, 3), GRID_SQUARE_8);
    EXPECT_EQ(cells(eight.of_find(0, 0, 2, 2)), (Cells{{2, 2}, {1, 1}, {0, 0}}));
}

TEST(AStar, EdgeResults) {
    auto walls = open_grid(3, 3);
    walls[1][2] = walls[2][1] = 1;  // (2,2) walled off
    AStar grid(3, 3, walls, GRID_SQUARE_4);
    EXPECT_TRUE(grid.of_find(0, 0, 2, 2).empty());
    // A search from a cell to itself gives that one cell, not an empty path.
    EXPECT_EQ(cells(grid.of_find(1, 1, 1, 1)), (Cells{{1, 1}}));
    EXPECT_TRUE(grid.of_find(0, 0, 3, 0).empty());
    EXPECT_TRUE(grid.of_find(-1, 0, 0, 0).empty());
    EXPECT_TRUE(grid.of_find(0, 0, 1, 2).empty()) << "a blocked goal is never entered";
    EXPECT_EQ(grid.get(-1, 0), nullptr);
    // Blocking or freeing a cell outside the grid has to be harmless.
    grid.block(-1, 0);
    grid.free(0, 9);
    // A blocked start is still left.
    grid.block(0, 0);
    // Blocking is tested when a cell is entered, so it does not stop a search that begins there.
    EXPECT_EQ(grid.of_find(0, 0, 0, 1).size(), 2u);
}

// The order is part of the contract because ties expand in arrival order: right, left, next row,
// previous row, then the diagonals. Neighbours outside the grid are dropped without changing the
// order of the rest. The hex kinds differ in which rows reach one column further right: even rows
// for GRID_HEX_EVEN, as (0,0) touching (1,1) shows, and odd rows for GRID_HEX_ODD.
TEST(AStar, NeighbourLists) {
    struct Case {
        int kind, rows, cols, row, col;
        Cells expected;
    } cases[] = {
        {GRID_SQUARE_4, 3, 3, 1, 1, {{1, 2}, {1, 0}, {2, 1}, {0, 1}}},
        {GRID_SQUARE_8, 3, 3, 1, 1, {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}},
        {GRID_SQUARE_8, 3, 3, 0, 2, {{0, 1}, {1, 2}, {1, 1}}},
        {GRID_HEX_EVEN, 3, 3, 0, 0, {{0, 1}, {1, 0}, {1, 1}}},
        {GRID_HEX_EVEN, 3, 3, 1, 1, {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 0}, {0, 0}}},
        {GRID_HEX_ODD, 3, 3, 0, 0, {{0, 1}, {1, 0}}},
        {GRID_HEX_ODD, 3, 3, 1, 1, {{1, 2}, {1, 0}, {2, 1}, {0, 1}, {2, 2}, {0, 2}}},
    };
    for (const auto& c : cases) {
        AStar grid(c.rows, c.cols, open_grid(c.rows, c.cols), c.kind);
        EXPECT_EQ(cells(grid.get(c.row, c.col)->neighbours), c.expected) << "kind " << c.kind;
    }
}

TEST(AStar, HexNeighboursAreAboutOneCellApart) {
    for (int kind : {GRID_HEX_EVEN, GRID_HEX_ODD}) {
        AStar grid(4, 4, open_grid(4, 4), kind);
        for (int r = 0; r < 4; ++r) {
            for (int c = 0; c < 4; ++c) {
                // A step along the row and a slanted step to the next row must both measure 100,
                // or the search would favour one direction on a hex grid.
                for (auto* n : grid.get(r, c)->neighbours) EXPECT_NEAR(grid.get(r, c)->distance_to(*n), 100.0f, 0.01f);
            }
        }
    }
}

TEST(AStar, TiesExpandInArrivalOrder) {
    AStar grid(1, 3, open_grid(1, 3), GRID_SQUARE_4);
    std::vector<AStarNode*> open{grid.get(0, 2), grid.get(0, 0), grid.get(0, 1)};
    open[0]->total = 5;
    open[1]->total = 3;
    open[2]->total = 3;
    // Totals are 5, 3 and 3, so the first of the two equal nodes is taken. The call also closes
    // that node and removes it from the open list, leaving the others in order.
    EXPECT_EQ(grid.of_get_min_f(open), grid.get(0, 0));
    EXPECT_EQ(grid.get(0, 0)->state, NODE_CLOSED);
    EXPECT_EQ(cells(open), (Cells{{0, 2}, {0, 1}}));
    std::vector<AStarNode*> none;
    EXPECT_EQ(grid.of_get_min_f(none), nullptr);
}

// Cells the matrix does not cover are free, so a short matrix is accepted. A negative row count
// gives a grid without nodes, on which lookups and searches return nothing.
TEST(AStar, ShortAndNegativeMatrices) {
    AStar short_matrix(2, 3, {{0, 1}}, GRID_SQUARE_4);
    EXPECT_EQ(short_matrix.get(0, 1)->blocked, 1);
    EXPECT_EQ(short_matrix.get(0, 2)->blocked, 0);
    EXPECT_EQ(short_matrix.get(1, 0)->blocked, 0);
    AStar empty(-2, 3, {}, GRID_SQUARE_4);
    EXPECT_EQ(empty.get(0, 0), nullptr);
    EXPECT_TRUE(empty.of_find(0, 0, 0, 0).empty());
}

// Plain Dijkstra over the grid's own neighbour lists and distances.
float dijkstra(const AStar& grid, int r1, int c1, int r2, int c2) {
    // Infinity marks a cell not reached yet, and it is also the result when no route exists.
    std::vector<std::vector<float>> dist(grid.rows, std::vector<float>(grid.cols, std::numeric_limits<float>::infinity()));
    using Item = std::pair<float, AStarNode*>;
    // The standard queue puts the largest item on top, so the comparison is reversed to take the
    // nearest node first.
    auto cmp = [](const Item& a, const Item& b) { return a.first > b.first; };
    std::priority_queue<Item, std::vector<Item>, decltype(cmp)> queue(cmp);
    dist[r1][c1] = 0;
    queue.push({0, grid.get(r1, c1)});
    while (!queue.empty()) {
        auto [d, node] = queue.top();
        queue.pop();
        // A node is queued again whenever its distance improves, so older entries with a longer
        // distance are skipped here.
        if (d > dist[node->row][node->column]) continue;
        for (auto* n : node->neighbours) {
            // Tested on entry only, which lets a blocked start be left just as of_find does.
            if (n->blocked) continue;
            const float nd = d + node->distance_to(*n);
            if (nd < dist[n->row][n->column]) {
                dist[n->row][n->column] = nd;
                queue.push({nd, n});
            }
        }
    }
    return dist[r2][c2];
}

TEST(AStar, MatchesDijkstraOnRandomGrids) {
    for (int kind : {GRID_SQUARE_4, GRID_SQUARE_8, GRID_HEX_EVEN, GRID_HEX_ODD}) {
        for (unsigned seed = 1; seed <= 40; ++seed) {
            // A fixed seed for each grid makes a failure repeatable from the kind and seed in its
            // message.
            std::srand(seed * 31 + static_cast<unsigned>(kind));
            const int rows = 3 + std::rand() % 8;
            const int cols = 3 + std::rand() % 8;
            auto blocked = open_grid(rows, cols);
            for (auto& row : blocked) {
                // Blocks about one cell in four, so both reachable and unreachable goals turn up.
                for (int& v : row) v = std::rand() % 4 == 0;
            }
            AStar grid(rows, cols, blocked, kind);
            for (int trial = 0; trial < 3; ++trial) {
                const int r1 = std::rand() % rows, c1 = std::rand() % cols;
                const int r2 = std::rand() % rows, c2 = std::rand() % cols;
                if (trial == 2) grid.free(r2, c2);  // searches repeat on the same grid
                const auto path = grid.of_find(r1, c1, r2, c2);
                const float expected = dijkstra(grid, r1, c1, r2, c2);
                // Handled first because a cell reaches itself even when it is blocked, which the
                // next test would take for no route.
                if (r1 == r2 && c1 == c2) {
                    EXPECT_EQ(path.size(), 1u);
                    continue;
                }
                if (expected == std::numeric_limits<float>::infinity() || grid.get(r2, c2)->blocked) {
                    EXPECT_TRUE(path.empty());
                    continue;
                }
                // Has to stop the test, since front and back below are undefined on an empty path.
                ASSERT_FALSE(path.empty()) << "kind " << kind << " seed " << seed;
                EXPECT_EQ(path.front(), grid.get(r2, c2));
                EXPECT_EQ(path.back(), grid.get(r1, c1));
                float cost = 0;
                // Looks at each pair of neighbours in the path. The last node is the start, so it
                // is left out of the blocked test on purpose: a blocked start is allowed.
                for (std::size_t i = 0; i + 1 < path.size(); ++i) {
                    const auto& around = path[i]->neighbours;
                    EXPECT_NE(std::find(around.begin(), around.end(), path[i + 1]), around.end());
                    EXPECT_EQ(path[i]->blocked, 0);
                    cost += path[i]->distance_to(*path[i + 1]);
                }
                // Compares costs, not cells, because equally short routes may differ. The
                // tolerance covers float sums added up in a different order.
                EXPECT_NEAR(cost, expected, 0.05f) << "kind " << kind << " seed " << seed;
            }
        }
    }
}

}  // namespace
