#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CellPoint.h"
#include "board/ToolNeeding.h"
#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Pt.h"
#include "platform/Sprite.h"
#include "play/GameFailReason.h"

namespace plat {
class Layer;
class Node;
class ParticleBatch;
struct Touch;
}  // namespace plat

class CandyMagicOne;
class EffectGame;
class LayerGame;
class SpriteCandy;

// The board panel of one running level: the board's node tree, its geometry and per-cell
// tables, the effect player, the input lock and the state of the move in progress. A plain
// object made and deleted by the level scene, over the level the manager has just started.
//
// Every wait inside a move is one action on the board's root node: a delay, then a call of a
// member of this panel bound to copies of its arguments (of_delay_call). Such a call never
// outlives the panel: the destructor stops every action under the root.
//
// The class's sources are split by job: PanelGame.cpp (construction, teardown, the delayed
// step), PanelGameLayers.cpp (root, layers, stencil, tables, z-orders), PanelGameMap.cpp (the
// grid), PanelGameRoads.cpp (road pictures), PanelGameCells.cpp (a cell's redraw: piece
// sprite, marks, overlays and layers), PanelGameCellNodes.cpp (obstacle movies, wind,
// coverings and big stones), PanelGameTouch.cpp (a touch, boosters, the move's start and its
// opening effect), PanelGameClear.cpp (the clear pass), PanelGameQueue.cpp (the special-piece
// action queue), PanelGameDown.cpp (the fill), PanelGameEnd.cpp (the end of a fall, the end of a
// move, the loss and the time-out), PanelGameShuffle.cpp (the shuffle), PanelGamePhases.cpp,
// PanelGameWheel.cpp and PanelGameCoverings.cpp (board phases of the end of a fall),
// PanelGameGoon.cpp (the continue offer and a granted continue), PanelGameHints.cpp (group
// marks, glows and the idle hint).
class PanelGame {
public:
    // Rows of per-cell pointers, row 0 first, each of one pointer per column; null = nothing shown.
    template <class T>
    using Table = std::vector<std::vector<T>>;

    // Builds the whole board view of the running level (g->screen and g->target must be set:
    // callers check of_start's result) under the owner's layer, then sends the level-start
    // events.
    explicit PanelGame(LayerGame* owner);
    // Stops every action under the board's root (pending steps and delayed effects), then
    // deletes the effect player. The nodes stay in the owner's tree.
    ~PanelGame();
    PanelGame(const PanelGame&) = delete;
    PanelGame& operator=(const PanelGame&) = delete;

    // ---- State of the level and of the move in progress.

    // Delay handed to a cell redraw while the clear pass redraws a cleared cell; 0 otherwise.
    float redraw_delay = 0;
    // Input lock: taps, boosters and several scene buttons are refused while set.
    bool ib_busy = false;
    bool ib_won = false;
    bool ib_time_over = false;
    // Board phases already run in this move.
    bool ib_phase_color2 = false;
    bool ib_phase_road = false;
    bool ib_phase_wind = false;
    bool ib_phase_bug = false;
    std::int32_t ii_moves_done = 0;
    std::int32_t ii_auto_shuffles = 0;
    std::int32_t ii_moves_since_chocolate = 0;
    std::int32_t ii_move_parity = 0;
    // The last accepted tap in the piece layer's space; (-1, -1) before the first.
    plat::Pt touch_start{-1, -1};
    std::vector<CellPoint> selected_cells;
    // Landings of the running wheel ending still to come.
    std::int32_t ii_wheel_shots_left = 0;
    bool ib_color2_animate = false;
    // Gift pieces still flying onto the board; the fall waits while any are.
    std::int64_t il_pending_flights = 0;
    std::vector<CellPoint> shuffle_pairs;
    bool ib_win_started = false;
    bool ib_bonus_started = false;
    bool ib_result_shown = false;
    std::uint64_t ii_idle_ticks = 0;
    bool ib_gift_offered = false;
    bool ib_gift_tools_pending = false;
    // The gift box's reward: -1 none, 0 coins, else the ToolKind given.
    std::int32_t ii_gift_reward = -1;
    LayerGame* layer_game = nullptr;
    // Owned.
    EffectGame* effect_game = nullptr;
    // The board's root sprite, on the owner's layer; every delayed step runs on it. Held, so that
    // the destructor can stop its actions whatever the owner did with its tree first.
    plat::Handle<plat::Sprite> board_node;
    // Engine seconds when the board was built.
    double last_shake_time = 0;

