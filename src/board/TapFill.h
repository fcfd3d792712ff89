#pragma once

#include <cstdint>

#include "board/CandyCell.h"
#include "board/CellPoint.h"
#include "board/LevelFormat.h"

class CandyScreen;

// The tap colour of one cell: -1 for anything but pieces 0 to 8; 8 for a special 1 to 7 free
// of lock, oil and wind (-1 when held so); the piece kind otherwise.
inline int tap_colour(const CandyCell& c) {
    if (c.symbol < 0 || c.symbol > 8) return -1;
    if (c.tool < 1 || c.tool > 7) return c.symbol;
    return c.lock_level <= 0 && c.oil_level <= 0 && c.wind_state <= 0 ? 8 : -1;
}

// Tap groups read straight from the cells, on fixed arrays: the tap decision, the plain clear
// and the hint each ask for a group at every move, and a colour matrix with its marks would
// cost more than the group itself. The fill visits the cells of equal tap colour in the order
// of PR::of_find_area over the board's colour matrix (of_get_color_matrix_2). Boards larger
// than the level format allows are not read (fits() is false).
class TapFill {
public:
    static constexpr int capacity = level_format::max_rows * level_format::max_cols;

    explicit TapFill(const CandyScreen& screen);
    TapFill(const TapFill&) = delete;
    TapFill& operator=(const TapFill&) = delete;

    bool fits() const { return fits_; }
    // The fill was made for a board of that size.
    bool is_for(int rows, int cols) const { return rows == rows_ && cols == cols_; }
    static bool fits(int rows, int cols) {
        return rows > 0 && cols > 0 && rows <= level_format::max_rows && cols <= level_format::max_cols;
    }
    // The group around (row, col); its size, 0 off the board. Each fill starts afresh.
    int fill(int row, int col);
    // The i-th cell of the last fill, in fill order.
    CellPoint at(int i) const { return CellPoint{area_[i] / cols_, area_[i] % cols_, 0}; }

private:
    const CandyScreen& screen_;
    int rows_;
    int cols_;
    bool fits_;
    // Cells visited by the current fill hold its number.
    int fill_number_ = 0;
    int seen_[capacity];
    // A cell is pushed at most once by each of its four neighbours, and the start once.
    std::int16_t stack_[4 * capacity + 1];
    std::int16_t area_[capacity];
};
