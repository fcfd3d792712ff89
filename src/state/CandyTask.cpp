/*
 * Loads and stores two text records: the star-gift flags, and one day's targets and counters under
 * a name that holds the day number. of_load reads the gifts first, then the day, and draws a
 * target when the day has no usable record. of_save writes both records in full from memory, so
 * the gift flags have to be loaded before anything is saved. One table of member pointers drives
 * both reading and writing of the day's numbers, which keeps their keys in step.
 */
#include "state/CandyTask.h"

#include <cstdlib>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/RecordCheck.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

namespace {
constexpr const char* kTag = "task";

// The numbers of the day record in their stored order, with the field each fills.
struct DayNumber {
    const char* key;
    std::int64_t CandyTask::*field;
};
constexpr DayNumber kDayNumbers[] = {
    {"today_target_play", &CandyTask::today_target_play},
    {"today_target_succ", &CandyTask::today_target_succ},
    {"today_target_use_magic", &CandyTask::today_target_use_magic},
    {"today_target_3star", &CandyTask::today_target_3star},
    {"today_real_play", &CandyTask::today_real_play},
    {"today_real_succ", &CandyTask::today_real_succ},
    {"today_real_use_magic", &CandyTask::today_real_use_magic},
    {"today_real_3star", &CandyTask::today_real_3star},
};
constexpr const char* kAwardKey = "today_have_award";

// The star number identifies a tier in the record: the 25 star tier is stored as have_award_25.
// Changing a tier's star number cuts it off from its saved flag, and two tiers with the same
// number would share one key.
std::string gift_key(const CandyTaskStarGiftOne& tier) { return "have_award_" + std::to_string(tier.il_stars); }

// Each pair of these records is followed by one extra LF.
std::string pair(const std::string& key, const std::string& value) { return PF::create_key(key, value) + "\n"; }
std::string pair(const std::string& key, std::int64_t value) { return PF::create_key(key, value) + "\n"; }
std::string flag(bool value) { return value ? "true" : "false"; }
}  // namespace

// Row order matters, since of_get_star_gift_index returns the first row not yet given. The row
// starting 25, 15, 1 means that 25 stars give 15 coins and one hammer.
CandyTask::CandyTask() {
    // stars, coins, hammer, cross, same, exchange, reset
    star_gifts = {
        {5, 5, 0, 0, 0, 0, 0},       {10, 7, 0, 0, 0, 0, 0},      {15, 9, 0, 0, 0, 0, 0},
        {20, 12, 0, 0, 0, 0, 0},     {25, 15, 1, 0, 0, 0, 0},     {30, 18, 0, 0, 0, 1, 0},
        {40, 22, 0, 0, 0, 0, 1},     {50, 26, 0, 1, 0, 0, 0},     {60, 30, 0, 0, 1, 0, 0},
        {80, 35, 2, 0, 0, 0, 0},     {100, 40, 0, 0, 0, 2, 0},    {120, 50, 0, 0, 0, 0, 2},
        {150, 70, 0, 2, 0, 0, 0},    {180, 100, 0, 0, 2, 0, 0},   {210, 150, 2, 2, 2, 2, 2},
        {250, 200, 3, 3, 3, 3, 3},   {300, 500, 5, 5, 5, 5, 5},
    };
}

std::int64_t CandyTask::of_get_day() {
    if (g != nullptr && g->is_tiny_screen()) return tiny_screen_day;
    return PFJava::of_get_today_number();
}

std::string CandyTask::day_record(std::int64_t day) { return day_record_prefix + std::to_string(day); }
std::string CandyTask::day_old_record(std::int64_t day) { return day_old_record_prefix + std::to_string(day); }

void CandyTask::of_load() {
    std::vector<std::string> gift_keys;
    for (const CandyTaskStarGiftOne& tier : star_gifts) gift_keys.push_back(gift_key(tier));
    const CheckedRecord gifts = read_checked_record(kTag, gift_record, gift_old_record, gift_keys, {});
    for (CandyTaskStarGiftOne& tier : star_gifts) {
        // Only sets flags; a missing key or any other text leaves the tier as it was.
        if (PF::key_format(gifts.text, gift_key(tier)) == "true") tier.ib_awarded = true;
    }

    const std::int64_t day = of_get_day();
    std::vector<std::string> day_keys;
    std::vector<std::string> count_keys;
    for (const DayNumber& n : kDayNumbers) {
        day_keys.push_back(n.key);
        count_keys.push_back(n.key);
    }
    // The award flag joins day_keys but not count_keys, because its value is "true" or "false" and
    // not a number.
    day_keys.push_back(kAwardKey);
    const CheckedRecord today = read_checked_record(kTag, day_record(day), day_old_record(day), day_keys, count_keys);
    if (today.status == plat::ReadStatus::failed) return;  // keep the defaults; the next save writes the day
    if (today.text.size() >= 10) {
        for (const DayNumber& n : kDayNumbers) this->*n.field = PF::read_long(PF::key(today.text, n.key));
        today_have_award = PF::key_format(today.text, kAwardKey) == "true";
        return;
    }

    // A new day (or a record too short or damaged to count): draw today's target.
    today_target_play = today_target_succ = today_target_use_magic = today_target_3star = 0;
    // Exactly one target ends up above zero; a remainder of 3 lands in the default case.
    switch (std::rand() % 4) {
        case 0: today_target_play = 10; break;
        case 1: today_target_succ = 7; break;
        case 2: today_target_3star = 5; break;
        default: today_target_use_magic = 1; break;
    }
    // of_save writes both records, so saving here would replace the unreadable gift record with
    // flags that were never loaded. The drawn target still holds in memory.
    if (gifts.status == plat::ReadStatus::failed) {
        plat::log(kTag, std::string("record ") + gift_record + " unreadable; today's target is not saved at start-up");
        return;
    }
    of_save();
}

void CandyTask::of_save() {
    std::string gifts;
    for (const CandyTaskStarGiftOne& tier : star_gifts) gifts += pair(gift_key(tier), flag(tier.ib_awarded));
    PF::save_string(gift_record, gifts);

    std::string today;
    for (const DayNumber& n : kDayNumbers) today += pair(n.key, this->*n.field);
    today += pair(kAwardKey, flag(today_have_award));
    PF::save_string(day_record(of_get_day()), today);
}

std::int64_t CandyTask::of_get_star_gift_index(std::int64_t /*stars*/) const {
    for (std::size_t i = 0; i < star_gifts.size(); ++i) {
        // With the 5 and 10 star tiers given, the result is 2, the 15 star tier; a gap is returned
        // even when later tiers are already given.
        if (!star_gifts[i].ib_awarded) return static_cast<std::int64_t>(i);
    }
    return -1;
}
