#pragma once

#include <cstdint>
#include <limits>
#include <string>

// Saturating 64-bit arithmetic and range-checked reading of numbers from stored text, shared by
// the economy and the rush event. Counts and clocks stop at the ends of the int64 range instead
// of wrapping.

inline std::int64_t sat_add(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_add_overflow(a, b, &out)) {
        return b > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

inline std::int64_t sat_sub(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_sub_overflow(a, b, &out)) {
        return b < 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
    }
    return out;
}

inline std::int64_t sat_mul(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    if (__builtin_mul_overflow(a, b, &out)) {
        return (a < 0) != (b < 0) ? std::numeric_limits<std::int64_t>::min()
                                  : std::numeric_limits<std::int64_t>::max();
    }
    return out;
}

// A number read as atol reads it (leading blanks, a sign, the digits that follow; 0 without
// digits), clamped to [low, high]. in_range is false when the digits do not fit in int64 or the
// value lies outside [low, high]; value is then the nearest end.
struct CheckedNumber {
    std::int64_t value = 0;
    bool in_range = true;
};
CheckedNumber read_checked(const std::string& text, std::int64_t low = std::numeric_limits<std::int64_t>::min(),
                           std::int64_t high = std::numeric_limits<std::int64_t>::max());

// read_checked, logging "<source>: <key> = <text> is out of range, read as <value>" under the
// tag when the value had to be clamped.
std::int64_t read_logged(const std::string& tag, const std::string& source, const std::string& key,
                         const std::string& text, std::int64_t low = std::numeric_limits<std::int64_t>::min(),
                         std::int64_t high = std::numeric_limits<std::int64_t>::max());

// Outside text made fit for one log line: control bytes and bytes above 0x7e escaped, cut to
// at most 80 characters of the original.
std::string log_text(const std::string& text);

// Seconds as "%01d:%02d" (minutes, seconds) below one hour, else "%01d:%02d:%02d" (hours,
// minutes, seconds), from 64-bit values without narrowing.
std::string time_text(std::int64_t seconds);
