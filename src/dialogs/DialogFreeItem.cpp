/*
 * Draws a booster, shows its picture and grants one use of it when a rewarded video succeeds. The
 * mode taken from g->str_tag decides whether a booster is drawn and whether the video's end is
 * reported. Playback is followed by polling il_video_state in g->magic, which is also reset here.
 */
#include "dialogs/DialogFreeItem.h"

#include <cstdlib>

#include "core/PFJava.h"
#include "core/PUI.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// The draw takes r % 3, so a change in length must change that 3 too.
constexpr const char* kOffered[] = {"hammer", "same", "bomb"};
// Wider than the offer, so that pictures of boosters not offered here are hidden as well.
constexpr const char* kPictures[] = {"hammer", "same", "bomb", "beforelineline", "beforebombbomb", "beforesame"};
}  // namespace

DialogFreeItem* DialogFreeItem::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogFreeItem>(parent, z, listener);
}

void DialogFreeItem::of_init_ui() {
    plat::Node* root = PUI::of_create_dialog(this, layout_file, 0, g->scale, 40);
    layout_ = DialogLayout(root, layout_file);
    str_mode = g->str_tag;
    const int r = std::rand();
    if (str_mode == mode_in) {
        // A random 7 gives index 1, "same".
        str_magic_name = kOffered[r % 3];
        layout_.show("sp_magic_text", false);
    }
    for (const char* name : kPictures) layout_.show(std::string("sprite_magic_") + name, false);
    // In another mode the name stays empty: no picture is shown and on_video_waiting grants
    // nothing.
    if (!str_magic_name.empty()) layout_.show("sprite_magic_" + str_magic_name, true);
    layout_.bind("button_close", [this] { on_close(); });
    layout_.bind("button_goon", [this] { on_video(); });
    DialogLayout::play_timeline(root, layout_file);
}

void DialogFreeItem::on_video() {
    if (str_mode == mode_in) {
        AnalyticsPayload::of_set_page(VideoPlacement::PROPS_LEVEL_FAIL);
        g->of_track_total_count(TrackCountKind::VIDEO_GAMING);
    }
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_start(VideoPlacement::PROPS_LEVEL_FAIL);
        g->of_track_function("n_video_propsLevelFail");
        // The state must be PLAYING by the first look, or the poll ends there.
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
        PFJava::of_vedio_play();
    }
    g->play_sound("music/sound_button_clicked.mp3");
}

void DialogFreeItem::on_video_waiting() {
    CandyMagic& magic = *g->magic;
    if (magic.il_video_state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, 0.1, [this] { on_video_waiting(); });
        return;
    }
    if (magic.il_video_state == VideoPlayState::SUCC && !str_magic_name.empty()) {
        // Raises il_count_gaming, not the il_count that DialogBuyMagic sells into, so the bought
        // stock is unchanged.
        ++magic.of_get_magic(str_magic_name).il_count_gaming;
        magic.of_save();
    }
    // Cleared before the listener is told, since that call may close the dialog, and so that no
    // later poll finds an old SUCC.
    magic.il_video_state = VideoPlayState::IDLE;
    // A cancelled video reports too, so the offer closes.
    if (listener != nullptr && str_mode == mode_in) listener->doDialogAction(this, DialogAction::FREE_ITEM_IN);
}

// Closes the dialog itself and reports nothing, unlike the end of a video.
void DialogFreeItem::on_close() {
    of_close_dialog();
    g->play_sound("music/sound_button_clicked.mp3");
}
