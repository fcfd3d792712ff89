/*
 * Drives the award chest and its double-reward offer on a headless clock, with no real video or
 * store. The award text, such as "hammer,2;coin_little,50", goes in through the manager's tag
 * before a dialog is made; the dialog keeps its own copy and turns it into counts, then into
 * tiles. Closing a chest that has a listener can lead to the offer, and a finished video in the
 * offer grants the award again and opens a new chest. Tests press named buttons, advance time with
 * run_for and then compare node state and recorded event payloads.
 */
#include "dialogs/DialogAwardBox.h"

#include <gtest/gtest.h>

#include <limits>

#include "DialogFixture.h"
#include "dialogs/DialogAwardBoxAD.h"
#include "platform/Label.h"
#include "state/CandyStarBox.h"

namespace {

class DialogAwardBoxTest : public DialogTest {
protected:
    // The tag has to be written before make, because the dialog takes its award from there and not
    // from an argument.
    DialogAwardBox* open(const std::string& award, DialogListener* listener = nullptr) {
        manager.str_tag = award;
        return keep(DialogAwardBox::make(opener, 999, listener));
    }
    // The tiles' positions by the names of the layout's position nodes.
    std::vector<std::string> tile_spots(DialogAwardBox* box) {
        // A tile that sits on no position adds nothing, so a misplaced tile shows up as a list
        // that is too short. The names read as group size, then place: "pos21" is the first of
        // two.
        std::vector<std::string> out;
        for (std::size_t i = 0; i < box->award_nodes.size(); ++i) {
            for (int n = 1; n <= 8; ++n) {
                for (int k = 1; k <= n; ++k) {
                    const std::string name = "pos" + std::to_string(n) + std::to_string(k);
                    plat::Node* pos = find(box->root_node, name);
                    // The group check comes first so that a tile is matched just against the group
                    // for the current tile count; positions of other groups could coincide with
                    // it.
                    if (n == box->ii_award_count && pos->position() == box->award_nodes[i]->position()) out.push_back(name);
                }
            }
        }
        return out;
    }
    // The tile's one visible picture and its count label.
    std::pair<std::string, std::string> tile(DialogAwardBox* box, std::size_t i) {
        // Names of visible pictures are joined, so a tile showing two pictures gives a combined
        // name, and one showing none gives an empty string. Both fail the comparison in the tests.
        std::string picture;
        for (const AwardBoxKind& kind : award_box_kinds) {
            if (shown(box->award_nodes[i], std::string(kind.tile_name))) picture += std::string(kind.tile_name);
        }
        auto* label = find(box->award_nodes[i], "label_count")->as<plat::Label>();
        return {picture, label->text()};
    }
};

TEST(AwardTextTest, ParseTable) {
    using C = DialogAwardBox::AwardCounts;
    // Builds the full count array from the few types a case names; the rest stay zero, so a case
    // also checks that nothing else was counted.
    const auto at = [](std::initializer_list<std::pair<AwardBoxType, std::int32_t>> counts) {
        C c{};
        for (const auto& [type, n] : counts) c[static_cast<std::size_t>(type)] = n;
        return c;
    };
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // An entry counts when it is a known name and one number. A third field voids it, a negative
    // or unreadable number becomes 0, a number too large for 32 bits is capped at the maximum, and
    // a repeated name keeps its last value: hammer 2 then 5 gives 5, not 7. Names without a chest
    // type, here wand and life_one, are skipped without stopping the parse.
    const std::vector<std::pair<std::string, C>> cases = {
        {"", C{}},
        {";;;,,,", C{}},
        {"hammer", C{}},
        {"hammer,1,2", C{}},
        {"hammer,-4", at({{AwardBoxType::HAMMER, 0}})},
        {"hammer,3000000000", at({{AwardBoxType::HAMMER, max}})},
        {"hammer,99999999999999999999999", at({{AwardBoxType::HAMMER, max}})},
        {"wand,3;life_one,2", C{}},
        {"hammer,2;coin_little,50;hammer,5", at({{AwardBoxType::HAMMER, 5}, {AwardBoxType::COIN_LITTLE, 50}})},
        {"life_unlimited,3;same,x", at({{AwardBoxType::LIFE_UNLIMITED, 3}, {AwardBoxType::SAME, 0}})},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(DialogAwardBox::of_parse_award(text), expected) << text;
}

TEST_F(DialogAwardBoxTest, TilesInTypeOrderAtTheirPositions) {
    // The hammer comes first in the text but second on screen, as tiles follow the type order.
    // life_one has no tile, so three entries give a count of 2 and the two-tile positions are
    // used.
    DialogAwardBox* box = open("hammer,2;coin_little,50;life_one,1");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->ii_award_count, 2);
    EXPECT_EQ(tile_spots(box), (std::vector<std::string>{"pos21", "pos22"}));
    EXPECT_EQ(tile(box, 0), (std::pair<std::string, std::string>{"coinlittle", "50"}));
    EXPECT_EQ(tile(box, 1), (std::pair<std::string, std::string>{"hammer", "2"}));
    // The entries cover all ten kinds whatever the award holds; the tile count is the separate
    // number 2.
    EXPECT_EQ(box->award_entries.size(), 10u);
    // Tiles are built hidden and appear during the reveal or on the first tap.
    EXPECT_FALSE(box->award_nodes[0]->visible());
}

TEST_F(DialogAwardBoxTest, TenKindsShowTheFirstEight) {
    std::string text;
    // Each entry ends in a semicolon, so the text also has an empty last part, which must not
    // become a tile.
    for (const AwardBoxKind& kind : award_box_kinds) text += std::string(kind.award_name) + ",1;";
    DialogAwardBox* box = open(text);
    // Stops the test on a wrong count, because tile 7 is read below by index.
    ASSERT_EQ(box->ii_award_count, 8);
    EXPECT_EQ(tile_spots(box), (std::vector<std::string>{"pos81", "pos82", "pos83", "pos84", "pos85", "pos86",
                                                         "pos87", "pos88"}));
    EXPECT_EQ(tile(box, 7).first, "hammer");
}

TEST_F(DialogAwardBoxTest, UnlimitedLivesShowHoursAndSendOneLivesEvent) {
    // The lives count set here comes back as A:5 in the event, so unlimited hours leave the number
    // of lives unchanged.
    manager.magic->pub_life = 5;
    DialogAwardBox* box = open("life_unlimited,3");
    EXPECT_EQ(tile(box, 0), (std::pair<std::string, std::string>{"lifeunlimited", "3h"}));
    // The space before E belongs to the expected payload, and the hours carry a capital H here but
    // a small h on the tile.
    EXPECT_EQ(events("T0P"), std::vector<std::string>{"U:u7;M:0;G:0; E:12; C:3H;A:5;O:0"});
    open("coin_big,10");
    // Events of both chests are in the same record, so a size still at 1 shows that the coin chest
    // sent no lives event.
    EXPECT_EQ(events("T0P").size(), 1u);
}

TEST_F(DialogAwardBoxTest, RevealThenTapsOnAScriptedClock) {
    DialogAwardBox* box = open("coin_big,10;hammer,1;bomb,1");
    // Stops just short of the first ball; the next step goes to 1.55 s, so the ball must start
    // between these two times. A change in the reveal's timing has to be matched here.
    headless.run_for(1.45);
    EXPECT_EQ(box->ball_layer->children().size(), 0u);
    headless.run_for(0.1);  // the first ball is out
    EXPECT_EQ(box->ball_layer->children().size(), 1u);
    headless.run_for(2.0);  // all balls landed and the sequence ended
    EXPECT_EQ(box->ii_play_stage, 1);
    for (plat::Node* tile : box->award_nodes) EXPECT_TRUE(tile->visible());
    EXPECT_EQ(box->ball_layer->children().size(), 0u);
}

TEST_F(DialogAwardBoxTest, TapAtOnceShowsAllAndSecondTapClosesLater) {
    DialogAwardBox* box = open("coin_big,10;hammer,1");
    // Tapped before any time has passed, so the whole reveal is skipped and the stage goes
    // straight to 1, the same stage the untouched sequence ends in.
    press(box->root_node, "button_for_touch");
    EXPECT_EQ(box->ii_play_stage, 1);
    for (plat::Node* tile : box->award_nodes) EXPECT_TRUE(tile->visible());
    headless.run_for(3.0);
    EXPECT_EQ(box->ball_layer->children().size(), 0u);  // no ball started after the tap
    EXPECT_EQ(box->ii_play_stage, 1);

    press(box->root_node, "button_for_touch");
    EXPECT_EQ(box->ii_play_stage, 2);
    press(box->root_node, "button_for_touch");  // a third tap does nothing
    EXPECT_EQ(box->ii_play_stage, 2);
    // The close takes between 0.75 and 0.85 s after the second tap. Just before its end the tiles
    // have risen by more than 149 from their layout position.
    headless.run_for(0.75);
    EXPECT_FALSE(box->is_closed());
    EXPECT_GT(box->award_nodes[0]->position().y, find(box->root_node, "pos21")->position().y + 149);
    headless.run_for(0.1);
    EXPECT_TRUE(box->is_closed());  // no listener: closes itself
    EXPECT_EQ(opener->children().size(), 0u);
}

TEST_F(DialogAwardBoxTest, NoListenerClosesWithoutOfferOrCode) {
    // A video is ready, so the missing listener is the one reason why no offer and no page code
    // follow.
    video_ready(true);
    DialogAwardBox* box = open("coin_big,10");
    box->on_close();
    EXPECT_TRUE(box->is_closed());
    EXPECT_TRUE(events("T0R").empty());
    EXPECT_TRUE(calls_of("of_set_page").empty());
}

TEST_F(DialogAwardBoxTest, ListenerWithVideoGetsOfferThenCode) {
    RecordingListener listener;
    // The two passes differ in video readiness alone: the close code is sent in both, the offer
    // appears in the second.
    for (const bool ready : {false, true}) {
        video_ready(ready);
        DialogAwardBox* box = open("coin_big,10", &listener);
        // Overwriting the tag while the chest is open proves that the offer gets the award the
        // chest kept, not whatever the tag holds at closing time.
        manager.str_tag = "changed";
        box->on_close();
        EXPECT_TRUE(box->is_closed());
        EXPECT_EQ(listener.actions.back(), DialogAction::AWARD_BOX_CLOSE);
        DialogAwardBoxAD* offer = nullptr;
        for (plat::Node* child : opener->children()) {
            if (auto* ad = child->as<DialogAwardBoxAD>()) offer = keep(ad);
        }
        EXPECT_EQ(offer != nullptr, ready);
        if (offer != nullptr) {
            EXPECT_EQ(offer->str_award, "coin_big,10");
            EXPECT_EQ(offer->local_z_order(), 999);
            // The offer does not inherit the chest's listener, which has already had its close
            // code.
            EXPECT_EQ(offer->listener, nullptr);
        }
    }
    EXPECT_EQ(listener.actions.size(), 2u);
    // One offer event for two closes: the pass without a video reported none.
    EXPECT_EQ(events("T0R"), std::vector<std::string>{"U:u7;M:0;I:chestDouble;R:1;E:1;S:1"});
    EXPECT_EQ(PFJava::str_cur_page, "chestDouble");
}

class DialogAwardBoxADTest : public DialogAwardBoxTest {
protected:
    DialogAwardBoxAD* offer(const std::string& award) {
        manager.str_tag = award;
        return keep(DialogAwardBoxAD::make(opener, 999, nullptr));
    }
    std::vector<DialogAwardBox*> chests() {
        std::vector<DialogAwardBox*> out;
        for (plat::Node* child : opener->children()) {
            // The reopened chest is added to the same opener as the offer, so it is found among
            // the opener's children by type.
            if (auto* box = child->as<DialogAwardBox>()) out.push_back(keep(box));
        }
        return out;
    }
};

TEST_F(DialogAwardBoxADTest, RewardGrantsAgainOnceAndReopensTheChest) {
    video_ready(true);
    const std::int64_t coins = manager.magic->pub_money1;
    DialogAwardBoxAD* ad = offer("coin_big,10;hammer,2");
    press(ad->root_node, "button_video");
    press(ad->root_node, "button_video");  // a second tap while the video plays
    // Both taps are reported as clicks, yet the award further down is granted once.
    EXPECT_EQ(events("T0O").size(), 2u);
    EXPECT_EQ(events("T0O")[0], "U:u7;M:0;I:chestDouble;R:1;S:1");
    headless.run_for(0.35);
    EXPECT_FALSE(ad->is_closed());
    // Sets the result a finished video would leave. The offer polls this state, so the time that
    // follows is needed before it reacts.
    manager.magic->il_video_state = VideoPlayState::SUCC;
    headless.run_for(0.35);
    EXPECT_TRUE(ad->is_closed());
    // Up by 10 and not 20: the new chest displays the award without granting it again.
    EXPECT_EQ(manager.magic->pub_money1, coins + 10);
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    EXPECT_NE(headless.folder().read(CandyMagic::record).find("[hammer]"), std::string::npos);
    ASSERT_EQ(chests().size(), 1u);
    // Without a listener the new chest closes with no further offer, so an award cannot be doubled
    // over and over.
    EXPECT_EQ(chests()[0]->listener, nullptr);
    EXPECT_EQ(chests()[0]->str_award, "coin_big,10;hammer,2");
    EXPECT_EQ(manager.str_tag, "coin_big,10;hammer,2");
}

TEST_F(DialogAwardBoxADTest, CancelKeepsTheOfferAndNoVideoOnlyClicks) {
    video_ready(true);
    DialogAwardBoxAD* ad = offer("coin_big,10");
    press(ad->root_node, "button_video");
    manager.magic->il_video_state = VideoPlayState::CANCEL;
    headless.run_for(0.2);
    EXPECT_FALSE(ad->is_closed());
    // The state must go back to idle after a cancel, or the old result would still be there for
    // the next video.
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    EXPECT_TRUE(chests().empty());

    video_ready(false);
    press(ad->root_node, "button_video");
    // Still the one event from the first press: with no video ready the button makes its click
    // sound and starts nothing.
    EXPECT_EQ(events("T0O").size(), 1u);
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 2);
    press(ad->root_node, "button_close");
    EXPECT_TRUE(ad->is_closed());
}

TEST_F(DialogAwardBoxADTest, BoxKindOfTheChestOpenedLast) {
    manager.star_box->ii_last_box_lv = StarBoxKind::GOLD;
    DialogAwardBoxAD* gold = offer("coin_big,1");
    EXPECT_TRUE(shown(gold->root_node, "node_box_gold"));
    EXPECT_FALSE(shown(gold->root_node, "node_box_silver"));
    manager.star_box->ii_last_box_lv = StarBoxKind::SILVER;
    DialogAwardBoxAD* silver = offer("coin_big,1");
    EXPECT_FALSE(shown(silver->root_node, "node_box_gold"));
    EXPECT_TRUE(shown(silver->root_node, "node_box_silver"));
    // The chest shows the kind of the next chest to open: gold when opened count + 1 is a multiple of 3.
    manager.star_box->il_box_opened_count = 2;
    // The kind opened last is still silver here, so the gold picture shows that the chest goes by
    // the opened count, while the offer goes by the last kind.
    EXPECT_TRUE(shown(open("coin_big,1")->root_node, "node_box_gold"));
}

}  // namespace
