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
    // The spawners in scan order, and the holes the moving step may fill, in all and by row: a
    // sweep or a row without such a hole has nothing to move, so its scan is left out.
    spawners_.clear();
    holes_ = 0;
    row_holes_.assign(static_cast<std::size_t>(board_.ii_rows), 0);
    for (int r = 0; r < board_.ii_rows; ++r) {
        for (int c = 0; c < board_.ii_cols; ++c) {
            const CandyCell& cell = *board_.cells[r][c];
            if (cell.ib_new) {
                spawners_.push_back(CellPoint{r, c, 0});
            } else if (is_hole(cell)) {
                ++holes_;
                ++row_holes_[r];
            }
        }
    }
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
    for (const CellPoint& p : spawners_) {
        CandyCell& cell = *board_.cells[p.row][p.col];
        if (blocked_[p.row][p.col] != 0 || !is_hole(cell)) continue;
        CandyCell* made = source_(p.row, p.col);
        if (made != nullptr) {
            of_hold_timer(*made);
            ++spawn_counts_[p.row][p.col];
            CandyCell::of_copy_dynamic(made, &cell);
            delete made;
        }
        // An empty spawner stays empty for the rest of this fill; so does one whose new piece
        // left it a hole, which would otherwise be asked again at every sweep.
        if (made == nullptr || is_hole(cell)) {
            blocked_[p.row][p.col] = 1;
            continue;
        }
        ++spawned;
        any = true;
    }
    if (holes_ == 0) return any;
    for (int i = 0; i < board_.ii_rows; ++i) {
        const int r = diagonal ? board_.ii_rows - 1 - i : i;
        if (row_holes_[r] == 0) continue;
        const auto& line = board_.cells[r];
        for (int c = 0; c < board_.ii_cols; ++c) {
            CandyCell& cell = *line[c];
            if (cell.ib_new || !is_hole(cell) || blocked_[r][c] != 0) continue;
            const CellPoint from = board_.of_get_from_point(r, c, blocked_, diagonal, false);
            if (!board_.is_on_board(from.row, from.col)) continue;
            CandyCell& source = *board_.cells[from.row][from.col];
            CandyCell::of_copy_dynamic(&source, &cell);
            source.do_clear_symbol_for_down();
            // The hole is filled; the source is a hole now, one the moving step fills unless it
            // is a spawner's.
            if (!source.ib_new) {
                ++holes_;
                ++row_holes_[from.row];
            }
            --holes_;
            --row_holes_[r];
            ++moved;
            any = true;
            // A diagonal sweep moves one piece, so that straight falls come first again.
            if (diagonal) return true;
        }
    }
    return any;
}
