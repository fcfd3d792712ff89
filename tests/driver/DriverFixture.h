#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "board/ClearFixture.h"
#include "driver/DriverLevel.h"
#include "driver/MoveDriver.h"

// Whole moves on small boards written in the clear fixture's characters (board/ClearFixture.h),
// with new pieces from a script, so that every board after a fall is known.
namespace driver_fixture {

// Level keys for a moves level and a timed level, each with a goal no fixture reaches (colour 7
// on a board of 4 colours), so that a level goes on until its limit.
inline const std::string open_goal = "[target_s7]99[target_s7]\r\n";
inline std::string moves(int n) { return "[moves_total]" + std::to_string(n) + "[moves_total]\r\n" + open_goal; }
inline std::string seconds(int n) { return "[time_total]" + std::to_string(n) + "[time_total]\r\n" + open_goal; }

// New pieces of the listed colours, in order; once the list is used up, none, or the list
// again when it cycles.
struct Script {
    std::vector<int> colours;
    bool cycle = false;
    std::size_t next = 0;
    int calls = 0;
    CandyCell* make() {
        ++calls;
        if (cycle && next >= colours.size()) next = 0;
        if (next >= colours.size()) return nullptr;
        auto* cell = new CandyCell();
        cell->symbol = colours[next++];
        cell->tool_color = cell->symbol;
        return cell;
    }
};

// Every driver move leaves the board settled: no record holds a reason, no combination mark
// is left and every kind is in its range.
inline void expect_settled(const CandyScreen& s) {
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& x = *s.cells[r][c];
            EXPECT_TRUE(s.clear_records[r][c].reasons.empty()) << "record at " << r << "," << c;
            EXPECT_EQ(s.combine_tool[r][c], 0) << "combine tool at " << r << "," << c;
            EXPECT_EQ(s.combine_point[r][c], CellPoint{}) << "combine point at " << r << "," << c;
            EXPECT_GE(x.symbol, -1) << r << "," << c;
            EXPECT_LE(x.symbol, 13) << r << "," << c;
            if (x.symbol >= 0 && x.symbol <= 8) {
                EXPECT_GE(x.tool, 0) << r << "," << c;
                EXPECT_LE(x.tool, 12) << r << "," << c;
            }
        }
    }
}

// A level started from fixture rows, and its driver.
struct Game {
    DriverLevel level;
    std::shared_ptr<Script> script = std::make_shared<Script>();
    std::unique_ptr<MoveDriver> driver;

    // `extra` holds the level's keys beyond its board (limits, goals, ratio sections).
    Game(const std::vector<std::string>& rows, std::vector<int> colours, const std::string& extra = moves(20),
         const std::vector<std::pair<std::string, std::string>>& layers = {}, int cap = 0, int colour_count = 4) {
        script->colours = std::move(colours);
        std::srand(1);
        const bool started = level.of_start(clear_fixture::level(rows, layers, colour_count, extra), "");
        EXPECT_TRUE(started) << level.str_error;
        auto source = [s = script](int, int) { return s->make(); };
        driver = std::make_unique<MoveDriver>(level, source, cap);
    }

    CandyScreen& board() { return *level.screen; }
    CandyTarget& goals() { return *level.target; }
    CandyCell& at(int row, int col) { return *level.screen->cells[row][col]; }
    std::vector<std::string> pieces() const { return clear_fixture::pieces(*level.screen); }

    const MoveDriver::Report& tap(int row, int col) {
        const MoveDriver::Report& report = driver->tap(row, col);
        if (report.outcome != MoveDriver::NOT_SETTLED) expect_settled(*level.screen);
        return report;
    }

    // The trace of the last tap, one step a line.
    std::string trace() const {
        std::string out;
        for (const TraceStep& step : driver->trace()) out += MoveDriver::trace_text(step) + "\n";
        return out;
    }
};

}  // namespace driver_fixture
