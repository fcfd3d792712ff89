/*
 * Keeps the state of the rush event: its time window, the rocket level and five award tables.
 * of_load_config fills the tables from the assets and the state from the stored record. From then
 * on of_is_doing compares the window with the clock, of_pass_level and of_fail move the rocket
 * level, and tier_of turns that level into a gift tier. State changes are saved at once, and a
 * failed write leaves the state in memory in use.
 */
#include "state/CandyRushLv.h"

#include <algorithm>
#include <limits>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "core/RecordCheck.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "rush";
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
// The record's keys in the order every save writes them.
const std::vector<std::string> kRecordKeys = {"time_begin", "time_end", "level_last_passed",
                                              "level_succ_continue_count", "level_last_start"};

std::int64_t now() { return PFJava::of_get_time_seconds(); }

// The steps are uneven: rocket level 1 is tier 1, 2 and 3 are tier 2, 4 to 6 tier 3, 7 and 8 tier
// 4, and 9 or more tier 5.
int tier_of(std::int32_t rocket) {
    if (rocket <= 0) return 0;
    if (rocket == 1) return 1;
    if (rocket <= 3) return 2;
    if (rocket <= 6) return 3;
    if (rocket <= 8) return 4;
    return 5;
}

// A failure costs part of the climb, not all of it: 4 falls to 1, 7 to 2, 9 to 4. Everything from
// 10 up falls to 7, so levels gained beyond 10 give no extra protection.
std::int32_t after_fail(std::int32_t rocket) {
    if (rocket <= 0) return rocket;
    if (rocket <= 2) return 0;
    if (rocket <= 4) return 1;
    if (rocket <= 7) return 2;
    if (rocket <= 9) return 4;
    return 7;
}
}  // namespace

CandyRushLv::CandyRushLv() = default;

void CandyRushLv::of_load_config() {
    std::string text;
    plat::read_asset(config_asset, text);  // a missing configuration is logged and gives empty awards
    read_awards(text);

    // kRecordKeys[4] is level_last_start, the last key of_save writes, so reordering the list
    // changes what is passed here.
    const CheckedRecord stored = read_checked_record(kTag, str_save_key, old_record, kRecordKeys, {}, kRecordKeys[4]);
    // An unreadable record: the event starts as never run, and the first save keeps it aside.
    ib_load_failed = stored.unreadable();
    // With any other status the fields keep the values they already hold.
    if (stored.status == plat::ReadStatus::read) read_record(stored.text, stored.source);
}

void CandyRushLv::read_awards(const std::string& text) {
    awards.clear();
    // One table is added per tier even when its text is empty or its lines are skipped, so awards
    // always ends with five elements and tier t can index element t - 1.
    for (int n = 1; n <= 5; ++n) {
        const std::string key = "award" + std::to_string(n);
        std::map<std::string, std::int32_t> award;
        const std::vector<std::string> lines = PF::spilt(PF::key_format(text, key), "\n");
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const std::string& line = lines[i];
            // A line of fewer than two characters, such as a blank one, is passed over without a
            // log entry.
            if (line.size() < 2) continue;
            const std::string where = std::string(config_asset) + ": " + key + " line " + std::to_string(i + 1);
            const std::vector<std::string> pieces = PF::spilt(line, ",");
            if (pieces.size() < 2) {
                plat::log(kTag, where + " has no comma; skipped: " + log_text(line));
                continue;
            }
            const CheckedNumber count = read_checked(pieces[1], kInt32Min, kInt32Max);
            if (!count.in_range) {
                plat::log(kTag, where + " has a count beyond 32 bits; skipped: " + log_text(line));
                continue;
            }
            // The range check above makes the cast exact. A piece named twice in one tier keeps
            // its last count: "beforebomb,2" then "beforebomb,3" gives 3.
            award[pieces[0]] = static_cast<std::int32_t>(count.value);
        }
        awards.push_back(std::move(award));
    }
}

void CandyRushLv::read_record(const std::string& text, const std::string& source) {
    const auto wide = [&](const char* key) { return read_logged(kTag, source, key, PF::key(text, key)); };
    // Level numbers are -1 (none) or more, the rocket level 0 or more.
    const auto narrow = [&](const char* key, std::int64_t low) {
        // The upper bound is what lets the result fit in 32 bits.
        return static_cast<std::int32_t>(read_logged(kTag, source, key, PF::key(text, key), low, kInt32Max));
    };
    time_begin = wide("time_begin");
    time_end = wide("time_end");
    level_last_passed = narrow("level_last_passed", -1);
    level_succ_continue_count = narrow("level_succ_continue_count", 0);
    level_last_start = narrow("level_last_start", -1);
}