    // ---- Geometry, layers and per-cell tables (PanelGameLayers.cpp).

    // Lower-left corner of the cell grid inside the 480 x 480 board.
    plat::Pt board_origin;
    // The root's position on the screen (its centre).
    plat::Pt board_position;
    // 460 / max(rows, cols); cells are square.
    float cell_width = 0;
    float cell_height = 0;
    // cell / 128: the scale of every 128-unit piece picture.
    float piece_scale_x = 0;
    float piece_scale_y = 0;
    // The grid drawing's copies of the piece scale and the cell size.
    float scale_map_x = 0;
    float scale_map_y = 0;
    float map_cell_width = 0;
    float map_cell_height = 0;
    // Layers on the root, in grid coordinates. z 1: cell backgrounds, borders, cannons.
    plat::Node* layer_map = nullptr;
    // z 3: roads.
    plat::Node* layer_road = nullptr;
    // z 4: stays empty.
    plat::Node* layer_select = nullptr;
    // The piece layer, inside the clipping node at z 6.
    plat::Node* layer_symbol_clip = nullptr;
    // z 7: jelly, walls, front halves of portal doors, coverings, effect movies.
    plat::Node* layer_effect_top = nullptr;
    // z 10: flights over everything on the board.
    plat::Node* layer_top = nullptr;
    // Particle batches at z 8 and 9.
    plat::ParticleBatch* particle_batch = nullptr;
    plat::ParticleBatch* particle_batch_top = nullptr;
    // z 8: effects drawn over the pieces.
    plat::Layer* layer_over = nullptr;
    // Tutorial mask (z 10) and layer (z 11); null when none.
    plat::Node* help_mask = nullptr;
    plat::Node* layer_help = nullptr;
    // Highlight of the last tapped cell; it removes itself 0.05 s after the tap, so the panel
    // only holds it and never removes it through this field.
    plat::Handle<plat::Node> touch_light;
    Table<plat::Node*> covering_nodes;
    Table<plat::Node*> bigstone_nodes;
    Table<plat::Sprite*> jelly_sprites;
    Table<plat::Sprite*> lock_sprites;
    Table<plat::Sprite*> oil_sprites;
    Table<plat::Sprite*> wind_sprites;
    Table<plat::Sprite*> wind_spin_sprites;
    Table<SpriteCandy*> candy_sprites;

    // Wall-clock seconds from the Java side when the board was built.
    std::int64_t il_start_time = 0;

    // ---- Construction (PanelGame.cpp).

    // The building steps after the field defaults; run once by the constructor.
    void of_init();
    void do_unlock();
    void of_play_sound_post_do(std::string file);
    // One gift piece landed: il_pending_flights minus 1, not below 0.
    void do_clear_factory_create_end_one();

    // ---- Tutorial overlay (PanelGameHelp.cpp).

    // Shows the level's tutorial when the board has one (CandyScreen::ib_help): the event, the
    // mask, the layer, the booster hand, the page frame with the help picture and its hand.
    void of_create_help();
    // Builds help_mask: a dark cover with holes over the tutorial cells and over the taught
    // booster's slot. Returns the highest row that got a hole, -1 when none.
    int of_create_help_black_cell();
    // While a booster is taught, a bobbing hand on its slot, or on its next cell once armed.
    void of_create_help_hand();
    // Ends the tutorial: the mask goes at once, the layer fades out; while a booster is still
    // taught, its mask and hand come back.
    void of_help_end();

    // ---- Root, layers, stencil and tables (PanelGameLayers.cpp).

    void of_init_back();
    // One layer: a 128 x 128 container sprite at the grid origin, anchor (0, 0), on the root at
    // z. The texture name and the flag are not used.
    plat::Sprite* of_init_back_create_batch_new(const std::string& texture, int z, bool antialias);
    // The clipping node at z 6, its stencil of open cells and the piece layer inside it.
    void of_init_symbol_clipper_batch();
    // Empties the table and fills it with rows x cols nulls.
    void of_init_symbol_create_sp_matrix(Table<plat::Sprite*>& table);
    void of_init_symbol_create_sp_matrix(Table<SpriteCandy*>& table);
    // The per-cell tables, rows x cols of null, then every cell drawn (rows outer, from (0, 0)).
    void of_init_symbol();
    // z = 100 row + 3 col for a piece (5000 for a one-layer bug), z + 1 for its oil and lock;
    // set only where it changes, so equal-z siblings keep their order.
    void of_reset_zorder();

