// The result panel's video offers: the gift box offered again and the hard-level bonus, each
// granting its coins at most once and going on with the result exactly once, whatever the
// player presses and whenever the video answers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutContract.h"
#include "core/Natives.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "core/RecordNames.h"
#include "level/PanelFinish.h"
#include "platform/Audio.h"
#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Timeline.h"
#include "platform/Trace.h"
#include "platform/Widget.h"
#include "play/PanelFixture.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyRushLv.h"

namespace {

using layout_contract::Kind;

// The hard-level test tells an answer from a button name by comparing pointers, so its case tables
// must use these two constants themselves. A literal with the same text could have another address
// and would be taken for a button.
constexpr const char* succ = "VIDEO_PLAY_SUCC";
constexpr const char* cancel = "VIDEO_PLAY_CANCEL";

// The tests drive a panel through its buttons and the video's answer, then read back the money,
// the Java calls, the sounds, the layer's children and the trace. Calls and sounds pile up over a
// test, so a test that loops over cases clears them or compares with a count taken before the
// press.
class ResultOfferTest : public PanelTest {
protected:
    void SetUp() override {
        start({"111", "111", "111"});
        build();
        // result_runs() reads the trace, so with tracing off it would report 0 however often the
        // result went on.
        plat::Trace::set_on(true);
        java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{1}));
        // The coin events carry the level just played, not the stored last finished level.
        headless.folder().write(record_names::last_finish, "99");
        // The starting balance that coin_event() and the money checks build on; a case that
        // changes it must set it back to 1000.
        manager.magic->pub_money1 = 1000;
        // Outside the rush event; past the sound throttle's first 0.05 s.
        manager.rush_lv->time_begin = 1;
        manager.rush_lv->time_end = 0;
        headless.run_for(0.1);
    }


    // A new result panel (the level scene owns and deletes it); its own start is not counted.
    PanelFinish& panel() {
        // The old panel is deleted before the new one takes its place, so a reference from an
        // earlier call dangles after the next. The trace is cleared after the constructor has run,
        // which lets result_runs() start from 0 for each panel.
        delete layer->panel_finish;
        layer->panel_finish = new PanelFinish(layer);
        plat::Trace::clear();
        return *layer->panel_finish;
    }
    // How often the result sequence was asked to go on.
    static int result_runs() {
        int n = 0;
        for (const auto& entry : plat::Trace::entries()) n += entry.text == "PanelFinish::of_init_ui()" ? 1 : 0;
        return n;
    }
    // The player presses the offer's button: nothing while it or the offer is hidden or disabled.
    void press(const plat::Handle<plat::Node>& offer, const char* name) {
        // A failed ASSERT leaves just this helper; the calling test goes on with its next line.
        ASSERT_TRUE(offer) << name;
        auto* button = PUI::of_find_by_name(offer.get(), name)->as<plat::Widget>();
        ASSERT_NE(button, nullptr) << name;
        // The handler is called directly, past any touch handling, so the conditions for a real
        // press are checked here. The parent check matters because a test's own handle still
        // reaches an offer that was already taken off the layer.
        if (offer->parent() != nullptr && button->usable() && button->on_click) button->on_click(button);
        headless.tick();
    }
    // Reads the button's own enabled flag, whether or not the button is shown, so it also works
    // for the hard offer's hidden video button.
    bool enabled(const plat::Handle<plat::Node>& offer, const char* name) const {
        return PUI::of_find_by_name(offer.get(), name)->as<plat::Widget>()->enabled();
    }
    // The Java side's video result, delivered as the app does, then a few polls.
    void answer(const char* text) {
        native_buy_item_ok(text);
        headless.run_for(0.3);
    }
    // Counts from the start of the recorded calls, so callers compare with an earlier count
    // instead of expecting a fixed number.
    static int sounds(const std::string& file) {
        int n = 0;
        for (const auto& call : plat::Audio::instance().calls()) n += call.kind == "effect" && call.file == file ? 1 : 0;
        return n;
    }
    // The expected text of one coin event, with the balance after the grant: 30 coins on the
    // starting 1000 give "C:30;A:1030". The level comes from the manager, so an event built from
    // the stored 99 would not match.
    std::string coin_event(int coins) const {
        return "U:" + AnalyticsPayload::of_user_id() + ";M:0;G:" + PF::tostring(manager.il_level) + ";E:3;I:1;C:" +
               PF::tostring(coins) + ";A:" + PF::tostring(1000 + coins) + ";O:0";
    }
    // Looks at the layer's direct children only, and a movie counts as long as it hangs there.
    int movies(const std::string& name) const {
        int n = 0;
        for (plat::Node* child : layer->children()) n += child->name() == name ? 1 : 0;
        return n;
    }
};

