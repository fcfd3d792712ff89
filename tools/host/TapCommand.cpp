// host tap LEVEL --taps "r,c r,c ..." [--seed N] [--frame NAME]... [--max-passes N]: loads a
// level and plays taps on it without falls: per tap the decision, the marked pass, the board
// after it, the automatic passes until the board settles, and the hint points.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "HostPlay.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "driver/PassApply.h"
#include "host/BoardText.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"

namespace {
constexpr const char* usage_text = "LEVEL --taps \"r,c r,c ...\" [--seed N] [--frame NAME]... [--max-passes N]";
// The upper bound also keeps the value within an int, to which run casts it.
constexpr long long max_passes_limit = 100000000;

int usage() {
    std::fprintf(stderr, "usage: host tap %s\n", usage_text);
    return 2;
}

std::string point(const CellPoint& p) { return "(" + PF::tostring(p.row) + "," + PF::tostring(p.col) + ")"; }

// The names stand in the order of the action numbers, 0 to 17, so a new action needs its name at
// the matching place and a wider range test.
const char* action_name(int action) {
    static const char* names[] = {"none", "normal", "line + line", "bomb + bomb", "bomb + line",
                                  "same-colour + piece", "same-colour + line", "same-colour + bomb",
                                  "same-colour + same-colour", "fish + same-colour", "fish + line", "fish + bomb",
                                  "wheel + piece", "wheel + line", "wheel + bomb", "wheel + same-colour",
                                  "wheel + fish", "wheel + wheel"};
    return action >= 0 && action <= 17 ? names[action] : "unknown";
}

// Names the piece that a group leaves behind; values outside the listed tools read as "nothing".
const char* tool_name(int tool) {
    switch (tool) {
        case TOOL_LINE_ROW: return "row line";
        case TOOL_LINE_COL: return "column line";
        case TOOL_BOMB: return "bomb";
        case TOOL_SAME: return "same-colour piece";
        case TOOL_FISH: return "fish";
        case TOOL_WHEEL: return "wheel";
        default: return "nothing";
    }
}

std::string point_list(const std::vector<CellPoint>& points) {
    std::string out;
    for (const CellPoint& p : points) out += " " + point(p);
    return out;
}

// Works like action_name with numbers 0 to 21: the position in the table is the type, and a number
// outside it gives "unknown" instead of reading past the end.
const char* doing_name(int type) {
    static const char* names[] = {"none", "row line", "column line", "line cross", "bomb", "big bomb",
                                  "bomb and line rows", "bomb and line columns", "same-colour",
                                  "same-colour lines", "same-colour bombs", "same + same", "fish", "fish with bomb",
                                  "fish with line", "same-colour fish", "wheel", "wheel with lines",
                                  "wheel with bombs", "wheel with same-colour", "wheel with fish", "wheel + wheel"};
    return type >= 0 && type <= 21 ? names[type] : "unknown";
}

// Type, place and colour are given in each case, the rest only when it says something. A stage of
// 0 and a negative same_color are left out, while same_color 0 is a real colour and is printed.
std::string action_text(const ToolNeeding& t) {
    std::string out = std::string(doing_name(t.type)) + " (" + PF::tostring(static_cast<int>(t.type)) + ") at " +
                      point(t.point) + ", colour " + PF::tostring(t.color);
    if (t.stage != 0) out += ", stage " + PF::tostring(t.stage);
    if (!t.fish_points.empty()) out += ", target" + point_list(t.fish_points);
    if (t.same_color >= 0) {
        out += ", aims at colour " + PF::tostring(t.same_color) + ": " + PF::tostring(t.same_aims.size()) + " cells";
    }
    return out;
}

// The grids of a board body, each with its title line.
std::vector<std::string> grids_of(const std::string& body) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < body.size()) {
        std::size_t next = body.find('\n', start);
        // A grid runs until the next line that starts in the first column.
        while (next != std::string::npos && next + 1 < body.size() && body[next + 1] == ' ') {
            // For "a\n 1\n 2\nb\n" the search moves on from the first line break to the third,
            // because the lines after the first two begin with a space; it stops before "b", so
            // the first grid is "a\n 1\n 2\n".
            next = body.find('\n', next + 1);
        }
        // The line break stays with its grid, so the pieces joined together give the body again. A
        // last line without one ends at the body's size.
        const std::size_t end = next == std::string::npos ? body.size() : next + 1;
        out.push_back(body.substr(start, end - start));
        start = end;
    }
    return out;
}

