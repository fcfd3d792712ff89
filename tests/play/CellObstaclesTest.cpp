// The layout nodes of multi-cell obstacles and the movies and skeletons of obstacles and goods.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "CellView.h"
#include "board/CellBuilder.h"
#include "core/PUI.h"
#include "host/ViewCheck.h"
#include "platform/Files.h"
#include "platform/Label.h"
#include "platform/Timeline.h"

namespace {
using CellObstaclesTest = CellViewTest;

// "1" for each of the children prefix + first..last that is visible, "." for each hidden one.
std::string shown(const plat::Node* root, const std::string& prefix, int first, int last) {
    std::string out;
    for (int n = first; n <= last; ++n) {
        // A number with no node gives "?", so a renamed or lost child fails the comparison instead
        // of passing for a hidden one. The search takes a non-const root, hence the cast; nothing
        // is changed here.
        const plat::Node* node = PUI::of_find_by_name(const_cast<plat::Node*>(root), prefix + std::to_string(n));
        out += node == nullptr ? "?" : node->visible() ? "1" : ".";
    }
    return out;
}

TEST_F(CellObstaclesTest, APieShowsEachQuarterLayerOnItsAnchorsMovie) {
    start({"111", "111", "111", "111"});
    // Each quarter is one cell with its own level: the four types sit at (0, 0), (1, 0), (1, 1)
    // and (0, 1), and node_angle0 to node_angle3 follow that same order. Levels 3, 2, 1, 3
    // therefore give "..1", ".1.", "1..", "..1": just the layer whose number equals the level
    // shows, not every layer up to it.
    cell(0, 0) = stone(STONE_PIE_10, 3);
    cell(1, 0) = stone(STONE_PIE_11, 2);
    cell(1, 1) = stone(STONE_PIE_12, 1);
    cell(0, 1) = stone(STONE_PIE_13, 3);
    // Blocks whose partners lie off the board: an anchor in the top row and in the right column.
    cell(3, 0) = stone(STONE_BLOCK_20, 4);
    cell(0, 2) = stone(STONE_BLOCK_20, 4);
    PanelGame& panel = build();
    plat::Node* movie = sprite_at(panel, 0, 0)->child_named("node_symbol_cakebomb_showing");
    ASSERT_NE(movie, nullptr);
    // Overlays in the middle of a piece sprite sit at (64, 64); twice that is the upper right
    // corner, the point where the anchor's four cells meet.
    EXPECT_EQ(movie->position(), (plat::Pt{128, 128}));
    EXPECT_EQ(movie->local_z_order(), 1);
    EXPECT_EQ(shown(movie->child_named("node_angle0"), "sp_layer", 1, 3), "..1");
    EXPECT_EQ(shown(movie->child_named("node_angle1"), "sp_layer", 1, 3), ".1.");
    EXPECT_EQ(shown(movie->child_named("node_angle2"), "sp_layer", 1, 3), "1..");
    EXPECT_EQ(shown(movie->child_named("node_angle3"), "sp_layer", 1, 3), "..1");
    EXPECT_EQ(sprite_at(panel, 0, 1)->child_named("node_symbol_cakebomb_showing"), nullptr);
    EXPECT_EQ(sprite_at(panel, 0, 2)->child_named("node_symbol_cakebomb_showing"), nullptr);
    EXPECT_EQ(sprite_at(panel, 3, 0)->child_named("node_symbol_cakebomb_showing"), nullptr);
    EXPECT_EQ(sprite_at(panel, 1, 1)->child_named("node_symbol_cakebomb_showing"), nullptr);

    // A quarter's redraw refreshes the anchor's movie, which is kept.
    cell(1, 1).stone_level = 2;
    redraw(panel, 1, 1, 0);
    EXPECT_EQ(sprite_at(panel, 0, 0)->child_named("node_symbol_cakebomb_showing"), movie);
    EXPECT_EQ(shown(movie->child_named("node_angle2"), "sp_layer", 1, 3), ".1.");
    std::size_t movies = 0;
    // child_named would find one movie even if the redraw had added a second, so the children are
    // counted; each match adds 1.
    for (const plat::Node* child : sprite_at(panel, 0, 0)->children()) movies += child->name() == "node_symbol_cakebomb_showing";
    EXPECT_EQ(movies, 1u);
}

TEST_F(CellObstaclesTest, FirefliesShowOnePerLayer) {
    struct Case {
        int layers;
        const char* shown;
    };
    // The movie holds nine fireflies, so 12 layers look the same as 9, while below that the first
    // ones up to the layer count show.
    for (const Case c : {Case{3, "111......"}, Case{9, "111111111"}, Case{12, "111111111"}, Case{1, "1........"}}) {
        SCOPED_TRACE(c.layers);
        start({"11"});
        cell(0, 0) = stone(STONE_FIREFLY, c.layers);
        PanelGame& panel = build();
        // Drawn anew, so that the wiggle starts now.
        redraw(panel, 0, 0, 0);
        const plat::Node* movie = sprite_at(panel, 0, 0)->child_named("node_firfly_gaming");
        ASSERT_NE(movie, nullptr);
        EXPECT_EQ(movie->position(), (plat::Pt{64, 64}));
        EXPECT_EQ(shown(movie, "sp_firfly", 1, 9), c.shown);
        // The wiggle, then back to 0; the bottle plays its timeline once.
        const auto bottle = headless.director().actions().running(movie->child_named("node_bottle"));
        ASSERT_EQ(bottle.size(), 1u);
        const auto* timeline = dynamic_cast<const plat::Timeline*>(bottle.front());
        ASSERT_NE(timeline, nullptr);
        EXPECT_FALSE(timeline->looping());
        // The wiggle has three legs of 0.1 s, and each run stops at the end of one: 8 degrees,
        // then -4, then 0.
        run(0.1);
        EXPECT_NEAR(movie->rotation(), 8, 1e-3);
        run(0.1);
        EXPECT_NEAR(movie->rotation(), -4, 1e-3);
        run(0.1);
        EXPECT_NEAR(movie->rotation(), 0, 1e-3);
    }
}

TEST_F(CellObstaclesTest, TheBugAndTheGoodsCarryTheirMovieAndSkeleton) {
    start({"111"});
    cell(0, 0) = move_stone(MOVE_BUG, 1);
    cell(0, 2) = goods(SYMBOL_GOODS_13);
    PanelGame& panel = build();
    const SpriteCandy* bug = sprite_at(panel, 0, 0);
    EXPECT_EQ(bug->str_picture, "move_stone_bug.png");
    EXPECT_EQ(bug->local_z_order(), 5000);
    ASSERT_EQ(bug->children().size(), 2u);
    EXPECT_EQ(node_line(*bug->children().back()), "node error_normal a0,0 p64,64 z1 s1 r0 [timeline 0-40 loop]");
    const plat::Skeleton* bear = skeleton(sprite_at(panel, 0, 2), "spine_bear");
    ASSERT_NE(bear, nullptr);
    EXPECT_EQ(bear->data()->json_file(), "spine/bear.json");
    EXPECT_EQ(bear->position(), (plat::Pt{64, 64}));
    EXPECT_EQ(tracks(*bear), ": f13_idle loop");
}

TEST_F(CellObstaclesTest, ACoveringShowsItsFrameGoalAndCount) {
    start({"1111", "1111", "1111"});
    // The covering spans rows 1 to 2 and columns 1 to 3. All six cells are flagged as covered, but
    // size, colour and count are set on the anchor alone, its lower left cell.
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= 3; ++c) cell(r, c).ib_covered = 1;
    }
    CandyCell& anchor = cell(1, 1);
    anchor.ib_covering_anchor = 1;
    anchor.covering_rows = 2;
    anchor.covering_cols = 3;
    anchor.covering_color = 4;
    anchor.covering_count = 5;
    PanelGame& panel = build();
    plat::Node* node = panel.covering_nodes[1][1];
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), panel.layer_effect_top);
    EXPECT_EQ(node->local_z_order(), -1);
    const float cell_side = panel.cell_width;
    EXPECT_EQ(node->position(), (plat::Pt{cell_side, cell_side}));
    const plat::Node* frame = node->child_named("sp_convering_frame");
    EXPECT_NEAR(frame->scale_x(), 3 * cell_side / 256, 1e-5);
    EXPECT_NEAR(frame->scale_y(), 2 * cell_side / 256, 1e-5);
    plat::Node* target = PUI::of_find_by_name(node, "node_covering_collect_target");
    // Measured in the node's own space from the anchor's corner, this is the middle of the
    // covering: half of 3 columns is 1.5 cells, half of 2 rows is 1.
    EXPECT_EQ(target->position(), (plat::Pt{1.5f * cell_side, cell_side}));
    plat::Node* symbol = PUI::of_find_by_name(node, "node_symbol");
    EXPECT_EQ(symbol->scale(), 0.4f);
    EXPECT_FALSE(symbol->child_named("sp_target_single_demo")->visible());
    EXPECT_NE(child_frame(symbol, "f4.png"), nullptr);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 4; ++c) {
            if (r != 1 || c != 1) {
                EXPECT_EQ(panel.covering_nodes[r][c], nullptr);
            }
        }
    }

    auto* label = PUI::of_find_by_name(node, "label_real")->as<plat::Label>();
    const plat::Node* tick = PUI::of_find_by_name(node, "sp_right");
    // Reads the live nodes at each call, so the same closure serves every row below. Number,
    // visibility and tick go into one text because they change together: at 0 the label is hidden
    // and the tick shows.
    auto state = [&] {
        return label->text() + (label->visible() ? " shown" : " hidden") + (tick->visible() ? ", tick" : "");
    };
    struct Case {
        int count;
        bool decrement;
        const char* state;
    };
    // A decrement reads the shown number (here the count set just before).
    const Case cases[] = {{0, false, "0 hidden, tick"}, {1, false, "1 shown"},        {5, false, "5 shown"},
                          {5, true, "4 shown"},         {1, true, "0 hidden, tick"}, {2, true, "1 shown"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + (c.decrement ? " decremented" : ""));
        anchor.covering_count = c.count;
        panel.of_covering_ui_refresh(1, 1, false);
        // The first refresh writes the stored count, the second lowers the label's number by one
        // while covering_count stays put. For {5, true} the label goes to "5", then "4"; for {1,
        // true} it reaches 0 and gives way to the tick.
        if (c.decrement) panel.of_covering_ui_refresh(1, 1, true);
        EXPECT_EQ(state(), c.state);
        EXPECT_EQ(panel.covering_nodes[1][1], node);
    }
    // Unreadable text counts as nothing left. The stored count is still 2 from the last row, so a
    // decrement that used it would show "1" here.
    label->set_text("junk");
    panel.of_covering_ui_refresh(1, 1, true);
    EXPECT_EQ(state(), "0 hidden, tick");
}

