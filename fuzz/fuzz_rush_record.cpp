// The rush event's configuration and record on any bytes: before the first NUL the
// configuration asset, after it the stored record. Loading gives five award sections; a record
// judged damaged keeps the defaults and is kept aside by the first save, one judged sound reads
// back its values, and what is saved reads back the same.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Director.h"
#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyRushLv.h"
#include "state/SafeNumbers.h"

namespace {
const std::string& scratch() { return fuzz_scratch("rush"); }

// The scratch folder holds the records, and under "assets/" the configuration.
void fresh_folder() {
    plat::Files::instance().set_writable_dir(scratch() + "/records");
    plat::Files::instance().set_asset_root(scratch() + "/assets");
    fuzz_empty(scratch());
    std::error_code ec;
    std::filesystem::create_directories(scratch() + "/records", ec);
    std::filesystem::create_directories(scratch() + "/assets/config", ec);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folder();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    std::ofstream(scratch() + "/assets/" + CandyRushLv::config_asset, std::ios::binary) << input.substr(0, cut);
    if (!PF::save_string(CandyRushLv::record, cut == std::string::npos ? "" : input.substr(cut + 1))) std::abort();
    const std::string record = PF::read_string(CandyRushLv::record);  // up to a NUL

    CandyRushLv rush;
    rush.of_load_config();
    if (rush.awards.size() != 5) __builtin_trap();
    const std::vector<std::string> keys = {"time_begin", "time_end", "level_last_passed", "level_succ_continue_count",
                                           "level_last_start"};
    const bool damaged = !record.empty() && !tagged_record_damage(record, keys, {}, "level_last_start").empty();
    if (rush.ib_load_failed != damaged) __builtin_trap();
    if (damaged) {
        // The defaults, and the record untouched until the first save keeps it aside.
        if (rush.level_succ_continue_count != 0 || rush.time_end != 0) __builtin_trap();
        if (PF::read_string(CandyRushLv::record) != record) __builtin_trap();
        if (!rush.of_save() || PF::read_string(std::string(CandyRushLv::record) + ".unreadable") != record) {
            __builtin_trap();
        }
    } else if (!record.empty()) {
        // A record judged sound reads back its values, held to their ranges.
        if (rush.time_end != read_checked(PF::key(record, "time_end")).value ||
            rush.level_succ_continue_count !=
                read_checked(PF::key(record, "level_succ_continue_count"), 0, INT32_MAX).value ||
            rush.level_last_start != read_checked(PF::key(record, "level_last_start"), -1, INT32_MAX).value) {
            __builtin_trap();
        }
    }
    rush.of_get_gift();
    rush.of_get_rocket_lv();
    rush.of_get_time_left_string();
    rush.of_need_start(20);
    if (!rush.of_save()) __builtin_trap();
    CandyRushLv again;
    again.of_load_config();
    if (again.time_begin != rush.time_begin || again.time_end != rush.time_end ||
        again.level_last_passed != rush.level_last_passed ||
        again.level_succ_continue_count != rush.level_succ_continue_count ||
        again.level_last_start != rush.level_last_start || again.awards != rush.awards) {
        __builtin_trap();
    }
    plat::Director::instance().clear_missing_assets();
    return 0;
}
