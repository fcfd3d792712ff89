// Whole moves on any level: the input up to its first NUL is the level text, the rest its map
// file. A level the driver starts gets up to three moves of the automatic player under the
// pass cap (a tutorial with the picture "fuzz_help.png" runs). After each move that settled,
// no clear record holds a reason, no combination mark is left and every cell's kinds are in
// range; the report agrees with the level's limits.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/CandyScreen.h"
#include "driver/AutoPlay.h"
#include "driver/DriverLevel.h"
#include "driver/MoveDriver.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"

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
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // One loaded picture, so that inputs naming it run their tutorial.
        plat::SpriteFrameCache::shared().add("fuzz_help.png");
        plat::set_log_sink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)ready;
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string level_text = input.substr(0, nul);
    const std::string map = nul == std::string::npos ? "" : input.substr(nul + 1);

    std::srand(static_cast<unsigned>(size));
    DriverLevel level;
    if (!level.of_start(level_text, map)) return 0;
    MoveDriver driver(level);
    for (int move = 0; move < 3 && driver.outcome() == MoveDriver::PLAYING; ++move) {
        const CellPoint tap = auto_pick_tap(driver, *level.screen);
        if (tap.row < 0) break;
        const MoveDriver::Report& r = driver.tap(tap.row, tap.col);
        if (r.kind == MoveDriver::Report::IGNORED || r.kind == MoveDriver::Report::REFUSED) std::abort();
        if (r.passes > driver.pass_cap()) std::abort();
        if (driver.outcome() == MoveDriver::NOT_SETTLED) break;
        if (!settled(*level.screen)) std::abort();
        if (level.il_moves_left < 0 || level.il_time_left < 0) std::abort();
    }
    return 0;
}
