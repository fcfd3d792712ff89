// The layout nodes drawn over cells: the movies of 2 x 2 blocks and fireflies on their
// sprites, the wind over a held piece, a covering's frame with its goal and count, and a big
// stone's hit-point marks. A layout without a child looked up here loses that part, logged.
#include <string>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {
constexpr const char* pie_movie = "vekt_ui_csb/symbol/dangao/node_symbol_dangao_a.csb";
constexpr const char* block_movie = "vekt_ui_csb/symbol/dangao/node_symbol_dangao_b.csb";
constexpr const char* block_movie_name = "node_symbol_cakebomb_showing";
constexpr const char* firefly_movie = "vekt_ui_csb/symbol/node_firfly.csb";
constexpr const char* firefly_bottle = "vekt_ui_csb/symbol/node_firfly_bottle.csb";
constexpr const char* covering_layout = "vekt_ui_csb/symbol/node_covering.csb";
constexpr const char* bigstone_layout = "vekt_ui_csb/symbol/shitou/node_symbol_shitou_type";
// Pieces sit at 100 * row + 3 * col, so one at row 8, column 8 has z 824 and both wind sprites
// cover it. A piece flying into a special is raised by 10000 and can pass above the wind: from row
// 1, column 0 it has 10100.
constexpr int wind_z = 10003;
constexpr int wind_spin_z = 10004;
constexpr int fireflies = 9;
constexpr int bigstone_marks = 16;
// A covering frame without a size is taken as this square.
constexpr float covering_frame_side = 256;

// The named node under `root`; null, logged, when the layout lacks it.
plat::Node* child(plat::Node* root, const std::string& name, const char* layout) {
    plat::Node* found = PUI::of_find_by_name(root, name);
    if (found == nullptr) plat::log("PanelGame", std::string(layout) + " has no \"" + name + "\": that part is not drawn");
    return found;
}

const CandyCell* cell_at(const CandyScreen& screen, int r, int c) {
    return screen.is_on_board(r, c) ? screen.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] : nullptr;
}
}  // namespace

// Draws by stone_type: a block stone is shown through its anchor's shared movie, a firefly stone
// gets its own movie, and other types leave the sprite as it is. The guard also ends the recursive
// call when the anchor has no sprite or is no stone with levels left.
void PanelGame::of_init_symbol_single_stone_other1(int row, int col, CandyCell* cell, SpriteCandy* sprite) {
    if (cell == nullptr || sprite == nullptr || cell->symbol != SYMBOL_STONE || cell->stone_level <= 0) return;
    const CandyScreen& screen = *g->screen;
    const int type = cell->stone_type;
    if (cell->is_stone_10_13() || cell->is_stone_20_23()) {
        const int part = type % 10;
        if (part != 0) {
            // A block's other cell: the anchor's movie shows this cell's layers.
            const int ar = part == 3 ? row : row - 1;
            // Part 1 lies above the anchor, part 2 diagonally above and to the right, part 3 to
            // the right. Type 12 at row 4, column 5 leaves 2, so the anchor is looked for at row
            // 3, column 4.
            const int ac = part == 1 ? col : col - 1;
            if (screen.is_on_board(ar, ac) && of_in_tables(ar, ac)) {
                // Each hop lowers the row, the column or both, and an off-board place stops it, so
                // the recursion must end even if the cell reached is not an anchor.
                of_init_symbol_single_stone_other1(
                    ar, ac, screen.cells[static_cast<std::size_t>(ar)][static_cast<std::size_t>(ac)],
                    candy_sprites[static_cast<std::size_t>(ar)][static_cast<std::size_t>(ac)]);
            }
            return;
        }
        // The anchor's quarters: itself, the cell above, the diagonal one, the one to the right.
        const CandyCell* quarters[4] = {cell, cell_at(screen, row + 1, col), cell_at(screen, row + 1, col + 1),
                                        cell_at(screen, row, col + 1)};
        if (quarters[1] == nullptr || quarters[2] == nullptr || quarters[3] == nullptr) return;
        const bool pie = cell->is_stone_10_13();
        const char* file = pie ? pie_movie : block_movie;
        // The movie is found again by name, because the other three cells redraw through this same
        // anchor sprite. Without the lookup each such redraw would stack another movie on it.
        plat::Node* movie = sprite->child_named(block_movie_name);
        if (movie == nullptr) {
            movie = PUI::of_create_movie_by_csb_repeatforever(sprite, file, 128, 128, 1, 1);
            movie->set_name(block_movie_name);
        }
        const int layers = pie ? 3 : 6;
        for (int i = 0; i < 4; ++i) {
            plat::Node* quarter = child(movie, "node_angle" + std::to_string(i), file);
            if (quarter == nullptr) continue;
            for (int n = 1; n <= layers; ++n) {
                if (plat::Node* layer = child(quarter, "sp_layer" + std::to_string(n), file)) {
                    // Only the layer equal to the level shows: at stone_level 2, sp_layer2 is
                    // visible and the rest are hidden. A quarter at level 0 or less has them all
                    // hidden.
                    layer->set_visible(n == quarters[i]->stone_level);
                }
            }
        }
        return;
    }
    if (type == STONE_FIREFLY) {
        plat::Node* movie = PUI::of_create_movie_by_csb_repeatforever(sprite, firefly_movie, 64, 64, 1, 1);
        movie->set_name("node_firfly_gaming");
        movie->run_action(act::sequence({act::rotate_to(0.1, 8), act::rotate_to(0.1, -4), act::rotate_to(0.1, 0)}));
        for (int n = 1; n <= fireflies; ++n) {
            if (plat::Node* fly = child(movie, "sp_firfly" + std::to_string(n), firefly_movie)) {
                // Shown cumulatively, unlike the block layers: stone_level 4 shows sp_firfly1 to
                // sp_firfly4 and hides the other five.
                fly->set_visible(n <= cell->stone_level);
            }
        }
        if (plat::Node* bottle = child(movie, "node_bottle", firefly_movie)) {
            plat::Timeline* timeline = plat::layout::load_timeline(firefly_bottle);
            bottle->run_action(timeline);
            timeline->play(0, false);
        }
    }
}

