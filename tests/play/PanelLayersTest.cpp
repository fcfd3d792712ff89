// The board's geometry, placement, layers, stencil, tables and z-orders.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "platform/ClippingNode.h"
#include "platform/ParticleBatch.h"
#include "platform/Sprite.h"
#include "play/SpriteCandy.h"

namespace {
// Builds a map of the given size with '1' in each place, so a test that only cares about the
// board's shape doesn't have to spell out its rows.
std::vector<std::string> rows_of(int rows, int cols) {
    return std::vector<std::string>(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '1'));
}

using PanelLayersTest = PanelTest;

// The cell side is 460 divided by the longer side of the board: 460 / 9 = 51.1111 for 9 x 7 as
// well as for 7 x 9, and 460 / 4 = 115 for 4 x 3. The piece scale is the cell over 128, so 115
// gives 0.898438.
TEST_F(PanelLayersTest, GeometryFollowsTheLongerSide) {
    struct Case {
        int rows, cols;
        float cell, scale;
        plat::Pt origin;
    };
    // The origin centres the board in a 480 square. Three columns of 115 leave (480 - 345) / 2 =
    // 67.5 at the left, while four rows fill 460 and leave 10 below. The 9 x 7 and 7 x 9 pair
    // catches rows and columns being swapped.
    const Case cases[] = {
        {9, 9, 51.1111f, 0.399306f, {10, 10}},
        {9, 7, 51.1111f, 0.399306f, {(480 - 7 * 460.0f / 9) / 2, 10}},
        {7, 9, 51.1111f, 0.399306f, {10, (480 - 7 * 460.0f / 9) / 2}},
        {4, 3, 115, 0.898438f, {67.5f, 10}},
        {20, 20, 23, 0.179688f, {10, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.rows) + " x " + std::to_string(c.cols));
        start(rows_of(c.rows, c.cols));
        PanelGame& panel = build();
        EXPECT_NEAR(panel.cell_width, c.cell, 1e-3);
        EXPECT_EQ(panel.cell_height, panel.cell_width);
        EXPECT_NEAR(panel.piece_scale_x, c.scale, 1e-5);
        EXPECT_EQ(panel.piece_scale_y, panel.piece_scale_x);
        EXPECT_NEAR(panel.board_origin.x, c.origin.x, 1e-3);
        EXPECT_NEAR(panel.board_origin.y, c.origin.y, 1e-3);
    }
}

// The bottom edge lies at 90 sy + 56 sx and the board is centred in the free height above it. For
// 480 x 800 the edge is at 146 and A is 454, so the centre is 146 + 227 = 373. For 240 x 320 the
// edge is 36 + 28 = 64 and A is 156, which gives 142 and a scale of 156 / 480 = 0.325.
TEST_F(PanelLayersTest, TheBoardSitsBetweenTheBarsAndNeverMirrors) {
    struct Case {
        plat::Extent visible;
        plat::Pt position;
        float scale;
    };
    // Free height A = H - 200 s - 90 sy - 56 sx; the board is A high when A is below the width.
    const Case cases[] = {
        {{480, 800}, {240, 373}, 454.0f / 480},
        {{1080, 1920}, {540, 906}, 2.25f},
        {{240, 320}, {120, 142}, 0.325f},
        // Landscape: A is below 0 and the board keeps the width's scale.
        {{800, 480}, {400, 93.3333f + 54 - 0.333333f}, 800.0f / 480},
    };
    start(rows_of(9, 9));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.visible.width) + " x " + std::to_string(c.visible.height));
        // The screen has to change before the build, as the new panel's position and scale are
        // what the case reads.
        set_screen(c.visible);
        PanelGame& panel = build();
        EXPECT_NEAR(panel.board_position.x, c.position.x, 1e-3);
        EXPECT_NEAR(panel.board_position.y, c.position.y, 1e-3);
        EXPECT_EQ(panel.board_node->position(), panel.board_position);
        EXPECT_NEAR(panel.board_node->scale_x(), c.scale, 1e-5);
        EXPECT_EQ(panel.board_node->scale_y(), panel.board_node->scale_x());
        const float height = panel.board_node->content_size().height * panel.board_node->scale_y();
        const float free = c.visible.height - 200 * manager.scale - 90 * manager.scale_y - 56 * manager.scale_x;
        // The height equals the free height only while that is positive and below the width. At
        // 1080 x 1920 it is 1128, more than 1080, and in landscape it is negative, so those two
        // cases rest on the scale in the table alone.
        if (free > 0 && free < c.visible.width) {
            EXPECT_NEAR(height, free, 1e-3);
        }
    }
}

