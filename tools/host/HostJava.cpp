/*
 * Plays the part of the app's Java side: a registry of methods that the game calls by class, name
 * and signature. The constructor fills the registry and installs it, and the destructor puts the
 * previous one back. While the game runs, answer() and set_video() replace single entries. Dates
 * and times come from plat::Clock, so a fixed clock gives fixed answers; purchases and video
 * results go back to the game through native_buy_item_ok().
 */
#include "HostJava.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <utility>

#include "core/Natives.h"
#include "core/PFJava.h"
#include "platform/Clock.h"
#include "platform/Director.h"

namespace {
using plat::JavaArg;
using plat::JavaValue;
using Args = std::vector<JavaArg>;

std::int64_t wall_seconds() {
    const double wall = plat::Clock::instance().wall_seconds();
    // Converting an infinite or NaN double to an integer is undefined, so such a time becomes 0.
    return std::isfinite(wall) ? static_cast<std::int64_t>(std::trunc(wall)) : 0;
}

// The UTC calendar day of a wall-clock time; false when it cannot be represented.
bool utc_day(std::int64_t seconds, std::tm& out) {
    const auto t = static_cast<std::time_t>(seconds);
    return ::gmtime_r(&t, &out) != nullptr;
}

// Returns a reference, so the constructor and destructor can assign through it; it is null until a
// HostJava exists.
HostJava*& installed() {
    static HostJava* java = nullptr;
    return java;
}

// The methods a script may answer, with their signatures.
struct Answerable {
    const char* name;
    const char* signature;
};
// The signature also decides how answer() reads the script's text: "()J" takes a whole number, the
// others take the text as it is.
constexpr Answerable answerable[] = {
    {"of_vedio_can_play", "()J"},
    {"of_oriad_can_play", "()J"},
    {"of_oriad_can_play_with_full", "()J"},
    {"of_can_show_reward_ui", "()J"},
    {"of_get_special_level_reward_type", "()J"},
    {"of_get_lumtar_level", "()J"},
    {"of_get_guid_current", "()Ljava/lang/String;"},
    {"of_get_country", "()Ljava/lang/String;"},
};

// The video's result through the native, after that many more frames.
void deliver_after(int frames, const std::string& text) {
    // Counts down by posting itself again: 3 posts 2, 2 posts 1, and 1 makes the native call. Even
    // a count of 0 or less goes through one post. The lambda copies the text because the caller's
    // string may be gone by then.
    plat::Director::instance().post([frames, text] {
        if (frames <= 1) {
            native_buy_item_ok(text);
        } else {
            deliver_after(frames - 1, text);
        }
    });
}

std::optional<JavaValue> date_number(std::int64_t offset_days) {
    std::tm day{};
    // Shifting by 86400 seconds moves exactly one calendar day, since UTC has no daylight saving.
    // A day that cannot be represented is answered as 0.
    if (!utc_day(wall_seconds() + offset_days * 86400, day)) return JavaValue(std::int64_t{0});
    // tm_year counts from 1900 and tm_mon from 0, so 5 March 2024 is (124 + 1900) * 10000 + (2 +
    // 1) * 100 + 5 = 20240305.
    const std::int64_t number = (static_cast<std::int64_t>(day.tm_year) + 1900) * 10000 + (day.tm_mon + 1) * 100 + day.tm_mday;
    return JavaValue(number);
}
}  // namespace

