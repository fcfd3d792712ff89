/*
 * Runs the offer to continue a lost level. Setup reads the reason of the loss from the shared tag,
 * takes price and mode from the number of offers, and builds the matching layout. A coin payment
 * and a won video meet in of_begin_grant, which spends the offer, and then in on_wait, which hands
 * the mode back through that same tag before it tells the listener. Refusing goes through on_exit,
 * which may first show a warning.
 */
#include "dialogs/DialogAskGoon.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogDiscount.h"
#include "dialogs/DialogSound.h"
#include "dialogs/RewardedVideo.h"
#include "platform/Log.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"

namespace {
constexpr const char* kFirstCoinRecord = "FIRST_GOONCOIN_DONE";
constexpr const char* kCoinSource = "goon_coin";

// The price of the offer by the number of offers opened in the level.
std::int64_t price_of(std::int32_t offers) {
    // The price stops rising at the third offer, and a count below 2, even 0, costs 900.
    if (offers >= 3) return 1500;
    if (offers == 2) return 1200;
    return 900;
}
}  // namespace

DialogAskGoon* DialogAskGoon::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogAskGoon>(parent, z, listener);
}

void DialogAskGoon::of_init_ui() {
    set_name(node_name);
    str_mode = "";
    il_price = price_of(g->ii_goon_count);
    if (g->ii_goon_count >= 2) str_mode = mode_bomb;
    // The reason has to be read here, before a button can act: on_goon_coin and on_wait both write
    // other values into the same tag.
    of_load_layout(g->str_tag);

    root_node = layout_.root();
    layout_.show("node_rushlv", false);
    ib_rush_warning = false;
    const CandyRushLv& rush = *g->rush_lv;
    // The warning is armed only while the event runs and a gift is at stake. Its node stays hidden
    // until on_exit reveals it.
    if (rush.of_is_doing() && rush.of_get_gift() > 0) {
        ib_rush_warning = true;
        rush.of_set_png(root_node, "sp_rushlv");
        DialogLayout::play_timeline(layout_.find("sp_arrow_down"), arrow_file, true);
    }
    layout_.bind("button_close", [this] { on_exit(); });
    layout_.bind("button_goon", [this] { on_goon_coin(); });
    layout_.bind("button_life", [this] { on_exit(); });
    layout_.set_text("label_price", PF::tostring(il_price));
    g->of_track_function("n_event_goon_dialog");
    g->play_sound("music/sound_outof.mp3");
}

void DialogAskGoon::of_load_layout(const std::string& reason) {
    const bool bomb_mode = str_mode == mode_bomb;
    // Each call replaces layout_, so it must come before the show calls of its branch, and
    // root_node is taken only after of_load_layout returns.
    const auto load = [this](const char* file) {
        layout_ = DialogLayout(PUI::of_create_dialog(this, file, 0, g->scale, end_frame), file);
    };
    if (reason == "fail_time_out") {
        load(layout_time);
        layout_.show("sprite_20seconds2", bomb_mode);
        layout_.show("sprite_20seconds", !bomb_mode);
        // A timeout returns before of_video_check, so this layout offers coins alone.
        of_show_video_buttons(false);
        return;
    }
    if (reason == "fail_bug_escape") {
        load(layout_bug);
        DialogLayout::play_timeline(layout_.find("bug_icon"), bug_file, true);
        layout_.show("button_goon", true);
        return;
    }
    if (reason == "fail_bomb_timer") {
        load(layout_bomb);
    } else {
        // The opener always names a reason; anything else still gets an offer with its buttons.
        if (reason != "fail_moves_out") plat::log("dialog", "continue offer for an unknown reason; the moves layout is used");
        load(layout_moves);
    }
    layout_.show("sprite_5moves2", bomb_mode);
    layout_.show("sprite_5moves", !bomb_mode);
    of_video_check();
}

void DialogAskGoon::of_video_check() {
    AnalyticsPayload::of_set_page(VideoPlacement::ADD_STEP);
    const bool ready = PFJava::of_vedio_can_play();
    of_show_video_buttons(ready);
    if (!ready) return;
    // With a video ready, button_goon is hidden and button_goon_video1 takes its place as the coin
    // button, which is why both lead to on_goon_coin.
    layout_.bind("button_goon_video1", [this] { on_goon_coin(); });
    layout_.bind("button_goon_video2", [this] { on_video(); });
    AnalyticsPayload::send_video_offer(VideoPlacement::ADD_STEP);
    g->of_track_function("n_video_addStep_button");
}

void DialogAskGoon::of_show_video_buttons(bool video) {
    layout_.show("button_goon", !video);
    layout_.show("button_goon_video1", video);
    layout_.show("button_goon_video2", video);
}

void DialogAskGoon::of_begin_grant() {
    // The handlers test this flag, not the state of the buttons. The video poll needs it too,
    // because it runs from a timer that disabled buttons do not stop.
    ib_granted = true;
    PUI::of_set_buttons_disabled(this);
}

