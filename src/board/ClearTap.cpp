// The tap decision: what a tap on one cell does, which special it combines with, and the plain
// clear of a group with the special a large group leaves.
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/TapFill.h"

namespace {
// A tap is handled in two steps that fill the same group from the tapped cell: of_get_action_2
// decides what the tap means, and do_clear_normal_2 carries out the plain case. The decision
// writes nothing to the board's records; it returns an action and may set the partner cell. The
// clear then marks the group's cells and sets the special to be left behind. Specials are paired
// through one table, which the swap decision also uses.
bool in(int value, int low, int high) { return value >= low && value <= high; }

// A row line and a column line combine alike.
int as_line(int tool) { return tool == TOOL_LINE_COL ? TOOL_LINE_ROW : tool; }

// The special a group of n pieces leaves on the tapped cell; 0 below five.
int tool_for_group(int n) {
    // The larger bound has to be tested first: 14 pieces also pass the test for 9, so in the other
    // order no group would ever give a wheel.
    if (n >= 13) return TOOL_WHEEL;
    if (n >= 9) return TOOL_SAME;
    switch (n) {
        case 5: return TOOL_LINE_ROW;
        case 6: return TOOL_LINE_COL;
        case 7: return TOOL_BOMB;
        case 8: return TOOL_FISH;
        default: return TOOL_NONE;
    }
}
}  // namespace

const CandyScreenClear::Combination CandyScreenClear::combinations[14] = {
    {TOOL_LINE_ROW, TOOL_LINE_ROW, ACTION_LINE_LINE},
    {TOOL_BOMB, TOOL_BOMB, ACTION_BOMB_BOMB},
    {TOOL_SAME, TOOL_SAME, ACTION_SAME_SAME},
    {TOOL_BOMB, TOOL_LINE_ROW, ACTION_BOMB_LINE},
    {TOOL_SAME, TOOL_LINE_ROW, ACTION_SAME_LINE},
    {TOOL_SAME, TOOL_BOMB, ACTION_SAME_BOMB},
    {TOOL_FISH, TOOL_LINE_ROW, ACTION_FISH_LINE},
    {TOOL_FISH, TOOL_BOMB, ACTION_FISH_BOMB},
    {TOOL_FISH, TOOL_SAME, ACTION_FISH_SAME},
    {TOOL_WHEEL, TOOL_LINE_ROW, ACTION_WHEEL_LINE},
    {TOOL_WHEEL, TOOL_BOMB, ACTION_WHEEL_BOMB},
    {TOOL_WHEEL, TOOL_SAME, ACTION_WHEEL_SAME},
    {TOOL_WHEEL, TOOL_FISH, ACTION_WHEEL_FISH},
    {TOOL_WHEEL, TOOL_WHEEL, ACTION_WHEEL_WHEEL},
};

ClearAction CandyScreenClear::of_get_combination(int tool_a, int tool_b) {
    const int a = as_line(tool_a);
    const int b = as_line(tool_b);
    for (const Combination& row : combinations) {
        // Each pair stands in the table once, so both orders are tried.
        if ((row.one == a && row.other == b) || (row.one == b && row.other == a)) return row.action;
    }
    // Two fish have no row, nor does a missing partner passed as -1, so both end here.
    return ACTION_NORMAL;
}

int CandyScreenClear::of_get_tool_around_max(int row, int col, CellPoint& partner) const {
    if (!screen->is_on_board(row, col)) return -1;
    const CellPoint candidates[] = {{row + 1, col, 0}, {row - 1, col, 0}, {row, col + 1, 0}, {row, col - 1, 0}};
    int best = -1;
    const CellPoint* kept = nullptr;
    for (const CellPoint& p : candidates) {
        if (!screen->is_on_board(p.row, p.col)) continue;
        const CandyCell& c = *screen->cells[p.row][p.col];
        const int tool = c.of_get_tool();
        if (!c.can_click() || !in(tool, 1, 7)) continue;
        // A fish ranks below every other special.
        const int strength = tool == TOOL_FISH ? 0 : tool;
        // Strictly greater, so of two equal specials the earlier in the candidate list wins. With
        // a fish below and a bomb above, 0 beats -1 first, then the bomb's number beats 0.
        if (strength > best) {
            best = strength;
            kept = &p;
        }
    }
    if (kept == nullptr) return -1;
    partner = *kept;
    // Only a fish scores 0, so 0 turns back into its tool number.
    return best == 0 ? TOOL_FISH : best;
}

ClearAction CandyScreenClear::of_get_action_2(int row, int col, CellPoint& partner) const {
    if (!screen->is_on_board(row, col)) return ACTION_NONE;
    const int v = tap_colour(*screen->cells[row][col]);
    if (!in(v, 0, 8)) return ACTION_NONE;
    TapFill& group = screen->of_tap_fill();
    const int n = group.fill(row, col);
    if (v != 8) return n >= 2 ? ACTION_NORMAL : ACTION_NONE;
    if (n == 1) return ACTION_NORMAL;
    // The partner is written only on this path, and stays as the caller left it when no neighbour
    // qualifies.
    const int other = of_get_tool_around_max(row, col, partner);
    return of_get_combination(screen->cells[row][col]->of_get_tool(), other);
}

int CandyScreenClear::do_clear_normal_2(CellPoint point, CellPoint /*second*/, ClearAction action) {
    if (action != ACTION_NORMAL || !screen->is_on_board(point.row, point.col)) return 0;
    if (!in(tap_colour(*screen->cells[point.row][point.col]), 0, 8)) return 0;
    TapFill& group = screen->of_tap_fill();
    const int n = group.fill(point.row, point.col);
    for (int i = 0; i < n; ++i) {
        const CellPoint p = group.at(i);
        screen->clear_records[p.row][p.col].of_add_reason(REASON_NORMAL, screen->cells[p.row][p.col]->symbol);
        // The bound matches the smallest group tool_for_group rewards, so change both together.
        if (n >= 5) screen->combine_point[p.row][p.col] = point;
    }
    // Written for small groups too, which replaces any earlier value on the tapped cell with no
    // tool.
    screen->combine_tool[point.row][point.col] = tool_for_group(n);
    return n;
}
