// The board's grid, drawn once from the level's position-bound cell data: cell pictures,
// outer and inner corners, border lines, walls, portal doors, cannons, exit markers and the
// chocolate fountain; and the developer file of cell centres.
#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"

namespace {
// Draws the fixed part of the board on layer_map, with walls and the front halves of doors on
// layer_effect_top, above the pieces. of_init_map copies cell size and scale from the board
// geometry, so of_init_back has to run first; it then visits each cell once. Holes contribute
// inner corners, and the other cells their picture, outline, walls and doors. The outline comes
// from tables of neighbour offsets tested with of_is_board_cell, for which a position off the grid
// is a hole.
constexpr const char* exit_movie = "vekt_effect_csb/effect_exit_out.csb";
constexpr const char* door_source_front = "vekt_effect_csb/effect_doors/effect_transmit_top_1.csb";
constexpr const char* door_source_back = "vekt_effect_csb/effect_doors/effect_transmit_top_0.csb";
constexpr const char* door_target_front = "vekt_effect_csb/effect_doors/effect_transmit_bottom_1.csb";
constexpr const char* door_target_back = "vekt_effect_csb/effect_doors/effect_transmit_bottom_0.csb";
constexpr const char* developer_file = "map_postion";

// The same range serves a cell's map_state, a column's top_half entry and a spawner's kinds. A
// playable cell (1) and the fountain (5) fall outside it.
bool is_cannon_value(int v) { return v >= 2 && v <= 4; }

// The picture shown inside a cannon for a spawner kind or a map value.
const char* cannon_picture(int v) {
    // The value 2 has no line of its own and gets the fruit picture, as does a value outside the
    // cannon range.
    if (v == 3) return "map_bomb.png";
    if (v == 4) return "map_move_stone.png";
    return "map_fruit12.png";
}

// One quarter-cell piece of the outline: picture, anchor, and the neighbours (row, col offsets)
// that decide it.
struct Corner {
    const char* picture;
    // Pins the picture's inner corner to the cell centre: {1, 0} is the picture's lower right
    // corner, so it covers the quarter up and left of the centre, matching dc -1 and dr +1.
    plat::Pt anchor;
    int side_dc;
    int side_dr;
};

// Outer corners need none of (r, c + dc), (r + dr, c + dc), (r + dr, c) on the board; inner
// corners need both (r, c + dc) and (r + dr, c).
constexpr Corner outer_corners[] = {
    {"map_bar_outer_0.png", {1, 0}, -1, +1},
    {"map_bar_outer_3.png", {1, 1}, -1, -1},
    {"map_bar_outer_2.png", {0, 1}, +1, -1},
    {"map_bar_outer_1.png", {0, 0}, +1, +1},
};
// Same anchors and offsets as the outer ones, but tested from a hole, to round the corner where
// two board cells meet beside it.
constexpr Corner inner_corners[] = {
    {"map_bar_inner_0.png", {1, 0}, -1, +1},
    {"map_bar_inner_3.png", {1, 1}, -1, -1},
    {"map_bar_inner_2.png", {0, 1}, +1, -1},
    {"map_bar_inner_1.png", {0, 0}, +1, +1},
};

// A half-edge of the border: drawn at the edge's midpoint (ex, ey in half cells from the
// centre) when the cell at `along` continues the board and neither `across` nor `diagonal` does.
struct Line {
    const char* picture;
    plat::Pt anchor;
    float ex;
    float ey;
    int along_dr, along_dc;
    int across_dr, across_dc;
    int diagonal_dr, diagonal_dc;
};
// Each side of a cell has two entries, one for each half of the edge. In the first, ex -1 picks
// the middle of the left edge and anchor {1, 0} lays the picture outside the cell, upwards from
// there; it needs the cell above on the board and the left and upper left ones off it.
constexpr Line border_lines[] = {
    {"map_bar_line_0.png", {1, 0}, -1, 0, +1, 0, 0, -1, +1, -1},
    {"map_bar_line_0.png", {1, 1}, -1, 0, -1, 0, 0, -1, -1, -1},
    {"map_bar_line_3.png", {1, 1}, 0, -1, 0, -1, -1, 0, -1, -1},
    {"map_bar_line_3.png", {0, 1}, 0, -1, 0, +1, -1, 0, -1, +1},
    {"map_bar_line_2.png", {0, 1}, +1, 0, -1, 0, 0, +1, -1, +1},
    {"map_bar_line_2.png", {0, 0}, +1, 0, +1, 0, 0, +1, +1, +1},
    {"map_bar_line_1.png", {0, 0}, 0, +1, 0, +1, +1, 0, +1, +1},
    {"map_bar_line_1.png", {1, 0}, 0, +1, 0, -1, +1, 0, +1, -1},
};

// Gives null off the grid, so callers can ask about the neighbours of edge cells without a range
// check.
const CandyCell* cell_at(const CandyScreen& screen, int r, int c) {
    return screen.is_on_board(r, c) ? screen.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : nullptr;
}

bool playable(const CandyScreen& screen, int r, int c) {
    const CandyCell* cell = cell_at(screen, r, c);
    return cell != nullptr && cell->map_state == 1;
}
}  // namespace

