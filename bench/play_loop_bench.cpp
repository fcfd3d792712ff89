// Whole moves on the play loop, headless: the boards of bench/boards/ (ordinary groups,
// combinations, big cascades), each started as a level under the level scene outside the timed
// region with rand() reset; the timed part is the tap and the 1/60 s ticks until the board is
// ready again. Counters: ticks, game seconds and passes a move, the median move and the heaviest
// tick. Times are the thread's CPU time: on a shared machine the wall clock also counts the time
// other programs hold the core.
// Beside them, one frame of a 9 x 9 level whose 81 pieces all fall in from above: one tick is
// timed in each iteration, from the tick after the fill to the landing; the fall is armed again
// outside the timed region.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "board/CandyScreen.h"
#include "driver/PlayRunner.h"
#include "platform/Director.h"
#include "platform/Trace.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "state/CandyManager.h"

namespace {
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void move(benchmark::State& state, const std::string& name) {
    bench_scene_set_up("play-loop-bench", true);
    const BenchBoard c = load_bench_board(name);
    if (c.text.empty() || c.tap.row < 0) {
        state.SkipWithError(("board " + name + " not found").c_str());
        return;
    }
    double ticks = 0;
    double seconds = 0;
    double passes = 0;
    double heaviest = 0;
    std::vector<double> times;
    for (auto _ : state) {
        std::srand(1);
        g->ii_app_same_bomb_type = c.same_bomb_type;
        PlayRunner runner;
        if (!runner.start_texts(c.text, "")) {
            state.SkipWithError(runner.error().c_str());
            return;
        }
        // The first move of a level played for the first time stores its progress record; the
        // write is the disk's time, not the loop's.
        g->ib_level_new = false;
        // Same-colour pieces aim at the board's own colour, not a drawn one.
        for (auto& line : g->screen->cells) {
            for (CandyCell* cell : line) {
                if (cell->tool == TOOL_SAME && c.same_colour >= 0) cell->tool_color = c.same_colour;
            }
        }
        std::srand(1);
        double last = 0;
        runner.on_tick = [&] {
            const double now = cpu_seconds();
            heaviest = std::max(heaviest, now - last);
            last = now;
        };
        const double start = cpu_seconds();
        last = start;
        const PlayRunner::Report& r = runner.tap(c.tap.row, c.tap.col);
        const double t = cpu_seconds() - start;
        state.SetIterationTime(t);
        times.push_back(t);
        runner.on_tick = nullptr;
        if (r.kind != PlayRunner::Report::MOVE) {
            state.SkipWithError("the tap was not a move");
            return;
        }
        if (r.outcome == PlayRunner::NOT_SETTLED) {
            state.SkipWithError("the move did not settle");
            return;
        }
        ticks += static_cast<double>(r.ticks);
        seconds += r.seconds;
        passes += r.passes;
    }
    std::sort(times.begin(), times.end());
    state.counters["ticks"] = benchmark::Counter(ticks, benchmark::Counter::kAvgIterations);
    state.counters["game_s"] = benchmark::Counter(seconds, benchmark::Counter::kAvgIterations);
    state.counters["passes"] = benchmark::Counter(passes, benchmark::Counter::kAvgIterations);
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2] * 1e6;
    state.counters["heaviest_tick_us"] = heaviest * 1e6;
}

// Every cell of the board emptied, its sprite gone, then the fill: 81 new pieces enter from
// above and fall.
void arm_fall(PanelGame& p) {
    CandyScreen& s = *g->screen;
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            s.cells[r][c]->symbol = SYMBOL_EMPTY;
            s.cells[r][c]->tool = TOOL_NONE;
            if (SpriteCandy*& sprite = p.candy_sprites[r][c]) {
                sprite->remove_from_parent(true);
                sprite = nullptr;
            }
        }
    }
    p.do_down_exec();
}

bool any_falling(const PanelGame& p) {
    for (const auto& line : p.candy_sprites) {
        for (const SpriteCandy* s : line) {
            if (s != nullptr && s->ib_falling) return true;
        }
    }
    return false;
}

void frame_of_falling_pieces(benchmark::State& state) {
    bench_scene_set_up("play-loop-bench", true);
    std::string map;
    for (int r = 0; r < 9; ++r) map += "111111111\r\n";
    const std::string level = "[row_count]9[row_count]\r\n[column_count]9[column_count]\r\n[color_count]5[color_count]\r\n"
                              "[moves_total]20[moves_total]\r\n[target_s7]99[target_s7]\r\n[screen]\r\n[map]\r\n" +
                              map + "[map]\r\n[screen]\r\n";
    std::srand(1);
    PlayRunner runner;
    if (!runner.start_texts(level, "")) {
        state.SkipWithError(runner.error().c_str());
        return;
    }
    PanelGame& p = *runner.panel();
    plat::Director& d = plat::Director::instance();
    // The game keeps no trace.
    plat::Trace::set_on(false);
    std::vector<double> times;
    double heaviest = 0;
    for (auto _ : state) {
        if (!any_falling(p)) {
            arm_fall(p);
            d.tick();
        }
        const double start = cpu_seconds();
        d.tick();
        const double t = cpu_seconds() - start;
        state.SetIterationTime(t);
        times.push_back(t);
        heaviest = std::max(heaviest, t);
    }
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times.empty() ? 0 : times[times.size() / 2] * 1e6;
    state.counters["heaviest_tick_us"] = heaviest * 1e6;
}

const bool registered = [] {
    for (const char* name : {"pair", "four", "group_13", "line_line", "bomb_bomb", "bomb_line", "same_line",
                             "same_bomb_2", "same_same", "fish_bomb", "fish_same", "big_same_line",
                             "big_same_bomb_2", "big_armed_bombs"}) {
        benchmark::RegisterBenchmark((std::string("move/") + name).c_str(), move, std::string(name))
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("frame/81_falling_pieces", frame_of_falling_pieces)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
