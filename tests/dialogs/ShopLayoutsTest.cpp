// Every node the shops look up is in our layouts with the kind they use, and every timeline
// reaches the frame the shops play to.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "core/PUI.h"
#include "platform/Button.h"
#include "platform/Handle.h"
#include "platform/Headless.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"

namespace {
// Kind::node accepts a node of whatever type, for names whose type the table leaves open; the
// other values each require a cast to one platform class to succeed.
enum class Kind { node, button, label, sprite, scroll };

// A failed as<>() cast gives null, which counts as the wrong kind. Except for Kind::node the
// pointer is dereferenced, so callers must rule out null first, as the test does with ASSERT_NE.
bool is_kind(plat::Node* node, Kind kind) {
    switch (kind) {
        case Kind::node: return true;
        case Kind::button: return node->as<plat::Button>() != nullptr;
        case Kind::label: return node->as<plat::Label>() != nullptr;
        case Kind::sprite: return node->as<plat::Sprite>() != nullptr;
        case Kind::scroll: return node->as<plat::ScrollView>() != nullptr;
    }
    // Each enumerator returns inside the switch, so a new Kind added without its own case would
    // end up here and fail its check.
    return false;
}

// One expected node. Leaving out the third value keeps under empty, which makes the search start
// at the layout's root.
struct Want {
    std::string name;
    Kind kind;
    // Looked up under this node when given.
    std::string under = "";
};

// One layout file with the lowest last frame its timeline may have. An empty nodes list still gets
// the loading and timeline checks.
struct Layout {
    std::string file;
    int frame;
    std::vector<Want> nodes;
};

// The list itself is looked up from the root, and its contents under it, because both lists of the
// coin shop use the same button names. With 2 prices and 3 packages this gives 1 + 2 + 3 + 4 + 1 =
// 11 entries.
std::vector<Want> list_nodes(const std::string& list, int prices, int packages) {
    std::vector<Want> out{{list, Kind::node}};
    for (int i = 0; i < prices; ++i) out.push_back({"button_buy_price" + std::to_string(i), Kind::button, list});
    for (int i = 0; i < packages; ++i) out.push_back({"button_buy_package" + std::to_string(i), Kind::button, list});
    for (const char* n : {"node_package0", "node_package1", "node_video_freecoin", "node_no_video_freecoin"}) {
        out.push_back({n, Kind::node, list});
    }
    out.push_back({"button_video_free", Kind::button, list});
    return out;
}

// Puts the prefix before six fixed suffixes, so "sp_title_" yields "sp_title_hammer" and so on,
// all required to be sprites.
std::vector<Want> boosters(const std::string& prefix) {
    std::vector<Want> out;
    for (const char* n : {"hammer", "same", "bomb", "beforebombbomb", "beforelineline", "beforesame"}) {
        out.push_back({prefix + n, Kind::sprite});
    }
    return out;
}

// Takes a by value, so the caller's list stays unchanged and the result has to be used.
std::vector<Want> join(std::vector<Want> a, const std::vector<Want>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
}  // namespace

TEST(ShopLayouts, EveryNodeLookedUpIsThereWithItsKind) {
    LogCapture log;
    plat::testing::Headless headless;
    std::vector<Want> coin{{"sp_coin_frame", Kind::sprite}, {"label_coin_count_pub", Kind::label, "sp_coin_frame"},
                           {"button_close", Kind::button}, {"scrollview_panel", Kind::scroll}};
    // The two lists add 11 and 17 entries to the 4 above, 32 in all.
    coin = join(join(coin, list_nodes("node_show_more", 2, 3)), list_nodes("node_show_more_later", 6, 5));
    std::vector<Layout> layouts{
        {"vekt_ui_csb/dialog_shop_coin.csb", 120, coin},
        {"vekt_ui_csb/node_shop_show_more.csb", 0, {}},
        {"vekt_ui_csb/node_shop_show_more_later.csb", 0, {}},
        {"vekt_ui_csb/effect_ui_addcoin_shop.csb", 0, {{"label_coin", Kind::label}}},
        {"vekt_ui_csb/dialog_shop_life.csb", 40,
         {{"button_close", Kind::button}, {"button_close_unneed", Kind::button}, {"button_buy", Kind::button},
          {"button_buy1", Kind::button}, {"button_video", Kind::button}, {"sp_life", Kind::node},
          {"label_life_count", Kind::label}, {"label_life_time", Kind::label}, {"node_lifefull_tip", Kind::node}}},
        {"vekt_ui_csb/effect_ui_life.csb", 0, {}},
        {"vekt_ui_csb/effect_ui_life_full.csb", 0, {}},
        {"vekt_ui_csb/dialog_shop_tool.csb", 40,
         join(join(boosters("sprite_magic_"), boosters("sp_title_")),
              {{"sp_sunlight_back", Kind::node}, {"button_close", Kind::button}, {"button_buy", Kind::button},
               {"label_coins", Kind::label}, {"sp_count", Kind::node}})},
        {"vekt_effect_csb/effect_daoju/csbeffect_daoju_buy_below.csb", 0, {}},
        {"vekt_effect_csb/effect_daoju/csbeffect_daoju_buy_above.csb", 0, {}},
        {"vekt_ui_csb/dialog_free_item.csb", 41,
         join(boosters("sprite_magic_"),
              {{"sp_magic_text", Kind::node}, {"button_close", Kind::button}, {"button_goon", Kind::button}})},
    };
    std::vector<Want> discount{{"button_close", Kind::button}};
    // Each price button is paired with a discount node of the same index, 0 to 5.
    for (int i = 0; i < 6; ++i) {
        discount.push_back({"button_buy_price" + std::to_string(i), Kind::button});
        discount.push_back({"node_discount" + std::to_string(i), Kind::node});
    }
    layouts.push_back({"vekt_ui_csb/dialog_buy_discount.csb", 40, discount});
    // The three numbered files must offer the same nodes, so they share one expectation.
    for (int n = 1; n <= 3; ++n) {
        const std::string file = "vekt_ui_csb/dialog_shop_discount_" + std::to_string(n) + ".csb";
        layouts.push_back({file, 80,
                           {{"button_buy_discount", Kind::button}, {"button_close", Kind::button},
                            {"sp_title_zh", Kind::node}, {"sp_title_en", Kind::node}}});
    }
    for (const Layout& layout : layouts) {
        SCOPED_TRACE(layout.file);
        plat::Handle<plat::Node> root = plat::layout::load(layout.file);
        plat::Handle<plat::Timeline> timeline = plat::layout::load_timeline(layout.file);
        EXPECT_GE(timeline->last_frame(), layout.frame);
        // Where the table asks for frame 0 the check above hardly demands anything; this one still
        // rejects a timeline with no length.
        EXPECT_GT(timeline->last_frame(), 0);
        for (const Want& want : layout.nodes) {
            plat::Node* under = want.under.empty() ? root.get() : PUI::of_find_by_name(root.get(), want.under);
            // An ASSERT leaves the whole test, so a missing node also skips the remaining layouts,
            // while a wrong kind is reported and the loop goes on.
            ASSERT_NE(under, nullptr) << want.under;
            plat::Node* node = PUI::of_find_by_name(under, want.name);
            ASSERT_NE(node, nullptr) << want.name;
            EXPECT_TRUE(is_kind(node, want.kind)) << want.name;
        }
        // A dialog's touch blocker is its own panel, apart from the backdrop the tiny screen drops.
        if (layout.file.find("dialog_") != std::string::npos) {
            plat::Node* blocker = PUI::of_find_by_name(root.get(), "panel_touch_block");
            ASSERT_NE(blocker, nullptr);
            EXPECT_NE(blocker->as<plat::TouchPanel>(), nullptr);
            EXPECT_NE(PUI::of_find_by_name(root.get(), "sprite_dialog_back"), nullptr);
        }
    }
    // Comes after the loop so that all the layouts have been loaded by then.
    EXPECT_TRUE(headless.director().missing_assets().empty());
}
