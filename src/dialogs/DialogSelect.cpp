/*
 * Fills the pre-level dialog from the manager's shared state and carries the player's choices back
 * into it. Building ties the three booster records to their slot nodes, after which the records
 * redraw themselves on request. Tapping a booster toggles its record's selection, or opens the
 * shop when none is in stock. Play checks lives before it reports to the listener, and the video
 * button starts a poll that ends in the same play path.
 */
#include "dialogs/DialogSelect.h"

#include "board/CandyTarget.h"
#include "board/CandyTargetSingle.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyLife.h"
#include "dialogs/DialogBuyMagic.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "dialogs/RewardedVideo.h"
#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/SafeNumbers.h"

DialogSelect* DialogSelect::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogSelect>(parent, z, listener);
}

void DialogSelect::of_init_ui() {
    set_name(node_name);
    // The tag is taken once and cleared, so the hard-level badge does not carry over to a later
    // dialog. The same field later names the booster for the shop.
    const std::string tag = g->str_tag;
    g->str_tag = "";
    il_test_taps = 0;

    root_node = PUI::of_create_dialog(this, layout_file, 0, g->scale, end_frame);
    layout_ = DialogLayout(root_node, layout_file);
    layout_.show("hardlevel_select", tag == hard_level_tag);
    layout_.set_text("label_title", PF::tostring(g->il_level));
    layout_.bind("button_close", [this] { on_close(); });
    layout_.bind("button_play1", [this] { on_play(); });
    layout_.bind("button_play2", [this] { on_play(); });
    layout_.bind("button_video", [this] { on_video(); });
    layout_.bind("button_rush_lv", [this] { of_show_rushlv_dialog(); });
    layout_.bind("button_test_show_button", [this] { on_button_test_show_button(); });

    AnalyticsPayload::of_set_page(VideoPlacement::PROPS_GAME_BEGIN);
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_offer(VideoPlacement::PROPS_GAME_BEGIN);
        layout_.show("node_video", true);
        layout_.show("node_no_video", false);
        g->of_track_function("n_video_propsGameBegin_button");
        if (plat::Node* video = layout_.find("node_video")) {
            DialogLayout::play_timeline(layout_.find("node_ad_show_prop", video), ad_prop_file, true);
        }
    } else {
        layout_.show("node_video", false);
        layout_.show("node_no_video", true);
    }

    CandyRushLv& rush = *g->rush_lv;
    // The start comes before the panel is made and before the icon is set up, because both ask
    // of_is_doing and must see the state after the start.
    if (rush.of_need_start(static_cast<int>(g->il_level))) {
        rush.of_start_treasure();
        DialogPub::make<DialogRushlv>(this, 999, nullptr);
    }
    plat::Node* icon = layout_.find("sp_rushlv_icon");
    if (icon != nullptr) {
        icon->set_visible(false);
        if (rush.of_is_doing()) {
            icon->set_visible(true);
            rush.of_set_png(icon, "sp_current_rushlv_icon");
        }
    }
    of_refresh_time_label();
    // The slots must be tied to their records before of_refresh_magic, which works through the
    // records and not through this layout.
    for (const char* name : boosters) of_init_menu_one(name);
    of_init_targets();
    of_refresh_magic();
}

void DialogSelect::of_init_menu_one(const std::string& name) {
    // A reference into the manager's data: the mode and node set here are seen by later users of
    // the record.
    CandyMagicOne& booster = g->magic->of_get_magic(name);
    booster.ii_ui_mode = MagicUiMode::SELECT;
    // The record holds the slot, so a redraw after the dialog closed reaches a live node; the
    // next level start lets it go.
    plat::Node* slot = layout_.find("node_magic_" + name);
    booster.node = plat::Handle<plat::Node>(slot);
    // The handle was set before this check, so a missing slot still replaces the node the record
    // held before.
    if (slot == nullptr) return;
    if (auto* icon = dialog_widget<plat::Sprite>(layout_, "magic_gaming_icon", slot)) {
        icon->set_frame_name("magic_" + name + ".png");
    }
    // The search starts at the slot, since the three slots use the same button name. The name is
    // captured by value because the handler outlives this call.
    layout_.bind("button_magic_for_touch", [this, name] { on_magic(name); }, slot);
}

void DialogSelect::of_refresh_magic() {
    for (const char* name : boosters) g->magic->of_get_magic(name).of_set_gaming_state();
}

