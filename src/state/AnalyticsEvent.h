#pragma once

#include <cstdint>
#include <string_view>

// The ids of the analytics events sent to the Java side.
enum class AnalyticsEvent : std::uint8_t {
    BUTTON,            // a button of the map or the coin bar
    LEVEL_START,       // a level's board was built
    LEVEL_END,         // a level ended or was left
    HELP_SHOWN,        // a tutorial picture was shown
    LEVEL35_FIRST,     // level 35 passed the first time (one value)
    SHOP_OPEN,         // the coin shop opened
    SHOP_QUICK_CLOSE,  // the coin shop closed quickly, untouched
    PURCHASE_CLICK,    // a buy button of the coin shop
    PURCHASE_DONE,     // a store purchase succeeded
    HOME_PLAY,         // play on the home scene
    COINS,             // coins changed
    BOOSTERS,          // booster uses changed
    VIDEO_START,       // a rewarded video was started
    LIVES,             // lives or unlimited-life hours changed
    VIDEO_OFFER,       // a rewarded-video offer was shown with a video ready
    RESULT_BUTTON,     // a button of the result panel (one value)
};

constexpr std::string_view of_text(AnalyticsEvent event) {
    switch (event) {
        case AnalyticsEvent::BUTTON: return "T06";
        case AnalyticsEvent::LEVEL_START: return "T08";
        case AnalyticsEvent::LEVEL_END: return "T09";
        case AnalyticsEvent::HELP_SHOWN: return "T0A";
        case AnalyticsEvent::LEVEL35_FIRST: return "T0A_F";
        case AnalyticsEvent::SHOP_OPEN: return "T0C";
        case AnalyticsEvent::SHOP_QUICK_CLOSE: return "T0C1";
        case AnalyticsEvent::PURCHASE_CLICK: return "T0D";
        case AnalyticsEvent::PURCHASE_DONE: return "T0E";
        case AnalyticsEvent::HOME_PLAY: return "T0F";
        case AnalyticsEvent::COINS: return "T0G";
        case AnalyticsEvent::BOOSTERS: return "T0H";
        case AnalyticsEvent::VIDEO_START: return "T0O";
        case AnalyticsEvent::LIVES: return "T0P";
        case AnalyticsEvent::VIDEO_OFFER: return "T0R";
        case AnalyticsEvent::RESULT_BUTTON: return "T0T";
    }
    return "";
}
