// The level start on the shipped level set's largest level (by text size, picked at run time):
// the two file reads and the building step (board, goals with the goals counted from the board,
// goal list, three ratio tables), then, for information, the whole start with its tracker save.
// Each reports the level and its size.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "board/CandyScreen.h"
#include "core/PF.h"
#include "driver/LevelBuildProbe.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {

struct Largest {
    int index = -1;
    std::string name;
    std::size_t bytes = 0;
    std::size_t map_bytes = 0;
    int rows = 0;
    int cols = 0;
};

// Selects set "001" in the process-wide manager and finds its largest level text.
const Largest& largest() {
    static const Largest found = [] {
        plat::set_log_sink([](const std::string&, const std::string&) {});
        g->of_init_model("001");
        Largest out;
        for (std::size_t i = 0; i < g->stage->stages.size(); ++i) {
            std::string level;
            std::string map;
            if (!LevelBuildProbe::read(*g, static_cast<std::int64_t>(i), level, map)) continue;
            if (level.size() > out.bytes) {
                out.index = static_cast<int>(i);
                out.name = g->stage->stages[i].str_name;
                out.bytes = level.size();
                out.map_bytes = map.size();
            }
        }
        if (out.index >= 0) {
            std::string level;
            std::string map;
            LevelBuildProbe::read(*g, out.index, level, map);
            CandyManager::LevelParts parts;
            if (LevelBuildProbe::build(*g, level, map, parts)) {
                out.rows = parts.screen->ii_rows;
                out.cols = parts.screen->ii_cols;
            }
        }
        return out;
    }();
    return found;
}

void label(benchmark::State& state, const Largest& level) {
    state.SetLabel(level.name + ": " + std::to_string(level.bytes) + " bytes, map file " +
                   std::to_string(level.map_bytes) + " bytes, " + std::to_string(level.rows) + " x " +
                   std::to_string(level.cols));
    state.counters["bytes"] = static_cast<double>(level.bytes);
}

void BM_ReadAndBuild(benchmark::State& state) {
    const Largest& level = largest();
    if (level.index < 0 || level.rows == 0) {
        state.SkipWithError("no level of set 001 builds");
        return;
    }
    for (auto _ : state) {
        std::srand(1);
        std::string text;
        std::string map;
        CandyManager::LevelParts parts;
        if (!LevelBuildProbe::read(*g, level.index, text, map) || !LevelBuildProbe::build(*g, text, map, parts)) {
            state.SkipWithError("the level did not build");
            return;
        }
        benchmark::DoNotOptimize(parts.screen.get());
    }
    label(state, level);
}
BENCHMARK(BM_ReadAndBuild)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// The whole start: the checks, the build, the replacement of the running level, the booster
// setup and the tracker's record, written to a temporary folder.
void BM_WholeStart(benchmark::State& state) {
    const Largest& level = largest();
    if (level.index < 0) {
        state.SkipWithError("no level of set 001 builds");
        return;
    }
    std::string folder = (std::filesystem::temp_directory_path() / "level-start-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::string previous = plat::Files::instance().writable_dir();
    plat::Files::instance().set_writable_dir(folder);
    for (auto _ : state) {
        std::srand(1);
        if (g->of_start(level.index) != 1) {
            state.SkipWithError("the level did not start");
            break;
        }
    }
    plat::Files::instance().set_writable_dir(previous);
    std::error_code ec;
    std::filesystem::remove_all(folder, ec);
    label(state, level);
}
BENCHMARK(BM_WholeStart)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace
