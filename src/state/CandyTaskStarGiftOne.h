#pragma once

#include <cstdint>

// One star-gift tier: the total stars that earn it, the coins and boosters it gives, and
// whether it has been given (saved).
class CandyTaskStarGiftOne {
public:
    CandyTaskStarGiftOne(std::int64_t stars, std::int64_t coin, std::int64_t hammer, std::int64_t cross,
                         std::int64_t same, std::int64_t exchange, std::int64_t reset)
        : il_stars(stars), il_coin(coin), il_hammer(hammer), il_cross(cross), il_same(same),
          il_exchange(exchange), il_reset(reset) {}

    std::int64_t il_stars;
    std::int64_t il_coin;
    std::int64_t il_hammer;
    std::int64_t il_cross;
    std::int64_t il_same;
    std::int64_t il_exchange;
    std::int64_t il_reset;
    bool ib_awarded = false;

    // How many of the six amounts (coins and the five boosters) are above zero: the prize
    // icons the star-gift dialog lays out.
    std::int64_t get_count_over_zero() const {
        std::int64_t n = 0;
        for (std::int64_t amount : {il_coin, il_hammer, il_cross, il_same, il_exchange, il_reset}) {
            if (amount > 0) ++n;
        }
        return n;
    }
};
