// The clear dispatch: what each move marks, the combination of two specials, a booster's hit
// on one cell, and the resets between passes and moves. Nothing here draws or waits: the board
// view applies the records afterwards and plays the queued actions one by one.
#include <algorithm>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

namespace {
// The side of `of` on which `other` lies, in the codes of CandyCell::wheel_direction: 1 right,
// 2 below, 3 left, 4 above; -1 when it is not a neighbour.
int side(const CellPoint& of, const CellPoint& other) {
    if (other.col == of.col && other.row == of.row + 1) return 4;
    if (other.col == of.col && other.row == of.row - 1) return 2;
    if (other.row == of.row && other.col == of.col - 1) return 3;
    if (other.row == of.row && other.col == of.col + 1) return 1;
    return -1;
}
}  // namespace

// ---- Helpers of the routines.

namespace {
struct Dispatch {
    CandyScreen& s;

    CandyCell& cell(const CellPoint& p) const { return *s.cells[p.row][p.col]; }
    CandyCellClear& record(const CellPoint& p) const { return s.clear_records[p.row][p.col]; }
    bool on_board(const CellPoint& a, const CellPoint& b) const {
        return s.is_on_board(a.row, a.col) && s.is_on_board(b.row, b.col);
    }
    // A piece used up in a combination, hit once.
    void combine(const CellPoint& p) const {
        cell(p).ib_combined = true;
        record(p).of_add_reason(REASON_NORMAL);
    }
    // Every cell holding a piece of colour c, in scan order, whatever else it carries.
    std::vector<CellPoint> aims(int c) const {
        std::vector<CellPoint> out;
        for (int r = 0; r < s.ii_rows; ++r) {
            for (int col = 0; col < s.ii_cols; ++col) {
                if (s.cells[r][col]->symbol == c) out.push_back(CellPoint{r, col, 0});
            }
        }
        return out;
    }
    void queue(ToolDoingType type, const CellPoint& at, int colour, int stage = 0) const {
        ToolNeeding t(type);
        t.point = at;
        t.color = colour;
        t.stage = stage;
        s.tool_needings.push_back(std::move(t));
    }
    // A same-colour action at `at` on every piece of colour c.
    void queue_same(ToolDoingType type, const CellPoint& at, int c) const {
        ToolNeeding t(type);
        t.point = at;
        t.color = c;
        t.same_color = c;
        t.same_aims = aims(c);
        s.tool_needings.push_back(std::move(t));
    }
};
}  // namespace

int CandyScreenClear::do_clear(CellPoint first, CellPoint second, ClearAction action) {
    if (action == ACTION_NONE || !screen->is_on_board(first.row, first.col)) return 0;
    move_points.push_back(first);
    move_points.push_back(second);
    screen->tool_needings.clear();
    screen->tool_needings2.clear();
    do_remove_clear_status_all();

    switch (action) {
        case ACTION_NORMAL: do_clear_normal_2(first, second, action); break;
        case ACTION_LINE_LINE: do_clear_line_line(second, first); break;
        case ACTION_BOMB_BOMB: do_clear_bomb_bomb(first, second); break;
        case ACTION_BOMB_LINE: do_clear_bomb_line(second, first); break;
        case ACTION_SAME: do_clear_same(first, second); break;
        case ACTION_SAME_LINE: do_clear_same_line(first, second); break;
        case ACTION_SAME_BOMB:
            if (screen->ii_same_bomb_type == 2 || screen->ii_same_bomb_type == 3) {
                do_clear_same_bomb2(first, second);
            } else {
                do_clear_same_bomb(first, second);
            }
            break;
        case ACTION_SAME_SAME: do_clear_same_same(first, second); break;
        case ACTION_FISH_SAME: do_clear_fish_same(first, second); break;
        case ACTION_FISH_LINE: do_clear_fish_line(second, first); break;
        case ACTION_FISH_BOMB: do_clear_fish_bomb(second, first); break;
        case ACTION_WHEEL:
        case ACTION_WHEEL_LINE:
        case ACTION_WHEEL_BOMB:
        case ACTION_WHEEL_SAME:
        case ACTION_WHEEL_FISH: do_clear_wheel_pub(first, second, action); break;
        case ACTION_WHEEL_WHEEL: do_clear_wheel_wheel(first, second); break;
        // A code no decision makes, negative ones included.
        default: return 0;
    }
    do_exp_around();
    return marked_count_;
}

