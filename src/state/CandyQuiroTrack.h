#pragma once

#include <cstdint>
#include <string>

#include "core/RecordNames.h"

// The level tracker: sends one event text to the Java side for each level event (start,
// success, failure, retry, exit, booster or continue used, coins spent on an item, gift code),
// each a run of name=value lines beginning with the same common lines, and tells the Java side
// the level context at every level start. The highest and last level started are stored.
// Values are not escaped: every name comes from the code. Engine thread only.
class CandyQuiroTrack {
public:
    static constexpr const char* record = record_names::tracker;
    static constexpr const char* old_record = record_names::tracker_old;
    // The names whose use sends "level_use_magic", each enclosed in commas.
    static constexpr const char* listed_names =
        ",beforesame,beforebombbomb,beforelineline,same,bomb,hammer,goon_coin,goon_jump,goon_video,";

    // Highest level number started in set "001"; saved.
    std::int64_t il_max_level = 0;
    // Number, set and version of the last level started; saved.
    std::int64_t il_last_level = 0;
    std::string is_last_model = "001";
    std::string is_last_level_version;
    // "true" once a booster or continue was used in the level.
    std::string str_magic_use = "false";
    // Boosters and continues used in the level, each followed by ",".
    std::string str_magic_all;
    // "treasure_" + rocket level + "," while the rush event runs, else empty.
    std::string str_activity;
    // Seconds played in the level (the level scene counts them).
    std::int64_t il_time_used = 0;
    // "home", "longmap" or "gaming", set by the scenes.
    std::string str_page = "home";

    // Reads the stored record (at start-up).
    void of_load_track_info();
    // Writes the stored record; a failed write is logged and leaves the old record.
    void of_save_track_info();
    // At every level start, after the manager has set the level: stores the level, sends the
    // level context and resets the per-level fields.
    void of_start_level();
    // The activity text anew from the rush event.
    void of_reset_activity_info();
    // Notes a booster or continue used in this level; listed names also send "level_use_magic".
    void of_add_magic_used(const std::string& name);

    void of_track_magic_use(const std::string& name);
    void of_track_coin_use(const std::string& name, std::int64_t quantity, std::int64_t coins);
    void of_track_gift_code_use(const std::string& name);
    void of_track_start();
    void of_track_succ();
    void of_track_fail();
    void of_track_pause_retry();
    void of_track_pause_exit();

    // The common lines of every event.
    std::string of_get_pub_string(const std::string& event) const;
    // "life," + lives + ";" then the owned counts of same, bomb, hammer, beforelineline,
    // beforebombbomb and beforesame, each name,count;.
    std::string of_get_magic_left() const;
private:
    // The level context text: last level, set and version, each followed by ",".
    std::string of_get_level_context() const;
    // The four lines that failure, retry and exit carry.
    std::string end_lines() const;
};
