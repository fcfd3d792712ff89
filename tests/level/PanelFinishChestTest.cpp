// The result dialogs' star chest and rush rocket, on a small dialog holding the widgets' nodes:
// the new stars fly into the chest's bar one by one, a full chest grants before its dialog opens,
// and the rocket rises on a first pass during the rush event.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogAwardBox.h"
#include "level/PanelFinish.h"
#include "platform/Button.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Timeline.h"
#include "play/PanelFixture.h"
#include "state/CandyMagic.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"

namespace {

// Names, places and attaches a node, and hands back the same pointer with its own type so that the
// fixture can keep it. The name is what counts: the result panel finds its widgets by name.
template <class T>
T* add(plat::Node* parent, T* node, const std::string& name, plat::Pt at = {}) {
    node->set_name(name);
    node->set_position(at);
    parent->add_child(node);
    return node;
}

// Replaces the real result dialog with a bare one that holds just the nodes the chest and rocket
// code looks up, so each test can drive of_init_chest_succ, of_init_chest_fail or of_init_rocket
// directly and read the nodes afterwards.
class ResultChestTest : public PanelTest {
protected:
    // The order is needed: the model supplies the stages that make_dialog clears, and build
    // supplies the layer it hangs the dialog on. The star's frame is registered because flying()
    // recognises stars by that frame name.
    void SetUp() override {
        manager.of_init_model("001");
        start({"111", "111", "111"});
        build();
        manager.il_level = 1;
        plat::SpriteFrameCache::shared().add("box_star.png");
        make_dialog();
    }
    // A new panel and a new result dialog holding the chest and the rocket; no stars yet.
    void make_dialog() {
        if (dialog != nullptr) dialog->remove_from_parent(true);
        // With each level at zero stars and no chest opened yet, the chest's total is just what
        // stars() puts in.
        for (auto& stage : manager.stage->stages) stage.il_stars = 0;
        manager.star_box->il_box_opened_count = 0;
        // As the level scene does before deleting a panel: the old panel's steps on the layer end.
        layer->stop_all_actions();
        // On the first call there is no panel yet, and deleting null does nothing.
        delete layer->panel_finish;
        panel = new PanelFinish(layer);
        layer->panel_finish = panel;
        // The fixture's dialog is the result dialog, the only one under the layer.
        if (panel->dialog_node != nullptr) panel->dialog_node->remove_from_parent(true);
        dialog = plat::make<plat::Node>();
        dialog->set_name("fixture_result_dialog");
        layer->add_child(dialog, 950);
        panel->dialog_node = dialog;
        chest = add(dialog, plat::make<plat::Node>(), "stars_reward", {240, 500});
        add(chest, plat::Button::create("pic/button_play.png"), "chest_btn");
        for (const char* name : {"sp_box_silver", "sp_box_gold", "chest_panel_open"}) {
            add(chest, plat::Sprite::create("pic/pic_128.png"), name);
        }
        bar = add(chest, plat::LoadingBar::create(), "chest_bar2");
        label = add(chest, plat::Label::create_with_bmfont("fnt/chest.fnt", ""), "label_star");
        add(chest, plat::make<plat::Node>(), "node_hint");
        // The three slots lie at x 100, 200 and 300 on the same height, which lets a test tell
        // from a star's first position which slot it left.
        for (int i = 1; i <= 3; ++i) add(dialog, plat::make<plat::Node>(), "node_boxstar" + PF::tostring(i) + "_pos", slot(i));
        add(chest, plat::make<plat::Node>(), "node_boxstar_target_pos", {10, 20});
        rocket = add(dialog, plat::make<plat::Node>(), "node_rushlv");
        plane = add(rocket, plat::make<plat::Node>(), "node_rushlv_plane");
        plat::Node* change = add(rocket, plat::make<plat::Node>(), "node_rushlv_change");
        icon = add(change, plat::Sprite::create("pic/pic_128.png"), "rushlv_icon");
        burst = add(change, plat::ParticleSystem::create("particle/particle_sample.plist"), "effect_rushlv_up");
    }

    static plat::Pt slot(int i) { return {100.0f * static_cast<float>(i), 300}; }
    // Stars of the level just won and of the other levels; `added` of them new.
    void stars(int level_best, int others, int added) {
        // Levels count from 1 and the list from 0, so il_level - 1 is the level just won, and
        // il_level is the next one, which holds the stars of all others. For example stars(3, 17,
        // 2) makes a total of 20, of which 18 were there before the win.
        manager.stage->stages.at(static_cast<std::size_t>(manager.il_level - 1)).il_stars = level_best;
        manager.stage->stages.at(static_cast<std::size_t>(manager.il_level)).il_stars = others;
        manager.ii_new_stars = added;
    }
    // Looks at the dialog's direct children only, so the chest's own pictures are left out. The
    // list is empty again once the stars have landed.
    std::vector<plat::Sprite*> flying() const {
        std::vector<plat::Sprite*> out;
        for (plat::Node* child : dialog->children()) {
            if (auto* s = child->as<plat::Sprite>(); s != nullptr && s->frame_name() == "box_star.png") out.push_back(s);
        }
        return out;
    }
    std::string count() const { return label->text(); }

