// The board's node tree: root, layers, the piece layer's clipping node and stencil, particle
// batches, geometry and the per-cell tables.
#include <algorithm>
#include <type_traits>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "level/LayerGame.h"
#include "platform/ClippingNode.h"
#include "platform/Layer.h"
#include "platform/Log.h"
#include "platform/ParticleBatch.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
// Builds the node tree the board's sprites hang from, fills it with pieces and keeps their drawing
// order. of_init_back makes the root, derives cell size, piece scale and grid origin from the rows
// and columns, and then adds the layers; the layers read that geometry, so it has to be set before
// them. of_init_symbol replaces the per-cell tables with nulls and draws cell by cell, and
// of_reset_zorder reads some of the same tables to order sprites by row and column. Rows count
// upwards, so row 0 is at the bottom.
constexpr float board_side = 480;
constexpr float grid_side = 460;
constexpr float piece_picture = 128;
constexpr const char* root_picture = "pic/pic_480_480.png";
constexpr const char* layer_picture = "pic/pic_128.png";
constexpr const char* stencil_picture = "pic/white_rect.png";
constexpr const char* particle_texture = "tex/particle_tex.png";
// A one-layer bug is drawn over every other piece.
constexpr int bug_z = 5000;

template <class T>
void fill_nulls(PanelGame::Table<T>& table, int rows, int cols) {
    // Drops the old contents and leaves rows times cols null pointers; nodes the old entries
    // pointed to are not removed from the tree here. A negative count is taken as 0, since the
    // cast to size_t would turn it into a huge size.
    table.assign(static_cast<std::size_t>(std::max(rows, 0)),
                 std::vector<T>(static_cast<std::size_t>(std::max(cols, 0)), nullptr));
}

template <class T>
T* at(const PanelGame::Table<T*>& table, int r, int c) {
    if (r < 0 || static_cast<std::size_t>(r) >= table.size()) return nullptr;
    const auto& row = table[static_cast<std::size_t>(r)];
    if (c < 0 || static_cast<std::size_t>(c) >= row.size()) return nullptr;
    return row[static_cast<std::size_t>(c)];
}

void set_z(plat::Node* node, int z) {
    // Null is passed over because a cell may have no sprite of a kind. Comparing first means a
    // pass over an unchanged board sets nothing.
    if (node != nullptr && node->local_z_order() != z) node->set_local_z_order(z);
}
}  // namespace

void PanelGame::of_init_back() {
    const CandyScreen& screen = *g->screen;
    const float W = g->visible_size.width;
    const float H = g->visible_size.height;
    const float sx = g->scale_x;
    const float sy = g->scale_y;
    const float s = g->scale;

    // 1. The root: the 480-unit board picture spanning 480 sx screen units.
    plat::Sprite* root = plat::Sprite::create(root_picture);
    const plat::Extent picture = root->content_size();
    const float span = board_side * sx;
    // A picture with no width or height gets factor 1 on that axis instead of a division by zero.
    root->set_scale(picture.width > 0 ? span / picture.width : 1, picture.height > 0 ? span / picture.height : 1);
    board_node = root;
    if (layer_game != nullptr) layer_game->add_child(root, 1);

    // 2. Geometry: square cells over the longer side, the grid centred in the board.
    const int rows = screen.ii_rows;
    const int cols = screen.ii_cols;
    // The longer side fills the 460 units, and the 1 guards against an empty board. With 9 rows
    // and 7 columns a cell is 460 / 9 = 51.1 units, a piece is scaled by 51.1 / 128 = 0.4, and the
    // origin lies (480 - 7 * 51.1) / 2 = 61.1 across and (480 - 460) / 2 = 10 up.
    const float cell = grid_side / static_cast<float>(std::max({rows, cols, 1}));
    cell_width = cell_height = cell;
    piece_scale_x = piece_scale_y = cell / piece_picture;
    board_origin = {(board_side - static_cast<float>(cols) * cell) * 0.5f,
                    (board_side - static_cast<float>(rows) * cell) * 0.5f};

    // 3. Placement between the top bar and the bottom bar.
    const float A = H - 200 * s - 90 * sy - 56 * sx;
    // A is the height left between the two ends, and the board's centre sits in the middle of it.
    // With W = 640, H = 960 and all scales 1, A is 614 and the centre is at 146 + 307 = 453.
    board_position = {W * 0.5f, 56 * sx + 90 * sy + A * 0.5f};
    root->set_position(board_position);
    if (A <= 0) {
        // A landscape area: a scale of A or less would mirror the board.
        plat::log("PanelGame", "no height left for the board (" + std::to_string(A) + "); it keeps the width's scale");
    } else if (A < W) {
        // There is less height than width, so this replaces the scale set above, on both axes,
        // with sx shrunk by A / W.
        root->set_scale(A * sx / W);
    }

    // 4. to 6. Layers, the clipped piece layer, particle batches and the plain layer.
    layer_map = of_init_back_create_batch_new(layer_picture, 1, true);
    layer_road = of_init_back_create_batch_new(layer_picture, 3, true);
    layer_select = of_init_back_create_batch_new(layer_picture, 4, true);
    // Adds the piece layer at order 6, above the selection at 4 and below the top effects at 7,
    // inside a clipping node instead of directly on the root.
    of_init_symbol_clipper_batch();
    layer_effect_top = of_init_back_create_batch_new(layer_picture, 7, true);
    layer_top = of_init_back_create_batch_new(layer_picture, 10, true);

    particle_batch = plat::ParticleBatch::create(particle_texture);
    particle_batch->set_position(board_origin);
    root->add_child(particle_batch, 8);
    particle_batch_top = plat::ParticleBatch::create(particle_texture);
    particle_batch_top->set_position(board_origin);
    root->add_child(particle_batch_top, 9);
    layer_over = plat::make<plat::Layer>();
    layer_over->set_position(board_origin);
    root->add_child(layer_over, 8);
}

