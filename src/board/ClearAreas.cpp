// The areas special pieces hit, shared by the combinations and the queued actions: lines,
// bombs, the bands of a bomb + line, same-colour aims and fish targets.
#include <cstdint>
#include <cstdlib>
#include <optional>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

namespace {
bool is_goods(int kind) { return kind == SYMBOL_GOODS_12 || kind == SYMBOL_GOODS_13; }

// One side of a line: from the centre outwards by (drow, dcol) until the edge of the board or
// just past a moving obstacle.
void walk_line(CandyScreen& s, const CellPoint& centre, int drow, int dcol, bool slow) {
    const std::optional<float> step = slow ? std::optional<float>(0.1f) : std::nullopt;
    for (int r = centre.row + drow, c = centre.col + dcol; s.is_on_board(r, c); r += drow, c += dcol) {
        const int kind = s.cells[r][c]->symbol;
        // A goods cell gets no mark but does not stop the line: the walk goes on to the cells
        // behind it. Goods are marked in do_clear_by_status once their ib_exit is set.
        if (is_goods(kind)) continue;
        CandyCellClear& record = s.clear_records[r][c];
        record.of_add_reason(REASON_LINE);
        record.of_set_effect_time_post(CellPoint{r, c, 0}, centre, REASON_LINE, step);
        // The obstacle is marked before the walk stops, so it takes the hit and shields what lies
        // behind. From column 2 with an obstacle in column 4, columns 3 and 4 are marked and
        // column 5 onwards is not.
        if (kind == SYMBOL_MOVE_STONE) break;
    }
}

int line(CandyScreen& s, const CellPoint& centre, bool row, bool hit_centre, bool slow) {
    // The bands of a bomb + line rely on this check: next to an edge, one of their three centres
    // falls off the board and that line is dropped whole.
    if (!s.is_on_board(centre.row, centre.col)) return 0;
    // Towards column 0 (row 0) first, then towards the far edge.
    walk_line(s, centre, row ? 0 : -1, row ? -1 : 0, slow);
    walk_line(s, centre, row ? 0 : 1, row ? 1 : 0, slow);
    if (hit_centre) s.clear_records[centre.row][centre.col].of_add_reason(REASON_LINE);
    return 1;
}
}  // namespace

// hit_centre is false where the caller has dealt with the centre itself, as do_clear_line_line
// does by combining the tapped piece first.
int CandyScreenClear::do_tool_line_row(CellPoint centre, bool hit_centre, bool slow) {
    return line(*screen, centre, true, hit_centre, slow);
}

int CandyScreenClear::do_tool_line_col(CellPoint centre, bool hit_centre, bool slow) {
    return line(*screen, centre, false, hit_centre, slow);
}

int CandyScreenClear::do_tool_bomb(CellPoint centre, bool big) {
    const int radius = big ? 3 : 2;
    const ClearReason reason = big ? REASON_BOMB_BIG : REASON_BOMB;
    // In 64 bits: a centre far off the board must not overflow the square around it.
    const std::int64_t row = centre.row;
    const std::int64_t col = centre.col;
    for (std::int64_t r = row - radius; r <= row + radius; ++r) {
        for (std::int64_t c = col - radius; c <= col + radius; ++c) {
            // The square loses its four corners and its centre: radius 2 covers 25 - 4 - 1 = 20
            // cells, radius 3 covers 49 - 4 - 1 = 44. Marking the centre is left to the caller.
            const bool corner = std::llabs(r - row) == radius && std::llabs(c - col) == radius;
            if (corner || (r == row && c == col) || !screen->is_on_board(r, c)) continue;
            CandyCellClear& record = screen->clear_records[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            // A cell another hit took already gets nothing from the bomb.
            if (!record.reasons.empty()) continue;
            record.of_add_reason(reason);
            record.of_set_effect_time_post(CellPoint{static_cast<int>(r), static_cast<int>(c), 0}, centre, reason);
        }
    }
    return 1;
}

int CandyScreenClear::do_tool_bomb_line(ToolNeeding& action) {
    const CellPoint& p = action.point;
    if (action.type == DOING_BOMB_LINE_ROWS) {
        // The centres are not hit here because do_clear_bomb_line marks the 3 x 3 square around
        // the tap, goods excepted, when it queues the bands. For a tap in row 0 the lines are rows
        // 0 and 1, as row -1 is refused.
        for (int dr : {0, -1, 1}) do_tool_line_row(CellPoint{p.row + dr, p.col, 0}, false, true);
        return 1;
    }
    if (action.type == DOING_BOMB_LINE_COLS) {
        for (int dc : {0, -1, 1}) do_tool_line_col(CellPoint{p.row, p.col + dc, 0}, false, true);
        return 1;
    }
    return 0;
}

// Only DOING_SAME and one form of DOING_SAME_BOMB mark the aims at once. The other cases turn each
// aim into an activated special, which do_clear_by_status marks in a later automatic pass.
int CandyScreenClear::do_tool_same(ToolNeeding& action) {
    switch (action.type) {
        case DOING_SAME:
        case DOING_SAME_LINE:
        case DOING_SAME_BOMB:
        case DOING_FISH_SAME: break;
        default: return 0;
    }
    for (const CellPoint& p : action.same_aims) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        CandyCell& aim = *screen->cells[p.row][p.col];
        CandyCellClear& record = screen->clear_records[p.row][p.col];
        switch (action.type) {
            case DOING_SAME:
                record.of_add_reason(REASON_SAME, action.same_color);
                break;
            case DOING_SAME_BOMB:
                // These are the values for which do_clear picks do_clear_same_bomb2, so both
                // places must agree on them.
                if (screen->ii_same_bomb_type == 3 || screen->ii_same_bomb_type == 2) {
                    aim.tool = TOOL_BOMB;
                    aim.bomb_state = screen->ii_same_bomb_type == 3 ? BOMB_FIRED : BOMB_ARMED;
                    aim.ib_activated = true;
                } else {
                    record.of_add_reason(REASON_SAME);
                }
                break;
            case DOING_SAME_LINE:
                aim.tool = std::rand() % 2 == 0 ? TOOL_LINE_ROW : TOOL_LINE_COL;
                // Activation alone makes the lines go off in turn: do_clear_by_status takes one
                // activated piece per pass, or up to 100 once ib_finish is set.
                aim.ib_activated = true;
                break;
            default:
                aim.tool = TOOL_FISH;
                // This flag escapes the limit on activated pieces. With five fish and a limit of
                // 1, the first is marked as activated and the other four through ib_fire_now, all
                // in the same pass.
                aim.ib_fire_now = true;
                aim.ib_activated = true;
                break;
        }
    }
    return 1;
}

int CandyScreenClear::do_tool_fish(ToolNeeding& action) {
    // DOING_FISH_SAME is absent because do_tool_same handles it, by turning its aims into fish.
    if (action.type != DOING_FISH && action.type != DOING_FISH_BOMB && action.type != DOING_FISH_LINE) return 0;
    for (const CellPoint& p : action.fish_points) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        CandyCellClear& record = screen->clear_records[p.row][p.col];
        record.of_add_reason(REASON_FISH);
        // The target's record carries the action type, so that the line or bomb can follow where
        // the fish lands; a plain fish leaves the field alone.
        if (action.type != DOING_FISH) record.fish_follow = action.type;
    }
    return 1;
}
