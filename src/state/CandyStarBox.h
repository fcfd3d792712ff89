#pragma once

#include <cstdint>
#include <string>

#include "core/RecordNames.h"
#include "state/StarBoxAward.h"

// The kind of a star chest; NONE before any chest is opened.
struct StarBoxKind {
    enum Value : std::int32_t {
        NONE = 0,
        FIRST = 1,
        SECOND = 2,
        SILVER = 3,
        GOLD = 4,
    };
};

// The star chest: every il_star_per_box best stars of the level list open one chest. Only the
// number of chests opened is kept; the stars toward the next chest are computed from the level
// list each time. Awards come from "config/starbox_config". Engine thread only.
class CandyStarBox {
public:
    static constexpr const char* config_asset = "config/starbox_config";
    static constexpr const char* record = record_names::star_box;
    static constexpr const char* old_record = record_names::star_box_old;

    // Chests opened so far; saved.
    std::int64_t il_box_opened_count = 0;
    std::int64_t il_star_per_box = 20;
    // StarBoxKind of the chest opened last in this run; not saved.
    std::int32_t ii_last_box_lv = StarBoxKind::NONE;
    StarBoxAward first_box;
    StarBoxAward second_box;
    StarBoxAward silver_box;
    StarBoxAward gold_box;

    // Reads the stored count and the award configuration (once, at start-up).
    void of_load_info();
    // Reads one configuration section into the settings of one kind.
    void of_load_box_award_info(const std::string& section, std::string& fixed, std::string& rand,
                                std::int32_t& count);
    // Writes the stored record; a failed write is logged and leaves the old record.
    void of_save_info();
    // Best stars of all levels minus the stars spent on chests, held to the 32-bit range; 0
    // without a level list.
    int of_get_not_used_star() const;
    // Kind of the next chest: first, second, then gold every third chest and silver otherwise.
    StarBoxKind::Value of_get_cur_box_lv() const;
    // Award text of a chest of that kind (1 to 4) with fresh random picks; "" for other kinds.
    std::string of_get_box_award(int kind) const;
    // Counts one opened chest, remembers its kind and saves.
    void of_opened_box();
};