    // ---- Grid (PanelGameMap.cpp, PanelGameRoads.cpp). x, y: the cell's centre.

    // Cell pictures, corners, borders, walls, doors, cannons, exits, the fountain and roads,
    // and the developer file "map_postion" of cell centres.
    void of_init_map();
    void of_create_map_cell(int row, int col, float x, float y, CandyCell cell);
    void of_create_map_cell_canon(int row, int col, float x, float y, CandyCell cell, bool top);
    void of_create_map_outer(int row, int col, float x, float y, CandyCell cell);
    void of_create_map_inner(int row, int col, float x, float y, CandyCell cell);
    // Border lines along the board's outline.
    void of_create_map_bar(int row, int col, float x, float y, CandyCell cell);
    // Walls between two playable cells.
    void of_create_map_fence(int row, int col, float x, float y, CandyCell cell);
    // Portal doors.
    void of_create_map_from(int row, int col, float x, float y, CandyCell cell);
    void of_create_map_road();
    void of_create_map_road_cell_new(CellPoint previous, CellPoint current, CellPoint next);

    // ---- Cell sprites (PanelGameCells.cpp, PanelGameCellNodes.cpp).
    //
    // Every rule that changes a cell redraws it with of_init_symbol_single. The redraw animates
    // the change: the old piece leaves after redraw_delay (taken as 0 when negative), a group's
    // pieces fly into the special made at the cell's combine point, a two-colour piece shrinks
    // and grows while ib_color2_animate is set, and the new contents show after the delay.

    // Redraws one playable cell of the board from its record; nothing for any other cell.
    void of_init_symbol_single(int row, int col);
    // The 2 x 2 block or firefly movie on a fixed obstacle's sprite; a block's other cells
    // refresh their anchor's movie.
    void of_init_symbol_single_stone_other1(int row, int col, CandyCell* cell, SpriteCandy* sprite);
    // The cell's wind sprites, made anew.
    void of_reset_wind_single(int row, int col);
    // The covering node of a covering's anchor: made once, then its count; `decrement` lowers
    // the shown count by one instead.
    void of_covering_ui_refresh(int row, int col, bool decrement);
    // The big-stone node of an anchor of type 1 to 8: made once, then its hit-point marks. The
    // flag is not used.
    void of_bigstone_ui_refresh(int row, int col, bool flag);
    // The frame the redraw shows the cell's piece with, given its skeleton skin: "" when it
    // shows none (a name of three characters or less).
    static std::string of_symbol_frame(const CandyCell& cell, const std::string& skin);

    // ---- Tap and booster input (PanelGameTouch.cpp).

    // One touch that began on the level scene, in world points: refused while busy, while a
    // piece moves or with no moves or seconds left; else it closes a tutorial picture, shows
    // the highlight, and hands the cell to an armed booster or starts a move. The flag is not
    // used.
    void do_touch_apptype_2(const plat::Touch& touch, bool flag);
    // The cell of a point of the piece layer: floor(y / cell), floor(x / cell); false (and
    // -1, -1) for a point off the grid.
    bool of_touch_cell(plat::Pt local, int& row, int& col) const;
    // Offers the cell to the armed boosters in key order; true when one took it.
    bool do_touch_apptype_1_magic(int row, int col, bool flag);
    // Applies one armed booster on the cell; true when the tap was taken. The flag is not used.
    bool do_magic_clicked(CandyMagicOne& magic, int row, int col, bool flag);
    // Swaps the moving contents of two cells and their sprites, and slides both sprites to
    // their new cells; nothing when a point is off the board or a cell has no sprite.
    void do_exchange(CellPoint a, CellPoint b, float seconds);
    // The opening effect of a move; the seconds before its first clear pass.
    float play_big_tool_effect(CellPoint tapped, CellPoint partner, ClearAction action);
    // Pulses the pieces a plain group clears.
    void play_touch_region();

    // ---- Clear pass (PanelGameClear.cpp).

    // One clear pass: applies every marked cell, creates the pass's specials, refills eggs
    // and luck pieces, works off the action queue, then schedules exactly one follow-up: the
    // next pass or the fall.
    void do_clear(ClearAction action);
    // Applies every marked playable cell in scan order; collects broken eggs and luck pieces.
    void do_clear_symbol(std::vector<CellPoint>& eggs, std::vector<CellPoint>& lucks);
    // Creates the specials the pass records, in the colours the cells had before it; true when
    // one was made.
    bool do_clear_combine(const std::vector<std::vector<int>>& colours);
    // Refills broken eggs and luck pieces from their tables; a luck cell's coins are credited.
    void do_clear_break_eggs(const std::vector<CellPoint>& eggs, const std::vector<CellPoint>& lucks);
    // Marks the whole-board clear of a same + same combination.
    void do_clear_same_same_all();
    // May offer the in-level gift box at a special just made.
    void do_video_active_begin(int row, int col);

