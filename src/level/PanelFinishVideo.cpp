// The result panel's video offers: the gift box offered again and the hard-level bonus. Each
// offer polls its video on its own node, so closing the offer ends the poll, and each close
// removes the node it made; every way out of an offer goes on with the result sequence.
#include <string>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "dialogs/RewardedVideo.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Timeline.h"
#include "platform/Widget.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
constexpr int offer_frames = 40;
constexpr int gift_second_play_end = 30;

void set_enabled(const DialogLayout& layout, const char* name, bool on) {
    if (plat::Node* node = layout.find(name)) {
        if (auto* widget = node->as<plat::Widget>()) widget->set_enabled(on);
    }
}

// An offer dialog over the result at z 0, named and held by the panel.
plat::Node* open_offer(plat::Node* layer, const char* file, const char* name, plat::Handle<plat::Node>& held) {
    plat::Node* offer = PUI::of_create_dialog(layer, file, 0, g->scale, offer_frames);
    if (offer == nullptr) return nullptr;
    offer->set_name(name);
    held = plat::Handle<plat::Node>(offer);
    return offer;
}

// Removes the offer this panel made, if it still stands, and forgets it.
void remove_offer(plat::Handle<plat::Node>& offer) {
    if (offer && offer->parent() != nullptr) offer->remove_from_parent(true);
    offer.reset();
}

// A second timeline of the layout on the dialog, played once from frame 0 to `end` (its last
// frame when negative), in place of the one the dialog opened with.
void replay_timeline(plat::Node* dialog, const char* file, int end) {
    plat::Timeline* timeline = plat::layout::load_timeline(file);
    dialog->stop_all_actions();
    dialog->run_action(timeline);
    timeline->play(0, end < 0 ? timeline->last_frame() : end, false);
}

// The coins of a video offer: the event (the level just played after "G:"), the coins, the
// save and the add-coin movie at the centre of the visible area.
void grant_coins(plat::Node* layer, std::int32_t coins, const char* movie) {
    CandyMagic& magic = *g->magic;
    AnalyticsPayload::economy(PF::tostring(g->il_level))
        .change(AnalyticsChange::VIDEO_COINS)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::AMOUNT, coins)
        .add(AnalyticsKey::BALANCE, magic.pub_money1 + coins)
        .add(AnalyticsKey::OUT, 0)
        .send(AnalyticsEvent::COINS);
    magic.pub_money1 += coins;
    if (!magic.of_save()) plat::log("level", "result offer coins not stored");
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(layer, movie, visible.width / 2, visible.height / 2, 999, g->scale);
}

const char* add_coin_movie(std::int32_t coins) {
    if (coins == 90) return "vekt_ui_csb/effect_ui_addcoin90.csb";
    if (coins == 60) return "vekt_ui_csb/effect_ui_addcoin60.csb";
    return "vekt_ui_csb/effect_ui_addcoin.csb";
}
}  // namespace

void PanelFinish::of_ad_gift_show() {
    step_trace::entry("PanelFinish::of_ad_gift_show");
    plat::Node* offer = open_offer(layer_game, gift_file, gift_name, gift_offer);
    if (offer == nullptr) return;
    const DialogLayout layout(offer, gift_file);
    layout.bind("button_close", [this] { of_ad_gift_close(); });
    layout.bind("button_play", [this] { on_video_ad_gift_box_ad(); });
    layout.show("button_getit", false);
    layout.show("coin_reward", true);
    layout.show("line_reward", false);
    layout.show("bomb_reward", false);
    replay_timeline(offer, gift_file, gift_second_play_end);
    offer->set_local_z_order(999);
}

void PanelFinish::of_ad_gift_close() {
    if (!gift_offer) return;
    remove_offer(gift_offer);
    dialog_sound(click_sound);
    of_init_ui();
}

void PanelFinish::on_video_ad_gift_box_ad() {
    if (!gift_offer) return;
    const bool started = RewardedVideo::start(gift_offer.get(), VideoPlacement::PACKAGE_REWARD_FINISH,
                                              VideoPlacement::PACKAGE_REWARD, "n_video_packageRewardFinish",
                                              [this] { on_video_ad_gift_box_ad_waiting(); });
    // While the video is pending only the close button stays live.
    if (started) set_enabled(DialogLayout(gift_offer.get(), gift_file), "button_play", false);
    dialog_sound(click_sound);
}

void PanelFinish::on_video_ad_gift_box_ad_waiting() {
    if (!gift_offer) return;
    if (RewardedVideo::still_playing(gift_offer.get(), [this] { on_video_ad_gift_box_ad_waiting(); })) return;
    if (g->magic->il_video_state == VideoPlayState::SUCC) grant_coins(layer_game, gift_coins, add_coin_movie(30));
    // Rewarded, cancelled or idle: the offer closes for good and the result goes on.
    g->magic->il_video_state = VideoPlayState::IDLE;
    remove_offer(gift_offer);
    of_init_ui();
}

void PanelFinish::of_ad_hard_show() {
    step_trace::entry("PanelFinish::of_ad_hard_show");
    plat::Node* offer = open_offer(layer_game, hard_file, hard_name, hard_offer);
    if (offer == nullptr) return;
    const DialogLayout layout(offer, hard_file);
    layout.bind("button_goon", [this] { on_video_ad_hard_box_ad(30); });
    layout.bind("button_goon_video1", [this] { on_video_ad_hard_box_ad(60); });
    layout.bind("button_goon_video2", [this] { on_video_ad_hard_box_ad(90); });
    const bool ninety = PFJava::of_get_special_level_reward_type();
    layout.show("button_goon_video2", ninety);
    layout.show("sp_magic_text2", ninety);
    layout.show("button_goon_video1", !ninety);
    layout.show("sp_magic_text1", !ninety);
    replay_timeline(offer, hard_file, -1);
}

void PanelFinish::on_video_ad_hard_box_ad(int coins) {
    if (!hard_offer) return;
    ii_hard_coins = coins;
    if (coins <= 30) {
        of_ad_hard_close();
        return;
    }
    const bool started = RewardedVideo::start(hard_offer.get(), VideoPlacement::SPECIAL_LEVEL, "n_video_specialLevel",
                                              [this] { on_video_ad_hard_box_ad_waiting(); });
    if (started) {
        const DialogLayout layout(hard_offer.get(), hard_file);
        set_enabled(layout, "button_goon_video1", false);
        set_enabled(layout, "button_goon_video2", false);
    }
    dialog_sound(click_sound);
}

void PanelFinish::on_video_ad_hard_box_ad_waiting() {
    if (!hard_offer) return;
    if (RewardedVideo::still_playing(hard_offer.get(), [this] { on_video_ad_hard_box_ad_waiting(); })) return;
    const bool rewarded = g->magic->il_video_state == VideoPlayState::SUCC;
    g->magic->il_video_state = VideoPlayState::IDLE;
    if (rewarded) {
        of_ad_hard_close();
        return;
    }
    // No reward: the offer stands again, its videos live, and 30 coins still one tap away.
    const DialogLayout layout(hard_offer.get(), hard_file);
    set_enabled(layout, "button_goon_video1", true);
    set_enabled(layout, "button_goon_video2", true);
}

void PanelFinish::of_ad_hard_close() {
    if (!hard_offer) return;
    grant_coins(layer_game, ii_hard_coins, add_coin_movie(ii_hard_coins));
    g->play_sound("music/sound_coin_add.mp3");
    remove_offer(hard_offer);
    of_init_ui();
}
