// The tap, the move start and the clear pass of a whole move, and the queue of special-piece
// actions the pass works off.
#include "driver/MoveDriver.h"

#include <algorithm>
#include <cstdlib>

#include "board/CandyRadio.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "platform/Log.h"

namespace {
bool in(int value, int low, int high) { return value >= low && value <= high; }

bool is_same_kind(int type) {
    return type == DOING_SAME || type == DOING_SAME_LINE || type == DOING_SAME_BOMB || type == DOING_FISH_SAME;
}
bool is_fish_kind(int type) { return type == DOING_FISH || type == DOING_FISH_BOMB || type == DOING_FISH_LINE; }

bool has_reason(const CandyCellClear& record, ClearReason reason) {
    return std::find(record.reasons.begin(), record.reasons.end(), reason) != record.reasons.end();
}

// Sums of scores never wrap.
std::int64_t add_saturated(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    // A sum can overflow only when both numbers have the same sign, so the sign of b alone tells
    // which end was passed.
    if (__builtin_add_overflow(a, b, &out)) return b > 0 ? INT64_MAX : INT64_MIN;
    return out;
}

// Fields not set here keep what the constructor gives them for that type.
ToolNeeding needing_at(ToolDoingType type, int row, int col, int colour) {
    ToolNeeding t(type);
    t.point = CellPoint{row, col, 0};
    t.color = colour;
    return t;
}
}  // namespace

// A board of 9 by 9 may take 20 * 81 = 1620 clear passes in one move.
int MoveDriver::default_pass_cap(const CandyScreen& board) { return 20 * board.ii_rows * board.ii_cols; }

// The limits hold references, so moves and seconds spent here are written straight into the
// level's own fields, which must outlive the driver. A pass cap of zero or less selects the
// default.
MoveDriver::MoveDriver(CandyScreen& board, CandyTarget& goals, const CandyRadio& refill, const CandyRadio& egg,
                       const CandyRadio& egg_good, LevelLimits limits, PieceSource source, int pass_cap)
    : board_(board),
      goals_(goals),
      refill_(refill),
      egg_(egg),
      egg_good_(egg_good),
      limits_(limits),
      source_(std::move(source)),
      cap_(pass_cap > 0 ? pass_cap : default_pass_cap(board)) {
    if (!source_) {
        // The default source ignores the cell it is asked for and captures this, so it is bound to
        // this object's address.
        source_ = [this](int, int) { return of_create_cell_by_radio(board_, goals_, refill_); };
    }
    // Boosters are the play loop's: a tutorial that teaches one would allow no tap but at the
    // booster's cells for the rest of the level, so it does not run, as for a player who owns
    // no booster.
    if (!board_.str_helping_magic.empty()) {
        board_.str_helping_magic.clear();
        board_.ib_help = false;
    }
    // The tables are sized once, so the board must keep its rows and columns as long as the driver
    // is in use.
    const auto rows = static_cast<std::size_t>(board_.ii_rows);
    const auto cols = static_cast<std::size_t>(board_.ii_cols);
    colours_.assign(rows, std::vector<int>(cols, -1));
    spawn_counts_.assign(rows, std::vector<int>(cols, 0));
    blocked_.assign(rows, std::vector<int>(cols, 0));
    trace_.reserve(64);
    marked_.reserve(rows * cols);
    spawners_.reserve(rows * cols);
    row_holes_.reserve(rows);
}

// The level must have been started successfully, since its pointers are dereferenced here, and it
// must outlive the driver, which works on its limits.
MoveDriver::MoveDriver(DriverLevel& level, PieceSource source, int pass_cap)
    : MoveDriver(*level.screen, *level.target, *level.radio, *level.radio_egg, *level.radio_egg_good, level.limits(),
                 std::move(source), pass_cap) {}

CandyCell* MoveDriver::of_create_cell_by_radio(const CandyScreen& board, const CandyTarget& goals,
                                               const CandyRadio& refill) {
    // A goods kind may come while its goal needs more than is on the board.
    auto allowed = [&](std::int64_t goal, std::int64_t progress, int kind) {
        if (goal < 1) return false;
        const std::int64_t need = goal - progress;
        // With a goal of 5 and 2 collected, 3 are needed: two on the board allow another, three do
        // not.
        return need > 0 && board.of_count_symbol(kind) < need;
    };
    const bool allow12 = allowed(goals.il_target_s12, goals.il_real_s12, SYMBOL_GOODS_12);
    const bool allow13 = allowed(goals.il_target_s13, goals.il_real_s13, SYMBOL_GOODS_13);
    return refill.of_create_cell_by_new(board.ii_colors, allow12, allow13);
}

