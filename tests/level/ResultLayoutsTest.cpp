// The result dialogs and their movies load without a placeholder, hold every node the result
// panel looks up, of the kind it uses, with timelines that reach the frames played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutContract.h"
#include "host/PreloadSheets.h"
#include "level/PanelFinish.h"
#include "platform/Director.h"
#include "platform/Headless.h"
#include "platform/SpriteFrameCache.h"

namespace {

using layout_contract::Contract;
using layout_contract::Kind;
using layout_contract::Want;

// The nodes both result dialogs share.
std::vector<Want> result_names() {
    // Entries without a third field are named on their own; a third field gives the node that the
    // entry belongs under. Both dialogs are checked against this list, so a node added here must
    // exist in both layouts.
    std::vector<Want> w = {
        {"panel_touch_block", Kind::panel}, {"button_retry", Kind::button}, {"button_home", Kind::button},
        {"panel_target", Kind::panel},      {"label_level", Kind::label},   {"label_score", Kind::label},
        {"xx1", Kind::sprite},              {"xx2", Kind::sprite},          {"xx3", Kind::sprite},
        {"stars_reward", Kind::node},
    };
    // The chest parts are written without a parent, and the loop puts each of them under
    // stars_reward.
    for (const Want& part : std::vector<Want>{{"chest_btn", Kind::button},
                                              {"sp_box_silver", Kind::sprite},
                                              {"sp_box_gold", Kind::sprite},
                                              {"chest_panel_open", Kind::node},
                                              {"chest_bar2", Kind::bar},
                                              {"label_star", Kind::label},
                                              {"node_hint", Kind::node}}) {
        w.push_back({part.name, part.kind, "stars_reward"});
    }
    return w;
}

// Builds one contract per file: its name, the frames its timeline must reach and the nodes
// expected in it. File names and frames come from PanelFinish itself, so a change there is checked
// here without editing this list.
std::vector<Contract> contracts() {
    Contract succ{PanelFinish::succ_file, PanelFinish::succ_frames, result_names()};
    for (const char* slot : {"node_boxstar1_pos", "node_boxstar2_pos", "node_boxstar3_pos", "node_boxstar_target_pos"}) {
        succ.names.push_back({slot, Kind::node});
    }
    // These nodes are nested: node_rushlv holds node_rushlv_change, which in turn holds the icon
    // and the particle effect.
    succ.names.insert(succ.names.end(), {{"button_next", Kind::button},
                                         {"node_rushlv", Kind::node},
                                         {"node_rushlv_plane", Kind::node, "node_rushlv"},
                                         {"node_rushlv_change", Kind::node, "node_rushlv"},
                                         {"rushlv_icon", Kind::sprite, "node_rushlv_change"},
                                         {"effect_rushlv_up", Kind::particle, "node_rushlv_change"}});
    Contract fail{PanelFinish::fail_file, PanelFinish::fail_frames, result_names()};
    // The failure dialog must lack the next button, the first box star slot and the rush node, all
    // of which the success dialog needs.
    for (const char* absent : {"button_next", "node_boxstar1_pos", "node_rushlv"}) fail.names.push_back({absent, Kind::absent});
    // The stars movie has no named nodes to check, just its load and frame 1.
    return {succ, fail, {PanelFinish::stars_file, 1, {}}};
}

TEST(ResultLayouts, EveryNameOfItsKindAndTheFramesPlayed) {
    plat::testing::Headless headless;
    // The sheets are loaded before any layout, so that pictures the layouts take from them can be
    // resolved.
    load_preload_sheets();
    for (const Contract& c : contracts()) {
        const plat::Handle<plat::Node> root = layout_contract::expect_contract(c);
        // The dialog covers the screen with its touch panel, under everything else.
        if (plat::Node* block = root ? PUI::of_find_by_name(root.get(), "panel_touch_block") : nullptr) {
            EXPECT_GE(block->content_size().width, 480) << c.file;
            EXPECT_GE(block->content_size().height, 800) << c.file;
        }
    }
    // The contracts name nodes, not pictures, so these three frames are looked up in the cache
    // directly.
    for (const char* frame : {"target_back_fail.png", "target_back_right.png", "box_star.png"}) {
        EXPECT_NE(plat::SpriteFrameCache::shared().find(frame), nullptr) << frame;
    }
    // Comes last so that it covers the missing assets of every load above.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());
}

}  // namespace
