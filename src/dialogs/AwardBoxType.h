#pragma once

#include <array>
#include <cstdint>
#include <string_view>

// The ten kinds of award a chest shows, in display order.
enum class AwardBoxType : std::int32_t {
    COIN_BIG = 0,
    COIN_NORMAL = 1,
    COIN_LITTLE = 2,
    LIFE_UNLIMITED = 3,
    BEFORE_BOMB_BOMB = 4,
    BEFORE_LINE_LINE = 5,
    BEFORE_SAME = 6,
    HAMMER = 7,
    BOMB = 8,
    SAME = 9,
};

// A kind's name in award texts and the name of its picture node in an award tile.
struct AwardBoxKind {
    AwardBoxType type;
    std::string_view award_name;
    std::string_view tile_name;
};

inline constexpr std::array<AwardBoxKind, 10> award_box_kinds = {{
    {AwardBoxType::COIN_BIG, "coin_big", "coinbig"},
    {AwardBoxType::COIN_NORMAL, "coin_normal", "coinnormal"},
    {AwardBoxType::COIN_LITTLE, "coin_little", "coinlittle"},
    {AwardBoxType::LIFE_UNLIMITED, "life_unlimited", "lifeunlimited"},
    {AwardBoxType::BEFORE_BOMB_BOMB, "beforebombbomb", "beforebombbomb"},
    {AwardBoxType::BEFORE_LINE_LINE, "beforelineline", "beforelineline"},
    {AwardBoxType::BEFORE_SAME, "beforesame", "beforesame"},
    {AwardBoxType::HAMMER, "hammer", "hammer"},
    {AwardBoxType::BOMB, "bomb", "bomb"},
    {AwardBoxType::SAME, "same", "same"},
}};