HostJava::HostJava() {
    const char* cls = PFJava::class_path;
    registry_.define(cls, "of_get_current_time_seconds", "()J",
                     [](const Args&) { return std::optional<JavaValue>(JavaValue(wall_seconds())); });
    registry_.define(cls, "of_get_today_number", "()J", [](const Args&) { return date_number(0); });
    registry_.define(cls, "of_get_yesterday_number", "()J", [](const Args&) { return date_number(-1); });
    // 1 for Sunday to 7 for Saturday.
    registry_.define(cls, "of_get_weekday", "()J", [](const Args&) {
        std::tm day{};
        // tm_wday starts at 0 for Sunday, hence the 1 added; 0 is left to mean that the day is
        // unknown.
        const std::int64_t weekday = utc_day(wall_seconds(), day) ? day.tm_wday + 1 : 0;
        return std::optional<JavaValue>(JavaValue(weekday));
    });
    registry_.define(cls, "of_get_country", "()Ljava/lang/String;", JavaValue(std::string("en")));
    registry_.define(cls, "of_get_guid_current", "()Ljava/lang/String;", JavaValue(std::string("host-user")));
    // The host's store: every purchase succeeds, answered through the natives like the app's.
    registry_.define(cls, "of_money_buy1", "(Ljava/lang/String;)V", [](const Args& args) {
        // Runs inside the game's own call, so the purchase is confirmed before of_money_buy1
        // returns to it.
        native_buy_item_ok(std::get<std::string>(args.at(0)));
        return std::optional<JavaValue>(JavaValue{});
    });
    // The previous side is kept for the destructor. Nested instances must therefore be destroyed
    // in reverse order, or a registry that no longer exists could be installed again.
    previous_ = plat::install_java_side(&registry_);
    installed() = this;
}

HostJava::~HostJava() {
    plat::install_java_side(previous_);
    // Cleared only when it still points here, so that a newer instance stays current.
    if (installed() == this) installed() = nullptr;
}

HostJava* HostJava::current() { return installed(); }

std::string HostJava::answer(const std::string& method, const std::string& text) {
    for (const Answerable& a : answerable) {
        if (method != a.name) continue;
        if (std::string(a.signature) != "()J") {
            registry_.define(PFJava::class_path, a.name, a.signature, JavaValue(text));
            return "";
        }
        // The sign is taken off first, so only digits are left to check: "-5" is read as 5 and
        // negated below, while "+5" is refused.
        const bool negative = !text.empty() && text[0] == '-';
        const std::string digits = negative ? text.substr(1) : text;
        // Eighteen digits always fit in 64 bits, so stoll() below cannot overflow.
        if (digits.empty() || digits.size() > 18 || digits.find_first_not_of("0123456789") != std::string::npos) {
            return "\"" + text + "\" is not a whole number of at most 18 digits";
        }
        const std::int64_t value = std::stoll(digits);
        registry_.define(PFJava::class_path, a.name, a.signature, JavaValue(negative ? -value : value));
        return "";
    }
    std::string known;
    for (const Answerable& a : answerable) known += std::string(known.empty() ? "" : ", ") + a.name;
    return "no answer can be set for \"" + method + "\" (known: " + known + ")";
}

bool HostJava::read_video(const std::string& text, Video& out) {
    constexpr std::pair<std::string_view, Video> names[] = {
        {"none", Video::none}, {"reward", Video::reward}, {"cancel", Video::cancel}};
    for (const auto& [name, video] : names) {
        if (text != name) continue;
        // Written only on a match; for an unknown word out keeps its value.
        out = video;
        return true;
    }
    return false;
}

void HostJava::set_video(Video video) {
    const char* cls = PFJava::class_path;
    if (video == Video::none) {
        // Both methods are removed rather than made to answer 0. This also discards an answer to
        // of_vedio_can_play that a script has set.
        registry_.undefine(cls, "of_vedio_can_play", "()J");
        registry_.undefine(cls, "of_vedio_play", "()V");
        return;
    }
    const std::string result = video == Video::reward ? "VIDEO_PLAY_SUCC" : "VIDEO_PLAY_CANCEL";
    registry_.define(cls, "of_vedio_can_play", "()J", JavaValue(std::int64_t{1}));
    // The call returns at once and the result follows some frames later, as a real video would end
    // after the call that started it. The lambda owns a copy of the result because it outlives
    // this function.
    registry_.define(cls, "of_vedio_play", "()V", [result](const Args&) {
        deliver_after(video_frames, result);
        return std::optional<JavaValue>(JavaValue{});
    });
}

void HostJava::print_log() const {
    std::printf("java calls: %zu\n", registry_.calls().size());
    for (const auto& call : registry_.calls()) std::printf("  %s\n", plat::to_text(call).c_str());
}
