/*
 * Builds the bottom bar of a running level and turns its button presses into actions on the board
 * panel, the level layer and the shared booster state. Construction loads the layout, points each
 * booster at its slot node and then refreshes the slots. A booster press arms or disarms through
 * the selected flags in the shared booster records. The gift box runs a longer path: the reward is
 * fixed at the first press, an offer or the video itself follows, and a polling callback pays out
 * once the video has ended. Button handlers capture this object, so the nodes must be gone before
 * it is deleted.
 */
#include "level/PanelDown.h"

#include <cstdlib>

#include "board/CandyScreen.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyMagic.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/RewardedVideo.h"
#include "level/GiftVideoState.h"
#include "level/LayerGame.h"
#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/Widget.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyMagicOne.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"

namespace {
// Each name is also part of node, picture and effect file names, so a new entry needs a matching
// slot in the layout and matching resources.
constexpr const char* boosters[] = {"hammer", "bomb", "same"};

// A null root gives null silently, while a name missing under a real root is logged, so callers
// only have to test the result.
plat::Node* find(plat::Node* root, const std::string& name) {
    plat::Node* node = root != nullptr ? PUI::of_find_by_name(root, name) : nullptr;
    if (node == nullptr && root != nullptr) plat::log("level", "no node " + name + " in the bottom bar");
    return node;
}

// A missing node, or one that is not a widget, leaves the button without a handler; the rest of
// the bar still works.
void bind(plat::Node* root, const std::string& name, std::function<void()> fn) {
    if (plat::Node* node = find(root, name)) {
        if (auto* widget = node->as<plat::Widget>()) widget->add_click_listener([fn = std::move(fn)](plat::Widget*) { fn(); });
    }
}
}  // namespace

// Static, so the value outlives the bar and the result panel can read it without a pointer to this
// object.
std::int32_t PanelDown::ii_video_played = GiftVideoState::NOT_OFFERED;

// The slots must be wired before the refresh, because of_init gives every booster record its node
// and its in-level mode.
PanelDown::PanelDown(LayerGame* owner) : layer_game(owner) {
    of_init();
    of_refresh();
}

void PanelDown::of_set_enabled(plat::Node* root, const std::string& name, bool on) {
    if (plat::Node* node = find(root, name)) {
        if (auto* widget = node->as<plat::Widget>()) widget->set_enabled(on);
    }
}

// Without a layout this returns before any button is bound and root_node stays null, which the
// lookup helpers accept.
void PanelDown::of_init() {
    root_node = plat::layout::load(layout_file);
    if (root_node == nullptr) return;
    root_node->set_position(0, 0);
    layer_game->add_child(root_node, 100);
    root_node->set_scale(g->scale_x);
    for (const char* name : boosters) of_init_menu_one(name);
    bind(root_node, "button_video_box_gaming", [this] { on_clicked_gift_box(); });
    // The gift box starts bound but disabled. Within this bar only a cancelled video enables it
    // again.
    of_set_enabled(root_node, "button_video_box_gaming", false);
    if (plat::Node* parent = find(root_node, "node_spine_parent")) {
        plat::Skeleton* box = plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        box->set_position(0, 0);
        box->set_animation(0, "act_normal", true);
        box->set_name("spine_lihe_panel_down");
        parent->add_child(box);
        parent->set_visible(false);
    }
    // Being static, the state would otherwise carry over from the previous level, for example a
    // REWARDED left by its gift box.
    ii_video_played = GiftVideoState::NOT_OFFERED;
    bind(root_node, "button_pause", [this] { on_pause(); });
}

void PanelDown::of_init_menu_one(const std::string& name) {
    CandyMagicOne& magic = g->magic->of_get_magic(name);
    magic.ii_ui_mode = MagicUiMode::GAMING;
    plat::Node* slot = find(root_node, "node_magic_" + name);
    // Assigned before the null test on purpose of order: a missing slot then replaces the node of
    // an earlier level with an empty handle.
    magic.node = plat::Handle<plat::Node>(slot);
    if (slot == nullptr) return;
    if (plat::Node* icon = find(slot, "magic_gaming_icon")) {
        if (auto* sprite = icon->as<plat::Sprite>()) sprite->set_frame_name("magic_" + name + ".png");
    }
    if (plat::Node* selected = find(slot, "node_magic_selected")) {
        PUI::of_create_movie_by_csb_repeatforever(
            selected, "vekt_effect_csb/effect_daoju/csbeffect_daoju_" + name + "_selected.csb", 0, 0, 1, 1);
    }
    // The name is captured by copy, since the parameter refers to a temporary string that is gone
    // when the button is pressed.
    bind(slot, "button_magic_for_touch", [this, name] { on_magic(name); });
}

