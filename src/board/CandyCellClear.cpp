/*
 * Collects the reasons a cell was hit and derives two waits from them. The fall wait is worked out
 * from the whole list when asked. The effect wait is updated hit by hit in effect_delay and
 * depends on the reasons stored by then, so the order of adding and timing matters.
 */
#include "board/CandyCellClear.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {
float fall_delay(ClearReason reason) {
    switch (reason) {
        case REASON_LINE:
        case REASON_SAME:
            return 0.4f;
        case REASON_BOMB:
            return 0.5f;
        case REASON_5:
            return 0.8f;
        case REASON_BOMB_BIG:
            return 0.9f;
        case REASON_SAME_SAME_ALL:
            return 1.4f;
        case REASON_SAME_SAME:
            return 1.45f;
        default:
            return 0.0f;
    }
}

// Hits that come from an action elsewhere on the board, whose break effect may wait.
bool is_remote(ClearReason reason) {
    switch (reason) {
        case REASON_LINE:
        case REASON_BOMB:
        case REASON_BOMB_BIG:
        case REASON_SAME:
        case REASON_SAME_SAME_ALL:
        case REASON_PIE_BOMB:
            return true;
        default:
            return false;
    }
}
}  // namespace

// The longest wait counts, not the sum: a line and a bomb give 0.5, an empty list 0.2.
float CandyCellClear::of_get_down_dual() const {
    float delay = 0.2f;
    for (ClearReason reason : reasons) delay = std::max(delay, fall_delay(reason));
    return delay;
}

void CandyCellClear::of_set_effect_time_post(const CellPoint& hit, const CellPoint& centre,
                                             const ClearReason& reason, std::optional<float> step) {
    // Differences taken in double: positions are ints and may be far apart.
    const double drow = std::fabs(static_cast<double>(hit.row) - centre.row);
    const double dcol = std::fabs(static_cast<double>(hit.col) - centre.col);
    double distance = 0;
    double own_step = 0.1;
    double offset = 0.1;
    if (reason == REASON_SAME_SAME_ALL) {
        distance = std::max(drow, dcol);
        own_step = 0.125;
        offset = 0.2;
    } else {
        distance = std::sqrt(drow * drow + dcol * dcol);
        if (reason == REASON_LINE || reason == REASON_BOMB) own_step = 0.03;
    }
    const double per_cell = step ? static_cast<double>(*step) : own_step;
    // With the default steps, a REASON_SAME_SAME_ALL hit 3 rows and 4 columns away gives 4 * 0.125
    // - 0.2 = 0.3; a line hit 3 cells away gives 0.09 - 0.1, raised to 0.
    const float candidate = static_cast<float>(std::max(0.0, distance * per_cell - offset));

    if (candidate < effect_delay) effect_delay = candidate;
    const bool all_remote = std::all_of(reasons.begin(), reasons.end(), is_remote);
    // A wait of about 0 gives way to the new one only while every stored reason is remote.
    if (all_remote && effect_delay < 0.0001f) effect_delay = candidate;
}

void CandyCellClear::of_add_reason(ClearReason reason) { reasons.push_back(reason); }

// Pads before pushing so that both lists end equally long: after two hits without a kind, kind 4
// makes symbols -1, -1, 4.
void CandyCellClear::of_add_reason(ClearReason reason, int kind) {
    // Kinds of earlier hits that recorded none read as -1.
    symbols.resize(reasons.size(), SYMBOL_EMPTY);
    symbols.push_back(static_cast<SymbolKind>(kind));
    reasons.push_back(reason);
}
