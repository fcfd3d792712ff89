// The layouts of the continue offer, the pre-level dialog, the pause and the quit confirmation
// hold every node the dialogs look up, of the kind they use, with timelines that reach the
// frames played; and with bare layouts every step that needs a node is skipped, logged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutContract.h"
#include "LevelDialogFixture.h"
#include "board/CandyTarget.h"
#include "core/PUI.h"
#include "dialogs/DialogAskGoon.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogPauseAskExit.h"
#include "dialogs/DialogSelect.h"
#include "platform/Button.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"
#include "state/EconomyFixture.h"

namespace {

using layout_contract::Kind;
using layout_contract::Want;

// One layout file with what the dialogs need of it. An empty list of names still has the file
// loaded and its timeline length checked.
struct Contract {
    std::string file;
    int frame;  // the last frame played, at least
    std::vector<Want> names;
};

// The four continue offers share these nodes and differ in two ways: picture names a pair, such as
// sprite_5moves and sprite_5moves2, or is null for none, and videos tells whether the two video
// buttons exist.
std::vector<Want> offer(const char* picture, bool videos) {
    std::vector<Want> w = {{"panel_touch_block", Kind::panel}, {"sprite_dialog_back", Kind::sprite},
                           {"node_normal", Kind::node},        {"node_rushlv", Kind::node},
                           {"sp_rushlv", Kind::sprite},        {"sp_arrow_down", Kind::node},
                           {"button_close", Kind::button},     {"button_goon", Kind::button},
                           {"button_life", Kind::button},      {"label_price", Kind::label}};
    // Absent is a requirement too: the bug offer's layout must not hold the video buttons, rather
    // than merely being allowed to lack them.
    const Kind video = videos ? Kind::button : Kind::absent;
    w.push_back({"button_goon_video1", video});
    w.push_back({"button_goon_video2", video});
    if (picture != nullptr) {
        w.push_back({picture, Kind::node});
        w.push_back({std::string(picture) + "2", Kind::node});
    }
    return w;
}

std::vector<Contract> contracts() {
    std::vector<Contract> all = {
        {DialogAskGoon::layout_moves, 380, offer("sprite_5moves", true)},
        {DialogAskGoon::layout_bomb, 380, offer("sprite_5moves", true)},
        {DialogAskGoon::layout_time, 380, offer("sprite_20seconds", true)},
        {DialogAskGoon::layout_bug, 380, offer(nullptr, false)},
        {DialogAskGoon::arrow_file, 1, {}},
        {DialogAskGoon::bug_file, 1, {}},
        {DialogSelect::ad_prop_file, 1, {}},
        {DialogSelect::layout_file,
         DialogSelect::end_frame,
         {{"panel_touch_block", Kind::panel}, {"sprite_dialog_back", Kind::sprite},
          {"hardlevel_select", Kind::node}, {"label_title", Kind::label}, {"button_close", Kind::button},
          {"button_play1", Kind::button}, {"button_play2", Kind::button}, {"button_video", Kind::button},
          {"button_rush_lv", Kind::button}, {"button_test_show_button", Kind::button}, {"node_video", Kind::node},
          {"node_no_video", Kind::node}, {"node_ad_show_prop", Kind::node, "node_video"},
          {"sp_rushlv_icon", Kind::node}, {"sp_current_rushlv_icon", Kind::sprite, "sp_rushlv_icon"},
          {"label_time_rush_lv", Kind::label}, {"panel_target", Kind::node}, {"csb_hand_click", Kind::node}}},
        {DialogPause::layout_file,
         DialogPause::end_frame,
         {{"panel_touch_block", Kind::panel}, {"sprite_dialog_back", Kind::sprite}, {"button_close", Kind::button},
          {"button_home", Kind::button}, {"button_retry", Kind::button}, {"button_sound", Kind::button},
          {"button_sound2", Kind::button}, {"button_music", Kind::button}, {"button_music2", Kind::button},
          {"sp_oriad", Kind::node}}},
        {DialogPauseAskExit::layout_file,
         DialogPauseAskExit::end_frame,
         {{"panel_touch_block", Kind::panel}, {"sprite_dialog_back", Kind::sprite}, {"button_close", Kind::button},
          {"button_home", Kind::button}, {"button_retry", Kind::button}, {"node_rushlv", Kind::node},
          {"sp_rushlv", Kind::sprite}, {"node_normal", Kind::node}, {"node_arrow_down", Kind::node}}},
    };
    // The booster slots carry the marks the slot drawing looks for.
    for (const char* booster : DialogSelect::boosters) {
        const std::string slot = std::string("node_magic_") + booster;
        // Index 7 is the DialogSelect layout, counted from 0 in the list above. A row added or
        // removed before it shifts the index, and the slots would be asked of another file.
        std::vector<Want>& w = all[7].names;
        layout_contract::want_booster_slot(w, slot);
        w.push_back({std::string("sp_magic_") + booster, Kind::node, slot});
    }
    return all;
}

TEST(LevelDialogLayouts, EveryNameOfItsKindAndTheFramesPlayed) {
    plat::testing::Headless headless;
    for (const Contract& c : contracts()) {
        plat::Handle<plat::Node> root{plat::layout::load(c.file)};
        plat::Handle<plat::Timeline> timeline{plat::layout::load_timeline(c.file)};
        // A longer timeline is accepted; a shorter one would end before the frame the dialog plays
        // to.
        EXPECT_GE(timeline->last_frame(), c.frame) << c.file;
        layout_contract::expect_names(root.get(), c.file, c.names);
        // The touch blocker stays when the tiny screen removes the dimmed backdrop.
        if (plat::Node* back = PUI::of_find_by_name(root.get(), "sprite_dialog_back")) {
            EXPECT_TRUE(back->children().empty()) << c.file;
        }
    }
    plat::Handle<plat::Node> pause{plat::layout::load(DialogPause::layout_file)};
    const plat::Extent ad = PUI::of_find_by_name(pause.get(), "sp_oriad")->content_size();
    EXPECT_GT(ad.width, 0);
    EXPECT_GT(ad.height, 0);
    // Read last, so that the list covers the assets of every layout and timeline loaded above.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());
}

// On the tiny screen the dialogs lose their backdrop and keep their touch blocker.
TEST_F(LevelDialogTest, TinyScreenDropsTheBackdropOnly) {
    // Set before the dialogs are made, as they drop the backdrop while being built: no frame runs
    // between making them and looking.
    manager.visible_size = {240, 320};
    TimedListener listener;
    // The continue offer picks its layout by this tag, so the tag has to be set before make().
    manager.str_tag = "fail_moves_out";
    std::vector<DialogPub*> dialogs = {DialogAskGoon::make(opener, 998, &listener),
                                       DialogSelect::make(opener, 900, &listener),
                                       DialogPub::make<DialogPause>(opener, 100, &listener),
                                       DialogPub::make<DialogPauseAskExit>(opener, 999, &listener)};
    for (DialogPub* d : dialogs) {
        EXPECT_EQ(find(d, "sprite_dialog_back"), nullptr);
        EXPECT_NE(find(d, "panel_touch_block"), nullptr);
    }
}

// Every layout the four dialogs load is replaced by a root without children, so each lookup by
// name fails. The tests then check two things: the log names the missing node, and the dialog
// still does its work and reports.
class BareLevelDialogTest : public LevelDialogTest {
protected:
    BareLevelDialogTest() {
        for (const char* file : {DialogAskGoon::layout_moves, DialogAskGoon::layout_bomb, DialogAskGoon::layout_time,
                                 DialogAskGoon::layout_bug, DialogAskGoon::arrow_file, DialogAskGoon::bug_file,
                                 DialogSelect::layout_file, DialogSelect::ad_prop_file, DialogPause::layout_file,
                                 DialogPauseAskExit::layout_file}) {
            // Only the nodes are missing. The timeline runs to 400, past the 380 the offers play
            // to, so they do not run out of frames.
            assets.write(std::string(file) + ".json",
                         "{\"name\": \"bare\", \"size\": [100, 100], \"timeline\": {\"last_frame\": 400}}");
        }
        // Enough for three continues at 900 each, which the default 1000 would not pay.
        manager.magic->pub_money1 = 5000;
        // Video and rush are switched on after the base class left them off, so that the steps for
        // the video buttons and the rush nodes are reached too.
        video_ready(true);
        rush_running(3);
    }
    // Matches file and node together, so the same node missing from another layout does not count.
    bool skipped(const std::string& file, const std::string& node) const {
        return log.contains("\"" + file + "\": no node \"" + node + "\"; step skipped");
    }
    AssetFolder assets;
    TimedListener listener;
};

TEST_F(BareLevelDialogTest, ContinueOfferStillSellsAndRefuses) {
    for (const char* reason : {"fail_moves_out", "fail_time_out", "fail_bug_escape"}) {
        SCOPED_TRACE(reason);
        // The listener is shared by the three offers, and the comparison below is with its full
        // list.
        listener.reports.clear();
        manager.str_tag = reason;
        DialogAskGoon* d = DialogAskGoon::make(opener, 998, &listener);
        EXPECT_TRUE(skipped(d->layout().file(), "button_goon"));
        EXPECT_TRUE(skipped(d->layout().file(), "label_price"));
        d->on_exit();  // the warning, though it has nowhere to show
        d->on_goon_coin();
        headless.run_for(0.6);
        // on_exit only warned, so the bought continue is the single report.
        EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::GOON_DONE});
    }
    EXPECT_TRUE(skipped(DialogAskGoon::layout_moves, "button_goon_video2"));
    EXPECT_TRUE(skipped(DialogAskGoon::layout_bug, "bug_icon"));
    // 5000 - 2700 leaves 2300: each offer charged once, and the warning cost nothing.
    EXPECT_EQ(manager.magic->pub_money1, 5000 - 3 * 900);
}

