package org.tarnwick.help.plugin;

import java.util.ArrayList;
import java.util.List;

/**
 * Stand-in of the app's Java helper class: every static method the game calls, at its exact
 * signature. Each call is recorded as "name(arg,arg,...)@thread". The mode makes every method
 * throw, or every text query return null; the answers of the queries are fixed and distinct.
 */
public final class VarokPub {
    private VarokPub() {}

    public enum Mode { NORMAL, THROW, NULL_TEXT }

    public static volatile Mode mode = Mode.NORMAL;
    /** Runs inside of_money_buy1 with the product id (a store answering at once), or null. */
    public static volatile java.util.function.Consumer<String> onBuy = null;

    private static final List<String> calls = new ArrayList<>();

    public static synchronized List<String> calls() {
        return new ArrayList<>(calls);
    }

    public static synchronized void clearCalls() {
        calls.clear();
    }

    private static void record(String name, Object... args) {
        StringBuilder line = new StringBuilder(name).append('(');
        for (int i = 0; i < args.length; i++) {
            if (i > 0) line.append(',');
            line.append(args[i]);
        }
        line.append(")@").append(Thread.currentThread().getName());
        synchronized (VarokPub.class) {
            calls.add(line.toString());
        }
        if (mode == Mode.THROW) throw new IllegalStateException(name + " throws on purpose");
    }

    private static String text(String value) {
        return mode == Mode.NULL_TEXT ? null : value;
    }

    public static void of_PemuAnalysis_more_log(String a, String b) { record("of_PemuAnalysis_more_log", a, b); }
    public static void of_PemuAnalysis_one_log(String a, String b) { record("of_PemuAnalysis_one_log", a, b); }
    public static void of_umeng_use(String a, long b, long c) { record("of_umeng_use", a, b, c); }
    public static void of_umeng_buy(String a, long b, long c) { record("of_umeng_buy", a, b, c); }
    public static void of_umeng_start(long a) { record("of_umeng_start", a); }
    public static void of_umeng_fail(long a) { record("of_umeng_fail", a); }
    public static void of_umeng_succ(long a, long b) { record("of_umeng_succ", a, b); }
    public static void of_umeng_pay(long a, long b, long c) { record("of_umeng_pay", a, b, c); }
    public static void of_static_track_new_all_event(int a1, int a2, int a3, int a4, int a5, int a6, int a7, int a8,
            int a9, int a10, int a11, int a12, int a13, int a14, int a15, String s) {
        record("of_static_track_new_all_event", a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12, a13, a14, a15, s);
    }
    public static void of_satcic_track_new_set_page(String a) { record("of_satcic_track_new_set_page", a); }
    public static void of_satcic_quiro_set_level(String a) { record("of_satcic_quiro_set_level", a); }
    public static void of_satcic_quiro_track(String a) { record("of_satcic_quiro_track", a); }
    public static void of_firebase_level_start_log(String a) { record("of_firebase_level_start_log", a); }
    public static void of_firebase_level_end_log(String a) { record("of_firebase_level_end_log", a); }
    public static void of_firebase_level_up_log(String a) { record("of_firebase_level_up_log", a); }
    public static void of_firebase_achievement_log(String a) { record("of_firebase_achievement_log", a); }
    public static void of_appflyer_level_log(String a) { record("of_appflyer_level_log", a); }
    public static void of_set_page(String a) { record("of_set_page", a); }
    public static long of_vedio_can_play() { record("of_vedio_can_play"); return 1; }
    public static void of_vedio_play() { record("of_vedio_play"); }
    public static void of_banner() { record("of_banner"); }
    public static long of_oriad_can_play() { record("of_oriad_can_play"); return 1; }
    public static long of_oriad_can_play_with_full() { record("of_oriad_can_play_with_full"); return 1; }
    public static void of_oriad_play(long a, long b, long c, long d) { record("of_oriad_play", a, b, c, d); }
    public static void of_oriad_hide() { record("of_oriad_hide"); }
    public static void of_gift_ad_play() { record("of_gift_ad_play"); }
    public static void of_iconad_play() { record("of_iconad_play"); }
    public static void of_iconad_hide() { record("of_iconad_hide"); }
    public static long of_can_show_reward_ui() { record("of_can_show_reward_ui"); return 2; }
    public static long of_get_special_level_reward_type() { record("of_get_special_level_reward_type"); return 1; }
    public static void of_write_video_info(String a, int b, int c, int d) { record("of_write_video_info", a, b, c, d); }
    public static void of_write_interstitial_info(String a, int b, int c, int d) {
        record("of_write_interstitial_info", a, b, c, d);
    }
    public static void of_ad_interval_pause() { record("of_ad_interval_pause"); }
    public static void of_ad_interval_success() { record("of_ad_interval_success"); }
    public static void of_ad_interval_failed() { record("of_ad_interval_failed"); }
    public static void of_loadad() { record("of_loadad"); }
    public static void of_money_buy1(String a) {
        record("of_money_buy1", a);
        java.util.function.Consumer<String> store = onBuy;
        if (store != null) store.accept(a);
    }
    public static long of_get_current_time_seconds() { record("of_get_current_time_seconds"); return 1700000123L; }
    public static long of_get_today_number() { record("of_get_today_number"); return 20240102L; }
    public static long of_get_yesterday_number() { record("of_get_yesterday_number"); return 20240101L; }
    public static long of_get_weekday() { record("of_get_weekday"); return 3; }
    public static void of_save_push_time(long a, long b, long c) { record("of_save_push_time", a, b, c); }
    public static String of_get_guid_current() { record("of_get_guid_current"); return text("guid-42"); }
    public static String of_get_country() { record("of_get_country"); return text("de"); }
    public static String of_get_user_flag() { record("of_get_user_flag"); return text("M"); }
    public static long of_get_lumtar_level() { record("of_get_lumtar_level"); return 77; }
    public static void of_add_lumtar_level() { record("of_add_lumtar_level"); }
    public static long of_game_unlock_all() { record("of_game_unlock_all"); return 1; }
    public static void of_toast(String a) { record("of_toast", a); }
    public static void of_rate() { record("of_rate"); }
    public static void of_mail() { record("of_mail"); }
    public static void of_google_submit(long a, long b) { record("of_google_submit", a, b); }
    public static void of_google_submit_without_login(long a, long b) { record("of_google_submit_without_login", a, b); }
    public static void of_goole_show() { record("of_goole_show"); }
    public static void of_agree_gdpr() { record("of_agree_gdpr"); }
    public static void of_no_agree_gdpr() { record("of_no_agree_gdpr"); }
    public static void of_open_gdpr_url() { record("of_open_gdpr_url"); }
    public static void of_pause_game() { record("of_pause_game"); }
    public static void of_resume_game() { record("of_resume_game"); }
    public static void of_exit() { record("of_exit"); }
}