TEST_F(CellObstaclesTest, ACoveringFrameWithoutASizeCountsAs256Square) {
    start({"111", "111", "111", "111"});
    PanelGame& panel = build();
    // A covering layout whose frame has no size, from another asset folder.
    const std::string root = headless.folder().path() + "assets/";
    std::filesystem::create_directories(root + "vekt_ui_csb/symbol");
    // The stream is a temporary, closed at the end of this statement, so the layout is complete on
    // disk before the refresh loads it.
    std::ofstream(root + "vekt_ui_csb/symbol/node_covering.csb.json")
        << R"({"name": "node_covering", "children": [{"kind": "sprite", "name": "sp_convering_frame",)"
        << R"( "frame": "covering_frame.png", "size": [0, 0]}]})";
    // The panel was built with the normal assets; the root is switched just for the refresh that
    // makes the covering node, then put back because Files is a shared instance that later tests
    // use too.
    plat::Files::instance().set_asset_root(root);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) cell(r, c).ib_covered = 1;
    }
    cell(0, 0).ib_covering_anchor = 1;
    cell(0, 0).covering_rows = 2;
    cell(0, 0).covering_cols = 3;
    panel.of_covering_ui_refresh(0, 0, false);
    plat::Files::instance().set_asset_root(TEST_ASSET_ROOT);
    const plat::Node* frame = panel.covering_nodes[0][0]->child_named("sp_convering_frame");
    // With a width of 0 as the divisor the scale would not be finite; 256 stands in, so 3 columns
    // give 3 * cell_width / 256.
    EXPECT_NEAR(frame->scale_x(), 3 * panel.cell_width / 256, 1e-5);
    EXPECT_NEAR(frame->scale_y(), 2 * panel.cell_width / 256, 1e-5);
}

