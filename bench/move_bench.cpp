// One whole move through the driver on 9 x 9 boards with explicit colours: ordinary groups,
// combinations and big cascades. Each iteration builds the board outside the timed region,
// resets rand() and plays the same tap; only the move is timed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "board/CandyScreen.h"
#include "core/PF.h"
#include "driver/DriverLevel.h"
#include "driver/MoveDriver.h"

namespace {

// A same_colour of -1 means the board file names none, and move() then leaves each same-colour
// piece the colour it got at the level start.
struct BoardCase {
    std::string text;
    CellPoint tap;
    int same_colour = -1;
    int same_bomb_type = 1;
};

BoardCase load_case(const std::string& name) {
    // The folder macro and the name are joined with nothing between them, so BENCH_BOARDS must end
    // in a separator. A file that does not open leaves the text empty, which move() reports as not
    // found.
    std::ifstream in(std::string(BENCH_BOARDS) + name + ".txt", std::ios::binary);
    BoardCase c;
    c.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto tap = PF::spilt(PF::key(c.text, "bench_tap"), ",");
    // "4,3" becomes row 4, column 3; with any other number of parts the tap keeps its default.
    if (tap.size() == 2) c.tap = CellPoint{PF::read_int(tap[0]), PF::read_int(tap[1]), 0};
    // The key is tested for presence first, so a board without it keeps the default instead of a
    // number read from empty text.
    if (!PF::key(c.text, "bench_same_colour").empty()) c.same_colour = PF::read_int(PF::key(c.text, "bench_same_colour"));
    if (!PF::key(c.text, "bench_same_bomb_type").empty()) {
        c.same_bomb_type = PF::read_int(PF::key(c.text, "bench_same_bomb_type"));
    }
    return c;
}

void move(benchmark::State& state, const std::string& name) {
    const BoardCase c = load_case(name);
    if (c.text.empty() || c.tap.row < 0) {
        state.SkipWithError(("board " + name + " not found").c_str());
        return;
    }
    double passes = 0;
    double cleared = 0;
    for (auto _ : state) {
        // Seeded before the level is built, so rand() draws in the build and then in the move
        // repeat from one iteration to the next.
        std::srand(1);
        DriverLevel level;
        if (!level.of_start(c.text, "", c.same_bomb_type)) {
            state.SkipWithError(level.str_error.c_str());
            return;
        }
        // Same-colour pieces aim at the board's own colour, not a drawn one.
        for (auto& line : level.screen->cells) {
            for (CandyCell* cell : line) {
                if (cell->tool == TOOL_SAME && c.same_colour >= 0) cell->tool_color = c.same_colour;
            }
        }
        MoveDriver driver(level);
        const auto start = std::chrono::steady_clock::now();
        const MoveDriver::Report& r = driver.tap(c.tap.row, c.tap.col);
        const auto end = std::chrono::steady_clock::now();
        // With UseManualTime this value is the iteration's time, so building the level and the
        // checks below cost nothing in the result.
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (r.kind != MoveDriver::Report::MOVE) {
            state.SkipWithError("the tap was not a move");
            return;
        }
        if (r.outcome == MoveDriver::NOT_SETTLED) {
            state.SkipWithError("the move did not settle");
            return;
        }
        passes += r.passes;
        cleared += static_cast<double>(r.cleared);
    }
    // kAvgIterations divides the sum by the iterations: three runs of 4 passes add up to 12 and
    // show as 4.
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    state.counters["cleared"] = benchmark::Counter(cleared, benchmark::Counter::kAvgIterations);
}

// Initialising this constant runs the registrations during static initialisation, as the BENCHMARK
// macro would.
const bool registered = [] {
    for (const char* name : {"pair", "four", "group_13", "line_line", "bomb_bomb", "bomb_line", "same_line",
                             "same_bomb_2", "same_same", "fish_bomb", "fish_same", "big_same_line",
                             "big_same_bomb_2", "big_armed_bombs"}) {
        // The trailing argument is stored and handed on to move(), so "move/pair" calls it with
        // "pair".
        benchmark::RegisterBenchmark((std::string("move/") + name).c_str(), move, std::string(name))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