// A count of 0 or less is raised to 1; other pieces, and timers that still have moves, are left
// alone.
void MoveDriver::of_hold_timer(CandyCell& cell) {
    if (cell.tool != TOOL_TIMER_BOMB || cell.bomb_timer >= 1) return;
    plat::log("driver", "new timer bomb with " + std::to_string(cell.bomb_timer) + " moves gets 1 move");
    cell.bomb_timer = 1;
}

// Applies the same cell checks as tap but changes nothing. It does not look at the move and time
// limits or at a tutorial picture waiting to be closed, so tap can still answer OVER or
// TUTORIAL_CLOSED for a cell accepted here.
bool MoveDriver::can_accept(int row, int col) const {
    if (outcome_ != PLAYING || !board_.is_on_board(row, col)) return false;
    if (!board_.of_check_help_region_can_clicked(row, col) || !board_.cells[row][col]->can_click()) return false;
    CellPoint partner;
    return board_.clear->of_get_action_2(row, col, partner) != ACTION_NONE;
}

// The checks go from the whole level down to the cell, and the board test must come before the
// cell is indexed. The returned report is the driver's own and is overwritten by the next tap.
const MoveDriver::Report& MoveDriver::tap(int row, int col) {
    trace_.clear();
    report_ = Report{};
    report_.tap = CellPoint{row, col, 0};
    if (outcome_ != PLAYING) {
        report_.kind = Report::OVER;
        report_.why = "the level is over";
    } else if (limits_.moves_total > 0 && limits_.moves_left < 1) {
        report_.kind = Report::OVER;
        report_.why = "no moves left";
    } else if (limits_.time_total > 0 && limits_.time_left < 1) {
        report_.kind = Report::OVER;
        report_.why = "no seconds left";
    } else if (board_.ib_help && board_.str_help_png_before.size() >= 5) {
        // The tutorial's second picture stays until a tap closes it; that tap does nothing else.
        board_.ib_help = false;
        report_.kind = Report::TUTORIAL_CLOSED;
    } else if (!board_.is_on_board(row, col)) {
        report_.why = "off the board";
    } else if (!board_.of_check_help_region_can_clicked(row, col)) {
        report_.why = "outside the tutorial";
    } else if (!board_.cells[row][col]->can_click()) {
        report_.why = "nothing tappable there";
    } else {
        CellPoint partner;
        const ClearAction action = board_.clear->of_get_action_2(row, col, partner);
        report_.action = action;
        report_.partner = partner;
        if (action == ACTION_NONE) {
            report_.kind = Report::REFUSED;
            // do_start_move raises this count, so it tells how many moves have been made in a row
            // without a refused tap between them.
            goals_.il_tap_count = 0;
        } else {
            report_.kind = Report::MOVE;
            do_start_move(CellPoint{row, col, 0}, partner, action);
            do_run();
            do_count_left_over();
        }
    }
    // Filled in for refused taps too; the passes, cascades and move score are then still those of
    // the last move, because only do_start_move resets them.
    report_.number = moves_played_;
    report_.passes = passes_;
    report_.cascades = goals_.il_cascades;
    report_.cleared = goals_.il_move_cleared;
    report_.move_score = goals_.il_move_score;
    report_.score = goals_.il_score;
    report_.stars = goals_.il_stars;
    report_.moves_left = limits_.moves_left;
    report_.time_left = limits_.time_left;
    report_.outcome = outcome_;
    report_.fail = fail_;
    return report_;
}

