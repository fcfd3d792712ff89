#pragma once

#include <cstdint>
#include <memory>
#include <string>

class CandyScreen;
class CandyTarget;
class CandyRadio;

// The moves and seconds of a running level and how many of them are used, wherever the level
// keeps them: the driver's own level, or the game manager's fields. Not owned.
struct LevelLimits {
    std::int64_t& moves_total;
    std::int64_t& moves_left;
    std::int64_t& moves_used;
    std::int64_t& time_total;
    std::int64_t& time_left;
    std::int64_t& time_used;
};

// A level started from its two texts without the game manager: the board, its goals with the
// counts taken from the board, the three ratio tables and the limits, built in the order the
// manager's level start builds them. The driver, the host, the tests and the benchmarks play
// on it.
class DriverLevel {
public:
    DriverLevel();
    ~DriverLevel();
    DriverLevel(const DriverLevel&) = delete;
    DriverLevel& operator=(const DriverLevel&) = delete;

    // The largest "moves_total" or "time_total" a level may give.
    static constexpr std::int64_t max_limit = 9999;

    // Builds the level of `level` and its map text ("" when there is none), replacing what
    // this object held. `same_bomb_type` is the application's same-colour + bomb mode (1 to
    // 3). False, with str_error set and nothing built, when the loader refuses a line or a
    // limit lies outside 0 to max_limit.
    bool of_start(const std::string& level, const std::string& map, int same_bomb_type = 1);

    std::unique_ptr<CandyScreen> screen;
    std::unique_ptr<CandyTarget> target;
    std::unique_ptr<CandyRadio> radio;
    std::unique_ptr<CandyRadio> radio_egg;
    std::unique_ptr<CandyRadio> radio_egg_good;

    std::int64_t il_moves_total = 0;
    std::int64_t il_moves_left = 0;
    std::int64_t il_moves_used = 0;
    std::int64_t il_time_total = 0;
    std::int64_t il_time_left = 0;
    std::int64_t il_time_used = 0;

    // Why the last of_start failed; empty after a success.
    std::string str_error;

    LevelLimits limits() {
        return LevelLimits{il_moves_total, il_moves_left, il_moves_used, il_time_total, il_time_left, il_time_used};
    }
};
