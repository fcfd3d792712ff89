/*
 * Offers a video for a chest's awards, then polls the shared video state until it settles. The
 * award text is taken from the manager's tag when the dialog builds and goes back there on success
 * for the chest box to read. Both the grant and the new chest box depend on `il_video_state` in
 * the economy object, which this dialog resets to idle once the video is over.
 */
#include "dialogs/DialogAwardBoxAD.h"

#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogAwardBox.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStarBox.h"

DialogAwardBoxAD* DialogAwardBoxAD::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogAwardBoxAD>(parent, z, listener);
}

void DialogAwardBoxAD::of_init_ui() {
    // Copied now because the tag is shared and may hold something else by the time the video ends.
    str_award = g != nullptr ? g->str_tag : "";
    root_node = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 80);
    const DialogLayout layout(root_node, layout_file);
    layout.bind("button_close", [this] { on_close(); });
    layout.bind("button_video", [this] { on_video(); });
    // The box of the chest opened last: this offer doubles that one.
    const bool gold = g != nullptr && g->star_box != nullptr && g->star_box->ii_last_box_lv == StarBoxKind::GOLD;
    layout.show("node_box_gold", gold);
    layout.show("node_box_silver", !gold);
}

void DialogAwardBoxAD::on_close() { of_close_dialog(); }

void DialogAwardBoxAD::on_video() {
    AnalyticsPayload::of_set_page(VideoPlacement::CHEST_DOUBLE);
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_start(VideoPlacement::CHEST_DOUBLE);
        if (g != nullptr) g->of_track_function("n_video_chestDouble");
        // The poll is scheduled on the dialog itself, so it ends with the dialog.
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
        PFJava::of_vedio_play();
    }
    dialog_sound(click_sound);
}

void DialogAwardBoxAD::on_video_waiting() {
    if (g == nullptr || g->magic == nullptr) return;
    CandyMagic& magic = *g->magic;
    if (magic.il_video_state == VideoPlayState::SUCC) {
        // Set before the box is made, which parses the tag to build its tiles. The box only
        // displays; the grant is the separate call below.
        g->str_tag = str_award;
        magic.of_award_by_string(str_award);
        DialogAwardBox::make(parent_layer, 999, nullptr);
        // Clearing the success state keeps it from being taken for the result of a later video.
        magic.il_video_state = VideoPlayState::IDLE;
        // Closing stops this dialog's actions, so a second poll of a second tap never grants.
        of_close_dialog();
    } else if (magic.il_video_state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
    } else {
        // Any other state ends the polling, and a new tap on the video button is needed to start
        // it again.
        magic.il_video_state = VideoPlayState::IDLE;
    }
}
