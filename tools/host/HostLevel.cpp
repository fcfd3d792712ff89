/*
 * Fixes the clock and loads what a level needs, reads the seed, level and size arguments, and
 * plays single levels to a one-line result. The start-up fills the global manager g, and the rest
 * depends on it: host_open_level_asset runs the start-up itself, while host_play_level takes g as
 * it finds it and refuses each number when no level set is loaded. During a level the PlayRunner
 * drives the scene and the LevelPlayer makes the taps; score, goals and limits are then read back
 * from g, not from the player's result.
 */
#include "HostLevel.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "HostAssets.h"
#include "HostClock.h"
#include "HostPlay.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "PreloadSheets.h"
#include "driver/LevelPlayer.h"
#include "driver/PlayRunner.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "state/CandyManager.h"
#include "state/CandyMagic.h"
#include "state/CandyStage.h"

namespace {
std::string plural(std::int64_t n, const char* one, const char* many) {
    return PF::tostring(n) + " " + (n == 1 ? one : many);
}

// Each entry brings its own leading space, so callers append the text straight after "goals" or
// "goals:", and an empty list adds nothing. The counts are read through pointers at the moment of
// the call, so the same goals give different text before and after play.
std::string goals_text(const CandyTarget& goals) {
    std::string out;
    for (const auto& entry : goals.targets) {
        out += " " + host_printable(entry->str_image) + " " + PF::tostring(*entry->progress) + "/" +
               PF::tostring(*entry->target);
    }
    return out;
}
}  // namespace

// Ten digits let through values up to 9999999999, so the second test is needed: 4294967296 parses
// but is refused here. The limit is the largest 32-bit unsigned value, which lets callers narrow
// the seed to unsigned without loss.
bool host_read_seed(const std::string& text, long long& seed) {
    if (host_read_number(text, false, 10, seed) && seed <= 4294967295LL) return true;
    std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
    return false;
}

// "0" parses and is then refused by the lower bound. The upper bound here is just six digits;
// whether the level exists is checked in host_play_level, where the size of the set is known.
bool host_read_level(const std::string& text, long long& level) {
    if (host_read_number(text, false, 6, level) && level >= 1) return true;
    std::fprintf(stderr, "error: level \"%s\" is not a level number from 1\n", host_printable(text).c_str());
    return false;
}

// Splits at the first "x": "1280x720" gives 1280 and 720. A second "x" ends up in the height text
// and fails there as a non-digit. Five digits are needed to write 10000, so the bounds still have
// to turn away 10001 to 99999. size keeps its old value on failure.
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
    // The clock is set before the manager starts, so that what the start-up reads from it is the
    // same in each run.
    if (!host_clock_given()) {
        plat::Clock::instance().set_micros(0);
        plat::Clock::instance().set_epoch(host_level_clock);
    }
    host_register_tutorial_frames();
    // What the home scene's loader holds before a level scene opens.
    load_preload_sheets();
    g->of_init_app_data();
    load_symbol_skeleton(*g);
    g->of_init_model("001");
}

// The header comes last because it prints limits and goals that g holds after the level has
// started.
bool host_open_level_asset(const PlayOptions& options, PlayRunner& runner) {
    host_level_startup();
    if (!host_start_level(options, runner)) return false;
    host_print_level_header(options, runner);
    return true;
}

