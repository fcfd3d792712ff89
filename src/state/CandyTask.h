#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/RecordNames.h"
#include "state/CandyTaskStarGiftOne.h"

// The daily task and the star gifts. Each calendar day one of four targets is drawn (levels
// played, levels won, boosters used, three-star wins) and four counters record the day; the
// day is the Java side's yyyymmdd number (20000101 on a tiny screen, 0 without the method). The
// star gifts are 17 fixed tiers with a given flag each. Engine thread only.
class CandyTask {
public:
    static constexpr const char* gift_record = record_names::star_gifts;
    static constexpr const char* gift_old_record = record_names::star_gifts_old;
    static constexpr const char* day_record_prefix = record_names::task_day_prefix;
    static constexpr const char* day_old_record_prefix = record_names::task_day_old_prefix;
    static constexpr std::int64_t tiny_screen_day = 20000101;

    // Counters and targets 0, award not taken, the 17 tiers not given.
    CandyTask();

    std::int64_t today_target_play = 0;
    std::int64_t today_target_succ = 0;
    std::int64_t today_target_use_magic = 0;
    std::int64_t today_target_3star = 0;
    std::int64_t today_real_play = 0;
    std::int64_t today_real_succ = 0;
    std::int64_t today_real_use_magic = 0;
    std::int64_t today_real_3star = 0;
    bool today_have_award = false;
    std::vector<CandyTaskStarGiftOne> star_gifts;

    // Reads both records (once, at start-up, after the random generator is seeded). On a day
    // without a record a target is drawn and both records are saved, unless either record was
    // there but could not be read: then nothing is written.
    void of_load();
    // Writes the star-gift record, then today's record; both are stored when it returns (a
    // failed write is logged and leaves the old record).
    void of_save();
    // Index of the first tier not yet given; -1 when all are. The star count does not matter.
    std::int64_t of_get_star_gift_index(std::int64_t stars) const;

    // Today's number as this task uses it.
    static std::int64_t of_get_day();
    static std::string day_record(std::int64_t day);
    static std::string day_old_record(std::int64_t day);
};
