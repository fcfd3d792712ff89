#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/Files.h"

// The one reader of the model's stored records. It tells three cases apart: missing (absent or
// empty), read, and unreadable (the read failed three times, or the text is damaged). An
// unreadable record is never taken for a missing one: its owner keeps its defaults in memory,
// and the first save that replaces the file moves it aside to NAME + ".unreadable" first (see
// keep_unreadable_record), so nothing a player had is destroyed without a copy.

constexpr long long max_record_count = 1000000;

// Why a text cannot be trusted, for a log line; "" when it is sound.
using DamageRule = std::function<std::string(const std::string& text)>;

// The damage rule of the tagged records. A record is torn when a key its owner reads has an
// opening tag without a closing one, when anything but CR or LF follows its last closing tag,
// when it holds text but no tag at all, or (when last_key is given) when it lacks the whole
// pair of the key every save writes last; corrupt when one of its counts or level numbers lies
// outside 0..max_record_count. A value that is not a number is no damage (it reads as atol
// reads it), and neither is a missing key other than last_key (older records lack newer keys).
std::string tagged_record_damage(const std::string& text, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& count_keys, const std::string& last_key = "");

struct CheckedRecord {
    // The record's text; "" unless it was read and sound.
    std::string text;
    // Which name the text came from (or failed under).
    std::string source;
    // missing (absent or empty), read, or failed: unreadable (the read failed or the text is
    // damaged).
    plat::ReadStatus status = plat::ReadStatus::missing;
    // The damage found ("" when none or when the read itself failed).
    std::string damage;

    bool unreadable() const { return status == plat::ReadStatus::failed; }
};

// Reads the record (PF::read_record, which retries a failed read twice), falling back to the
// older name only when the new record is missing (not when it is unreadable), and judges the
// text by the rule. An unreadable record is logged once under the tag and marked so that its
// next save keeps it aside; a record read sound or missing clears that mark.
CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const DamageRule& damage);
// The same with the tagged records' rule.
CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const std::vector<std::string>& keys,
                                  const std::vector<std::string>& count_keys, const std::string& last_key = "");

// ---- Keep before replace (used by PF::save_string; a path is the writable folder + name).

// The record at path was found unreadable: its next save moves it aside first.
void mark_record_unreadable(const std::string& path);
void clear_record_unreadable(const std::string& path);
// Before a save replaces the record at path: when it was found unreadable, renames it to
// path + ".unreadable" (replacing an older copy) and logs both names. False (logged) when that
// move failed: the save must then be refused.
bool keep_unreadable_record(const std::string& path);

// ---- Failed saves, for a caller that reports them (the host prints "not stored: NAME").

void note_failed_save(const std::string& name);
// The names whose save failed since the last call, each once, in order of their first failure.
std::vector<std::string> take_failed_saves();