int CandyScreenClear::do_clear_line_line(CellPoint partner, CellPoint tapped) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    d.combine(tapped);
    d.combine(partner);
    screen->combine_point[partner.row][partner.col] = tapped;
    do_tool_line_row(tapped, false, false);
    do_tool_line_col(tapped, false, false);
    // The cross is marked already; the queued action plays its effect.
    d.queue(DOING_LINE_CROSS, tapped, d.cell(tapped).symbol);
    return 1;
}

int CandyScreenClear::do_clear_bomb_bomb(CellPoint tapped, CellPoint partner) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    screen->combine_point[partner.row][partner.col] = tapped;
    // Not combined: each fires as a big bomb when the board view clears it.
    for (const CellPoint& p : {tapped, partner}) {
        d.cell(p).bomb_state = BOMB_BIG_ARMED;
        d.record(p).of_add_reason(REASON_NORMAL);
    }
    return 1;
}

int CandyScreenClear::do_clear_bomb_line(CellPoint partner, CellPoint tapped) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    // The bands take the line's colour.
    const int colour = d.cell(tapped).tool == TOOL_BOMB ? d.cell(partner).symbol : d.cell(tapped).symbol;
    for (const CellPoint& p : {tapped, partner}) {
        d.cell(p).ib_combined = true;
        d.cell(p).tool = TOOL_NONE;
    }
    screen->combine_point[partner.row][partner.col] = tapped;
    for (int r = tapped.row - 1; r <= tapped.row + 1; ++r) {
        for (int c = tapped.col - 1; c <= tapped.col + 1; ++c) {
            if (!screen->is_on_board(r, c)) continue;
            const int kind = screen->cells[r][c]->symbol;
            if (kind == SYMBOL_GOODS_12 || kind == SYMBOL_GOODS_13) continue;
            screen->clear_records[r][c].of_add_reason(REASON_NORMAL);
        }
    }
    d.queue(DOING_BOMB_LINE_ROWS, tapped, colour, 2);
    d.queue(DOING_BOMB_LINE_COLS, tapped, colour, 2);
    return 1;
}

int CandyScreenClear::do_clear_same(CellPoint tapped, CellPoint partner) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    d.combine(tapped);
    d.combine(partner);
    const CellPoint same = d.cell(partner).tool == TOOL_SAME ? partner : tapped;
    const CellPoint other = same == partner ? tapped : partner;
    const int colour = screen->of_get_same_tool_color(d.cell(same));
    d.cell(other).symbol = colour;
    d.queue_same(DOING_SAME, same, colour);
    return 1;
}

namespace {
// Same-colour + line, same-colour + bomb (second form) and fish + same-colour: the other piece
// takes the same-colour piece's colour and becomes one of the aims.
int same_with(CandyScreenClear& rules, CellPoint tapped, CellPoint partner, ToolDoingType type) {
    CandyScreen& s = *rules.screen;
    const Dispatch d{s};
    if (!d.on_board(tapped, partner)) return 0;
    const CellPoint same = d.cell(partner).tool == TOOL_SAME ? partner : tapped;
    const CellPoint other = same == partner ? tapped : partner;
    const int colour = s.of_get_same_tool_color(d.cell(same));
    d.cell(other).symbol = colour;
    s.combine_point[tapped.row][tapped.col] = same;
    s.combine_point[partner.row][partner.col] = same;
    d.combine(same);
    d.queue_same(type, same, colour);
    return 1;
}
}  // namespace

int CandyScreenClear::do_clear_same_line(CellPoint tapped, CellPoint partner) {
    return same_with(*this, tapped, partner, DOING_SAME_LINE);
}

int CandyScreenClear::do_clear_same_bomb2(CellPoint tapped, CellPoint partner) {
    return same_with(*this, tapped, partner, DOING_SAME_BOMB);
}

int CandyScreenClear::do_clear_fish_same(CellPoint tapped, CellPoint partner) {
    return same_with(*this, tapped, partner, DOING_FISH_SAME);
}

