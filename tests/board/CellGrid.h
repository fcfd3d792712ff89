#pragma once

#include <memory>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "LevelText.h"
#include "board/CandyScreen.h"

// A board drawn as rows of characters, top row first, one character per cell:
//   x  a gap (map 0)              f  a map value 5 (not playable, counts as a board cell)
//   .  an empty playable cell     0 to 7  a colour piece
//   S  a plain stone, 1 layer     C  chocolate, 1 layer; c  chocolate with no layers left
//   B  a climbing bug, 1 layer    b  a bug with 2 layers
//   L  a locked colour-0 piece    G  goods 12
//   M  a mushroom at 1 layer      m  a mushroom at 2 layers
//   K  a lotus at 1 layer
// Pie blocks are placed with put_pie.
// Cells are assigned whole, so nothing of the loader's drawing is left on them.
inline CandyCell grid_cell(char ch) {
    switch (ch) {
        case 'x':
            return empty_cell().map(0);
        case 'f':
            return empty_cell().map(5);
        case '.':
            return empty_cell();
        case 'S':
            return stone(STONE_PLAIN, 1);
        case 'C':
            return chocolate(1);
        case 'c':
            return chocolate(0);
        case 'B':
            return move_stone(MOVE_BUG, 1);
        case 'b':
            return move_stone(MOVE_BUG, 2);
        case 'L':
            return piece(0).lock(1);
        case 'G':
            return goods(SYMBOL_GOODS_12);
        case 'M':
            return stone(STONE_MUSHROOM, 1);
        case 'm':
            return stone(STONE_MUSHROOM, 2);
        case 'K':
            return stone(STONE_LOTUS, 1);
        default:
            return piece(ch - '0');
    }
}

inline std::unique_ptr<CandyScreen> grid_board(const std::vector<std::string>& rows_top_first) {
    const int rows = static_cast<int>(rows_top_first.size());
    const int cols = static_cast<int>(rows_top_first.front().size());
    auto b = board(rows, cols, {{"map", full_map(rows, cols)}});
    for (int r = 0; r < rows; ++r) {
        const std::string& line = rows_top_first[static_cast<std::size_t>(rows - 1 - r)];
        for (int c = 0; c < cols; ++c) *b->cells[r][c] = grid_cell(line[static_cast<std::size_t>(c)]);
    }
    return b;
}

// A 2 x 2 pie block with its anchor at (row, col), each cell at the given layers (anchor,
// above, diagonal, right).
inline void put_pie(CandyScreen& b, int row, int col, int anchor, int above, int diagonal, int right) {
    *b.cells[row][col] = stone(STONE_PIE_10, anchor);
    *b.cells[row + 1][col] = stone(STONE_PIE_11, above);
    *b.cells[row + 1][col + 1] = stone(STONE_PIE_12, diagonal);
    *b.cells[row][col + 1] = stone(STONE_PIE_13, right);
}

// Points as "row,col" joined by spaces.
inline std::string points(const std::vector<CellPoint>& list) {
    std::string out;
    for (const CellPoint& p : list) {
        if (!out.empty()) out += ' ';
        out += std::to_string(p.row) + "," + std::to_string(p.col);
    }
    return out;
}

inline std::string point(const CellPoint& p) { return points({p}); }
