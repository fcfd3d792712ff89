// Natives of jvmtest.Probe, a test-only library linked to libgame.so: they reach the game's own
// objects from the JVM test app (the economy's states, every bridge method), on the engine
// thread.
#include <jni.h>

#include <string>
#include <thread>

#include "core/PFJava.h"
#include "core/PendingBuyResults.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// Turns a flag into one digit, so an answer reads like "can_play=1" and the JVM side can compare
// the whole string.
std::string yes(bool value) { return value ? "1" : "0"; }
}  // namespace

// Reads through two pointers with no null check, so the game's state must exist before the JVM
// side calls this or the natives below that use the same objects.
extern "C" JNIEXPORT jlong JNICALL Java_jvmtest_Probe_coins(JNIEnv*, jclass) { return g->magic->pub_money1; }

extern "C" JNIEXPORT jint JNICALL Java_jvmtest_Probe_buyState(JNIEnv*, jclass) { return g->magic->ii_buy_state; }

extern "C" JNIEXPORT jlong JNICALL Java_jvmtest_Probe_videoState(JNIEnv*, jclass) {
    return g->magic->il_video_state;
}

extern "C" JNIEXPORT jint JNICALL Java_jvmtest_Probe_gdprState(JNIEnv*, jclass) { return g->magic->ii_gdpr_state; }

// The index goes to of_buy unchecked, and the bool that comes back is mapped to the JNI constants.
extern "C" JNIEXPORT jboolean JNICALL Java_jvmtest_Probe_startBuy(JNIEnv*, jclass, jint index) {
    return g->magic->of_buy(index) ? JNI_TRUE : JNI_FALSE;
}

// Every Java helper method once, with distinct arguments, in the helper's order; returns the
// answers of the queries.
extern "C" JNIEXPORT jstring JNICALL Java_jvmtest_Probe_callEveryBridgeMethod(JNIEnv* env, jclass) {
    // Apart from the event list, the numbers count up from 11 to 42 over the whole sequence, so a
    // recorded value tells which call and which position it came from.
    PFJava::of_static_of_PemuAnalysis_more_log("T0C", "U:1;A:2");
    PFJava::of_static_of_PemuAnalysis_one_log("T0T", "v1");
    PFJava::of_static_call_umeng_use("use", 11, 12);
    PFJava::of_static_call_umeng_buy("buy", 13, 14);
    PFJava::of_static_call_umeng_start(15);
    PFJava::of_static_call_umeng_fail(16);
    PFJava::of_static_call_umeng_succ(17, 18);
    PFJava::of_static_call_umeng_pay(19, 20, 21);
    // Fifteen values, the last one negative, so that both the order of the list and a sign can be
    // checked on the Java side.
    PFJava::of_static_track_new_all_event({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -15}, "all");
    PFJava::of_satcic_track_new_set_page("page");
    PFJava::of_satcic_quiro_set_level("12,001,,");
    PFJava::of_satcic_quiro_track("level_start=1\r\n");
    PFJava::of_firebase_level_start_log("22");
    PFJava::of_firebase_level_end_log("23");
    PFJava::of_firebase_level_up_log("24");
    PFJava::of_firebase_achievement_log("25");
    PFJava::of_appflyer_level_log("fly");
    PFJava::of_set_page("freeCoins");
    // Each query adds a key and its value as it is called. The first has no leading semicolon, and
    // moving a query changes the string that is returned.
    std::string answers = "can_play=" + yes(PFJava::of_vedio_can_play());
    PFJava::of_vedio_play();
    PFJava::of_banner();
    answers += ";oriad=" + yes(PFJava::of_oriad_can_play());
    answers += ";oriad_full=" + yes(PFJava::of_oriad_can_play_with_full());
    PFJava::of_oriad_play(26, 27, 28, 29);
    PFJava::of_oriad_hide();
    PFJava::of_gift_ad_play();
    PFJava::of_iconad_play();
    PFJava::of_iconad_hide();
    answers += ";reward_ui=" + yes(PFJava::of_can_show_reward_ui());
    answers += ";special=" + yes(PFJava::of_get_special_level_reward_type());
    PFJava::of_write_video_info("video", 30, 31, 32);
    PFJava::of_write_interstitial_info("inter", 33, 34, -35);
    PFJava::of_ad_interval_pause();
    PFJava::of_ad_interval_success();
    PFJava::of_ad_interval_failed();
    PFJava::of_loadad();
    PFJava::of_buy("731904.com.grendoly.solvarinth.free.1000coins.99");
    answers += ";time=" + std::to_string(PFJava::of_get_time_seconds());
    answers += ";today=" + std::to_string(PFJava::of_get_today_number());
    answers += ";yesterday=" + std::to_string(PFJava::of_get_yesterday_number());
    answers += ";weekday=" + std::to_string(PFJava::of_get_weekday());
    PFJava::of_save_push_time(36, 37, 38);
    answers += ";guid=" + PFJava::of_get_guid_current();
    answers += ";country=" + PFJava::of_get_country();
    answers += ";flag=" + PFJava::of_get_user_flag();
    answers += ";lumtar=" + std::to_string(PFJava::of_get_lumtar_level());
    PFJava::of_add_lumtar_level();
    answers += ";unlock=" + yes(PFJava::of_game_unlock_all());
    PFJava::of_toast("Not enough coins.");
    PFJava::of_rate();
    PFJava::of_mail();
    // Called twice so that both values of the flag cross the bridge, each with its own pair of
    // numbers.
    PFJava::of_static_call_submit_score(39, 40, true);
    PFJava::of_static_call_submit_score(41, 42, false);
    PFJava::of_static_show_leaderboard();
    PFJava::of_agree_gdpr();
    PFJava::of_no_agree_gdpr();
    PFJava::of_open_gdpr_url();
    PFJava::of_pause_game();
    PFJava::of_resume_game();
    PFJava::of_exit();
    // NewStringUTF makes a Java string owned by the calling JNI frame, so nothing is freed here
    // and the C++ string may end with the function.
    return env->NewStringUTF(answers.c_str());
}

// A text with bytes that are not UTF-8 and a four-byte character, to a text method.
extern "C" JNIEXPORT void JNICALL Java_jvmtest_Probe_toastOddText(JNIEnv*, jclass) {
    // The length 10 is needed because of the zero byte before the d: 1 + 1 + 1 + 4 + 1 + 1 + 1.
    // Without it the text would stop at the c. The literal is split after \xFF and \x80 because b
    // and c are hex digits and would be read as part of the escape.
    PFJava::of_toast(std::string("a\xFF" "b\xF0\x9F\x98\x80" "c\0d", 10));
}

// A Java call from a thread the VM has never seen: attached on demand, detached when it ends.
extern "C" JNIEXPORT void JNICALL Java_jvmtest_Probe_callFromNativeThread(JNIEnv*, jclass) {
    // join waits until the thread has ended, so the Java call is over when this native returns.
    // Destroying a std::thread that is still joinable would end the process.
    std::thread([] { PFJava::of_rate(); }).join();
}
