#pragma once

#include <string>
#include <vector>

#include "platform/Files.h"

// Reading the small tagged records of the model (star chest, daily task, star gifts, tracker)
// with a check that they were written whole. A record is torn when a key its owner reads has
// an opening tag without a closing one, when anything but CR or LF follows its last closing
// tag, or when it holds text but no tag at all; corrupt when one of its counts or level
// numbers lies outside 0..max_record_count. A value that is not a number is no damage (it
// reads as atol reads it), and neither is a missing key (older records lack newer keys).

constexpr long long max_record_count = 1000000;

// Why the record cannot be trusted, for a log line; "" when it is sound.
std::string tagged_record_damage(const std::string& text, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& count_keys);

struct CheckedRecord {
    // The record's text; "" when it is missing, damaged or unreadable.
    std::string text;
    // Which name the text came from (or failed under).
    std::string source;
    // missing (absent, empty or damaged), read, or failed (there but could not be read).
    plat::ReadStatus status = plat::ReadStatus::missing;
    // The damage found ("" when none): such a record reads as missing.
    std::string damage;
};

// Reads the record, falling back to the older name only when the new record is empty (not
// when it is damaged or unreadable). An unreadable or damaged record is logged under the tag.
CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const std::vector<std::string>& keys,
                                  const std::vector<std::string>& count_keys);