// Wider than playable(): cannons and the fountain count as board too, so the border runs around
// them as it does around playable cells.
bool PanelGame::of_is_board_cell(int row, int col) const {
    const CandyCell* cell = cell_at(*g->screen, row, col);
    return cell != nullptr && cell->map_state > 0;
}

plat::Sprite* PanelGame::of_create_map_sprite(plat::Node* layer, const std::string& frame, plat::Pt anchor,
                                              plat::Pt at, int z) {
    plat::Sprite* sprite = plat::Sprite::create_with_frame_name(frame);
    sprite->set_anchor_point(anchor);
    sprite->set_position(at);
    // The scale is cell size / 128, so a picture 128 units wide comes out exactly one cell wide.
    sprite->set_scale(scale_map_x, scale_map_y);
    layer->add_child(sprite, z);
    return sprite;
}

void PanelGame::of_init_map() {
    const CandyScreen& screen = *g->screen;
    map_cell_width = cell_width;
    map_cell_height = cell_height;
    scale_map_x = piece_scale_x;
    scale_map_y = piece_scale_y;
    if (const plat::SpriteFrame* frame = plat::SpriteFrameCache::shared().find("map_cell_1.png")) {
        // The filter belongs to the texture, so it reaches every frame cut from the same one.
        // Nearest sampling mixes in no neighbouring texels, which could show as lines between
        // adjoining cells.
        if (frame->texture) frame->texture->set_nearest(true);
    }

    // The developer text opens with four name = value lines. One line for each row follows, bottom
    // row first, with the x and y of each cell centre.
    std::string text = "map_cell_width = " + PF::tostring(map_cell_width) + "\nmap_cell_height = " +
                       PF::tostring(map_cell_height) + "\nscale_map_x = " + PF::tostring(scale_map_x) +
                       "\nscale_map_y = " + PF::tostring(scale_map_y) + "\n";
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            const float x = (static_cast<float>(c) + 0.5f) * map_cell_width;
            const float y = (static_cast<float>(r) + 0.5f) * map_cell_height;
            text += PF::tostring(x) + "\t" + PF::tostring(y) + "\t";
            // The pointer is followed unchecked, so a hole must still be a CandyCell with
            // map_state below 1, not a null.
            const CandyCell& cell = *screen.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            if (cell.map_state < 1) {
                of_create_map_inner(r, c, x, y, cell);
            } else {
                of_create_map_cell(r, c, x, y, cell);
                of_create_map_outer(r, c, x, y, cell);
                of_create_map_bar(r, c, x, y, cell);
                of_create_map_fence(r, c, x, y, cell);
                of_create_map_from(r, c, x, y, cell);
            }
        }
        text += "\n";
    }
    of_create_map_road();
    // A developer aid: a missing folder or a failed write changes nothing else.
    if (!PF::save_string(plat::Files::instance().developer_dir(), developer_file, text)) {
        plat::log("PanelGame", std::string("cell positions not written to ") + developer_file);
    }
}

