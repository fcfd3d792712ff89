#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/RecordNames.h"

namespace plat {
class Node;
class Sprite;
}  // namespace plat

// The rush event: a 48-hour window in which each won level raises a rocket level; the rocket
// level picks a gift tier, and the tier picks the pieces a level starts with. A failed new
// level lowers it again. Time is the Java side's wall clock, read anew on every question.
// Engine thread only.
class CandyRushLv {
public:
    static constexpr const char* config_asset = "config/rushlv_config";
    static constexpr const char* record = record_names::rush;
    static constexpr const char* old_record = record_names::rush_old;
    static constexpr std::int64_t window_seconds = 172800;

    CandyRushLv();

    // Element t - 1 serves gift tier t: piece name ("beforebomb", "beforesame", "beforeline")
    // to count.
    std::vector<std::map<std::string, std::int32_t>> awards;
    std::string str_save_key = record;
    std::int64_t time_begin = 0;
    // 0 when no window ever ran.
    std::int64_t time_end = 0;
    std::int32_t level_last_passed = -1;
    // The rocket level.
    std::int32_t level_succ_continue_count = 0;
    std::int32_t level_last_start = -1;
    // In memory only: the last of_load_config found the record there but unreadable and kept
    // the defaults.
    bool ib_load_failed = false;

    // Reads the award configuration from the assets and the stored record.
    void of_load_config();
    // Writes the stored record; false (logged, memory unchanged) when the write failed.
    bool of_save();
    bool of_is_doing() const;
    // 0 when the event does not run, else 1 to 5 by the rocket level.
    int of_get_gift() const;
    // The rocket level, at most 10.
    int of_get_rocket_lv() const;
    // Whether to offer a new window before this level.
    bool of_need_start(int level) const;
    // Opens a window now. The rocket level carries over from the last window.
    void of_start_treasure();
    // After a won level: while the event runs, raises the rocket level and tells whether the gift
    // tier rose. The level does not change the result.
    bool of_pass_level(int level);
    // After a failed level: lowers the rocket level; does not look at the window.
    void of_fail();
    void of_last_start_set(int level);
    // Time left of the window as m:ss or h:mm:ss; 0:00 once over.
    std::string of_get_time_left_string() const;

    // The sprite shows "rushlv/rocket<N>.png" for the capped rocket level, or the given file,
    // when that picture is among the assets; nothing otherwise or for a null sprite.
    void of_set_png_sprite(plat::Sprite* sprite) const;
    void of_set_png_sprite(plat::Sprite* sprite, const std::string& file) const;
    // The rocket picture on the sprite of that name under the node (the node itself included);
    // nothing when either is missing or the found node is no sprite.
    void of_set_png(plat::Node* node, const std::string& name) const;

    // The rocket picture of a rocket level (capped at 10).
    static std::string rocket_picture(int rocket_level);

private:
    void read_awards(const std::string& text);
    void read_record(const std::string& text, const std::string& source);
};
