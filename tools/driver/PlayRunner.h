#pragma once

// Plays whole moves on the real level scene, headless, one tap at a time.
//
//     PlayRunner runner;                      // configures the director: 480 x 800
//     if (!runner.start_level(0)) fail(runner.error());   // level 1 of the set, or
//     if (!runner.start_texts(level, map)) ...            // a level from its two texts
//     while (runner.outcome() == PlayRunner::PLAYING) {
//         const CellPoint p = auto_pick_tap(runner, runner.board());
//         if (p.row < 0) break;
//         const PlayRunner::Report& r = runner.tap(p.row, p.col);
//         ...                                  // r.passes, r.ticks, r.seconds, r.phases
//     }
//
// A start makes the level run in the manager `g`, hands it to a new level scene as the level
// map does, and ticks the director (1/60 s a tick, never the wall clock) until the scene plays
// and its board is idle: the scene runs its own start sequence, opening pass and one-second
// timer. A tap is a touch at the cell centre's world point through the director's touch entry;
// the runner then ticks until the board is ready again, the level is won or lost (the step
// trace's "do_finish_fail" entry names the reason), or the move runs past its caps (passes or
// game seconds), which ends the run as "did not settle". New pieces come from the manager, as
// in the game. The trace is on while the runner plays and holds the entries of the last tap.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "board/CellPoint.h"
#include "board/CandyCellClear.h"
#include "platform/Extent.h"
#include "platform/Pt.h"
#include "play/GameFailReason.h"

class CandyScreen;
class LayerGame;
class PanelGame;

class PlayRunner {
public:
    enum Outcome : std::int32_t {
        // The level goes on.
        PLAYING,
        WON,
        LOST,
        // A move ran past its caps; the board is left as it was then.
        NOT_SETTLED,
    };

    struct Options {
        // The visible size the runner gives the director; the director keeps its own when off.
        bool configure_director = true;
        plat::Extent screen{480, 800};
        // do_clear entries one move may take; 0 or less: 20 per cell.
        int pass_cap = 0;
        // Game seconds one move, or the start up to play, may take.
        double move_seconds = 300;
        // A tutorial that teaches a booster is switched off before the first tap, as for a player
        // who owns none: the runner arms no booster.
        bool switch_off_taught_booster = true;
        // A start ticks until the board takes its first tap; off, it returns once the scene is
        // built and leaves its start sequence to the caller's ticks.
        bool wait_for_play = true;
    };

    // What one tap did.
    struct Report {
        enum Kind : std::int32_t {
            // A move was played.
            MOVE,
            // The tap only closed the tutorial picture.
            TUTORIAL_CLOSED,
            // Nothing happened: off the board, outside the tutorial, not a tappable piece, or the
            // scene did not take the touch.
            IGNORED,
            // The rules found nothing to clear; the tap count starts again.
            REFUSED,
            // The level is over, or has no moves or seconds left.
            OVER,
            // An armed booster took the cell and played its passes (no move used).
            BOOSTER,
        };
        Kind kind = IGNORED;
        // For IGNORED and OVER: why, in a few words.
        const char* why = "";
        CellPoint tap;
        ClearAction action = ACTION_NONE;
        CellPoint partner;
        // Moves played so far, this one included.
        int number = 0;
        // Every clear pass of the move (do_clear entries).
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
        // Wheel shots fired, coverings opened and big stones removed.
        int wheel_shots = 0;
        int coverings_open = 0;
        int bigstones_down = 0;
        Outcome outcome = PLAYING;
        GameFailReason fail = FAIL_MOVES_OUT;
        // Ticks and game seconds from the touch until the board was ready (or the level ended).
        std::int64_t ticks = 0;
        double seconds = 0;
        // The board phases that acted, in order, as the trace names them ("wind", "bugs", ...).
        std::vector<std::string> phases;
    };

    PlayRunner();
    explicit PlayRunner(const Options& options);
    // Replaces a scene the runner opened with an empty one, so that the level scene goes while
    // the manager it reads is still there; the trace is switched off.
    ~PlayRunner();
    PlayRunner(const PlayRunner&) = delete;
    PlayRunner& operator=(const PlayRunner&) = delete;

    // Starts the level at that list position (0 for level 1) through the manager, then its
    // scene. False, with error() set, when either does not start or play does not begin.
    bool start_level(int index);
    // Starts a level from its texts through the level-start seam as level index + 1, then its
    // scene; the manager is unchanged when the texts are refused.
    bool start_texts(const std::string& level, const std::string& map, std::int64_t index = 0);
    // Plays on the level scene running now (opened by the game's own flow), without owning it;
    // false when none runs. Nothing is ticked.
    bool attach();

    // One tap at (row, col), row 0 at the bottom.
    const Report& tap(int row, int col);

    // The taps the runner would take now as moves: the level plays, the cell is on the board,
    // allowed by the tutorial, tappable and clearing something.
    bool can_accept(int row, int col) const;

    // One tick of the frame interval, its trace entries read, then on_tick.
    void tick();
    // Called after each of the runner's ticks (a window host draws the frame here).
    std::function<void()> on_tick;
    // Ticks until the board takes a tap (the scene plays, the board is idle, no piece moves),
    // the level ends or `seconds` pass; whether the board takes a tap.
    bool wait_ready(double seconds);
    // Whether the board takes a tap now.
    bool ready() const;
    // After a continue: the level plays again.
    void resume();

    // The world point of the cell's centre.
    plat::Pt cell_point(int row, int col) const;

    Outcome outcome() const { return outcome_; }
    GameFailReason fail_reason() const { return fail_; }
    const Report& last() const { return report_; }
    const std::string& error() const { return error_; }
    int pass_cap() const { return cap_; }
    // Moves played.
    int moves_played() const { return moves_played_; }
    // Ticks since the start.
    std::int64_t ticks() const { return ticks_; }
    // Since the start: continue openers called ("do_finish_fail_ask_goon" entries) and specials
    // the bonus of a won level made (its steps with cells left).
    int offers_asked() const { return offers_asked_; }
    int bonus_specials() const { return bonus_specials_; }
    LayerGame* layer() const { return layer_; }
    PanelGame* panel() const;
    CandyScreen& board() const;

    // Text of an outcome, for the host and test messages.
    static const char* outcome_text(Outcome outcome, GameFailReason fail);

private:
    bool open_scene();
    // Reads the trace entries recorded since the last read.
    void read_trace();
    // Ticks until the move ends; the report's counts from the trace.
    void settle(std::int64_t start_micros);
    void fill_report();
    bool settled_too_long(std::int64_t start_micros) const;

    Options options_;
    int cap_ = 0;
    LayerGame* layer_ = nullptr;
    bool owns_scene_ = false;
    std::string error_;

    Outcome outcome_ = PLAYING;
    GameFailReason fail_ = FAIL_MOVES_OUT;
    Report report_;
    int moves_played_ = 0;
    std::int64_t ticks_ = 0;

    // Trace entries already read, and what they said since the last tap.
    std::size_t read_ = 0;
    int passes_ = 0;
    bool failed_ = false;
    int shuffles_seen_ = 0;
    int offers_asked_ = 0;
    int bonus_specials_ = 0;
};