void PanelGame::of_create_map_cell(int row, int col, float x, float y, CandyCell cell) {
    // The sum alternates between neighbours and gives a chequered floor: (0, 0) takes map_cell_2,
    // while (0, 1) and (1, 0) take map_cell_1.
    const bool even = (row + col) % 2 == 0;
    of_create_map_sprite(layer_map, even ? "map_cell_2.png" : "map_cell_1.png", {0.5f, 0.5f}, {x, y}, 1);

    const CandyTarget* goals = g->target;
    // Exit markers show only when one of these two goals is set; otherwise an ib_exit cell looks
    // like its neighbours.
    const bool goods_goal = goals != nullptr && (goals->il_target_s12 > 0 || goals->il_target_s13 > 0);
    if (goods_goal && cell.map_state == 1 && cell.ib_exit) {
        // 1 / 1.7 is about 0.59 of a cell, which puts the marker just beyond the lower edge at
        // 0.5.
        PUI::of_create_movie_by_csb_repeatforever(layer_map, exit_movie, x, y - map_cell_height / 1.7f, 2, scale_map_x);
    }
    if (cell.map_state == 5) {
        plat::Sprite* fountain = of_create_map_sprite(layer_map, "map_chocolate.png", {0.5f, 0.5f}, {x, y}, 2);
        plat::Sprite* twist = plat::Sprite::create_with_frame_name("map_chocolate_twist.png");
        const plat::Extent size = fountain->content_size();
        // As a child of the fountain, the twist is placed in the fountain picture's own units and
        // shares its scale.
        twist->set_position(size.width / 2, size.height / 2);
        fountain->add_child(twist);
        twist->run_action(plat::action::repeat_forever(plat::action::rotate_by(2, 360)));
    }
    // Two calls, because a top-row cell can be a cannon itself and also have one standing above
    // the grid.
    of_create_map_cell_canon(row, col, x, y, cell, false);
    of_create_map_cell_canon(row, col, x, y, cell, true);
}

void PanelGame::of_create_map_cell_canon(int row, int col, float x, float y, CandyCell cell, bool top) {
    const CandyScreen& screen = *g->screen;
    const CandyCell* source = nullptr;
    plat::Pt at{x, y};
    if (top) {
        // A cannon above the grid belongs to the top row and comes from the column's top_half
        // value; a list too short for the column means no cannon. The top cell is the one it
        // feeds, so that cell is the source.
        if (row != screen.ii_rows - 1 || col < 0 || static_cast<std::size_t>(col) >= screen.top_half.size() ||
            !is_cannon_value(screen.top_half[static_cast<std::size_t>(col)])) {
            return;
        }
        source = &cell;
        // One cell height, since the scale is the cell size / 128.
        at.y += 128 * scale_map_y;
    } else {
        if (!is_cannon_value(cell.map_state)) return;
        // A cannon on the grid feeds the cell below it. In row 0 there is none, so source is null
        // and both kinds stay 0.
        source = cell_at(screen, row - 1, col);
    }
    int a = 0;
    int b = 0;
    if (source != nullptr && source->ib_new) {
        a = source->new_type;
        b = source->new_type2;
    }

    plat::Sprite* cannon = of_create_map_sprite(layer_map, "map_canon.png", {0.5f, 0.5f}, at, 2);
    const plat::Extent size = cannon->content_size();
    auto inside = [&](int v, float fx, int z) {
        plat::Sprite* picture = plat::Sprite::create_with_frame_name(cannon_picture(v));
        picture->set_position(fx * size.width, 0.5f * size.height);
        cannon->add_child(picture, z);
    };
    // Two kinds share the cannon at 0.4 and 0.6 of its width, the first in front of the second. A
    // single first kind stands in the middle. Otherwise map_state picks the picture, so a cannon
    // cell of value 3 shows the bomb.
    if (is_cannon_value(a) && is_cannon_value(b)) {
        inside(a, 0.4f, -1);
        inside(b, 0.6f, -2);
    } else if (is_cannon_value(a)) {
        inside(a, 0.5f, -1);
    } else {
        inside(cell.map_state, 0.5f, -1);
    }
}