// The pieces, and every other grid that differs from `before`.
std::string changed_grids(const std::string& before, const std::string& after) {
    // Grids are compared as whole texts, title included, with all the old ones and not by
    // position. One changed cell therefore prints its entire grid, and a grid that is new in the
    // second body counts as changed.
    const auto old_grids = grids_of(before);
    std::string out;
    for (const std::string& grid : grids_of(after)) {
        const bool pieces = grid.rfind("pieces", 0) == 0;
        if (pieces || std::find(old_grids.begin(), old_grids.end(), grid) == old_grids.end()) out += grid;
    }
    return out;
}

std::string indent(const std::string& text) {
    std::string out;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        // Blank lines get no spaces, and each line ends in a line break even if the text did not:
        // "a\n\nb" becomes "  a\n\n  b\n".
        out += (line.empty() ? "" : "  ") + line + "\n";
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return out;
}

// Returns false when the move did not settle within the cap.
bool play_tap(CandyScreen& board, const CellPoint& tap, int cap) {
    std::printf("\n== tap %s\n", point(tap).c_str());
    // The decision comes first because it supplies the partner and the action that marking needs.
    const TapDecision d = pass_tap_decide(board, tap.row, tap.col);
    if (d.refusal != TapRefusal::none) {
        std::printf("refused: %s\n", tap_refusal_text(d.refusal));
        // A refused tap counts as handled: true lets run go on with the next one.
        return true;
    }
    // A negative partner row means that the tapped piece acts without a partner.
    std::printf("move: %s (%d), partner %s\n", action_name(d.action), static_cast<int>(d.action),
                d.partner.row < 0 ? "none" : point(d.partner).c_str());
    if (d.action == ACTION_NONE) {
        std::printf("refused: nothing to clear\n");
        return true;
    }

    // Marking fills the clear records and the queued actions that are printed below; the pass
    // itself is applied only later, by pass_apply.
    const int marked = pass_tap_mark(board, tap, d.partner, d.action);
    if (d.action == ACTION_NORMAL) {
        // The counts for a normal move come from the records and not from marked, so that the
        // group and its neighbours can be listed apart.
        std::vector<CellPoint> group_cells, splashed;
        for (int r = 0; r < board.ii_rows; ++r) {
            for (int c = 0; c < board.ii_cols; ++c) {
                const CandyCellClear& record = board.clear_records[r][c];
                // A record without reasons belongs to a cell that this move did not hit.
                if (record.reasons.empty()) continue;
                // The group's hits record a piece kind; a splash records none.
                (record.symbols.empty() ? splashed : group_cells).push_back(CellPoint{r, c, 0});
            }
        }
        std::printf("group of %d:%s\n", static_cast<int>(group_cells.size()), point_list(group_cells).c_str());
        std::printf("special left: %s\n", tool_name(board.combine_tool[tap.row][tap.col]));
        std::printf("splashed:%s\n", splashed.empty() ? " none" : point_list(splashed).c_str());
    } else {
        std::printf("marked %d cells\n", marked);
    }
    // These actions are listed but not carried out, so the board printed later lacks their effect.
    if (!board.tool_needings.empty()) {
        std::printf("queued actions (played by the board view, not here):\n");
        for (const ToolNeeding& t : board.tool_needings) std::printf("  %s\n", action_text(t).c_str());
    }
    if (board.action->type == DOING_SAME_SAME) {
        std::printf("whole-board clear (played by the board view, not here) of %d cells around %s\n",
                    static_cast<int>(board.action->aims2.size()), point(board.action->point).c_str());
    }
    std::printf("marks:\n%s", indent(marks_text(board)).c_str());
    // Taken after marking and just before the pass, so the comparison shows what pass_apply itself
    // changed. The marks are printed before it for the same reason: they describe the pass still
    // to come.
    std::string before = board_grids(board);
    pass_apply(board);
    std::string after = board_grids(board);
    std::printf("after the pass (pieces and the grids that changed):\n%s", indent(changed_grids(before, after)).c_str());

    // Starts at 1 because the tap's own pass has just been applied, so pass_settle begins with
    // that one already counted.
    int used = 1;
    // The settled board is compared with the one already printed; keeping the older text would
    // show the tap's changes a second time.
    before = after;
    // The callback prints the marks of each automatic pass under the number that pass_settle hands
    // it, while those marks are still on the board.
    const SettleResult settled = pass_settle(board, used, cap, [](const CandyScreen& b, int n) {
        std::printf("automatic pass %d marks %d cells:\n%s", n, b.of_count_clearing(), indent(marks_text(b)).c_str());
    });
    // Without automatic passes the board is the one printed above, so it is not shown again.
    if (settled.passes > 0) {
        std::printf("after the automatic passes:\n%s", indent(changed_grids(before, board_grids(board))).c_str());
    }
    if (!settled.settled) {
        std::printf("did not settle within %d passes\n", cap);
        // False makes run stop with 1: later taps would start from a board in the middle of its
        // passes.
        return false;
    }
    std::printf("settled after %d automatic pass%s\n", settled.passes, settled.passes == 1 ? "" : "es");
    const auto hints = board.clear->of_get_help_points();
    // Fewer than two points do not make a move to suggest, so an empty list and a single point
    // read the same.
    if (hints.size() < 2) {
        std::printf("hint: no move\n");
    } else {
        std::printf("hint:%s\n", point_list(hints).c_str());
    }
    return true;
}