TEST_F(PanelLayersTest, TheRootHoldsItsLayersInZOrder) {
    start(rows_of(4, 3));
    PanelGame& panel = build();
    std::string text;
    for (const plat::Node* child : panel.board_node->children()) {
        // Cutting the line at the first " a" leaves the kind of node, its file or its stencil
        // count; the z-order is then appended.
        text += node_line(*child).substr(0, node_line(*child).find(" a")) + " z" +
                std::to_string(child->local_z_order()) + "\n";
    }
    // "clip stencil 12" comes from the 4 x 3 open cells, one rectangle each. Two children share z
    // 8, so this text also fixes which of them comes first.
    EXPECT_EQ(text,
              "pic/pic_128.png z1\npic/pic_128.png z3\npic/pic_128.png z4\nclip stencil 12 z6\npic/pic_128.png z7\n"
              "particles z8\nlayer z8\nparticles z9\npic/pic_128.png z10\n");
    EXPECT_EQ(panel.layer_map->local_z_order(), 1);
    EXPECT_EQ(panel.layer_road->local_z_order(), 3);
    EXPECT_EQ(panel.layer_select->local_z_order(), 4);
    EXPECT_EQ(panel.layer_effect_top->local_z_order(), 7);
    EXPECT_EQ(panel.layer_top->local_z_order(), 10);
    EXPECT_EQ(panel.particle_batch->local_z_order(), 8);
    EXPECT_EQ(panel.particle_batch_top->local_z_order(), 9);
    EXPECT_EQ(static_cast<plat::Node*>(panel.layer_over)->local_z_order(), 8);
    // Pieces and effects are placed by the same cell coordinates in different layers, which only
    // line up when the layers share one origin and a zero anchor. The clipping node is held to the
    // same origin below.
    for (const plat::Node* layer : {panel.layer_map, panel.layer_road, panel.layer_effect_top, panel.layer_top}) {
        EXPECT_EQ(layer->position(), panel.board_origin);
        EXPECT_EQ(layer->anchor_point(), (plat::Pt{0, 0}));
    }
    const plat::Node* clip = panel.layer_symbol_clip->parent();
    EXPECT_EQ(clip->position(), panel.board_origin);
    EXPECT_EQ(clip->content_size(), (plat::Extent{3 * 115.0f, 4 * 115.0f}));
    EXPECT_EQ(panel.layer_symbol_clip->local_z_order(), 1);
    EXPECT_EQ(panel.help_mask, nullptr);
    EXPECT_EQ(panel.layer_help, nullptr);
    EXPECT_EQ(panel.touch_light, nullptr);
    EXPECT_TRUE(panel.layer_select->children().empty());
}

