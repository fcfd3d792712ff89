#pragma once

#include <cstdint>
#include <string_view>

// The one-letter keys of analytics payloads; what a key holds can depend on the event.
enum class AnalyticsKey : std::uint8_t {
    USER,      // the user id, first in every payload
    RUSH,      // the rush flag, "1;" or "0;"
    LEVEL,     // a level number
    ITEM,      // product id, booster item id, placement, button number or 1
    CHANGE,    // change code of the economy events; 1 in the video offer; stars elsewhere
    AMOUNT,    // the amount changed
    BALANCE,   // the balance after the change
    OUT,       // 1 when spent or used, 0 when gained
    SOURCE,    // the coin shop's source or variant; 1 in the video events; the score
    IN_LEVEL,  // opened from inside a level; the first play
    SECONDS,   // seconds open; moves used
    EXTRA,     // play counts, partner level or seconds played, by event
    REWARDED,  // 1 in the video events
    PASSED,    // 1 when the level was passed
};

constexpr std::string_view of_text(AnalyticsKey key) {
    switch (key) {
        case AnalyticsKey::USER: return "U";
        case AnalyticsKey::RUSH: return "M";
        case AnalyticsKey::LEVEL: return "G";
        case AnalyticsKey::ITEM: return "I";
        case AnalyticsKey::CHANGE: return "E";
        case AnalyticsKey::AMOUNT: return "C";
        case AnalyticsKey::BALANCE: return "A";
        case AnalyticsKey::OUT: return "O";
        case AnalyticsKey::SOURCE: return "S";
        case AnalyticsKey::IN_LEVEL: return "F";
        case AnalyticsKey::SECONDS: return "T";
        case AnalyticsKey::EXTRA: return "D";
        case AnalyticsKey::REWARDED: return "R";
        case AnalyticsKey::PASSED: return "P";
    }
    return "";
}