    // The same object as layer->panel_finish. This pointer and the node pointers below are
    // replaced by make_dialog, so a value copied before that call must not be used after it.
    PanelFinish* panel = nullptr;
    plat::Node* dialog = nullptr;
    plat::Node* chest = nullptr;
    plat::LoadingBar* bar = nullptr;
    plat::Label* label = nullptr;
    plat::Node* rocket = nullptr;
    plat::Node* plane = nullptr;
    plat::Sprite* icon = nullptr;
    plat::ParticleSystem* burst = nullptr;
};

TEST_F(ResultChestTest, NoNewStarsRefreshTheChestAtOnce) {
    stars(2, 3, 0);
    panel->of_init_chest_succ(dialog);
    // 2 and 3 stars make 5 of 20, which is 25 percent.
    EXPECT_EQ(count(), "5/20");
    EXPECT_FLOAT_EQ(bar->percent(), 25);
    EXPECT_FALSE(PUI::of_find_by_name(chest, "chest_panel_open")->visible());
    headless.run_for(3);
    EXPECT_TRUE(flying().empty());
    EXPECT_EQ(count(), "5/20");
}

// 18 of 20 before a win that added two: open from the start, the bar counts each landing.
TEST_F(ResultChestTest, NewStarsFlyFromTheirSlotsIntoTheBar) {
    struct Case {
        const char* what;
        int best;
        int added;
        // Null when all three slots are there; otherwise the slot node taken out before the setup.
        const char* missing_slot;
        // Where the flights are expected to start, in the order they start.
        std::vector<plat::Pt> from;
    };
    // The new stars are the last ones of the level's best: best 3 with 2 added gives slots 2 and
    // 3. Best 1 with 2 added would reach back to slot 0, which does not exist, so slot 1 alone
    // sends a star.
    const Case cases[] = {
        {"slots 2 and 3", 3, 2, nullptr, {slot(2), slot(3)}},
        {"slot 3 missing", 3, 2, "node_boxstar3_pos", {slot(2)}},
        {"more new stars than the level's best", 1, 2, nullptr, {slot(1)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_dialog();
        LogCapture log;
        // The total is 20 in each case, since the other levels make up the rest; less the 2 new
        // stars the chest shows 18, or 90 percent.
        stars(c.best, 20 - c.best, c.added);
        if (c.missing_slot != nullptr) PUI::of_find_by_name(dialog, c.missing_slot)->remove_from_parent(true);
        panel->of_init_chest_succ(dialog);
        EXPECT_TRUE(PUI::of_find_by_name(chest, "chest_panel_open")->visible());
        EXPECT_GT(chest->running_action_count(), 0u);
        EXPECT_EQ(count(), "18/20");
        EXPECT_FLOAT_EQ(bar->percent(), 90);
        // Each star seen where it starts: flights at 1.2 s and 1.45 s.
        headless.run_for(1.15);
        std::map<plat::Sprite*, plat::Pt> from;
        std::vector<plat::Sprite*> order;
        // The 30 ticks must span both starts and end before the first landing, because the count
        // is still expected at 18 after them.
        for (int i = 0; i < 30; ++i) {
            headless.tick();
            for (plat::Sprite* s : flying()) {
                // Only the first sighting of a star is stored, as emplace refuses a known key. The
                // separate list keeps the order of sighting, which a map sorted by address would
                // lose.
                if (from.emplace(s, s->position()).second) order.push_back(s);
            }
        }
        ASSERT_EQ(order.size(), c.from.size());
        for (std::size_t i = 0; i < order.size(); ++i) {
            // The star may have moved a little by the tick it is first seen in, so its start is
            // matched with a tolerance.
            EXPECT_NEAR(from[order[i]].x, c.from[i].x, 5) << i;
            EXPECT_NEAR(from[order[i]].y, c.from[i].y, 10) << i;
        }
        // Landings at 1.8 s and 2.05 s; the final refresh at 2.2 s.
        EXPECT_EQ(count(), "18/20");
        // The count climbs to 19 and then 20 in all cases, also where a slot is missing and just
        // one star flies.
        headless.run_for(0.2);
        EXPECT_EQ(count(), "19/20");
        headless.run_for(0.25);
        EXPECT_EQ(count(), "20/20");
        EXPECT_FLOAT_EQ(bar->percent(), 100);
        headless.run_for(1);
        EXPECT_TRUE(flying().empty());
        EXPECT_EQ(count(), "20/20");
        // The missing slot is logged exactly when fewer than two stars could start.
        EXPECT_EQ(log.contains("no star slot"), c.from.size() < 2u);
    }
}

TEST_F(ResultChestTest, AFullChestGrantsBeforeItsDialogAndAnotherOnlyHints) {
    // 3 and 10 make 13, short of 20, so the tap must only shake the hint and leave chest and coins
    // alone.
    stars(3, 10, 0);
    panel->of_init_chest_fail(dialog);
    EXPECT_EQ(count(), "13/20");
    const std::int64_t coins = manager.magic->pub_money1;
    headless.tap_on(PUI::of_find_by_name(chest, "chest_btn"));
    headless.tick();
    EXPECT_GT(PUI::of_find_by_name(chest, "node_hint")->running_action_count(), 0u);
    EXPECT_EQ(manager.star_box->il_box_opened_count, 0);
    EXPECT_EQ(manager.magic->pub_money1, coins);

    // Now the total is 23. Opening the chest uses up 20 of them, which is why the label reads 3/20
    // afterwards.
    stars(3, 20, 0);
    // Read before the tap, so that a changed record proves the grant was saved by the time the
    // dialog is up.
    const std::string before = PF::read_string(CandyMagic::record);
    headless.tap_on(PUI::of_find_by_name(chest, "chest_btn"));
    headless.tick();
    EXPECT_EQ(manager.star_box->il_box_opened_count, 1);
    EXPECT_FALSE(manager.str_tag.empty());
    EXPECT_NE(PF::read_string(CandyMagic::record), before);  // granted and saved
    DialogAwardBox* box = nullptr;
    for (plat::Node* child : layer->children()) box = child->as<DialogAwardBox>() != nullptr ? child->as<DialogAwardBox>() : box;
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->local_z_order(), 999);
    EXPECT_EQ(box->listener, layer);
    EXPECT_EQ(count(), "3/20");
    // Holds the box alive through its own closing, so its parent can still be read after the layer
    // has let go of it.
    plat::Handle<plat::Node> keep(box);
    layer->doDialogAction(box, DialogAction::AWARD_BOX_CLOSE);
    headless.tick();
    EXPECT_EQ(box->parent(), nullptr);
}

TEST_F(ResultChestTest, TheRocketRisesOnAFirstPassDuringTheRush) {
    struct Case {
        const char* what;
        bool rush;
        bool first_pass;
        int rocket;
        const char* shown;  // the picture at once; "" while hidden
        const char* after;  // the picture once the plane has flown
    };
    const Case cases[] = {
        {"first pass", true, true, 3, "rushlv/rocket3.png", "rushlv/rocket4.png"},
        {"first pass at 10", true, true, 10, "rushlv/rocket10.png", "rushlv/rocket10.png"},
        {"replay", true, false, 5, "rushlv/rocket5.png", "rushlv/rocket5.png"},
        {"no event", false, true, 3, "", ""},
    };
    for (int level = 0; level <= 10; ++level) EXPECT_TRUE(plat::Sprite::exists(CandyRushLv::rocket_picture(level)));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        make_dialog();
        // From -100 to the window's length is an event in progress; from 100 to 200 is one that is
        // not running now.
        manager.rush_lv->time_begin = c.rush ? -100 : 100;
        manager.rush_lv->time_end = c.rush ? CandyRushLv::window_seconds : 200;
        manager.rush_lv->level_succ_continue_count = c.rocket;
        manager.ib_level_new = c.first_pass;
        panel->of_init_rocket(dialog);
        EXPECT_EQ(rocket->visible(), c.rush);
        if (!c.rush) continue;
        EXPECT_EQ(icon->file(), c.shown);
        // The count rises at once, before the plane flies, and goes on past the last picture: at
        // 10 it becomes 11 while the icon stays at rocket10.
        EXPECT_EQ(manager.rush_lv->level_succ_continue_count, c.rocket + (c.first_pass ? 1 : 0));
        // Nothing moves at 0.65 s and the plane is under way at 0.75 s, which brackets its start;
        // a replay never starts it.
        headless.run_for(0.65);
        EXPECT_EQ(plane->running_action_count(), 0u);
        headless.run_for(0.1);
        EXPECT_EQ(plane->running_action_count(), c.first_pass ? 1u : 0u);
        EXPECT_EQ(icon->file(), c.shown);
        headless.run_for(1.05);  // the plane's 60 frames
        EXPECT_EQ(icon->file(), c.after);
        if (c.first_pass) {
            EXPECT_TRUE(burst->auto_remove());
            // By now 1.8 s have passed since the setup, so an elapsed time under 0.2 s means the
            // burst was started again when the picture changed.
            EXPECT_LT(burst->elapsed(), 0.2);
            // The new picture swells above 1.2 and is back at its normal size about one second
            // after the change.
            headless.run_for(0.45);
            EXPECT_GT(icon->scale(), 1.2f);
            headless.run_for(0.6);
            EXPECT_FLOAT_EQ(icon->scale(), 1.0f);
        }
    }
}

}  // namespace
