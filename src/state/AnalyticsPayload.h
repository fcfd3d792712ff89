#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "state/AnalyticsChange.h"
#include "state/AnalyticsEvent.h"
#include "state/AnalyticsKey.h"
#include "state/VideoPlacement.h"

// Builds an analytics payload: pairs of a key letter, ":" and a value joined by ";", always
// starting with the user id, and sends it. The rush flag's value carries its own ";", so the
// pair after it follows without a separator; the spaced change codes write "; E:" code and
// "; " before the next pair. Engine thread only.
class AnalyticsPayload {
public:
    // "U:" + the user id, asked of the Java side now (" " when the method is missing).
    AnalyticsPayload();

    // The head of the economy events: user, rush flag and the level (the stored last finished
    // level when none is given).
    static AnalyticsPayload economy();
    static AnalyticsPayload economy(std::string_view level);

    // ";M:" + "1;" while the rush event runs, else "0;".
    AnalyticsPayload& rush();
    AnalyticsPayload& add(AnalyticsKey key, std::string_view value);
    AnalyticsPayload& add(AnalyticsKey key, std::int64_t value);
    AnalyticsPayload& add(AnalyticsKey key, VideoPlacement placement);
    // The change-code pair.
    AnalyticsPayload& change(AnalyticsChange code);

    const std::string& text() const { return text_; }
    // Through of_PemuAnalysis_more_log.
    void send(AnalyticsEvent event) const;

    // An event of one bare value, through of_PemuAnalysis_one_log.
    static void send_one(AnalyticsEvent event, std::string_view value);
    // The video offer ("T0R") and video start ("T0O") events of a placement: user, rush flag,
    // the placement, then their constant pairs.
    static void send_video_offer(VideoPlacement placement);
    static void send_video_start(VideoPlacement placement);
    // Hands the placement to PFJava::of_set_page.
    static void of_set_page(VideoPlacement placement);

    static std::string of_user_id();
    static bool of_rush_running();
    // "1;" or "0;".
    static std::string of_rush_flag();
    // The stored last finished level as stored (the legacy record when the new one is empty),
    // "0" when both are empty.
    static std::string of_last_finish_level();

private:
    std::string text_;
    std::string_view separator_ = ";";
};
