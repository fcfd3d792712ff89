// A tap group's fill over the cells' tap colours without building the colour matrix.
#include "board/TapFill.h"

#include <climits>

#include "board/CandyScreen.h"

TapFill::TapFill(const CandyScreen& screen)
    : screen_(screen),
      rows_(screen.ii_rows),
      cols_(screen.ii_cols),
      fits_(fits(rows_, cols_)) {
    if (fits_) {
        for (int i = 0; i < rows_ * cols_; ++i) seen_[i] = 0;
    }
}

int TapFill::fill(int row, int col) {
    if (!fits_ || row < 0 || col < 0 || row >= rows_ || col >= cols_) return 0;
    if (fill_number_ == INT_MAX) {
        for (int i = 0; i < rows_ * cols_; ++i) seen_[i] = 0;
        fill_number_ = 0;
    }
    ++fill_number_;
    const int mark = fill_number_;
    const auto& cells = screen_.cells;
    const int value = tap_colour(*cells[row][col]);
    // A cell the fill may still take: of the group's colour and not visited yet.
    auto open = [&](int r, int c) { return seen_[r * cols_ + c] != mark && tap_colour(*cells[r][c]) == value; };

    // Depth first from the start, each visited cell pushing below, above, left and right, as
    // the shared fill does, so that the cells come in the same order.
    int count = 0;
    int top = 0;
    stack_[top++] = static_cast<std::int16_t>(row * cols_ + col);
    while (top > 0) {
        const int i = stack_[--top];
        if (seen_[i] == mark) continue;
        seen_[i] = mark;
        area_[count++] = static_cast<std::int16_t>(i);
        const int r = i / cols_;
        const int c = i % cols_;
        if (r - 1 >= 0 && open(r - 1, c)) stack_[top++] = static_cast<std::int16_t>(i - cols_);
        if (r + 1 < rows_ && open(r + 1, c)) stack_[top++] = static_cast<std::int16_t>(i + cols_);
        if (c - 1 >= 0 && open(r, c - 1)) stack_[top++] = static_cast<std::int16_t>(i - 1);
        if (c + 1 < cols_ && open(r, c + 1)) stack_[top++] = static_cast<std::int16_t>(i + 1);
    }
    return count;
}
