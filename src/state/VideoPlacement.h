#pragma once

#include <cstdint>
#include <string_view>

// The placements of rewarded videos: handed to PFJava::of_set_page before a video is offered or
// started, and sent as the item of the video events.
enum class VideoPlacement : std::uint8_t {
    ADD_STEP,               // continue a lost level
    FREE_COINS,             // free coins
    LIFE_REWARD,            // one life
    CHEST_DOUBLE,           // a chest's awards again
    DAILY_BONUS,            // the seven-day gift doubled
    PROPS_GAME_BEGIN,       // the start gift of the pre-level dialog
    PROPS_LEVEL_FAIL,       // a free booster after a lost level
    PACKAGE_REWARD,         // the in-level gift box
    PACKAGE_REWARD_FINISH,  // the gift box offered again on the result panel
    SPECIAL_LEVEL,          // the hard-level bonus
};

constexpr std::string_view of_text(VideoPlacement placement) {
    switch (placement) {
        case VideoPlacement::ADD_STEP: return "addStep";
        case VideoPlacement::FREE_COINS: return "freeCoins";
        case VideoPlacement::LIFE_REWARD: return "lifeReward";
        case VideoPlacement::CHEST_DOUBLE: return "chestDouble";
        case VideoPlacement::DAILY_BONUS: return "dailyBonus";
        case VideoPlacement::PROPS_GAME_BEGIN: return "propsGameBegin";
        case VideoPlacement::PROPS_LEVEL_FAIL: return "propsLevelFail";
        case VideoPlacement::PACKAGE_REWARD: return "packageReward";
        case VideoPlacement::PACKAGE_REWARD_FINISH: return "packageRewardFinish";
        case VideoPlacement::SPECIAL_LEVEL: return "specialLevel";
    }
    return "";
}
