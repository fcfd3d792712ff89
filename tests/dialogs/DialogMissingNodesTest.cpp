// Layouts without the nodes the dialogs name: every step that needs one is skipped with one
// log line naming the file and the node, and the dialogs still open, act and close.
#include <gtest/gtest.h>

#include <algorithm>

#include "DialogFixture.h"
#include "dialogs/DialogAwardBox.h"
#include "dialogs/DialogAwardBoxAD.h"
#include "dialogs/DialogGDPR.h"
#include "dialogs/DialogRate.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/DialogSevenDayGift.h"
#include "state/EconomyFixture.h"
#include "state/CandyRushLv.h"

namespace {

// Replaces the layouts of the dialogs under test with bare ones that hold just a root node, so
// each lookup by name fails. As there are no buttons to tap, the tests call the handlers directly.
class DialogMissingNodesTest : public DialogTest {
protected:
    DialogMissingNodesTest() {
        for (const char* file :
             {DialogAwardBox::layout_file, DialogAwardBox::tile_file, DialogAwardBox::ball_file,
              DialogAwardBoxAD::layout_file, DialogSevenDayGift::layout_file, DialogSevenDayGift::award_show_file,
              DialogSevenDayGift::open_bomb_file, DialogRate::layout_file, DialogSetting::layout_file,
              DialogGDPR::layout_file, DialogRushlv::layout_file, DialogRushlv::cursor_file}) {
            // The timeline stays, with 120 frames, the longest any of our layout contracts asks
            // for, so only nodes are missing and effects can still play to their end.
            assets.write(std::string(file) + ".json",
                         "{\"name\": \"bare\", \"size\": [100, 100], \"timeline\": {\"last_frame\": 120}}");
        }
        for (int i = 1; i <= 7; ++i) {
            assets.write("vekt_ui_csb/ui_7day/node_effect_7day_box_" + std::to_string(i) + ".csb.json",
                         "{\"name\": \"bare\", \"size\": [0, 0]}");
        }
    }
    // Rebuilds the exact wording of the log line, so changing that message means changing it here
    // too.
    bool skipped(const std::string& file, const std::string& node) const {
        return log.contains("\"" + file + "\": no node \"" + node + "\"; step skipped");
    }
    // Counts lines where `skipped` only tells whether there is one; needed to prove that a
    // repeated step logs once.
    std::size_t lines_naming(const std::string& text) const {
        const auto lines = log.lines();
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    // As a member it is ready before the constructor's body writes into it, and it goes before the
    // base fixture does.
    AssetFolder assets;
};

TEST_F(DialogMissingNodesTest, ChestAndItsOffer) {
    video_ready(true);
    RecordingListener listener;
    // Two awards, so the tiles look for the positions of a pair, and pos21 is the first of them.
    // It must be set before the dialog is built, because the log is checked right after.
    manager.str_tag = "coin_big,5;hammer,1";
    DialogAwardBox* box = keep(DialogAwardBox::make(opener, 999, &listener));
    EXPECT_TRUE(skipped(DialogAwardBox::layout_file, "button_for_touch"));
    EXPECT_TRUE(skipped(DialogAwardBox::layout_file, "pos21"));
    EXPECT_TRUE(skipped(DialogAwardBox::tile_file, "label_count"));
    box->on_touch();
    box->on_touch();
    // Time for the chest to finish after the two touches; it then reports its close code though
    // none of its tiles had a place.
    headless.run_for(0.9);
    EXPECT_EQ(listener.actions, std::vector<DialogAction>{DialogAction::AWARD_BOX_CLOSE});

    DialogAwardBoxAD* ad = keep(DialogAwardBoxAD::make(opener, 999, nullptr));
    EXPECT_TRUE(skipped(DialogAwardBoxAD::layout_file, "button_video"));
    ad->on_video();
    // Plays the part of a video watched to its end; the open dialog notices the new state within
    // 0.2 s and closes.
    manager.magic->il_video_state = VideoPlayState::SUCC;
    headless.run_for(0.2);
    EXPECT_TRUE(ad->is_closed());
}

TEST_F(DialogMissingNodesTest, SevenDayGift) {
    // Read before the award, so the check below holds whatever stock the manager starts with: the
    // booster must be granted even though its panel can't be shown.
    const std::int64_t lines = manager.magic->of_get_magic("beforelineline").il_count;
    DialogSevenDayGift* gift = keep(DialogSevenDayGift::make(opener, 999, nullptr));
    EXPECT_TRUE(skipped(DialogSevenDayGift::layout_file, "node_box1"));
    gift->of_award_do(false);
    EXPECT_TRUE(skipped(DialogSevenDayGift::award_show_file, "panel_award"));
    EXPECT_EQ(manager.magic->of_get_magic("beforelineline").il_count, lines + 1);
    headless.run_for(2.2);
    EXPECT_TRUE(gift->is_closed());
}

TEST_F(DialogMissingNodesTest, RatingSettingsConsentAndRushPanel) {
    DialogSetting* setting = keep(DialogPub::make<DialogSetting>(opener, 999, nullptr));
    EXPECT_TRUE(skipped(DialogSetting::layout_file, "button_music2"));
    setting->on_sound();
    setting->on_music();
    // Opens the rating dialog from the settings, which is why its own missing button is logged
    // next.
    setting->on_rate();
    EXPECT_TRUE(skipped(DialogRate::layout_file, "button_like_it"));
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "false");

    DialogGDPR* gdpr = keep(DialogPub::make<DialogGDPR>(opener, 998, nullptr));
    EXPECT_TRUE(skipped(DialogGDPR::layout_file, "checkbox_4"));
    // Called before the unlock and without any check box in the tree; all three handlers must cope
    // with that, and finish must still close the dialog.
    gdpr->on_choose1();
    gdpr->on_choose4();
    gdpr->on_finish();
    EXPECT_TRUE(gdpr->is_closed());
    EXPECT_EQ(headless.folder().read(DialogGDPR::shown_record), "true");

    // Puts the fake clock inside the event, one second after its start and 100 before its end. Set
    // before the panel is built, so that it opens on a running event.
    manager.rush_lv->time_begin = now - 1;
    manager.rush_lv->time_end = now + 100;
    DialogRushlv* rush = keep(DialogPub::make<DialogRushlv>(opener, 999, nullptr));
    headless.run_for(1.0);
    EXPECT_EQ(lines_naming("\"label_time\""), 1u);  // once, not at every refresh
    rush->on_close();
    EXPECT_TRUE(rush->is_closed());
}

}  // namespace
