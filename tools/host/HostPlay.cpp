/*
 * Turns command-line text into play options and taps, starts a level from its asset files, and
 * prints what happened to stdout, with errors on stderr. A play command reads its options, starts
 * the level, prints the header, then prints each tap after the runner has handled it, and the
 * result at the end. The printing functions take their numbers from the runner's last report and
 * from the global manager g, so they need a started level. Names and texts that come from assets
 * or arguments go through host_printable before they are printed.
 */
#include "HostPlay.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "HostAssets.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "host/BoardText.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Trace.h"
#include "state/CandyManager.h"

namespace {
// Taps further off the board than this are not positions but typing errors.
constexpr long long tap_limit = 1000000;
// Nine digits, so an accepted value fits an int and the cast in host_read_play_options loses
// nothing.
constexpr long long max_passes_limit = 100000000;

std::string plural(std::int64_t n, const char* one, const char* many) {
    return PF::tostring(n) + " " + (n == 1 ? one : many);
}

// The action code is the index into the table, so the order of the names is part of their meaning:
// a new code needs its name at the same position and the upper bound 17 raised with it. A code
// outside 0 to 17 gives "unknown".
const char* action_name(int action) {
    static const char* names[] = {"none", "normal", "line + line", "bomb + bomb", "bomb + line",
                                  "same-colour + piece", "same-colour + line", "same-colour + bomb",
                                  "same-colour + same-colour", "fish + same-colour", "fish + line", "fish + bomb",
                                  "wheel + piece", "wheel + line", "wheel + bomb", "wheel + same-colour",
                                  "wheel + fish", "wheel + wheel"};
    return action >= 0 && action <= 17 ? names[action] : "unknown";
}

// Row first, the same form that host_parse_taps reads, so a printed tap can be given back to
// --taps.
std::string tap_text(const CellPoint& p) { return PF::tostring(p.row) + "," + PF::tostring(p.col); }
}  // namespace

// The digit cap is what prevents overflow, since the loop itself has no check: the callers'
// largest cap, 10, stays far below the limit of long long. The minus sign does not count as a
// digit but leading zeros do. Empty text, a lone "-", a "+" and blanks are refused. On a bad
// character value keeps the part read so far, so "12x" returns false with 12 in it; callers must
// go by the return value.
bool host_read_number(const std::string& text, bool allow_negative, std::size_t digits, long long& value) {
    std::size_t at = 0;
    const bool negative = allow_negative && !text.empty() && text[0] == '-';
    if (negative) at = 1;
    if (text.size() == at || text.size() - at > digits) return false;
    value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        value = value * 10 + (text[at] - '0');
    }
    if (negative) value = -value;
    return true;
}

// Makes one pass over the arguments, and an option that takes a value steps i over it. A repeated
// option overwrites the earlier one. On failure options and rest may already be partly filled.
bool host_read_play_options(const std::vector<std::string>& args, PlayOptions& options,
                            std::vector<std::string>& rest) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        long long value = 0;
        if (a == "--seed") {
            // has_value is tested first, because args[i + 1] does not exist for the last argument.
            if (!has_value || !host_read_number(args[i + 1], false, 10, value) || value > 4294967295LL) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
                return false;
            }
            options.seed = static_cast<unsigned>(value);
            ++i;
        } else if (a == "--max-passes") {
            if (!has_value || !host_read_number(args[i + 1], false, 9, value) || value < 1 ||
                value > max_passes_limit) {
                std::fprintf(stderr, "error: --max-passes needs a whole number from 1 to %lld\n", max_passes_limit);
                return false;
            }
            options.max_passes = static_cast<int>(value);
            ++i;
        } else if (a == "--board") {
            options.board = true;
        } else if (a == "--trace") {
            options.trace = true;
        } else if (a.rfind("--", 0) == 0) {
            // An option unknown here is assumed to take a value, so the argument after it moves to
            // rest along with it and is not taken for the level. With "--taps 3,4 a", rest gets
            // "--taps" and "3,4", and "a" becomes the level. A command that adds an option without
            // a value has to allow for this.
            rest.push_back(a);
            if (has_value) rest.push_back(args[++i]);
        } else if (options.level_asset.empty()) {
            // The first argument that is not an option is the level; a second one is an error.
            options.level_asset = a;
        } else {
            std::fprintf(stderr, "error: unexpected argument %s\n", host_printable(a).c_str());
            return false;
        }
    }
    if (options.level_asset.empty()) {
        std::fprintf(stderr, "error: no level given\n");
        return false;
    }
    return true;
}

