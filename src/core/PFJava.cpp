/*
 * Turns typed C++ calls into static calls on one Java helper class. A table gives each method's
 * name, JNI signature and neutral answer, and the wrappers send an entry with its arguments
 * through call() to the Java side. Void wrappers drop the result; queries go through call_number,
 * call_yes or call_text, which fall back to the neutral answer. A few wrappers do more:
 * of_set_page remembers the page that of_vedio_play later puts into its event name, and
 * of_get_time_seconds chooses between two clocks.
 */
#include "core/PFJava.h"

#include <cmath>
#include <optional>
#include <vector>

#include "core/PF.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/JavaSide.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

// of_set_page writes it and of_vedio_play reads it; before the first page the video event is just
// "vv_".
std::string PFJava::str_cur_page;

namespace {
using plat::JavaArg;
using plat::JavaValue;

// Every method of the Java helper class: its name, JNI signature and the value a query yields
// when there is no answer. One place, so a signature typo cannot hide in a call site.
struct Method {
    // Looked up as text at run time, so the odd spellings below must match the Java class letter
    // for letter; the C++ compiler cannot notice a mismatch.
    const char* name;
    const char* signature;
    // Read by call_number alone, so void and text methods can leave it at 0.
    std::int64_t neutral_number = 0;
    // Must not be null, because call_text builds a std::string from it.
    const char* neutral_text = "";
};

namespace method {
// Argument types stand between the parentheses and the return type follows them, V for void; this
// one takes two strings.
constexpr const char* kText2 = "(Ljava/lang/String;Ljava/lang/String;)V";
constexpr const char* kText = "(Ljava/lang/String;)V";
constexpr const char* kVoid = "()V";
constexpr const char* kLong = "()J";
constexpr const char* kString = "()Ljava/lang/String;";

// Analytics and tracking.
constexpr Method PemuAnalysis_more_log{"of_PemuAnalysis_more_log", kText2};
constexpr Method PemuAnalysis_one_log{"of_PemuAnalysis_one_log", kText2};
constexpr Method umeng_use{"of_umeng_use", "(Ljava/lang/String;JJ)V"};
constexpr Method umeng_buy{"of_umeng_buy", "(Ljava/lang/String;JJ)V"};
constexpr Method umeng_start{"of_umeng_start", "(J)V"};
constexpr Method umeng_fail{"of_umeng_fail", "(J)V"};
constexpr Method umeng_succ{"of_umeng_succ", "(JJ)V"};
constexpr Method umeng_pay{"of_umeng_pay", "(JJJ)V"};
constexpr Method track_new_all_event{"of_static_track_new_all_event", "(IIIIIIIIIIIIIIILjava/lang/String;)V"};
constexpr Method track_new_set_page{"of_satcic_track_new_set_page", kText};
constexpr Method quiro_set_level{"of_satcic_quiro_set_level", kText};
constexpr Method quiro_track{"of_satcic_quiro_track", kText};
constexpr Method firebase_level_start_log{"of_firebase_level_start_log", kText};
constexpr Method firebase_level_end_log{"of_firebase_level_end_log", kText};
constexpr Method firebase_level_up_log{"of_firebase_level_up_log", kText};
constexpr Method firebase_achievement_log{"of_firebase_achievement_log", kText};
constexpr Method appflyer_level_log{"of_appflyer_level_log", kText};
// Ads and videos.
constexpr Method set_page{"of_set_page", kText};
// With neutral 0 a missing answer reads as "no", so no video is reported as ready.
constexpr Method vedio_can_play{"of_vedio_can_play", kLong, 0};
constexpr Method vedio_play{"of_vedio_play", kVoid};
constexpr Method banner{"of_banner", kVoid};
constexpr Method oriad_can_play{"of_oriad_can_play", kLong, 0};
constexpr Method oriad_can_play_with_full{"of_oriad_can_play_with_full", kLong, 0};
constexpr Method oriad_play{"of_oriad_play", "(JJJJ)V"};
constexpr Method oriad_hide{"of_oriad_hide", kVoid};
constexpr Method gift_ad_play{"of_gift_ad_play", kVoid};
constexpr Method iconad_play{"of_iconad_play", kVoid};
constexpr Method iconad_hide{"of_iconad_hide", kVoid};
// The one yes-or-no query with neutral 1: call_yes compares with 1, so no answer becomes true.
constexpr Method can_show_reward_ui{"of_can_show_reward_ui", kLong, 1};
constexpr Method special_level_reward_type{"of_get_special_level_reward_type", kLong, 0};
constexpr Method write_video_info{"of_write_video_info", "(Ljava/lang/String;III)V"};
constexpr Method write_interstitial_info{"of_write_interstitial_info", "(Ljava/lang/String;III)V"};
constexpr Method ad_interval_pause{"of_ad_interval_pause", kVoid};
constexpr Method ad_interval_success{"of_ad_interval_success", kVoid};
constexpr Method ad_interval_failed{"of_ad_interval_failed", kVoid};
constexpr Method loadad{"of_loadad", kVoid};
// Store.
constexpr Method money_buy1{"of_money_buy1", kText};
// Clock, calendar, device and user.
constexpr Method current_time_seconds{"of_get_current_time_seconds", kLong, 0};
constexpr Method today_number{"of_get_today_number", kLong, 0};
constexpr Method yesterday_number{"of_get_yesterday_number", kLong, 0};
constexpr Method weekday{"of_get_weekday", kLong, 0};
constexpr Method save_push_time{"of_save_push_time", "(JJJ)V"};
// The fields are filled by position, so the 0 is needed to bring the text into neutral_text.
constexpr Method guid_current{"of_get_guid_current", kString, 0, " "};
// This neutral text also steers of_vedio_play: a device whose country cannot be had is counted
// like an "en" one.
constexpr Method country{"of_get_country", kString, 0, "en"};
constexpr Method user_flag{"of_get_user_flag", kString, 0, ""};
constexpr Method lumtar_level{"of_get_lumtar_level", kLong, 0};
constexpr Method add_lumtar_level{"of_add_lumtar_level", kVoid};
constexpr Method game_unlock_all{"of_game_unlock_all", kLong, 0};
// Messages, rating, scores, consent, lifecycle.
constexpr Method toast{"of_toast", kText};
constexpr Method rate{"of_rate", kVoid};
constexpr Method mail{"of_mail", kVoid};
constexpr Method google_submit{"of_google_submit", "(JJ)V"};
constexpr Method google_submit_without_login{"of_google_submit_without_login", "(JJ)V"};
constexpr Method goole_show{"of_goole_show", kVoid};
constexpr Method agree_gdpr{"of_agree_gdpr", kVoid};
constexpr Method no_agree_gdpr{"of_no_agree_gdpr", kVoid};
constexpr Method open_gdpr_url{"of_open_gdpr_url", kVoid};
constexpr Method pause_game{"of_pause_game", kVoid};
constexpr Method resume_game{"of_resume_game", kVoid};
constexpr Method exit{"of_exit", kVoid};
}  // namespace method

// The way to Java for every table entry. An empty result stands for no answer, and it is left to
// call_number and call_text to replace it with the entry's neutral value.
std::optional<JavaValue> call(const Method& m, std::vector<JavaArg> args = {}) {
    return plat::java_side().call_static(PFJava::class_path, m.name, m.signature, args);
}

// Drops the result, so a caller cannot tell a skipped method from one that ran.
void call_void(const Method& m, std::vector<JavaArg> args = {}) { call(m, std::move(args)); }

// A long answer, or the method's neutral number when there is none (or it is not a long).
std::int64_t call_number(const Method& m) {
    auto value = call(m);
    if (value) {
        // get_if gives null when the value holds another type, so a wrong-typed answer ends in the
        // neutral number instead of the exception std::get would throw.
        if (const auto* number = std::get_if<std::int64_t>(&*value)) return *number;
    }
    return m.neutral_number;
}

// Yes-or-no queries: only the answer 1 is yes; no answer means the neutral value.
bool call_yes(const Method& m) { return call_number(m) == 1; }

std::string call_text(const Method& m) {
    auto value = call(m);
    if (value) {
        // The answer is a local copy that is not used again, so its text can be moved out.
        if (auto* text = std::get_if<std::string>(&*value)) return std::move(*text);
    }
    return m.neutral_text;
}
}  // namespace

