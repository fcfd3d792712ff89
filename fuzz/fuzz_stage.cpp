// Level list on any bytes: before the first NUL a level-set text, after it a progress record.
// Reads both, runs every query, and checks that saving and reading back keeps each stage.

#include <climits>
#include <filesystem>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/PF.h"
#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
// One scratch writable folder per process.
void use_scratch_folder() { plat::Files::instance().set_writable_dir(fuzz_scratch("stage")); }

// Both the first reading and the reread at the end go through this one order of calls, so any
// difference between them comes from the saved record.
CandyStage read_list(const std::string& text) {
    CandyStage stage;
    stage.of_init(text, "fuzz");
    stage.of_load_stage();
    stage.of_set_max_stage_index();
    stage.of_refresh_group_info();
    return stage;
}

// Some queries take the 64-bit level and others an int. The value is clamped for the latter,
// because a plain cast would keep only the low bits: INT64_MIN would turn into 0 instead of
// INT_MIN.
void query(CandyStage& stage, std::int64_t level) {
    const int as_int = level < INT_MIN ? INT_MIN : level > INT_MAX ? INT_MAX : static_cast<int>(level);
    stage.of_can_open_next(level);
    stage.of_is_boss_stage(level);
    stage.of_get_current_group_by_level(as_int);
    stage.of_get_game_group_string_by_level(as_int);
    stage.of_get_game_level_string_by_level(as_int);
    stage.of_get_game_back_tex_by_level(as_int);
    stage.of_refresh_group_selected_by_level(as_int);
    stage.of_get_game_back_tex();
    stage.of_get_game_title_tex();
    stage.of_get_current_group_max_level_opened();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    use_scratch_folder();
    // Set before any stage list is built; the progress record saved below is named with the same
    // text.
    g->str_model = "001";
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t cut = input.find('\0');
    const std::string set = input.substr(0, cut);
    // Without a NUL, cut is npos and cut + 1 wraps to 0, so substr would return the whole input as
    // progress. With "ab", NUL, "cd" the set is "ab" and the progress "cd"; later NULs stay in the
    // progress.
    const std::string progress = cut == std::string::npos ? "" : input.substr(cut + 1);
    // Saved for every input, even with an empty progress, since all runs of the process share one
    // folder.
    if (!PF::save_string(CandyStage::record_name("001"), progress)) std::abort();

    CandyStage stage = read_list(set);
    if (stage.stages.empty()) __builtin_trap();  // at least the one stage of an empty text
    if (!stage.stages.front().ib_opened) __builtin_trap();
    const auto n = static_cast<std::int64_t>(stage.stages.size());
    // Levels on both sides of each end of the list: with n = 3 these are -1, 0, 1, 2, 3 and 4,
    // then the extremes of the types.
    for (std::int64_t level : {std::int64_t{-1}, std::int64_t{0}, std::int64_t{1}, n - 1, n, n + 1,
                               std::int64_t{INT_MAX}, std::int64_t{INT64_MIN}, std::int64_t{INT64_MAX}}) {
        query(stage, level);
    }
    // The cap of 64 bounds the time spent on an input that yields a long list.
    for (std::int64_t level = 1; level <= n && level <= 64; ++level) query(stage, level);
    const std::int64_t opened = stage.of_get_opened_index_max();
    const std::int64_t passed = stage.of_get_passed_index_max();
    const std::int64_t current = stage.of_get_cureent_index();
    // Indexes count from 0, so with n = 5 the highest allowed is 4. Only the passed index may be
    // -1.
    if (opened < 0 || opened >= n || passed < -1 || passed >= n || current < 0 || current >= n) __builtin_trap();
    if (stage.of_get_max_index() > opened) __builtin_trap();
    stage.of_get_star_count_all();
    for (const auto& point : stage.stages) {
        point.of_get_stage_a_tex();
        point.of_get_stage_a_status();
    }
    for (const auto& group : stage.groups) group.of_get_tex();

    // What is saved reads back the same.
    stage.of_save_stage();
    // The queries ran on the first list before it was saved, so whatever they changed in the
    // compared fields must survive the round trip too.
    CandyStage again = read_list(set);
    if (again.stages.size() != stage.stages.size()) __builtin_trap();
    // The sizes were found equal just above, which keeps again.stages[i] in range.
    for (std::size_t i = 0; i < stage.stages.size(); ++i) {
        const auto& a = stage.stages[i];
        const auto& b = again.stages[i];
        if (a.ib_opened != b.ib_opened || a.il_stars != b.il_stars || a.il_score != b.il_score ||
            a.il_reserved != b.il_reserved || a.ib_reserved != b.ib_reserved || a.il_play_count != b.il_play_count) {
            __builtin_trap();
        }
    }
    return 0;
}
