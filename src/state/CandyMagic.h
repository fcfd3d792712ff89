#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "state/AnalyticsChange.h"
#include "state/BuyPoint.h"
#include "state/CandyMagicOne.h"

// State of the running store purchase (CandyMagic::ii_buy_state).
struct BuyState {
    enum : std::int32_t {
        IDLE = 0,
        SUCC = 1,
        FAIL = 2,
        PENDING = 9,
    };
};

// State of the last rewarded video (CandyMagic::il_video_state).
struct VideoPlayState {
    enum : std::int64_t {
        IDLE = 0,
        PLAYING = 1,
        SUCC = 2,
        CANCEL = 3,
    };
};

// The consent answer of the Java side (CandyMagic::ii_gdpr_state).
struct GdprState {
    enum : std::int32_t {
        UNKNOWN = 0,
        SHOW = 1,
        NO_SHOW = 2,
    };
};

// The player's economy: coins, lives and their refill clock, unlimited lives, the offer clocks,
// the boosters by name, the store products, and the three states the Java side sets. Every
// persistent value lives in one stored record, rewritten whole after each change. Engine thread
// only: results from the Java side are handed over to the engine thread before they get here.
class CandyMagic {
public:
    static constexpr const char* record = "vekt_daoju_candy_magic_save.100";
    static constexpr const char* old_record = "candy_magic_save.100";
    static constexpr const char* package0_record = "vekt_libao_pub_saved_buyed_package0";
    static constexpr const char* package0_old_record = "pub_saved_buyed_package0";
    static constexpr const char* first_interval_record = "vekt_diyici_ib_first_interval_play";
    static constexpr const char* first_interval_old_record = "ib_first_interval_play";
    static constexpr const char* signed_record = "vekt_qiandao_signed_days_count";
    static constexpr const char* signed_old_record = "signed_days_count";
    static constexpr const char* last_finish_record = "vekt_dengji_last_finish_gamelevel";
    static constexpr const char* last_finish_old_record = "last_finish_gamelevel";
    static constexpr std::int64_t tiger_wait = 7200;
    static constexpr std::int64_t discount_window = 3600;
    static constexpr std::int64_t discount_restart = 604800;
    static constexpr std::int64_t push_full_delay = 43200;
    static constexpr std::int64_t goon_price = 70;

    // The eight boosters and the fourteen products; reads nothing and calls nothing.
    CandyMagic();

    std::string str_save_key = record;
    std::string str_save_key_old = old_record;
    std::int64_t pub_life_max = 5;
    std::int64_t pub_life_second = 900;
    std::int64_t pub_money1 = 1000;
    std::int64_t pub_money2 = 100;
    std::int64_t pub_life = 5;
    std::int64_t last_life_second = 0;
    std::int64_t last_tiger_second = 0;
    std::int64_t last_discount_second = 0;
    std::int64_t life_free_second = 0;
    std::int64_t il_video_state = VideoPlayState::IDLE;
    // Iterated in byte order of the names.
    std::map<std::string, CandyMagicOne> map_magic;
    std::vector<BuyPoint> buy_points;
    // Dollars spent in the store, six significant digits in the record.
    float pub_money_buyed_total = 0;
    std::int32_t ii_buy_state = BuyState::IDLE;
    std::int32_t ii_gdpr_state = GdprState::UNKNOWN;
    std::int64_t pub_statis_count_open_coin = 0;
    std::int64_t pub_static_count_open_buy = 0;
    std::int64_t pub_can_goon_times = 0;
    // Sequence number of the last purchase result applied; saved.
    std::int64_t pub_buy_result_seq = 0;

    // In memory only: the product id the running purchase waits for ("" when none).
    std::string str_buy_pending_id;
    // In memory only: the last of_load found the record unreadable and kept the defaults.
    bool ib_load_failed = false;

    // ---- Record and awards.

    // Reads the stored record; a first launch (or a record of 19 characters or fewer) keeps
    // the defaults, starts the offer clocks and saves. An unreadable record keeps the defaults
    // and writes nothing.
    void of_load();
    // Writes the record whole; false (logged, memory unchanged) when the write failed.
    bool of_save();
    // The record's text from the current fields.
    std::string of_save_text() const;
    // Grants "name,count;name,count" entries and saves once.
    void of_award_by_string(const std::string& text);

    // ---- Boosters.

    // The record of that name; an unknown name first gets a default record.
    CandyMagicOne& of_get_magic(const std::string& name);
    static int of_get_magic_itemid(const std::string& name);
    // Per-level setup from the level's text.
    void of_set_level_config(const std::string& level_text);
    // Takes one use (free first, then owned): 1 used, 0 not.
    int of_use_magic(const std::string& name);
    // Some booster is selected or armed.
    bool is_have_doing_tool_wait_touch() const;

    // ---- Store and Java results.

    // Starts a purchase of the product at that index; false for an index outside the table.
    bool of_buy(int index);
    // A result text from the Java side: a product id, a video result or an ad event.
    void of_buy_succ(const std::string& text);
    void of_buy_fail();
    void of_show_gdpr();
    void of_no_show_gdpr();
    // Counts the text in the record of that name, for product ids and ad event texts only.
    void of_save_buy_log(const std::string& text);
    int of_get_discount_index() const;
    // Whether a purchase count may be kept under this name.
    bool is_buy_log_name(const std::string& text) const;

    // ---- Lives, clocks and offers.

    // Adds the lives regained since the refill clock; true when some were added.
    bool of_cal_life();
    // Spends one life unless unlimited lives run; always 1.
    int of_use_life_do();
    bool is_life_free_time() const;
    // Starts or extends unlimited lives and fills lives; the caller saves.
    void of_add_life_free(std::int64_t hours);
    std::string of_get_life_second_string() const;
    void of_cal_other_second(bool tiger, bool discount_start, bool discount_end);
    bool is_tiger_enabeld() const;
    bool is_discount_enabled() const;
    std::string of_get_tiger_second_string() const;
    std::string of_get_discount_second_string() const;
    // Hands the three notification delays to the Java side.
    void of_send_push_second() const;
    // The sign-in day to offer (1 to 7), or -1 when already signed in today.
    int of_everyday_signed_count() const;
    // Signs in today and grants the day's reward; -1 when already signed in, or when the sign-in
    // could not be recorded (nothing granted).
    int of_everyday_signed_do();
    int of_cal_price_for_goon(int continues) const;

    // "U:" + user id + ";M:" + rush flag + "G:" + level: the head of the analytics payloads
    // (AnalyticsPayload::economy).
    static std::string of_payload_head(const std::string& level);
    // The stored last finished level as stored, "0" when there is none
    // (AnalyticsPayload::of_last_finish_level).
    static std::string of_last_finish_level();

private:
    void read_fields(const std::string& text);
    // A lives event: its change code, the amount text, the lives after and the out flag.
    void send_lives_event(AnalyticsChange change, const std::string& amount, std::int64_t lives, int out) const;
};