void PFJava::of_static_of_PemuAnalysis_more_log(const std::string& event, const std::string& payload) {
    call_void(method::PemuAnalysis_more_log, {event, payload});
}
void PFJava::of_static_of_PemuAnalysis_one_log(const std::string& event, const std::string& value) {
    call_void(method::PemuAnalysis_one_log, {event, value});
}
void PFJava::of_static_call_umeng_use(const std::string& name, std::int64_t a, std::int64_t b) {
    call_void(method::umeng_use, {name, a, b});
}
void PFJava::of_static_call_umeng_buy(const std::string& item, std::int64_t count, std::int64_t price) {
    call_void(method::umeng_buy, {item, count, price});
}
void PFJava::of_static_call_umeng_start(std::int64_t level) { call_void(method::umeng_start, {level}); }
void PFJava::of_static_call_umeng_fail(std::int64_t level) { call_void(method::umeng_fail, {level}); }
void PFJava::of_static_call_umeng_succ(std::int64_t level, std::int64_t used) {
    call_void(method::umeng_succ, {level, used});
}
void PFJava::of_static_call_umeng_pay(std::int64_t cents, std::int64_t product, std::int64_t product_again) {
    call_void(method::umeng_pay, {cents, product, product_again});
}
void PFJava::of_static_track_new_all_event(const std::array<std::int32_t, 15>& counters, const std::string& text) {
    std::vector<JavaArg> args(counters.begin(), counters.end());
    // Appended last because the string follows the counters in the signature.
    args.emplace_back(text);
    call_void(method::track_new_all_event, std::move(args));
}
void PFJava::of_satcic_track_new_set_page(const std::string& page) { call_void(method::track_new_set_page, {page}); }
void PFJava::of_satcic_quiro_set_level(const std::string& context) { call_void(method::quiro_set_level, {context}); }
void PFJava::of_satcic_quiro_track(const std::string& event) { call_void(method::quiro_track, {event}); }
void PFJava::of_firebase_level_start_log(const std::string& level) {
    call_void(method::firebase_level_start_log, {level});
}
void PFJava::of_firebase_level_end_log(const std::string& level) { call_void(method::firebase_level_end_log, {level}); }
void PFJava::of_firebase_level_up_log(const std::string& level) { call_void(method::firebase_level_up_log, {level}); }
void PFJava::of_firebase_achievement_log(const std::string& level) {
    call_void(method::firebase_achievement_log, {level});
}
void PFJava::of_appflyer_level_log(const std::string& event) { call_void(method::appflyer_level_log, {event}); }