    // ---- Special-piece action queue (PanelGameQueue.cpp).

    // Queues what clearing the cell triggers (before: the cell as it was, after: as it is now).
    void do_clear_symbol_add_needing(const CandyCell& before, const CandyCell& after, int row, int col,
                                     const CandyCellClear& record);
    // Works off the queue from its last entry to its first: 0 nothing carried out, 1 carried
    // out in a clear pass, 2 after a fall, 3 in a clear pass that held only same-colour and fish
    // actions.
    int do_tool_need_doing(bool after_fall);

    // ---- Fall, cascade and end of move (PanelGameDown.cpp, PanelGameEnd.cpp).

    // The step after a clear pass: waits in 0.1 s steps while gift pieces fly, then fills the
    // board and runs the end-of-fall step at once.
    void do_down();
    // Fills the board and starts every moved sprite's fall.
    void do_down_exec();
    // One fill sweep, repeated while it acts for a straight one; a diagonal one ends at its
    // first move. True when it moved or spawned a piece. The flag goes to of_get_from_point.
    bool do_down_exec_find_path(std::vector<std::vector<int>>& counts, std::vector<std::vector<int>>& blocked,
                                bool diagonal, bool flag);
    // After a fall: landing, after-fall actions, the cascade, the board phases in their order,
    // then the win or the end-of-move checks.
    void do_down_step2();
    // The end-of-move checks: no move (shuffle), escaped bugs, timer countdown, lotus, timer
    // bombs at 0, moves out, then praise and input unlocked (or the time-out).
    void do_finish_down();
    // Records a loss (tracking, the character's reaction, the failure count and its record; a
    // failed write is logged and play goes on) and schedules the continue offer or the result.
    void do_finish_fail(GameFailReason reason);
    // The time-out of a timed level, acting once; waits in 0.2 s steps while a move runs.
    void do_finish_time();
    // Winds fly to free cells; true when any wind was due.
    bool do_down_deal_wind();
    // Burst-ready pie cells get their reason; a clear pass follows after 0.3 s.
    void do_tool_need_ending_pie_bomb();
    // One-layer bugs climb, top rows first; false when one would escape.
    bool do_down_deal_bug_up();

    // ---- Shuffle (PanelGameShuffle.cpp).

    // One shuffle of a board without a move (false; true does nothing yet): waits while pieces
    // jump, swaps random pairs, then the pass, a retry after 3 s or the loss after 2 s.
    void do_finish_down_reset_screen_array(bool succ);
    // After a shuffle that left a move: waits while pieces jump, then a clear pass after 0.1 s.
    void do_finish_down_reset_screen_array_succ_end();
    // Puts every piece sprite on its cell centre, unless one falls or jumps.
    void of_reset_symbols_position();

    // ---- Continue (PanelGameGoon.cpp).

    // Opens the continue offer over the level scene, unless one is open already; on the third
    // failure in a row of a level above 20 with a video ready, the free booster offer over it.
    void do_finish_fail_ask_goon(GameFailReason reason);
    // The board's part of a granted continue: bugs vanish, timer bombs of 5 or less get 5 more
    // and skip their next countdown; when anything changed, input locks and a pass follows
    // after 0.5 s.
    void do_goon_deal_data();

    // ---- Level won and result hand-over (PanelGameFinish.cpp).

    void do_finish_succ();
    void do_finish_succ_step2(std::vector<CellPoint> cells, float delay);
    void do_finish_dialog_show();
    void do_finish_dialog_show_ui();
    // ---- Board phases of the end of a fall (PanelGamePhases.cpp, PanelGameWheel.cpp,
    // PanelGameCoverings.cpp). Each changes the model, animates the change and says whether it
    // acted; a phase that schedules its own follow-up does so through of_delay_call.

