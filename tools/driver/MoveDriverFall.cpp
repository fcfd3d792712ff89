// The fall after a clear pass: pieces drop into holes from above, from linked cells or
// diagonally, and spawners take new pieces from the piece source.
#include "driver/MoveDriver.h"

namespace {
// Each loop of the fill is bounded, so no board can hold a move in it.
constexpr int max_repeats = 10000;

// CandyCell::is_space, read here without a call: the fill asks it of every cell at every sweep.
bool is_hole(const CandyCell& c) { return c.map_state == 1 && c.wind_state <= 0 && c.symbol == SYMBOL_EMPTY; }
}  // namespace

MoveDriver::Step MoveDriver::do_down() {
    board_.il_from_steps = 0;
    for (auto& line : spawn_counts_) std::fill(line.begin(), line.end(), 0);
    for (auto& line : blocked_) std::fill(line.begin(), line.end(), 0);
    int moved = 0;
    int spawned = 0;
    // A full straight settle, then one diagonal move, until neither finds anything.
    for (int repeat = 0; repeat < max_repeats; ++repeat) {
        bool straight = false;
        for (int sweep = 0; sweep < max_repeats && do_down_sweep(false, moved, spawned); ++sweep) straight = true;
        const bool diagonal = do_down_sweep(true, moved, spawned);
        if (!straight && !diagonal) break;
    }
    add_trace(TraceStep::FALL, moved, spawned);
    return Step::DOWN_STEP2;
}

bool MoveDriver::do_down_sweep(bool diagonal, int& moved, int& spawned) {
    bool any = false;
    for (int r = 0; r < board_.ii_rows; ++r) {
        const auto& line = board_.cells[r];
        const auto& marks = blocked_[r];
        for (int c = 0; c < board_.ii_cols; ++c) {
            CandyCell& cell = *line[c];
            if (!cell.ib_new || marks[c] != 0 || !is_hole(cell)) continue;
            CandyCell* made = source_(r, c);
            if (made == nullptr) {
                // An empty spawner stays empty for the rest of this fill.
                blocked_[r][c] = 1;
                continue;
            }
            of_hold_timer(*made);
            ++spawn_counts_[r][c];
            CandyCell::of_copy_dynamic(made, &cell);
            delete made;
            ++spawned;
            any = true;
        }
    }
    for (int i = 0; i < board_.ii_rows; ++i) {
        const int r = diagonal ? board_.ii_rows - 1 - i : i;
        const auto& line = board_.cells[r];
        for (int c = 0; c < board_.ii_cols; ++c) {
            CandyCell& cell = *line[c];
            if (cell.ib_new || !is_hole(cell) || blocked_[r][c] != 0) continue;
            const CellPoint from = board_.of_get_from_point(r, c, blocked_, diagonal, false);
            if (!board_.is_on_board(from.row, from.col)) continue;
            CandyCell& source = *board_.cells[from.row][from.col];
            CandyCell::of_copy_dynamic(&source, &cell);
            source.do_clear_symbol_for_down();
            ++moved;
            any = true;
            // A diagonal sweep moves one piece, so that straight falls come first again.
            if (diagonal) return true;
        }
    }
    return any;
}
