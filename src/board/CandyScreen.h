#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CandyScreenClear.h"
#include "board/CellPoint.h"
#include "board/ToolNeeding.h"

class CandyTarget;
class TapFill;

// The board of the running level: its size and colour count, the cells of its two layers,
// the per-cell records of the clear rules, the queued special-piece actions, the tutorial and
// the scripted new pieces. Built from a level text and its map text. Matrices are indexed
// [row][column] with row 0 at the bottom, and every one of them is rows x columns.
class CandyScreen {
public:
    template <class T>
    using Matrix = std::vector<std::vector<T>>;
    using Queues = Matrix<std::vector<int>>;

    // Builds the board of a level text and the text of its map file ("" when there is none).
    // Never fails: a refused line leaves a note in str_load_error and the rest still loads.
    CandyScreen(const std::string& level, const std::string& map);
    ~CandyScreen();
    CandyScreen(const CandyScreen&) = delete;
    CandyScreen& operator=(const CandyScreen&) = delete;

    // The application's same-colour + bomb mode (1 to 3), set by the level start.
    int ii_same_bomb_type = 0;
    // The level's goals, set by the level start; not owned.
    CandyTarget* target = nullptr;
    // At least 4 and at most 20.
    int ii_rows = 4;
    // At least 3 and at most 20.
    int ii_cols = 3;
    // 3 to 6; the colours in play are 0 to ii_colors - 1.
    int ii_colors = 3;
    // The highest row with a playable cell; when the top rows have none, the row just above
    // the highest playable one (0 on a board without playable cells).
    int ii_top_row = 0;
    // Rows and columns that hold a playable cell.
    int ii_rows_used = 0;
    int ii_cols_used = 0;
    // Some playable spawner can produce goods.
    bool ib_goods_spawner = false;
    // The rules object of this board; owned.
    CandyScreenClear* clear = nullptr;
    // Both layers hold a cell at every position for the life of the board; owned.
    Matrix<CandyCell*> cells;
    // The pieces kept under a covering.
    Matrix<CandyCell*> cells_under;
    // One value per column from the level's "map_top_half".
    std::vector<int> top_half;
    // Conveyor roads, each a path of cells.
    std::vector<std::vector<CellPoint>> roads;
    // A tutorial runs: taps are limited to its region.
    bool ib_help = false;
    // Tutorial picture shown at the level start.
    std::string str_help_png_begin;
    // Tutorial region, 1 = inside.
    Matrix<int> help_screen;
    // Cells the tutorial asks to tap.
    std::vector<CellPoint> help_points;
    std::string str_help_png_before;
    // Booster the level teaches; emptied once used.
    std::string str_helping_magic;
    // Where the taught booster may be used.
    std::vector<CellPoint> helping_magic_points;
    // Each cell's clear record of the current pass.
    Matrix<CandyCellClear> clear_records;
    // Special to create at a cell after the current clear; 0 = none.
    Matrix<int> combine_tool;
    // Where the special made from a cell's group is created; (-1, -1, 0) = none.
    Matrix<CellPoint> combine_point;
    // The current move's whole-board action; type 0 when none; owned.
    ToolNeeding* action = nullptr;
    // Queued special-piece actions and wheel shots of the current clear.
    std::vector<ToolNeeding> tool_needings;
    std::vector<ToolNeeding> tool_needings2;
    // Move counters of the wind step.
    std::vector<int> wind_counts;
    // The level is won.
    bool ib_finish = false;
    // Scripted new pieces per spawner cell, and the queues that take over after 5 to 30 moves.
    Queues new_cell_data;
    Queues new_cell_data_step_5;
    Queues new_cell_data_step_10;
    Queues new_cell_data_step_15;
    Queues new_cell_data_step_20;
    Queues new_cell_data_step_25;
    Queues new_cell_data_step_30;
    // Specials a pass creates afterwards; extra 1 means activated but not fired at once.
    std::vector<CellPoint> tools_to_create;
    // Cells the fall search examined.
    std::int64_t il_from_steps = 0;
    // The first line the loader refused, with its key; empty when everything loaded.
    std::string str_load_error;