void DialogAskGoon::on_goon_coin() {
    if (ib_granted) return;
    g->of_track_function("n_event_goon_coin_click");
    CandyMagic& magic = *g->magic;
    // Exactly the price is enough. With less, nothing is spent and the flag stays clear, so the
    // offer remains open and can be paid after coins are bought.
    if (magic.pub_money1 < il_price) {
        PFJava::of_toast("Not enough coins.");
        if (g->is_tiny_screen()) {
            DialogPub::make<DialogDiscount>(this, 9, nullptr);
        } else {
            g->str_tag = kCoinSource;
            DialogBuyCoin1::make(this, 9, nullptr);
        }
        return;
    }
    of_begin_grant();
    // Built before the coins are taken, so the balance is worked out by hand: 2000 coins at a
    // price of 900 report 1100. Moving this below the subtraction would deduct the price twice in
    // the report.
    AnalyticsPayload::economy(PF::tostring(g->il_level))
        .change(AnalyticsChange::CONTINUE_COINS)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::AMOUNT, il_price)
        .add(AnalyticsKey::BALANCE, magic.pub_money1 - il_price)
        .add(AnalyticsKey::OUT, 1)
        .send(AnalyticsEvent::COINS);
    magic.pub_money1 -= il_price;
    // The lower balance is stored before on_wait can report the continue.
    magic.of_save();
    const int price = static_cast<int>(il_price);
    g->of_track_tool(301, 1, 1, kCoinSource);
    g->of_track_tool(302, 1, price, kCoinSource);
    g->of_track_function("n_event_goon_coin_done");
    g->track->of_track_coin_use(kCoinSource, 1, il_price);
    g->track->of_add_magic_used(kCoinSource);
    g->of_track_total_count(TrackCountKind::MAGICUSED);
    g->of_track_total_count(TrackCountKind::COINUSED);
    g->of_track_total_count(TrackCountKind::GOON);
    // A failed save is only logged; the paid continue goes on.
    if (!PF::save_string(kFirstCoinRecord, "true")) {
        plat::log("dialog", std::string("record ") + kFirstCoinRecord + " not saved");
    }
    // May report at once (a stored grant); the listener then closes the dialog, which stays
    // alive to the end of the frame, so the steps below still run on it.
    on_wait();
    PFJava::of_static_call_umeng_use(kCoinSource, 1, il_price);
    PFJava::of_static_call_umeng_use("coinuse_adjust", 1, il_price);
    g->play_sound(click_sound);
    const std::int32_t n = g->ii_goon_count;
    // The level code follows the offer count: 1 gives 110, 5 gives 114, and 6 or more share 115. A
    // count of 0 sends nothing.
    if (n >= 1 && n <= 5) {
        g->of_track_level(109 + n, price);
    } else if (n >= 6) {
        g->of_track_level(115, price);
    }
}

void DialogAskGoon::on_video() {
    if (ib_granted) return;
    // Starting the video does not spend the offer. The grant waits for on_video_waiting to see a
    // success, so until then a coin continue can still be paid.
    RewardedVideo::start(this, VideoPlacement::ADD_STEP, "n_video_addStep", [this] { on_video_waiting(); });
    g->of_track_function("n_video_all");
    g->of_track_function("n_video_goon");
    g->of_track_level(120, 0);
    g->of_track_total_count(TrackCountKind::VIDEO_GAMING);
    g->track->of_add_magic_used("goon_video");
}

void DialogAskGoon::on_video_waiting() {
    if (RewardedVideo::still_playing(this, [this] { on_video_waiting(); })) return;
    CandyMagic& magic = *g->magic;
    // A video won after a paid continue grants nothing more.
    if (magic.il_video_state == VideoPlayState::SUCC && !ib_granted) {
        of_begin_grant();
        on_wait();
    }
    // Cleared after every finished video, won or not, so that an old success is not left behind in
    // the shared state.
    magic.il_video_state = VideoPlayState::IDLE;
}

void DialogAskGoon::on_wait() {
    CandyMagic& magic = *g->magic;
    // Normally runs twice: the first pass raises the count from 0 to 1 and schedules itself after
    // grant_pause, and the second finds 1, clears it and reports. A count already at 1 or more
    // skips the pause and reports in the first call.
    if (magic.pub_can_goon_times < 1) {
        magic.pub_can_goon_times = 1;
        DialogLayout::after(this, grant_pause, [this] { on_wait(); });
        return;
    }
    magic.pub_can_goon_times = 0;
    magic.of_save();
    // Must be set before the listener is called, since the tag is how the mode reaches the level
    // scene.
    g->str_tag = str_mode;
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::GOON_DONE);
}

void DialogAskGoon::on_exit() {
    // After a grant a close is ignored, so GOON_REFUSE cannot follow a paid or won continue, even
    // during the pause before GOON_DONE.
    if (ib_granted) return;
    // With the warning armed, the first close only swaps the two nodes and reports nothing. The
    // flag is then down, so the next close reports the refusal.
    if (ib_rush_warning) {
        ib_rush_warning = false;
        layout_.show("node_rushlv", true);
        layout_.show("node_normal", false);
    } else if (listener != nullptr) {
        listener->doDialogAction(this, DialogAction::GOON_REFUSE);
    }
    g->play_sound(click_sound);
}