// Resets what belongs to one move, charges the limits and then makes the tap's own clear. The
// resets come first, so that what this clear scores or queues counts for the new move.
void MoveDriver::do_start_move(CellPoint tapped, CellPoint partner, ClearAction action) {
    ++moves_played_;
    passes_ = 0;
    ib_phase_color2_ = false;
    ib_phase_wind_ = false;
    ib_phase_bug_ = false;
    ib_move_counted_ = false;
    ib_move_checked_ = false;
    ++moves_since_chocolate_;
    ++move_parity_;

    --limits_.moves_left;
    ++limits_.moves_used;
    // On a timed level moves_left starts at 0, drops to -1 above and is put back to 0, while
    // moves_used still counts the tap.
    if (limits_.moves_left < 0) limits_.moves_left = 0;
    // The driver's one clock rule: a tap on a timed level costs two seconds.
    if (limits_.time_total > 0) {
        // With one second left only that second is charged: time_left goes to 0 and time_used
        // grows by 1. The inner max keeps a negative rest from giving time back.
        const std::int64_t spent = std::min<std::int64_t>(2, std::max<std::int64_t>(limits_.time_left, 0));
        limits_.time_left -= spent;
        limits_.time_used += spent;
    }

    goals_.il_cascades = 0;
    goals_.il_clear_passes = 0;
    goals_.il_move_cleared = 0;
    goals_.il_move_score = 0;
    // Emptied before do_clear, so that a same-same action found by do_clear_pass comes from this
    // move and not from an earlier one.
    board_.action->type = DOING_NONE;
    board_.action->aims2.clear();
    ++goals_.il_tap_count;

    const int marked = board_.clear->do_clear(tapped, partner, action);
    add_trace(TraceStep::TAP, action, marked);
    goals_.of_cal_big(action);
    // The clear's reset counted the wind holds and periodic spawners; a clear that marked
    // nothing may not have reset, so then both steps run.
    if (marked == 0 || board_.kinds.wind_held) board_.clear->do_clear_wind();
    // A hold that opens later in this move is pushed as 0 by do_clear_symbol, so it is first
    // counted at the next move.
    for (int& count : board_.wind_counts) ++count;
    if (marked == 0 || board_.kinds.periodic_spawners) board_.of_add_no_new_moves_count();
    board_.ib_help = false;
}

// Runs the phases of a move, each of which returns the one to follow, until one returns DONE. Only
// clear passes count toward the cap: with a cap of 1620, a move that asks for pass 1621 ends as
// NOT_SETTLED.
void MoveDriver::do_run() {
    Step next = Step::CLEAR;
    while (next != Step::DONE) {
        switch (next) {
            case Step::CLEAR:
                if (passes_ >= cap_) {
                    do_finish(NOT_SETTLED);
                    next = Step::DONE;
                } else {
                    ++passes_;
                    next = do_clear_pass();
                }
                break;
            case Step::DOWN:
                next = do_down();
                break;
            case Step::DOWN_STEP2:
                next = do_down_step2();
                break;
            case Step::FINISH_DOWN:
                next = do_finish_down();
                break;
            case Step::SHUFFLE:
                next = do_shuffle();
                break;
            case Step::DONE:
                break;
        }
    }
}

// Any outcome but PLAYING makes can_accept refuse and tap answer OVER from then on.
void MoveDriver::do_finish(Outcome outcome, GameFailReason fail) {
    outcome_ = outcome;
    fail_ = fail;
    add_trace(TraceStep::END, outcome, fail);
}

// ---- The clear pass.

MoveDriver::Step MoveDriver::do_clear_pass() {
    ++goals_.il_clear_passes;
    // The colour each cell had before the pass, where the pass makes a special: the new piece
    // takes it.
    for (int r = 0; r < board_.ii_rows; ++r) {
        const auto& tools = board_.combine_tool[r];
        for (int c = 0; c < board_.ii_cols; ++c) {
            if (tools[c] > 0) colours_[r][c] = board_.cells[r][c]->of_get_color();
        }
    }
    // The order matters: clearing empties the cells and collects the eggs, new specials are then
    // placed, and the eggs open last. The marks of this pass are removed before the queue runs,
    // because the actions mark cells for the next pass.
    do_clear_symbol();
    do_clear_combine();
    do_clear_break_eggs();
    board_.clear->do_remove_clear_and_combine_status();

    const int done = board_.tool_needings.empty() ? 0 : do_tool_need_doing(false);
    // Takes precedence over the queue's result. The call resets the action, so this branch runs
    // once for each such action.
    if (board_.action->type == DOING_SAME_SAME && !board_.action->aims2.empty()) {
        do_clear_same_same_all();
        goals_.il_clear_passes = 0;
        return Step::CLEAR;
    }
    // Actions carried out have marked new cells, so another clear pass comes before the pieces
    // fall.
    return done == 0 ? Step::DOWN : Step::CLEAR;
}

