#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "board/ClearFixture.h"
#include "driver/AutoPlay.h"
#include "driver/PlayRunner.h"
#include "platform/Trace.h"
#include "play/PanelFixture.h"

// Whole moves on the level scene over small boards written in the clear fixture's characters
// (board/ClearFixture.h). New pieces come from the level's new-cell queues, one list a spawner
// of the top row, so that every board after a fall is known.
namespace runner_fixture {

// Level keys for a moves level and a timed level, each with a goal no fixture reaches (colour 7
// on a board of 4 colours), so that a level goes on until its limit.
inline const std::string open_goal = "[target_s7]99[target_s7]\r\n";
inline std::string moves(int n) { return "[moves_total]" + std::to_string(n) + "[moves_total]\r\n" + open_goal; }
inline std::string seconds(int n) { return "[time_total]" + std::to_string(n) + "[time_total]\r\n" + open_goal; }

// The new-cell queues of the top row `top`: column c's spawner gives the colours of by_column[c]
// in order, then pieces of the level's ratio table.
inline std::pair<std::string, std::string> queues(int top, const std::vector<std::vector<int>>& by_column) {
    std::string text;
    for (std::size_t c = 0; c < by_column.size(); ++c) {
        if (by_column[c].empty()) continue;
        text += std::to_string(top) + "," + std::to_string(c);
        for (int colour : by_column[c]) text += "," + std::to_string(colour);
        text += "\n";
    }
    return {"new_cell_data", text};
}

// `n` new pieces for every one of `cols` columns: the k-th piece of column c has the colour
// colours[(c / columns_a_colour + k) % colours.size()]. By default a refilled row holds pairs
// side by side.
inline std::pair<std::string, std::string> cycling_queues(int top, int cols, int n,
                                                          const std::vector<int>& colours = {0, 1, 2, 3},
                                                          int columns_a_colour = 2) {
    std::vector<std::vector<int>> by_column(static_cast<std::size_t>(cols));
    for (int c = 0; c < cols; ++c) {
        for (int k = 0; k < n; ++k) {
            const auto i = static_cast<std::size_t>(c / columns_a_colour + k) % colours.size();
            by_column[static_cast<std::size_t>(c)].push_back(colours[i]);
        }
    }
    return queues(top, by_column);
}

// Spawners on every cell of the top row that never make a piece: periodic timer-bomb spawners
// whose period no level reaches.
inline std::pair<std::string, std::string> barren_spawners(int top, int cols) {
    std::string text;
    for (int c = 0; c < cols; ++c) text += std::to_string(top) + "," + std::to_string(c) + ",2,0,0,1000000,true\n";
    return {"new", text};
}

// Every move leaves the board settled: no record holds a reason, no combination mark is left
// and every kind is in its range.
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

}  // namespace runner_fixture

// A level started from fixture rows on the level scene, and its runner.
class RunnerTest : public PanelTest {
protected:
    // `extra` holds the level's keys beyond its board (limits, goals, ratio sections).
    void start(const std::vector<std::string>& rows, const std::vector<std::pair<std::string, std::string>>& layers = {},
               const std::string& extra = runner_fixture::moves(20), PlayRunner::Options options = {}) {
        std::srand(1);
        // The runner before goes first: its end takes its scene away and switches the trace off.
        runner.reset();
        runner = std::make_unique<PlayRunner>(options);
        ASSERT_TRUE(runner->start_texts(clear_fixture::level(rows, layers, 4, extra), "")) << runner->error();
    }

    const PlayRunner::Report& tap(int row, int col) {
        const PlayRunner::Report& report = runner->tap(row, col);
        // A won level goes on with its bonus; a move over its caps stops where it was.
        if (report.outcome == PlayRunner::PLAYING || report.outcome == PlayRunner::LOST) {
            runner_fixture::expect_settled(board());
        }
        return report;
    }
    // The automatic player's tap.
    const PlayRunner::Report& play() {
        const CellPoint p = auto_pick_tap(*runner, board());
        EXPECT_GE(p.row, 0) << "no tap accepted";
        return tap(p.row, p.col);
    }

    CandyScreen& board() { return *manager.screen; }
    CandyTarget& goals() { return *manager.target; }
    CandyCell& at(int row, int col) { return *manager.screen->cells[row][col]; }
    std::vector<std::string> pieces() { return clear_fixture::pieces(*manager.screen); }
    // Whether the last tap's trace holds the entry.
    static bool traced(const std::string& entry) {
        for (const auto& e : plat::Trace::entries()) {
            if (e.text == entry) return true;
        }
        return false;
    }

    std::unique_ptr<PlayRunner> runner;
};
