#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

// Search state of one grid cell.
enum AStarNodeState : std::int64_t {
    NODE_NEW = 0,     // not yet met by the search
    NODE_OPEN = 1,    // in the open list
    NODE_CLOSED = 2,  // expanded
};

// One cell of an AStar grid with the search's bookkeeping. Neighbours and parent belong to
// the grid.
class AStarNode {
public:
    static constexpr float unset = 99999.0f;

    AStarNode(std::int64_t row, std::int64_t col, std::int64_t blocked)
        : row(row), column(col), blocked(blocked != 0 ? 1 : 0) {}

    std::int64_t row;
    std::int64_t column;
    float total = unset;     // f = cost + estimate
    float cost = unset;      // g, best known cost from the start
    float estimate = unset;  // h, estimate to the goal
    std::int64_t blocked;    // 1: the cell cannot be entered
    float x = 0;
    float y = 0;
    std::int64_t state = NODE_NEW;
    std::vector<AStarNode*> neighbours;
    AStarNode* parent = nullptr;

    void of_set_value(int value) { blocked = value != 0 ? 1 : 0; }

    void of_reset() {
        parent = nullptr;
        total = cost = estimate = unset;
        state = NODE_NEW;
    }

    // Distance between the two cells' centres.
    float distance_to(const AStarNode& other) const { return std::hypot(x - other.x, y - other.y); }

    float of_cal_g_by_parent(const AStarNode* from) const {
        return from == nullptr ? unset : from->cost + distance_to(*from);
    }

    void of_set_parent(AStarNode* from) {
        parent = from;
        cost = of_cal_g_by_parent(from);
        total = cost + estimate;
    }
};
