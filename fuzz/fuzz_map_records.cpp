// The level map's switches and the usage counters over any bytes. The input, cut at NUL bytes,
// gives in order "config/zindo_config", "config/zindo_config_coin_reward", the coin gift's
// counter under its name and its older name, the "goon" milestone counter under both names and
// the first-run record under both names. The map's switches run twice, then a milestone and the
// days used. A gift is at most one award a call and only while the counter is below its times;
// a counter the gift stores is a decimal count of 1 to 1,000,000; a milestone stored is at least
// 1; the first-run record is rewritten only when it was shorter than 11 characters.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FuzzScratch.h"
#include "core/PF.h"
#include "platform/Files.h"
#include "platform/JavaRegistry.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
const std::string& scratch() { return fuzz_scratch("map-records"); }

void fresh_folders() {
    plat::Files::instance().set_writable_dir(scratch() + "/records");
    plat::Files::instance().set_asset_root(scratch() + "/assets");
    plat::Files::instance().set_developer_dir("");
    fuzz_empty(scratch());
    std::error_code ec;
    std::filesystem::create_directories(scratch() + "/records", ec);
    std::filesystem::create_directories(scratch() + "/assets/config", ec);
}

void write_asset(const std::string& name, const std::string& text) {
    std::ofstream(scratch() + "/assets/" + name, std::ios::binary | std::ios::trunc) << text;
}

bool is_count(const std::string& text) {
    if (text.empty() || text.size() > 7 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    const std::int64_t n = PF::read_long(text);
    return n >= 1 && n <= CandyManager::max_coin_reward;
}

std::size_t toasts(const plat::JavaRegistry& java) {
    std::size_t n = 0;
    for (const auto& call : java.calls()) n += call.name == "of_toast";
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folders();
    const std::vector<std::string> parts = PF::spilt(std::string(reinterpret_cast<const char*>(data), size),
                                                     std::string(1, '\0'));
    const auto part = [&](std::size_t i) { return i < parts.size() ? parts[i] : std::string(); };
    if (parts.size() > 0) write_asset(CandyManager::config_asset, part(0));
    if (parts.size() > 1) write_asset(CandyManager::coin_reward_asset, part(1));
    const char* records[] = {CandyManager::coin_reward_record,  CandyManager::coin_reward_old_record,
                             "vekt_tongji_n_count_goon",        "n_count_goon",
                             CandyManager::date_used_record,    CandyManager::date_used_old_record};
    for (std::size_t i = 0; i < 6; ++i) {
        if (!part(i + 2).empty() && !PF::save_string(records[i], part(i + 2))) std::abort();
    }

    plat::JavaRegistry java;
    plat::JavaSide* const previous_java = plat::install_java_side(&java);
    CandyManager manager;
    CandyManager* const previous = g;
    g = pub_game = &manager;
    manager.str_model = "001";
    manager.stage = new CandyStage();
    manager.stage->stages.resize(3);
    manager.stage->groups.resize(1);

    // The Java side has no unlock method: only the configuration unlocks.
    const bool unlock = PF::key_format(part(0), "unlock_all") == "true";
    for (int opening = 0; opening < 2; ++opening) {
        const std::int64_t base = unlock ? 10000 : manager.magic->pub_money1;
        const std::size_t shown = toasts(java);
        const std::string counter = PF::read_string(CandyManager::coin_reward_record);
        manager.of_set_test_data();
        const std::string after = PF::read_string(CandyManager::coin_reward_record);
        const std::int64_t gained = manager.magic->pub_money1 - base;
        if (toasts(java) == shown + 1) {
            // A gift: the counter went up by one, the coins by one award.
            if (!is_count(after) || gained < 1 || gained > CandyManager::max_coin_reward) __builtin_trap();
            if (is_count(counter) && PF::read_long(after) != PF::read_long(counter) + 1) __builtin_trap();
        } else if (toasts(java) != shown || gained != 0 || after != counter) {
            __builtin_trap();
        }
        for (const CandyStagePoint& point : manager.stage->stages) {
            if (unlock && !point.ib_opened) __builtin_trap();
        }
    }

    manager.of_track_total_count(503);
    const std::string milestone = PF::read_string("vekt_tongji_n_count_goon");
    if (!milestone.empty() && PF::read_long(milestone) < 1) __builtin_trap();

    const std::string first = PF::read_string(CandyManager::date_used_record);
    const std::string first_old = PF::read_string(CandyManager::date_used_old_record);
    manager.of_pub_cal_date_used(3);
    const std::string read = first.empty() ? first_old : first;
    if (read.size() >= 11 && PF::read_string(CandyManager::date_used_record) != first) __builtin_trap();

    g = pub_game = previous;
    plat::install_java_side(previous_java);
    return 0;
}