void PanelGame::of_reset_wind_single(int row, int col) {
    if (!g->screen->is_on_board(row, col) || !of_in_tables(row, col)) return;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    // The loop takes the addresses of the table slots, so it can clear them as well as remove the
    // sprites. It runs before the cell is tested, so a cell whose wind has gone still loses its
    // old sprites and the slots keep no stale pointers.
    for (plat::Sprite** wind : {&wind_sprites[r][c], &wind_spin_sprites[r][c]}) {
        if (*wind != nullptr) (*wind)->remove_from_parent();
        *wind = nullptr;
    }
    const CandyCell* cell = g->screen->cells[r][c];
    if (cell == nullptr || cell->wind_state <= 0) return;
    const plat::Pt P = of_cell_centre(row, col);
    plat::Sprite* broken = plat::Sprite::create_with_frame_name("wind_broken.png");
    broken->set_position(P);
    broken->set_scale(piece_scale_x, piece_scale_y);
    layer_symbol_clip->add_child(broken, wind_z);
    wind_sprites[r][c] = broken;
    // State 1 stops here with just the broken picture; state 2 adds the spinning one above it, at
    // one full turn per second.
    if (cell->wind_state != 2) return;
    plat::Sprite* spin = plat::Sprite::create_with_frame_name("wind.png");
    spin->set_position(P);
    spin->set_scale(piece_scale_x, piece_scale_y);
    layer_symbol_clip->add_child(spin, wind_spin_z);
    spin->run_action(act::repeat_forever(act::rotate_by(1, 360)));
    wind_spin_sprites[r][c] = spin;
}

