#pragma once

#include <cstdint>
#include <vector>

#include "platform/Pt.h"

// Flood fill over an int grid.
class PR {
public:
    // Marks the connected area of cells equal to the start cell: marks become 2 in the area,
    // 3 where the value differs, 0 where equal but unconnected. The area list gets each cell
    // (x the row, y the column) in marking order. Returns the area's size; 0, touching
    // nothing, when the start is off the grid or either matrix is smaller than rows x columns.
    static std::int64_t of_find_area(const std::vector<std::vector<int>>& grid, int row, int column,
                                     std::vector<std::vector<int>>& marks, int rows, int columns,
                                     std::vector<plat::Pt>& area);
};
