/*
 * Decides whether a record's text is whole before it is used, and keeps a damaged one from being
 * overwritten. Loading checks the text and marks a bad record by its path; a save asks
 * keep_unreadable_record first, which renames the marked file and removes the mark. Names of
 * failed saves are gathered here as well until someone takes them. Marks and names are shared by
 * all callers under one mutex and last only as long as the process.
 */
#include "core/RecordCheck.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "core/PF.h"
#include "core/RecordNames.h"
#include "platform/Log.h"

namespace {
// Also true when `from` is the text's length, so a record may end right at its last tag.
bool only_line_ends(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') return false;
    }
    return true;
}

// Opening and closing tags are the same text, "[key]", so a pair is simply two occurrences.
bool has_pair(const std::string& text, const std::string& key) {
    const std::string tag = "[" + key + "]";
    const std::size_t open = text.find(tag);
    return open != std::string::npos && text.find(tag, open + tag.size()) != std::string::npos;
}

std::string record_path(const std::string& name) { return plat::Files::instance().writable_dir() + name; }

// Records found unreadable at their load, by path, until a save has kept them aside.
struct Marks {
    // Guards both collections below.
    std::mutex mutex;
    std::set<std::string> unreadable;
    std::vector<std::string> failed_saves;
};

Marks& marks() {
    static Marks m;
    return m;
}
}  // namespace

// Returns the first damage found, or an empty string. A key that is absent altogether passes the
// first loop; one with a single tag does not. "[a]1[a" is torn, while "[a]1[a]" followed by line
// ends is whole.
std::string tagged_record_damage(const std::string& text, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& count_keys, const std::string& last_key) {
    if (text.empty()) return "";
    for (const std::string& key : keys) {
        const std::string tag = "[" + key + "]";
        const std::size_t open = text.find(tag);
        if (open != std::string::npos && text.find(tag, open + tag.size()) == std::string::npos) {
            return "torn: " + key + " has no closing tag";
        }
    }
    const std::size_t last = text.rfind(']');
    if (last == std::string::npos) {
        if (!only_line_ends(text, 0)) return "torn: no tag in it";
    } else if (!only_line_ends(text, last + 1)) {
        return "torn: text after its last tag";
    }
    // A text cut exactly between two pairs has no open tag. With b written last, "[a]1[a]" looks
    // complete, and only the missing b gives it away.
    if (!last_key.empty() && !has_pair(text, last_key)) return "torn: " + last_key + ", written last, is missing";
    for (const std::string& key : count_keys) {
        const std::int64_t value = PF::read_long(PF::key(text, key));
        if (value < 0 || value > max_record_count) {
            return "corrupt: " + key + " reads " + std::to_string(value) + ", outside 0.." +
                   std::to_string(max_record_count);
        }
    }
    return "";
}

// The old name is tried only when the new record was read without failure and is empty; an
// unreadable new record does not fall back, so older data cannot silently take its place. Empty
// text is not checked for damage.
CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const DamageRule& damage) {
    CheckedRecord out;
    out.source = name;
    plat::ReadResult stored = PF::read_record(name);
    if (stored.status != plat::ReadStatus::failed && stored.text.empty() && !old_name.empty()) {
        out.source = old_name;
        stored = PF::read_record(old_name);
    }
    if (stored.status != plat::ReadStatus::failed && !stored.text.empty()) out.damage = damage(stored.text);
    if (stored.status == plat::ReadStatus::failed || !out.damage.empty()) {
        out.status = plat::ReadStatus::failed;
        const std::string why = out.damage.empty() ? "unreadable" : out.damage;
        plat::log(tag, "record " + out.source + " " + why + "; defaults kept in memory, the record kept until a save");
        // Marks the name actually read, which may be the old one.
        mark_record_unreadable(record_path(out.source));
        return out;
    }
    // A good or empty read lifts marks left by an earlier load, so the next save does not move a
    // sound file aside.
    clear_record_unreadable(record_path(name));
    if (!old_name.empty()) clear_record_unreadable(record_path(old_name));
    if (stored.text.empty()) return out;
    out.text = std::move(stored.text);
    out.status = plat::ReadStatus::read;
    return out;
}

// Wraps the tag check as a damage rule. The references captured stay valid because the rule is
// used only during this call.
CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const std::vector<std::string>& keys,
                                  const std::vector<std::string>& count_keys, const std::string& last_key) {
    return read_checked_record(tag, name, old_name, [&](const std::string& text) {
        return tagged_record_damage(text, keys, count_keys, last_key);
    });
}

// Marks are matched by exact path text, so a save must build the path the same way, folder
// followed by name.
void mark_record_unreadable(const std::string& path) {
    std::lock_guard<std::mutex> lock(marks().mutex);
    marks().unreadable.insert(path);
}

void clear_record_unreadable(const std::string& path) {
    std::lock_guard<std::mutex> lock(marks().mutex);
    marks().unreadable.erase(path);
}

// True means the caller may write to the path: it was not marked, was moved aside, or no longer
// exists. On any other error the mark stays, so the next save tries again.
bool keep_unreadable_record(const std::string& path) {
    std::lock_guard<std::mutex> lock(marks().mutex);
    const auto found = marks().unreadable.find(path);
    if (found == marks().unreadable.end()) return true;
    const std::string kept = path + std::string(record_names::unreadable_suffix);
    if (std::rename(path.c_str(), kept.c_str()) == 0) {
        plat::log("records", "unreadable record " + path + " kept aside as " + kept);
    } else if (errno != ENOENT) {
        plat::log("records", "unreadable record " + path + " could not be kept aside as " + kept + ": " +
                                 std::strerror(errno) + "; not replaced");
        return false;
    }
    marks().unreadable.erase(found);
    return true;
}

// Each name is held once, in order of first failure.
void note_failed_save(const std::string& name) {
    std::lock_guard<std::mutex> lock(marks().mutex);
    std::vector<std::string>& names = marks().failed_saves;
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// Hands over the names and empties the list in one locked step, so no failure noted meanwhile is
// lost.
std::vector<std::string> take_failed_saves() {
    std::lock_guard<std::mutex> lock(marks().mutex);
    return std::exchange(marks().failed_saves, {});
}