TEST_F(CellObstaclesTest, ABigStoneShowsOneMarkPerHitPointLeft) {
    start({"111", "111", "111"});
    cell(0, 0) = bigstone_anchor(5, 7);
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            if (r != 0 || c != 0) cell(r, c) = bigstone_part(5);
        }
    }
    PanelGame& panel = build();
    plat::Node* node = panel.bigstone_nodes[0][0];
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->parent(), panel.layer_symbol_clip);
    EXPECT_EQ(node->position(), (plat::Pt{0, 0}));
    EXPECT_EQ(node->scale(), panel.piece_scale_x);
    struct Case {
        int hp;
        const char* marks;
    };
    // The marks run from 0 to 15 and the first hp of them show, 7 giving sp_collect0 to
    // sp_collect6. The node is reused from redraw to redraw, and 0 hit points hide every mark
    // without removing it.
    for (const Case c : {Case{7, "1111111........."}, Case{0, "................"}, Case{16, "1111111111111111"}}) {
        SCOPED_TRACE(c.hp);
        cell(0, 0).bigstone_hp = c.hp;
        redraw(panel, 0, 0, 0);
        EXPECT_EQ(panel.bigstone_nodes[0][0], node);
        EXPECT_EQ(shown(node, "sp_collect", 0, 15), c.marks);
    }
    EXPECT_EQ(panel.bigstone_nodes[1][1], nullptr);
    run(2);
    EXPECT_EQ(view_breach(panel), "");
}
}  // namespace
