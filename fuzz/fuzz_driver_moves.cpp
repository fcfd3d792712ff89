// Whole moves on any level, on the level scene: the input up to its first NUL is the level text,
// the rest its map file. A level the runner starts gets up to three moves of the automatic
// player, ticked 0.05 s at a time, under the runner's caps (a tutorial with the picture
// "fuzz_help.png" runs). After each move that settled: no clear record holds a reason, no
// combination mark is left, every cell's kinds are in range, the limits are not negative, and
// while the level plays on, the board view's invariant holds once its redraws are done.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "board/CandyScreen.h"
#include "driver/AutoPlay.h"
#include "driver/PlayRunner.h"
#include "host/PreloadSheets.h"
#include "host/ViewCheck.h"
#include "platform/Director.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"

namespace {
bool settled(const CandyScreen& s) {
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& x = *s.cells[r][c];
            if (!s.clear_records[r][c].reasons.empty() || s.combine_tool[r][c] != 0) return false;
            if (!(s.combine_point[r][c] == CellPoint{})) return false;
            if (x.symbol < -1 || x.symbol > 13) return false;
            if (x.symbol >= 0 && x.symbol <= 8 && (x.tool < 0 || x.tool > 12)) return false;
        }
    }
    return true;
}

// The manager and the loader's sheets, once; one loaded picture, so that inputs naming it run
// their tutorial.
CandyManager& manager() {
    static CandyManager* m = [] {
        const std::string& folder = fuzz_scratch("driver_moves");
        plat::Files::instance().set_writable_dir(folder);
        plat::Files::instance().set_developer_dir(folder);
        if (g == nullptr) g = pub_game = new CandyManager();
        plat::Director::instance().configure({{480, 800}, {480, 800}, std::nullopt});
        load_preload_sheets();
        load_symbol_skeleton(*g);
        g->of_init_app_data();
        plat::SpriteFrameCache::shared().add("fuzz_help.png");
        return g;
    }();
    return *m;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CandyManager& m = manager();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string level_text = input.substr(0, nul);
    const std::string map = nul == std::string::npos ? "" : input.substr(nul + 1);

    std::srand(static_cast<unsigned>(size));
    plat::Director& director = plat::Director::instance();
    director.set_frame_interval(0.05);
    {
        PlayRunner runner;
        if (runner.start_texts(level_text, map)) {
            for (int move = 0; move < 3 && runner.outcome() == PlayRunner::PLAYING; ++move) {
                const CellPoint tap = auto_pick_tap(runner, runner.board());
                if (tap.row < 0) break;
                const PlayRunner::Report& r = runner.tap(tap.row, tap.col);
                if (r.kind == PlayRunner::Report::IGNORED || r.kind == PlayRunner::Report::REFUSED) std::abort();
                if (runner.outcome() == PlayRunner::NOT_SETTLED) break;
                if (!settled(runner.board())) std::abort();
                if (m.il_moves_left < 0 || m.il_time_left < 0) std::abort();
                if (runner.outcome() != PlayRunner::PLAYING) break;
                // The redraws of the move's last pass are done 2 s after it.
                for (int i = 0; i < 40; ++i) runner.tick();
                const std::string breach = view_breach(*runner.panel());
                if (!breach.empty()) {
                    std::fprintf(stderr, "view: %s\n", breach.c_str());
                    std::abort();
                }
            }
        }
    }
    director.reset();
    director.configure({{480, 800}, {480, 800}, std::nullopt});
    return 0;
}
