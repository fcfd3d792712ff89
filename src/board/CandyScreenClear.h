#pragma once

#include <vector>

#include "board/CandyCellClear.h"
#include "board/CellPoint.h"
#include "board/ToolNeeding.h"

class CandyScreen;

// The rules object of one board: the tap decision, combinations, clear dispatch and
// special-piece actions work through it on its board. Created and owned by the board.
class CandyScreenClear {
public:
    CandyScreenClear(int rows, int cols, CandyScreen* screen) : ii_rows(rows), ii_cols(cols), screen(screen) {
        splash_cells_.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(cols));
        // Two points a clear call; room for a level's first moves.
        move_points.reserve(128);
    }

    int ii_rows;
    int ii_cols;
    // The board the rules work on; not owned.
    CandyScreen* screen;
    // The two points of every clear call of the level, in order; the swap form places a new
    // special on the most recently moved cell.
    std::vector<CellPoint> move_points;

    // ---- Tap decision and plain clear (ClearTap.cpp).
    // The decision reads the board only. It tests neither CandyCell::can_click nor the
    // tutorial: the board view checks both before it asks.

    // One row of the combination table: two specials (a line stands for both line kinds)
    // and what they do together.
    struct Combination {
        int one;
        int other;
        ClearAction action;
    };
    // First matching row wins, either piece in either role; shared by taps and swaps.
    static const Combination combinations[14];
    // The action of two specials by the table; ACTION_NORMAL when no row matches.
    static ClearAction of_get_combination(int tool_a, int tool_b);

    // What a tap at (row, col) does. When a tapped special touches others, the partner
    // search writes the chosen neighbour into `partner`; otherwise it is left as it is.
    ClearAction of_get_action_2(int row, int col, CellPoint& partner) const;
    // The strongest tappable special around the cell (above, below, right, left; ties go to
    // the earlier): its tool number, 6 for a fish, which ranks lowest; -1 when none or off
    // the board. Writes the partner only when one counted.
    int of_get_tool_around_max(int row, int col, CellPoint& partner) const;
    // Action 1 at `point`: marks its group (or its area of specials), records the special a
    // group of five or more leaves; returns the group size, 0 for any other action.
    int do_clear_normal_2(CellPoint point, CellPoint second, ClearAction action);

    // ---- Automatic pass, splash and hint points (ClearAuto.cpp).

    // The status scan, then the splash; the number of cells marked (0 = settled).
    int do_clear_auto();
    // Marks activated specials (one per pass, 100 during the finale), fire-now specials,
    // goods on exits and 2 x 2 coloured blocks ready to burst. Cells that ignore every hit
    // (held by the wind with hold 1, not playable, or covered) are passed by.
    void do_clear_by_status();
    // Every marked piece hits the obstacles around it; always 1.
    int do_exp_around();
    // Splash from the piece at (row, col) onto one kind of neighbour; 1, except that the
    // moving-obstacle splash gives 0 for a cell off the board.
    int do_exp_around_stone(int row, int col, CandyCellClear& source);
    int do_exp_around_move_stone(int row, int col, CandyCellClear& source);
    int do_exp_around_chocolate(int row, int col, CandyCellClear& source);
    int do_exp_around_oil(int row, int col, CandyCellClear& source);
    // Any moving obstacle; no rule calls it.
    int do_exp_around_cake(int row, int col, CandyCellClear& source);
    // A tap that clears something, as two or more cells; fewer means no move is left.
    std::vector<CellPoint> of_get_help_points() const;
    // Whether of_get_help_points would name a move (two or more points), without the list.
    bool is_have_move() const;

    // ---- Clear dispatch (ClearDispatch.cpp).
    // The routines below name the tapped cell T and its partner P. Most take (T, P); the line
    // + line, bomb + line, fish + line and fish + bomb routines take (P, T). Each returns 1
    // when it marked and 0 when a point lies off the board.

    // Marks what a move clears: resets the clear state of the previous move (records, flags,
    // queues, specials to create), runs the action's routine and the splash. Returns the
    // number of cells marked; 0 at once for action 0 or a first point off the board, and 0
    // after the reset for an action outside 1 to 17.
    int do_clear(CellPoint first, CellPoint second, ClearAction action);
    int do_clear_line_line(CellPoint partner, CellPoint tapped);
    int do_clear_bomb_bomb(CellPoint tapped, CellPoint partner);
    int do_clear_bomb_line(CellPoint partner, CellPoint tapped);
    // Same-colour + a plain piece (swaps only).
    int do_clear_same(CellPoint tapped, CellPoint partner);
    int do_clear_same_line(CellPoint tapped, CellPoint partner);
    // Same-colour + bomb: the bomb turns into a second, activated same-colour piece.
    int do_clear_same_bomb(CellPoint tapped, CellPoint partner);
    // Same-colour + bomb: the pieces of the colour turn into bombs or are hit, by
    // CandyScreen::ii_same_bomb_type.
    int do_clear_same_bomb2(CellPoint tapped, CellPoint partner);
    // Same-colour + same-colour: the whole-board clear is left in CandyScreen::action.
    int do_clear_same_same(CellPoint tapped, CellPoint partner);
    int do_clear_fish_same(CellPoint tapped, CellPoint partner);
    int do_clear_fish_line(CellPoint partner, CellPoint tapped);
    int do_clear_fish_bomb(CellPoint partner, CellPoint tapped);
    // A wheel and its partner, for actions 12 to 16: the wheel is loaded with what it shoots
    // and turned towards the partner; 0 for other actions.
    int do_clear_wheel_pub(CellPoint tapped, CellPoint partner, ClearAction action);
    int do_clear_wheel(CellPoint tapped, CellPoint partner);
    int do_clear_wheel_line(CellPoint tapped, CellPoint partner);
    int do_clear_wheel_bomb(CellPoint tapped, CellPoint partner);
    int do_clear_wheel_same(CellPoint tapped, CellPoint partner);
    int do_clear_wheel_fish(CellPoint tapped, CellPoint partner);
    int do_clear_wheel_wheel(CellPoint tapped, CellPoint partner);
    // Releases every wind hold of 1 after a tap was marked; always 1.
    int do_clear_wind();
    // A booster's hit on one playable, unheld cell without goods: reason 2 on a coloured-block
    // cell when `special_hit` is set, else reason 1.
    void do_clear_cell_by_magic(int row, int col, bool special_hit);

    // Empties every clear record and the combination marks, after a pass was applied.
    void do_remove_clear_and_combine_status();
    // Empties every record, makes every cell clearable again, drops the activated, fire-now
    // and combined flags and every combine tool; the combine points stay.
    void do_remove_clear_status_all();

    // ---- Swap form (ClearSwap.cpp). Matrices are rows x columns of the board, indexed
    // [row][col], -1 = no colour; one of any other size makes a finder return false or
    // nothing, and the decision 0.

    using ValueMatrix = std::vector<std::vector<int>>;

    // The decision for swapping (row, col) with (row2, col2) on the board's colour matrix,
    // without the movement checks.
    ClearAction of_get_action(int row, int col, int row2, int col2) const;
    // The decision on a given colour matrix; with `check_moves` both pieces must be able to
    // move and no wall may separate them. The matrix is left as it was given.
    ClearAction of_get_action(int row, int col, int row2, int col2, ValueMatrix& colours, bool check_moves) const;
    // True when the pair cannot be swapped across a wall, or is off the board or not side by side.
    bool of_exists_bar(int row, int col, int row2, int col2) const;
    // The cell lies in a line of three equal values along its row or its column.
    bool of_match(const ValueMatrix& values, int row, int col) const;
    // The square (row, col), (row + 1, col), (row + 1, col + 1), (row, col + 1) when all four
    // lie on the board and hold `value`; empty otherwise.
    std::vector<CellPoint> of_match_box4_left_down(const ValueMatrix& values, int row, int col, int value) const;
    // A row (else a column) of four (size 1) or five (any other size) equal values through
    // the cell: clears the run in the matrix, records the special it leaves and where.
    bool of_match_combine_same_line(ValueMatrix& values, int row, int col, int size);
    // A row of three through the cell crossing a column of three: clears both runs in the
    // matrix and records a bomb at the crossing.
    bool of_match_combine_bomb(ValueMatrix& values, int row, int col);
    // The placement step: a cell carrying a special returns its tool and leaves the
    // candidate; otherwise the more recently moved of the two becomes the candidate, and 0.
    int of_set_combine_position(CellPoint& candidate, CellPoint cell) const;
    // Points the combine point of every listed cell on the board at the target.
    void of_match_combine_set_source_pos(const std::vector<CellPoint>& cells, CellPoint target);
    // Shapes this game does not match: nothing, false and false.
    std::vector<CellPoint> of_match_box4(const ValueMatrix& values, int row, int col) const;
    bool of_match_full_row_or_col(const ValueMatrix& values, int row, int col) const;
    bool of_match_combine_fish(const ValueMatrix& values, int row, int col) const;

    // ---- Area rules shared by combinations and queued actions (ClearAreas.cpp).

    // A row (column) line through the centre, walking out to both edges: goods are passed
    // over, a moving obstacle ends the walk on its side. The centre is hit only when asked;
    // `slow` spreads the break effects 0.1 s a cell instead of 0.03 s. 0 off the board.
    int do_tool_line_row(CellPoint centre, bool hit_centre, bool slow);
    int do_tool_line_col(CellPoint centre, bool hit_centre, bool slow);
    // A bomb of radius 2 (3 when big) around the centre, corners cut, on cells no other hit
    // took; always 1.
    int do_tool_bomb(CellPoint centre, bool big);
    // The three rows (type 6) or columns (type 7) of a bomb + line; 0 for other types.
    int do_tool_bomb_line(ToolNeeding& action);
    // A same-colour action on its aims (types 8, 9, 10, 15); 0 for other types.
    int do_tool_same(ToolNeeding& action);
    // A fish action on its targets (types 12, 13, 14); 0 for other types.
    int do_tool_fish(ToolNeeding& action);

    // ---- Queued special-piece actions (ClearActions.cpp).

    // Applies one queued action to the board and splashes; 0 for type 0, else 1. The board
    // view applies fish actions after recomputing their targets (with their own fish_points
    // emptied first) and same-colour actions after recomputing their aims.
    int do_need_tool_clearing(ToolNeeding& action);
    // Nothing to finish on the board; always 1.
    int do_need_tool_ending(ToolNeeding& action);

private:
    // The splash's list of marked cells, kept so that a splash allocates nothing.
    std::vector<int> splash_cells_;
    // The cells marked once the last splash was done (of_count_clearing then).
    int marked_count_ = 0;
};
