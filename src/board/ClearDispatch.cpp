// The clear dispatch: resetting the clear state between passes and moves.
#include <algorithm>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

void CandyScreenClear::do_remove_clear_and_combine_status() {
    CandyScreen& s = *screen;
    for (auto& line : s.clear_records) std::fill(line.begin(), line.end(), CandyCellClear{});
    for (auto& line : s.combine_tool) std::fill(line.begin(), line.end(), 0);
    for (auto& line : s.combine_point) std::fill(line.begin(), line.end(), CellPoint{});
}

void CandyScreenClear::do_remove_clear_status_all() {
    CandyScreen& s = *screen;
    for (auto& line : s.clear_records) std::fill(line.begin(), line.end(), CandyCellClear{});
    for (auto& line : s.combine_tool) std::fill(line.begin(), line.end(), 0);
    for (auto& line : s.cells) {
        for (CandyCell* c : line) {
            c->ib_clearable = true;
            c->ib_fire_now = false;
            c->ib_activated = false;
            c->ib_combined = false;
        }
    }
}