// Applies the marks to the cells and, from the state before and after, derives the score, the
// limits, the counters and the actions to queue. The egg and luck lists are rebuilt on each pass
// and used up by do_clear_break_eggs.
void MoveDriver::do_clear_symbol() {
    eggs_.clear();
    lucks_.clear();
    int applied = 0;
    std::int64_t cleared = 0;
    board_.of_get_marked_cells(marked_);
    for (const int i : marked_) {
        // The index counts along the rows: with 9 columns, 21 is row 2, column 3.
        const int r = i / board_.ii_cols;
        const int c = i % board_.ii_cols;
        CandyCell& cell = *board_.cells[r][c];
        if (cell.map_state != 1) continue;
        ++applied;
        // The cell as it was, as its clone would hold it (before_ never takes links or a
        // covering, so they stay empty), and its record: the rules of the cell must not see
        // either change under them.
        CandyCell::of_copy_all(&cell, &before_);
        record_ = board_.clear_records[r][c];

        cell.do_clear(record_);
        std::int64_t score = goals_.of_cal(before_, cell);
        goals_.of_cal_score_by_config(before_, cell, score);

        // Only a piece that has really gone counts as cleared. A marked cell whose symbol stays
        // counts in applied alone.
        if (in(before_.symbol, 0, 8) && cell.symbol == SYMBOL_EMPTY) {
            ++cleared;
            // An egg or luck piece taken by the wind does not open, while the extra seconds and
            // moves below are granted whatever the reason.
            const bool wind = has_reason(record_, REASON_WIND);
            if (before_.tool == TOOL_EGG && !wind) eggs_.push_back(CellPoint{r, c, 0});
            if (before_.tool == TOOL_LUCK && !wind) lucks_.push_back(CellPoint{r, c, 0});
            if (before_.tool == TOOL_ADD_5_SECONDS) limits_.time_left = add_saturated(limits_.time_left, 5);
            if (before_.tool == TOOL_ADD_5_MOVES) limits_.moves_left = add_saturated(limits_.moves_left, 5);
        }
        if (before_.wind_state == 2 && cell.wind_state == 1) board_.wind_counts.push_back(0);
        // Chocolate that is removed or loses a level restarts both counters that do_start_move
        // raises.
        if (before_.symbol == SYMBOL_CHOCOLATE &&
            (cell.symbol == SYMBOL_EMPTY ||
             (cell.symbol == SYMBOL_CHOCOLATE && cell.chocolate_level < before_.chocolate_level))) {
            moves_since_chocolate_ = 0;
            move_parity_ = 0;
        }
        do_clear_symbol_add_needing(before_, cell, r, c, record_);
        goals_.of_add_score(score);
        goals_.il_move_score = add_saturated(goals_.il_move_score, score);
    }
    goals_.il_move_cleared = add_saturated(goals_.il_move_cleared, cleared);
    add_trace(TraceStep::PASS, applied, static_cast<int>(cleared));
}

// Turns the marked cells into specials, in the colour saved before the clear. That colour is saved
// under the same condition as is tested here, so an entry left from an earlier pass is not used.
bool MoveDriver::do_clear_combine() {
    bool made = false;
    for (int r = 0; r < board_.ii_rows; ++r) {
        for (int c = 0; c < board_.ii_cols; ++c) {
            const int tool = board_.combine_tool[r][c];
            CandyCell& cell = *board_.cells[r][c];
            if (tool <= 0 || cell.of_create_tool(colours_[r][c], tool) == 0) continue;
            made = true;
            if (ib_won_) cell.ib_activated = true;
            for (const CellPoint& p : board_.tools_to_create) {
                if (p.row != r || p.col != c) continue;
                cell.ib_activated = true;
                // A listed cell is activated in either case; an extra of 1 only keeps it from
                // firing at once.
                if (p.extra != 1) cell.ib_fire_now = true;
                break;
            }
        }
    }
    board_.tools_to_create.clear();
    return made;
}