void PanelDown::of_refresh() {
    step_trace::entry("PanelDown::of_refresh");
    for (const char* name : {"hammer", "same", "bomb"}) g->magic->of_get_magic(name).of_set_gaming_state();
}

// The checks run from general to specific: board idle, touch allowed or a lesson running, right
// booster, then disarm, shop or arm. While str_helping_magic names a booster, only that one
// reacts.
void PanelDown::on_magic(const std::string& name) {
    PanelGame* panel = layer_game->panel_game;
    if (panel == nullptr || panel->ib_busy) return;
    CandyScreen& screen = *g->screen;
    const bool teaching = !screen.str_helping_magic.empty();
    // of_can_touch_button() is false during a tutorial, so a lesson has to be let through
    // separately or the taught booster could not be pressed.
    if (!layer_game->of_can_touch_button() && !teaching) return;
    if (teaching && name != screen.str_helping_magic) return;
    g->play_sound("music/sound_button_clicked.mp3");
    CandyMagicOne& magic = g->magic->of_get_magic(name);
    // A second press disarms and drops the cells already picked for the booster. During a lesson
    // the press goes on instead and keeps the booster armed.
    if (magic.ib_selected && !teaching) {
        magic.ib_selected = false;
        panel->selected_cells.clear();
        of_refresh();
        return;
    }
    // Either count is enough to arm. With 0 in both, the press opens the shop, and g->str_tag
    // tells which booster was asked for.
    if (magic.il_count_gaming < 1 && magic.il_count < 1) {
        g->str_tag = name;
        // Clearing the flag before the dialog opens makes of_can_touch_button() false, so pause
        // and the other boosters stay blocked meanwhile.
        layer_game->ib_playing = false;
        DialogBuyMagic::make(layer_game, 900, layer_game);
        if (teaching) {
            // The lesson ends here too; a name left in place would keep refusing the other
            // boosters.
            screen.str_helping_magic.clear();
            panel->of_help_end();
        }
        return;
    }
    // All three marks are cleared before one is set, so at most one booster is armed at a time.
    for (const char* other : {"same", "bomb", "hammer"}) g->magic->of_get_magic(other).ib_selected = false;
    magic.ib_selected = true;
    of_refresh();
    if (teaching) panel->of_help_end();
}

void PanelDown::on_pause() { layer_game->do_pause(); }

void PanelDown::on_clicked_gift_box() {
    PanelGame* panel = layer_game->panel_game;
    if (panel == nullptr) return;
    // A negative value means not drawn yet. The draw is kept in the board panel, so closing the
    // offer and pressing again cannot change the reward.
    if (panel->ii_gift_reward < 0) {
        // Coins are given once the level is won or when both moves and time are short: 8 moves
        // with 20 seconds gives coins, 8 moves with 45 seconds gives a tool.
        if (panel->ib_won || (g->il_moves_left <= 10 && g->il_time_left <= 30)) {
            panel->ii_gift_reward = 0;
        } else {
            // Later draws overwrite earlier ones: 4 comes up about one time in four, and the rest
            // splits evenly between 1 and 2, about three in eight each.
            panel->ii_gift_reward = 1;
            if (std::rand() % 2 == 0) panel->ii_gift_reward = 2;
            if (std::rand() % 4 == 0) panel->ii_gift_reward = 4;
        }
    }
    if (PFJava::of_can_show_reward_ui()) {
        of_ad_gift_show();
    } else {
        on_video_box_ad();
    }
    g->of_track_total_count(TrackCountKind::VIDEO_GAMING);
}

// Shows the reward already drawn, so ii_gift_reward must be set first. Rewards 1 and 2 share the
// line picture, 4 has the bomb and 0 the coins.
void PanelDown::of_ad_gift_show() {
    plat::Node* offer = PUI::of_create_dialog(layer_game, gift_file, 0, g->scale, 40);
    if (offer == nullptr) return;
    offer->set_name(gift_name);
    // Later steps reach the offer through this handle and not by its name, because the result
    // panel's offer carries the same name.
    gift_offer = plat::Handle<plat::Node>(offer);
    bind(offer, "button_close", [this] { of_ad_gift_close(); });
    bind(offer, "button_play", [this] { on_video_box_ad(); });
    if (plat::Node* getit = find(offer, "button_getit")) getit->set_visible(false);
    const std::int32_t reward = layer_game->panel_game->ii_gift_reward;
    const char* shown = reward == 0 ? "coin_reward" : reward == 4 ? "bomb_reward" : "line_reward";
    for (const char* name : {"line_reward", "bomb_reward", "coin_reward"}) {
        if (plat::Node* picture = find(offer, name)) picture->set_visible(std::string(name) == shown);
    }
    plat::Timeline* timeline = plat::layout::load_timeline(gift_file);
    offer->stop_all_actions();
    offer->run_action(timeline);
    offer->set_local_z_order(999);
    timeline->play(0, 30, false);
}

