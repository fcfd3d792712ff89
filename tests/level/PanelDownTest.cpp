// The bottom bar over a running level: booster slots, the shop without stock, and the gift box
// with its rewarded video.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PUI.h"
#include "core/RecordNames.h"
#include "level/GiftVideoState.h"
#include "level/PanelDown.h"
#include "platform/Widget.h"
#include "play/PanelFixture.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyMagicOne.h"

namespace {

class PanelDownTest : public PanelTest {
protected:
    // Gives a level in play with two of each booster and returns its bottom bar. A freshly built
    // scene has its play flags off, and the bar ignores booster taps then, so they are raised by
    // hand. The stock of 2 makes a tap arm the booster instead of opening the shop. Tests call it
    // first, since layer and the magic records are used right after it.
    PanelDown& bar() {
        start({"111", "111", "111", "111"});
        build();
        layer->ib_started = layer->ib_playing = true;
        for (const char* name : {"hammer", "bomb", "same"}) manager.magic->of_get_magic(name).il_count = 2;
        return *layer->panel_down;
    }
    CandyMagicOne& magic(const char* name) { return manager.magic->of_get_magic(name); }
    // Looks the gift dialog up by name at each call, so it gives null once the dialog has closed,
    // where a stored pointer would dangle.
    plat::Node* offer() const { return PUI::of_find_by_name(layer, PanelDown::gift_name); }
    // Plays the host's part: it writes the video's state, which the bar notices only as the clock
    // runs on, so tests follow it with run_for.
    void set_video_state(std::int64_t state) { manager.magic->il_video_state = state; }
};

TEST_F(PanelDownTest, SlotsArmOneBoosterAtATimeAndDisarmOnASecondTap) {
    PanelDown& down = bar();
    EXPECT_EQ(magic("hammer").ii_ui_mode, MagicUiMode::GAMING);
    ASSERT_TRUE(magic("hammer").node);
    down.on_magic("bomb");
    EXPECT_TRUE(magic("bomb").ib_selected);
    down.on_magic("hammer");
    EXPECT_TRUE(magic("hammer").ib_selected);
    EXPECT_FALSE(magic("bomb").ib_selected);
    // A chosen cell is planted so that the disarming tap can be seen to clear the board's
    // selection along with the booster.
    layer->panel_game->selected_cells = {{1, 1}};
    down.on_magic("hammer");
    EXPECT_FALSE(magic("hammer").ib_selected);
    EXPECT_TRUE(layer->panel_game->selected_cells.empty());
    // Busy board or play stopped: no reaction.
    layer->panel_game->ib_busy = true;
    // The two refusals are tried apart: here play is on but the board is busy, and in the second
    // call the board is free but play has stopped.
    down.on_magic("same");
    layer->panel_game->ib_busy = false;
    layer->ib_playing = false;
    down.on_magic("same");
    EXPECT_FALSE(magic("same").ib_selected);
}

TEST_F(PanelDownTest, WhileABoosterIsTaughtOnlyItsSlotReacts) {
    PanelDown& down = bar();
    screen().str_helping_magic = "hammer";
    // Play is stopped on purpose: the taught booster must still arm in that state, unlike in the
    // ordinary case above.
    layer->ib_playing = false;
    down.on_magic("same");
    EXPECT_FALSE(magic("same").ib_selected);
    down.on_magic("hammer");
    EXPECT_TRUE(magic("hammer").ib_selected);
    down.on_magic("hammer");  // no disarm while taught
    EXPECT_TRUE(magic("hammer").ib_selected);
    EXPECT_EQ(screen().str_helping_magic, "hammer");
}

TEST_F(PanelDownTest, NoStockOpensTheShopAndStopsPlay) {
    PanelDown& down = bar();
    // Both counts have to be zero for the shop to open, and this must come after bar(), which sets
    // il_count to 2.
    magic("bomb").il_count = magic("bomb").il_count_gaming = 0;
    const int dialogs = manager.ii_dialog_count;
    down.on_magic("bomb");
    EXPECT_FALSE(magic("bomb").ib_selected);
    // The tag carries the name of the booster that ran out over to the shop dialog.
    EXPECT_EQ(manager.str_tag, "bomb");
    EXPECT_FALSE(layer->ib_playing);
    EXPECT_EQ(manager.ii_dialog_count, dialogs + 1);
}

TEST_F(PanelDownTest, TheGiftRewardIsChosenAtTheFirstPressAndKept) {
    PanelDown& down = bar();
    // A won level gives reward 0, the coins, which the visible coin picture confirms.
    layer->panel_game->ib_won = true;
    down.on_clicked_gift_box();
    EXPECT_EQ(layer->panel_game->ii_gift_reward, 0);
    ASSERT_NE(offer(), nullptr);
    EXPECT_TRUE(PUI::of_find_by_name(offer(), "coin_reward")->visible());
    EXPECT_FALSE(PUI::of_find_by_name(offer(), "line_reward")->visible());
    down.of_ad_gift_close();
    EXPECT_EQ(offer(), nullptr);
    // 8 moves left: coins; many moves: a piece, the same after a cancel.
    layer->panel_game->ib_won = false;
    // Setting -1 clears the choice so that the next press chooses again; without it the 0 from the
    // first press would be kept.
    layer->panel_game->ii_gift_reward = -1;
    manager.il_moves_left = 8;
    down.on_clicked_gift_box();
    EXPECT_EQ(layer->panel_game->ii_gift_reward, 0);
    down.of_ad_gift_close();
    std::srand(7);
    layer->panel_game->ii_gift_reward = -1;
    manager.il_moves_left = 20;
    down.on_clicked_gift_box();
    const std::int32_t reward = layer->panel_game->ii_gift_reward;
    // A piece is 1, 2 or 4; 3 is not a valid choice. The test accepts whichever is drawn, then
    // checks that reopening the box after a cancel gives the same one.
    EXPECT_TRUE(reward == 1 || reward == 2 || reward == 4);
    down.on_video_box_ad();  // no video: nothing plays, the state is already started
    EXPECT_EQ(PanelDown::ii_video_played, GiftVideoState::VIDEO_STARTED);
    down.of_ad_gift_close();
    down.on_clicked_gift_box();
    EXPECT_EQ(layer->panel_game->ii_gift_reward, reward);
}

TEST_F(PanelDownTest, ARewardedVideoPaysThirtyCoinsOnce) {
    PanelDown& down = bar();
    // The host answers 1, meaning a video can be played; without this the press would start none.
    java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{1}));
    // The level stored here comes back as the 12 in the event text checked below.
    headless.folder().write(record_names::last_finish, "12");
    // A known balance makes the sums readable: 1000 and the 30 paid give 1030, in the record and
    // in the event alike.
    manager.magic->pub_money1 = 1000;
    PanelDown::ii_video_played = GiftVideoState::OFFERED;
    layer->panel_game->ii_gift_reward = 0;
    down.of_ad_gift_show();
    down.on_video_box_ad();
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    auto* play = PUI::of_find_by_name(offer(), "button_play")->as<plat::Widget>();
    EXPECT_FALSE(play->enabled());
    down.on_video_box_ad();  // a second press while it plays starts nothing
    // With the state still at playing, time alone pays nothing.
    headless.run_for(0.25);
    EXPECT_EQ(PanelDown::ii_video_played, GiftVideoState::VIDEO_STARTED);
    set_video_state(VideoPlayState::SUCC);
    headless.run_for(0.15);
    EXPECT_EQ(manager.magic->pub_money1, 1030);
    EXPECT_EQ(PanelDown::ii_video_played, GiftVideoState::REWARDED);
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    EXPECT_EQ(offer(), nullptr);
    EXPECT_EQ(java.events("T0G"),
              std::vector<std::string>{"U:" + AnalyticsPayload::of_user_id() + ";M:" + AnalyticsPayload::of_rush_flag() +
                                       "G:12;E:3;I:1;C:30;A:1030;O:0"});
    // Another second shows that the success is paid once: the balance and the number of events
    // stay as they were.
    headless.run_for(1.0);
    EXPECT_EQ(manager.magic->pub_money1, 1030);
    EXPECT_EQ(java.events("T0G").size(), 1u);
}

TEST_F(PanelDownTest, ARewardedPieceWaitsForTheNextCascadeAndACancelReenablesTheBox) {
    PanelDown& down = bar();
    java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{1}));
    layer->panel_game->ii_gift_reward = 4;
    down.on_video_box_ad();
    set_video_state(VideoPlayState::CANCEL);
    headless.run_for(0.15);
    // A cancel leaves the state at started, not rewarded, and frees the box, so the same reward
    // can be tried for again.
    EXPECT_EQ(PanelDown::ii_video_played, GiftVideoState::VIDEO_STARTED);
    EXPECT_TRUE(PUI::of_find_by_name(down.root_node, "button_video_box_gaming")->as<plat::Widget>()->enabled());
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    down.on_video_box_ad();
    set_video_state(VideoPlayState::SUCC);
    headless.run_for(0.15);
    EXPECT_TRUE(layer->panel_game->ib_gift_tools_pending);
    // The cancelled video counts as well as the completed one, hence 2.
    EXPECT_EQ(manager.ii_video_count, 2);
}

}  // namespace
