/*
 * Decides from the text alone whether a file name belongs to the game's stored records. A name
 * passes when it equals a fixed name or an ad event, starts with a family head, or has the form of
 * a set-aside copy or a temporary file. No file is opened and no state is kept.
 */
#include "core/RecordNames.h"

namespace record_names {

namespace {
constexpr const char* kFixed[] = {
    economy,     economy_old,     package0,      package0_old,    first_interval, first_interval_old,
    signed_days, signed_days_old, last_finish,   last_finish_old, star_box,       star_box_old,
    tracker,     tracker_old,     star_gifts,    star_gifts_old,  coin_reward,    coin_reward_old,
    date_used,   date_used_old,   music,         music_old,       sound,          sound_old,
    level_doing, level_doing_old, rush,          rush_old,        pending_buys,   first_video,
    first_goon_coin, gdpr_shown, fail_count,
};
constexpr const char* kPrefixes[] = {
    progress_prefix, progress_old_prefix, task_day_prefix, task_day_old_prefix,
    usage_prefix,    usage_old_prefix,    product_prefix,  new_name_head,
};

bool mkstemp_char(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

bool ends_with(std::string_view text, std::string_view tail) {
    // The size test must come first: for a shorter text the unsigned difference would wrap and
    // substr would throw.
    return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}
}  // namespace

bool is_temp_file_of(std::string_view file_name, std::string_view record) {
    const std::size_t tail = temp_infix.size() + temp_random_length;
    // Leaves at least one character for the record's name. "ib_music.tmp.aB3x9Z" has 19 characters
    // and a tail of 11, so its head is the 8 of "ib_music".
    if (file_name.size() <= tail) return false;
    const std::string_view head = file_name.substr(0, file_name.size() - tail);
    if (!record.empty() && head != record) return false;
    if (file_name.substr(head.size(), temp_infix.size()) != temp_infix) return false;
    for (char c : file_name.substr(file_name.size() - temp_random_length)) {
        if (!mkstemp_char(c)) return false;
    }
    return true;
}

bool is_record_name(std::string_view name) {
    for (const char* fixed : kFixed) {
        if (name == fixed) return true;
    }
    for (const char* event : ad_events) {
        if (name == event) return true;
    }
    for (const char* prefix : kPrefixes) {
        if (name.substr(0, std::string_view(prefix).size()) == prefix) return true;
    }
    // The empty record accepts whatever head stands before the temporary tail.
    return ends_with(name, unreadable_suffix) || is_temp_file_of(name, "");
}

}  // namespace record_names