// Works with no offer open as well: the removal is skipped and the sound still plays. Emptying the
// handle makes the later tests for an open offer fail.
void PanelDown::of_ad_gift_close() {
    if (gift_offer && gift_offer->parent() != nullptr) gift_offer->remove_from_parent(true);
    gift_offer = plat::Handle<plat::Node>();
    g->play_sound("music/sound_button_clicked.mp3");
}

void PanelDown::on_video_box_ad() {
    ii_video_played = GiftVideoState::VIDEO_STARTED;
    str_video_user = AnalyticsPayload::of_user_id();
    str_video_rush = AnalyticsPayload::of_rush_flag();
    // The video starts once: a second press while it is pending pays nothing twice.
    if (g->magic->il_video_state == VideoPlayState::PLAYING) return;
    if (!RewardedVideo::start(root_node, VideoPlacement::PACKAGE_REWARD, "n_video_packageReward",
                              [this] { on_video_box_ad_waiting(); })) {
        return;
    }
    // Both ways to start a video are disabled only after the start succeeded; a refused start
    // leaves the buttons usable.
    of_set_enabled(root_node, "button_video_box_gaming", false);
    if (gift_offer) of_set_enabled(gift_offer.get(), "button_play", false);
}

void PanelDown::on_video_box_ad_waiting() {
    // While the video runs, the same callback is handed over again and nothing below is reached.
    if (RewardedVideo::still_playing(root_node, [this] { on_video_box_ad_waiting(); })) return;
    // The outcome is copied before the reset to IDLE, as the branches below still need it.
    const std::int64_t state = g->magic->il_video_state;
    // The poll ends here: the next press starts a new video.
    g->magic->il_video_state = VideoPlayState::IDLE;
    PanelGame* panel = layer_game->panel_game;
    if (state == VideoPlayState::SUCC) {
        of_ad_gift_close();
        ii_video_played = GiftVideoState::REWARDED;
        if (panel->ii_gift_reward < 1) {
            // The event goes out before the coins are added, so the balance is computed: 100 coins
            // report 130, and the next step makes that true.
            AnalyticsPayload::economy()
                .change(AnalyticsChange::VIDEO_COINS)
                .add(AnalyticsKey::ITEM, 1)
                .add(AnalyticsKey::AMOUNT, gift_coins)
                .add(AnalyticsKey::BALANCE, g->magic->pub_money1 + gift_coins)
                .add(AnalyticsKey::OUT, 0)
                .send(AnalyticsEvent::COINS);
            g->magic->pub_money1 += gift_coins;
            if (!g->magic->of_save()) plat::log("level", "gift coins not stored");
            if (plat::Node* box = find(root_node, "button_video_box_gaming")) box->set_visible(false);
            const plat::Extent visible = plat::Director::instance().visible_size();
            PUI::of_create_movie_by_csb_once(layer_game, "vekt_ui_csb/effect_ui_addcoin.csb", visible.width / 2,
                                             visible.height / 2, 999, g->scale_x);
        } else {
            // The flag is set first so that the clear started next can see it. A busy board is not
            // disturbed and gets only the flag.
            panel->ib_gift_tools_pending = true;
            if (!panel->ib_busy) panel->do_clear(ClearAction{0});
            if (g->track != nullptr) g->track->of_add_magic_used("ad_gaming_box_tool");
        }
    } else if (state == VideoPlayState::CANCEL) {
        of_ad_gift_close();
        of_set_enabled(root_node, "button_video_box_gaming", true);
    } else if (gift_offer) {
        // Any other outcome keeps the offer open and lets the player press play again.
        of_set_enabled(gift_offer.get(), "button_play", true);
    }
    // Counted for every finished poll, whether the video was rewarded, cancelled or failed.
    ++g->ii_video_count;
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_gaming_box");
    PFJava::of_static_call_umeng_use("vedio", 1, 100);
}
