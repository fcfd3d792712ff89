// The board questions the play loop asks after every fall, at every end of a move and on every
// touch: group sizes, hint points and the tap decision. On a 9 x 9 authored level, and on a
// 20 x 20 checkerboard of single pieces, where every cell starts a flood fill of its own.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {

std::unique_ptr<CandyScreen> authored_board() {
    plat::set_log_sink([](const std::string&, const std::string&) {});
    auto& files = plat::Files::instance();
    const std::string level = files.read(files.full_path("screen/lv_009")).text;
    std::srand(1);
    auto board = std::make_unique<CandyScreen>(level, "");
    if (board->ii_rows != 9 || board->ii_cols != 9) std::abort();
    return board;
}

std::unique_ptr<CandyScreen> checkerboard() {
    std::string map;
    std::string symbols;
    for (int r = 0; r < 20; ++r) {
        map.append(20, '1');
        map += "\r\n";
        for (int c = 0; c < 20; ++c) {
            if (c > 0) symbols += ',';
            symbols += (r + c) % 2 == 0 ? '0' : '1';
        }
        symbols += "\r\n";
    }
    std::string level = "[row_count]20[row_count][column_count]20[column_count][color_count]4[color_count][screen]";
    level += "[map]\r\n" + map + "[map][symbol]\r\n" + symbols + "[symbol][screen]";
    auto board = std::make_unique<CandyScreen>(level, "");
    if (board->of_count_symbol(0) != 200) std::abort();
    return board;
}

std::unique_ptr<CandyScreen> board_for(const benchmark::State& state) {
    return state.range(0) == 0 ? authored_board() : checkerboard();
}

void BM_RegionCount(benchmark::State& state) {
    const auto board = board_for(state);
    for (auto _ : state) benchmark::DoNotOptimize(board->of_get_region_count_for_whole_screen());
}

void BM_HelpPoints(benchmark::State& state) {
    const auto board = board_for(state);
    for (auto _ : state) benchmark::DoNotOptimize(board->clear->of_get_help_points());
}

// A tap on every cell in turn.
void BM_TapDecision(benchmark::State& state) {
    const auto board = board_for(state);
    int cell = 0;
    const int cells = board->ii_rows * board->ii_cols;
    for (auto _ : state) {
        CellPoint partner;
        benchmark::DoNotOptimize(board->clear->of_get_action_2(cell / board->ii_cols, cell % board->ii_cols, partner));
        cell = (cell + 1) % cells;
    }
}

// Argument 0: the 9 x 9 level; 1: the 20 x 20 checkerboard.
BENCHMARK(BM_RegionCount)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_HelpPoints)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TapDecision)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
