#pragma once

#include <string_view>

// Every stored record name the game writes or reads, and the name patterns of its families, in
// one table. A new record is added here and its owner names it from here; nothing else may be
// stored under one of these names (a converted level, for one).
namespace record_names {

// ---- Fixed names, each with the older name read when the new one is empty.
inline constexpr const char* economy = "vekt_daoju_candy_magic_save.100";
inline constexpr const char* economy_old = "candy_magic_save.100";
inline constexpr const char* package0 = "vekt_libao_pub_saved_buyed_package0";
inline constexpr const char* package0_old = "pub_saved_buyed_package0";
inline constexpr const char* first_interval = "vekt_diyici_ib_first_interval_play";
inline constexpr const char* first_interval_old = "ib_first_interval_play";
inline constexpr const char* signed_days = "vekt_qiandao_signed_days_count";
inline constexpr const char* signed_days_old = "signed_days_count";
inline constexpr const char* last_finish = "vekt_dengji_last_finish_gamelevel";
inline constexpr const char* last_finish_old = "last_finish_gamelevel";
inline constexpr const char* star_box = "vekt_baoxiang_CandyStarBox_savedata";
inline constexpr const char* star_box_old = "CandyStarBox_savedata";
inline constexpr const char* tracker = "vekt_tongji_CandyQuiroTrack_savedata";
inline constexpr const char* tracker_old = "CandyQuiroTrack_savedata";
inline constexpr const char* star_gifts = "vekt_xingxing_star_gift_award";
inline constexpr const char* star_gifts_old = "star_gift_award";
inline constexpr const char* coin_reward = "vekt_jinbi_coin_reward_time_count";
inline constexpr const char* coin_reward_old = "coin_reward_time_count";
inline constexpr const char* date_used = "vekt_riqi_CandyManager_of_pub_cal_date_used";
inline constexpr const char* date_used_old = "CandyManager_of_pub_cal_date_used";
inline constexpr const char* music = "vekt_shezhi_ib_music";
inline constexpr const char* music_old = "ib_music";
inline constexpr const char* sound = "vekt_shezhi_ib_sound";
inline constexpr const char* sound_old = "ib_sound";
inline constexpr const char* level_doing = "vekt_guanqia_pub_saving_level_is_doing";
inline constexpr const char* level_doing_old = "pub_saving_level_is_doing";
inline constexpr const char* rush = "vekt_chongguan_pub_rushlv_save_file";
inline constexpr const char* rush_old = "pub_rushlv_save_file";
inline constexpr const char* pending_buys = "pending_buy_results";
inline constexpr const char* first_video = "ib_first_video_play";
inline constexpr const char* first_goon_coin = "FIRST_GOONCOIN_DONE";
inline constexpr const char* gdpr_shown = "bshowed_gdpr";
// Failures of the current level in a row, as decimal text.
inline constexpr const char* fail_count = "ii_count_fail_times_current_level";
// Ad event texts from the Java side; each is counted in the record of its own name.
inline constexpr const char* ad_events[] = {"wakeUp", "purchaseCancel", "levelPass", "backToMap"};

// ---- Families: a fixed head followed by a level-set model, a day or a counter word.
inline constexpr const char* progress_prefix = "vekt_moshi_nubix_candy_save2_";
inline constexpr const char* progress_old_prefix = "nubix_candy_save2_";
inline constexpr const char* task_day_prefix = "vekt_jintian_today_task_";
inline constexpr const char* task_day_old_prefix = "today_task_";
inline constexpr const char* usage_prefix = "vekt_tongji_n_count_";
inline constexpr const char* usage_old_prefix = "n_count_";
// Store product ids, each also the record of its purchase count.
inline constexpr const char* product_prefix = "731904.com.grendoly.solvarinth.free.";
// Every newer record name begins with this head and a category word.
inline constexpr const char* new_name_head = "vekt_";

// ---- Forms derived from any record name.
// The atomic writer's temporary file: NAME + ".tmp." + six letters or digits.
inline constexpr std::string_view temp_infix = ".tmp.";
inline constexpr std::size_t temp_random_length = 6;
// An unreadable record kept aside before a save replaced it.
inline constexpr std::string_view unreadable_suffix = ".unreadable";

// Whether a file of this name is, or could be, one of the game's records or one of its forms.
bool is_record_name(std::string_view name);
// Whether file_name is a temporary file the atomic writer made for the record (any record when
// record is empty).
bool is_temp_file_of(std::string_view file_name, std::string_view record);

}  // namespace record_names