int run(const std::vector<std::string>& args) {
    std::string level_asset;
    std::string taps_text;
    bool taps_given = false;
    unsigned seed = 1;
    // A value of -1 means that no cap was given; the accepted range starts at 1, so the two can't
    // be confused.
    long long max_passes = -1;
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // An option that ends the list fails each has_value test and falls through to the branch
        // for unexpected arguments, so args[i + 1] is read only where it exists.
        const bool has_value = i + 1 < args.size();
        long long value = 0;
        if (a == "--taps" && has_value) {
            taps_text = args[++i];
            taps_given = true;
        } else if (a == "--seed" && has_value) {
            // Ten digits are let through because the largest seed has ten; 9999999999 passes the
            // reading and is refused by the comparison, which keeps the cast to unsigned from
            // changing the value.
            if (!host_read_number(args[i + 1], false, 10, value) || value > 4294967295LL) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
                return 2;
            }
            seed = static_cast<unsigned>(value);
            ++i;
        } else if (a == "--max-passes" && has_value) {
            if (!host_read_number(args[i + 1], false, 9, value) || value < 1 || value > max_passes_limit) {
                std::fprintf(stderr, "error: --max-passes needs a whole number from 1 to %lld\n", max_passes_limit);
                return 2;
            }
            max_passes = value;
            ++i;
        } else if (a == "--frame" && has_value) {
            frames.push_back(args[++i]);
        } else if (a.rfind("--", 0) == 0 || !level_asset.empty()) {
            // Reached by unknown options and by a second plain argument, since only one level may
            // be named.
            std::fprintf(stderr, "error: unexpected argument %s\n", a.c_str());
            return usage();
        } else {
            level_asset = a;
        }
    }
    if (level_asset.empty() || !taps_given) return usage();
    std::vector<CellPoint> taps;
    // Taps are read before the level, so a mistake in them ends the run with 2 before the level or
    // its map is opened.
    if (!host_parse_taps(taps_text, taps)) return 2;

    std::string level;
    if (!host_read_level(level_asset, level)) return 1;
    auto& files = plat::Files::instance();
    const plat::ReadResult map = files.read(files.full_path(level_asset + "_standard1.tmx"));
    // Only a failed read ends the run here; with other outcomes the board is built from whatever
    // text came back.
    if (map.status == plat::ReadStatus::failed) {
        std::fprintf(stderr, "error: map file of \"%s\" could not be read\n", level_asset.c_str());
        return 1;
    }

    // The named frames go into the shared cache before the board exists, so they are there for
    // lookups made while it is built.
    for (const std::string& name : frames) plat::SpriteFrameCache::shared().add(name);
    // Seeded before the board is built, so that rand draws made during the load follow the seed as
    // well as those made in play; the same seed and taps can then repeat a run.
    std::srand(seed);
    CandyScreen board(level, map.text);
    // The constructor reports a level it can't load through this text, so it must be tested before
    // the board is used.
    if (!board.str_load_error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", level_asset.c_str(), board.str_load_error.c_str());
        return 1;
    }
    // The default cap is worked out from the board, which is why it is chosen only now and not
    // while the options are read.
    const int cap = max_passes > 0 ? static_cast<int>(max_passes) : pass_cap(board);
    std::printf("level %s, seed %u, at most %d passes a tap (row 0 at the bottom)\n", level_asset.c_str(), seed, cap);
    std::fputs(board_text(board, level).c_str(), stdout);
    for (const CellPoint& tap : taps) {
        // All taps share one board, so each starts from what the one before left. The first that
        // does not settle ends the run and the rest are not played.
        if (!play_tap(board, tap, cap)) return 1;
    }
    return 0;
}

HostCommand::Registration registration({"tap", usage_text, run});
}  // namespace