// The node is built once per anchor cell and kept in covering_nodes; later calls change only the
// count and the tick. With decrement false the count comes from the cell, with true it steps down
// from the number on screen.
void PanelGame::of_covering_ui_refresh(int row, int col, bool decrement) {
    if (!g->screen->is_on_board(row, col) || !of_in_tables(row, col)) return;
    const CandyCell* cell = g->screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell == nullptr || cell->ib_covered != 1 || cell->ib_covering_anchor != 1) return;
    plat::Node*& node = covering_nodes[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (node == nullptr) {
        node = plat::layout::load(covering_layout);
        node->set_position(static_cast<float>(col) * cell_width, static_cast<float>(row) * cell_height);
        layer_effect_top->add_child(node, -1);
        const float width = cell_width * static_cast<float>(cell->covering_cols);
        const float height = cell_height * static_cast<float>(cell->covering_rows);
        if (plat::Node* frame = child(node, "sp_convering_frame", covering_layout)) {
            plat::Extent size = frame->content_size();
            // Avoids dividing by zero just below. A frame 256 wide over two columns of 128 gets
            // scale 256 / 256 = 1, over three columns 384 / 256 = 1.5.
            if (size.width == 0 || size.height == 0) size = {covering_frame_side, covering_frame_side};
            frame->set_scale(width / size.width, height / size.height);
        }
        if (plat::Node* target = child(node, "node_covering_collect_target", covering_layout)) {
            target->set_position(width / 2, height / 2);
            if (plat::Node* symbol = child(target, "node_symbol", covering_layout)) {
                if (plat::Node* demo = child(symbol, "sp_target_single_demo", covering_layout)) {
                    plat::Sprite* goal =
                        plat::Sprite::create_with_frame_name("f" + std::to_string(cell->covering_color) + ".png");
                    // The demo sprite only marks the place: the goal picture takes over its
                    // position and the demo is hidden.
                    goal->set_position(demo->position());
                    symbol->add_child(goal);
                    demo->set_visible(false);
                }
                symbol->set_scale(0.4f);
            }
        }
    }
    plat::Node* found = child(node, "label_real", covering_layout);
    auto* label = found != nullptr ? found->as<plat::Label>() : nullptr;
    plat::Node* tick = child(node, "sp_right", covering_layout);
    if (found != nullptr && label == nullptr) plat::log("PanelGame", "\"label_real\" is not a label: no count shown");
    if (!decrement) {
        if (label != nullptr) {
            label->set_text(PF::tostring(cell->covering_count));
            label->set_visible(cell->covering_count > 0);
        }
        if (tick != nullptr) tick->set_visible(cell->covering_count < 1);
        return;
    }
    // A missing label reads as 0, so the tick then shows at once.
    const std::int64_t shown = label != nullptr ? PF::read_long(label->text()) : 0;
    if (label != nullptr) {
        // From 3 the label goes to 2 and stays visible. From 1, or anything lower, it is set to 0
        // and hidden while the tick shows, so the count on screen cannot go negative.
        label->set_text(PF::tostring(shown < 2 ? 0 : shown - 1));
        label->set_visible(shown > 1);
    }
    if (tick != nullptr) tick->set_visible(shown < 2);
}

void PanelGame::of_bigstone_ui_refresh(int row, int col, bool) {
    if (!g->screen->is_on_board(row, col) || !of_in_tables(row, col)) return;
    const CandyCell* cell = g->screen->cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    // Only the anchor cell owns a node, so a stone over several cells is drawn once. The range 1
    // to 8 bounds the number built into the layout's file name.
    if (cell == nullptr || cell->symbol != SYMBOL_STONE || cell->stone_type != STONE_BIG ||
        cell->bigstone_type < 1 || cell->bigstone_type > 8 || cell->ib_bigstone_anchor != 1) {
        return;
    }
    plat::Node*& node = bigstone_nodes[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const std::string file = bigstone_layout + std::to_string(cell->bigstone_type) + ".csb";
    if (node == nullptr) {
        node = plat::layout::load(file);
        node->set_scale(piece_scale_x, piece_scale_y);
        node->set_position(static_cast<float>(col) * cell_width, static_cast<float>(row) * cell_height);
        layer_symbol_clip->add_child(node, 100 * row + 3 * col);
    }
    for (int n = 0; n < bigstone_marks; ++n) {
        if (plat::Node* mark = child(node, "sp_collect" + std::to_string(n), file.c_str())) {
            // Marks count from 0: 5 hit points show sp_collect0 to sp_collect4. More than 16 hit
            // points look the same as 16.
            mark->set_visible(n < cell->bigstone_hp);
        }
    }
}