void PFJava::of_set_page(const std::string& page) {
    str_cur_page = page;
    call_void(method::set_page, {page});
}
bool PFJava::of_vedio_can_play() { return call_yes(method::vedio_can_play); }
void PFJava::of_vedio_play() {
    // Set before Java is asked to play: the natives post the result to the engine thread, so it is
    // handled after this write and is not overwritten by it. Without an economy the state is
    // skipped but the video still starts.
    if (g != nullptr && g->magic != nullptr) g->magic->il_video_state = VideoPlayState::PLAYING;
    // Asks Java anew at each start and compares the exact text; any other country skips both
    // counts and the record.
    if (of_get_country() == "en") {
        // For the page "shop" the event is "vv_shop".
        of_static_call_umeng_use("vv_" + str_cur_page, 1, 1);
        constexpr const char* first_record = record_names::first_video;
        // A missing record reads as "", so the first start enters here; once "true" is stored,
        // later starts skip the block.
        if (PF::read_string(first_record) != "true") {
            // Level 12 gives "vv_st12"; without the manager object the level counts as 0, giving
            // "vv_st0".
            of_static_call_umeng_use("vv_st" + PF::tostring(g != nullptr ? g->il_level : 0), 1, 1);
            // The event has already gone out, so a failed save is only logged; the next start then
            // finds no "true" and counts a first video again.
            if (!PF::save_string(first_record, "true")) {
                plat::log("java", std::string("record ") + first_record + " not saved");
            }
        }
    }
    // Outside the country test, so the video is requested whatever happened to the counting above.
    call_void(method::vedio_play);
}
void PFJava::of_banner() { call_void(method::banner); }
bool PFJava::of_oriad_can_play() { return call_yes(method::oriad_can_play); }
bool PFJava::of_oriad_can_play_with_full() { return call_yes(method::oriad_can_play_with_full); }
void PFJava::of_oriad_play(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height) {
    call_void(method::oriad_play, {x, y, width, height});
}
void PFJava::of_oriad_hide() { call_void(method::oriad_hide); }
void PFJava::of_gift_ad_play() { call_void(method::gift_ad_play); }
void PFJava::of_iconad_play() { call_void(method::iconad_play); }
void PFJava::of_iconad_hide() { call_void(method::iconad_hide); }
bool PFJava::of_can_show_reward_ui() { return call_yes(method::can_show_reward_ui); }
bool PFJava::of_get_special_level_reward_type() { return call_yes(method::special_level_reward_type); }
void PFJava::of_write_video_info(const std::string& placement, std::int32_t a, std::int32_t b, std::int32_t c) {
    // The three numbers stay int32 to fit the III part of the signature; widening them to 64 bits
    // would need J there.
    call_void(method::write_video_info, {placement, a, b, c});
}
void PFJava::of_write_interstitial_info(const std::string& placement, std::int32_t a, std::int32_t b,
                                        std::int32_t c) {
    call_void(method::write_interstitial_info, {placement, a, b, c});
}
void PFJava::of_ad_interval_pause() { call_void(method::ad_interval_pause); }
void PFJava::of_ad_interval_success() { call_void(method::ad_interval_success); }
void PFJava::of_ad_interval_failed() { call_void(method::ad_interval_failed); }
void PFJava::of_loadad() { call_void(method::loadad); }

