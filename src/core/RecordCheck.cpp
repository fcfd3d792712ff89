#include "core/RecordCheck.h"

#include "core/PF.h"
#include "platform/Log.h"

namespace {
bool only_line_ends(const std::string& text, std::size_t from) {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') return false;
    }
    return true;
}
}  // namespace

std::string tagged_record_damage(const std::string& text, const std::vector<std::string>& keys,
                                 const std::vector<std::string>& count_keys) {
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
    for (const std::string& key : count_keys) {
        const std::int64_t value = PF::read_long(PF::key(text, key));
        if (value < 0 || value > max_record_count) {
            return "corrupt: " + key + " reads " + std::to_string(value) + ", outside 0.." +
                   std::to_string(max_record_count);
        }
    }
    return "";
}

CheckedRecord read_checked_record(const std::string& tag, const std::string& name, const std::string& old_name,
                                  const std::vector<std::string>& keys,
                                  const std::vector<std::string>& count_keys) {
    CheckedRecord out;
    out.source = name;
    plat::ReadResult stored = PF::read_record(name);
    if (stored.status != plat::ReadStatus::failed && stored.text.empty() && !old_name.empty()) {
        out.source = old_name;
        stored = PF::read_record(old_name);
    }
    if (stored.status == plat::ReadStatus::failed) {
        out.status = plat::ReadStatus::failed;
        plat::log(tag, "record " + out.source + " unreadable; defaults kept in memory");
        return out;
    }
    if (stored.text.empty()) return out;
    out.damage = tagged_record_damage(stored.text, keys, count_keys);
    if (!out.damage.empty()) {
        plat::log(tag, "record " + out.source + " " + out.damage + "; read as missing");
        return out;
    }
    out.text = std::move(stored.text);
    out.status = plat::ReadStatus::read;
    return out;
}
