// Every frame, layout child and skeleton part a cell redraw can ask for is in our assets, and
// every timer our levels can show has its number.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "PanelFixture.h"
#include "board/CandyRadio.h"
#include "board/CellBuilder.h"
#include "core/PUI.h"
#include "platform/Layout.h"
#include "platform/SkeletonData.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyStage.h"

namespace {
using CellAssetsTest = PanelTest;

// The piece frames of every normalised cell the rules can make, with their overlays.
std::set<std::string> piece_frames() {
    std::vector<CandyCell> cells;
    // 15 symbols, 13 tools and 8 colours give 1560 cells. The ranges are crossed blindly, so a
    // pair that means nothing in play is included too.
    for (int symbol = -1; symbol <= 13; ++symbol) {
        for (int tool = 0; tool <= 12; ++tool) {
            for (int colour = 0; colour <= 7; ++colour) {
                CandyCell c = piece(symbol).tool(tool);
                c.tool_color = colour;
                cells.push_back(c);
            }
        }
    }
    // 16 types, 21 levels and 9 colours give 3024 stones, with -1 among the colours.
    for (int type : {0, 1, 10, 11, 12, 13, 20, 21, 22, 23, 50, 60, 70, 80, 90, 100}) {
        for (int level = 0; level <= 20; ++level) {
            for (int colour = -1; colour <= 7; ++colour) cells.push_back(stone(type, level).stone_color(colour));
        }
    }
    for (int type : {0, 1, 3}) {
        for (int level = 0; level <= 5; ++level) cells.push_back(move_stone(type, level));
    }
    // Bottles load empty and take a colour 0 to 5 when filled.
    cells.push_back(bottle(2));
    for (int colour = 0; colour <= 5; ++colour) cells.push_back(bottle(1, colour));
    for (int level = 0; level <= 2; ++level) cells.push_back(chocolate(level));
    for (int timer = 0; timer <= 30; ++timer) cells.push_back(piece(2).tool(TOOL_TIMER_BOMB).timer(timer));
    // A set, because many cells share a frame and each name needs only one lookup.
    std::set<std::string> frames;
    for (CandyCell& c : cells) {
        // Normalises the cell in place, so it has to come before the frame names are read;
        // otherwise the raw combinations from the loops would ask for frames of cells that the
        // rules do not make.
        c.of_format();
        // A face is asked for only when the symbol is 0 or more; below that the skin stays empty.
        const std::string skin = c.symbol >= 0 ? c.of_get_spine_symbol_face() : std::string();
        if (const std::string f = PanelGame::of_symbol_frame(c, skin); !f.empty()) frames.insert(f);
        // A tool name of three characters or fewer is not taken for a frame.
        if (const std::string f = c.of_get_tex_file_tool(); f.size() > 3) frames.insert(f);
        if (c.symbol == SYMBOL_STONE) {
            // A stone is asked for twice: once as it is, above, and once rewritten as a plain
            // stone of level 1. Overwriting the cell does no harm, since this is its last use.
            c.stone_type = STONE_PLAIN;
            c.stone_level = 1;
            frames.insert(PanelGame::of_symbol_frame(c, ""));
        }
    }
    return frames;
}

TEST_F(CellAssetsTest, EveryFrameARedrawCanShowIsInTheSheets) {
    start({"11"});
    std::set<std::string> frames = piece_frames();
    // Guards the loop at the end, which would pass without checking anything if the set came back
    // empty.
    ASSERT_GT(frames.size(), 100u);
    // These names, and the numbered ones below, are written out because piece_frames gathers only
    // symbol and tool frames.
    frames.insert({"stone1.png", "stone1_none.png", "jelly1.png", "wind.png", "wind_broken.png",
                   "effect_box_outline.png", "bomb_timer_frame.png", "change.png"});
    for (int n = 0; n < 8; ++n) frames.insert("combinecolor" + std::to_string(n) + ".png");
    for (int n = 0; n < 8; ++n) frames.insert("f" + std::to_string(n) + ".png");
    for (int n = 0; n < 4; ++n) frames.insert("symbol_line" + std::to_string(n) + ".png");
    for (int n = 1; n <= 2; ++n) {
        for (const char* stem : {"oil", "lock", "coin"}) frames.insert(stem + std::to_string(n) + ".png");
    }
    for (int n = 1; n <= 9; ++n) frames.insert("target_collect" + std::to_string(n) + ".png");
    // An expectation and not an assertion, so one run lists every absent frame by name.
    for (const std::string& f : frames) EXPECT_NE(plat::SpriteFrameCache::shared().find(f), nullptr) << f;
}

TEST_F(CellAssetsTest, EveryLayoutHoldsTheChildrenTheRedrawLooksUp) {
    // An empty list of children still has the layout loaded, and the missing assets check at the
    // end covers it.
    struct Layout {
        std::string file;
        std::vector<std::string> children;
    };
    std::vector<Layout> layouts = {
        {"vekt_ui_csb/symbol/node_covering.csb",
         {"sp_convering_frame", "node_covering_collect_target", "node_symbol", "sp_target_single_demo", "label_real",
          "sp_right"}},
        {"vekt_ui_csb/symbol/node_firfly.csb", {"node_bottle"}},
        {"vekt_ui_csb/symbol/node_firfly_bottle.csb", {}},
        {"vekt_ui_csb/ui_virus/error_normal.csb", {}},
        {"vekt_ui_csb/symbol/dangao/node_symbol_dangao_a.csb", {}},
        {"vekt_ui_csb/symbol/dangao/node_symbol_dangao_b.csb", {}},
    };
    // The index depends on the order of the list above: 1 is node_firfly.csb, and 4 and 5 in the
    // next loop are the two dangao files. A new entry must go after them or these numbers must
    // change.
    for (int n = 1; n <= 9; ++n) layouts[1].children.push_back("sp_firfly" + std::to_string(n));
    for (int file = 4; file <= 5; ++file) {
        for (int q = 0; q < 4; ++q) {
            layouts[static_cast<std::size_t>(file)].children.push_back("node_angle" + std::to_string(q));
        }
    }
    for (int type = 1; type <= 8; ++type) {
        Layout l{"vekt_ui_csb/symbol/shitou/node_symbol_shitou_type" + std::to_string(type) + ".csb", {}};
        // Each of the 8 types needs sp_collect0 to sp_collect15.
        for (int n = 0; n < 16; ++n) l.children.push_back("sp_collect" + std::to_string(n));
        layouts.push_back(l);
    }
    for (const Layout& l : layouts) {
        SCOPED_TRACE(l.file);
        plat::Node* root = plat::layout::load(l.file);
        for (const std::string& name : l.children) EXPECT_NE(PUI::of_find_by_name(root, name), nullptr) << name;
        // Each quarter of a block movie carries the layers of its kind.
        const int layers = l.file.find("dangao_a") != std::string::npos   ? 3
                           : l.file.find("dangao_b") != std::string::npos ? 6
                                                                          : 0;
        // Layouts other than the dangao ones have 0 layers and skip this loop. The a file needs 4
        // quarters of 3 layers, 12 in all, and the b file 4 of 6, 24 in all.
        for (int q = 0; q < (layers > 0 ? 4 : 0); ++q) {
            plat::Node* quarter = PUI::of_find_by_name(root, "node_angle" + std::to_string(q));
            for (int n = 1; n <= layers; ++n) {
                // The search starts at the quarter, not the root, because the layer names repeat
                // in each quarter and a match in another one would hide a gap.
                EXPECT_NE(PUI::of_find_by_name(quarter, "sp_layer" + std::to_string(n)), nullptr) << q << " " << n;
            }
        }
    }
    // Catches files that could not be found, which the lookups by child name alone would not
    // report for a layout without listed children.
    EXPECT_TRUE(headless.director().missing_assets().empty());
}

TEST_F(CellAssetsTest, SkeletonsHoldEverySkinAndAnimationTheRedrawPlays) {
    struct Skeleton {
        const char* file;
        std::vector<std::string> skins;
        std::vector<std::string> animations;
    };
    std::vector<Skeleton> skeletons = {
        {"spine/symbol_tool.json", {"face_row", "face_col", "face_fish", "face_wheel"}, {"create", "normal"}},
        {"spine/face_bomb.json", {"face_bomb"}, {"create", "normal"}},
        {"spine/bear.json", {}, {}},
    };
    // Index 0 is symbol_tool.json, which gains face_same0 to face_same7. Index 2 in the next loop
    // is bear.json, which gains six animations from f12_idle to f13_down2.
    for (int c = 0; c < 8; ++c) skeletons[0].skins.push_back("face_same" + std::to_string(c));
    for (const char* kind : {"f12_", "f13_"}) {
        for (const char* a : {"idle", "down1", "down2"}) skeletons[2].animations.push_back(std::string(kind) + a);
    }
    for (const Skeleton& s : skeletons) {
        SCOPED_TRACE(s.file);
        const plat::SkeletonData* data = plat::SkeletonData::load(s.file, "", 1);
        for (const std::string& skin : s.skins) EXPECT_TRUE(data->has_skin(skin)) << skin;
        // The length must be above 0, so an animation that is present but takes no time fails as
        // well.
        for (const std::string& a : s.animations) EXPECT_GT(data->length(a), 0) << a;
    }
    EXPECT_TRUE(headless.director().missing_assets().empty());
}

// The sheet numbers timers "num0" to "num99": every timer our levels load or spawn, with the
// continue's 5 more moves, stays below 100.
TEST_F(CellAssetsTest, EveryTimerOurLevelsShowHasItsNumber) {
    manager.of_init_model("001");
    ASSERT_NE(manager.stage, nullptr);
    // A scripted spawner timer is held to 1 to 35.
    int highest = 35;
    // Starting from 35 covers the scripted spawners, whose timers need not be on any board when a
    // stage starts.
    for (std::size_t i = 0; i < manager.stage->stages.size(); ++i) {
        SCOPED_TRACE(manager.stage->stages[i].str_name);
        // Starting a stage sets up the radio and screen read below, so it must succeed before
        // either is looked at.
        ASSERT_EQ(manager.of_start(static_cast<int>(i)), 1);
        highest = std::max(highest, static_cast<int>(manager.radio->bomb_timer_base_number));
        for (const auto& row : manager.screen->cells) {
            for (const CandyCell* c : row) {
                // Only cells holding the timer tool count, as the number in other cells is not
                // shown.
                if (c->tool == TOOL_TIMER_BOMB) highest = std::max(highest, c->bomb_timer);
            }
        }
    }
    // With the 5 added, the highest timer allowed is 94, which would show as num99.
    EXPECT_LT(highest + 5, 100);
}
}  // namespace
