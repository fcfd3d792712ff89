// Our layouts hold every node the dialogs look up, of the kind they use, and a timeline that
// reaches the frame they play.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutContract.h"
#include "core/PUI.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/Headless.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"

namespace {

using layout_contract::Kind;
using layout_contract::is;

// What one layout file must offer: its path, the nodes looked up in it with their kinds, and the
// timeline length needed. An empty name list still has the file loaded and its timeline checked.
struct Contract {
    std::string file;
    std::vector<std::pair<std::string, Kind>> names;
    int frame;  // the last frame played, at least
};

std::vector<std::pair<std::string, Kind>> chest_positions() {
    std::vector<std::pair<std::string, Kind>> names;
    for (int n = 1; n <= 8; ++n) {
        for (int i = 1; i <= n; ++i) names.push_back({"pos" + std::to_string(n) + std::to_string(i), Kind::node});
    }
    return names;
}

// Lists the fixed contracts first and then fills in the numbered names in loops. The loops reach
// their entries by position: 0 is the chest dialog, 4 the seven day dialog and 11 the rush panel.
// A contract inserted before one of these shifts the numbers, and the names would land in the
// wrong file's list; new ones belong at the end.
std::vector<Contract> contracts() {
    std::vector<Contract> all = {
        {"vekt_ui_csb/ui_awardbox/dialog_awardbox.csb",
         {{"button_for_touch", Kind::button}, {"node_box_gold", Kind::node}, {"node_box_silver", Kind::node},
          {"sprite_dialog_back", Kind::sprite}, {"panel_touch_block", Kind::panel}},
         80},
        {"vekt_ui_csb/ui_awardbox/node_all_award.csb",
         {{"coinbig", Kind::sprite}, {"coinnormal", Kind::sprite}, {"coinlittle", Kind::sprite},
          {"lifeunlimited", Kind::sprite}, {"beforebombbomb", Kind::sprite}, {"beforelineline", Kind::sprite},
          {"beforesame", Kind::sprite}, {"hammer", Kind::sprite}, {"bomb", Kind::sprite}, {"same", Kind::sprite},
          {"label_count", Kind::label}},
         0},
        {"vekt_ui_csb/ui_awardbox/dialog_awardbox_ad.csb",
         {{"button_close", Kind::button}, {"button_video", Kind::button}, {"node_box_gold", Kind::node},
          {"node_box_silver", Kind::node}, {"sprite_dialog_back", Kind::sprite}},
         80},
        {"vekt_effect_csb/effect_qiu_fly.csb", {}, 1},
        {"vekt_ui_csb/ui_7day/dialog_7day.csb",
         {{"button_getit_one", Kind::button}, {"button_getit_two", Kind::button}, {"button_double", Kind::button},
          {"node_button_one_pos", Kind::node}, {"node_button_two_pos", Kind::node}, {"panel_pub", Kind::node},
          {"sprite_dialog_back", Kind::sprite}, {"node_light_1", Kind::node}, {"node_light_2", Kind::node}},
         120},
        {"vekt_ui_csb/ui_7day/node_7day_award_show.csb", {{"panel_award", Kind::panel}}, 1},
        {"vekt_ui_csb/ui_7day/node_effect_7day_open_light.csb", {}, 1},
        {"vekt_ui_csb/ui_7day/node_effect_7day_open_bomb.csb", {}, 1},
        {"vekt_ui_csb/dialog_5star_rate.csb",
         {{"button_close", Kind::button}, {"button_like_it", Kind::button}, {"sprite_dialog_back", Kind::sprite}},
         40},
        {"vekt_ui_csb/dialog_gaming_setting.csb",
         {{"button_close", Kind::button}, {"button_sound", Kind::button}, {"button_sound2", Kind::button},
          {"button_music", Kind::button}, {"button_music2", Kind::button}, {"button_rate", Kind::button},
          {"sprite_dialog_back", Kind::sprite}},
         40},
        {"vekt_ui_csb/dialog_gdpr.csb",
         {{"checkbox_1", Kind::check_box}, {"checkbox_2", Kind::check_box}, {"checkbox_3", Kind::check_box},
          {"checkbox_4", Kind::check_box}, {"button_choose_1", Kind::button}, {"button_choose_2", Kind::button},
          {"button_choose_3", Kind::button}, {"button_choose_4", Kind::button}, {"button_finish", Kind::button},
          {"button_agree", Kind::button}, {"button_link", Kind::button}, {"sprite_dialog_back", Kind::sprite}},
         40},
        {"vekt_ui_csb/sprint_activity/panel_sprint.csb",
         {{"scrollview_rushlv", Kind::scroll}, {"rushlv_background", Kind::node}, {"sp_rocket_logo", Kind::sprite},
          {"rocket_bar", Kind::bar}, {"label_time", Kind::label}, {"sp_clock_pointer", Kind::node},
          {"button_ok", Kind::button}, {"sprite_dialog_back", Kind::sprite}},
         40},
        {"vekt_ui_csb/sprint_activity/sprint_cursor.csb", {}, 1},
    };
    for (const auto& name : chest_positions()) all[0].names.push_back(name);
    for (int i = 1; i <= 7; ++i) {
        const std::string box = "node_box" + std::to_string(i);
        // Indexed anew in each round, because the push_back below can move the vector's storage
        // and would leave a kept reference dangling.
        all[4].names.push_back({box, Kind::node});
        // Appended behind the 13 fixed entries, so positions 0, 4 and 11 keep their meaning; the
        // list ends with 20 contracts.
        all.push_back({"vekt_ui_csb/ui_7day/node_effect_7day_box_" + std::to_string(i) + ".csb", {}, 1});
    }
    for (int i = 1; i <= 10; ++i) all[11].names.push_back({"node_module" + std::to_string(i), Kind::node});
    return all;
}

// Loads each layout and its timeline, then looks up every name from the root. The file and node
// name are added to the messages, since one loop covers all the layouts.
TEST(DialogLayoutsTest, EveryNameOfItsKindAndTheFramesPlayed) {
    plat::testing::Headless headless;
    for (const Contract& c : contracts()) {
        plat::Handle<plat::Node> root{plat::layout::load(c.file)};
        plat::Handle<plat::Timeline> timeline{plat::layout::load_timeline(c.file)};
        // A longer timeline is fine; a shorter one would end before the frame the dialog plays to.
        EXPECT_GE(timeline->last_frame(), c.frame) << c.file;
        for (const auto& [name, kind] : c.names) {
            plat::Node* node = PUI::of_find_by_name(root.get(), name);
            // ASSERT ends the whole test at the first absent node, as the kind check needs a real
            // one; a wrong kind is only noted and the loop goes on.
            ASSERT_NE(node, nullptr) << c.file << ": " << name;
            EXPECT_TRUE(is(node, kind)) << c.file << ": " << name;
        }
        // The touch blocker stays apart from the dimmed backdrop the tiny screen removes.
        if (plat::Node* back = PUI::of_find_by_name(root.get(), "sprite_dialog_back")) {
            // Removing a node takes its children with it, so anything placed under the backdrop
            // would vanish on the tiny screen. Layouts without a backdrop skip this check.
            EXPECT_TRUE(back->children().empty()) << c.file;
        }
    }
    // Checked last, when all the layouts have been loaded, so an asset missed by one of them shows
    // up here.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());
}

// Covers what the flat name lists can't express: names repeated inside each box or module, and the
// order of the modules on the screen.
TEST(DialogLayoutsTest, SevenDayBoxesAndRushModules) {
    plat::testing::Headless headless;
    plat::Handle<plat::Node> days{plat::layout::load("vekt_ui_csb/ui_7day/dialog_7day.csb")};
    for (int i = 1; i <= 7; ++i) {
        plat::Node* box = PUI::of_find_by_name(days.get(), "node_box" + std::to_string(i));
        // Searched under the box and not under the root, because all seven boxes use the same
        // three names and a search from the root could find another box's node.
        for (const char* name : {"node_effect", "sp_checked", "sp_lock"}) {
            EXPECT_NE(PUI::of_find_by_name(box, name), nullptr) << i << name;
        }
    }
    plat::Handle<plat::Node> rush{plat::layout::load("vekt_ui_csb/sprint_activity/panel_sprint.csb")};
    std::vector<float> heights;
    for (int i = 1; i <= 10; ++i) {
        plat::Node* module = PUI::of_find_by_name(rush.get(), "node_module" + std::to_string(i));
        EXPECT_NE(PUI::of_find_by_name(module, "sp_module"), nullptr);
        EXPECT_NE(PUI::of_find_by_name(module, "sp_module_clicked"), nullptr);
        // The first module has nothing below it to compare with. From the second on, each must lie
        // strictly higher than the one before, so module 10 is the topmost.
        if (!heights.empty()) {
            EXPECT_GT(module->y(), heights.back());
        }
        heights.push_back(module->y());
    }
}

}  // namespace
