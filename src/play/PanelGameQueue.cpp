// The special-piece action queue: what a cleared cell queues, and the walk that plays and
// applies the queued actions.
#include <algorithm>
#include <cstdlib>
#include <utility>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "platform/Actions.h"
#include "platform/Clock.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {

// Turns cleared special pieces into queued actions and later carries them out.
// do_clear_symbol_add_needing compares a cell before and after clearing and appends to
// screen.tool_needings, except that wheels go to tool_needings2. do_tool_need_doing walks
// tool_needings, starts the effect of each action that is due, has screen.clear apply it and then
// removes it or moves it to its second stage. Fish wait for a call after a fall, and same-colour
// actions for a call before one, when nothing but they and fish are left.
bool has_reason(const CandyCellClear& record, ClearReason reason) {
    return std::find(record.reasons.begin(), record.reasons.end(), reason) != record.reasons.end();
}

bool is_same_kind(int type) {
    return type == DOING_SAME || type == DOING_SAME_LINE || type == DOING_SAME_BOMB || type == DOING_FISH_SAME;
}

// Depends on the fish types standing together in the enum, from DOING_FISH to DOING_FISH_LINE.
bool is_fish_kind(int type) { return type >= DOING_FISH && type <= DOING_FISH_LINE; }

ToolNeeding needing_at(ToolDoingType type, int row, int col, int colour) {
    ToolNeeding out(type);
    out.point = CellPoint{row, col, 0};
    out.color = colour;
    return out;
}

}  // namespace

void PanelGame::do_clear_symbol_add_needing(const CandyCell& before, const CandyCell& after, int row, int col,
                                            const CandyCellClear& record) {
    // Cells cleared for either of these reasons queue nothing, not even the follow-up of a fish.
    if (has_reason(record, REASON_PIE_BOMB) || has_reason(record, REASON_SAME_SAME)) return;
    CandyScreen& screen = *g->screen;
    auto& queue = screen.tool_needings;
    const CellPoint here{row, col, 0};
    // Stays DOING_NONE unless the switch below finds a tool that fires, and in that case it is not
    // queued.
    ToolNeeding main = needing_at(DOING_NONE, row, col, before.symbol);
    if (has_reason(record, REASON_WIND)) main.ib_skip_center = true;

    // A piece fires only if it had a colour, its cell is now empty and it carries no ib_combined
    // mark; a tool that survives the clearing stays silent.
    if (before.symbol >= 0 && before.symbol <= 8 && after.symbol == SYMBOL_EMPTY && !before.ib_combined) {
        switch (before.tool) {
            case TOOL_LINE_ROW:
                main.type = DOING_LINE_ROW;
                break;
            case TOOL_LINE_COL:
                main.type = DOING_LINE_COL;
                break;
            case TOOL_BOMB:
                // The bombs a same-colour + bomb places carry the fired states 2 and 4.
                if (before.bomb_state == BOMB_ARMED || before.bomb_state == BOMB_FIRED) main.type = DOING_BOMB;
                if (before.bomb_state == BOMB_BIG_ARMED || before.bomb_state == BOMB_BIG_FIRED) main.type = DOING_BOMB_BIG;
                break;
            case TOOL_SAME: {
                // The colour function keeps the aim on a colour in play.
                CandyCell piece = before;
                main.type = DOING_SAME;
                main.same_color = screen.of_get_same_tool_color(piece);
                // The aims are searched for the colour chosen just above, so the two calls cannot
                // change places.
                main.same_aims = screen.of_get_same_aims(main.same_color, here, here);
                break;
            }
            case TOOL_FISH:
                main.type = DOING_FISH;
                main.fish_color = before.symbol;
                main.fish_points = screen.of_get_fish_positions(here, here, 1, DOING_FISH);
                effect_game->of_create_fish_active(main);
                break;
            case TOOL_WHEEL: {
                static constexpr ToolDoingType by_payload[] = {DOING_WHEEL,       DOING_WHEEL_LINE, DOING_WHEEL_SAME,
                                                               DOING_WHEEL_WHEEL, DOING_WHEEL_BOMB, DOING_WHEEL_FISH};
                const int payload = before.wheel_payload;
                // The payload indexes the table: 2 gives DOING_WHEEL_SAME, and a value outside 0
                // to 5 falls back to the plain wheel.
                ToolNeeding wheel =
                    needing_at(payload >= 0 && payload <= 5 ? by_payload[payload] : DOING_WHEEL, row, col, before.symbol);
                wheel.wheel_direction = before.wheel_direction;
                if (wheel.wheel_direction == -1) {
                    // No partner side: a random one, and a bomb at the wheel's own cell.
                    if (std::rand() % 2 == 1) {
                        // The last three rows differ from the rest: with 9 rows, rows 6 to 8 get 4
                        // and rows 0 to 5 get 2. Columns are split the same way below.
                        wheel.wheel_direction = row > screen.ii_rows - 4 ? 4 : 2;
                    } else {
                        wheel.wheel_direction = col > screen.ii_cols - 4 ? 1 : 3;
                    }
                    queue.push_back(needing_at(DOING_BOMB, row, col, 0));
                }
                wheel.wheel_node = effect_game->of_create_wheel_active(here);
                step_trace::entry("queue_wheel", wheel.type, here, wheel.wheel_direction);
                // The wheel leaves through its own list, and the return means the fish follow-up
                // below is not reached for it.
                screen.tool_needings2.push_back(std::move(wheel));
                return;
            }
            default:
                break;
        }
    }
    if (main.type != DOING_NONE) {
        // Read before main is moved from. The fish stays queued until after the fall, while the
        // bomb added for the same cell can already go off in a call before it.
        const bool fish = main.type == DOING_FISH;
        queue.push_back(std::move(main));
        if (fish) queue.push_back(needing_at(DOING_BOMB, row, col, before.symbol));
    }
    // The follow-up does not depend on the piece's own tool, so one cell can queue both. Symbol 8
    // passes the test above but counts as colour 0 here.
    const int follow_colour = before.symbol >= 0 && before.symbol <= 7 ? before.symbol : 0;
    if (record.fish_follow == DOING_FISH_BOMB) {
        queue.push_back(needing_at(DOING_BOMB, row, col, follow_colour));
    } else if (record.fish_follow == DOING_FISH_LINE) {
        queue.push_back(needing_at(std::rand() % 2 == 1 ? DOING_LINE_COL : DOING_LINE_ROW, row, col, follow_colour));
    }
}

