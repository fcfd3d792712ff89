#pragma once

// Plays whole moves on a board without a screen. It stands in for the board panel's play loop:
// the model steps of a tap, its clear passes, the fall and refill, the end of a fall with its
// board phases, the end-of-move checks and the shuffle run in the play loop's order, with every
// wait between two steps removed, so that the play loop can later take the same steps in the
// same order through the engine's delayed calls without any change to the board engine.
//
// Left to the play loop: boosters, roads, wheel endings (wheel shots stay in the second queue),
// big stones being hit and removed, coverings opening, contents that reappear, gift pieces, the
// bonus of a won level, the level's clock (but for the seconds a tap costs) and every effect.
// The report counts what a move left for them.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CandyScreen.h"
#include "board/CellPoint.h"
#include "driver/DriverLevel.h"
#include "play/GameFailReason.h"

class CandyTarget;
class CandyRadio;

// A new piece for the spawner at (row, col), owned by the caller; null leaves the spawner
// empty for the rest of that fall.
using PieceSource = std::function<CandyCell*(int row, int col)>;

// One step of a move, in the order taken.
struct TraceStep {
    enum Kind : std::int32_t {
        // The accepted tap: a = the ClearAction, b = the cells it marked.
        TAP,
        // A clear pass: a = the cells it applied, b = the pieces it cleared.
        PASS,
        // Queued special-piece actions carried out: a = how many, b = 1 after a fall.
        ACTIONS,
        // A fall: a = pieces moved, b = new pieces.
        FALL,
        // The automatic pass after a fall: a = the cells it marked.
        CASCADE,
        // A board phase that acted: a = the Phase.
        PHASE,
        // A shuffle: a = the pairs swapped, b = 1 when a move exists afterwards.
        SHUFFLE,
        // The move ended: a = the MoveDriver::Outcome, b = the GameFailReason of a loss.
        END,
    };
    enum Phase : std::int32_t {
        COLOR2,
        WIND,
        MUSHROOMS,
        PIE_BOMBS,
        CHOCOLATE,
        BUGS,
        BUG_ESCAPE,
        TIMERS,
        LOTUS,
    };
    Kind kind;
    int a = 0;
    int b = 0;
};

class MoveDriver {
public:
    enum Outcome : std::int32_t {
        // The level goes on.
        PLAYING,
        WON,
        LOST,
        // The pass cap was reached; the board is left as it was then.
        NOT_SETTLED,
    };

    // What one tap did.
    struct Report {
        enum Kind : std::int32_t {
            // A move was played.
            MOVE,
            // The tap only closed the tutorial picture.
            TUTORIAL_CLOSED,
            // Nothing happened: off the board, outside the tutorial, or not a tappable piece.
            IGNORED,
            // The rules found nothing to clear; the tap count starts again.
            REFUSED,
            // The level is over, or has no moves or seconds left.
            OVER,
        };
        Kind kind = IGNORED;
        // For IGNORED and OVER: why, in a few words.
        const char* why = "";
        CellPoint tap;
        ClearAction action = ACTION_NONE;
        CellPoint partner;
        // Moves played so far, this one included.
        int number = 0;
        // Every clear pass of the move.
        int passes = 0;
        std::int64_t cascades = 0;
        std::int64_t cleared = 0;
        std::int64_t move_score = 0;
        std::int64_t score = 0;
        std::int64_t stars = 0;
        std::int64_t moves_left = 0;
        std::int64_t time_left = 0;
        int shuffles = 0;
        // Coins that broken luck pieces gave.
        std::int64_t luck_coins = 0;
        // Left to the play loop: wheel shots queued, coverings whose count reached 0, big
        // stones at 0 hit points.
        int wheel_shots = 0;
        int coverings_open = 0;
        int bigstones_down = 0;
        Outcome outcome = PLAYING;
        GameFailReason fail = FAIL_MOVES_OUT;
    };

    // Passes a move may take before it counts as not settling: 20 per cell.
    static int default_pass_cap(const CandyScreen& board);

    // Plays on the board, goals and ratio tables given (not owned) with the level's limits.
    // New pieces come from `source`; without one, from the "radio" table `refill` with goods
    // while their goals need more. A cap of 0 or less takes default_pass_cap.
    MoveDriver(CandyScreen& board, CandyTarget& goals, const CandyRadio& refill, const CandyRadio& egg,
               const CandyRadio& egg_good, LevelLimits limits, PieceSource source = {}, int pass_cap = 0);
    // The same on a level the driver started.
    explicit MoveDriver(DriverLevel& level, PieceSource source = {}, int pass_cap = 0);

