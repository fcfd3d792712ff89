#pragma once

#include <functional>

#include "board/CandyCellClear.h"
#include "board/CellPoint.h"

class CandyScreen;

// Clear passes on a board without a screen, in the order the board view takes them: the
// tap's checks and decision, the tap's marking, applying a marked pass, and the automatic
// passes that follow until the board is settled. Effects, scores and falls are left out.

// Why a tap is refused before the rules decide.
enum class TapRefusal {
    none,
    off_board,
    // The tutorial, or the booster the level teaches, does not allow the cell.
    tutorial,
    // CandyCell::can_click fails: not a playable piece, or held by a lock, oil or wind.
    cannot_click,
};

const char* tap_refusal_text(TapRefusal refusal);

struct TapDecision {
    TapRefusal refusal = TapRefusal::none;
    ClearAction action = ACTION_NONE;
    // The special the tapped one combines with; (-1, -1, 0) when none.
    CellPoint partner;
};

// The board view's checks, then the tap decision. A tap that is not refused and clears
// something ends a running tutorial, as the start of a move does.
TapDecision pass_tap_decide(CandyScreen& board, int row, int col);

// The tap's own marking through the clear dispatch: the reset of the previous move (records,
// flags, queues), the action's cells, specials and queued actions, the splash. Returns the
// number of cells marked.
int pass_tap_mark(CandyScreen& board, CellPoint tapped, CellPoint partner, ClearAction action);

// Applies the marked pass: CandyCell::do_clear on every marked playable cell in scan order,
// then the specials the pass records, made in the colour their cell had before the pass,
// then the records and combine marks emptied. Returns the number of marked cells.
int pass_apply(CandyScreen& board);

// The passes a move may take before it counts as not settling: 20 per cell.
int pass_cap(const CandyScreen& board);

struct SettleResult {
    // Automatic passes that marked something and were applied.
    int passes = 0;
    // False when the cap was reached with the board still marking.
    bool settled = true;
};

// Automatic passes, each applied, until one marks nothing. `used` counts every pass of the
// move (the tap's included) and stops the loop at `cap`. `on_marked` sees each marked pass
// before it is applied, with its number from 1.
SettleResult pass_settle(CandyScreen& board, int& used, int cap,
                         const std::function<void(const CandyScreen&, int)>& on_marked = {});
