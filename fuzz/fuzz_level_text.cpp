// The level loader on any bytes: the input up to its first NUL is the level text, the rest
// the map file. After each board: sizes in range, every matrix rows x columns with no null
// cell, and the board writes itself out. The level's goals record is built from the same text
// with the board's counts, and every cell is reported to it as removed and scored. The three
// ratio sections are read too, and each table's creators make cells whose kinds are in range.
// Fish targets and same-colour aims are searched around a few cells. Then the board phases,
// refill sources and shuffle list run on the loaded board and answer with cells on it. Last, the
// tap rules: group sizes, hint points and taps at a few cells picked from the input's last bytes,
// each marked by the clear dispatch (some with any move code), its pass applied, then each
// queued action, then the automatic passes, which must settle (nothing falls, so nothing new
// comes). Last, the level start's building step on the same texts, on a phone's screen and, when
// the level has a tutorial, on a tiny one: it refuses the level with a reason and builds nothing,
// or builds a board whose matrices match its size, its goals and the three ratio tables.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "driver/LevelBuildProbe.h"
#include "driver/PassApply.h"
#include "platform/Log.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyManager.h"

namespace {
template <class M>
bool shaped(const M& matrix, int rows, int cols) {
    if (matrix.size() != static_cast<std::size_t>(rows)) return false;
    for (const auto& row : matrix) {
        if (row.size() != static_cast<std::size_t>(cols)) return false;
    }
    return true;
}

bool cells_present(const CandyScreen::Matrix<CandyCell*>& layer) {
    for (const auto& row : layer) {
        for (const CandyCell* c : row) {
            if (c == nullptr) return false;
        }
    }
    return true;
}

bool in_range(const CandyCell& c) {
    return c.map_state == 1 && c.symbol >= -1 && c.symbol <= 13 && c.tool >= 0 && c.tool <= 12 &&
           c.bomb_state >= 0 && c.bomb_state <= 4 && c.lock_level >= 0 && c.lock_level <= 2 && c.oil_level >= 0 &&
           c.oil_level <= 2 && c.coin_level >= 0 && c.coin_level <= 2 && c.color2 >= -1 && c.color2 <= 7;
}

// A few cells from each creator of one ratio section, for the board's colour count and for
// counts out of range.
bool ratios_hold(const std::string& level, const char* name, int colours) {
    const CandyRadio table(PF::key(level, name));
    if (table.of_create_string().empty()) return false;
    for (int count : {colours, 0, -1, 9}) {
        for (CandyCell* c : {table.of_create_cell_by_new(count, true, true),
                             table.of_create_cell_by_new(count, false, false), table.of_create_cell_by_tool_11(count),
                             table.of_create_cell_by_tool_12(count)}) {
            const bool ok = c != nullptr && in_range(*c);
            delete c;
            if (!ok) return false;
        }
    }
    return true;
}
// Every answer of the phase, refill and shuffle queries is a cell on the board or none.
// The building step refuses cleanly or builds a whole level.
bool build_holds(const std::string& level, const std::string& map, bool tiny) {
    static CandyManager manager;
    manager.visible_size = tiny ? plat::Extent{240, 320} : plat::Extent{480, 800};
    CandyManager::LevelParts parts;
    if (!LevelBuildProbe::build(manager, level, map, parts)) {
        return !parts.str_error.empty() && parts.screen == nullptr && parts.target == nullptr &&
               parts.radio == nullptr;
    }
    const CandyScreen& board = *parts.screen;
    const int rows = board.ii_rows;
    const int cols = board.ii_cols;
    if (rows < 4 || rows > 20 || cols < 3 || cols > 20 || !board.str_load_error.empty()) return false;
    if (!shaped(board.cells, rows, cols) || !shaped(board.cells_under, rows, cols) ||
        !shaped(board.clear_records, rows, cols) || !shaped(board.help_screen, rows, cols)) {
        return false;
    }
    for (int i = 0; i < 7; ++i) {
        if (!shaped(board.of_queues(i), rows, cols)) return false;
    }
    if (tiny && board.ib_help) return false;
    return parts.target != nullptr && board.target == parts.target.get() && parts.radio != nullptr &&
           parts.radio_egg != nullptr && parts.radio_egg_good != nullptr && parts.il_moves_total >= 0 &&
           parts.il_moves_total <= CandyManager::max_level_limit && parts.il_time_total >= 0 &&
           parts.il_time_total <= CandyManager::max_level_limit &&
           parts.target->targets.size() == parts.target->of_get_target_list().size();
}

bool phases_hold(CandyScreen& board) {
    auto on_board_or_none = [&](const CellPoint& p) {
        return board.is_on_board(p.row, p.col) || (p.row == -1 && p.col == -1);
    };
    auto all_fine = [&](const std::vector<CellPoint>& list) {
        for (const CellPoint& p : list) {
            if (!on_board_or_none(p)) return false;
        }
        return true;
    };
    board.wind_counts = {0, 5, 9};
    bool ok = all_fine(board.of_get_wind_from_positions()) && all_fine(board.of_get_wind_to_positions(3)) &&
              all_fine(board.of_get_bug_up_failing()) && all_fine(board.of_get_bomb_timer_zero_position()) &&
              all_fine(board.of_get_adjust_arrays_random()) &&
              on_board_or_none(board.of_get_chocolate_position(true));
    board.of_reset_pie_bomb_state();
    board.of_reset_mushroom_state();
    board.of_add_no_new_moves_count();
    board.of_lotus_set_do_touch();
    const CandyScreen::Matrix<int> blocked;
    for (int r = -1; r <= board.ii_rows; ++r) {
        board.is_have_full_row(r);
        for (int c = -1; c <= board.ii_cols; ++c) {
            ok = ok && on_board_or_none(board.of_get_bug_up_to(r, c)) &&
                 on_board_or_none(board.of_get_from_point(r, c, blocked, false)) &&
                 on_board_or_none(board.of_get_from_point(r, c, blocked, true));
            board.is_top_cell(r, c);
        }
    }
    for (int c = -1; c <= board.ii_cols; ++c) board.is_have_full_col(c);
    return ok;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        // One loaded picture, so that seeds naming it run the tutorial path.
        plat::SpriteFrameCache::shared().add("fuzz_help.png");
        plat::set_log_sink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)ready;

    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string level = input.substr(0, nul);
    const std::string map = nul == std::string::npos ? "" : input.substr(nul + 1);