// Each new piece is only a carrier: its content is copied into the cell on the board and the piece
// is deleted.
void MoveDriver::do_clear_break_eggs() {
    for (const CellPoint& p : eggs_) {
        if (!board_.is_on_board(p.row, p.col)) continue;
        CandyCell* made = egg_.of_create_cell_by_tool_11(board_.ii_colors);
        CandyCell::of_copy_dynamic(made, board_.cells[p.row][p.col]);
        delete made;
    }
    for (const CellPoint& p : lucks_) {
        if (!board_.is_on_board(p.row, p.col)) continue;
        CandyCell* made = egg_good_.of_create_cell_by_tool_12(board_.ii_colors);
        // A coin piece adds its level, 1 or 2, to the reported coins and is emptied before the
        // copy, so no coin reaches the board.
        if (made->coin_level == 1 || made->coin_level == 2) {
            report_.luck_coins += made->coin_level;
            made->symbol = SYMBOL_EMPTY;
        }
        CandyCell::of_copy_dynamic(made, board_.cells[p.row][p.col]);
        delete made;
    }
}

// Marks the chosen cells for the next clear pass and changes no piece itself. The aims are tested
// again here, because an earlier pass may have changed the cells since they were chosen.
void MoveDriver::do_clear_same_same_all() {
    ToolNeeding& all = *board_.action;
    for (const CellPoint& p : all.aims2) {
        if (!board_.is_on_board(p.row, p.col) || !board_.cells[p.row][p.col]->can_clear_by_same_same()) continue;
        CandyCellClear& record = board_.clear_records[p.row][p.col];
        record.reasons.push_back(REASON_SAME_SAME_ALL);
        record.of_set_effect_time_post(p, all.point, REASON_SAME_SAME_ALL);
    }
    all.type = DOING_NONE;
    all.aims2.clear();
}

// ---- The queue of special-piece actions.

void MoveDriver::do_clear_symbol_add_needing(CandyCell& before, const CandyCell& after, int row, int col,
                                             const CandyCellClear& record) {
    // A piece cleared for either reason queues nothing at all, not even the fish follow-up at the
    // end.
    if (has_reason(record, REASON_PIE_BOMB) || has_reason(record, REASON_SAME_SAME)) return;
    auto& queue = board_.tool_needings;
    ToolNeeding main = needing_at(DOING_NONE, row, col, before.symbol);
    if (has_reason(record, REASON_WIND)) main.ib_skip_center = true;
    const CellPoint here{row, col, 0};

    // A piece used up in a combination does not fire its own effect as well.
    if (in(before.symbol, 0, 8) && after.symbol == SYMBOL_EMPTY && !before.ib_combined) {
        switch (before.tool) {
            case TOOL_LINE_ROW:
                main.type = DOING_LINE_ROW;
                break;
            case TOOL_LINE_COL:
                main.type = DOING_LINE_COL;
                break;
            case TOOL_BOMB:
                // The bombs a same-colour + bomb fires are in the fired states 2 and 4.
                if (before.bomb_state == BOMB_ARMED || before.bomb_state == BOMB_FIRED) main.type = DOING_BOMB;
                if (before.bomb_state == BOMB_BIG_ARMED || before.bomb_state == BOMB_BIG_FIRED) main.type = DOING_BOMB_BIG;
                break;
            case TOOL_SAME:
                main.type = DOING_SAME;
                main.same_color = board_.of_get_same_tool_color(before);
                main.same_aims = board_.of_get_same_aims(main.same_color, here, here);
                break;
            case TOOL_FISH:
                main.type = DOING_FISH;
                main.fish_color = before.symbol;
                main.fish_points = board_.of_get_fish_positions(here, here, 1, DOING_FISH);
                break;
            case TOOL_WHEEL: {
                static constexpr ToolDoingType by_payload[] = {DOING_WHEEL,      DOING_WHEEL_LINE, DOING_WHEEL_SAME,
                                                               DOING_WHEEL_WHEEL, DOING_WHEEL_BOMB, DOING_WHEEL_FISH};
                // The payload picks the entry, so 4 gives DOING_WHEEL_BOMB; a payload outside 0 to
                // 5 gives the plain wheel.
                ToolNeeding wheel = needing_at(
                    in(before.wheel_payload, 0, 5) ? by_payload[before.wheel_payload] : DOING_WHEEL, row, col,
                    before.symbol);
                wheel.wheel_direction = before.wheel_direction;
                if (wheel.wheel_direction == -1) {
                    // No partner side: a random one, and a bomb at the wheel's own cell.
                    if (std::rand() % 2 == 1) {
                        wheel.wheel_direction = row > board_.ii_rows - 4 ? 4 : 2;
                    } else {
                        wheel.wheel_direction = col > board_.ii_cols - 4 ? 1 : 3;
                    }
                    queue.push_back(needing_at(DOING_BOMB, row, col, 0));
                }
                // Wheels go to a second queue that do_tool_need_doing does not work off. The
                // return also skips the fish follow-up below.
                board_.tool_needings2.push_back(std::move(wheel));
                return;
            }
            default:
                break;
        }
    }
    if (main.type != DOING_NONE) {
        // Read before main is moved into the queue. A fish also sets off a bomb at the cell it
        // leaves.
        const bool fish = main.type == DOING_FISH;
        queue.push_back(std::move(main));
        if (fish) queue.push_back(needing_at(DOING_BOMB, row, col, before.symbol));
    }
    // A symbol outside 0 to 7 has no colour to pass on, so the follow-up gets 0.
    const int follow_colour = in(before.symbol, 0, 7) ? before.symbol : 0;
    if (record.fish_follow == DOING_FISH_BOMB) {
        queue.push_back(needing_at(DOING_BOMB, row, col, follow_colour));
    } else if (record.fish_follow == DOING_FISH_LINE) {
        queue.push_back(needing_at(std::rand() % 2 == 1 ? DOING_LINE_COL : DOING_LINE_ROW, row, col, follow_colour));
    }
}

