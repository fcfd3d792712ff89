/*
 * Covers the dialog shown before a level: its goals, the three boosters, the gift video, the lives
 * check, the rush event's icon and the hidden tester buttons. A test prepares the manager (tag,
 * lives, boosters, goal list) and then opens the dialog, which reads that state while being built.
 * The dialog reports to the test's listener, and is itself the listener of the life and booster
 * shops it opens, so shop reports end there. Video results and countdowns are picked up by
 * polling, so the tests change the state and then let time run. Booster slots are shared with the
 * manager's booster objects and can outlive the dialog.
 */
#include "dialogs/DialogSelect.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "LevelDialogFixture.h"
#include "board/CandyTarget.h"
#include "dialogs/DialogBuyLife.h"
#include "dialogs/DialogBuyMagic.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSound.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/Sprite.h"

namespace {

class DialogSelectTest : public LevelDialogTest {
protected:
    DialogSelectTest() {
        // The level allows the three pre-level boosters; one of each is owned.
        manager.magic->of_set_level_config("");
        manager.magic->last_life_second = now;
        // A fixed weekday keeps results independent of the day the tests are run.
        java.define("of_get_weekday", "()J", plat::JavaValue(std::int64_t{3}));
    }
    // The tag has to be on the manager before the build, because the dialog takes it from there
    // and leaves an empty string behind.
    DialogSelect* open(const std::string& tag = "") {
        manager.str_tag = tag;
        DialogSelect* d = keep(DialogSelect::make(opener, 998, &listener));
        headless.tick();
        return d;
    }
    CandyMagicOne& booster(const std::string& name) { return manager.magic->of_get_magic(name); }
    // A goal list of n entries, pictures "goal_i.png" in the cache, counts 10 + i.
    void goals(int n) {
        auto* target = new CandyTarget("");
        for (int i = 0; i < n; ++i) {
            auto goal = std::make_unique<CandyTargetSingle>();
            goal->str_image = "goal_" + std::to_string(i) + ".png";
            plat::SpriteFrameCache::shared().add(goal->str_image);
            // The goal points into the list's own count array, at entry i + 1, so the first goal
            // uses entry 1. The count written on the next line is therefore what the goal reads,
            // and the array must live as long as the goals do.
            goal->target = &target->il_target_collect[static_cast<std::size_t>(i + 1)];
            target->il_target_collect[static_cast<std::size_t>(i + 1)] = 10 + i;
            target->targets.push_back(std::move(goal));
        }
        // The manager holds its target by raw pointer, so the old one is freed before the new one
        // takes its place.
        delete manager.target;
        manager.target = target;
    }

