#pragma once

#include <vector>

#include "board/CellPoint.h"

class CandyScreen;

// The rules object of one board: the tap decision, combinations, clear dispatch and
// special-piece actions work through it on its board. Created and owned by the board.
class CandyScreenClear {
public:
    CandyScreenClear(int rows, int cols, CandyScreen* screen) : ii_rows(rows), ii_cols(cols), screen(screen) {}

    int ii_rows;
    int ii_cols;
    // The board the rules work on; not owned.
    CandyScreen* screen;
    // The two points of every clear call of the level, in order; the swap form places a new
    // special on the most recently moved cell.
    std::vector<CellPoint> move_points;
};