    std::srand(1);
    CandyScreen board(level, map);
    const int rows = board.ii_rows;
    const int cols = board.ii_cols;
    if (rows < 4 || rows > 20 || cols < 3 || cols > 20 || board.ii_colors < 3 || board.ii_colors > 6) __builtin_trap();
    if (!shaped(board.cells, rows, cols) || !shaped(board.cells_under, rows, cols) ||
        !shaped(board.clear_records, rows, cols) || !shaped(board.combine_tool, rows, cols) ||
        !shaped(board.combine_point, rows, cols) || !shaped(board.help_screen, rows, cols)) {
        __builtin_trap();
    }
    for (int i = 0; i < 7; ++i) {
        if (!shaped(board.of_queues(i), rows, cols)) __builtin_trap();
    }
    if (!cells_present(board.cells) || !cells_present(board.cells_under)) __builtin_trap();
    if (board.top_half.size() != static_cast<std::size_t>(cols)) __builtin_trap();
    if (board.clear == nullptr || board.clear->screen != &board || board.action == nullptr) __builtin_trap();
    if (board.of_create_string().empty()) __builtin_trap();

    // Goals: entries and what is left agree, nothing left is negative, and every loaded cell
    // can be reported.
    CandyTarget goals(level);
    // The counts of the level start, in its order.
    goals.il_target_jelly = board.of_cal_jelly();
    board.of_cal_target_chocolate(level, goals.il_target_chocolate);
    board.of_cal_target_firefly(level, goals.il_target_firefly);
    board.of_cal_target_hardstone1(level, goals.il_target_hardstone1);
    board.of_cal_target_lock(level, goals.il_target_lock);
    board.of_cal_target_movestone(level, goals.il_target_movestone);
    board.of_cal_target_hard_move_stone(level, goals.il_target_hard_move_stone);
    board.of_cal_target_bottle(level, goals.il_target_bottle);
    board.of_cal_target_oil(level, goals.il_target_oil);
    board.of_cal_target_stone_0(level, goals.il_target_stone_0);
    board.of_cal_target_stone_color(level, goals.il_target_stone_color);
    board.of_cal_target_stone_1(level, goals.il_target_stone_1);
    board.of_cal_target_stone_10(level, goals.il_target_stone_10);
    board.of_cal_target_stone_20(level, goals.il_target_stone_20);
    for (int n = 1; n <= 9; ++n) {
        if (board.of_cal_target_collect(n, goals.il_target_collect[n]) < 0) __builtin_trap();
    }
    const auto entries = goals.of_get_target_list();
    const auto left = goals.of_cal_target_left_all();
    if (entries.size() > 51 || left.size() != entries.size()) __builtin_trap();
    for (const std::int32_t n : left) {
        if (n < 0) __builtin_trap();
    }
    const CandyCell removed;
    for (const auto& row : board.cells) {
        for (const CandyCell* c : row) {
            goals.of_get_target_play_imgs_symbol(*c, removed);
            std::int64_t score = goals.of_cal(*c, removed);
            goals.of_cal_score_by_config(*c, removed, score);
            goals.of_add_score(score);
        }
    }
    goals.is_passed();
    if (goals.of_create_string().empty()) __builtin_trap();