TEST_F(ResultOfferTest, GiftOfferShowsCoinsAboveTheResult) {
    PanelFinish& p = panel();
    p.of_ad_gift_show();
    ASSERT_TRUE(p.gift_offer);
    plat::Node* offer = p.gift_offer.get();
    EXPECT_EQ(offer->name(), PanelFinish::gift_name);
    EXPECT_EQ(offer->parent(), layer);
    EXPECT_EQ(offer->local_z_order(), 999);
    for (const auto& [name, shown] : std::vector<std::pair<const char*, bool>>{
             {"coin_reward", true}, {"line_reward", false}, {"bomb_reward", false}, {"button_getit", false}}) {
        EXPECT_EQ(PUI::of_find_by_name(offer, name)->visible(), shown) << name;
    }
    // Showing the offer must hold the result back until the offer ends.
    EXPECT_EQ(result_runs(), 0);
}

// Every way out of the gift offer: the coins at most once, the offer gone, the result on once.
TEST_F(ResultOfferTest, GiftOfferEndsOnceWhateverThePlayerAndTheVideoDo) {
    struct Case {
        const char* what;
        bool video_ready;
        int play_presses;
        // The close button is pressed after play but before the answer, so the video is already
        // running when the offer goes.
        bool close_first;
        const char* result;  // the video's answer, or none
        int coins;
        bool offer_stays;
    };
    const Case cases[] = {
        {"reward", true, 1, false, succ, 30, false},
        {"cancel", true, 1, false, cancel, 0, false},
        {"play pressed twice", true, 2, false, succ, 30, false},
        {"close pressed first", true, 1, true, succ, 0, false},
        {"no answer yet", true, 1, false, nullptr, 0, true},
        {"no video ready", false, 1, false, nullptr, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{c.video_ready ? 1 : 0}));
        // Without this the events and play calls of earlier cases would be counted again below.
        java.registry().clear_calls();
        manager.magic->pub_money1 = 1000;
        // A case that ends without a handled answer may leave another state behind, and the next
        // one must start from idle.
        manager.magic->il_video_state = VideoPlayState::IDLE;
        // Leaves the sound throttle behind, so that this case's click is not swallowed by the one
        // before.
        headless.run_for(0.1);
        PanelFinish& p = panel();
        p.of_ad_gift_show();
        // A copy of the handle, because the panel empties its own when the offer ends and the
        // checks below still need the node.
        const plat::Handle<plat::Node> offer = p.gift_offer;
        const int clicks = sounds("music/sound_button_clicked.mp3");
        for (int i = 0; i < c.play_presses; ++i) press(offer, "button_play");
        // Two presses also give one click: the first disables the button, so press() does nothing
        // the second time. With no video ready the click still sounds, but the button stays
        // enabled for another try.
        EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks + 1);
        EXPECT_EQ(enabled(offer, "button_play"), !c.video_ready);
        EXPECT_EQ(java.calls_of("of_vedio_play").size(), c.video_ready ? 1u : 0u);
        if (c.close_first) press(offer, "button_close");
        headless.run_for(0.35);
        if (c.result != nullptr) answer(c.result);
        // Counted before the long run below, while the movie is still on the layer. It has to be
        // gone by the next case: "cancel" expects 0 right after "reward" showed one.
        EXPECT_EQ(movies("effect_ui_addcoin"), c.coins > 0 ? 1 : 0);
        headless.run_for(1.0);

        EXPECT_EQ(manager.magic->pub_money1, 1000 + c.coins);
        EXPECT_EQ(java.events("T0G"), c.coins > 0 ? std::vector<std::string>{coin_event(c.coins)}
                                                   : std::vector<std::string>{});
        // The offer must leave both the layer and the panel's handle, or stay in both.
        EXPECT_EQ(offer->parent() != nullptr, c.offer_stays);
        EXPECT_EQ(bool(p.gift_offer), c.offer_stays);
        EXPECT_EQ(result_runs(), c.offer_stays ? 0 : 1);
        // The state is checked where an answer reached a waiting offer; after an early close or
        // with no answer it is left open.
        if (c.result != nullptr && !c.close_first) {
            EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
        }
        // One event for each video started, whatever its outcome: a cancel, an early close or a
        // second press changes nothing here.
        if (c.video_ready) {
            EXPECT_EQ(java.events("T0O"), std::vector<std::string>{"U:" + AnalyticsPayload::of_user_id() +
                                                                   ";M:0;I:packageReward;R:1;S:1"});
        }
        // An offer still standing must have a way out: closing it without coins lets the result go
        // on, once.
        if (c.offer_stays) {
            press(offer, "button_close");
            EXPECT_EQ(offer->parent(), nullptr);
            EXPECT_EQ(result_runs(), 1);
        }
    }
}

