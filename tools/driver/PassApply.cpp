/*
 * Plays the clear passes of one tap straight on a CandyScreen, with no scene behind it. The tap is
 * checked and given an action, the clear dispatch marks cells on the board, and applying the pass
 * turns those marks into cleared cells and new specials. Marks are kept in the board itself, so
 * the settle loop applies or empties one pass before it asks for the next.
 */
#include "driver/PassApply.h"

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

const char* tap_refusal_text(TapRefusal refusal) {
    switch (refusal) {
        case TapRefusal::off_board: return "off the board";
        case TapRefusal::tutorial: return "the tutorial does not allow this cell";
        case TapRefusal::cannot_click: return "nothing tappable there";
        default: return "";
    }
}

TapDecision pass_tap_decide(CandyScreen& board, int row, int col) {
    TapDecision d;
    // This test comes first because the later ones index cells[row][col].
    if (!board.is_on_board(row, col)) {
        d.refusal = TapRefusal::off_board;
    } else if (!board.of_check_help_region_can_clicked(row, col)) {
        d.refusal = TapRefusal::tutorial;
    } else if (!board.cells[row][col]->can_click()) {
        d.refusal = TapRefusal::cannot_click;
    } else {
        d.action = board.clear->of_get_action_2(row, col, d.partner);
        // A tap that finds no action leaves the tutorial running.
        if (d.action != ACTION_NONE) board.ib_help = false;
    }
    return d;
}

int pass_tap_mark(CandyScreen& board, CellPoint tapped, CellPoint partner, ClearAction action) {
    return board.clear->do_clear(tapped, partner, action);
}

int pass_apply(CandyScreen& board) {
    // Both are read before the first do_clear, which may change the cells they are taken from.
    const int marked = board.of_count_clearing();
    const auto colours = board.of_get_color_matrix();
    for (int r = 0; r < board.ii_rows; ++r) {
        for (int c = 0; c < board.ii_cols; ++c) {
            CandyCell& cell = *board.cells[r][c];
            // A copy: the cell's rules must not see the record change under them.
            const CandyCellClear record = board.clear_records[r][c];
            if (cell.map_state == 1 && !record.reasons.empty()) cell.do_clear(record);
        }
    }
    for (int r = 0; r < board.ii_rows; ++r) {
        for (int c = 0; c < board.ii_cols; ++c) {
            // A second loop, after all clears, so that a new special is not hit by its own cell's
            // record.
            if (board.combine_tool[r][c] > 0) board.cells[r][c]->of_create_tool(colours[r][c], board.combine_tool[r][c]);
        }
    }
    board.clear->do_remove_clear_and_combine_status();
    return marked;
}

int pass_cap(const CandyScreen& board) { return 20 * board.ii_rows * board.ii_cols; }

SettleResult pass_settle(CandyScreen& board, int& used, int cap,
                         const std::function<void(const CandyScreen&, int)>& on_marked) {
    SettleResult result;
    while (true) {
        if (used >= cap) {
            // One more look tells a board that has just settled from one that keeps marking.
            result.settled = board.clear->do_clear_auto() == 0;
            // These marks came from the extra look and are dropped unapplied, so the board is not
            // left half marked.
            if (!result.settled) board.clear->do_remove_clear_and_combine_status();
            return result;
        }
        if (board.clear->do_clear_auto() == 0) return result;
        ++used;
        ++result.passes;
        if (on_marked) on_marked(board, result.passes);
        pass_apply(board);
    }
}