int CandyScreenClear::do_clear_same_bomb(CellPoint tapped, CellPoint partner) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    const CellPoint same = d.cell(partner).tool == TOOL_SAME ? partner : tapped;
    const CellPoint bomb = same == partner ? tapped : partner;
    const int colour = d.cell(bomb).symbol;
    d.combine(same);
    // The bomb becomes a second same-colour piece that fires in a later automatic pass; its
    // face keeps the bomb's colour.
    CandyCell& b = d.cell(bomb);
    b.symbol = SYMBOL_COLORLESS;
    b.tool = TOOL_SAME;
    b.ib_clearable = false;
    b.ib_activated = true;
    screen->combine_point[tapped.row][tapped.col] = same;
    screen->combine_point[partner.row][partner.col] = same;
    d.queue_same(DOING_SAME_BOMB, same, colour);
    return 1;
}

int CandyScreenClear::do_clear_same_same(CellPoint tapped, CellPoint partner) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    for (const CellPoint& p : {tapped, partner}) {
        d.cell(p).ib_combined = true;
        d.record(p).of_add_reason(REASON_SAME_SAME);
    }
    ToolNeeding& all = *screen->action;
    all.type = DOING_SAME_SAME;
    all.point = partner;
    all.point2 = tapped;
    all.point3 = partner;
    all.aims2.clear();
    // Column by column: the board view clears them in rings around the partner.
    for (int c = 0; c < screen->ii_cols; ++c) {
        for (int r = 0; r < screen->ii_rows; ++r) {
            const CellPoint p{r, c, 0};
            if ((r == tapped.row && c == tapped.col) || (r == partner.row && c == partner.col)) continue;
            if (d.cell(p).can_clear_by_same_same()) all.aims2.push_back(p);
        }
    }
    return 1;
}

namespace {
// Fish + line and fish + bomb: the fish flies to one target and leaves its follow-up there,
// and a bomb goes off where the two met.
int fish_with(CandyScreenClear& rules, CellPoint partner, CellPoint tapped, ToolDoingType type) {
    CandyScreen& s = *rules.screen;
    const Dispatch d{s};
    if (!d.on_board(tapped, partner)) return 0;
    d.combine(tapped);
    d.combine(partner);
    const int fish = d.cell(tapped).tool == TOOL_FISH ? d.cell(tapped).symbol : d.cell(partner).symbol;
    s.combine_point[partner.row][partner.col] = tapped;
    ToolNeeding t(type);
    t.point = tapped;
    t.color = fish;
    t.fish_color = fish;
    t.fish_points = s.of_get_fish_positions(partner, tapped, 1, type);
    s.tool_needings.push_back(std::move(t));
    d.queue(DOING_BOMB, tapped, fish);
    return 1;
}
}  // namespace

int CandyScreenClear::do_clear_fish_line(CellPoint partner, CellPoint tapped) {
    return fish_with(*this, partner, tapped, DOING_FISH_LINE);
}

int CandyScreenClear::do_clear_fish_bomb(CellPoint partner, CellPoint tapped) {
    return fish_with(*this, partner, tapped, DOING_FISH_BOMB);
}

int CandyScreenClear::do_clear_wheel_pub(CellPoint tapped, CellPoint partner, ClearAction action) {
    const Dispatch d{*screen};
    int payload = 0;
    switch (action) {
        case ACTION_WHEEL: payload = 0; break;
        case ACTION_WHEEL_LINE: payload = 1; break;
        case ACTION_WHEEL_BOMB: payload = 4; break;
        case ACTION_WHEEL_SAME: payload = 2; break;
        case ACTION_WHEEL_FISH: payload = 5; break;
        default: return 0;
    }
    if (!d.on_board(tapped, partner)) return 0;
    // Not combined: the partner fires its own action too when it is cleared.
    d.record(tapped).of_add_reason(REASON_NORMAL);
    d.record(partner).of_add_reason(REASON_NORMAL);
    const CellPoint wheel = d.cell(partner).tool == TOOL_WHEEL ? partner : tapped;
    const CellPoint other = wheel == partner ? tapped : partner;
    screen->combine_point[tapped.row][tapped.col] = wheel;
    screen->combine_point[partner.row][partner.col] = wheel;
    CandyCell& w = d.cell(wheel);
    w.wheel_payload = payload;
    w.wheel_direction = side(wheel, other);
    if (action == ACTION_WHEEL) d.queue(DOING_BOMB, partner, 0);
    return 1;
}