    TimedListener listener;
};

TEST_F(DialogSelectTest, BuildTakesTheTagShowsTheBadgeOnceAndTheVideoArea) {
    struct Row {
        const char* tag;
        bool video;
        bool badge;
    };
    // The two special tags switch independent things: the first shows the badge, while the video
    // area follows only from whether a video is ready. The last row has neither.
    for (const Row& row : {Row{"hard_level_hint", false, true}, Row{"fail_moves_out", true, false}, Row{"", false, false}}) {
        SCOPED_TRACE(row.tag);
        java.registry().clear_calls();
        video_ready(row.video);
        DialogSelect* d = open(row.tag);
        EXPECT_EQ(d->name(), "DialogSelect_current");
        EXPECT_EQ(manager.str_tag, "");
        EXPECT_EQ(shown(d, "hardlevel_select"), row.badge);
        EXPECT_EQ(find(d, "label_title")->as<plat::Label>()->text(), "12");
        EXPECT_EQ(shown(d, "node_video"), row.video);
        EXPECT_EQ(shown(d, "node_no_video"), !row.video);
        // The event and the tracker text that announce the video button are sent only when the
        // button can be seen.
        EXPECT_EQ(events("T0R"), row.video ? std::vector<std::string>{"U:u7;M:0;I:propsGameBegin;R:1;E:1;S:1"}
                                           : std::vector<std::string>{});
        EXPECT_EQ(tracker_texts(201), row.video ? std::vector<std::string>{"n_video_propsGameBegin_button"}
                                                : std::vector<std::string>{});
        EXPECT_FALSE(shown(d, "sp_rushlv_icon"));
        d->of_close_dialog();
        // Built again without a new tag: no badge.
        d = open();
        EXPECT_FALSE(shown(d, "hardlevel_select"));
        d->of_close_dialog();
    }
}

TEST_F(DialogSelectTest, GoalsAreSpacedAroundThePanelCentre) {
    // The panel is 360 x 100: spacing 140, centre 180.
    const std::vector<std::vector<float>> xs = {
        {}, {180}, {110, 250}, {40, 180, 320}, {-30, 110, 250, 390}, {-30, 110, 250, 390, 530}};
    // With four goals the first stands at 180 - 1.5 * 140 = -30, and the rest follow at steps of
    // 140. Five goals start at the same -30 and run on to 530. Zero goals must leave the panel
    // empty.
    for (int n = 0; n <= 5; ++n) {
        SCOPED_TRACE(n);
        goals(n);
        DialogSelect* d = open();
        plat::Node* panel = find(d, "panel_target");
        std::vector<float> got;
        int labels = 0;
        for (plat::Node* child : panel->children()) {
            // Sprites and labels share the panel, so they are told apart by type and matched to
            // their goals by child order. The picture is already in got when its name is compared,
            // hence size() - 1.
            if (auto* sprite = child->as<plat::Sprite>()) {
                got.push_back(sprite->x());
                EXPECT_FLOAT_EQ(sprite->y(), 50);
                EXPECT_FLOAT_EQ(sprite->scale(), 100.0f / 128);
                EXPECT_EQ(sprite->frame_name(), "goal_" + std::to_string(got.size() - 1) + ".png");
            } else if (auto* label = child->as<plat::Label>()) {
                // Each count stands 35 to the right of its own picture: with two goals the labels
                // are at 110 + 35 = 145 and 250 + 35 = 285, reading 10 and 11.
                EXPECT_FLOAT_EQ(label->x(), xs[static_cast<std::size_t>(n)][static_cast<std::size_t>(labels)] + 35);
                EXPECT_FLOAT_EQ(label->y(), 20);
                EXPECT_FLOAT_EQ(label->scale(), 0.7f);
                EXPECT_EQ(label->local_z_order(), 3);
                EXPECT_EQ(label->text(), std::to_string(10 + labels));
                ++labels;
            }
        }
        EXPECT_EQ(got, xs[static_cast<std::size_t>(n)]);
        EXPECT_EQ(labels, n);
        d->of_close_dialog();
    }
}

TEST_F(DialogSelectTest, GoalsWithoutALevelOnANarrowPanelOrWithoutTheirPicture) {
    // No running level: nothing laid out.
    DialogSelect* d = open();
    EXPECT_TRUE(find(d, "panel_target")->children().empty());
    d->of_close_dialog();

    // A panel of width 0: spacing 50 around 0.
    goals(2);
    d = open();
    plat::Node* panel = find(d, "panel_target");
    // The build has already laid out the goals at full width. They are cleared so that the second
    // layout, on the resized panel, is the only one measured.
    panel->remove_all_children();
    panel->set_content_size({0, 100});
    d->of_init_targets();
    std::vector<float> xs;
    for (plat::Node* child : panel->children()) {
        if (child->as<plat::Sprite>() != nullptr) xs.push_back(child->x());
    }
    // Two goals at the least spacing of 50 around a centre of 0 give -25 and 25; without that
    // lower limit both would land on the same spot.
    EXPECT_EQ(xs, (std::vector<float>{-25, 25}));
    d->of_close_dialog();

    // A picture the cache lacks: the placeholder stands in.
    plat::SpriteFrameCache::shared().remove_all();
    headless.allow_missing("goal_0.png");
    headless.allow_missing("goal_1.png");
    // Emptying the cache also took the booster pictures, which the dialog needs as well. They are
    // put back so that only the goal pictures are missing.
    for (const char* name : {"magic_beforelineline.png", "magic_beforesame.png", "magic_beforebombbomb.png"}) {
        plat::SpriteFrameCache::shared().add(name);
    }
    d = open();
    // The two goals set earlier still hold, and each gives a picture and a count even when a
    // placeholder is drawn.
    EXPECT_EQ(find(d, "panel_target")->children().size(), 4u);
}

TEST_F(DialogSelectTest, TheFifthTesterPressRevealsTheCoinBarButtons) {
    // The second round has no such buttons in the scene, and the fifth press must cope with
    // finding none.
    for (bool with_buttons : {true, false}) {
        SCOPED_TRACE(with_buttons);
        std::vector<plat::Node*> hidden;
        if (with_buttons) {
            for (int i = 1; i <= 3; ++i) {
                auto* b = plat::make<plat::Button>();
                b->set_name("button_test_dis" + std::to_string(i));
                b->set_visible(false);
                // The buttons belong to the opener's tree, not to the dialog, so the handler has
                // to look beyond its own children.
                opener->add_child(b);
                hidden.push_back(b);
            }
        }
        DialogSelect* d = open();
        const auto all_shown = [&] {
            for (plat::Node* b : hidden) {
                if (!b->visible()) return false;
            }
            return true;
        };
        for (int press_no = 1; press_no <= 6; ++press_no) {
            d->on_button_test_show_button();
            if (press_no == 4 && with_buttons) {
                EXPECT_FALSE(hidden[0]->visible());
            }
            if (press_no == 5) {
                EXPECT_TRUE(all_shown());
                // Hidden again so that a sixth press which also revealed them would show up in the
                // check after the loop. The reveal must happen at exactly five, not from five on.
                for (plat::Node* b : hidden) b->set_visible(false);
            }
        }
        EXPECT_EQ(d->il_test_taps, 6);
        EXPECT_TRUE(hidden.empty() || !hidden[0]->visible());  // the sixth did nothing
        // Taken out of the opener, or the round without buttons would still find these.
        for (plat::Node* b : hidden) b->remove_from_parent();
        d->of_close_dialog();
    }
}

TEST_F(DialogSelectTest, StartGiftVideoPlaysTheLevelWonOrNot) {
    // The level is played whether the video was finished or cancelled; only the gift depends on
    // the result.
    for (auto result : {VideoPlayState::SUCC, VideoPlayState::CANCEL}) {
        SCOPED_TRACE(result);
        java.registry().clear_calls();
        listener.reports.clear();
        // A won round leaves its gift here, so it is cleared before the next round checks for
        // none.
        manager.str_start_gift = "";
        video_ready(true);
        DialogSelect* d = open();
        press(d, "button_video");
        EXPECT_EQ(events("T0O"), std::vector<std::string>{"U:u7;M:0;I:propsGameBegin;R:1;S:1"});
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
        // While the state stays PLAYING the dialog must keep waiting, however many polls go by.
        headless.run_for(1);
        EXPECT_TRUE(listener.reports.empty());
        // Stands in for the video's answer. The dialog notices it within 0.2 s, reports the play
        // and sets the state back to IDLE, so the same result is not used twice.
        manager.magic->il_video_state = result;
        headless.run_for(0.2);
        EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::SELECT_PLAY});
        EXPECT_EQ(manager.str_start_gift, result == VideoPlayState::SUCC ? "start_gift_one" : "");
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    }
}

