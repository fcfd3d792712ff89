// Applying a queued special-piece action once the board view has played its effect.
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

int CandyScreenClear::do_need_tool_clearing(ToolNeeding& action) {
    if (action.type == DOING_NONE) return 0;
    switch (action.type) {
        case DOING_LINE_ROW: do_tool_line_row(action.point, !action.ib_skip_center, false); break;
        case DOING_LINE_COL: do_tool_line_col(action.point, !action.ib_skip_center, false); break;
        case DOING_BOMB: do_tool_bomb(action.point, false); break;
        case DOING_BOMB_BIG: do_tool_bomb(action.point, true); break;
        default: break;
    }
    // Each step leaves other types alone. A line cross, the same + same clear and the wheel
    // shots mark nothing here.
    do_tool_same(action);
    do_tool_fish(action);
    do_tool_bomb_line(action);
    do_exp_around();
    return 1;
}

int CandyScreenClear::do_need_tool_ending(ToolNeeding& /*action*/) { return 1; }
