#pragma once

#include <cstdint>

// The change codes of the coins, boosters and lives events (the value of the change key).
enum class AnalyticsChange : std::int32_t {
    CONTINUE_COINS = 1,    // coins paid for a continue
    STORE_COINS = 2,       // coins bought in the store
    VIDEO_COINS = 3,       // free coins for a rewarded video
    LIFE_REFILL = 4,       // lives refilled for coins
    BOOSTER_COINS = 5,     // a booster pack bought for coins
    VIDEO_LIFE = 6,        // one life for a rewarded video
    LIFE_USED = 7,         // a life used
    LIFE_REGAINED = 8,     // lives regained by the refill clock
    SEVEN_DAY = 9,         // boosters of the seven-day gift
    STORE_BOOSTERS = 10,   // boosters in a bought bundle
    BOOSTER_USED = 11,     // a booster used
    CHEST = 12,            // unlimited-life hours from a chest
    FREE_LIFE_HOURS = 13,  // unlimited-life hours added
};

constexpr std::int32_t of_code(AnalyticsChange change) { return static_cast<std::int32_t>(change); }

// The lives and chest events of these codes write their change pair with blanks: "; E:" code,
// then "; C:".
constexpr bool is_spaced(AnalyticsChange change) {
    return change == AnalyticsChange::VIDEO_LIFE || change == AnalyticsChange::LIFE_REGAINED ||
           change == AnalyticsChange::CHEST || change == AnalyticsChange::FREE_LIFE_HOURS;
}