TEST_F(DialogSelectTest, PlayChecksLivesOnANormalScreenOnly) {
    struct Row {
        const char* name;
        bool tiny;
        std::int64_t lives;
        bool plays;
    };
    // On the 240 x 320 screen play goes ahead with 0 lives, where the 480 x 800 screen opens the
    // life shop instead of reporting.
    for (const Row& row : {Row{"normal screen, lives", false, 3, true}, Row{"normal screen, no life", false, 0, false},
                           Row{"tiny screen, no life", true, 0, true}}) {
        SCOPED_TRACE(row.name);
        listener.reports.clear();
        manager.visible_size = row.tiny ? plat::Extent{240, 320} : plat::Extent{480, 800};
        manager.magic->pub_life = row.lives;
        DialogSelect* d = open();
        headless.run_for(0.1);
        const int clicks = sounds(click_sound);
        press(d, "button_play2");
        int z = 0;
        auto* shop = child_of<DialogBuyLife>(d, &z);
        if (row.plays) {
            EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::SELECT_PLAY});
            EXPECT_EQ(listener.reports[0].from, d);
            EXPECT_EQ(sounds(click_sound), clicks + 1);
            EXPECT_EQ(shop, nullptr);
        } else {
            EXPECT_TRUE(listener.reports.empty());
            ASSERT_NE(shop, nullptr);
            EXPECT_EQ(z, 9);
            // The cast gives the listener base of the dialog, whose address may differ from that
            // of the dialog object itself.
            EXPECT_EQ(shop->listener, static_cast<DialogListener*>(d));
            // The life shop reports its closing and closes itself; the dialog stays.
            shop->on_exit();
            EXPECT_TRUE(shop->is_closed());
            EXPECT_FALSE(d->is_closed());
            d->of_close_dialog();
        }
    }
    // The loop ends with no lives and the tiny screen still set; the close button must report its
    // own code regardless.
    listener.reports.clear();
    DialogSelect* d = open();
    press(d, "button_close");
    EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::SELECT_CLOSE});
}

