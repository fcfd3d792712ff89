/*
 * Starts a rewarded video and keeps a poll alive on the dialog's node until play ends: the
 * caller's poll calls still_playing first, and its false return is the cue to settle the outcome.
 */
#include "dialogs/RewardedVideo.h"

#include "core/PFJava.h"
#include "dialogs/DialogLayout.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

bool RewardedVideo::start(plat::Node* node, VideoPlacement placement, const std::string& record,
                          std::function<void()> poll) {
    return start(node, placement, placement, record, std::move(poll));
}

bool RewardedVideo::start(plat::Node* node, VideoPlacement page, VideoPlacement placement, const std::string& record,
                          std::function<void()> poll) {
    // The page is set before the readiness check, so a false return leaves it changed too.
    AnalyticsPayload::of_set_page(page);
    if (!PFJava::of_vedio_can_play()) return false;
    AnalyticsPayload::send_video_start(placement);
    g->of_track_function(record);
    DialogLayout::after(node, poll_seconds, std::move(poll));
    PFJava::of_vedio_play();
    return true;
}

bool RewardedVideo::still_playing(plat::Node* node, std::function<void()> poll) {
    if (g->magic->il_video_state != VideoPlayState::PLAYING) return false;
    DialogLayout::after(node, poll_seconds, std::move(poll));
    return true;
}