void DialogSelect::of_init_targets() {
    // No running level: no goals to lay out.
    if (g->target == nullptr) return;
    plat::Node* panel = layout_.find("panel_target");
    if (panel == nullptr) return;
    const float w = panel->content_size().width;
    const float h = panel->content_size().height;
    const auto& goals = g->target->targets;
    const std::size_t n = goals.size();
    // Goals stand s apart around the centre c. For a panel 600 wide, s is 200 and c is 300: one
    // goal stands at 300, two at 200 and 400, three at 100, 300 and 500, four at 0, 200, 400 and
    // 600. Five or more start where four would and run on to the right.
    const float s = 0.25f * w + 50;
    const float c = 0.5f * w;
    float x = c;
    if (n >= 4) {
        x = c - 1.5f * s;
    } else if (n == 3) {
        x = c - s;
    } else if (n == 2) {
        x = c - 0.5f * s;
    }
    for (const auto& goal : goals) {
        // A null goal draws nothing but keeps its place, because n counted it when the row was
        // centred.
        if (goal != nullptr) {
            plat::Sprite* picture = PUI::of_create_sprite_by_position_frame(panel, x, 0.5f * h, goal->str_image, 0);
            // The picture follows the panel's height: a panel 64 high draws it at half size.
            if (picture != nullptr) picture->set_scale(h / 128);
            const std::int64_t count = goal->target != nullptr ? *goal->target : 0;
            PUI::of_create_number_target(panel, x + 35, 0.5f * h - 30, 0.7f, 3, PF::tostring(count));
        }
        x += s;
    }
}

void DialogSelect::of_refresh_time_label() {
    DialogLayout::after(this, 0.5, [this] { of_refresh_time_label(); });
    // The flag marks the lookup as done, because the pointer also stays null when the layout has
    // no such label.
    if (!ib_time_label_looked_up) {
        ib_time_label_looked_up = true;
        label_time_rush_lv = dialog_widget<plat::Label>(layout_, "label_time_rush_lv", this);
    }
    if (label_time_rush_lv != nullptr) label_time_rush_lv->set_text(g->rush_lv->of_get_time_left_string());
}

void DialogSelect::on_magic(const std::string& name) {
    g->play_sound(click_sound);
    if (plat::Node* picture = PUI::of_find_by_name(this, "sp_magic_" + name)) {
        picture->run_action(
            plat::action::sequence({plat::action::scale_to(0.05, 0.9f), plat::action::scale_to(0.05, 1.0f)}));
    }
    CandyMagicOne& booster = g->magic->of_get_magic(name);
    // The press animation has run by now, so a booster that cannot be selected still reacts to the
    // tap.
    if (!booster.ib_select_enabled) return;
    if (booster.ib_selected) {
        booster.ib_selected = false;
    } else {
        if (plat::Node* hand = PUI::of_find_by_name(this, "csb_hand_click")) hand->remove_from_parent(true);
        // Stock is the sum of both counts, added with saturation so that large values cannot wrap
        // below 1. Counts of 0 and 0 open the shop, 0 and 1 select the booster. Deselecting above
        // needs no stock.
        if (sat_add(booster.il_count, booster.il_count_gaming) < 1) {
            g->str_tag = name;
            DialogBuyMagic::make(this, 990, this);
            // The booster stays unselected here; the slots are redrawn when the shop reports its
            // close.
            return;
        }
        booster.ib_selected = true;
    }
    of_refresh_magic();
}

void DialogSelect::on_play() {
    if (!g->is_tiny_screen()) {
        CandyMagic& magic = *g->magic;
        magic.of_cal_life();
        // With no life left the life shop opens over this dialog and the listener hears nothing,
        // so play has to be pressed again.
        if (magic.pub_life < 1) {
            DialogPub::make<DialogBuyLife>(this, 9, this);
            return;
        }
    }
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::SELECT_PLAY);
    g->play_sound(click_sound);
}

void DialogSelect::on_close() {
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::SELECT_CLOSE);
    g->play_sound(click_sound);
}

void DialogSelect::on_video() {
    RewardedVideo::start(this, VideoPlacement::PROPS_GAME_BEGIN, "n_video_propsGameBegin", [this] { on_video_waiting(); });
    g->play_sound(click_sound);
}

void DialogSelect::on_video_waiting() {
    // A true answer means the poll has been handed on for another look, so the video state must be
    // left alone until then.
    if (RewardedVideo::still_playing(this, [this] { on_video_waiting(); })) return;
    CandyMagic& magic = *g->magic;
    // The state is read before it goes back to idle, and the gift is set before on_play, whose
    // listener may start the level at once.
    if (magic.il_video_state == VideoPlayState::SUCC) g->str_start_gift = start_gift;
    // Rewarded or not, the level starts after the video.
    magic.il_video_state = VideoPlayState::IDLE;
    on_play();
}

void DialogSelect::of_show_rushlv_dialog() {
    // Made on the parent layer, beside this dialog, while the panel opened during building is a
    // child of it.
    DialogPub::make<DialogRushlv>(parent_layer, 999, nullptr);
    g->play_sound(click_sound);
}

void DialogSelect::on_button_test_show_button() {
    ++il_test_taps;
    // The fifth tap alone reveals the buttons; later taps count on without effect.
    if (il_test_taps != 5) return;
    plat::Node* scene = plat::Director::instance().running_scene();
    for (const char* name : {"button_test_dis1", "button_test_dis2", "button_test_dis3"}) {
        if (plat::Node* button = PUI::of_find_by_name(scene, name)) button->set_visible(true);
    }
}

void DialogSelect::doDialogAction(DialogPub* from, DialogAction action) {
    // Other codes are ignored, so a dialog that sends one is not closed here.
    if (action != DialogAction::MAGIC_SHOP_CLOSE) return;
    of_refresh_magic();
    if (from != nullptr) from->of_close_dialog();
}