// Cuts the text at blanks and tabs and turns each piece into a tap: "3,4  -1,0" gives row 3,
// column 4 and then row -1, column 0. Taps are appended to the vector, so the pairs before a bad
// one stay in it, and the closing test for emptiness counts what the caller had put there too.
bool host_parse_taps(const std::string& text, std::vector<CellPoint>& taps) {
    std::string token;
    auto flush = [&]() {
        // Several blanks in a row, or blanks at either end, leave an empty token, which is not an
        // error.
        if (token.empty()) return true;
        const std::size_t comma = token.find(',');
        long long row = 0;
        long long col = 0;
        // Seven digits are needed to write 1000000, so the range test still has to refuse 1000001
        // to 9999999. Negative positions are accepted, as a tap may lie off the board. In "1,2,3"
        // the column text is "2,3", which fails on its comma.
        if (comma == std::string::npos || !host_read_number(token.substr(0, comma), true, 7, row) ||
            !host_read_number(token.substr(comma + 1), true, 7, col) || row < -tap_limit || row > tap_limit ||
            col < -tap_limit || col > tap_limit) {
            std::fprintf(stderr, "error: --taps: \"%s\" is not a row,column pair of whole numbers from -%lld to %lld\n",
                         host_printable(token).c_str(), tap_limit, tap_limit);
            return false;
        }
        taps.push_back(CellPoint{static_cast<int>(row), static_cast<int>(col), 0});
        token.clear();
        return true;
    };
    for (char c : text) {
        if (c == ' ' || c == '\t') {
            if (!flush()) return false;
        } else {
            token += c;
        }
    }
    // The last pair has no blank after it, so the loop has not stored it yet.
    if (!flush()) return false;
    if (taps.empty()) {
        std::fprintf(stderr, "error: --taps needs at least one row,column pair\n");
        return false;
    }
    return true;
}

void host_register_tutorial_frames() {
    auto& files = plat::Files::instance();
    const std::string folder = files.asset_root() + "screen";
    std::error_code error;
    std::vector<std::string> names;
    // With the error_code form, a folder that cannot be opened gives an empty walk instead of an
    // exception: no pictures are registered and no message appears.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code kind_error;
        if (!entry.is_regular_file(kind_error)) continue;
        const std::string name = entry.path().filename().string();
        if (plat::Files::is_plain_name(name)) names.push_back(name);
    }
    for (const std::string& name : names) {
        const std::string text = files.read_text(files.full_path("screen/" + name));
        // The lookup has two steps: the level text's "help" entry is itself a keyed text, and
        // "help_png_begin" is looked up in it. An empty result means the level names no picture.
        const std::string picture = PF::key_format(PF::key(text, "help"), "help_png_begin");
        if (!picture.empty()) plat::SpriteFrameCache::shared().add(picture);
    }
}

bool host_start_level(const PlayOptions& options, PlayRunner& runner) {
    std::string text;
    if (!host_read_level(options.level_asset, text)) return false;
    auto& files = plat::Files::instance();
    // For the level asset "a" this reads "a_standard1.tmx". Only a failed read stops the start;
    // with any other status map.text is handed on as it is, so a level need not have a map file.
    const plat::ReadResult map = files.read(files.full_path(options.level_asset + "_standard1.tmx"));
    if (map.status == plat::ReadStatus::failed) {
        std::fprintf(stderr, "error: map file of \"%s\" could not be read\n", host_printable(options.level_asset).c_str());
        return false;
    }
    // A refused level text is named in the manager's log line, on stderr before this one.
    std::srand(options.seed);
    // rand() is seeded directly before the start, so the draws made while the level is set up
    // already follow the seed and the same seed repeats them.
    if (!runner.start_texts(text, map.text)) {
        std::fprintf(stderr, "error: %s: %s\n", host_printable(options.level_asset).c_str(),
                     host_printable(runner.error()).c_str());
        return false;
    }
    return true;
}

void host_print_level_header(const PlayOptions& options, const PlayRunner& runner) {
    std::string limits;
    // A time limit above 0 marks a timed level; otherwise the move limit counts. host_print_tap
    // makes the same choice, and the two must agree for the header and the move lines to speak of
    // the same limit.
    if (g->il_time_total > 0) {
        limits = PF::tostring(g->il_time_total) + " s";
    } else {
        limits = plural(g->il_moves_total, "move", "moves");
    }
    // The cap is asked of the runner, not taken from options.max_passes, where 0 stands for the
    // runner's own cap and would be misleading in print.
    std::printf("level %s, seed %u, %s, at most %d passes a move (row 0 at the bottom)\n",
                host_printable(options.level_asset).c_str(), options.seed, limits.c_str(), runner.pass_cap());
    std::string goals;
    for (const auto& entry : g->target->targets) {
        goals += " " + host_printable(entry->str_image) + " " + PF::tostring(*entry->target);
    }
    std::printf("goals:%s\n", goals.empty() ? " none" : goals.c_str());
    const CandyScreen& board = runner.board();
    if (board.ib_help) std::printf("tutorial: %s\n", host_printable(board.str_help_png_begin).c_str());
}

// With 42 ticks, 0.7 seconds and phases a and b this gives "42 ticks, 0.70 s, phases: a, b". The
// phases part is left out when the list is empty.
std::string host_move_timing(const PlayRunner::Report& r) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.2f s", r.seconds);
    std::string out = plural(r.ticks, "tick", "ticks") + ", " + seconds;
    for (std::size_t i = 0; i < r.phases.size(); ++i) out += (i == 0 ? ", phases: " : ", ") + r.phases[i];
    return out;
}

