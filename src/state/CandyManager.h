#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/Extent.h"

namespace plat {
class Node;
class SkeletonData;
}  // namespace plat

class CandyStage;
class CandyScreen;
class CandyTarget;
class CandyRadio;
class CandyMagic;
class CandyTask;
class CandyRushLv;
class CandyStarBox;
class CandyQuiroTrack;

// The one game manager of the process, reached through `g`: the player's settings, the running
// level, the counters of this run, the one-shot hand-over tag, and the model objects it owns.
// Engine thread only.
class CandyManager {
public:
    // Sets plain values and creates the economy, daily task, rush event, star chest and tracker,
    // in that order, unloaded: it reads no file, asks nothing of the Java side and touches no
    // other static object, so the process-wide manager can be made while the library loads.
    CandyManager();
    // Frees every object the manager owns: the model objects, the level list, the running
    // level's board, goals and ratio tables, and one reference on each skeleton data it keeps.
    ~CandyManager();
    CandyManager(const CandyManager&) = delete;
    CandyManager& operator=(const CandyManager&) = delete;

    bool ib_new_features = false;
    // Level set of the running game ("001").
    std::string str_model;
    std::string str_level_version;
    bool ib_use_line_movie = false;
    // Same-colour plus bomb variant copied into each new board: 1, or 2 and 3.
    std::int32_t ii_app_same_bomb_type = 1;
    // Country code from the Java side; picks the layout variants.
    std::string str_country;

    // The running level: number (stage index + 1), moves and seconds.
    std::int64_t il_level = 0;
    std::int64_t il_moves_total = 0;
    std::int64_t il_moves_left = 0;
    std::int64_t il_moves_used = 0;
    std::int64_t il_time_total = 0;
    std::int64_t il_time_left = 0;
    std::int64_t il_time_used = 0;
    // The running level had no best score when it started.
    bool ib_level_new = false;

    // Owned model objects.
    CandyStage* stage = nullptr;
    CandyScreen* screen = nullptr;
    CandyTarget* target = nullptr;
    CandyRadio* radio = nullptr;
    CandyRadio* radio_egg = nullptr;
    CandyRadio* radio_egg_good = nullptr;
    CandyMagic* magic = nullptr;
    CandyTask* task = nullptr;
    CandyRushLv* rush_lv = nullptr;
    CandyStarBox* star_box = nullptr;
    CandyQuiroTrack* track = nullptr;

    // Skeleton data loaded once by the home scene; the manager holds one reference on each.
    std::vector<plat::SkeletonData*> longmap_skeletons;
    plat::SkeletonData* skeleton_symbol_tool = nullptr;

    // Moves or seconds left, kept at pause and at a win.
    std::int64_t il_left_snapshot = 0;
    bool ib_sound = true;
    bool ib_music = true;
    // Screen scales against the 480 x 800 design size, and the engine's visible size.
    float scale_x = 1;
    float scale_y = 1;
    float scale = 1;
    plat::Extent visible_size{480, 800};

    // Counters of this run.
    std::int32_t ii_dialog_count = 0;
    std::int32_t ii_goon_count = 0;
    std::int32_t ii_count_fail_times_current_level = 0;
    std::int32_t ii_last_start_level = -1;
    std::int32_t ii_sale_dialog_count = 0;
    // Stars the last win added over the level's previous best, 0 to 3.
    std::int32_t ii_new_stars = 0;
    // Last start, in engine seconds, of each sound file.
    std::map<std::string, double> sound_last_time;
    // One-shot hand-over tag from the code that opens a scene or dialog to the code that builds it.
    std::string str_tag;
    std::string str_start_gift;

    std::int32_t ii_pause_count = 0;
    std::int32_t ii_video_count = 0;
    std::int32_t ii_map_open_count = 0;
    std::int32_t ii_finish_count = 0;
    std::string str_high_level;
    plat::SkeletonData* skeleton_loading = nullptr;
    plat::SkeletonData* skeleton_symbol_bomb = nullptr;
    std::vector<std::string> loading_animations;

    // Start-up, once, when the home scene is created: the counters, the screen scales, the
    // configuration "config/zindo_config", the sound and music settings, the random seed, the
    // model objects' records, a level left in progress, and the country. A record that is there
    // but cannot be read is never overwritten here.
    void of_init_app_data();

    // Narrower than 241 and lower than 321 (240 x 320 and smaller): dialogs drop their backdrop,
    // the tutorial is hidden, clocks and dates come from the system.
    bool is_tiny_screen() const;

    // Plays the file once as a sound effect while sound is on; the same file is not started
    // again within 0.05 s of its last start.
    void play_sound(const std::string& file);
    // Plays the file as looping background music while music is on.
    void play_music(const std::string& file);

    // Whether a level was left in progress.
    bool of_level_progress_is_dong() const;
    // 1 stores that a level is in progress, any other value that none is.
    void of_level_progress_save(int state);

    // Shows the "_zh" or the "_en" variants of the node and its descendants by the country.
    void of_set_ui_by_country(plat::Node* node) const;

    static constexpr const char* config_asset = "config/zindo_config";
    static constexpr const char* music_record = "vekt_shezhi_ib_music";
    static constexpr const char* music_old_record = "ib_music";
    static constexpr const char* sound_record = "vekt_shezhi_ib_sound";
    static constexpr const char* sound_old_record = "ib_sound";
    static constexpr const char* level_progress_record = "vekt_guanqia_pub_saving_level_is_doing";
    static constexpr const char* level_progress_old_record = "pub_saving_level_is_doing";
};

// The process-wide manager, made while the library loads; both point to the same object.
extern CandyManager* g;
extern CandyManager* pub_game;
