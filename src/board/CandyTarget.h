#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CandyTargetSingle.h"

// The running level's goals: what the level asks for, the progress towards it, the score, the
// stars and the counters of the current move. Built from the level text at every level start;
// the board view reports each cleared cell and each combination to it. It draws nothing.
//
// A goal is active when its count is 1 or more. Goal entries point into this object, so it is
// neither copyable nor movable.
class CandyTarget {
public:
    // Reads the goals and star thresholds from the level text and the scoring mode from the
    // application configuration; every other counter starts at 0.
    explicit CandyTarget(const std::string& level_text);
    ~CandyTarget() = default;
    CandyTarget(const CandyTarget&) = delete;
    CandyTarget& operator=(const CandyTarget&) = delete;

    // Scoring mode: 1 default, 2 alternative.
    std::int64_t il_score_type = 0;

    // ---- Goal counts, in slot order.
    std::int64_t il_target_score = 0;
    std::int64_t il_target_jelly = 0;
    std::int64_t il_target_s0 = 0;
    std::int64_t il_target_s1 = 0;
    std::int64_t il_target_s2 = 0;
    std::int64_t il_target_s3 = 0;
    std::int64_t il_target_s4 = 0;
    std::int64_t il_target_s5 = 0;
    std::int64_t il_target_s6 = 0;
    std::int64_t il_target_s7 = 0;
    // Colourless pieces: never a goal.
    std::int64_t il_target_s8 = 0;
    std::int64_t il_target_s12 = 0;
    std::int64_t il_target_s13 = 0;
    std::int64_t il_target_line = 0;
    std::int64_t il_target_bomb = 0;
    std::int64_t il_target_same = 0;
    std::int64_t il_target_line_line = 0;
    std::int64_t il_target_bomb_bomb = 0;
    std::int64_t il_target_bomb_line = 0;
    std::int64_t il_target_same_same = 0;
    std::int64_t il_target_same_line = 0;
    std::int64_t il_target_same_bomb = 0;
    std::int64_t il_target_stone_0 = 0;
    std::int64_t il_target_stone_color = 0;
    std::int64_t il_target_stone_1 = 0;
    std::int64_t il_target_stone_10 = 0;
    std::int64_t il_target_stone_20 = 0;
    std::int64_t il_target_movestone = 0;
    std::int64_t il_target_chocolate = 0;
    std::int64_t il_target_lock = 0;
    std::int64_t il_target_oil = 0;
    std::int64_t il_target_firefly = 0;
    std::int64_t il_target_hard_move_stone = 0;
    std::int64_t il_target_hardstone1 = 0;
    std::int64_t il_target_bottle = 0;
    // Indexed by collect kind 1 to 9; index 0 is unused.
    std::array<std::int64_t, 10> il_target_collect{};
    // Indexed by big-stone type 1 to 8; index 0 is unused.
    std::array<std::int64_t, 9> il_target_bigstone{};

    // Score thresholds of stars 1, 2 and 3.
    std::array<std::int64_t, 3> il_score_star{};

    // ---- Progress counters, in slot order; the first is the score.
    std::int64_t il_score = 0;
    std::int64_t il_real_jelly = 0;
    std::int64_t il_real_s0 = 0;
    std::int64_t il_real_s1 = 0;
    std::int64_t il_real_s2 = 0;
    std::int64_t il_real_s3 = 0;
    std::int64_t il_real_s4 = 0;
    std::int64_t il_real_s5 = 0;
    std::int64_t il_real_s6 = 0;
    std::int64_t il_real_s7 = 0;
    std::int64_t il_real_s8 = 0;
    std::int64_t il_real_s12 = 0;
    std::int64_t il_real_s13 = 0;
    std::int64_t il_real_line = 0;
    std::int64_t il_real_bomb = 0;
    std::int64_t il_real_same = 0;
    std::int64_t il_real_line_line = 0;
    std::int64_t il_real_bomb_bomb = 0;
    std::int64_t il_real_bomb_line = 0;
    std::int64_t il_real_same_same = 0;
    std::int64_t il_real_same_line = 0;
    std::int64_t il_real_same_bomb = 0;
    std::int64_t il_real_stone_0 = 0;
    std::int64_t il_real_stone_color = 0;
    std::int64_t il_real_stone_1 = 0;
    std::int64_t il_real_stone_10 = 0;
    std::int64_t il_real_stone_20 = 0;
    std::int64_t il_real_movestone = 0;
    std::int64_t il_real_chocolate = 0;
    std::int64_t il_real_lock = 0;
    std::int64_t il_real_oil = 0;
    std::int64_t il_real_firefly = 0;
    std::int64_t il_real_hard_move_stone = 0;
    std::int64_t il_real_hardstone1 = 0;
    std::int64_t il_real_bottle = 0;
    std::array<std::int64_t, 10> il_real_collect{};
    std::array<std::int64_t, 9> il_real_bigstone{};