// Five rows by seven columns, so a table built the wrong way round fails on its size. The piece
// table is the one excused from the null check.
TEST_F(PanelLayersTest, TablesAreRowsByColumns) {
    start(rows_of(5, 7));
    PanelGame& panel = build();
    // Null where nothing is shown: this board has no layers, coverings or big stones.
    auto shaped = [](const auto& table, bool nulls) {
        if (table.size() != 5) return false;
        for (const auto& row : table) {
            if (row.size() != 7) return false;
            for (const auto* p : row) {
                if (nulls && p != nullptr) return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(shaped(panel.candy_sprites, false) && shaped(panel.jelly_sprites, true) &&
                shaped(panel.lock_sprites, true) && shaped(panel.oil_sprites, true) &&
                shaped(panel.wind_sprites, true) && shaped(panel.wind_spin_sprites, true) &&
                shaped(panel.covering_nodes, true) && shaped(panel.bigstone_nodes, true));
}

// The open cells as the stencil's rectangles show them, top row first.
std::string stencil_text(const PanelGame& panel, int rows, int cols) {
    std::vector<std::string> grid(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(cols), '.'));
    const auto* clip = panel.layer_symbol_clip->parent()->as<plat::ClippingNode>();
    for (const plat::Node* rect : clip->stencil()->children()) {
        // floor keeps a rectangle just left of or below the board at -1. A plain cast would round
        // it to 0 and hide it in the first row or column.
        const int c = static_cast<int>(std::floor(rect->x() / panel.cell_width));
        const int r = static_cast<int>(std::floor(rect->y() / panel.cell_height));
        if (r < 0 || r >= rows || c < 0 || c >= cols) {
            ADD_FAILURE() << "a rectangle off the board at " << r << "," << c;
            continue;
        }
        EXPECT_EQ(rect->content_size(), (plat::Extent{1.5f * panel.cell_width, 1.5f * panel.cell_height}));
        EXPECT_EQ(rect->as<plat::Sprite>()->file(), "pic/white_rect.png");
        char& mark = grid[static_cast<std::size_t>(rows - 1 - r)][static_cast<std::size_t>(c)];
        EXPECT_EQ(mark, '.') << "two rectangles on " << r << "," << c;
        mark = '#';
    }
    std::string out;
    for (const auto& line : grid) out += line + "\n";
    return out;
}

// A playable cell opens itself and the cells directly above and below it, except past a spawner's
// top or a portal's end. In the last case the values 2 to 5 open nothing themselves: the row of 1s
// opens the top row and the row of 0s, and the bottom row stays shut.
TEST_F(PanelLayersTest, TheStencilOpensPlayableCellsAndTheirNeighboursAboveAndBelow) {
    struct Case {
        const char* name;
        std::vector<std::string> map;
        std::function<void(CandyScreen&)> edit;
        const char* open;
    };
    const Case cases[] = {
        // Row 5 is a spawner with a playable cell above: the cell above opens itself, and the
        // spawner's cell does not open the gap above the board's top.
        {"spawner in row 5",
         {"010", "010", "000", "000", "000", "000", "000"},
         [](CandyScreen& s) { s.cells[5][1]->ib_new = true; },
         ".#.\n.#.\n.#.\n...\n...\n...\n...\n"},
        // A cell two rows above a spawner does not open the cell between them.
        {"two rows above a spawner",
         {"000", "010", "000", "010"},
         [](CandyScreen& s) { s.cells[0][1]->ib_new = true; },
         ".#.\n.#.\n...\n.#.\n"},
        {"top-row spawner",
         {"010", "000", "000", "000"},
         [](CandyScreen& s) { s.cells[3][1]->ib_new = true; },
         ".#.\n.#.\n...\n...\n"},
        // Nothing opens beyond a portal's ends: above the first end, below the second.
        {"portal ends",
         {"000", "101", "000", "000"},
         [](CandyScreen& s) {
             // Column 0 opens rows 2 and 1 but not row 3 above it; column 2 opens rows 3 and 2 but
             // not row 1 below it.
             s.cells[2][0]->ib_from_source = true;
             s.cells[2][2]->ib_from_target = true;
         },
         "..#\n#.#\n#..\n...\n"},
        {"map values 2 to 5",
         {"2345", "1111", "0000", "5432"},
         [](CandyScreen&) {},
         "####\n####\n####\n....\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.map);
        // The edit goes between start and build: the cells must exist to be flagged, and the
        // stencil read below belongs to the panel built afterwards.
        c.edit(screen());
        PanelGame& panel = build();
        const int rows = static_cast<int>(c.map.size());
        const int cols = static_cast<int>(c.map.front().size());
        EXPECT_EQ(stencil_text(panel, rows, cols), c.open);
    }
}

// A piece gets 100 for each row and 3 for each column, so (2,3) gives 209; oil and lock lie one
// above the piece of their cell, 210 at (2,3) and 101 at (1,0). A bug of level 1 rises to 5000,
// while one of level 2 keeps its place value, 3 at (0,1).
TEST_F(PanelLayersTest, ZOrdersFollowRowAndColumnAndChangeOnlyWhereTheyDiffer) {
    start(rows_of(3, 4));
    PanelGame& panel = build();
    // Each sprite starts at z 0 and replaces the table's entry, so a later z-order can only come
    // from of_reset_zorder.
    auto piece = [&](int r, int c) {
        auto* s = plat::make<SpriteCandy>();
        panel.layer_symbol_clip->add_child(s, 0);
        panel.candy_sprites[r][c] = s;
        return s;
    };
    auto sprite = [&](PanelGame::Table<plat::Sprite*>& table, int r, int c) {
        auto* s = plat::Sprite::create();
        panel.layer_symbol_clip->add_child(s, 0);
        table[r][c] = s;
        return s;
    };
    SpriteCandy* corner0 = piece(0, 0);
    SpriteCandy* corner1 = piece(2, 3);
    SpriteCandy* bug = piece(1, 2);
    SpriteCandy* two_layer_bug = piece(0, 1);
    plat::Sprite* oil = sprite(panel.oil_sprites, 2, 3);
    plat::Sprite* lock = sprite(panel.lock_sprites, 1, 0);
    cell(1, 2).symbol = SYMBOL_MOVE_STONE;
    cell(1, 2).move_stone_type = MOVE_BUG;
    cell(1, 2).move_stone_level = 1;
    cell(0, 1).symbol = SYMBOL_MOVE_STONE;
    cell(0, 1).move_stone_type = MOVE_BUG;
    cell(0, 1).move_stone_level = 2;

    panel.of_reset_zorder();
    EXPECT_EQ(corner0->local_z_order(), 0);
    EXPECT_EQ(corner1->local_z_order(), 209);
    EXPECT_EQ(bug->local_z_order(), 5000);
    EXPECT_EQ(two_layer_bug->local_z_order(), 3);
    EXPECT_EQ(oil->local_z_order(), 210);
    EXPECT_EQ(lock->local_z_order(), 101);

    // A cell's oil and lock share a z: restoring the z-orders again keeps their order.
    plat::Sprite* oil2 = sprite(panel.oil_sprites, 0, 2);
    plat::Sprite* lock2 = sprite(panel.lock_sprites, 0, 2);
    panel.of_reset_zorder();
    // A reference, not a copy: the positions found below must follow each reordering of the
    // children. Which of the two comes first is left open; what counts is that repeated resets
    // don't swap them.
    const auto& children = panel.layer_symbol_clip->children();
    const auto at = [&](const plat::Node* n) { return std::find(children.begin(), children.end(), n) - children.begin(); };
    const bool oil_first = at(oil2) < at(lock2);
    for (int i = 0; i < 2; ++i) {
        panel.of_reset_zorder();
        EXPECT_EQ(at(oil2) < at(lock2), oil_first);
    }
}
}  // namespace
