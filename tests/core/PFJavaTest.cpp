/*
 * Runs the static PFJava wrappers against FakeJava, which records each lookup and replies with
 * whatever a test has defined for a method name and signature. One table pairs each wrapper call
 * with the Java method, signature and arguments it must produce, and several tests walk that
 * table. The other tests fix the values a wrapper gives when Java has no usable answer, how real
 * answers are converted, and when Java isn't asked at all. PFJava::str_cur_page and the engine's
 * Director and Clock outlive a single test, so tests that depend on them set them first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "FakeJava.h"
#include "core/PFJava.h"
#include "platform/Clock.h"
#include "platform/Director.h"

namespace {

using plat::JavaArg;
using plat::JavaValue;
using Args = std::vector<JavaArg>;

// Fixes the width of a literal. A bare 1 is a plain int, while a J parameter in a signature takes
// 64 bits, so expected lists write L(1) for J and I(1) for I.
std::int64_t L(std::int64_t v) { return v; }
std::int32_t I(std::int32_t v) { return v; }

// One wrapper call: the Java method it must reach, with the helper class's signature written out
// here once more, independently of the bridge, and the arguments it must pass.
struct WrapperCase {
    // Points at a string literal in the table, so it stays valid after the vector that held the
    // row is gone.
    const char* method;
    const char* signature;
    // Runs the wrapper and drops its result; table tests look only at what reached Java.
    std::function<void()> call;
    // Expected arguments in Java parameter order, empty for a method that takes none.
    Args args;
};

// Builds a fresh table on each call, one row per Java method rather than per wrapper:
// of_static_call_submit_score fills two rows because its flag selects between two methods.
// Signatures are spelled out by hand, so a changed signature in the bridge shows up as a mismatch
// here. A new row is picked up by the table tests without further changes, provided its wrapper
// makes exactly one Java call.
std::vector<WrapperCase> every_wrapper() {
    // Distinct values make a swapped or dropped argument visible, and the negative last one shows
    // that the sign survives.
    const std::array<std::int32_t, 15> fifteen{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, -15};
    Args fifteen_args;
    for (auto v : fifteen) fifteen_args.emplace_back(v);
    // The name follows the fifteen numbers, as the single string parameter at the end of the
    // signature.
    fifteen_args.emplace_back(std::string("name"));
    const std::string s = "Ljava/lang/String;";
    // The row for of_get_current_time_seconds expects a Java call, so it holds only while the
    // engine's screen is larger than the tiny size that makes of_get_time_seconds skip Java.
    return {
        {"of_PemuAnalysis_more_log", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { PFJava::of_static_of_PemuAnalysis_more_log("T0C", "U: ;a:1"); }, {std::string("T0C"), std::string("U: ;a:1")}},
        {"of_PemuAnalysis_one_log", "(Ljava/lang/String;Ljava/lang/String;)V",
         [] { PFJava::of_static_of_PemuAnalysis_one_log("T0T", "7"); }, {std::string("T0T"), std::string("7")}},
        {"of_umeng_use", "(Ljava/lang/String;JJ)V", [] { PFJava::of_static_call_umeng_use("vv_x", 1, 2); },
         {std::string("vv_x"), L(1), L(2)}},
        {"of_umeng_buy", "(Ljava/lang/String;JJ)V", [] { PFJava::of_static_call_umeng_buy("hammer", 3, 900); },
         {std::string("hammer"), L(3), L(900)}},
        {"of_umeng_start", "(J)V", [] { PFJava::of_static_call_umeng_start(12); }, {L(12)}},
        {"of_umeng_fail", "(J)V", [] { PFJava::of_static_call_umeng_fail(13); }, {L(13)}},
        {"of_umeng_succ", "(JJ)V", [] { PFJava::of_static_call_umeng_succ(14, 22); }, {L(14), L(22)}},
        {"of_umeng_pay", "(JJJ)V", [] { PFJava::of_static_call_umeng_pay(199, 2, 3); }, {L(199), L(2), L(3)}},
        {"of_static_track_new_all_event", "(IIIIIIIIIIIIIIILjava/lang/String;)V",
         [fifteen] { PFJava::of_static_track_new_all_event(fifteen, "name"); }, fifteen_args},
        {"of_satcic_track_new_set_page", "(Ljava/lang/String;)V",
         [] { PFJava::of_satcic_track_new_set_page("LayerLongMap"); }, {std::string("LayerLongMap")}},
        {"of_satcic_quiro_set_level", "(Ljava/lang/String;)V", [] { PFJava::of_satcic_quiro_set_level("ctx"); },
         {std::string("ctx")}},
        {"of_satcic_quiro_track", "(Ljava/lang/String;)V", [] { PFJava::of_satcic_quiro_track("a=1\r\n"); },
         {std::string("a=1\r\n")}},
        {"of_firebase_level_start_log", "(Ljava/lang/String;)V", [] { PFJava::of_firebase_level_start_log("1"); },
         {std::string("1")}},
        {"of_firebase_level_end_log", "(Ljava/lang/String;)V", [] { PFJava::of_firebase_level_end_log("2"); },
         {std::string("2")}},
        {"of_firebase_level_up_log", "(Ljava/lang/String;)V", [] { PFJava::of_firebase_level_up_log("3"); },
         {std::string("3")}},
        {"of_firebase_achievement_log", "(Ljava/lang/String;)V", [] { PFJava::of_firebase_achievement_log("4"); },
         {std::string("4")}},
        {"of_appflyer_level_log", "(Ljava/lang/String;)V", [] { PFJava::of_appflyer_level_log("lv5"); },
         {std::string("lv5")}},
        {"of_set_page", "(Ljava/lang/String;)V", [] { PFJava::of_set_page("freeCoins"); }, {std::string("freeCoins")}},
        {"of_vedio_can_play", "()J", [] { PFJava::of_vedio_can_play(); }, {}},
        {"of_banner", "()V", [] { PFJava::of_banner(); }, {}},
        {"of_oriad_can_play", "()J", [] { PFJava::of_oriad_can_play(); }, {}},
        {"of_oriad_can_play_with_full", "()J", [] { PFJava::of_oriad_can_play_with_full(); }, {}},
        {"of_oriad_play", "(JJJJ)V", [] { PFJava::of_oriad_play(1, 2, 300, 400); }, {L(1), L(2), L(300), L(400)}},
        {"of_oriad_hide", "()V", [] { PFJava::of_oriad_hide(); }, {}},
        {"of_gift_ad_play", "()V", [] { PFJava::of_gift_ad_play(); }, {}},
        {"of_iconad_play", "()V", [] { PFJava::of_iconad_play(); }, {}},
        {"of_iconad_hide", "()V", [] { PFJava::of_iconad_hide(); }, {}},
        {"of_can_show_reward_ui", "()J", [] { PFJava::of_can_show_reward_ui(); }, {}},
        {"of_get_special_level_reward_type", "()J", [] { PFJava::of_get_special_level_reward_type(); }, {}},
        {"of_write_video_info", "(Ljava/lang/String;III)V", [] { PFJava::of_write_video_info("v", 1, 2, 3); },
         {std::string("v"), I(1), I(2), I(3)}},
        {"of_write_interstitial_info", "(Ljava/lang/String;III)V",
         [] { PFJava::of_write_interstitial_info("i", 4, 5, 6); }, {std::string("i"), I(4), I(5), I(6)}},
        {"of_ad_interval_pause", "()V", [] { PFJava::of_ad_interval_pause(); }, {}},
        {"of_ad_interval_success", "()V", [] { PFJava::of_ad_interval_success(); }, {}},
        {"of_ad_interval_failed", "()V", [] { PFJava::of_ad_interval_failed(); }, {}},
        {"of_loadad", "()V", [] { PFJava::of_loadad(); }, {}},
        {"of_money_buy1", "(Ljava/lang/String;)V", [] { PFJava::of_buy("pack.199"); }, {std::string("pack.199")}},
        {"of_get_current_time_seconds", "()J", [] { PFJava::of_get_time_seconds(); }, {}},
        {"of_get_today_number", "()J", [] { PFJava::of_get_today_number(); }, {}},
        {"of_get_yesterday_number", "()J", [] { PFJava::of_get_yesterday_number(); }, {}},
        {"of_get_weekday", "()J", [] { PFJava::of_get_weekday(); }, {}},
        {"of_save_push_time", "(JJJ)V", [] { PFJava::of_save_push_time(60, 3600, 86400); }, {L(60), L(3600), L(86400)}},
        {"of_get_guid_current", "()Ljava/lang/String;", [] { PFJava::of_get_guid_current(); }, {}},
        {"of_get_country", "()Ljava/lang/String;", [] { PFJava::of_get_country(); }, {}},
        {"of_get_user_flag", "()Ljava/lang/String;", [] { PFJava::of_get_user_flag(); }, {}},
        {"of_get_lumtar_level", "()J", [] { PFJava::of_get_lumtar_level(); }, {}},
        {"of_add_lumtar_level", "()V", [] { PFJava::of_add_lumtar_level(); }, {}},
        {"of_game_unlock_all", "()J", [] { PFJava::of_game_unlock_all(); }, {}},
        {"of_toast", "(Ljava/lang/String;)V", [] { PFJava::of_toast("Not enough coins."); },
         {std::string("Not enough coins.")}},
        {"of_rate", "()V", [] { PFJava::of_rate(); }, {}},
        {"of_mail", "()V", [] { PFJava::of_mail(); }, {}},
        {"of_google_submit", "(JJ)V", [] { PFJava::of_static_call_submit_score(1, 99, true); }, {L(1), L(99)}},
        {"of_google_submit_without_login", "(JJ)V", [] { PFJava::of_static_call_submit_score(0, 98, false); },
         {L(0), L(98)}},
        {"of_goole_show", "()V", [] { PFJava::of_static_show_leaderboard(); }, {}},
        {"of_agree_gdpr", "()V", [] { PFJava::of_agree_gdpr(); }, {}},
        {"of_no_agree_gdpr", "()V", [] { PFJava::of_no_agree_gdpr(); }, {}},
        {"of_open_gdpr_url", "()V", [] { PFJava::of_open_gdpr_url(); }, {}},
        {"of_pause_game", "()V", [] { PFJava::of_pause_game(); }, {}},
        {"of_resume_game", "()V", [] { PFJava::of_resume_game(); }, {}},
        {"of_exit", "()V", [] { PFJava::of_exit(); }, {}},
    };
}

// Picks an answer by the return type, which is what follows the closing parenthesis. For example
// "(Ljava/lang/String;JJ)V" has both String and J among its parameters but matches neither suffix,
// so it gets the empty JavaValue of a void method.
JavaValue answer_for(const std::string& signature) {
    if (signature.ends_with(")J")) return JavaValue(std::int64_t{1});
    if (signature.ends_with(")Ljava/lang/String;")) return JavaValue(std::string("x"));
    return JavaValue();
}

// Defines the whole table first and then runs one row at a time. With all the methods present, a
// wrapper that reached the wrong one could still be answered, which is why name, signature and
// arguments are compared as well as the answered flag.
TEST(PFJava, EveryWrapperReachesItsMethodWithItsSignatureAndArguments) {
    FakeJava java;
    for (const auto& c : every_wrapper()) java.define(c.method, c.signature, answer_for(c.signature));
    for (const auto& c : every_wrapper()) {
        // Empties the log but keeps the definitions, so calls()[0] below belongs to this row.
        java.registry().clear_calls();
        c.call();
        // Has to be an ASSERT: the next line indexes the log, which would be out of range if the
        // wrapper had made no call. It also rules out a second, unexpected call.
        ASSERT_EQ(java.calls().size(), 1u) << c.method;
        const auto& call = java.calls()[0];
        EXPECT_EQ(call.class_path, "org/tarnwick/help/plugin/VarokPub") << c.method;
        EXPECT_EQ(call.name, c.method);
        EXPECT_EQ(call.signature, c.signature) << c.method;
        EXPECT_EQ(call.args, c.args) << c.method;
        // Answered proves the lookup found the method defined under the written-out signature.
        EXPECT_TRUE(call.answered) << c.method;
    }
}

// Fixes the fallback of each wrapper that returns something, then checks that the void ones can
// run without a Java side.
TEST(PFJava, WithNoJavaClassEveryWrapperGivesItsNeutralValue) {
    FakeJava java;  // nothing defined
    EXPECT_FALSE(PFJava::of_vedio_can_play());
    EXPECT_FALSE(PFJava::of_oriad_can_play());
    EXPECT_FALSE(PFJava::of_oriad_can_play_with_full());
    // The one yes/no query here that falls back to yes; the other five fall back to no.
    EXPECT_TRUE(PFJava::of_can_show_reward_ui());
    EXPECT_FALSE(PFJava::of_get_special_level_reward_type());
    EXPECT_FALSE(PFJava::of_game_unlock_all());
    EXPECT_EQ(PFJava::of_get_time_seconds(), 0);
    EXPECT_EQ(PFJava::of_get_today_number(), 0);
    EXPECT_EQ(PFJava::of_get_yesterday_number(), 0);
    EXPECT_EQ(PFJava::of_get_weekday(), 0);
    EXPECT_EQ(PFJava::of_get_lumtar_level(), 0);
    // The three text fallbacks differ on purpose of the caller's contract: a single space here,
    // "en" for the country and an empty string for the user flag.
    EXPECT_EQ(PFJava::of_get_guid_current(), " ");
    EXPECT_EQ(PFJava::of_get_country(), "en");
    EXPECT_EQ(PFJava::of_get_user_flag(), "");
    // The void wrappers are skipped quietly; the log shows they were tried.
    for (const auto& c : every_wrapper()) c.call();
    // The log was not cleared, so this covers the fourteen direct queries above as well as the
    // table rows.
    for (const auto& call : java.calls()) EXPECT_FALSE(call.answered) << call.name;
    // At least, not equal, because those direct queries have already added entries of their own.
    EXPECT_GE(java.calls().size(), every_wrapper().size());
}

// Here the methods exist, unlike in the test above, but the handler yields no value. The wrappers
// must end at the same fallbacks as for a missing method.
TEST(PFJava, AnAnswerThatThrewOrIsNullGivesTheNeutralValue) {
    FakeJava java;
    // An empty optional is how a handler reports that there is no answer, as opposed to a
    // JavaValue that holds an empty one.
    const auto none = [](const Args&) { return std::optional<JavaValue>(); };
    java.define("of_get_country", "()Ljava/lang/String;", none);
    java.define("of_get_guid_current", "()Ljava/lang/String;", none);
    java.define("of_can_show_reward_ui", "()J", none);
    java.define("of_get_weekday", "()J", none);
    EXPECT_EQ(PFJava::of_get_country(), "en");
    EXPECT_EQ(PFJava::of_get_guid_current(), " ");
    EXPECT_TRUE(PFJava::of_can_show_reward_ui());
    EXPECT_EQ(PFJava::of_get_weekday(), 0);
}

// A yes/no query compares the number with 1 instead of testing for non-zero, so 2, -1 and 11 all
// mean no.
TEST(PFJava, OnlyTheAnswerOneIsYes) {
    using Query = bool (*)();
    // A plain function pointer is enough, since the queries are static and take no arguments.
    struct Case {
        const char* method;
        Query query;
    };
    const Case cases[] = {
        {"of_vedio_can_play", PFJava::of_vedio_can_play},
        {"of_oriad_can_play", PFJava::of_oriad_can_play},
        {"of_oriad_can_play_with_full", PFJava::of_oriad_can_play_with_full},
        {"of_can_show_reward_ui", PFJava::of_can_show_reward_ui},
        {"of_get_special_level_reward_type", PFJava::of_get_special_level_reward_type},
        {"of_game_unlock_all", PFJava::of_game_unlock_all},
    };
    // Zero matters most for of_can_show_reward_ui: its fallback is yes, so a no here proves that a
    // real answer takes precedence over the fallback.
    const std::pair<std::int64_t, bool> answers[] = {{1, true}, {2, false}, {0, false}, {-1, false}, {11, false}};
    FakeJava java;
    for (const auto& c : cases) {
        for (const auto& [answer, yes] : answers) {
            // Defining the same name and signature again replaces the previous answer, so each
            // turn of the loop sees only its own value.
            java.define(c.method, "()J", JavaValue(answer));
            EXPECT_EQ(c.query(), yes) << c.method << " answered " << answer;
        }
    }
}

TEST(PFJava, TextAnswersOfAnyContentComeBackAsTheyAre) {
    FakeJava java;
    // The explicit length 9 keeps the embedded NUL and the y after it; without it the string would
    // end after the x, at 7 characters. With the 5000 letters added, the answer is 5009 characters
    // long, so both truncation at a NUL and a short fixed buffer would show.
    const std::string odd = std::string("../../x\0y", 9) + std::string(5000, 'z');
    java.define("of_get_guid_current", "()Ljava/lang/String;", JavaValue(odd));
    java.define("of_get_country", "()Ljava/lang/String;", JavaValue(std::string("")));
    java.define("of_get_user_flag", "()Ljava/lang/String;", JavaValue(std::string("M")));
    java.define("of_get_today_number", "()J", JavaValue(std::int64_t{20240229}));
    EXPECT_EQ(PFJava::of_get_guid_current(), odd);
    EXPECT_EQ(PFJava::of_get_country(), "");  // an empty answer is an answer
    EXPECT_EQ(PFJava::of_get_user_flag(), "M");
    EXPECT_EQ(PFJava::of_get_today_number(), 20240229);
}

// The page is kept on the C++ side whether or not Java hears about it. The first call runs without
// the method and the second with it, and both must update str_cur_page.
TEST(PFJava, SetPageStoresThePageEvenWhenTheMethodIsMissing) {
    FakeJava java;
    PFJava::of_set_page("lifeReward");
    EXPECT_EQ(PFJava::str_cur_page, "lifeReward");
    ASSERT_EQ(java.calls().size(), 1u);
    EXPECT_FALSE(java.calls()[0].answered);
    java.define("of_set_page", "(Ljava/lang/String;)V", JavaValue());
    PFJava::of_set_page("propsLevelFail");
    EXPECT_EQ(PFJava::str_cur_page, "propsLevelFail");
    // Index 1 is the second call, since the log still holds the unanswered first one.
    EXPECT_TRUE(java.calls()[1].answered);
    // The page is static, so it is emptied here to keep it from reaching later tests.
    PFJava::str_cur_page.clear();
}

// The flag only selects the method and is not passed on: both calls carry just the two numbers.
// Neither method is defined, because the log records unanswered calls too.
TEST(PFJava, SubmitScorePicksTheMethodByTheFlag) {
    FakeJava java;
    PFJava::of_static_call_submit_score(0, 41, false);
    PFJava::of_static_call_submit_score(2, 42, true);
    // The order follows the calls above: false goes to of_google_submit_without_login, then true
    // to of_google_submit.
    EXPECT_EQ(java.call_names(), (std::vector<std::string>{"of_google_submit_without_login", "of_google_submit"}));
    EXPECT_EQ(java.calls()[0].args, (Args{L(0), L(41)}));
    EXPECT_EQ(java.calls()[1].args, (Args{L(2), L(42)}));
}

// This entry point takes the Java name from its caller and supplies the signature "()V" itself, so
// it suits only methods without parameters or result. An unknown name is logged and otherwise
// ignored.
TEST(PFJava, VoidMethodsAreReachableByName) {
    FakeJava java;
    java.define("of_agree_gdpr", "()V", JavaValue());
    PFJava::of_static_call_pubfun_void("of_agree_gdpr");
    PFJava::of_static_call_pubfun_void("of_not_there");
    ASSERT_EQ(java.calls().size(), 2u);
    EXPECT_EQ(java.calls()[0].signature, "()V");
    EXPECT_TRUE(java.calls()[0].answered);
    EXPECT_EQ(java.calls()[1].name, "of_not_there");
    EXPECT_FALSE(java.calls()[1].answered);
}

// Neither a hit nor a miss may be remembered. The country goes from "en" (missing) to "zh"
// (defined) and back to "en" (removed), which a cached lookup would get wrong in one direction or
// the other.
TEST(PFJava, EachCallLooksTheMethodUpAnew) {
    FakeJava java;
    EXPECT_EQ(PFJava::of_get_country(), "en");
    java.define("of_get_country", "()Ljava/lang/String;", JavaValue(std::string("zh")));
    EXPECT_EQ(PFJava::of_get_country(), "zh");
    java.undefine("of_get_country", "()Ljava/lang/String;");
    EXPECT_EQ(PFJava::of_get_country(), "en");
}

// Sets the engine's visible size and wall clock for a test; a fresh engine afterwards.
class EngineScreen {
public:
    // The same size is used for both size settings. The wall clock is the sum of epoch and now,
    // both in seconds.
    EngineScreen(float width, float height, double epoch, double now) {
        plat::Director::instance().configure({{width, height}, {width, height}, epoch});
        plat::Clock::instance().set_now(now);
    }
    // Runs at the end of each scope, also when an ASSERT leaves the test early, so a tiny screen
    // can't change what later time queries do.
    ~EngineScreen() { plat::Director::instance().reset(); }
};

// A screen is tiny only when its width is at most 240 and its height at most 320. 240 x 320 still
// counts, while one more unit in either direction (241 x 320 or 240 x 321) sends the question to
// Java. The platform time 1700000012.75 loses its fraction and becomes 1700000012.
TEST(PFJava, TinyEngineScreenTakesThePlatformWallClock) {
    struct Case {
        float width;
        float height;
        // Also tells which source is meant: 5000 is Java's answer, so the call count below is
        // derived from it.
        std::int64_t expected;
    };
    // Java answers 5000; the platform's wall clock is 1,700,000,000 + 12.75 s.
    const Case cases[] = {
        {240, 320, 1700000012}, {100, 100, 1700000012}, {241, 320, 5000}, {240, 321, 5000}, {480, 800, 5000},
    };
    FakeJava java;
    java.define("of_get_current_time_seconds", "()J", JavaValue(std::int64_t{5000}));
    for (const auto& c : cases) {
        // Lives for one turn of the loop, so each size starts from a reset engine.
        EngineScreen screen(c.width, c.height, 1700000000.0, 12.75);
        java.registry().clear_calls();
        EXPECT_EQ(PFJava::of_get_time_seconds(), c.expected) << c.width << " x " << c.height;
        // The tiny screen does not even ask.
        EXPECT_EQ(java.calls().size(), c.expected == 5000 ? 1u : 0u) << c.width << " x " << c.height;
    }
}

// Guards the table itself: insert reports false for a name that is already in the set, so a row
// copied without changing its method fails here.
TEST(PFJava, WrapperTableCoversEveryMethodOnce) {
    std::set<std::string> names;
    for (const auto& c : every_wrapper()) EXPECT_TRUE(names.insert(c.method).second) << c.method;
}

}  // namespace