    // Which obstacle and piece kinds the board holds, each true when some cell has it. Most
    // boards hold few of them, so the play loop runs a phase only when its kind is there: an
    // absent kind's phase would find nothing and draw no random number.
    struct Kinds {
        // Pieces 0 to 7 with a second colour 0 to 7 (CandyCell::do_color2 swaps them).
        bool color2 = false;
        // Playable cells whose wind leaves (hold 2).
        bool wind_leaving = false;
        bool mushrooms = false;
        // Pie blocks, by their anchor parts.
        bool pie_blocks = false;
        // Chocolate with a layer, and map value 5: what chocolate grows from.
        bool chocolate_sources = false;
        // Climbing obstacles at one layer.
        bool climbers = false;
        bool timer_bombs = false;
        bool lotus = false;
        // Cells the status scan of the automatic pass may mark: activated or fire-now pieces,
        // goods (on exits) and coloured-block parts.
        bool may_fire = false;
        // Counted by the reset of a move's start (CandyScreenClear::do_remove_clear_status_all)
        // alone: cells held by a wind (hold 1), playable periodic spawners.
        bool wind_held = false;
        bool periodic_spawners = false;
    };
    // The kinds as last counted: at every automatic pass (CandyScreenClear::do_clear_auto), or
    // by of_count_kinds; the last two at a move's start. A count holds for the steps that
    // follow it in the same pass; the play loop counts again after it writes a cell in a way
    // that may add a kind.
    Kinds kinds;
    // The board's tap-group fill, kept with its marks so that a fill clears nothing: the tap
    // decision, the plain clear and the hint ask for a group at every move. One fill at a time.
    TapFill& of_tap_fill() const;

    // Counts the kinds from the cells into `kinds`.
    void of_count_kinds();
    // One cell's kinds as bits, to be or-ed over the cells and read by kinds_of; inline, since
    // every automatic pass asks it of every cell.
    static unsigned of_kind_bits(const CandyCell& cell);
    static Kinds kinds_of(unsigned bits);

    // Reads the "screen" section and the map file into the cells.
    void of_load(const std::string& screen, const std::string& map);
    // Reads the "help" section.
    void of_load_help(const std::string& help);
    // Normalises every cell of the main layer.
    void of_format_all();
    // At least two points, all on the board, each cell able to move.
    bool can_move_path(const std::vector<CellPoint>& path) const;
    // A colour for the cell that does not complete a line of three with its neighbours.
    int of_get_rand_symbol(int row, int col) const;
    // The board as the "screen" section of a level file.
    std::string of_create_string() const;
    // A random colour for every playable cell, -1 elsewhere.
    Matrix<int> of_get_symbol_matrix_random() const;

    // The queue matrix of a new-cell key of the level file (0 = "new_cell_data", 1 to 6 =
    // the step queues).
    Queues& of_queues(int index);
    const Queues& of_queues(int index) const;

    // Logs a refused line under its key and keeps the first refusal.
    void of_load_error(const std::string& key, const std::string& line, const std::string& why);

    bool is_on_board(std::int64_t row, std::int64_t col) const {
        return row >= 0 && col >= 0 && row < ii_rows && col < ii_cols;
    }

    // ---- Fish targets and same-colour aims (CandyScreenAims.cpp).

