// The board's grid: golden texts of the grid layers on small boards, and the developer file.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "board/CandyTarget.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"

namespace {
enum Layers { MAP = 1, ROAD = 2, TOP = 4 };

struct GridCase {
    const char* name;
    std::vector<std::string> map;
    std::function<void(CandyManager&)> edit;
    int layers;
};

CandyCell& at(CandyManager& m, int r, int c) { return *m.screen->cells[r][c]; }

void spawner(CandyCell& c, int a, int b) {
    c.ib_new = true;
    c.new_type = a;
    c.new_type2 = b;
}

// Each child of the layer with its own subtree (cannon pictures, the fountain's twist, the
// layout movies' nodes).
std::string layer_text(const char* name, const plat::Node& layer) {
    std::string out = std::string(name) + ":\n";
    for (const plat::Node* child : layer.children()) out += tree_text(*child);
    return out;
}

std::string grid_text(const PanelGame& panel, int layers) {
    std::string out;
    if (layers & MAP) out += layer_text("layer_map", *panel.layer_map);
    if (layers & ROAD) out += layer_text("layer_road", *panel.layer_road);
    if (layers & TOP) out += layer_text("layer_effect_top", *panel.layer_effect_top);
    return out;
}

using PanelGridTest = PanelTest;

TEST_F(PanelGridTest, GridLayersMatchTheirGoldenTexts) {
    const GridCase cases[] = {
        // Four outer corners, straight lines on the four sides, no inner corner.
        {"rectangle", {"111", "111", "111", "111"}, [](CandyManager&) {}, MAP | ROAD | TOP},
        // Four inner corners in the hole; no line towards it.
        {"hole", {"111", "111", "101", "111"}, [](CandyManager&) {}, MAP},
        {"l_shape", {"100", "100", "111", "111"}, [](CandyManager&) {}, MAP},
        // (3,1) above a spawner of kinds 2 and 4; (3,0) above a plain cell shows its own bomb;
        // the top-row spawner (3,2) of kind 3 under a top-half cannon of value 2.
        {"cannons",
         {"331", "111", "111", "111"},
         [](CandyManager& m) {
             spawner(at(m, 2, 1), 2, 4);
             spawner(at(m, 3, 2), 3, -1);
             m.screen->top_half = {0, 0, 2};
         },
         MAP},
        {"exits",
         {"111", "111", "111", "101"},
         [](CandyManager& m) {
             // The bottom row is the exit row; its cell (0,1) is not playable: no marker.
             m.target->il_target_s12 = 3;
         },
         MAP},
        {"fountain", {"151", "111", "111", "111"}, [](CandyManager&) {}, MAP},
        // Each wall is marked on both of its cells and drawn once; a wall towards a cell that
        // is not playable is not drawn.
        {"walls",
         {"110", "111", "111", "111"},
         [](CandyManager& m) {
             at(m, 1, 0).ib_bar_right = true;
             at(m, 1, 1).ib_bar_left = true;
             at(m, 1, 1).ib_bar_up = true;
             at(m, 2, 1).ib_bar_down = true;
             at(m, 2, 2).ib_bar_up = true;
         },
         TOP},
        {"portals",
         {"111", "111", "111", "111"},
         [](CandyManager& m) {
             at(m, 2, 1).ib_from_source = true;
             at(m, 1, 1).ib_from_target = true;
         },
         MAP | TOP},
        // A closed square loop (four turns), a straight road of three, a road of two cells, a
        // road of two cells apart and one with a point off the board (both draw nothing).
        {"roads",
         {"111", "111", "111", "111"},
         [](CandyManager& m) {
             m.screen->roads = {{{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}},
                                {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}},
                                {{2, 2, 0}, {1, 2, 0}},
                                {{0, 2, 0}, {2, 0, 0}},
                                {{9, 9, 0}, {2, 1, 0}},
                                {{2, 0, 0}}};
         },
         ROAD},
    };
    for (const GridCase& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.map);
        c.edit(manager);
        PanelGame& panel = build();
        expect_golden(std::string("grid_") + c.name, grid_text(panel, c.layers));
    }
}

TEST_F(PanelGridTest, ExitMarkersNeedAGoodsGoal) {
    start({"111", "111", "111", "111"});  // the bottom row is the exit row
    PanelGame& panel = build();
    EXPECT_EQ(children_text(*panel.layer_map).find("effect_exit_out"), std::string::npos);
}

TEST_F(PanelGridTest, TheAtlasIsDrawnWithNearestPixels) {
    start({"111", "111", "111", "111"});
    build();
    const plat::SpriteFrame* frame = plat::SpriteFrameCache::shared().find("map_cell_1.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->texture->nearest());
}

TEST_F(PanelGridTest, TheDeveloperFileListsEveryCellCentre) {
    start({"111", "101", "111", "111"});
    build();
    expect_golden("developer_4x3", read_file(developer + "map_postion"));
}

TEST_F(PanelGridTest, AMissingDeveloperFolderLeavesThePanelWhole) {
    plat::Files::instance().set_developer_dir(developer + "no/such/folder");
    start({"111", "111", "111", "111"});
    PanelGame& panel = build();
    EXPECT_EQ(panel.layer_map->children().size(), 12u + 4 + 20);
    EXPECT_EQ(panel.candy_sprites.size(), 4u);
    EXPECT_FALSE(std::filesystem::exists(developer + "no/such/folder/map_postion"));
}
}  // namespace
