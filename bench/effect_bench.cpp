// The effect player on a 9 x 9 board panel built as the level scene builds it, every cell with a
// plain piece sprite: the break effects of a whole board in one pass (81 cells of mixed
// obstacles and pieces, no delays), the calls of one combination (two bomb + line actions, six
// lines, and a same-colour action with 20 aims), and one tick while all of that flies.
// Each case runs once untimed first, so descriptions are parsed outside the timed parts.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchScene.h"
#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CandyScreen.h"
#include "board/ToolNeeding.h"
#include "driver/LevelBuildProbe.h"
#include "host/PreloadSheets.h"
#include "level/LayerGame.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "platform/ParticleBatch.h"
#include "platform/Scene.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "state/CandyManager.h"

namespace {
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The 9 x 9 board panel of a level scene, built once.
PanelGame& panel() {
    static PanelGame* built = [] {
        bench_scene_set_up("effect-bench", false);
        std::string map;
        for (int r = 0; r < 9; ++r) map += "111111111\r\n";
        const std::string level =
            "[row_count]9[row_count]\r\n[column_count]9[column_count]\r\n[color_count]5[color_count]\r\n"
            "[moves_total]20[moves_total]\r\n[screen]\r\n[map]\r\n" + map + "[map]\r\n[screen]\r\n";
        std::srand(1);
        if (!LevelBuildProbe::start(*g, level, "")) std::abort();
        plat::Scene* scene = LayerGame::createScene();
        plat::Director::instance().run(scene);
        plat::Director::instance().tick();
        LayerGame* layer = scene->children().front()->as<LayerGame>();
        PanelGame* p = layer->panel_game;
        for (int r = 0; r < 9; ++r) {
            for (int c = 0; c < 9; ++c) {
                auto* s = plat::make<SpriteCandy>();
                s->init_with_frame_name("wheel.png");
                s->set_position((c + 0.5f) * p->cell_width, (r + 0.5f) * p->cell_width);
                s->set_scale(p->piece_scale_x);
                p->layer_symbol_clip->add_child(s, 0);
                p->candy_sprites[r][c] = s;
            }
        }
        plat::Clock::instance().set_now(100);
        return p;
    }();
    return *built;
}

// Drops every effect node and recorded sound, and lets the engine free them.
void clear_effects(PanelGame& p) {
    p.particle_batch->remove_all_children();
    p.particle_batch_top->remove_all_children();
    p.layer_effect_top->remove_all_children();
    p.board_node->stop_all_actions();
    plat::Audio::instance().reset();
    plat::Director::instance().tick();
}

// One timed run of `timed` per iteration after the untimed `before`; the effects are cleared and
// the clock moved past the limiter's runs and the sound gate between iterations.
void run_timed(benchmark::State& state, const std::function<void()>& before, const std::function<void()>& timed) {
    PanelGame& p = panel();
    // One untimed run first: it reads and parses the descriptions.
    before();
    timed();
    clear_effects(p);
    double worst = 0;
    for (auto _ : state) {
        before();
        const auto start = Clock::now();
        timed();
        const double t = seconds_since(start);
        state.SetIterationTime(t);
        worst = std::max(worst, t);
        clear_effects(p);
        plat::Clock::instance().set_now(plat::Clock::instance().now() + 1);
    }
    state.counters["slowest_us"] = worst * 1e6;
}

struct Change {
    CandyCell before;
    CandyCell after;
};

// 81 changes cycling through pieces and obstacles that burst, throw and sound.
std::vector<Change> mixed_changes() {
    std::vector<Change> out;
    for (int i = 0; i < 81; ++i) {
        Change ch;
        CandyCell& b = ch.before;
        CandyCell& a = ch.after;
        a.symbol = SYMBOL_EMPTY;
        switch (i % 9) {
            case 0: b.symbol = i % 5; break;
            case 1: b.symbol = 2; b.lock_level = 2; break;
            case 2: b.symbol = 3; b.jelly = 1; break;
            case 3: b.symbol = SYMBOL_STONE; b.stone_level = 5; a.symbol = SYMBOL_STONE; a.stone_level = 2; break;
            case 4: b.symbol = SYMBOL_STONE; b.stone_level = 3; b.stone_color = 3; break;
            case 5: b.symbol = SYMBOL_CHOCOLATE; b.chocolate_level = 2; break;
            case 6: b.symbol = SYMBOL_MOVE_STONE; b.move_stone_level = 2; break;
            case 7: b.symbol = SYMBOL_STONE; b.stone_type = STONE_HARD; b.stone_level = 3; break;
            default: b.symbol = 1; b.oil_level = 2; b.tool = TOOL_LUCK; break;
        }
        out.push_back(ch);
    }
    return out;
}

void BM_BreakEffectsOfAWholeBoard(benchmark::State& state) {
    EffectGame& fx = *panel().effect_game;
    std::vector<Change> changes = mixed_changes();
    const CandyCellClear clear;
    run_timed(
        state, [&] { fx.ii_burst_count = 0; },
        [&] {
            for (int i = 0; i < 81; ++i) {
                fx.of_play_effect_clearing({i / 9, i % 9, 0}, changes[i].before, changes[i].after, clear);
            }
        });
}
BENCHMARK(BM_BreakEffectsOfAWholeBoard)->UseManualTime()->Unit(benchmark::kMicrosecond);

ToolNeeding band(ToolDoingType type) {
    ToolNeeding t(type);
    t.point = {4, 4, 0};
    return t;
}

ToolNeeding same_twenty() {
    ToolNeeding t(DOING_SAME);
    t.point = {0, 0, 0};
    t.same_color = 1;
    for (int i = 0; i < 20; ++i) {
        const CellPoint aim{1 + i / 9, i % 9, 0};
        g->screen->cells[aim.row][aim.col]->symbol = 1;
        t.same_aims.push_back(aim);
    }
    return t;
}

// One call of an action: `which` 0 the bomb + line rows, 1 the columns, 2 the same-colour one.
void BM_CombinationCall(benchmark::State& state) {
    EffectGame& fx = *panel().effect_game;
    ToolNeeding actions[] = {band(DOING_BOMB_LINE_ROWS), band(DOING_BOMB_LINE_COLS), same_twenty()};
    ToolNeeding& action = actions[state.range(0)];
    run_timed(state, [] {}, [&] { fx.of_play_tool_needing(action); });
}
BENCHMARK(BM_CombinationCall)->Arg(0)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One 1/60 s tick while the six lines and the 20 beams all fly (after every beam has started).
void BM_TickWhileItFlies(benchmark::State& state) {
    EffectGame& fx = *panel().effect_game;
    ToolNeeding rows = band(DOING_BOMB_LINE_ROWS);
    ToolNeeding cols = band(DOING_BOMB_LINE_COLS);
    ToolNeeding same = same_twenty();
    plat::Director& d = plat::Director::instance();
    run_timed(
        state,
        [&] {
            fx.of_play_tool_needing(rows);
            fx.of_play_tool_needing(cols);
            fx.of_play_tool_needing(same);
            d.tick_micros(210000);
        },
        [&] { d.tick(); });
}
BENCHMARK(BM_TickWhileItFlies)->UseManualTime()->Unit(benchmark::kMicrosecond);
}  // namespace
