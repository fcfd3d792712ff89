#pragma once

// What the benchmarks that run the level scene share: the manager, a phone's screen and the
// loader's sprite sheets, set up once with log lines dropped and records in a temporary folder;
// and the boards of bench/boards/ with their bench keys.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "board/CellPoint.h"
#include "core/PF.h"
#include "host/PreloadSheets.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyManager.h"

// The manager `g` over a temporary records folder named after the benchmark, a 480 x 800 screen
// and the loader's sheets; the piece skeleton too when asked. Once per process.
inline void bench_scene_set_up(const char* name, bool with_skeleton) {
    static const bool done = [name, with_skeleton] {
        plat::set_log_sink([](const std::string&, const std::string&) {});
        std::string folder = (std::filesystem::temp_directory_path() / (std::string(name) + "-XXXXXX")).string();
        if (::mkdtemp(folder.data()) == nullptr) std::abort();
        plat::Files::instance().set_writable_dir(folder);
        plat::Files::instance().set_developer_dir(folder);
        if (g == nullptr) g = pub_game = new CandyManager();
        plat::Director::instance().configure({{480, 800}, {480, 800}, std::nullopt});
        load_preload_sheets();
        g->of_init_app_data();
        if (with_skeleton) load_symbol_skeleton(*g);
        return true;
    }();
    (void)done;
}

// A board of bench/boards/: its level text, the cell its move taps, the colour its same-colour
// pieces aim at (-1: drawn) and the application's same-colour + bomb mode.
struct BenchBoard {
    std::string text;
    CellPoint tap;
    int same_colour = -1;
    int same_bomb_type = 1;
};

inline BenchBoard load_bench_board(const std::string& name) {
    std::ifstream in(std::string(BENCH_BOARDS) + name + ".txt", std::ios::binary);
    BenchBoard b;
    b.text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const auto tap = PF::spilt(PF::key(b.text, "bench_tap"), ",");
    if (tap.size() == 2) b.tap = CellPoint{PF::read_int(tap[0]), PF::read_int(tap[1]), 0};
    if (!PF::key(b.text, "bench_same_colour").empty()) b.same_colour = PF::read_int(PF::key(b.text, "bench_same_colour"));
    if (!PF::key(b.text, "bench_same_bomb_type").empty()) {
        b.same_bomb_type = PF::read_int(PF::key(b.text, "bench_same_bomb_type"));
    }
    return b;
}
