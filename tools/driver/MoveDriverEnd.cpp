// The end of a fall with the board phases in their fixed order, the end-of-move checks and
// the shuffle of a board without a move.
#include "driver/MoveDriver.h"

#include <algorithm>

#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"

namespace {
bool is_climber(const CandyCell& c) {
    return c.map_state == 1 && c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_BUG && c.move_stone_level == 1;
}
}  // namespace

MoveDriver::Step MoveDriver::do_down_step2() {
    // Actions queued for after a fall: the fish.
    if (!board_.tool_needings.empty() && do_tool_need_doing(true) != 0) return Step::CLEAR;

    // The cascade: what fires or leaves on its own once the pieces have settled.
    for (auto& line : board_.cells) {
        for (CandyCell* cell : line) cell->ib_clearable = true;
    }
    ++goals_.il_cascades;
    const int marked = board_.clear->do_clear_auto();
    add_trace(TraceStep::CASCADE, marked);
    if (marked > 0) return Step::CLEAR;

    // The automatic pass counted the kinds the board holds: a phase whose kind is absent would
    // find nothing, so it is left out.
    const CandyScreen::Kinds& kinds = board_.kinds;
    if (!ib_phase_color2_) {
        ib_phase_color2_ = true;
        bool changed = false;
        for (std::size_t r = 0; kinds.color2 && r < board_.cells.size(); ++r) {
            for (CandyCell* cell : board_.cells[r]) changed = cell->do_color2() != 0 || changed;
        }
        if (changed) {
            add_trace(TraceStep::PHASE, TraceStep::COLOR2);
            if (board_.clear->do_clear_auto() > 0) return Step::CLEAR;
        }
    }
    if (!ib_phase_wind_) {
        ib_phase_wind_ = true;
        if ((kinds.wind_leaving || !board_.wind_counts.empty()) && do_down_deal_wind()) {
            add_trace(TraceStep::PHASE, TraceStep::WIND);
            return Step::CLEAR;
        }
    }
    // Roads, wheel endings and big stones are the play loop's.
    if (kinds.mushrooms && board_.of_reset_mushroom_state()) {
        add_trace(TraceStep::PHASE, TraceStep::MUSHROOMS);
        return Step::CLEAR;
    }
    if (kinds.pie_blocks && board_.of_reset_pie_bomb_state()) {
        for (int r = 0; r < board_.ii_rows; ++r) {
            for (int c = 0; c < board_.ii_cols; ++c) {
                const CandyCell& cell = *board_.cells[r][c];
                if (cell.is_stone_10_13() && cell.ib_burst_ready) board_.clear_records[r][c].reasons.push_back(REASON_PIE_BOMB);
            }
        }
        add_trace(TraceStep::PHASE, TraceStep::PIE_BOMBS);
        return Step::CLEAR;
    }
    if (moves_since_chocolate_ > 0 && kinds.chocolate_sources) {
        const CellPoint p = board_.of_get_chocolate_position(move_parity_ % 2 == 0);
        if (board_.is_on_board(p.row, p.col) && board_.cells[p.row][p.col]->map_state == 1) {
            CandyCell& cell = *board_.cells[p.row][p.col];
            cell.symbol = SYMBOL_CHOCOLATE;
            cell.chocolate_level = 1;
            moves_since_chocolate_ = 0;
            add_trace(TraceStep::PHASE, TraceStep::CHOCOLATE);
        }
    }
    if (!ib_phase_bug_ && moves_done_ > 0 && kinds.climbers && do_down_deal_bug_up()) {
        ib_phase_bug_ = true;
        add_trace(TraceStep::PHASE, TraceStep::BUGS);
        if (board_.clear->do_clear_auto() > 0) return Step::CLEAR;
    }
    // Gift pieces and coverings are the play loop's.

    if (!ib_won_ && goals_.is_passed()) {
        ib_won_ = true;
        board_.ib_finish = true;
        goals_.il_cascades = 0;
    }
    if (ib_won_) {
        // A won level has at least one star; its bonus is the play loop's.
        goals_.il_stars = std::max<std::int64_t>(goals_.il_stars, 1);
        do_finish(WON);
        return Step::DONE;
    }
    return Step::FINISH_DOWN;
}

bool MoveDriver::do_down_deal_wind() {
    const std::vector<CellPoint> from = board_.of_get_wind_from_positions();
    const std::vector<CellPoint> to = board_.of_get_wind_to_positions(static_cast<int>(from.size()));
    for (std::size_t i = 0; i < from.size(); ++i) {
        const CellPoint& f = from[i];
        // A wind leaves its broken part behind and takes the whole piece where it lands.
        if (board_.is_on_board(f.row, f.col) && board_.cells[f.row][f.col]->wind_state == 2) {
            board_.cells[f.row][f.col]->wind_state = 1;
        }
        if (i >= to.size() || !board_.is_on_board(to[i].row, to[i].col)) continue;
        CandyCell& target = *board_.cells[to[i].row][to[i].col];
        if (target.map_state != 1) continue;
        target.wind_state = 2;
        board_.clear_records[to[i].row][to[i].col].reasons.push_back(REASON_WIND);
    }
    return !from.empty();
}

