#pragma once

#include <cstdint>
#include <string>

// One store product; its row index in the economy's product table is the product index the
// shops pass around.
struct BuyPoint {
    // Product key; packages and discounts are recognised by it.
    std::string key;
    // Store product id, sent to the Java side and matched against its purchase results.
    std::string product_id;
    // Dollars.
    float price = 0;
    std::int64_t coins = 0;
    std::int64_t lives = 0;
    // Continue grant: 1 or more sets the economy's pending continue to 1.
    std::int64_t goon = 0;
};
