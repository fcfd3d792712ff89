#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/RecordNames.h"
#include "platform/Extent.h"

namespace plat {
class Node;
class SkeletonData;
}  // namespace plat

class CandyStage;
class CandyCell;
class CandyScreen;
class CandyTarget;
class CandyRadio;
class CandyMagic;
class CandyTask;
class CandyRushLv;
class CandyStarBox;
class CandyQuiroTrack;

// Codes of the store-product usage records (CandyManager::of_track_buy).
struct TrackBuyCode {
    enum : std::int32_t {
        // A purchase button was pressed.
        CLICK = 402,
        // A purchase succeeded.
        SUCC = 403,
    };
};

// Milestone kinds counted by CandyManager::of_track_total_count.
struct TrackCountKind {
    enum : std::int32_t {
        MAGICUSED = 501,
        COINUSED = 502,
        GOON = 503,
        VIDEO_SELECT = 504,
        VIDEO_GAMING = 505,
    };
};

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

    // ---- Level start, next and retry (CandyManagerLevelStart.cpp).

    // Selects the level set "screen/stages_" + model: a new level list with its stored progress.
    void of_init_model(const std::string& model);
    // Starts the stage at that list position (0 for level 1): its board, goals, ratio tables,
    // moves or seconds. 1 when started; -1, with a log line naming the stage or its file and
    // nothing changed at all, when the index, the file name or the level text is refused.
    int of_start(int index);
    // The level after the running one, and the running one again; -1 when out of the list.
    int of_next();
    int of_retry();
    // After a win, opens the stage after the running level: 1 open, -1 not opened. Not saved.
    int of_open_next();
    // The new piece for the spawner at (row, col), owned by the caller: the cell's scripted
    // pieces first, then the spawner's own type or the main ratio table, goods while their goals
    // need more. Null off the board, at a cell that is no spawner, or with no running level.
    CandyCell* of_create_cell_new(int row, int col);
    // The next scripted piece of the cell's new-cell queues by the moves used; null when the
    // queues are empty or the code makes no piece (it is used up all the same).
    CandyCell* of_create_cell_new_by_data(int row, int col);
    // The tester and configuration switches, each time the level map is built: unlock every
    // level, "high_level", and the coin gift of "config/zindo_config_coin_reward".
    void of_set_test_data();

    // The objects of one level built from its two texts, before they replace the running ones.
    struct LevelParts {
        LevelParts();
        ~LevelParts();
        LevelParts(const LevelParts&) = delete;
        LevelParts& operator=(const LevelParts&) = delete;

        // The level text as the level uses it (without its tutorial on a tiny screen).
        std::string str_level;
        std::unique_ptr<CandyScreen> screen;
        std::unique_ptr<CandyTarget> target;
        std::unique_ptr<CandyRadio> radio;
        std::unique_ptr<CandyRadio> radio_egg;
        std::unique_ptr<CandyRadio> radio_egg_good;
        std::int64_t il_moves_total = 0;
        std::int64_t il_time_total = 0;
        // Why the texts were refused; empty after a success.
        std::string str_error;
    };

    // The largest "moves_total" or "time_total" a level may give.
    static constexpr std::int64_t max_level_limit = 9999;
    // A level text below this length does not start; developer files replace the packaged
    // level text and map from these lengths on.
    static constexpr std::size_t min_level_text = 20;
    static constexpr std::size_t min_developer_level = 31;
    static constexpr std::size_t min_developer_map = 21;
    // Coin gift: its configuration, and the times it was paid.
    static constexpr const char* coin_reward_asset = "config/zindo_config_coin_reward";
    static constexpr const char* coin_reward_record = record_names::coin_reward;
    static constexpr const char* coin_reward_old_record = record_names::coin_reward_old;
    static constexpr std::int64_t max_coin_reward = 1000000;

    // ---- Usage counters to the Java side (CandyManagerUsage.cpp).

    // A level record: the code, the level, moves or seconds used (goals left for the level
    // codes that carry them), and the caller's value.
    void of_track_level(int code, int value);
    // A function record, code 201.
    void of_track_function(const std::string& name);
    void of_track_tool(int code, int count, int value, const std::string& name);
    void of_track_coin(int code, int amount, const std::string& key);
    // A coin record of the store product at that index; nothing for an index outside the table.
    void of_track_buy(int code, int product);
    // Counts one milestone of a TrackCountKind and reports the counts 1, 5, 10, 20 ... 60.
    void of_track_total_count(int kind);
    // Records the first run; after the last level of set "001" reports the days since then.
    void of_pub_cal_date_used(std::int64_t level);

    static constexpr const char* date_used_record = record_names::date_used;
    static constexpr const char* date_used_old_record = record_names::date_used_old;

    static constexpr const char* config_asset = "config/zindo_config";
    static constexpr const char* music_record = record_names::music;
    static constexpr const char* music_old_record = record_names::music_old;
    static constexpr const char* sound_record = record_names::sound;
    static constexpr const char* sound_old_record = record_names::sound_old;
    static constexpr const char* level_progress_record = record_names::level_doing;
    static constexpr const char* level_progress_old_record = record_names::level_doing_old;

private:
    // The level start's checks and its building step: from the level text and its map text
    // to the new board, goals and ratio tables, reading nothing through `g`. The stage's best
    // score goes into the goals. False, with out.str_error, when a limit or a line of the
    // level is refused; nothing of the manager changes either way.
    bool of_build_level(const std::string& level, const std::string& map, std::int64_t best_score,
                        LevelParts& out) const;
    // of_start of a 64-bit index, refused before it is narrowed.
    int of_start_at(std::int64_t index);
    // The new level replaces the running one: board, goals, ratio tables, number index + 1,
    // moves or seconds and the level's counters; the level list's group follows when there is a
    // list. The parts are emptied.
    void of_install_level(LevelParts& parts, std::int64_t index, std::int64_t best_score);
    // Reads the stage's level and map texts with the developer folder's override; false with a
    // log line when the name is refused.
    bool of_read_level_texts(std::int64_t index, std::string& level, std::string& map) const;

    // The fuzz targets and the benchmark run the building and installing steps on their own.
    friend struct LevelBuildProbe;
};

// The process-wide manager, made while the library loads; both point to the same object.
extern CandyManager* g;
extern CandyManager* pub_game;