TEST_F(DialogSelectTest, RushWindowStartingAtBuildAndTheRushIcon) {
    // At this level the build itself starts the event, so the event's panel appears over the
    // dialog without a press.
    manager.il_level = 25;
    DialogSelect* d = open();
    int z = 0;
    DialogRushlv* panel = child_of<DialogRushlv>(d, &z);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(z, 999);
    EXPECT_TRUE(manager.rush_lv->of_is_doing());
    EXPECT_TRUE(shown(d, "sp_rushlv_icon"));
    // The countdown label, every 0.5 s.
    auto* label = find(d, "label_time_rush_lv")->as<plat::Label>();
    // A fresh window lasts 48 hours. Moving the clock on by 3600 changes the text only at the next
    // half-second step: not at 0.4 s, but by 0.55 s.
    EXPECT_EQ(label->text(), "48:00:00");
    now += 3600;
    headless.run_for(0.4);
    EXPECT_EQ(label->text(), "48:00:00");
    headless.run_for(0.15);
    EXPECT_EQ(label->text(), "47:00:00");
    // Once that panel is closed, the icon opens one over the dialog's opener.
    panel->of_close_dialog();
    press(d, "button_rush_lv");
    // This panel is a child of the opener, unlike the first one, which hung on the dialog.
    EXPECT_NE(child_of<DialogRushlv>(opener, &z), nullptr);
    EXPECT_EQ(z, 999);
    d->of_close_dialog();

    // Already running: no new panel, the icon at once.
    d = open();
    EXPECT_EQ(child_of<DialogRushlv>(d), nullptr);
    EXPECT_TRUE(shown(d, "sp_rushlv_icon"));
}

TEST_F(DialogSelectTest, BoosterTaps) {
    enum class Then { nothing, deselected, selected, shop };
    struct Row {
        const char* name;
        bool allowed;
        bool selected;
        std::int64_t owned;
        std::int64_t free;
        Then then;
    };
    // Each row sends the tap down one path, checked in this order: a locked slot does nothing, a
    // selected one is given back, and an unselected one is taken if any are owned or free,
    // otherwise the shop opens. A negative count is treated as none, and one free piece is enough
    // with none owned.
    const Row rows[] = {
        {"not allowed", false, false, 3, 0, Then::nothing},
        {"selected", true, true, 3, 0, Then::deselected},
        {"none owned or free", true, false, 0, 0, Then::shop},
        {"a negative count", true, false, -5, 0, Then::shop},
        {"owned", true, false, 2, 0, Then::selected},
        {"free only", true, false, 0, 1, Then::selected},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The booster is set up before the dialog opens, because its slot is drawn from these
        // fields during the build.
        CandyMagicOne& one = booster("beforesame");
        one.ib_select_enabled = row.allowed;
        one.ib_selected = row.selected;
        one.il_count = row.owned;
        one.il_count_gaming = row.free;
        DialogSelect* d = open();
        plat::Node* slot = find(d, "node_magic_beforesame");
        // The booster object refers to the very slot in the dialog, so a change to the booster can
        // redraw it directly.
        EXPECT_EQ(one.node.get(), slot);
        EXPECT_EQ(one.ii_ui_mode, MagicUiMode::SELECT);
        EXPECT_EQ(find(slot, "magic_gaming_icon")->as<plat::Sprite>()->frame_name(), "magic_beforesame.png");
        headless.run_for(0.1);
        const int clicks = sounds(click_sound);
        if (row.allowed) {
            press(slot, "button_magic_for_touch");
        } else {
            // The locked slot hides its touch button; the tap can only come from code.
            EXPECT_FALSE(shown(slot, "button_magic_for_touch"));
            d->on_magic("beforesame");
        }
        EXPECT_EQ(sounds(click_sound), clicks + 1);
        // The slot's picture pulses down to 0.9 and back.
        plat::Node* picture = find(d, "sp_magic_beforesame");
        float least = picture->scale();
        // The lowest scale is sampled frame by frame, as the pulse passes through 0.9 and is over
        // within these nine frames.
        for (int frame = 0; frame < 9; ++frame) {
            headless.tick();
            least = std::min(least, picture->scale());
        }
        EXPECT_NEAR(least, 0.9f, 1e-4);
        EXPECT_FLOAT_EQ(picture->scale(), 1.0f);
        int z = 0;
        auto* shop = child_of<DialogBuyMagic>(d, &z);
        EXPECT_EQ(shop != nullptr, row.then == Then::shop);
        EXPECT_EQ(one.ib_selected, row.then == Then::selected);
        // The pointing hand goes away once a tap selects a booster or opens the shop; it stays
        // after a tap that does nothing or deselects.
        EXPECT_EQ(find(d, "csb_hand_click") == nullptr, row.then == Then::selected || row.then == Then::shop);
        if (row.allowed) {
            EXPECT_EQ(shown(slot, "node_magic_selected"), row.then == Then::selected);
        }
        if (shop != nullptr) {
            EXPECT_EQ(z, 990);
            EXPECT_EQ(shop->listener, static_cast<DialogListener*>(d));
            EXPECT_EQ(shop->str_magic_name, "beforesame");
            // The shop gets the booster's name in its own field, and the manager's tag still holds
            // it afterwards.
            EXPECT_EQ(manager.str_tag, "beforesame");
        }
        d->of_close_dialog();
    }
}