    for (const char* name : {"radio", "radio_egg", "radio_egg_good"}) {
        if (!ratios_hold(level, name, board.ii_colors)) __builtin_trap();
    }

    // Fish targets and same-colour aims around a few cells chosen by the input's last bytes,
    // the goals record in place; a target is a playable cell on the board.
    board.target = &goals;
    for (std::size_t k = 0; k < 4 && k < size; ++k) {
        const std::uint8_t byte = data[size - 1 - k];
        const CellPoint p{byte % rows, (byte / rows) % cols, 0};
        for (const ToolDoingType type : {DOING_FISH, DOING_FISH_BOMB, DOING_FISH_LINE}) {
            for (const CellPoint& t : board.of_get_fish_positions(p, p, 1, type)) {
                if (!board.is_on_board(t.row, t.col) || board.cells[t.row][t.col]->map_state != 1) __builtin_trap();
            }
        }
        CandyCell face = *board.cells[p.row][p.col];
        const int colour = board.of_get_same_tool_color(face);
        if (colour < 0 || colour >= board.ii_colors) __builtin_trap();
        board.of_get_same_aims(colour, p, p);
        board.of_get_same_color_random(p.row, p.col);
    }
    board.target = nullptr;
    if (!phases_hold(board)) __builtin_trap();

    for (const auto& row : board.of_get_region_count_for_whole_screen()) {
        for (int n : row) {
            if (n < 0 || n > rows * cols) __builtin_trap();
        }
    }
    for (const CellPoint& p : board.clear->of_get_help_points()) {
        if (!board.is_on_board(p.row, p.col)) __builtin_trap();
    }
    const int cap = pass_cap(board);
    for (std::size_t i = 0; i < 3 && 2 * i + 1 < size; ++i) {
        // A byte's range reaches a little past the board on every side.
        const std::uint8_t a = data[size - 1 - 2 * i];
        const std::uint8_t b = data[size - 2 - 2 * i];
        const int row = static_cast<int>(a % (rows + 2)) - 1;
        const int col = static_cast<int>(b % (cols + 2)) - 1;
        CellPoint partner;
        const ClearAction decided = board.clear->of_get_action_2(row, col, partner);
        if (decided < ACTION_NONE || decided > ACTION_WHEEL_WHEEL) __builtin_trap();
        if (partner != CellPoint{} && !board.is_on_board(partner.row, partner.col)) __builtin_trap();
        // Every other time, any move code (-1 to 18) with a neighbour the byte picks, as a swap
        // or a direct call might pass them.
        ClearAction action = decided;
        if (i % 2 == 1) {
            action = static_cast<ClearAction>(static_cast<int>(a / 7 % 20) - 1);
            const CellPoint around[] = {{row + 1, col, 0}, {row - 1, col, 0}, {row, col + 1, 0}, {row, col - 1, 0}};
            partner = around[b / 5 % 4];
        }
        const int marked = pass_tap_mark(board, CellPoint{row, col, 0}, partner, action);
        // Refused codes return 0 before the reset, and the phases above may have marked cells.
        if (marked < 0 || marked > rows * cols || (marked > 0 && marked != board.of_count_clearing())) __builtin_trap();
        if (decided == ACTION_NORMAL && i % 2 == 0 && marked < 1) __builtin_trap();
        pass_apply(board);
        // The queued actions, newest first, each applied as its own pass.
        const std::vector<ToolNeeding> queued = board.tool_needings;
        for (auto t = queued.rbegin(); t != queued.rend(); ++t) {
            ToolNeeding action_copy = *t;
            if (board.clear->do_need_tool_clearing(action_copy) != (t->type == DOING_NONE ? 0 : 1)) __builtin_trap();
            pass_apply(board);
        }
        board.tool_needings.clear();
        board.action->type = DOING_NONE;
        board.action->aims2.clear();
        int used = 1;
        if (!pass_settle(board, used, cap).settled) __builtin_trap();
    }

    if (!build_holds(level, map, false)) __builtin_trap();
    if (level.find("[help]") != std::string::npos && !build_holds(level, map, true)) __builtin_trap();
    return 0;
}