    // One fish target other than a and b, as a list of at most one point: a random cell whose
    // hit advances an open goal (of_is_target_area for the type), else a random other cell.
    // Candidates are playable, clearable cells without wind or goods that no queued fish aims
    // at. The count is not read.
    std::vector<CellPoint> of_get_fish_positions(CellPoint a, CellPoint b, int count, ToolDoingType type) const;
    // The same search for type 0.
    std::vector<CellPoint> of_get_fish_positions(CellPoint a, CellPoint b) const;
    // Whether hitting the cell (at row, col) advances a goal of `target` not yet reached; false
    // while the board has no goals record.
    bool of_is_target_area(int row, int col, const CandyCell& cell, ToolDoingType type) const;
    // The cell is among the targets of a queued fish action (types 12 to 14).
    bool is_at_fish_aims(int row, int col) const;
    // Every playable cell other than a and b holding a piece of the colour (0 to 7) without a
    // tool.
    std::vector<CellPoint> of_get_same_aims(int colour, CellPoint a, CellPoint b) const;
    // A random colour among the neighbours' colours (right, left, up, down, counted once per
    // neighbour), else a random colour in play.
    int of_get_same_color_random(int row, int col) const;
    // The colour a same-colour piece works on: its tool_color, first redrawn as a colour in play
    // and stored back when it lies outside 0 to ii_colors - 1.
    int of_get_same_tool_color(CandyCell& cell) const;

    // ---- Goal counting at level start (CandyScreenGoalCount.cpp).
    //
    // Counts read the playable positions; a covered position is read through the piece kept
    // under its covering. An obstacle count runs only when the level text holds its marker
    // "[target_<name>_auto]": it then writes the count into the goal and returns it; without
    // the marker the goal keeps the level text's value and the result is 0.