TEST_F(BareLevelDialogTest, PreLevelDialogStillPlays) {
    manager.target = new CandyTarget("");
    DialogSelect* d = DialogSelect::make(opener, 998, &listener);
    for (const char* name : {"panel_target", "node_magic_beforesame", "label_time_rush_lv", "button_play2"}) {
        EXPECT_TRUE(skipped(DialogSelect::layout_file, name)) << name;
    }
    // With no slot in the layout the booster's node stays empty, and on_magic below has to cope
    // with that.
    EXPECT_FALSE(manager.magic->of_get_magic("beforesame").node);
    headless.run_for(2);
    d->on_magic("beforesame");
    d->on_button_test_show_button();
    d->on_play();
    EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::SELECT_PLAY});
}

TEST_F(BareLevelDialogTest, PauseAndQuitStillReport) {
    auto* pause = DialogPub::make<DialogPause>(opener, 100, &listener);
    EXPECT_TRUE(skipped(DialogPause::layout_file, "button_music2"));
    pause->on_sound();
    pause->on_music();
    pause->on_retry();
    auto* quit = DialogPub::make<DialogPauseAskExit>(opener, 999, &listener);
    EXPECT_TRUE(skipped(DialogPauseAskExit::layout_file, "node_normal"));
    quit->on_home();
    // The listener closes the dialog inside the first report, so the second press reaches a closed
    // dialog and must not report a second PAUSE_QUIT.
    quit->on_home();
    // Both dialogs report to the same listener: retry asks for the confirmation, and home in the
    // confirmation quits. The sound and music presses report nothing.
    EXPECT_EQ(listener.actions(), (std::vector<DialogAction>{DialogAction::PAUSE_ASK_EXIT, DialogAction::PAUSE_QUIT}));
    EXPECT_FALSE(manager.ib_sound);
}

}  // namespace