int CandyScreenClear::do_clear_wheel(CellPoint tapped, CellPoint partner) {
    return do_clear_wheel_pub(tapped, partner, ACTION_WHEEL);
}

int CandyScreenClear::do_clear_wheel_line(CellPoint tapped, CellPoint partner) {
    return do_clear_wheel_pub(tapped, partner, ACTION_WHEEL_LINE);
}

int CandyScreenClear::do_clear_wheel_bomb(CellPoint tapped, CellPoint partner) {
    return do_clear_wheel_pub(tapped, partner, ACTION_WHEEL_BOMB);
}

int CandyScreenClear::do_clear_wheel_same(CellPoint tapped, CellPoint partner) {
    return do_clear_wheel_pub(tapped, partner, ACTION_WHEEL_SAME);
}

int CandyScreenClear::do_clear_wheel_fish(CellPoint tapped, CellPoint partner) {
    return do_clear_wheel_pub(tapped, partner, ACTION_WHEEL_FISH);
}

int CandyScreenClear::do_clear_wheel_wheel(CellPoint tapped, CellPoint partner) {
    const Dispatch d{*screen};
    if (!d.on_board(tapped, partner)) return 0;
    d.record(tapped).of_add_reason(REASON_NORMAL);
    d.record(partner).of_add_reason(REASON_NORMAL);
    screen->combine_point[partner.row][partner.col] = tapped;
    d.cell(tapped).wheel_payload = 3;
    d.cell(tapped).wheel_direction = side(tapped, partner);
    d.cell(partner).wheel_payload = 3;
    d.cell(partner).wheel_direction = side(partner, tapped);
    return 1;
}

int CandyScreenClear::do_clear_wind() {
    for (auto& line : screen->cells) {
        for (CandyCell* c : line) {
            if (c->wind_state == 1) c->wind_state = 0;
        }
    }
    return 1;
}

void CandyScreenClear::do_clear_cell_by_magic(int row, int col, bool special_hit) {
    if (!screen->is_on_board(row, col)) return;
    const CandyCell& c = *screen->cells[row][col];
    if (c.map_state != 1 || c.wind_state > 0 || c.symbol == SYMBOL_GOODS_12 || c.symbol == SYMBOL_GOODS_13) return;
    screen->clear_records[row][col].of_add_reason(special_hit && c.is_stone_20_23() ? REASON_SPECIAL_HIT
                                                                                    : REASON_NORMAL);
}

void CandyScreenClear::do_remove_clear_and_combine_status() {
    CandyScreen& s = *screen;
    // Records keep the room of their lists, so that marking them again allocates nothing.
    for (auto& line : s.clear_records) {
        for (CandyCellClear& record : line) record.of_reset();
    }
    for (auto& line : s.combine_tool) std::fill(line.begin(), line.end(), 0);
    for (auto& line : s.combine_point) std::fill(line.begin(), line.end(), CellPoint{});
}

void CandyScreenClear::do_remove_clear_status_all() {
    CandyScreen& s = *screen;
    for (auto& line : s.clear_records) {
        for (CandyCellClear& record : line) record.of_reset();
    }
    for (auto& line : s.combine_tool) std::fill(line.begin(), line.end(), 0);
    // The reset visits every cell: it notes on the way the two kinds the move's start asks for.
    bool held = false;
    bool periodic = false;
    for (auto& line : s.cells) {
        for (CandyCell* c : line) {
            c->ib_clearable = true;
            c->ib_fire_now = false;
            c->ib_activated = false;
            c->ib_combined = false;
            held |= c->wind_state == 1;
            periodic |= c->map_state == 1 && c->ib_new && c->ib_new_periodic;
        }
    }
    s.kinds.wind_held = held;
    s.kinds.periodic_spawners = periodic;
}