    // Playable cells of the main layer with jelly.
    int of_cal_jelly() const;
    // Plain stones without a colour.
    int of_cal_target_stone_0(const std::string& level_text, std::int64_t& goal) const;
    // Plain stones with a colour.
    int of_cal_target_stone_color(const std::string& level_text, std::int64_t& goal) const;
    // Oil stones.
    int of_cal_target_stone_1(const std::string& level_text, std::int64_t& goal) const;
    // Pie blocks, by their anchors.
    int of_cal_target_stone_10(const std::string& level_text, std::int64_t& goal) const;
    // Coloured blocks, by their anchors.
    int of_cal_target_stone_20(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_movestone(const std::string& level_text, std::int64_t& goal) const;
    // Chocolate with layers.
    int of_cal_target_chocolate(const std::string& level_text, std::int64_t& goal) const;
    // Cells with a lock, each once.
    int of_cal_target_lock(const std::string& level_text, std::int64_t& goal) const;
    // Cells with oil, each once.
    int of_cal_target_oil(const std::string& level_text, std::int64_t& goal) const;
    // The fireflies' charge.
    int of_cal_target_firefly(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_hard_move_stone(const std::string& level_text, std::int64_t& goal) const;
    int of_cal_target_hardstone1(const std::string& level_text, std::int64_t& goal) const;
    // Bottles with layers.
    int of_cal_target_bottle(const std::string& level_text, std::int64_t& goal) const;
    // Cells of collect kind n, written into the goal whatever the level text says.
    int of_cal_target_collect(int n, std::int64_t& goal) const;

    // ---- Board phases after a move has settled (CandyScreenPhases.cpp). Scans run from row 0
    // upward and left to right; (-1, -1, 0) is none.

    // Where wind leaves from: (-1, -1) for every wind counter that reached 5 moves (those
    // counters are removed), then every playable cell with wind hold 2.
    std::vector<CellPoint> of_get_wind_from_positions();
    // Up to n distinct random cells the wind may go to: playable, no wind, not a pie cell.
    std::vector<CellPoint> of_get_wind_to_positions(int n) const;
    // Arms the first 2 x 2 pie block whose four cells are down to one layer; true when armed.
    bool of_reset_pie_bomb_state();
    // Arms every mushroom, with the mushroom reason in its record, once all are down to one
    // layer; true when armed.
    bool of_reset_mushroom_state();
    // A random movable piece next to chocolate (or, with with_map_5, next to a map value 5)
    // that turns into chocolate; plain pieces before specials.
    CellPoint of_get_chocolate_position(bool with_map_5) const;
    // Climbing obstacles that escape above the board.
    std::vector<CellPoint> of_get_bug_up_failing() const;
    // Where the climbing obstacle at (row, col) moves: the cell above, or the one above that
    // when the cell above cannot move.
    CellPoint of_get_bug_up_to(int row, int col) const;
    // Timer bombs with no moves left.
    std::vector<CellPoint> of_get_bomb_timer_zero_position() const;
    // Counts one move for every periodic spawner.
    void of_add_no_new_moves_count();
    // Marks every lotus as touched.
    void of_lotus_set_do_touch();
    // Every cell of the row (column) has the full-line reason in its record; false off the
    // board.
    bool is_have_full_row(int row) const;
    bool is_have_full_col(int col) const;

    // ---- Refill sources and shuffle (CandyScreenRefill.cpp).

    // The cell whose piece falls into the empty cell (row, col), or (-1, -1): its links first,
    // then the piece above; in the diagonal sweep, past a blocked column, the pieces beside it.
    // `blocked` marks spawners that produced nothing this fill (above 0); entries outside it
    // count 0. The last flag is accepted for the callers and not used. Adds the cells it looks
    // at to il_from_steps.
    CellPoint of_get_from_point(int row, int col, const Matrix<int>& blocked, bool diagonal, bool = false);
    // Every cell that may be shuffled, in random order: movable colour pieces and colourless
    // specials, without timer bombs, eggs and luck pieces. Nothing guarantees a move after the
    // shuffle.
    std::vector<CellPoint> of_get_adjust_arrays_random() const;
    // (row, col) is a board cell and no cell above it in its column is.
    bool is_top_cell(int row, int col) const;

    // ---- Queries for taps, specials, boosters and the tutorial (CandyScreenQueries.cpp).
    // None changes the board; matrices are built anew on each call, lists come in scan order
    // (row 0 first, then column 0 first) unless drawn at random.

    // Each cell's CandyCell::of_get_color.
    Matrix<int> of_get_color_matrix() const;
    // Each cell's CandyCell::of_get_color_without_tool.
    Matrix<int> of_get_color_matrix_without_tool() const;
    // The tap colour of each cell: -1 for anything but pieces 0 to 8; 8 for a special 1 to 7
    // free of lock, oil and wind (-1 when held so); the piece kind otherwise.
    Matrix<int> of_get_color_matrix_2() const;
    // The tap colour of one cell; -1 off the board.
    int of_get_tap_color(int row, int col) const;
    // The size of each cell's tap group of colour 0 to 7; 0 for every other cell.
    Matrix<int> of_get_region_count_for_whole_screen() const;
    // Cells whose clear record holds a reason.
    int of_count_clearing() const;
    // The same cells, as row * ii_cols + col in scan order (row 0 first, then column 0 first),
    // into `out`; read from the records alone, so that a pass visits its marked cells without
    // reading the others.
    void of_get_marked_cells(std::vector<int>& out) const;
    // Playable cells holding that piece kind.
    int of_count_symbol(int kind) const;
    // Tappable special pieces left on the board, for the level-end finale.
    std::vector<CellPoint> of_get_finish_succ_tool_active() const;
    // Up to n cells that can take a special, drawn at random without repetition (all of
    // them, in scan order, when n is at least their number; none when n <= 0).
    std::vector<CellPoint> of_get_finish_succ_tool_create(int n) const;
    // As above for the level start; empty cells qualify too, and while a tutorial runs
    // without a taught booster its region is left out.
    std::vector<CellPoint> of_get_start_game_tool_create(int n) const;
    // Booster targets: climbing bugs, timer bombs still counting, pieces of colour 0.
    std::vector<CellPoint> of_get_positions_bug() const;
    std::vector<CellPoint> of_get_positions_bombtimer() const;
    std::vector<CellPoint> of_get_positions_red() const;
    // Whether the tutorial, or the booster the level teaches, allows a tap on the cell. A
    // tutorial without a region allows its whole board, and one without points every cell
    // of its region; a taught booster without points allows every cell.
    bool of_check_help_region_can_clicked(int row, int col) const;
    // The list holds an action of exactly that type and stage.
    static bool is_have_tool_need_doing(const std::vector<ToolNeeding>& list, const ToolDoingType& type, int stage);
    // The list holds a same-colour action (types 8, 9, 10, 15).
    static bool is_have_tool_need_doing_same(const std::vector<ToolNeeding>& list);
    // The connected cells of equal value around the start cell of a rows x columns grid, in
    // flood-fill order; `marks` is the fill's scratch matrix, resized when it does not fit.
    // Empty when the start is off the board.
    std::vector<CellPoint> of_find_area(const Matrix<int>& grid, int row, int col, Matrix<int>& marks) const;

private:
    enum KindBit : unsigned {
        BIT_COLOR2 = 1u << 0,
        BIT_WIND_LEAVING = 1u << 1,
        BIT_MUSHROOMS = 1u << 2,
        BIT_PIE_BLOCKS = 1u << 3,
        BIT_CHOCOLATE_SOURCES = 1u << 4,
        BIT_CLIMBERS = 1u << 5,
        BIT_TIMER_BOMBS = 1u << 6,
        BIT_LOTUS = 1u << 7,
        BIT_MAY_FIRE = 1u << 8,
    };

    mutable std::unique_ptr<TapFill> tap_fill_;

    void of_build(int rows, int cols, int colors);
    void of_release();
};

inline unsigned CandyScreen::of_kind_bits(const CandyCell& x) {
    // Most cells hold a plain piece: a few tests settle that they add no kind.
    if (x.map_state == 1 && x.symbol >= 0 && x.symbol <= 8 && x.color2 < 0 && x.wind_state == 0 &&
        x.tool != TOOL_TIMER_BOMB && !x.ib_activated && !x.ib_fire_now) {
        return 0;
    }
    const auto bit = [](bool on, unsigned b) { return on ? b : 0u; };
    const auto in = [](int v, int low, int high) { return (v >= low) & (v <= high); };
    const bool playable = x.map_state == 1;
    const bool stone = x.symbol == SYMBOL_STONE;
    const bool live_stone = stone & playable & (x.stone_level > 0);
    const bool goods = (x.symbol == SYMBOL_GOODS_12) | (x.symbol == SYMBOL_GOODS_13);
    unsigned m = bit(playable & in(x.symbol, 0, 7) & in(x.color2, 0, 7), BIT_COLOR2);
    m |= bit(playable & (x.wind_state == 2), BIT_WIND_LEAVING);
    m |= bit(live_stone & (x.stone_type == STONE_MUSHROOM), BIT_MUSHROOMS);
    m |= bit(live_stone & (x.stone_type == STONE_LOTUS), BIT_LOTUS);
    m |= bit(stone & (x.stone_type == STONE_PIE_10), BIT_PIE_BLOCKS);
    m |= bit((playable & (x.symbol == SYMBOL_CHOCOLATE) & (x.chocolate_level >= 1)) | (x.map_state == 5),
             BIT_CHOCOLATE_SOURCES);
    m |= bit((x.symbol == SYMBOL_MOVE_STONE) & (x.move_stone_type == MOVE_BUG) & (x.move_stone_level == 1), BIT_CLIMBERS);
    m |= bit(x.tool == TOOL_TIMER_BOMB, BIT_TIMER_BOMBS);
    m |= bit((in(x.symbol, 0, 8) & (x.ib_activated | x.ib_fire_now)) | (goods & x.ib_exit) |
                 (stone & in(x.stone_type, STONE_BLOCK_20, STONE_BLOCK_23)),
             BIT_MAY_FIRE);
    return m;
}
