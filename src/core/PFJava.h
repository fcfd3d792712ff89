#pragma once

#include <array>
#include <cstdint>
#include <string>

// The app's Java helper class, one static wrapper per method. Each call looks the method up
// anew on the process-wide Java side; a method that gives no answer (missing, threw, returned
// null) is skipped, and a query then yields its neutral value. Engine thread only.
class PFJava {
public:
    static constexpr const char* class_path = "org/tarnwick/help/plugin/VarokPub";

    // The last page (placement) name given to of_set_page; empty at load.
    static std::string str_cur_page;

    // ---- Analytics and tracking.
    static void of_static_of_PemuAnalysis_more_log(const std::string& event, const std::string& payload);
    static void of_static_of_PemuAnalysis_one_log(const std::string& event, const std::string& value);
    static void of_static_call_umeng_use(const std::string& name, std::int64_t a, std::int64_t b);
    static void of_static_call_umeng_buy(const std::string& item, std::int64_t count, std::int64_t price);
    static void of_static_call_umeng_start(std::int64_t level);
    static void of_static_call_umeng_fail(std::int64_t level);
    static void of_static_call_umeng_succ(std::int64_t level, std::int64_t used);
    static void of_static_call_umeng_pay(std::int64_t cents, std::int64_t product, std::int64_t product_again);
    // The fifteen counters pass in order, then the text.
    static void of_static_track_new_all_event(const std::array<std::int32_t, 15>& counters, const std::string& text);
    static void of_satcic_track_new_set_page(const std::string& page);
    static void of_satcic_quiro_set_level(const std::string& context);
    static void of_satcic_quiro_track(const std::string& event);
    static void of_firebase_level_start_log(const std::string& level);
    static void of_firebase_level_end_log(const std::string& level);
    static void of_firebase_level_up_log(const std::string& level);
    static void of_firebase_achievement_log(const std::string& level);
    static void of_appflyer_level_log(const std::string& event);

    // ---- Ads and videos.
    // Stores the page in str_cur_page first, also when the method is missing.
    static void of_set_page(const std::string& page);
    static bool of_vedio_can_play();
    // Starts a rewarded video: the economy's video state becomes playing first; with country
    // "en" the start (and the first start ever, with its level) is counted. The result comes
    // back through the natives.
    static void of_vedio_play();
    static void of_banner();
    static bool of_oriad_can_play();
    static bool of_oriad_can_play_with_full();
    static void of_oriad_play(std::int64_t x, std::int64_t y, std::int64_t width, std::int64_t height);
    static void of_oriad_hide();
    static void of_gift_ad_play();
    static void of_iconad_play();
    static void of_iconad_hide();
    // A missing method means yes here.
    static bool of_can_show_reward_ui();
    static bool of_get_special_level_reward_type();
    static void of_write_video_info(const std::string& placement, std::int32_t a, std::int32_t b, std::int32_t c);
    static void of_write_interstitial_info(const std::string& placement, std::int32_t a, std::int32_t b,
                                           std::int32_t c);
    static void of_ad_interval_pause();
    static void of_ad_interval_success();
    static void of_ad_interval_failed();
    static void of_loadad();

    // ---- Store.
    // Passes the store product id to of_money_buy1; the result comes back through the natives.
    static void of_buy(const std::string& product_id);

    // ---- Clock, calendar, device and user.
    // Wall-clock seconds from the Java side (0 when missing); on a tiny engine screen (below
    // 241 wide and below 321 high) the platform's own wall clock, without asking Java.
    static std::int64_t of_get_time_seconds();
    static std::int64_t of_get_today_number();
    static std::int64_t of_get_yesterday_number();
    // 1 to 7; 0 when missing.
    static std::int64_t of_get_weekday();
    static void of_save_push_time(std::int64_t a, std::int64_t b, std::int64_t c);
    // " " when missing.
    static std::string of_get_guid_current();
    // "en" when missing.
    static std::string of_get_country();
    // "" when missing.
    static std::string of_get_user_flag();
    static std::int64_t of_get_lumtar_level();
    static void of_add_lumtar_level();
    static bool of_game_unlock_all();

    // ---- Messages, rating, scores, consent, lifecycle.
    static void of_toast(const std::string& message);
    static void of_rate();
    static void of_mail();
    // of_google_submit when signed in, else of_google_submit_without_login.
    static void of_static_call_submit_score(std::int64_t board, std::int64_t value, bool signed_in);
    static void of_static_show_leaderboard();
    static void of_agree_gdpr();
    static void of_no_agree_gdpr();
    static void of_open_gdpr_url();
    static void of_pause_game();
    static void of_resume_game();
    static void of_exit();

    // Any no-argument void method by name ("()V").
    static void of_static_call_pubfun_void(const std::string& name);
};