// Prints the runner's most recent report, so it has to be called after each tap and before the
// next one. Ignored, refused and tutorial-closing taps return after a single line, even when the
// trace or the board was asked for; moves and boosters go on to the details.
void host_print_tap(const PlayRunner& runner, const PlayOptions& options) {
    const PlayRunner::Report& r = runner.last();
    const std::string tap = tap_text(r.tap);
    switch (r.kind) {
        case PlayRunner::Report::IGNORED:
        case PlayRunner::Report::OVER:
            std::printf("tap %s: ignored, %s\n", tap.c_str(), r.why);
            return;
        case PlayRunner::Report::REFUSED:
            std::printf("tap %s: refused, nothing to clear\n", tap.c_str());
            return;
        case PlayRunner::Report::TUTORIAL_CLOSED:
            std::printf("tap %s: closes the tutorial\n", tap.c_str());
            return;
        case PlayRunner::Report::MOVE:
        case PlayRunner::Report::BOOSTER:
            break;
    }
    const bool timed = g->il_time_total > 0;
    const std::string left = timed ? PF::tostring(r.time_left) + " s left" : plural(r.moves_left, "move", "moves") + " left";
    // The plus flag always gives the move's own score a sign, as in "+120", which sets it apart
    // from the running total after it.
    std::printf("move %d: tap %s %s, %s, %s, %lld cleared, %+lld, score %lld, %s, %s, %s\n", r.number, tap.c_str(),
                r.kind == PlayRunner::Report::BOOSTER ? "booster" : action_name(r.action),
                plural(r.passes, "pass", "passes").c_str(), plural(r.cascades, "cascade", "cascades").c_str(),
                static_cast<long long>(r.cleared), static_cast<long long>(r.move_score), static_cast<long long>(r.score),
                plural(r.stars, "star", "stars").c_str(), left.c_str(), host_move_timing(r).c_str());
    if (r.shuffles > 0) std::printf("  shuffled %s\n", plural(r.shuffles, "time", "times").c_str());
    if (r.luck_coins > 0) std::printf("  luck pieces gave %lld coins\n", static_cast<long long>(r.luck_coins));
    // The three counts share one line: as soon as one is above 0 all of them are printed, the
    // others as 0.
    if (r.wheel_shots > 0 || r.coverings_open > 0 || r.bigstones_down > 0) {
        std::printf("  %s, %s opened, %s removed\n", plural(r.wheel_shots, "wheel shot", "wheel shots").c_str(),
                    plural(r.coverings_open, "covering", "coverings").c_str(),
                    plural(r.bigstones_down, "big stone", "big stones").c_str());
    }
    if (options.trace) {
        for (const plat::Trace::Entry& e : plat::Trace::entries()) {
            // Splits microseconds into seconds and a six-digit fraction. The zero padding matters:
            // 2000045 prints as 2.000045, where an unpadded 45 would read as 2.45.
            std::printf("  %lld.%06lld %s\n", static_cast<long long>(e.micros / 1000000),
                        static_cast<long long>(e.micros % 1000000), host_printable(e.text).c_str());
        }
    }
    if (options.board) {
        std::string text = board_grids(runner.board());
        std::string indented;
        std::size_t start = 0;
        while (start < text.size()) {
            const std::size_t end = text.find('\n', start);
            // The cut includes the line break, so each line keeps its own: "ab\ncd" becomes "
            // ab\n  cd". Text that ends in a line break leaves the loop by its condition, so no
            // indent is added after the last line.
            indented += "  " + text.substr(start, end == std::string::npos ? std::string::npos : end - start + 1);
            if (end == std::string::npos) break;
            start = end + 1;
        }
        std::fputs(indented.c_str(), stdout);
    }
}

// A non-null stopped replaces the outcome's words, for a run that the command ended itself; score
// and goals are printed either way.
void host_print_result(const PlayRunner& runner, const char* stopped) {
    const char* result = stopped != nullptr ? stopped : PlayRunner::outcome_text(runner.outcome(), runner.fail_reason());
    const CandyTarget& goals = *g->target;
    std::printf("result: %s, score %lld, %s\n", result, static_cast<long long>(goals.il_score),
                plural(goals.il_stars, "star", "stars").c_str());
    for (const auto& entry : goals.targets) {
        std::printf("goal %s %lld/%lld\n", host_printable(entry->str_image).c_str(), static_cast<long long>(*entry->progress),
                    static_cast<long long>(*entry->target));
    }
}

std::uint64_t host_board_hash(const CandyScreen& board) {
    std::uint64_t hash = 14695981039346656037ULL;
    // Read as unsigned char, so that a byte of 128 or more changes just the low eight bits; a
    // signed char would be sign-extended over the upper ones. Each byte is mixed in before the
    // multiplication, the order that makes this FNV-1a, and the product wraps at 64 bits by
    // design. Changing the order or the board's text form changes all hashes kept from earlier
    // runs.
    for (unsigned char c : board.of_create_string()) {
        hash ^= c;
        hash *= 1099511628211ULL;
    }
    return hash;
}
