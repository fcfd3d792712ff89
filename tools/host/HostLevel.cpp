#include "HostLevel.h"

#include <cstdio>
#include <cstdlib>

#include "HostAssets.h"
#include "HostClock.h"
#include "HostPlay.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "driver/AutoPlay.h"
#include "driver/MoveDriver.h"
#include "platform/Clock.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
// A safety bound: no level of the set needs as many taps.
constexpr int max_taps = 1000;

std::string plural(std::int64_t n, const char* one, const char* many) {
    return PF::tostring(n) + " " + (n == 1 ? one : many);
}

std::string goals_text(const CandyTarget& goals) {
    std::string out;
    for (const auto& entry : goals.targets) {
        out += " " + host_printable(entry->str_image) + " " + PF::tostring(*entry->progress) + "/" +
               PF::tostring(*entry->target);
    }
    return out;
}
}  // namespace

bool host_read_seed(const std::string& text, long long& seed) {
    if (host_read_number(text, false, 10, seed) && seed <= 4294967295LL) return true;
    std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
    return false;
}

bool host_read_level(const std::string& text, long long& level) {
    if (host_read_number(text, false, 6, level) && level >= 1) return true;
    std::fprintf(stderr, "error: level \"%s\" is not a level number from 1\n", host_printable(text).c_str());
    return false;
}

bool host_read_size(const std::string& text, plat::Extent& size) {
    constexpr long long max_side = 10000;
    const std::size_t x = text.find('x');
    long long w = 0;
    long long h = 0;
    if (x != std::string::npos && host_read_number(text.substr(0, x), false, 5, w) &&
        host_read_number(text.substr(x + 1), false, 5, h) && w >= 1 && h >= 1 && w <= max_side && h <= max_side) {
        size = {static_cast<float>(w), static_cast<float>(h)};
        return true;
    }
    std::fprintf(stderr, "error: --size needs WxH, each side a whole number from 1 to %lld, not \"%s\"\n", max_side,
                 host_printable(text).c_str());
    return false;
}

void host_level_startup() {
    if (!host_clock_given()) {
        plat::Clock::instance().set_micros(0);
        plat::Clock::instance().set_epoch(host_level_clock);
    }
    host_register_tutorial_frames();
    g->of_init_app_data();
    g->of_init_model("001");
}

LevelRun host_play_level(long long n, unsigned seed, bool moves) {
    LevelRun run;
    const std::string label = "level " + PF::tostring(n);
    const std::size_t count = g->stage != nullptr ? g->stage->stages.size() : 0;
    if (n < 1 || static_cast<unsigned long long>(n) > count) {
        run.result = label + ": not in the level set (" + plural(static_cast<std::int64_t>(count), "level", "levels") + ")";
        return run;
    }
    std::srand(seed + static_cast<unsigned>(n));
    if (g->of_start(static_cast<int>(n - 1)) != 1) {
        run.result = label + ": did not start (" + host_printable(g->stage->stages[n - 1].str_name) + ")";
        return run;
    }
    CandyScreen& board = *g->screen;
    CandyTarget& goals = *g->target;
    MoveDriver driver(board, goals, *g->radio, *g->radio_egg, *g->radio_egg_good,
                      LevelLimits{g->il_moves_total, g->il_moves_left, g->il_moves_used, g->il_time_total,
                                  g->il_time_left, g->il_time_used},
                      [](int row, int col) { return g->of_create_cell_new(row, col); });
    const bool timed = g->il_time_total > 0;
    if (moves) {
        std::printf("%s: %s, %s, goals:%s\n", label.c_str(), host_printable(g->stage->stages[n - 1].str_name).c_str(),
                    timed ? (PF::tostring(g->il_time_total) + " s").c_str()
                          : plural(g->il_moves_total, "move", "moves").c_str(),
                    goals_text(goals).c_str());
    }
    const char* stopped = nullptr;
    for (int taps = 0; driver.outcome() == MoveDriver::PLAYING; ++taps) {
        const CellPoint tap = taps < max_taps ? auto_pick_tap(driver, board) : CellPoint{};
        if (taps >= max_taps) {
            stopped = "stopped at the tap bound";
            break;
        }
        if (tap.row < 0) {
            stopped = "stopped, no tap accepted";
            break;
        }
        const MoveDriver::Report& r = driver.tap(tap.row, tap.col);
        if (r.kind == MoveDriver::Report::OVER) break;
        if (moves && r.kind == MoveDriver::Report::MOVE) {
            std::printf("  move %d: %d,%d, %lld cleared, score %lld\n", r.number, tap.row, tap.col,
                        static_cast<long long>(r.cleared), static_cast<long long>(r.score));
        } else if (moves && r.kind == MoveDriver::Report::TUTORIAL_CLOSED) {
            std::printf("  tap %d,%d closes the tutorial\n", tap.row, tap.col);
        }
    }
    const MoveDriver::Outcome outcome = driver.outcome();
    std::string result;
    if (stopped != nullptr) {
        result = stopped;
    } else if (outcome == MoveDriver::NOT_SETTLED) {
        result = "error: a move did not settle within " + PF::tostring(driver.pass_cap()) + " passes";
    } else {
        result = MoveDriver::outcome_text(outcome, driver.fail_reason());
    }
    const std::string used = timed ? PF::tostring(g->il_time_used) + " s used" : plural(g->il_moves_used, "move", "moves") + " used";
    run.result = label + ": " + result + ", " + used + ", score " + PF::tostring(goals.il_score) + ", " +
                 plural(goals.il_stars, "star", "stars") + ", goals" + goals_text(goals);
    if (outcome == MoveDriver::WON) run.result += ", next level " + std::string(g->of_open_next() == 1 ? "open" : "not opened");
    run.ended = stopped == nullptr && (outcome == MoveDriver::WON || outcome == MoveDriver::LOST);
    return run;
}
