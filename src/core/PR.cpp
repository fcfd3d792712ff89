/*
 * Finds the connected cells of equal value around a start cell, going up, down, left and right but
 * not diagonally. The marks matrix steers the fill: it is first set for the whole grid, then cells
 * are taken from a stack and marked.
 */
#include "core/PR.h"

#include <utility>

namespace {
bool covers(const std::vector<std::vector<int>>& m, int rows, int columns) {
    if (m.size() < static_cast<std::size_t>(rows)) return false;
    for (int r = 0; r < rows; ++r) {
        if (m[static_cast<std::size_t>(r)].size() < static_cast<std::size_t>(columns)) return false;
    }
    return true;
}
}  // namespace

std::int64_t PR::of_find_area(const std::vector<std::vector<int>>& grid, int row, int column,
                              std::vector<std::vector<int>>& marks, int rows, int columns,
                              std::vector<plat::Pt>& area) {
    if (row < 0 || column < 0 || row >= rows || column >= columns) return 0;
    // Checked before the first write, since the loops below index without further tests.
    if (!covers(grid, rows, columns) || !covers(marks, rows, columns)) return 0;

    const int v = grid[row][column];
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) marks[r][c] = grid[r][c] == v ? 0 : 3;
    }
    area.clear();
    std::int64_t count = 0;
    std::vector<std::pair<int, int>> stack{{row, column}};
    while (!stack.empty()) {
        auto [r, c] = stack.back();
        stack.pop_back();
        // A cell can be pushed by several neighbours before it is taken; this test makes it count
        // once.
        if (marks[r][c] != 0) continue;
        marks[r][c] = 2;
        area.push_back(plat::Pt{static_cast<float>(r), static_cast<float>(c)});
        ++count;
        if (r - 1 >= 0 && marks[r - 1][c] == 0) stack.emplace_back(r - 1, c);
        if (r + 1 < rows && marks[r + 1][c] == 0) stack.emplace_back(r + 1, c);
        if (c - 1 >= 0 && marks[r][c - 1] == 0) stack.emplace_back(r, c - 1);
        if (c + 1 < columns && marks[r][c + 1] == 0) stack.emplace_back(r, c + 1);
    }
    return count;
}