int PanelGame::do_tool_need_doing(bool after_fall) {
    step_trace::entry("do_tool_need_doing", after_fall);
    CandyScreen& screen = *g->screen;
    auto& queue = screen.tool_needings;
    if (queue.empty()) return 0;
    // Judged on the whole queue before anything runs, as the walk below removes entries.
    const bool only_same_and_fish = std::all_of(queue.begin(), queue.end(), [](const ToolNeeding& t) {
        return is_same_kind(t.type) || is_fish_kind(t.type);
    });
    // Fish fly after a fall, to targets chosen anew (their own old targets let go first);
    // same-colour actions aim anew when nothing but same-colour and fish actions waits.
    for (std::size_t i = queue.size(); i-- > 0;) {
        ToolNeeding& t = queue[i];
        if (after_fall && is_fish_kind(t.type)) {
            t.fish_points.clear();
            t.fish_points = screen.of_get_fish_positions(t.point, t.point, t.count, t.type);
            effect_game->of_create_fish_active(t);
        } else if (!after_fall && only_same_and_fish && is_same_kind(t.type)) {
            t.same_aims = screen.of_get_same_aims(t.same_color, CellPoint{}, CellPoint{});
        }
    }
    int carried = 0;
    bool shakes = false;
    // Walking from the back, an erase shifts only entries already passed. Anything appended
    // meanwhile lies behind the starting index and waits for a later call.
    for (std::size_t i = queue.size(); i-- > 0;) {
        const int type = queue[i].type;
        // Take a queue of a fish, a bomb and a same-colour action. A call before the fall runs the
        // bomb alone and returns 1; the call after it runs the fish and returns 2; the next call
        // before a fall finds only the same-colour action, runs it and returns 3.
        const bool skip =
            after_fall ? is_same_kind(type) : is_fish_kind(type) || (is_same_kind(type) && !only_same_and_fish);
        if (skip) continue;
        step_trace::entry("tool_needing", queue[i].type, queue[i].point, queue[i].stage);
        effect_game->of_play_tool_needing(queue[i]);
        screen.clear->do_need_tool_clearing(queue[i]);
        ++carried;
        if (type == DOING_BOMB || type == DOING_BOMB_BIG || type == DOING_SAME || type == DOING_SAME_BOMB) shakes = true;
        // Taken only after the two calls above, since an append to the queue during either could
        // move its storage and leave an earlier reference dangling.
        ToolNeeding& t = queue[i];
        if ((t.type == DOING_BOMB_LINE_ROWS || t.type == DOING_BOMB_LINE_COLS) && t.stage == 1) {
            // Rows at stage 1 become columns at stage 2, or the reverse, and stay queued. This
            // walk does not meet the entry again; the next one plays the second half and erases
            // it.
            t.stage = 2;
            t.type = t.type == DOING_BOMB_LINE_ROWS ? DOING_BOMB_LINE_COLS : DOING_BOMB_LINE_ROWS;
        } else {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Everything may have been skipped, for example when only fish wait and no fall has come
    // before the call.
    if (carried == 0) return 0;
    // The base time is the board's construction and is never moved on.
    if (shakes && board_node && plat::Clock::instance().now() - last_shake_time >= 2) {
        // The shake grows with the board's width on screen: 480 units at scale 1.5 give 720 / 100
        // = 7.2.
        const float width = board_node->content_size().width * board_node->scale_x();
        step_trace::entry("create_shake", width / 100);
        board_node->run_action(
            plat::action::sequence({plat::action::delay(0.2), EffectGame::create_shake(0.5f, width / 100, 3)}));
    }
    if (after_fall) return 2;
    return only_same_and_fish ? 3 : 1;
}