void PanelGame::of_create_map_outer(int row, int col, float x, float y, CandyCell) {
    for (const Corner& k : outer_corners) {
        // The diagonal counts because a board cell there makes the two holes beside it draw inner
        // corners, which an outer corner would cross. On a full rectangular board (0, 0) gets just
        // its lower left corner.
        if (!of_is_board_cell(row, col + k.side_dc) && !of_is_board_cell(row + k.side_dr, col + k.side_dc) &&
            !of_is_board_cell(row + k.side_dr, col)) {
            of_create_map_sprite(layer_map, k.picture, k.anchor, {x, y}, 1);
        }
    }
}

void PanelGame::of_create_map_inner(int row, int col, float x, float y, CandyCell) {
    for (const Corner& k : inner_corners) {
        // A hole at (2, 2) with board cells at (2, 1) and (3, 2) gets the upper left piece,
        // whatever lies on the diagonal.
        if (of_is_board_cell(row, col + k.side_dc) && of_is_board_cell(row + k.side_dr, col)) {
            of_create_map_sprite(layer_map, k.picture, k.anchor, {x, y}, 1);
        }
    }
}

void PanelGame::of_create_map_bar(int row, int col, float x, float y, CandyCell) {
    for (const Line& l : border_lines) {
        // A board cell on the diagonal drops this half, as the hole beside the cell draws an inner
        // corner there. Cell (3, 0) with (4, 0) on the board draws the upper half of its left
        // edge, because column -1 is off the grid.
        if (of_is_board_cell(row + l.along_dr, col + l.along_dc) &&
            !of_is_board_cell(row + l.across_dr, col + l.across_dc) &&
            !of_is_board_cell(row + l.diagonal_dr, col + l.diagonal_dc)) {
            const plat::Pt at{x + l.ex * map_cell_width / 2, y + l.ey * map_cell_height / 2};
            of_create_map_sprite(layer_map, l.picture, l.anchor, at, 1);
        }
    }
}

void PanelGame::of_create_map_fence(int row, int col, float x, float y, CandyCell cell) {
    if (cell.map_state != 1) return;
    const CandyScreen& screen = *g->screen;
    // A wall is marked on both of its cells and drawn once, from the left or the lower one.
    if (cell.ib_bar_right && playable(screen, row, col + 1)) {
        // Order -1 keeps walls under the door movies at 2 in this layer. A mark facing a hole, a
        // cannon or the grid's edge draws nothing.
        of_create_map_sprite(layer_effect_top, "map_bar_d0.png", {0.5f, 0.5f}, {x + map_cell_width / 2, y}, -1);
    }
    if (cell.ib_bar_up && playable(screen, row + 1, col)) {
        of_create_map_sprite(layer_effect_top, "map_bar_d1.png", {0.5f, 0.5f}, {x, y + map_cell_height / 2}, -1);
    }
}

void PanelGame::of_create_map_from(int, int, float x, float y, CandyCell cell) {
    // The front half of a door passes over the pieces, the back half under them.
    if (cell.ib_from_source) {
        // 0.55 of a cell up is just past the upper edge; the target's door goes 0.525 down, just
        // past the lower one. A cell that is both source and target gets both doors.
        const float dy = y + 1.1f * map_cell_height / 2;
        PUI::of_create_movie_by_csb_repeatforever(layer_effect_top, door_source_front, x, dy, 2, scale_map_x);
        PUI::of_create_movie_by_csb_repeatforever(layer_map, door_source_back, x, dy, 2, scale_map_x);
    }
    if (cell.ib_from_target) {
        const float dy = y - 1.05f * map_cell_height / 2;
        PUI::of_create_movie_by_csb_repeatforever(layer_effect_top, door_target_front, x, dy, 2, scale_map_x);
        PUI::of_create_movie_by_csb_repeatforever(layer_map, door_target_back, x, dy, 2, scale_map_x);
    }
}
