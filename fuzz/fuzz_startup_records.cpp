// The manager's start-up over any bytes. The input, cut at NUL bytes, gives in order the star
// chest record, today's task record (day 0: no Java side), the star-gift record, the tracker
// record, the level-in-progress flag, the rush record, "config/starbox_config" and
// "config/zindo_config". Start-up never fails; counts read from the records stay in range;
// sound records read back their values and damaged ones are not written over; what the task and
// the tracker save reads back the same.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"
#include "state/CandyStarBox.h"
#include "state/CandyTask.h"

namespace {
const std::string& scratch() { return fuzz_scratch("startup"); }

// The scratch folder holds the records, and under "assets/" the configuration.
void fresh_folders() {
    plat::Files::instance().set_writable_dir(scratch() + "/records");
    plat::Files::instance().set_asset_root(scratch() + "/assets");
    fuzz_empty(scratch());
    std::error_code ec;
    std::filesystem::create_directories(scratch() + "/records", ec);
    std::filesystem::create_directories(scratch() + "/assets/config", ec);
}

void write_asset(const std::string& name, const std::string& text) {
    std::ofstream(scratch() + "/assets/" + name, std::ios::binary | std::ios::trunc) << text;
}

bool in_range(std::int64_t n) { return n >= 0 && n <= max_record_count; }

bool same_task(const CandyTask& a, const CandyTask& b) {
    if (a.today_target_play != b.today_target_play || a.today_target_succ != b.today_target_succ ||
        a.today_target_use_magic != b.today_target_use_magic || a.today_target_3star != b.today_target_3star ||
        a.today_real_play != b.today_real_play || a.today_real_succ != b.today_real_succ ||
        a.today_real_use_magic != b.today_real_use_magic || a.today_real_3star != b.today_real_3star ||
        a.today_have_award != b.today_have_award || a.star_gifts.size() != b.star_gifts.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.star_gifts.size(); ++i) {
        if (a.star_gifts[i].ib_awarded != b.star_gifts[i].ib_awarded) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folders();
    const std::vector<std::string> parts = PF::spilt(std::string(reinterpret_cast<const char*>(data), size),
                                                     std::string(1, '\0'));
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    const std::string records[] = {CandyStarBox::record, CandyTask::day_record(0), CandyTask::gift_record,
                                   CandyQuiroTrack::record, CandyManager::level_progress_record,
                                   CandyRushLv::record};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!part(i).empty() && !PF::save_string(records[i], part(i))) std::abort();
    }
    if (parts.size() > 6) write_asset(CandyStarBox::config_asset, part(6));
    if (parts.size() > 7) write_asset(CandyManager::config_asset, part(7));

    // As stored (up to a NUL), and whether the readers' rules judge them damaged.
    const std::string box_text = PF::read_string(CandyStarBox::record);
    const std::string track_text = PF::read_string(CandyQuiroTrack::record);
    const bool box_damaged = !tagged_record_damage(box_text, {"il_box_opened_count"}, {"il_box_opened_count"}).empty();
    const bool track_damaged =
        !tagged_record_damage(track_text, {"il_max_level", "il_last_level", "is_last_model", "is_last_level_version"},
                              {"il_max_level", "il_last_level"})
             .empty();

    CandyManager manager;
    CandyManager* const previous = g;
    g = pub_game = &manager;
    manager.of_init_app_data();

    // Sound records read back their values; damaged ones are not written over at start-up.
    const std::int64_t box_count = PF::read_long(PF::key(box_text, "il_box_opened_count"));
    if (box_damaged ? PF::read_string(CandyStarBox::record) != box_text
                    : manager.star_box->il_box_opened_count != box_count) {
        __builtin_trap();
    }
    if (!track_damaged && manager.track->il_max_level != PF::read_long(PF::key(track_text, "il_max_level"))) {
        __builtin_trap();
    }
    if (track_damaged && PF::read_string(CandyQuiroTrack::record) != track_text) __builtin_trap();

    if (!in_range(manager.star_box->il_box_opened_count) || !in_range(manager.track->il_max_level) ||
        !in_range(manager.track->il_last_level) || !in_range(manager.task->today_real_play) ||
        !in_range(manager.task->today_target_play)) {
        __builtin_trap();
    }
    const std::int32_t bomb_type = manager.ii_app_same_bomb_type;
    if (bomb_type < 1 || bomb_type > 3) __builtin_trap();

    // Awards of every kind, granted by the economy.
    for (int kind = -1; kind <= 5; ++kind) {
        std::srand(static_cast<unsigned>(kind + 2));
        const std::string award = manager.star_box->of_get_box_award(kind);
        if ((kind < 1 || kind > 4) && !award.empty()) __builtin_trap();
        manager.magic->of_award_by_string(award);
    }
    manager.star_box->of_get_not_used_star();
    manager.star_box->of_opened_box();

    // What the task and the tracker save reads back the same.
    manager.task->of_save();
    CandyTask task;
    task.of_load();
    if (!same_task(*manager.task, task)) __builtin_trap();
    manager.track->of_add_magic_used("hammer");
    manager.track->of_track_succ();
    manager.track->of_start_level();
    CandyQuiroTrack track;
    track.of_load_track_info();
    if (track.il_max_level != manager.track->il_max_level || track.il_last_level != manager.track->il_last_level) {
        __builtin_trap();
    }

    g = pub_game = previous;
    return 0;
}
