#pragma once

#include <memory>
#include <vector>

#include "core/AStarNode.h"

// Grid kinds: square with 4 or 8 neighbours, hexagonal with even or odd rows shifted half a
// cell towards higher columns.
enum AStarGridType : int {
    GRID_SQUARE_4 = 0,
    GRID_SQUARE_8 = 1,
    GRID_HEX_EVEN = 2,
    GRID_HEX_ODD = 3,
};

// Shortest paths between cells of a grid of free and blocked cells, by A* search. Owns its
// nodes; not copyable, since paths point into them.
class AStar {
public:
    // blocked[row][column] != 0 blocks a cell; cells the matrix lacks are free. Negative sizes
    // give an empty grid.
    AStar(int rows, int cols, const std::vector<std::vector<int>>& blocked, int kind);
    AStar(const AStar&) = delete;
    AStar& operator=(const AStar&) = delete;
    ~AStar() = default;

    // Goal first, start last; empty when a cell is off the grid or the goal is unreachable.
    std::vector<AStarNode*> of_find(int row1, int col1, int row2, int col2);

    bool is_valid(int row, int col) const;
    void block(int row, int col);
    void free(int row, int col);
    AStarNode* get(int row, int col) const;

    void of_set_position(AStarNode* node);
    void of_set_around(AStarNode* node);
    void of_find_reset_data(AStarNode* start, AStarNode* goal);
    // Takes the open node of smallest total (first on ties) out of the list and closes it.
    AStarNode* of_get_min_f(std::vector<AStarNode*>& open);
    float of_cal_h(AStarNode* node, AStarNode* goal);

    int kind;
    int rows;
    int cols;
    float cell_size = 100.0f;
    float hex_row_pitch = 86.6f;

private:
    std::vector<std::vector<std::unique_ptr<AStarNode>>> nodes_;
};
