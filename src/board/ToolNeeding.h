#pragma once

#include <cstdint>
#include <vector>

#include "board/CellPoint.h"

namespace plat {
class Node;
}

// A queued special-piece action.
enum ToolDoingType : std::int32_t {
    DOING_NONE = 0,
    DOING_LINE_ROW = 1,
    DOING_LINE_COL = 2,
    DOING_LINE_CROSS = 3,
    DOING_BOMB = 4,
    DOING_BOMB_BIG = 5,
    DOING_BOMB_LINE_ROWS = 6,
    DOING_BOMB_LINE_COLS = 7,
    DOING_SAME = 8,
    DOING_SAME_LINE = 9,
    DOING_SAME_BOMB = 10,
    DOING_SAME_SAME = 11,
    DOING_FISH = 12,
    DOING_FISH_BOMB = 13,
    DOING_FISH_LINE = 14,
    DOING_FISH_SAME = 15,
    DOING_WHEEL = 16,
    DOING_WHEEL_LINE = 17,
    DOING_WHEEL_BOMB = 18,
    DOING_WHEEL_SAME = 19,
    DOING_WHEEL_FISH = 20,
    DOING_WHEEL_WHEEL = 21,
};

// One special-piece action waiting to be played and applied. Copies duplicate every list;
// the node pointers belong to the board view and are copied as they are.
struct ToolNeeding {
    explicit ToolNeeding(ToolDoingType type) : type(type) {}
    ToolNeeding(const ToolNeeding&) = default;
    ToolNeeding& operator=(const ToolNeeding&) = default;

    ToolDoingType type;
    // Centre of the action: the special piece's cell, or the combination's cell.
    CellPoint point;
    // For the whole-board same + same clear: the tapped cell and the partner cell.
    CellPoint point2;
    CellPoint point3;
    // Colour of the acting piece, for the effects.
    int color = -1;
    // Step of a multi-step action; bomb + line bands are queued with 2.
    int stage = 0;
    // Piece kind of the fish's cell, for fish actions.
    int fish_color = -1;
    // Fish targets asked for.
    int count = 1;
    std::vector<CellPoint> fish_points;
    // The fish sprites flying to the targets; not owned.
    std::vector<plat::Node*> fish_sprites;
    // Colour a same-colour action aims at, and the cells it works on.
    int same_color = -1;
    std::vector<CellPoint> same_aims;
    // Cells of the whole-board same + same clear.
    std::vector<CellPoint> aims2;
    // Side a wheel shot goes to, in the codes of CandyCell::wheel_direction; once the wheel
    // ending starts it holds the axis it shoots along: 1 the row, 2 the column.
    int wheel_direction = 0;
    // The board view's wheel effect; not owned.
    plat::Node* wheel_node = nullptr;
    // A line does not hit its own centre (its cell was taken by the wind).
    bool ib_skip_center = false;
};
