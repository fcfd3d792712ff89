/*
 * Builds a playable level in local objects and hands them to the members only after the checks
 * have passed, so a refused level leaves the earlier board, goals, tables and limits as they were.
 * The limits are checked before the board is loaded, the goal counts are then read from the loaded
 * board, and the target list is derived from the finished counts.
 */
#include "driver/DriverLevel.h"

#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"

// Constructor and destructor stand here because the header only forward-declares the types its
// unique_ptr members own, and destroying those needs the complete types.
DriverLevel::DriverLevel() = default;
DriverLevel::~DriverLevel() = default;

namespace {
// A limit of the level text, read as atol reads it; false outside 0 to max_limit.
bool read_limit(const std::string& level, const char* key, std::int64_t& out, std::string& error) {
    // The value is stored even when it is refused, so callers read into locals first.
    out = PF::read_long(PF::key(level, key));
    if (out >= 0 && out <= DriverLevel::max_limit) return true;
    error = std::string(key) + ": " + PF::tostring(out) + " is outside 0 to " + PF::tostring(DriverLevel::max_limit);
    return false;
}
}  // namespace

bool DriverLevel::of_start(const std::string& level, const std::string& map, int same_bomb_type) {
    str_error.clear();
    std::int64_t moves = 0;
    std::int64_t seconds = 0;
    if (!read_limit(level, "moves_total", moves, str_error) || !read_limit(level, "time_total", seconds, str_error)) {
        return false;
    }
    auto board = std::make_unique<CandyScreen>(level, map);
    if (!board->str_load_error.empty()) {
        str_error = board->str_load_error;
        return false;
    }
    board->ii_same_bomb_type = same_bomb_type;

    // Goals, then the goals counted from the board, in the manager's order.
    auto goals = std::make_unique<CandyTarget>(level);
    goals->il_target_jelly = board->of_cal_jelly();
    board->of_cal_target_chocolate(level, goals->il_target_chocolate);
    board->of_cal_target_firefly(level, goals->il_target_firefly);
    board->of_cal_target_hardstone1(level, goals->il_target_hardstone1);
    board->of_cal_target_lock(level, goals->il_target_lock);
    board->of_cal_target_movestone(level, goals->il_target_movestone);
    board->of_cal_target_hard_move_stone(level, goals->il_target_hard_move_stone);
    board->of_cal_target_bottle(level, goals->il_target_bottle);
    board->of_cal_target_oil(level, goals->il_target_oil);
    board->of_cal_target_stone_0(level, goals->il_target_stone_0);
    board->of_cal_target_stone_color(level, goals->il_target_stone_color);
    board->of_cal_target_stone_1(level, goals->il_target_stone_1);
    board->of_cal_target_stone_10(level, goals->il_target_stone_10);
    board->of_cal_target_stone_20(level, goals->il_target_stone_20);
    for (int n = 1; n <= 9; ++n) board->of_cal_target_collect(n, goals->il_target_collect[static_cast<std::size_t>(n)]);

    // A score goal beside other goals only decides the stars.
    goals->targets = goals->of_get_target_list();
    goals->il_magic_used = 0;
    if (goals->targets.size() >= 2 && goals->il_target_score >= 1) {
        goals->il_target_score = 0;
        goals->targets = goals->of_get_target_list();
    }
    goals->il_score_best = 0;
    // This pointer does not own the goals. It stays valid when they move into the member below,
    // since moving a unique_ptr leaves the object where it is.
    board->target = goals.get();

    il_moves_total = moves;
    il_time_total = seconds;
    il_moves_used = 0;
    il_time_used = 0;
    // A level that names both limits is a moves level.
    if (il_moves_total >= 1) {
        il_time_total = 0;
        il_time_left = 0;
    } else {
        il_time_left = il_time_total;
    }
    il_moves_left = il_moves_total;

    radio = std::make_unique<CandyRadio>(PF::key(level, "radio"));
    radio_egg = std::make_unique<CandyRadio>(PF::key(level, "radio_egg"));
    radio_egg_good = std::make_unique<CandyRadio>(PF::key(level, "radio_egg_good"));
    target = std::move(goals);
    screen = std::move(board);
    return true;
}
