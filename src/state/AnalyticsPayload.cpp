/*
 * Builds analytics payloads as one growing text of key and value pairs and hands them to the Java
 * side. A caller starts a payload, chains the adding methods, which return the same object, and
 * ends with a send. Each pair after the user id goes through the text form of add, which writes
 * the separator left by the step before and sets the one for the next. The order of the calls is
 * therefore the order of the pairs.
 */
#include "state/AnalyticsPayload.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

AnalyticsPayload::AnalyticsPayload() {
    text_ = std::string(of_text(AnalyticsKey::USER)) + ":" + of_user_id();
}

AnalyticsPayload AnalyticsPayload::economy() { return economy(of_last_finish_level()); }

AnalyticsPayload AnalyticsPayload::economy(std::string_view level) {
    AnalyticsPayload payload;
    payload.rush().add(AnalyticsKey::LEVEL, level);
    return payload;
}

AnalyticsPayload& AnalyticsPayload::rush() {
    add(AnalyticsKey::RUSH, of_rush_flag());
    // With no rush running and level 12, economy gives ";M:0;G:12" after the user id; the usual
    // separator here would double the semicolon.
    separator_ = "";
    return *this;
}

AnalyticsPayload& AnalyticsPayload::add(AnalyticsKey key, std::string_view value) {
    text_.append(separator_).append(of_text(key)).append(":").append(value);
    separator_ = ";";
    return *this;
}

AnalyticsPayload& AnalyticsPayload::add(AnalyticsKey key, std::int64_t value) {
    return add(key, PF::tostring(value));
}

AnalyticsPayload& AnalyticsPayload::add(AnalyticsKey key, VideoPlacement placement) {
    return add(key, of_text(placement));
}

AnalyticsPayload& AnalyticsPayload::change(AnalyticsChange code) {
    const bool spaced = is_spaced(code);
    if (spaced) separator_ = "; ";
    add(AnalyticsKey::CHANGE, std::int64_t{of_code(code)});
    // add has just put the plain semicolon back, so the blank must be set again for the next pair:
    // VIDEO_LIFE with an amount of 1 gives "; E:6; C:1", and the pair after that is joined
    // plainly.
    if (spaced) separator_ = "; ";
    return *this;
}

void AnalyticsPayload::send(AnalyticsEvent event) const {
    PFJava::of_static_of_PemuAnalysis_more_log(std::string(of_text(event)), text_);
}

void AnalyticsPayload::send_one(AnalyticsEvent event, std::string_view value) {
    PFJava::of_static_of_PemuAnalysis_one_log(std::string(of_text(event)), std::string(value));
}

void AnalyticsPayload::send_video_offer(VideoPlacement placement) {
    AnalyticsPayload()
        .rush()
        .add(AnalyticsKey::ITEM, placement)
        .add(AnalyticsKey::REWARDED, 1)
        .add(AnalyticsKey::CHANGE, 1)
        .add(AnalyticsKey::SOURCE, 1)
        .send(AnalyticsEvent::VIDEO_OFFER);
}

void AnalyticsPayload::send_video_start(VideoPlacement placement) {
    AnalyticsPayload()
        .rush()
        .add(AnalyticsKey::ITEM, placement)
        .add(AnalyticsKey::REWARDED, 1)
        .add(AnalyticsKey::SOURCE, 1)
        .send(AnalyticsEvent::VIDEO_START);
}

void AnalyticsPayload::of_set_page(VideoPlacement placement) { PFJava::of_set_page(std::string(of_text(placement))); }

std::string AnalyticsPayload::of_user_id() { return PFJava::of_get_guid_current(); }

bool AnalyticsPayload::of_rush_running() {
    // Before the manager or its rush object exists, the rush counts as not running, so a payload
    // can still be built.
    return g != nullptr && g->rush_lv != nullptr && g->rush_lv->of_is_doing();
}

std::string AnalyticsPayload::of_rush_flag() { return of_rush_running() ? "1;" : "0;"; }

std::string AnalyticsPayload::of_last_finish_level() {
    std::string level = PF::read_string(CandyMagic::last_finish_record);
    if (level.empty()) level = PF::read_string(CandyMagic::last_finish_old_record);
    return level.empty() ? "0" : level;
}