void PFJava::of_buy(const std::string& product_id) { call_void(method::money_buy1, {product_id}); }

std::int64_t PFJava::of_get_time_seconds() {
    const plat::Extent size = plat::Director::instance().visible_size();
    // Both sides must be small: 240 x 320 takes the platform clock, while 240 x 400 and 320 x 240
    // ask Java.
    if (size.width < 241 && size.height < 321) {
        const double wall = plat::Clock::instance().wall_seconds();
        constexpr double limit = 9.0e18;  // inside int64
        // Written as a negated "less than" so that NaN, which fails every such comparison, also
        // returns 0. Converting NaN or a value outside the int64 range to an integer would be
        // undefined.
        if (!(std::fabs(wall) < limit)) return 0;
        // Drops the fraction towards zero: 12.9 becomes 12.
        return static_cast<std::int64_t>(std::trunc(wall));
    }
    return call_number(method::current_time_seconds);
}
std::int64_t PFJava::of_get_today_number() { return call_number(method::today_number); }
std::int64_t PFJava::of_get_yesterday_number() { return call_number(method::yesterday_number); }
std::int64_t PFJava::of_get_weekday() { return call_number(method::weekday); }
void PFJava::of_save_push_time(std::int64_t a, std::int64_t b, std::int64_t c) {
    call_void(method::save_push_time, {a, b, c});
}
std::string PFJava::of_get_guid_current() { return call_text(method::guid_current); }
std::string PFJava::of_get_country() { return call_text(method::country); }
std::string PFJava::of_get_user_flag() { return call_text(method::user_flag); }
std::int64_t PFJava::of_get_lumtar_level() { return call_number(method::lumtar_level); }
void PFJava::of_add_lumtar_level() { call_void(method::add_lumtar_level); }
bool PFJava::of_game_unlock_all() { return call_yes(method::game_unlock_all); }

void PFJava::of_toast(const std::string& message) { call_void(method::toast, {message}); }
void PFJava::of_rate() { call_void(method::rate); }
void PFJava::of_mail() { call_void(method::mail); }
void PFJava::of_static_call_submit_score(std::int64_t board, std::int64_t value, bool signed_in) {
    // Both methods have the signature (JJ)V, so one argument list serves either choice.
    call_void(signed_in ? method::google_submit : method::google_submit_without_login, {board, value});
}
void PFJava::of_static_show_leaderboard() { call_void(method::goole_show); }
void PFJava::of_agree_gdpr() { call_void(method::agree_gdpr); }
void PFJava::of_no_agree_gdpr() { call_void(method::no_agree_gdpr); }
void PFJava::of_open_gdpr_url() { call_void(method::open_gdpr_url); }
void PFJava::of_pause_game() { call_void(method::pause_game); }
void PFJava::of_resume_game() { call_void(method::resume_game); }
void PFJava::of_exit() { call_void(method::exit); }

void PFJava::of_static_call_pubfun_void(const std::string& name) {
    // Goes past the table because the name is known only at run time. The signature is fixed, and
    // JNI finds a method by name and signature together, so one that takes arguments or returns a
    // value is not matched by its name alone.
    plat::java_side().call_static(class_path, name, method::kVoid, {});
}
