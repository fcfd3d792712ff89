/*
 * Reads sections of tagged configuration text, either as plain lines or as placements of a name
 * and three numbers. Both readers cut the section out with PF::key_format and split it at line
 * breaks; placements are then split at commas, and a line with an oversized number becomes a
 * message instead of an entry.
 */
#include "core/ConfigSections.h"

#include <limits>
#include <optional>
#include <utility>

#include "core/PF.h"

namespace {
// The leading decimal integer of a field; 0 when it has none; nullopt when it does not fit.
std::optional<std::int32_t> leading_int(const std::string& field) {
    std::size_t at = 0;
    bool negative = false;
    if (at < field.size() && (field[at] == '+' || field[at] == '-')) negative = field[at++] == '-';
    // The negative side reaches one further: "-2147483648" fits, "2147483648" does not. Testing
    // after each digit also keeps the 64-bit value from overflowing, however long the field is.
    const std::int64_t limit = negative ? -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min())
                                        : std::numeric_limits<std::int32_t>::max();
    std::int64_t value = 0;
    for (; at < field.size() && field[at] >= '0' && field[at] <= '9'; ++at) {
        value = value * 10 + (field[at] - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<std::int32_t>(negative ? -value : value);
}
}  // namespace

std::deque<std::string> config_lines(const std::string& text, const std::string& section) {
    std::deque<std::string> lines;
    for (std::string& line : PF::spilt(PF::key_format(text, section), "\n")) {
        if (!line.empty()) lines.push_back(std::move(line));
    }
    return lines;
}

PlacementRead read_placements(const std::string& text, const std::string& section, const std::string& file) {
    PlacementRead read;
    const std::vector<std::string> lines = PF::spilt(PF::key_format(text, section), "\n");
    for (std::size_t n = 0; n < lines.size(); ++n) {
        // An empty line is passed over but still advances n, so the numbers in the messages count
        // it.
        if (lines[n].empty()) continue;
        const std::vector<std::string> fields = PF::spilt(lines[n], ",");
        PlacementLine line;
        line.name = fields[0];
        bool fits = true;
        // Fields 1 to 3 fill values 0 to 2, and the first oversized one ends the loop. "a,5,-2x"
        // gives 5, -2 and 0, the last from the default.
        for (std::size_t i = 1; i < fields.size() && i <= 3 && fits; ++i) {
            const std::optional<std::int32_t> value = leading_int(fields[i]);
            if (value) line.values[i - 1] = *value;
            fits = value.has_value();
        }
        if (fits) {
            read.lines.push_back(std::move(line));
        } else {
            read.skipped.push_back(file + ": section \"" + section + "\" line " + PF::tostring(static_cast<int>(n + 1)) +
                                   ": a number does not fit 32 bits; line skipped");
        }
    }
    return read;
}
