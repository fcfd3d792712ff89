/*
 * Scans the board once and returns at the first combination it meets; until then it remembers the
 * largest group and the first special as fallbacks.
 */
#include "driver/AutoPlay.h"

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "driver/PlayRunner.h"

CellPoint auto_pick_tap(const PlayRunner& runner, const CandyScreen& board) {
    const auto groups = board.of_get_region_count_for_whole_screen();
    CellPoint largest;
    int largest_size = 0;
    // A default CellPoint has a negative row, which stands for no cell found, here and in the
    // final result.
    CellPoint special;
    for (int r = 0; r < board.ii_rows; ++r) {
        for (int c = 0; c < board.ii_cols; ++c) {
            if (!runner.can_accept(r, c)) continue;
            CellPoint partner;
            if (board.clear->of_get_action_2(r, c, partner) >= ACTION_LINE_LINE) return CellPoint{r, c, 0};
            const int size = groups[r][c];
            if (size > largest_size) {
                largest_size = size;
                largest = CellPoint{r, c, 0};
            } else if (size == 0 && special.row < 0) {
                special = CellPoint{r, c, 0};
            }
        }
    }
    return largest_size > 0 ? largest : special;
}