    // Every road path that can move steps its contents one cell towards its start, the first
    // wrapping to the end; true when any path moved.
    bool do_down_deal_road();
    // The gift box's gift piece onto the first free cell; false without a cell or a box.
    bool do_down_deal_video_gift_create();
    // End of the gift box's flight to the bottom bar: its button comes back.
    void do_video_active_end();
    // Plays the first queued wheel ending: 1 when one started (it schedules the next clear pass
    // itself), 0 when the queue is empty.
    int do_tool_need_ending();
    // One shot of a wheel ending: a bullet from `from` to `to` that lands on `target`.
    void do_tool_need_wheel_shot_do(plat::Pt from, plat::Pt to, CellPoint target, ToolNeeding action,
                                    plat::Node* shooter);
    // One landing: a plain piece becomes an activated special; the last landing starts the pass.
    void do_tool_need_ending_wheel_do(int row, int col, int type, int direction);
    // The splash that closes a wheel ending.
    void do_tool_need_wheel_shuihua(plat::Pt point);
    // A cleared colour piece goes to the first covering of its colour still counting.
    void of_covering_collect(const CandyCell& before, const CandyCell& after, int row, int col);
    // Opens the covering anchored here when its count is spent; true when it opened.
    bool of_covering_check_and_clear_single(int row, int col);
    // Restore codes, chocolate, specials and kept pieces back on every empty playable cell.
    void do_clear_restore_symbol();
    // Hits on a big stone's cells count on its anchor, at most four per pass.
    void of_bigstone_reset_clearing_reason();
    // Removes every big stone out of hit points; true when one was removed.
    bool of_bigstone_check_and_clear();

    // ---- Hints and piece markings (PanelGameHints.cpp); they change sprites only.

    // Every plain colour piece's group mark shows what a tap on its group would make.
    void do_finish_down_reset_combine_flag();
    // Specials 1 to 7 beside another one (a fish beside a fish aside) glow; the others lose
    // their glow.
    void do_finish_down_reset_combo_tool_partical();
    // The idle hint, once a second: every 4 idle seconds (2 in a tutorial) the pieces of a
    // possible move wiggle; no count while a move runs or no move or second is left.
    void do_help_next_points();

    // ---- Level won and result hand-over, continued (PanelGameFinish.cpp).

    // One move left into an activated line piece at the cell; returns the flight time.
    float do_finish_succ_refresh_tool_create_one(int row, int col);
    // The bonus's next step: a clear pass after 0.5 s while the automatic pass marks cells,
    // else the hand-over after 0.1 s.
    void of_finish_succ_next();
    // The level-end event; also sent when the player leaves a level.
    void of_game_end_call_PemuAnalysis();

private:
    friend struct PanelGameProbe;

    // The delayed step: after `seconds`, calls step(args...) on this panel with copies of the
    // arguments made now. Traced as "+seconds name".
    template <class... Params, class... Args>
    void of_delay_call(double seconds, const char* name, void (PanelGame::*step)(Params...), Args&&... args) {
        of_run_delayed(seconds, name,
                       [this, step, ... bound = std::decay_t<Params>(std::forward<Args>(args))]() mutable {
                           (this->*step)(bound...);
                       });
    }
    // Runs sequence(delay(seconds), call(fn)) on board_node.
    void of_run_delayed(double seconds, const char* name, std::function<void()> fn);

    // B(r, c) of the grid drawing: on the board with a map value above 0.
    bool of_is_board_cell(int row, int col) const;
    // A grid picture of the board's atlas, map scale, added to the layer.
    plat::Sprite* of_create_map_sprite(plat::Node* layer, const std::string& frame, plat::Pt anchor, plat::Pt at,
                                       int z);

    // ---- Cell sprites (PanelGameCells.cpp, PanelGameCellNodes.cpp).

    // The shared piece skeleton was missing once already in this level (logged once).
    bool ib_symbol_tool_missing_logged = false;
    // The centre of cell (row, col) in the board layers.
    plat::Pt of_cell_centre(int row, int col) const;
    // The redraw's new piece sprite with its skeleton, marks, overlays and obstacle movies.
    void of_init_symbol_single_piece(int row, int col, CandyCell& cell, bool grow_in);
    // Whether (row, col) indexes the per-cell tables.
    bool of_in_tables(int row, int col) const;

    // ---- Fill (PanelGameDown.cpp).

    // Pieces moved or spawned in the running fill, and the count past which it stops.
    std::int64_t il_fill_pieces = 0;
    std::int64_t il_fill_bound = 0;
    bool do_down_exec_sweep(std::vector<std::vector<int>>& counts, std::vector<std::vector<int>>& blocked,
                            bool diagonal, bool flag);
};