    // The goal entries of the level, built at level start.
    std::vector<std::unique_ptr<CandyTargetSingle>> targets;

    // Best score of the level: the stored best at level start, raised by of_add_score.
    std::int64_t il_score_best = 0;
    // Stars reached, 0 to 3.
    std::int64_t il_stars = 0;

    // ---- Counters of the current move, written and read by the board view.
    std::int64_t il_clear_passes = 0;
    std::int64_t il_move_score = 0;
    // Pieces (kinds 0 to 8) removed.
    std::int64_t il_move_cleared = 0;
    // Automatic clear passes after a fall.
    std::int64_t il_cascades = 0;
    // Accepted taps in a row: 0 after a refused tap, +1 per accepted one.
    std::int64_t il_tap_count = 0;

    // Score of each special made from a move left when a level is won.
    std::int64_t il_bonus_tool_score = 2000;
    // 1 once a booster was used on the board during the level.
    std::int32_t il_magic_used = 0;

    // Reads the goals and star thresholds from the level text (keys anywhere in it, values read
    // like atol), derives stars 1 and 2 from star 3 and reads the scoring mode from
    // "config/zindo_config" (mode 1 unless its "game_score_type" is 2).
    void of_init(const std::string& level_text);

    // Advances the progress for one cleared cell, given as it was before the clear and as it is
    // after; returns the cell's default score. Pieces score 20 per clear pass of the move so
    // far (il_clear_passes), plus the amount of their special.
    std::int64_t of_cal(const CandyCell& before, const CandyCell& after);
    // In scoring mode 2 replaces `score` by the alternative score of the cell and returns it: a
    // removed colour piece scores 100, or 300 with a special, plus 50 per automatic pass of the
    // move (il_cascades) up to 400; everything else 0. In mode 1 returns `score` unchanged.
    std::int64_t of_cal_score_by_config(const CandyCell& before, const CandyCell& after, std::int64_t& score) const;
    // Adds to the score, raises the best score and sets the stars reached (never lowered here).
    // Sums saturate at the 64-bit limits.
    void of_add_score(std::int64_t n);
    // Advances the combination goals of a combination tap; always true.
    bool of_cal_big(ClearAction action);
    // Every active goal is reached (true at once without active goals).
    bool is_passed() const;
    // One new entry per active goal, in slot order except that the bottle comes before the
    // hard stone.
    std::vector<std::unique_ptr<CandyTargetSingle>> of_get_target_list() const;
    // What is still missing for each entry of_get_target_list would give, never negative.
    std::vector<std::int32_t> of_cal_target_left_all() const;
    // The goal pictures one cleared cell advances, one name per unit of progress.
    std::vector<std::string> of_get_target_play_imgs_symbol(const CandyCell& before, const CandyCell& after) const;
    // The goal pictures a combination advances.
    std::vector<std::string> of_get_target_play_imgs_big(ClearAction action) const;
    // Part of the goals as a "target" section of tagged text.
    std::string of_create_string() const;

private:
    struct Slot {
        const std::int64_t* goal;
        const std::int64_t* progress;
        const char* picture;
    };
    // Every goal slot in entry order (bottle before hard stone), slot 11 left out.
    std::array<Slot, 51> of_entry_slots() const;
};