bool MoveDriver::do_down_deal_bug_up() {
    if (!board_.of_get_bug_up_failing().empty()) return false;
    bool moved = false;
    for (int r = board_.ii_rows - 1; r >= 0; --r) {
        for (int c = 0; c < board_.ii_cols; ++c) {
            if (!is_climber(*board_.cells[r][c])) continue;
            const CellPoint to = board_.of_get_bug_up_to(r, c);
            if (!board_.is_on_board(to.row, to.col)) continue;
            CandyCell::do_exchange(board_.cells[r][c], board_.cells[to.row][to.col]);
            moved = true;
        }
    }
    return moved;
}

MoveDriver::Step MoveDriver::do_finish_down() {
    if (!ib_move_counted_) {
        ib_move_counted_ = true;
        ++moves_done_;
    }
    auto_shuffles_ = 0;
    if (!board_.clear->is_have_move()) return Step::SHUFFLE;
    // The kinds of the last automatic pass: since then pieces have only moved or turned into
    // chocolate, which none of the checks below reads.
    const CandyScreen::Kinds& kinds = board_.kinds;

    if (!ib_move_checked_) {
        ib_move_checked_ = true;
        // From the second finished move on: escaped bugs, then the timer bombs count down.
        if (moves_done_ > 1) {
            if (!ib_phase_bug_ && kinds.climbers && !board_.of_get_bug_up_failing().empty()) {
                add_trace(TraceStep::PHASE, TraceStep::BUG_ESCAPE);
                do_finish(LOST, FAIL_BUG_ESCAPE);
                return Step::DONE;
            }
            bool counted = false;
            for (std::size_t r = 0; kinds.timer_bombs && r < board_.cells.size(); ++r) {
                for (CandyCell* cell : board_.cells[r]) {
                    if (cell->map_state != 1 || cell->symbol < 0 || cell->symbol > 7 || cell->tool != TOOL_TIMER_BOMB ||
                        cell->ib_timer_fresh) {
                        continue;
                    }
                    cell->bomb_timer = std::max(cell->bomb_timer - 1, 0);
                    counted = true;
                }
            }
            // The flag is read only on timer bombs, and every new timer bomb comes with it set.
            for (std::size_t r = 0; kinds.timer_bombs && r < board_.cells.size(); ++r) {
                for (CandyCell* cell : board_.cells[r]) cell->ib_timer_fresh = false;
            }
            if (counted) add_trace(TraceStep::PHASE, TraceStep::TIMERS);
        }
        // A lotus touched in this move at its last layer grows its second layer back.
        bool grew = false;
        for (std::size_t r = 0; kinds.lotus && r < board_.cells.size(); ++r) {
            for (CandyCell* cell : board_.cells[r]) {
                if (!cell->is_lotus()) continue;
                if (cell->lotus_touched == 1 && cell->stone_level == 1) {
                    cell->stone_level = 2;
                    grew = true;
                }
                cell->lotus_touched = 1;
            }
        }
        if (grew) add_trace(TraceStep::PHASE, TraceStep::LOTUS);
    }

    if (kinds.timer_bombs && !board_.of_get_bomb_timer_zero_position().empty()) {
        do_finish(LOST, FAIL_BOMB_TIMER);
    } else if (limits_.moves_total >= 1 && limits_.moves_left <= 0) {
        do_finish(LOST, FAIL_MOVES_OUT);
    } else if (limits_.time_total <= 0 || limits_.time_left > 0) {
        do_finish(PLAYING);
    } else if (goals_.is_passed()) {
        ib_won_ = true;
        goals_.il_stars = std::max<std::int64_t>(goals_.il_stars, 1);
        do_finish(WON);
    } else {
        do_finish(LOST, FAIL_TIME_OUT);
    }
    return Step::DONE;
}

MoveDriver::Step MoveDriver::do_shuffle() {
    ++auto_shuffles_;
    ++report_.shuffles;
    const std::vector<CellPoint> pairs = board_.of_get_adjust_arrays_random();
    if (pairs.size() < 2) {
        add_trace(TraceStep::SHUFFLE, 0, 0);
        do_finish(LOST, FAIL_NO_WAY);
        return Step::DONE;
    }
    int done = 0;
    for (std::size_t i = 0; i + 1 < pairs.size(); i += 2) {
        const CellPoint& a = pairs[i];
        const CellPoint& b = pairs[i + 1];
        if (!board_.is_on_board(a.row, a.col) || !board_.is_on_board(b.row, b.col)) continue;
        CandyCell::do_exchange(board_.cells[a.row][a.col], board_.cells[b.row][b.col]);
        ++done;
    }
    const bool has_move = done > 0 && board_.clear->is_have_move();
    add_trace(TraceStep::SHUFFLE, done, has_move ? 1 : 0);
    if (!has_move) {
        if (done > 0 && auto_shuffles_ < 2) return Step::SHUFFLE;
        do_finish(LOST, FAIL_NO_WAY);
        return Step::DONE;
    }
    // What the new order brings, then a pass that leads through a fall to the end of the move.
    board_.clear->do_clear_auto();
    return Step::CLEAR;
}

void MoveDriver::do_count_left_over() {
    report_.wheel_shots = static_cast<int>(board_.tool_needings2.size());
    for (const auto& line : board_.cells) {
        for (const CandyCell* cell : line) {
            if (cell->ib_covering_anchor == 1 && cell->ib_covered != 0 && cell->covering_count <= 0) ++report_.coverings_open;
            if (cell->ib_bigstone_anchor == 1 && cell->is_bigstone() && cell->bigstone_hp <= 0) ++report_.bigstones_down;
        }
    }
}