    // One tap at (row, col).
    const Report& tap(int row, int col);

    // The taps the driver would accept now: on the board, allowed by the tutorial, tappable and
    // clearing something. The tutorial-closing tap counts when it lies on such a cell.
    bool can_accept(int row, int col) const;

    Outcome outcome() const { return outcome_; }
    GameFailReason fail_reason() const { return fail_; }
    const Report& last() const { return report_; }
    // The steps of the last tap.
    const std::vector<TraceStep>& trace() const { return trace_; }
    int pass_cap() const { return cap_; }
    int moves_done() const { return moves_done_; }

    // The default piece source of the driver: the refill table's piece for the board's colours,
    // each goods kind allowed while its goal needs more than is on the board.
    static CandyCell* of_create_cell_by_radio(const CandyScreen& board, const CandyTarget& goals,
                                             const CandyRadio& refill);
    // A new timer bomb with fewer than one move gets one, with a log line.
    static void of_hold_timer(CandyCell& cell);

    // Text of a trace step and of an outcome, for the host and test messages.
    static std::string trace_text(const TraceStep& step);
    static const char* outcome_text(Outcome outcome, GameFailReason fail);

private:
    enum class Step { CLEAR, DOWN, DOWN_STEP2, FINISH_DOWN, SHUFFLE, DONE };

    // The move start's model steps, then the steps until the move ends.
    void do_start_move(CellPoint tapped, CellPoint partner, ClearAction action);
    void do_run();

    Step do_clear_pass();
    void do_clear_symbol();
    bool do_clear_combine();
    void do_clear_break_eggs();
    void do_clear_same_same_all();
    void do_clear_symbol_add_needing(CandyCell& before, const CandyCell& after, int row, int col,
                                     const CandyCellClear& record);
    int do_tool_need_doing(bool after_fall);

    Step do_down();
    bool do_down_sweep(bool diagonal, int& moved, int& spawned);

    Step do_down_step2();
    bool do_down_deal_wind();
    bool do_down_deal_bug_up();
    Step do_finish_down();
    Step do_shuffle();
    void do_finish(Outcome outcome, GameFailReason fail = FAIL_MOVES_OUT);
    void do_count_left_over();

    void add_trace(TraceStep::Kind kind, int a = 0, int b = 0) { trace_.push_back(TraceStep{kind, a, b}); }

    CandyScreen& board_;
    CandyTarget& goals_;
    const CandyRadio& refill_;
    const CandyRadio& egg_;
    const CandyRadio& egg_good_;
    LevelLimits limits_;
    PieceSource source_;
    int cap_;

    Outcome outcome_ = PLAYING;
    GameFailReason fail_ = FAIL_MOVES_OUT;
    Report report_;
    std::vector<TraceStep> trace_;

    // The play loop's state of the level and of the move.
    bool ib_won_ = false;
    bool ib_phase_color2_ = false;
    bool ib_phase_wind_ = false;
    bool ib_phase_bug_ = false;
    // A shuffle's clear pass ends its move a second time; the move is counted, its timer bombs
    // count down and its lotuses grow only at the first end.
    bool ib_move_counted_ = false;
    bool ib_move_checked_ = false;
    int moves_done_ = 0;
    int auto_shuffles_ = 0;
    int moves_since_chocolate_ = 0;
    int move_parity_ = 0;
    int moves_played_ = 0;
    int passes_ = 0;

    // Scratch kept between passes, so that a pass allocates nothing per cell.
    CandyScreen::Matrix<int> colours_;
    CandyScreen::Matrix<int> spawn_counts_;
    CandyScreen::Matrix<int> blocked_;
    std::vector<CellPoint> spawners_;
    // The marked cells of the pass being applied.
    std::vector<int> marked_;
    // Holes of the current fill that are not spawners, in all and by row.
    int holes_ = 0;
    std::vector<int> row_holes_;
    std::vector<CellPoint> eggs_;
    std::vector<CellPoint> lucks_;
    CandyCell before_;
    CandyCellClear record_;
};