bool CandyRushLv::of_save() {
    const std::string text = PF::create_key("time_begin", time_begin) + PF::create_key("time_end", time_end) +
                             PF::create_key("level_last_passed", level_last_passed) +
                             PF::create_key("level_succ_continue_count", level_succ_continue_count) +
                             PF::create_key("level_last_start", level_last_start);
    if (PF::save_string(str_save_key, text)) return true;
    plat::log(kTag, "record " + str_save_key + " not saved; the event state stays in memory");
    return false;
}

bool CandyRushLv::of_is_doing() const {
    // The clock is read once so that both comparisons see the same moment. Both ends belong to the
    // window.
    const std::int64_t t = now();
    return time_begin <= t && t <= time_end;
}

int CandyRushLv::of_get_gift() const { return of_is_doing() ? tier_of(level_succ_continue_count) : 0; }

int CandyRushLv::of_get_rocket_lv() const { return std::min<std::int32_t>(level_succ_continue_count, 10); }

bool CandyRushLv::of_need_start(int level) const {
    if (level < 20) return false;
    if (of_is_doing()) return false;
    // A full day has to pass after the last window: 86399 seconds after its end is still refused,
    // 86400 is accepted. A clock set back to before the window gives a negative difference and is
    // refused too.
    if (time_end > 0 && sat_sub(now(), time_end) <= 86399) return false;
    const std::int64_t weekday = PFJava::of_get_weekday();
    return weekday >= 1 && weekday <= 7;
}

void CandyRushLv::of_start_treasure() {
    const std::int64_t t = now();
    level_last_passed = -1;
    time_begin = t;
    // Uses the same clock reading as time_begin, so the window is exactly window_seconds long.
    time_end = sat_add(t, window_seconds);
    of_save();
}

bool CandyRushLv::of_pass_level(int /*level*/) {
    if (!of_is_doing()) return false;
    // The tier is taken before and after the raise: going from 3 to 4 moves tier 2 to 3 and
    // returns true, going from 4 to 5 stays in tier 3 and returns false. of_get_gift reads the
    // clock again, so a window ending in between gives tier 0 and false, though the level was
    // raised.
    const int before = of_get_gift();
    // Stops at the largest 32-bit value, since going past it would overflow.
    if (level_succ_continue_count < std::numeric_limits<std::int32_t>::max()) ++level_succ_continue_count;
    of_save();
    const int after = of_get_gift();
    return after > before;
}

void CandyRushLv::of_fail() {
    level_last_passed = -1;
    level_succ_continue_count = after_fail(level_succ_continue_count);
    of_save();
}

void CandyRushLv::of_last_start_set(int level) {
    level_last_start = level;
    of_save();
}

std::string CandyRushLv::of_get_time_left_string() const {
    std::int64_t s = sat_sub(time_end, now());
    if (s < 1) s = 0;
    // time_end can be any 64-bit value from the record, so the rest is capped before it is
    // formatted.
    return time_text(std::min(s, kInt32Max));
}

std::string CandyRushLv::rocket_picture(int rocket_level) {
    // Only the top is capped: 12 gives "rushlv/rocket10.png".
    return "rushlv/rocket" + std::to_string(std::min(rocket_level, 10)) + ".png";
}

void CandyRushLv::of_set_png_sprite(plat::Sprite* sprite) const {
    if (sprite == nullptr) return;
    of_set_png_sprite(sprite, rocket_picture(level_succ_continue_count));
}

void CandyRushLv::of_set_png_sprite(plat::Sprite* sprite, const std::string& file) const {
    if (sprite == nullptr) return;
    // Without the picture the sprite keeps the one it shows.
    if (!plat::Sprite::exists(file)) return;
    sprite->set_picture(file);
}

void CandyRushLv::of_set_png(plat::Node* node, const std::string& name) const {
    if (node == nullptr) return;
    plat::Node* found = PUI::of_find_by_name(node, name);
    if (found == nullptr) return;
    // A node that is no sprite arrives as null, which the called overload ignores.
    of_set_png_sprite(found->as<plat::Sprite>());
}