TEST_F(ResultOfferTest, GiftCoinsAreSavedAndTheCloseRemovesOnlyItsOwnOffer) {
    // The bottom bar's offer has the same name and stays.
    plat::Node* bar_offer = plat::make<plat::Node>();
    bar_offer->set_name(PanelFinish::gift_name);
    layer->add_child(bar_offer, 999);
    PanelFinish& p = panel();
    p.of_ad_gift_show();
    press(p.gift_offer, "button_play");
    const auto pages = java.calls_of("of_set_page");
    // Must stop the test here, since back() on an empty list is undefined.
    ASSERT_FALSE(pages.empty());
    EXPECT_EQ(std::get<std::string>(pages.back().args.at(0)), "packageRewardFinish");
    answer(succ);
    EXPECT_FALSE(p.gift_offer);
    EXPECT_EQ(bar_offer->parent(), layer);
    // Read straight after the answer, before the longer run, so the new balance of 1000 + 30 must
    // already be written by then.
    EXPECT_NE(PF::read_string(CandyMagic::record).find("1030"), std::string::npos);
    EXPECT_EQ(movies("effect_ui_addcoin"), 1);
    // A late second answer finds no poll.
    answer(succ);
    headless.run_for(1.0);
    // A second grant would show as 1060.
    EXPECT_EQ(manager.magic->pub_money1, 1030);
    EXPECT_EQ(result_runs(), 1);
}

TEST_F(ResultOfferTest, HardLevelOfferShowsTheVideoTheJavaSideChose) {
    for (const std::int64_t type : {0, 1}) {
        SCOPED_TRACE(type);
        // Type 1 stands for the second video button and its text; the other value tested, 0, for
        // the first pair.
        java.define("of_get_special_level_reward_type", "()J", plat::JavaValue(type));
        PanelFinish& p = panel();
        p.of_ad_hard_show();
        ASSERT_TRUE(p.hard_offer);
        plat::Node* offer = p.hard_offer.get();
        EXPECT_EQ(offer->name(), PanelFinish::hard_name);
        EXPECT_EQ(PUI::of_find_by_name(offer, "button_goon_video1")->visible(), type != 1);
        EXPECT_EQ(PUI::of_find_by_name(offer, "sp_magic_text1")->visible(), type != 1);
        EXPECT_EQ(PUI::of_find_by_name(offer, "button_goon_video2")->visible(), type == 1);
        EXPECT_EQ(PUI::of_find_by_name(offer, "sp_magic_text2")->visible(), type == 1);
        EXPECT_TRUE(PUI::of_find_by_name(offer, "button_goon")->visible());
        // No button ends the offer in this test, so it is taken down by hand before the next type
        // shows its own.
        p.hard_offer->remove_from_parent(true);
    }
}