// The lower left anchor makes the layer's own zero fall on board_origin, so children can be placed
// by cell size alone. board_node and board_origin must be set before the call.
plat::Sprite* PanelGame::of_init_back_create_batch_new(const std::string&, int z, bool) {
    plat::Sprite* layer = plat::Sprite::create(layer_picture);
    layer->set_anchor_point({0, 0});
    layer->set_position(board_origin);
    board_node->add_child(layer, z);
    return layer;
}

// Marks the cells where pieces may show, builds a stencil with one rectangle for each marked cell,
// and puts the piece layer inside the clipping node made from it.
void PanelGame::of_init_symbol_clipper_batch() {
    const CandyScreen& screen = *g->screen;
    const int rows = screen.ii_rows;
    const int cols = screen.ii_cols;

    // Pieces show on playable cells and one cell above or below them, except above a spawner
    // and beyond a portal's ends, where entering pieces come into view from behind the edge.
    std::vector<std::vector<char>> open(static_cast<std::size_t>(rows), std::vector<char>(static_cast<std::size_t>(cols), 0));
    auto cell_at = [&](int r, int c) -> const CandyCell* {
        return screen.is_on_board(r, c) ? screen.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : nullptr;
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const CandyCell* cell = cell_at(r, c);
            // A cell that is not playable opens nothing itself, but a playable neighbour above or
            // below can still open it.
            if (cell == nullptr || cell->map_state != 1) continue;
            open[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = 1;
            // The cell at r - 1 lies right above the one at r - 2. With a spawner in row 2 and a
            // hole in row 3, the playable cell in row 4 must not open row 3, or pieces entering
            // row 2 would show before crossing its upper edge. Row 2 itself leaves row 3 shut
            // through the ib_new test below.
            const CandyCell* two_below = cell_at(r - 2, c);
            if (r > 0 && !cell->ib_from_target && (two_below == nullptr || !two_below->ib_new)) {
                open[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c)] = 1;
            }
            if (r < rows - 1 && !cell->ib_from_source && !cell->ib_new) {
                open[static_cast<std::size_t>(r + 1)][static_cast<std::size_t>(c)] = 1;
            }
        }
    }

    plat::Node* stencil = plat::make<plat::Node>();
    // Rectangles of one and a half cells stand one cell apart, so neighbours overlap by half a
    // cell and no gap cuts through a piece moving between two open cells.
    const plat::Box cut{{0, 0}, {1.5f * cell_width, 1.5f * cell_height}};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (!open[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]) continue;
            plat::Sprite* rect = plat::Sprite::create(stencil_picture);
            rect->set_texture_rect(cut);
            rect->set_position((static_cast<float>(c) + 0.5f) * cell_width, (static_cast<float>(r) + 0.5f) * cell_height);
            stencil->add_child(rect);
        }
    }

    plat::ClippingNode* clip = plat::ClippingNode::create(stencil);
    clip->set_content_size({cell_width * static_cast<float>(cols), cell_height * static_cast<float>(rows)});
    clip->set_anchor_point({0, 0});
    clip->set_position(board_origin);
    board_node->add_child(clip, 6);

    plat::Sprite* pieces = plat::Sprite::create(layer_picture);
    pieces->set_anchor_point({0, 0});
    // Zero here is the clipping node's corner, which is board_origin, so pieces use the same
    // coordinates as sprites on the other layers.
    pieces->set_position(0, 0);
    clip->add_child(pieces, 1);
    layer_symbol_clip = pieces;
}