TEST_F(DialogSelectTest, BoosterShopCloseRefreshesAndClosesItOnce) {
    // With none owned the slot shows the add sign, and a tap on it leads to the shop.
    booster("beforebombbomb").il_count = 0;
    manager.magic->pub_money1 = 100000;
    DialogSelect* d = open();
    plat::Node* slot = find(d, "node_magic_beforebombbomb");
    EXPECT_TRUE(shown(slot, "sp_magic_add"));
    press(slot, "button_magic_for_touch");
    // Kept, because the test goes on reading the shop and passing it around after it has closed.
    auto* shop = keep(child_of<DialogBuyMagic>(d));
    ASSERT_NE(shop, nullptr);
    press(shop, "button_buy");
    EXPECT_EQ(booster("beforebombbomb").il_count, 3);
    EXPECT_EQ(shop->parent(), d);  // a purchase report changes nothing here
    const int open_dialogs = manager.ii_dialog_count;
    // The shop only reports that it wants to close; the dialog closes it and redraws the slot, so
    // the add sign gives way to a count of 3.
    press(shop, "button_close");
    EXPECT_TRUE(shop->is_closed());
    EXPECT_EQ(manager.ii_dialog_count, open_dialogs - 1);
    EXPECT_FALSE(shown(slot, "sp_magic_add"));
    EXPECT_TRUE(shown(slot, "sp_magic_count_frame"));
    EXPECT_EQ(find(slot, "label_magic_count")->as<plat::Label>()->text(), "3");
    // The same report a second time, for a shop already closed, must not lower the number of open
    // dialogs again.
    d->doDialogAction(shop, DialogAction::MAGIC_SHOP_CLOSE);
    EXPECT_EQ(manager.ii_dialog_count, open_dialogs - 1);
    // Neither the purchase nor the shop's closing is passed on to the dialog's own listener.
    EXPECT_TRUE(listener.reports.empty());
}

TEST_F(DialogSelectTest, ASlotRedrawnAfterTheDialogClosedIsSafe) {
    // Not kept by the test: the dialog goes when its listener closes it.
    DialogSelect* d = DialogSelect::make(opener, 998, &listener);
    // Set on the booster alone, after its slot was drawn, so the slot must be redrawn for the mark
    // to appear.
    booster("beforelineline").ib_selected = true;
    press(d, "button_close");
    EXPECT_EQ(listener.actions(), std::vector<DialogAction>{DialogAction::SELECT_CLOSE});
    headless.run_for(0.2);  // the dialog itself is gone now
    CandyMagicOne& one = booster("beforelineline");
    ASSERT_TRUE(one.node);
    // The booster's reference keeps the slot alive with no parent once the dialog is gone, so
    // redrawing it below still has a valid node to work on.
    EXPECT_EQ(one.node->parent(), nullptr);
    for (const char* name : DialogSelect::boosters) booster(name).of_set_gaming_state();
    EXPECT_TRUE(PUI::of_find_by_name(one.node.get(), "node_magic_selected")->visible());
    // The next level start lets the slots go and the selection with them.
    manager.magic->of_set_level_config("");
    EXPECT_FALSE(one.node);
    EXPECT_FALSE(one.ib_selected);
}

}  // namespace
