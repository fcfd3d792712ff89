// Conveyor road pictures: a straight piece or a turn on every road cell, turned to show the way
// pieces travel (from each cell to the previous one of its path).
#include <cstdlib>

#include "board/CandyScreen.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"

namespace {
bool adjacent(CellPoint a, CellPoint b) { return std::abs(a.row - b.row) + std::abs(a.col - b.col) == 1; }

// The cell on the other side of `centre`, continuing the line from `from` straight on.
CellPoint mirror(CellPoint from, CellPoint centre) {
    return CellPoint{2 * centre.row - from.row, 2 * centre.col - from.col, 0};
}

struct RoadPicture {
    const char* frame = nullptr;
    float rotation = 0;
};

// The picture of the road cell c between p and n, both its neighbours; none when p and n do not
// make a straight piece or a turn with c.
RoadPicture road_picture(CellPoint p, CellPoint c, CellPoint n) {
    if (!adjacent(p, c) || !adjacent(n, c)) return {};
    if (p.col == c.col && n.col == c.col) return {"map_road_bar.png", p.row < c.row ? 90.0f : -90.0f};
    if (p.row == c.row && n.row == c.row) return {"map_road_bar.png", p.col < c.col ? 180.0f : 0.0f};
    if (p.row == c.row) {
        const bool up = n.row > c.row;
        if (p.col < c.col) return {"map_road_angle.png", up ? 0.0f : -90.0f};
        return {"map_road_angle.png", up ? 90.0f : 180.0f};
    }
    const bool right = n.col > c.col;
    if (p.row < c.row) return {"map_road_angle.png", right ? 180.0f : -90.0f};
    return {"map_road_angle.png", right ? 90.0f : 0.0f};
}
}  // namespace

void PanelGame::of_create_map_road() {
    for (const std::vector<CellPoint>& path : g->screen->roads) {
        const std::size_t n = path.size();
        if (n < 2) continue;
        // The path closes on itself: the first cell's previous is the last, the last's next the first.
        for (std::size_t j = 0; j < n; ++j) {
            of_create_map_road_cell_new(path[(j + n - 1) % n], path[j], path[(j + 1) % n]);
        }
    }
}

void PanelGame::of_create_map_road_cell_new(CellPoint previous, CellPoint current, CellPoint next) {
    if (!g->screen->is_on_board(current.row, current.col)) return;
    // An open path's ends continue straight on.
    if (!adjacent(previous, current)) previous = mirror(next, current);
    if (!adjacent(next, current)) next = mirror(previous, current);
    const RoadPicture picture = road_picture(previous, current, next);
    if (picture.frame == nullptr) {
        plat::log("PanelGame", "road cell " + std::to_string(current.row) + "," + std::to_string(current.col) +
                                   " has no neighbour on its path; not drawn");
        return;
    }
    const plat::Pt at{(static_cast<float>(current.col) + 0.5f) * cell_height,
                      (static_cast<float>(current.row) + 0.5f) * cell_width};
    plat::Sprite* sprite = of_create_map_sprite(layer_road, picture.frame, {0.5f, 0.5f}, at, 2);
    sprite->set_rotation(picture.rotation);
}
