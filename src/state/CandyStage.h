#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "state/CandyStageGroup.h"
#include "state/CandyStagePoint.h"

// The level list of the selected level set: its stages (index = level number - 1), its groups,
// its boss levels, and the player's progress, stored as one record per level set. Engine
// thread only.
class CandyStage {
public:
    std::vector<CandyStagePoint> stages;
    std::vector<CandyStageGroup> groups;
    // Boss level numbers as "," + list + ",".
    std::string str_boss;
    // Last index of the run of open stages that starts at the first one.
    std::int64_t il_max_stage_index = -1;
    // Marks for the map and the level scene.
    bool ib_from_menu = true;
    bool ib_new_stage_opened = false;
    bool ib_next_pressed = false;
    std::int64_t il_new_stage_index = -1;
    // The group of the level being played.
    std::int64_t il_group_index = 0;
    std::int64_t il_group_first = 0;
    std::int64_t il_group_last = 1;

    // Reads a level-set text (keys "boss", "stage", "group"). Called once, on a new list; the
    // source names the text in log lines.
    void of_init(const std::string& text, const std::string& source = "level set");
    // Applies the progress record of the current level set (the manager's model). A record
    // that is there but unreadable or damaged applies nothing; the first save keeps it aside.
    void of_load_stage();
    // Writes the progress record of the current level set, its lines then the end line; a
    // failed write is logged and leaves the old record whole.
    void of_save_stage();
    // Recomputes every group's star sum and maximum, and opens groups holding an open level.
    void of_refresh_group_info();
    void of_set_max_stage_index();
    // Sets il_max_stage_index as of_set_max_stage_index does and returns it.
    std::int64_t of_get_max_index();
    // Whether the stage at index may be opened: the stage after the won level `index`.
    bool of_can_open_next(std::int64_t index) const;
    // Opens the stage and saves; false when outside the list or already open.
    bool of_open_level(int index);
    // The last group holding the level becomes the current group; none keeps it.
    void of_refresh_group_selected_by_level(int level);

    // 1-based number of the first group holding the level; 1 when none does.
    int of_get_current_group_by_level(int level) const;
    // That number as text; "" when no group holds the level.
    std::string of_get_game_group_string_by_level(int level) const;
    // The level's number within the first group holding it; the level itself when none.
    std::string of_get_game_level_string_by_level(int level) const;
    std::string of_get_game_back_tex_by_level(int level) const;
    std::string of_get_game_back_tex() const;
    std::string of_get_game_title_tex() const;
    // Highest open level number of the current group; 1 when none of it is open.
    int of_get_current_group_max_level_opened() const;
    std::int64_t of_get_star_count_all() const;
    // Index of the last open stage; 0 when none.
    std::int64_t of_get_opened_index_max() const;
    // Index of the last open stage with a best score; -1 when none.
    std::int64_t of_get_passed_index_max() const;
    // The level to play next (an index): one past the last won stage, at most the last index.
    std::int64_t of_get_cureent_index() const;
    bool of_is_boss_stage(std::int64_t level) const;

    // Why the text cannot be a progress record ("" when sound): a line without its seven
    // fields, a number field that is not a decimal number, a flag that is not "true" or
    // "false". The end line may be missing (older records).
    static std::string progress_damage(const std::string& text);
    // Names of the progress record of a level set, and the older one read as a fallback.
    static std::string record_name(const std::string& model);
    static std::string old_record_name(const std::string& model);

private:
    // Index of the first group holding the level, or -1.
    std::int64_t first_group_of(std::int64_t level) const;
};
