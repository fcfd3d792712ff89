#pragma once

#include <vector>

// A board position. Row 0 is the bottom row and row + 1 is up; column 0 is the leftmost one.
// (-1, -1, 0), the default, stands for no position.
struct CellPoint {
    int row = -1;
    int col = -1;
    // A value carried along with the position; 0 in every point the board engine makes.
    int extra = 0;

    // The four orthogonal neighbours: right, left, up, down. Positions off the board are
    // included; callers skip them.
    static std::vector<CellPoint> get_around(int row, int col) {
        return {CellPoint{row, col + 1, 0}, CellPoint{row, col - 1, 0}, CellPoint{row + 1, col, 0},
                CellPoint{row - 1, col, 0}};
    }

    friend bool operator==(const CellPoint&, const CellPoint&) = default;
};
