#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "board/CandyCellCodes.h"
#include "board/CellPoint.h"
#include "board/ToolNeeding.h"

// Why a cell is hit in a clear pass.
enum ClearReason : std::int32_t {
    REASON_NONE = 0,
    REASON_NORMAL = 1,
    // A hit on a 2 x 2 coloured-block cell that counts as a direct hit.
    REASON_SPECIAL_HIT = 2,
    REASON_LINE = 3,
    // Bomb of radius 2.
    REASON_BOMB = 4,
    // Reserved; nothing marks it, but it owns a fall delay.
    REASON_5 = 5,
    // Bomb of radius 3.
    REASON_BOMB_BIG = 6,
    // Aim of a same-colour action.
    REASON_SAME = 7,
    // Whole-board clear of a same + same combination.
    REASON_SAME_SAME_ALL = 8,
    // The two combined same-colour pieces.
    REASON_SAME_SAME = 9,
    REASON_FISH = 10,
    // Burst of a 2 x 2 pie block.
    REASON_PIE_BOMB = 11,
    // Burst of a completed 2 x 2 coloured block.
    REASON_BLOCK_BURST = 12,
    REASON_MUSHROOM = 13,
    // The wind takes the whole piece, layers ignored.
    REASON_WIND = 14,
    // Reserved full-row or full-column marker.
    REASON_FULL_LINE = 15,
};

// What a move does.
enum ClearAction : std::int32_t {
    ACTION_NONE = 0,
    // A group of two or more pieces of one colour, or a lone special piece.
    ACTION_NORMAL = 1,
    ACTION_LINE_LINE = 2,
    ACTION_BOMB_BOMB = 3,
    ACTION_BOMB_LINE = 4,
    // Same-colour piece + a plain piece; swaps only.
    ACTION_SAME = 5,
    ACTION_SAME_LINE = 6,
    ACTION_SAME_BOMB = 7,
    ACTION_SAME_SAME = 8,
    ACTION_FISH_SAME = 9,
    ACTION_FISH_LINE = 10,
    ACTION_FISH_BOMB = 11,
    // Wheel + a plain piece; swaps only.
    ACTION_WHEEL = 12,
    ACTION_WHEEL_LINE = 13,
    ACTION_WHEEL_BOMB = 14,
    ACTION_WHEEL_SAME = 15,
    ACTION_WHEEL_FISH = 16,
    ACTION_WHEEL_WHEEL = 17,
};

// A cell's clear record for the current pass. A default record is the emptied one.
struct CandyCellClear {
    // Every hit of this pass, in the order it was marked; empty = not cleared.
    std::vector<ClearReason> reasons;
    // The cell whose action hit this one, where recorded.
    CellPoint source_point;
    // The piece kind at the hits that record one, padded with -1 so that indices match
    // the reasons.
    std::vector<SymbolKind> symbols;
    // What a fish hit leaves here: DOING_FISH_BOMB, DOING_FISH_LINE or DOING_NONE.
    ToolDoingType fish_follow = DOING_NONE;
    // Seconds before the break effect plays; 0 = not set.
    float effect_delay = 0;

    // Seconds the pass waits for this cell before pieces fall: 0.2, or the longest delay its
    // reasons call for.
    float of_get_down_dual() const;

    // Offers the delay of a hit on `hit` from an action centred on `centre`. The smaller delay
    // wins; an unset delay is only taken while every reason so far is a remote hit. `step`
    // replaces the reason's own seconds per cell (lines may walk at 0.1 s instead of 0.03 s).
    void of_set_effect_time_post(const CellPoint& hit, const CellPoint& centre, const ClearReason& reason,
                                 std::optional<float> step = std::nullopt);

    // Empties the record as a default one would be, keeping the room of its lists.
    void of_reset() {
        reasons.clear();
        source_point = CellPoint{};
        symbols.clear();
        fish_follow = DOING_NONE;
        effect_delay = 0;
    }

    // ---- Marking by the clear rules.

    // Appends a hit that records no piece kind.
    void of_add_reason(ClearReason reason);
    // Appends a hit and the piece kind it met; symbols is padded with -1 first, so that the
    // kind lands at the index of its reason.
    void of_add_reason(ClearReason reason, int kind);
};
