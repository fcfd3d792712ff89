// The game manager's usage records to the Java side: one record of fifteen numbers and a text
// for levels, functions, boosters and coins, the store-product shortcut, the milestone counters
// and the first-run date with the days-used report.
#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/RecordCheck.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "usage";

// The level codes whose level record carries the goals still missing.
constexpr std::int32_t kGoalCodes[] = {103, 104, 105, 110, 111, 112, 113, 114, 115, 120, 121, 131};

// The low 32 bits of a 64-bit value, as the Java side takes its ints.
std::int32_t low32(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value)); }

struct Record {
    std::int32_t code = 0;
    std::int64_t level = 0;
    std::int64_t third = 0;
    std::int64_t fourth = 0;
    std::int64_t seventh = 0;
    std::int64_t amount = 0;
    std::int64_t count = 0;
    std::string text;
};

// Sends the record with the player's coins, lives and six owned booster counts.
void send(const CandyMagic* magic, const Record& r) {
    auto owned = [&](const char* name) -> std::int64_t {
        if (magic == nullptr) return 0;
        const auto found = magic->map_magic.find(name);
        return found == magic->map_magic.end() ? 0 : found->second.il_count;
    };
    const std::int64_t coins = magic != nullptr ? magic->pub_money1 : 0;
    const std::int64_t lives = magic != nullptr ? magic->pub_life : 0;
    const std::array<std::int32_t, 15> numbers{
        r.code,
        low32(r.level),
        low32(r.third),
        low32(r.fourth),
        low32(coins),
        low32(lives),
        low32(r.seventh),
        low32(r.amount),
        low32(r.count),
        low32(owned("beforelineline")),
        low32(owned("beforebombbomb")),
        low32(owned("beforesame")),
        low32(owned("hammer")),
        low32(owned("bomb")),
        low32(owned("same")),
    };
    PFJava::of_static_track_new_all_event(numbers, r.text);
}

const char* milestone_word(int kind) {
    switch (kind) {
        case TrackCountKind::MAGICUSED: return "magicused";
        case TrackCountKind::COINUSED: return "coinused";
        case TrackCountKind::GOON: return "goon";
        case TrackCountKind::VIDEO_SELECT: return "video_select";
        case TrackCountKind::VIDEO_GAMING: return "video_gaming";
        default: return nullptr;
    }
}

bool is_milestone(std::int64_t count) {
    for (const std::int64_t m : {1, 5, 10, 20, 30, 40, 50, 60}) {
        if (count == m) return true;
    }
    return false;
}

}  // namespace

void CandyManager::of_track_level(int code, int value) {
    Record r;
    r.code = code;
    r.level = str_model == "002" ? sat_add(il_level, 9000) : il_level;
    // Seconds used in a timed level, else moves used (also with neither limit).
    r.third = il_time_total > 0 ? il_time_used : il_moves_used;
    bool goal_code = false;
    for (const std::int32_t c : kGoalCodes) goal_code = goal_code || c == code;
    if (goal_code && target != nullptr) {
        const std::vector<std::int32_t> left = target->of_cal_target_left_all();
        auto digit = [&](std::size_t i) -> std::int64_t { return i < left.size() ? std::min<std::int32_t>(left[i], 9) : 0; };
        r.third = 100 * digit(0) + 10 * digit(1) + digit(2);
        std::int64_t sum = 0;
        for (const std::int32_t n : left) sum = sat_add(sum, n);
        il_left_snapshot = sum;
    }
    r.fourth = il_left_snapshot;
    r.seventh = value;
    r.text = "NORMAL";
    send(magic, r);
}

void CandyManager::of_track_function(const std::string& name) {
    Record r;
    r.code = 201;
    r.level = str_model == "002" ? sat_add(il_level, 10000) : il_level;
    r.text = name;
    send(magic, r);
}

void CandyManager::of_track_tool(int code, int count, int value, const std::string& name) {
    Record r;
    r.code = code;
    r.level = str_model == "002" ? sat_add(il_level, 10000) : il_level;
    r.seventh = value;
    r.count = count;
    r.text = name;
    send(magic, r);
}

void CandyManager::of_track_coin(int code, int amount, const std::string& key) {
    Record r;
    r.code = code;
    r.level = str_model == "002" ? sat_add(il_level, 10000) : il_level;
    r.amount = amount;
    r.text = key;
    send(magic, r);
}

void CandyManager::of_track_buy(int code, int product) {
    if (magic == nullptr || product < 0 || static_cast<std::size_t>(product) >= magic->buy_points.size()) return;
    const BuyPoint& row = magic->buy_points[static_cast<std::size_t>(product)];
    // Only a purchase that succeeded reports the product's coins.
    of_track_coin(code, code == TrackBuyCode::SUCC ? low32(row.coins) : 0, row.key);
}

void CandyManager::of_track_total_count(int kind) {
    const char* word = milestone_word(kind);
    if (word == nullptr) return;
    const std::string name = std::string(record_names::usage_prefix) + word;
    // A bare count has no damage rule: it reads as atol reads it.
    const CheckedRecord stored =
        read_checked_record(kTag, name, std::string(record_names::usage_old_prefix) + word,
                            [](const std::string&) { return std::string(); });
    if (stored.unreadable()) {
        plat::log(kTag, "the milestone of " + stored.source + " is not counted");
        return;
    }
    // A count is never negative: a negative record counts as 0.
    const std::int64_t count = sat_add(std::max<std::int64_t>(PF::read_long(stored.text), 0), 1);
    // A count that could not be stored is not reported, so that it is never reported twice.
    if (!PF::save_string(name, std::to_string(count))) {
        plat::log(kTag, "record " + name + " not saved; the milestone is not reported");
        return;
    }
    if (is_milestone(count)) of_track_function("n_count_" + std::string(word) + "_" + std::to_string(count));
}

void CandyManager::of_pub_cal_date_used(std::int64_t level) {
    const std::int64_t now = PFJava::of_get_time_seconds();
    const CheckedRecord stored = read_checked_record(kTag, date_used_record, date_used_old_record, {"first_date"}, {});
    if (stored.unreadable()) {
        // Rewriting it would lose the first-run date.
        plat::log(kTag, "the days used are not reported");
        return;
    }
    std::int64_t first = now;
    if (stored.text.size() < 11) {
        if (!PF::save_string(date_used_record, PF::create_key("first_date", now))) {
            plat::log(kTag, std::string("record ") + date_used_record + " not saved");
        }
    } else {
        first = PF::read_long(PF::key(stored.text, "first_date"));
    }
    if (str_model != "001" || stage == nullptr || level < 1 ||
        level != static_cast<std::int64_t>(stage->stages.size())) {
        return;
    }
    const std::int64_t days = sat_add(sat_sub(now, first) / 86400, 1);
    PFJava::of_static_call_umeng_use("pass_all_used", days, days);
}
