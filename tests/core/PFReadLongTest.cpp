/*
 * Runs tables of texts through the two PF number readers and compares the results. The 64-bit
 * reader skips leading white space, takes one optional sign and stops at the first non-digit.
 * Values out of range stick at the nearest limit, and the int form does the same at int's own
 * limits.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include "core/PF.h"

namespace {

TEST(PFReadLong, ReadsLikeAtolAndSaturates) {
    const struct {
        std::string text;
        std::int64_t value;
    } cases[] = {
        {"", 0},
        {"abc", 0},
        {"  42", 42},
        {"\t\r\n-7x", -7},
        {"+5", 5},
        {"12abc", 12},
        {"007", 7},
        {"- 5", 0},
        {"--5", 0},
        {"0x10", 0},
        {"1 2", 1},
        {"9223372036854775807", INT64_MAX},
        {"9223372036854775808", INT64_MAX},
        {"99999999999999999999", INT64_MAX},
        {"-9223372036854775807", -INT64_MAX},
        {"-9223372036854775808", INT64_MIN},
        {"-99999999999999999999", INT64_MIN},
        {std::string(300, '9'), INT64_MAX},
        {std::string("5\0" "7", 3), 5},
    };
    // PrintToString makes control characters visible in a failure message. The last row is built
    // with an explicit length of 3 so that its NUL is part of the text: reading stops there and
    // gives 5, not 57.
    for (const auto& c : cases) EXPECT_EQ(PF::read_long(c.text), c.value) << testing::PrintToString(c.text);
}

TEST(PFReadLong, NarrowsWithSaturationForIntFields) {
    const struct {
        std::string text;
        int value;
    } cases[] = {
        {"-12", -12},
        {"2147483647", INT_MAX},
        {"2147483648", INT_MAX},
        {"3000000000", INT_MAX},
        {"-2147483648", INT_MIN},
        {"-3000000000", INT_MIN},
        {"99999999999999999999", INT_MAX},
        {"x", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(PF::read_long_int(c.text), c.value) << c.text;
}

}  // namespace