// Carries out the queued actions whose turn it is and leaves the others. The result is 0 when none
// ran, 1 for a mixed queue, 2 after a fall and 3 when only same-colour and fish actions were
// queued. With a row line, a same-colour and a fish queued and nothing added, the first call runs
// the line (1), the second the same-colour (3), the third nothing (0), and the call after the fall
// runs the fish (2).
int MoveDriver::do_tool_need_doing(bool after_fall) {
    auto& queue = board_.tool_needings;
    if (queue.empty()) return 0;
    const bool only_same_and_fish = std::all_of(queue.begin(), queue.end(), [](const ToolNeeding& t) {
        return is_same_kind(t.type) || is_fish_kind(t.type);
    });
    // Fish fly after a fall, to targets chosen anew; same-colour actions wait until nothing but
    // same-colour and fish actions is queued, and aim anew.
    for (std::size_t i = queue.size(); i-- > 0;) {
        ToolNeeding& t = queue[i];
        if (after_fall && is_fish_kind(t.type)) {
            t.fish_points.clear();
            t.fish_points = board_.of_get_fish_positions(t.point, t.point, t.count, t.type);
        } else if (!after_fall && only_same_and_fish && is_same_kind(t.type)) {
            t.same_aims = board_.of_get_same_aims(t.same_color, CellPoint{}, CellPoint{});
        }
    }
    int carried = 0;
    // Backwards, so that erasing an entry does not shift those still to be visited.
    for (std::size_t i = queue.size(); i-- > 0;) {
        const int type = queue[i].type;
        const bool skip = after_fall ? is_same_kind(type) : is_fish_kind(type) || (is_same_kind(type) && !only_same_and_fish);
        if (skip) continue;
        board_.clear->do_need_tool_clearing(queue[i]);
        ++carried;
        ToolNeeding& t = queue[i];
        // A bomb with a line fires in two calls: after the first the entry stays queued with rows
        // and columns swapped, and after the second, at stage 2, it is erased.
        if ((t.type == DOING_BOMB_LINE_ROWS || t.type == DOING_BOMB_LINE_COLS) && t.stage == 1) {
            t.stage = 2;
            t.type = t.type == DOING_BOMB_LINE_ROWS ? DOING_BOMB_LINE_COLS : DOING_BOMB_LINE_ROWS;
        } else {
            queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
    // Zero does not mean an empty queue: waiting fish stay in it, and do_clear_pass goes on to the
    // fall they wait for.
    if (carried == 0) return 0;
    add_trace(TraceStep::ACTIONS, carried, after_fall ? 1 : 0);
    if (after_fall) return 2;
    return only_same_and_fish ? 3 : 1;
}