// The hard-level bonus: 30 coins at once, or a video for 60 or 90; a video without reward
// keeps the offer, and its 30 coins stay one tap away.
TEST_F(ResultOfferTest, HardLevelOfferPaysOnceByTheButtonAndTheVideo) {
    struct Case {
        const char* what;
        std::int64_t type;
        std::vector<const char*> presses;  // a name, or an answer of the video
        int coins;
        const char* movie;
        // Click sounds expected over the whole case. The plain button adds none, so "goon" expects
        // 0 and "90 cancelled, then goon" expects 1, from the video button.
        int clicks;
    };
    const char* goon = "button_goon";
    const Case cases[] = {
        {"goon", 0, {goon}, 30, "effect_ui_addcoin", 0},
        {"60 rewarded", 0, {"button_goon_video1", succ}, 60, "effect_ui_addcoin60", 1},
        {"90 rewarded", 1, {"button_goon_video2", succ}, 90, "effect_ui_addcoin90", 1},
        {"90 cancelled, then goon", 1, {"button_goon_video2", cancel, goon}, 30, "effect_ui_addcoin", 1},
        {"goon during the video", 0, {"button_goon_video1", goon, succ}, 30, "effect_ui_addcoin", 1},
        {"video pressed twice", 0, {"button_goon_video1", "button_goon_video1", succ}, 60, "effect_ui_addcoin60", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        java.define("of_get_special_level_reward_type", "()J", plat::JavaValue(c.type));
        java.registry().clear_calls();
        manager.magic->pub_money1 = 1000;
        manager.magic->il_video_state = VideoPlayState::IDLE;
        headless.run_for(0.1);
        PanelFinish& p = panel();
        p.of_ad_hard_show();
        // Keeps the node reachable after the panel has dropped its handle, for the parent check at
        // the end.
        const plat::Handle<plat::Node> offer = p.hard_offer;
        const int clicks = sounds("music/sound_button_clicked.mp3");
        const int coin_sounds = sounds("music/sound_coin_add.mp3");
        for (const char* step : c.presses) {
            if (step == succ || step == cancel) {
                answer(step);
                if (step == cancel) {
                    // No reward: the offer stands with its videos live again.
                    EXPECT_EQ(offer->parent(), layer);
                    EXPECT_TRUE(enabled(offer, "button_goon_video1"));
                    EXPECT_TRUE(enabled(offer, "button_goon_video2"));
                    EXPECT_EQ(manager.magic->pub_money1, 1000);
                    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
                }
                continue;
            }
            press(offer, step);
            // Once a video is asked for, both video buttons are locked, the hidden one too, while
            // the plain 30 coins stay available.
            if (step != goon) {
                EXPECT_FALSE(enabled(offer, "button_goon_video1"));
                EXPECT_FALSE(enabled(offer, "button_goon_video2"));
                EXPECT_TRUE(enabled(offer, "button_goon"));
            }
        }
        // In "goon during the video" this comes after the late answer's 0.3 s, so the movie must
        // outlast that and the answer must not add a second one.
        EXPECT_EQ(movies(c.movie), 1);
        headless.run_for(1.0);
        EXPECT_EQ(manager.magic->pub_money1, 1000 + c.coins);
        EXPECT_EQ(java.events("T0G"), std::vector<std::string>{coin_event(c.coins)});
        EXPECT_EQ(sounds("music/sound_coin_add.mp3"), coin_sounds + 1);
        EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), clicks + c.clicks);
        EXPECT_EQ(offer->parent(), nullptr);
        EXPECT_FALSE(p.hard_offer);
        EXPECT_EQ(result_runs(), 1);
        // Tells whether a video was started: a payout above 30 needs one, and a click sound shows
        // one that paid nothing. "90 cancelled, then goon" pays 30 with 1 click, so 1 video; plain
        // "goon" pays 30 with 0 clicks, so none.
        const std::size_t videos = c.coins > 30 || c.clicks > 0 ? 1u : 0u;
        EXPECT_EQ(java.calls_of("of_vedio_play").size(), videos);
        if (videos > 0) {
            EXPECT_EQ(java.events("T0O"), std::vector<std::string>{"U:" + AnalyticsPayload::of_user_id() +
                                                                   ";M:0;I:specialLevel;R:1;S:1"});
        }
    }
}

TEST_F(ResultOfferTest, OfferLayoutsHoldTheirButtonsOverATouchBlock) {
    // The temporary handle lives until the whole call has ended, so the raw pointer from get() is
    // valid while the names are checked.
    layout_contract::expect_names(plat::Handle<plat::Node>(plat::layout::load(PanelFinish::hard_file)).get(),
                                  PanelFinish::hard_file,
                                  {{"panel_touch_block", Kind::panel},
                                   {"button_goon", Kind::button},
                                   {"button_goon_video1", Kind::button},
                                   {"button_goon_video2", Kind::button},
                                   {"sp_magic_text1", Kind::sprite},
                                   {"sp_magic_text2", Kind::sprite}});
    for (const char* file : {PanelFinish::hard_file, PanelFinish::gift_file}) {
        EXPECT_GE(plat::Handle<plat::Timeline>(plat::layout::load_timeline(file))->last_frame(), 41) << file;
    }
    for (const char* movie : {"effect_ui_addcoin", "effect_ui_addcoin60", "effect_ui_addcoin90"}) {
        EXPECT_NE(plat::layout::parsed(std::string("vekt_ui_csb/") + movie + ".csb"), nullptr) << movie;
    }
    // Comes last so that it also covers the layouts, timelines and movies loaded above.
    EXPECT_TRUE(plat::Director::instance().missing_assets().empty());
}

}  // namespace
