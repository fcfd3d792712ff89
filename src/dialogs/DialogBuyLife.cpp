/*
 * Builds the life shop and keeps it current with a repeating tick that recomputes the lives and
 * swaps the buttons by video readiness. Buying and watching both begin with the full-lives check.
 * A purchase moves coins and lives in g->magic, saves and closes the dialog, while a video is
 * followed through the shared il_video_state and leaves it open.
 */
#include "dialogs/DialogBuyLife.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"

namespace {
constexpr const char* kClicked = "music/sound_button_clicked.mp3";

// At least, not equal: 6 lives of 5 count as full too, so on_buy never sets the count down to 5.
bool lives_full() { return g->magic->pub_life >= g->magic->pub_life_max; }
}  // namespace

void DialogBuyLife::of_init_ui() {
    root = PUI::of_create_dialog(this, layout_file, 0, g->scale, 40);
    layout_ = DialogLayout(root, layout_file);
    layout_.bind("button_close", [this] { on_exit(); });
    layout_.bind("button_close_unneed", [this] { on_exit(); });
    layout_.bind("button_buy", [this] { on_buy(0); });
    layout_.bind("button_buy1", [this] { on_buy(0); });
    layout_.bind("button_video", [this] { on_video(); });
    // The offer is reported from this first refresh; the ticks in of_timing ignore the result, so
    // one opening does not send it every 0.2 s.
    if (of_refresh_button()) {
        AnalyticsPayload::send_video_offer(VideoPlacement::LIFE_REWARD);
        g->of_track_function("n_video_lifeReward_button");
    }
    DialogLayout::play_timeline(layout_.find("sp_life"), layout_life, true);
    of_timing();
}

bool DialogBuyLife::of_refresh_button() {
    AnalyticsPayload::of_set_page(VideoPlacement::LIFE_REWARD);
    const bool video = PFJava::of_vedio_can_play();
    layout_.show("button_buy", !video);
    layout_.show("button_buy1", video);
    layout_.show("button_video", video);
    return video;
}

void DialogBuyLife::of_timing() {
    // Each run queues one successor, so a second call from elsewhere would start a second chain
    // beside the first.
    DialogLayout::after(this, 0.2, [this] { of_timing(); });
    of_refresh_button();
    CandyMagic& magic = *g->magic;
    magic.of_cal_life();
    const bool unlimited = magic.is_life_free_time();
    layout_.set_text("label_life_count", unlimited ? "T" : PF::tostring(magic.pub_life));
    layout_.set_text("label_life_time", magic.of_get_life_second_string());
}

void DialogBuyLife::on_buy(int) {
    CandyMagic& magic = *g->magic;
    if (lives_full()) {
        on_playfull_life();
        return;
    }
    // Exactly 900 coins are enough and leave 0; 899 open the coin shop.
    if (magic.pub_money1 < refill_price) {
        g->str_tag = "buy_life";
        DialogBuyCoin1::make(this, 999, nullptr);
    } else {
        // Sent before the deduction, so the balance is worked out here: 1000 coins report amount
        // 900 and balance 100.
        AnalyticsPayload::economy()
            .change(AnalyticsChange::LIFE_REFILL)
            .add(AnalyticsKey::ITEM, 1)
            .add(AnalyticsKey::AMOUNT, refill_price)
            .add(AnalyticsKey::BALANCE, magic.pub_money1 - refill_price)
            .add(AnalyticsKey::OUT, 1)
            .send(AnalyticsEvent::COINS);
        magic.pub_money1 -= refill_price;
        // Also sent before the change, as the amount needs the old count: 2 lives of 5 report
        // amount 3 and balance 5.
        AnalyticsPayload::economy()
            .change(AnalyticsChange::LIFE_REFILL)
            .add(AnalyticsKey::AMOUNT, magic.pub_life_max - magic.pub_life)
            .add(AnalyticsKey::BALANCE, magic.pub_life_max)
            .add(AnalyticsKey::OUT, 0)
            .send(AnalyticsEvent::LIVES);
        magic.pub_life = magic.pub_life_max;
        magic.of_cal_life();
        // One save after both changes, so the payment and the refill are stored together.
        magic.of_save();
        // Reports and closes; the trackers below use nothing of the dialog.
        on_exit();
        g->of_track_tool(302, 1, refill_price, "life");
        PFJava::of_static_call_umeng_use("buy_life", 1, refill_price);
        g->track->of_track_coin_use("buy_life", 1, refill_price);
        g->of_track_total_count(TrackCountKind::COINUSED);
    }
    g->play_sound(kClicked);
}

void DialogBuyLife::on_video() {
    if (lives_full()) {
        on_playfull_life();
        return;
    }
    AnalyticsPayload::of_set_page(VideoPlacement::LIFE_REWARD);
    // Asked again because readiness may have changed since the last tick; without a video the
    // click just sounds.
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_start(VideoPlacement::LIFE_REWARD);
        g->of_track_function("n_video_lifeReward");
        // on_video_waiting takes any state but PLAYING as the end, so the state must be PLAYING by
        // its first look 0.1 s later.
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
        PFJava::of_vedio_play();
    }
    g->play_sound(kClicked);
}

void DialogBuyLife::on_video_waiting() {
    CandyMagic& magic = *g->magic;
    if (magic.il_video_state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
        return;
    }
    // Lives the clock filled meanwhile get nothing.
    if (magic.il_video_state == VideoPlayState::SUCC && !lives_full()) {
        AnalyticsPayload::economy()
            .change(AnalyticsChange::VIDEO_LIFE)
            .add(AnalyticsKey::AMOUNT, 1)
            .add(AnalyticsKey::BALANCE, magic.pub_life + 1)
            .add(AnalyticsKey::OUT, 0)
            .send(AnalyticsEvent::LIVES);
        magic.pub_life += 1;
        magic.of_cal_life();
        magic.of_save();
    }
    // Reset whatever the outcome: a SUCC left behind could be paid out by a later poll, here or in
    // DialogFreeItem.
    magic.il_video_state = VideoPlayState::IDLE;
    of_refresh_button();
}

void DialogBuyLife::on_playfull_life() {
    plat::Node* tip = PUI::of_find_by_name(this, "node_lifefull_tip");
    if (tip == nullptr) return;
    // Stops a tip still playing, so a repeated click restarts it instead of running two timelines
    // at once.
    tip->stop_all_actions();
    DialogLayout::play_timeline(tip, layout_life_full);
}

void DialogBuyLife::on_exit() {
    // Reported before closing, while the dialog passed along is still open.
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::LIFE_SHOP_CLOSE);
    of_close_dialog();
    g->play_sound(kClicked);
}