void PanelGame::of_init_symbol_create_sp_matrix(Table<plat::Sprite*>& table) {
    fill_nulls(table, g->screen->ii_rows, g->screen->ii_cols);
}

void PanelGame::of_init_symbol_create_sp_matrix(Table<SpriteCandy*>& table) {
    fill_nulls(table, g->screen->ii_rows, g->screen->ii_cols);
}

void PanelGame::of_init_symbol() {
    // The tables get their size before the first cell is drawn, so no draw meets a table left from
    // an earlier board.
    of_init_symbol_create_sp_matrix(candy_sprites);
    of_init_symbol_create_sp_matrix(jelly_sprites);
    of_init_symbol_create_sp_matrix(lock_sprites);
    of_init_symbol_create_sp_matrix(oil_sprites);
    of_init_symbol_create_sp_matrix(wind_sprites);
    of_init_symbol_create_sp_matrix(wind_spin_sprites);
    fill_nulls(covering_nodes, g->screen->ii_rows, g->screen->ii_cols);
    fill_nulls(bigstone_nodes, g->screen->ii_rows, g->screen->ii_cols);
    for (int r = 0; r < g->screen->ii_rows; ++r) {
        for (int c = 0; c < g->screen->ii_cols; ++c) of_init_symbol_single(r, c);
    }
}

void PanelGame::of_reset_zorder() {
    step_trace::entry("of_reset_zorder");
    const CandyScreen& screen = *g->screen;
    // Called for every piece drawn: the tables' rows are looked up once a row, not once a cell.
    const auto row_of = [](const auto& table, int r) -> const auto& {
        using Row = std::remove_cvref_t<decltype(table[0])>;
        // row_of returns a reference, so the empty row handed out for a table shorter than the
        // board must outlive the call. cell_of then finds no entry in it and gives null, and set_z
        // passes over it.
        static const Row none;
        return static_cast<std::size_t>(r) < table.size() ? table[static_cast<std::size_t>(r)] : none;
    };
    const auto cell_of = [](const auto& row, int c) {
        return static_cast<std::size_t>(c) < row.size() ? row[static_cast<std::size_t>(c)] : nullptr;
    };
    for (int r = 0; r < screen.ii_rows; ++r) {
        const auto& cells = screen.cells[static_cast<std::size_t>(r)];
        const auto& candies = row_of(candy_sprites, r);
        const auto& oils = row_of(oil_sprites, r);
        const auto& locks = row_of(lock_sprites, r);
        for (int c = 0; c < screen.ii_cols; ++c) {
            // The steps of 100 and 3 leave room for oil or a lock at + 1: the piece at row 2,
            // column 5 gets 215, its lock 216 and the next piece 218. This holds up to column 32;
            // at column 33 a lock would reach the next row's first value.
            const int z = 100 * r + 3 * c;
            const CandyCell* cell = cells[static_cast<std::size_t>(c)];
            const bool bug = cell != nullptr && cell->symbol == SYMBOL_MOVE_STONE && cell->move_stone_type == MOVE_BUG &&
                             cell->move_stone_level == 1;
            // The piece alone is raised: oil or a lock in a bug's cell keeps the cell's own order,
            // and so does a bug of another level.
            set_z(cell_of(candies, c), bug ? bug_z : z);
            set_z(cell_of(oils, c), z + 1);
            set_z(cell_of(locks, c), z + 1);
        }
    }
}
