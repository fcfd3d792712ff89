// The level scene's frames on 9 x 9 boards: the scene opened as the map opens it and run until
// play begins, outside the timed region; then each 1/60 s tick is timed on its own. Cases: idle
// ticks, a plain pair, bomb + bomb, same-colour + line, each from its tap until input unlocks,
// and a won level's bonus with 10 moves left, from the winning tap to the hand-over to the
// result. Counters: ticks a run, the median, 99th-percentile and slowest tick in microseconds,
// and the most nodes the scene held after a tick. Times are the thread's CPU time: on a shared
// machine the wall clock also counts the time other programs hold the core.
#include <benchmark/benchmark.h>

#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "driver/LevelBuildProbe.h"
#include "level/LayerGame.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "play/PanelGame.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

namespace {
double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

std::size_t count_nodes(const plat::Node* node) {
    std::size_t n = 1;
    for (const plat::Node* child : node->children()) n += count_nodes(child);
    return n;
}

// A level scene over the board's level, opened from the map and run until play begins; null
// when the level or the scene refuses.
LayerGame* open_scene(const BenchBoard& b) {
    plat::Director& d = plat::Director::instance();
    // The last run's level scene goes first, with its panels and pending steps, while the
    // manager it reads is still there; the second tick frees what its teardown let go.
    if (d.running_scene() != nullptr) {
        d.run(plat::make<plat::Scene>());
        d.tick();
        d.tick();
    }
    std::srand(1);
    // Every run starts the same board: no win streak of earlier runs brings rush treasures.
    if (g->rush_lv != nullptr) g->rush_lv->level_succ_continue_count = 0;
    if (!LevelBuildProbe::start(*g, b.text, "")) return nullptr;
    for (auto& line : g->screen->cells) {
        for (CandyCell* cell : line) {
            if (cell->tool == TOOL_SAME && b.same_colour >= 0) cell->tool_color = b.same_colour;
        }
    }
    g->str_tag = LayerStageMap::play_tag;
    plat::Scene* scene = LayerGame::createScene();
    d.run(scene);
    d.tick();
    if (scene->children().empty()) return nullptr;
    LayerGame* layer = scene->children().front()->as<LayerGame>();
    if (layer == nullptr || layer->panel_game == nullptr) return nullptr;
    for (int i = 0; i < 60 * 30 && (!layer->ib_playing || layer->panel_game->ib_busy); ++i) d.tick();
    return layer->ib_playing && !layer->panel_game->ib_busy ? layer : nullptr;
}

struct Ticks {
    std::vector<double> us;
    std::size_t peak_nodes = 0;

    // One timed tick, then the scene's node count.
    double tick() {
        plat::Director& d = plat::Director::instance();
        const double start = cpu_seconds();
        d.tick();
        const double t = cpu_seconds() - start;
        us.push_back(t * 1e6);
        if (const plat::Scene* s = d.running_scene()) peak_nodes = std::max(peak_nodes, count_nodes(s));
        return t;
    }
    void report(benchmark::State& state, std::size_t runs) {
        std::sort(us.begin(), us.end());
        auto at = [&](double q) { return us.empty() ? 0.0 : us[std::min(us.size() - 1, static_cast<std::size_t>(q * static_cast<double>(us.size())))]; };
        state.counters["ticks"] = runs > 0 ? static_cast<double>(us.size()) / static_cast<double>(runs) : 0;
        state.counters["median_us"] = at(0.5);
        state.counters["p99_us"] = at(0.99);
        state.counters["slowest_us"] = us.empty() ? 0 : us.back();
        state.counters["peak_nodes"] = static_cast<double>(peak_nodes);
    }
};

// 60 idle ticks a run, a second of play with nothing tapped.
void idle(benchmark::State& state) {
    bench_scene_set_up("level-scene-bench", true);
    LayerGame* layer = open_scene(load_bench_board("pair"));
    if (layer == nullptr) {
        state.SkipWithError("the level scene did not reach play");
        return;
    }
    Ticks ticks;
    std::size_t runs = 0;
    for (auto _ : state) {
        double total = 0;
        for (int i = 0; i < 60; ++i) total += ticks.tick();
        state.SetIterationTime(total);
        ++runs;
    }
    ticks.report(state, runs);
}

// One move from the tap until input unlocks, or with `won` until the hand-over to the result.
void move(benchmark::State& state, const std::string& name, bool won) {
    bench_scene_set_up("level-scene-bench", true);
    BenchBoard b = load_bench_board(name);
    if (b.text.empty() || b.tap.row < 0) {
        state.SkipWithError(("board " + name + " not found").c_str());
        return;
    }
    if (won) {
        // Eleven moves and a goal the tapped pair meets: 10 moves are left for the bonus.
        PF::replaceall(b.text, "[moves_total]30[moves_total]", "[moves_total]11[moves_total]");
        PF::replaceall(b.text, "[target_s7]99[target_s7]", "[target_s3]2[target_s3]");
    }
    plat::Director& d = plat::Director::instance();
    Ticks ticks;
    std::size_t runs = 0;
    for (auto _ : state) {
        LayerGame* layer = open_scene(b);
        if (layer == nullptr) {
            state.SkipWithError("the level scene did not reach play");
            return;
        }
        PanelGame& p = *layer->panel_game;
        const plat::Pt at =
            p.layer_symbol_clip->to_world(plat::Pt{(b.tap.col + 0.5f) * p.cell_width, (b.tap.row + 0.5f) * p.cell_height});
        d.touch_began(at);
        d.touch_ended(at);
        double total = 0;
        int n = 0;
        // Up to 120 s of game time.
        for (; n < 60 * 120; ++n) {
            total += ticks.tick();
            if (won ? layer->panel_finish != nullptr : !p.ib_busy) break;
        }
        state.SetIterationTime(total);
        if (n == 60 * 120) {
            state.SkipWithError("the move did not end");
            return;
        }
        if (won != p.ib_won) {
            state.SkipWithError(won ? "the tap did not win" : "the tap won");
            return;
        }
        ++runs;
    }
    ticks.report(state, runs);
}

const bool registered = [] {
    benchmark::RegisterBenchmark("level_scene/idle", idle)->UseManualTime()->Unit(benchmark::kMicrosecond);
    for (const char* name : {"pair", "bomb_bomb", "same_line"}) {
        benchmark::RegisterBenchmark((std::string("level_scene/") + name).c_str(), move, std::string(name), false)
            ->UseManualTime()
            ->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("level_scene/bonus_10_moves", move, std::string("pair"), true)
        ->UseManualTime()
        ->Unit(benchmark::kMicrosecond);
    return true;
}();

}  // namespace