LevelRun host_play_level(long long n, const LevelPlay& play) {
    LevelRun run;
    const std::string label = "level " + PF::tostring(n);
    // A missing level set counts as 0 levels, so the range check below also guards each later use
    // of g->stage. n < 1 is tested first, which keeps a negative n out of the unsigned cast.
    const std::size_t count = g->stage != nullptr ? g->stage->stages.size() : 0;
    if (n < 1 || static_cast<unsigned long long>(n) > count) {
        run.result = label + ": not in the level set (" + plural(static_cast<std::int64_t>(count), "level", "levels") + ")";
        return run;
    }
    PlayRunner::Options options;
    options.switch_off_taught_booster = false;
    options.wait_for_play = false;
    PlayRunner runner(options);
    // Each level starts on the clock of the start-up, as when it is played alone: the scene's
    // praise words draw from rand() at most once in two whole seconds of the wall clock.
    plat::Director::instance().clock().set_micros(0);
    // Adding n gives neighbouring levels different random sequences, while a level's own sequence
    // does not depend on which levels ran before it: seed 1 and level 3 always seed with 4. The
    // sum is unsigned and wraps at the top of the range.
    std::srand(play.seed + static_cast<unsigned>(n));
    // Both readings are taken before the level starts, so that the time and lives spent on opening
    // it are counted in the result line.
    const std::int64_t opened = plat::Director::instance().clock().micros();
    const std::int64_t lives_before = g->magic != nullptr ? g->magic->pub_life : 0;
    if (!runner.start_level(static_cast<int>(n - 1))) {
        run.result = label + ": " + runner.error() + " (" + host_printable(g->stage->stages[n - 1].str_name) + ")";
        return run;
    }
    // A reference, not a copy: the header shows the goals as they stand at the start, and the
    // result line reads the progress, score and stars that play has left in them.
    const CandyTarget& goals = *g->target;
    const bool timed = g->il_time_total > 0;
    if (play.moves) {
        std::printf("%s: %s, %s, goals:%s\n", label.c_str(), host_printable(g->stage->stages[n - 1].str_name).c_str(),
                    timed ? (PF::tostring(g->il_time_total) + " s").c_str()
                          : plural(g->il_moves_total, "move", "moves").c_str(),
                    goals_text(goals).c_str());
    }
    LevelPlayer::Options player_options;
    player_options.continues = play.continues;
    player_options.max_seconds = play.max_seconds;
    LevelPlayer player(runner, player_options);
    if (play.moves) {
        // Reports of other kinds, such as ignored or refused taps, print nothing.
        player.on_move = [](const PlayRunner::Report& r) {
            if (r.kind == PlayRunner::Report::MOVE || r.kind == PlayRunner::Report::BOOSTER) {
                const std::string what = r.kind == PlayRunner::Report::MOVE ? "move " + PF::tostring(r.number) : "booster";
                std::printf("  %s: %d,%d, %lld cleared, score %lld, %s\n", what.c_str(), r.tap.row, r.tap.col,
                            static_cast<long long>(r.cleared), static_cast<long long>(r.score),
                            host_move_timing(r).c_str());
            } else if (r.kind == PlayRunner::Report::TUTORIAL_CLOSED) {
                std::printf("  tap %d,%d closes the tutorial\n", r.tap.row, r.tap.col);
            }
        };
        player.on_event = [](const std::string& line) { std::printf("  %s\n", line.c_str()); };
    }
    const LevelPlayer::Result played = player.play();
    std::string result;
    // Tested first, so a run that broke off is reported by its error whatever won and fail hold.
    if (!played.ended) {
        result = "error: " + played.error;
    } else if (played.won) {
        result = "won";
    } else {
        result = PlayRunner::outcome_text(PlayRunner::LOST, played.fail);
    }
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s",
                  static_cast<double>(plat::Director::instance().clock().micros() - opened) / 1e6);
    const std::string used = timed ? PF::tostring(g->il_time_used) + " s used" : plural(g->il_moves_used, "move", "moves") + " used";
    // Lives used, not lives left: a level played after others ends as when played alone.
    const std::int64_t lives = std::max<std::int64_t>(0, lives_before - (g->magic != nullptr ? g->magic->pub_life : 0));
    // Reads for example "level 3: won, 12 moves used, score 4500, 2 stars, goals a 10/10, 1 bonus
    // special, 0 lives used, 34.50 s in the scene". Lives gained during the level show as 0 used,
    // because the difference is cut off at 0.
    run.result = label + ": " + result + ", " + used + ", score " + PF::tostring(goals.il_score) + ", " +
                 plural(goals.il_stars, "star", "stars") + ", goals" + goals_text(goals) + ", " +
                 plural(played.bonus_specials, "bonus special", "bonus specials") + ", " +
                 plural(lives, "life", "lives") + " used, " + seconds + " in the scene";
    run.ended = played.ended;
    return run;
}
