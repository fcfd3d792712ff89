/*
 * Reads numbers out of text with the range checked, and turns strings and durations into text for
 * output. read_logged calls read_checked, which takes the saturated result of PF::read_long, asks
 * digits_fit whether an end value stands for an overflow, and then clamps to the caller's range.
 * When in_range comes back false, read_logged passes the raw text through log_text before logging
 * it. No state is kept between calls.
 */
#include "state/SafeNumbers.h"

#include <cstdio>

#include "core/PF.h"
#include "platform/Log.h"

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// Whether the digits that atol would read from the text fit in int64. PF::read_long saturates,
// so only its two end values need a closer look at the digits themselves.
bool digits_fit(const std::string& text, std::int64_t saturated) {
    if (saturated != std::numeric_limits<std::int64_t>::max() && saturated != std::numeric_limits<std::int64_t>::min()) {
        return true;
    }
    std::size_t at = 0;
    while (at < text.size() && is_blank(text[at])) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    while (at < text.size() && text[at] == '0') ++at;
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
    const std::string digits = text.substr(at, end - at);
    const std::string limit = negative ? "9223372036854775808" : "9223372036854775807";
    // With leading zeros gone, a shorter run of digits is a smaller number, and runs of equal
    // length compare as text in numeric order. So 9223372036854775807 fits, while
    // 9223372036854775808 fits only after a minus sign.
    if (digits.size() != limit.size()) return digits.size() < limit.size();
    return digits <= limit;
}
}  // namespace

CheckedNumber read_checked(const std::string& text, std::int64_t low, std::int64_t high) {
    CheckedNumber out;
    out.value = PF::read_long(text);
    out.in_range = digits_fit(text, out.value);
    // Clamping can clear in_range but never sets it, so an overflow found by digits_fit stays
    // reported.
    if (out.value < low) {
        out.value = low;
        out.in_range = false;
    } else if (out.value > high) {
        out.value = high;
        out.in_range = false;
    }
    return out;
}

std::int64_t read_logged(const std::string& tag, const std::string& source, const std::string& key,
                         const std::string& text, std::int64_t low, std::int64_t high) {
    const CheckedNumber n = read_checked(text, low, high);
    if (!n.in_range) {
        plat::log(tag, source + ": " + key + " = " + log_text(text) + " is out of range, read as " +
                           std::to_string(n.value));
    }
    return n.value;
}

std::string log_text(const std::string& text) {
    constexpr std::size_t kMax = 80;
    std::string out;
    const std::size_t n = text.size() < kMax ? text.size() : kMax;
    for (std::size_t i = 0; i < n; ++i) {
        const auto u = static_cast<unsigned char>(text[i]);
        // The backslash is escaped too, so an escape in the output can't be mistaken for the same
        // characters in the input.
        if (u < 0x20 || u > 0x7e || u == '\\') {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += static_cast<char>(u);
        }
    }
    if (text.size() > kMax) out += "...(" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string time_text(std::int64_t seconds) {
    char text[64];
    const auto s = static_cast<long long>(seconds);
    // 3599 gives 59:59 and 3600 gives 1:00:00.
    if (s < 3600) {
        std::snprintf(text, sizeof text, "%01lld:%02lld", s / 60, s % 60);
    } else {
        std::snprintf(text, sizeof text, "%01lld:%02lld:%02lld", s / 3600, (s % 3600) / 60, s % 60);
    }
    return text;
}
