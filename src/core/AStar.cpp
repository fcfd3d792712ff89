/*
 * Finds shortest paths on a grid by A* search over nodes linked to their neighbours. The
 * constructor creates the nodes, then gives each a position and its links; a search resets them,
 * grows an open list from the start and walks the parent pointers back from the goal. Search state
 * lives in the nodes themselves, so a grid runs one search at a time, and the next search
 * overwrites the costs and parents of the last.
 */
#include "core/AStar.h"

#include <algorithm>
#include <cmath>

AStar::AStar(int rows, int cols, const std::vector<std::vector<int>>& blocked, int kind)
    : kind(kind), rows(std::max(rows, 0)), cols(std::max(cols, 0)) {
    // One zero side empties both, so is_valid() rejects every cell and get() returns null.
    if (this->rows == 0 || this->cols == 0) this->rows = this->cols = 0;
    nodes_.resize(static_cast<std::size_t>(this->rows));
    for (int r = 0; r < this->rows; ++r) {
        auto& row = nodes_[static_cast<std::size_t>(r)];
        row.reserve(static_cast<std::size_t>(this->cols));
        for (int c = 0; c < this->cols; ++c) {
            int value = 0;
            if (static_cast<std::size_t>(r) < blocked.size() &&
                static_cast<std::size_t>(c) < blocked[static_cast<std::size_t>(r)].size()) {
                value = blocked[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            }
            row.push_back(std::make_unique<AStarNode>(r, c, value));
        }
    }
    // Linking needs a second pass: of_set_around() takes its neighbours from get(), which needs
    // their nodes to exist.
    for (auto& row : nodes_) {
        for (auto& node : row) {
            of_set_position(node.get());
            of_set_around(node.get());
        }
    }
}

bool AStar::is_valid(int row, int col) const { return row >= 0 && row < rows && col >= 0 && col < cols; }

AStarNode* AStar::get(int row, int col) const {
    if (!is_valid(row, col)) return nullptr;
    return nodes_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].get();
}

void AStar::block(int row, int col) {
    if (AStarNode* node = get(row, col)) node->of_set_value(1);
}

void AStar::free(int row, int col) {
    if (AStarNode* node = get(row, col)) node->of_set_value(0);
}

void AStar::of_set_position(AStarNode* node) {
    const float r = static_cast<float>(node->row);
    const float c = static_cast<float>(node->column);
    // Hex grids lay columns along x, square ones rows. With the default sizes GRID_HEX_EVEN puts
    // cell (0, 0) at (100, 50) and (1, 0) at (50, 136.6), about 100 apart, like two cells side by
    // side in a row.
    if (kind == GRID_HEX_EVEN || kind == GRID_HEX_ODD) {
        const bool odd = node->row % 2 != 0;
        const bool shifted = kind == GRID_HEX_EVEN ? !odd : odd;
        node->x = (c + 0.5f) * cell_size + (shifted ? cell_size / 2 : 0.0f);
        node->y = cell_size / 2 + hex_row_pitch * r;
    } else {
        node->x = (r + 0.5f) * cell_size;
        node->y = (c + 0.5f) * cell_size;
    }
}

void AStar::of_set_around(AStarNode* node) {
    const int r = static_cast<int>(node->row);
    const int c = static_cast<int>(node->column);
    // These four hold for every kind. In a hex grid a shifted row also touches column c + 1 of the
    // rows beside it, an unshifted one column c - 1. Blocked cells are linked too, since of_find()
    // tests them as it goes, so block() and free() need no relinking.
    std::vector<std::pair<int, int>> offsets{{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
    const bool odd = r % 2 != 0;
    if (kind == GRID_SQUARE_8) {
        offsets.insert(offsets.end(), {{-1, -1}, {-1, 1}, {1, 1}, {1, -1}});
    } else if (kind == GRID_HEX_EVEN) {
        if (odd) {
            offsets.insert(offsets.end(), {{1, -1}, {-1, -1}});
        } else {
            offsets.insert(offsets.end(), {{1, 1}, {-1, 1}});
        }
    } else if (kind == GRID_HEX_ODD) {
        if (odd) {
            offsets.insert(offsets.end(), {{1, 1}, {-1, 1}});
        } else {
            offsets.insert(offsets.end(), {{1, -1}, {-1, -1}});
        }
    }
    node->neighbours.clear();
    for (auto [dr, dc] : offsets) {
        if (AStarNode* n = get(r + dr, c + dc)) node->neighbours.push_back(n);
    }
}

float AStar::of_cal_h(AStarNode* node, AStarNode* goal) {
    const float dx = std::fabs(node->x - goal->x);
    const float dy = std::fabs(node->y - goal->y);
    float h = 0;
    switch (kind) {
        case GRID_SQUARE_4:
            h = dx + dy;
            break;
        case GRID_SQUARE_8: {
            const float lo = std::min(dx, dy);
            // Diagonal steps cover the shorter side and straight ones the rest: dx 300 and dy 100
            // give 200 + 141.4 = 341.4.
            h = std::max(dx, dy) - lo + std::sqrt(2 * lo * lo);
            break;
        }
        default:
            h = std::hypot(dx, dy);
            break;
    }
    node->estimate = h;
    return h;
}

void AStar::of_find_reset_data(AStarNode* /*start*/, AStarNode* goal) {
    for (auto& row : nodes_) {
        for (auto& node : row) {
            // Resetting comes first because it also wipes the estimate that of_cal_h() stores.
            node->of_reset();
            of_cal_h(node.get(), goal);
        }
    }
}

AStarNode* AStar::of_get_min_f(std::vector<AStarNode*>& open) {
    if (open.empty()) return nullptr;
    auto best = open.begin();
    for (auto it = open.begin() + 1; it != open.end(); ++it) {
        if ((*it)->total < (*best)->total) best = it;
    }
    AStarNode* node = *best;
    open.erase(best);
    node->state = NODE_CLOSED;
    return node;
}

std::vector<AStarNode*> AStar::of_find(int row1, int col1, int row2, int col2) {
    AStarNode* start = get(row1, col1);
    AStarNode* goal = get(row2, col2);
    if (start == nullptr || goal == nullptr) return {};
    if (start == goal) return {start};

    of_find_reset_data(start, goal);
    start->total = start->cost = start->estimate = 0;
    start->state = NODE_OPEN;
    std::vector<AStarNode*> open{start};
    while (AStarNode* current = of_get_min_f(open)) {
        if (current == goal) break;
        for (AStarNode* next : current->neighbours) {
            // Only cells being entered are tested, so a blocked start can still be left, while a
            // blocked goal is not reached from another cell.
            if (next->state == NODE_CLOSED || next->blocked != 0) continue;
            const float cost = current->cost + current->distance_to(*next);
            if (next->state == NODE_NEW) {
                next->of_set_parent(current);
                next->state = NODE_OPEN;
                open.push_back(next);
            } else if (cost < next->cost) {
                // The node is already in the open list; changing its total in place is enough, as
                // of_get_min_f() scans the whole list.
                next->of_set_parent(current);
            }
        }
    }
    // Start and goal differ here, so a goal without a parent was not reached.
    if (goal->parent == nullptr) return {};
    std::vector<AStarNode*> path;
    for (AStarNode* node = goal; node != nullptr; node = node->parent) path.push_back(node);
    return path;
}
