// The fill after a clear pass: the model is moved at once, each moving piece sprite collecting
// the cells it passes, then every moved sprite starts its fall.
#include <string>
#include <vector>

#include "board/CandyScreen.h"
#include "platform/Log.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
// A last ceiling on the loops below; the count of moved pieces is what normally stops a cycle.
constexpr int max_repeats = 10000;

bool same_cell(const CellPoint& a, const CellPoint& b) { return a.row == b.row && a.col == b.col; }
}  // namespace

// Polls every 0.1 seconds until no flight is pending, then settles the whole model in one go.
// do_down_step2 then waits for the sprites to catch up.
void PanelGame::do_down() {
    step_trace::entry("do_down");
    if (il_pending_flights >= 1) {
        of_delay_call(0.1, "do_down", &PanelGame::do_down);
        return;
    }
    do_down_exec();
    do_down_step2();
}

void PanelGame::do_down_exec() {
    CandyScreen& screen = *g->screen;
    // Old paths must go first: the sweeps only append, and any sprite with a path is started at
    // the end.
    for (auto& line : candy_sprites) {
        for (SpriteCandy* sprite : line) {
            if (sprite != nullptr) sprite->of_clear_down_info();
        }
    }
    const auto rows = static_cast<std::size_t>(screen.ii_rows);
    const auto cols = static_cast<std::size_t>(screen.ii_cols);
    // Both tables last for the whole fill: counts holds the pieces made in each cell, blocked
    // marks cells where none could be made.
    std::vector<std::vector<int>> counts(rows, std::vector<int>(cols, 0));
    std::vector<std::vector<int>> blocked(rows, std::vector<int>(cols, 0));
    screen.il_from_steps = 0;
    // No fill that ends passes a piece through a cell twice, so more pieces moved or spawned than
    // this mean the pieces go round a cycle.
    const std::int64_t area = static_cast<std::int64_t>(rows * cols);
    il_fill_pieces = 0;
    // A 9 by 9 board has area 81 and a bound of 13122.
    il_fill_bound = 2 * area * area;
    // Straight falls run until nothing moves, then one diagonal move is tried and straight falls
    // get their turn again. The fill is over when neither finds a move.
    for (int repeat = 0; repeat < max_repeats; ++repeat) {
        const bool straight = do_down_exec_find_path(counts, blocked, false, false);
        const bool diagonal = do_down_exec_find_path(counts, blocked, true, false);
        if (!straight && !diagonal) break;
    }
    if (il_fill_pieces > il_fill_bound) {
        plat::log("play", "fill stopped after " + std::to_string(il_fill_pieces) + " pieces: pieces go round a cycle");
    }
    // Judged before the resting cell is appended below, while a fall of one step still has a path
    // of length 1.
    bool short_fall = true;
    for (const auto& line : candy_sprites) {
        for (const SpriteCandy* sprite : line) {
            if (sprite != nullptr && sprite->down_path.size() > 1) short_fall = false;
        }
    }
    for (std::size_t r = 0; r < candy_sprites.size(); ++r) {
        for (std::size_t c = 0; c < candy_sprites[r].size(); ++c) {
            SpriteCandy* sprite = candy_sprites[r][c];
            if (sprite == nullptr || sprite->down_path.empty()) continue;
            // The sweeps record only the cells a piece leaves, so its present slot is added as the
            // end point.
            sprite->down_path.push_back(CellPoint{static_cast<int>(r), static_cast<int>(c), 0});
            sprite->do_down_path(short_fall);
        }
    }
}

bool PanelGame::do_down_exec_find_path(std::vector<std::vector<int>>& counts, std::vector<std::vector<int>>& blocked,
                                       bool diagonal, bool flag) {
    bool any = false;
    for (int sweep = 0; sweep < max_repeats; ++sweep) {
        // Tested before the first sweep too, so once the bound is passed both calls return false
        // and the loop in do_down_exec ends.
        if (il_fill_pieces > il_fill_bound) break;
        const bool did = do_down_exec_sweep(counts, blocked, diagonal, flag);
        any = any || did;
        if (!did || diagonal) break;
    }
    return any;
}

// First makes pieces in empty ib_new cells, then pulls pieces into the other empty cells, each by
// one move. Model and sprite table change together, and the sprite's path notes the cell it left.
bool PanelGame::do_down_exec_sweep(std::vector<std::vector<int>>& counts, std::vector<std::vector<int>>& blocked,
                                   bool diagonal, bool flag) {
    CandyScreen& screen = *g->screen;
    bool any = false;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (blocked[r][c] != 0 || !cell.is_space() || !cell.ib_new) continue;
            CandyCell* made = g->of_create_cell_new(r, c);
            if (made == nullptr) {
                // Keeps later sweeps of this fill from asking for a piece here again.
                blocked[r][c] = 1;
                continue;
            }
            ++counts[r][c];
            // The new cell is only a carrier: its contents are copied into the board's own cell
            // and it is deleted here.
            CandyCell::of_copy_dynamic(made, &cell);
            delete made;
            ++il_fill_pieces;
            any = true;
            of_init_symbol_single(r, c);
            SpriteCandy* sprite = of_in_tables(r, c) ? candy_sprites[r][c] : nullptr;
            // A piece without a sprite keeps its model move and has no path to draw.
            if (sprite == nullptr) continue;
            sprite->down_path.push_back(CellPoint{r, c, 0});
            // The second piece made in the same cell during one fill gets 2, the third 3.
            sprite->ii_hidden_rows = counts[r][c];
            sprite->ii_path_row = r;
            sprite->ii_path_col = c;
        }
    }
    for (int i = 0; i < screen.ii_rows; ++i) {
        const int r = diagonal ? screen.ii_rows - 1 - i : i;
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (blocked[r][c] != 0 || !cell.is_space() || cell.ib_new) continue;
            const CellPoint from = screen.of_get_from_point(r, c, blocked, diagonal, flag);
            if (!screen.is_on_board(from.row, from.col)) continue;
            CandyCell& source = *screen.cells[from.row][from.col];
            CandyCell::of_copy_dynamic(&source, &cell);
            source.do_clear_symbol_for_down();
            ++il_fill_pieces;
            any = true;
            SpriteCandy* sprite = of_in_tables(from.row, from.col) ? candy_sprites[from.row][from.col] : nullptr;
            if (of_in_tables(r, c)) candy_sprites[r][c] = sprite;
            if (sprite != nullptr) {
                std::vector<CellPoint>& path = sprite->down_path;
                const bool corner_before =
                    !path.empty() && path.back().row == from.row - 1 && path.back().col == c;
                const CellPoint source_point{from.row, from.col, 0};
                // A new piece already has its birth cell as the last point, so its first move must
                // not add it twice.
                if (path.empty() || !same_cell(path.back(), source_point)) path.push_back(source_point);
                const bool aside = from.col == c - 1 || from.col == c + 1;
                // A sideways move over two or more rows gets a corner: from row 5, column 3 to row
                // 2, column 2 it passes row 4, column 2, then goes straight.
                if (aside && from.row >= r + 2 && !corner_before) path.push_back(CellPoint{from.row - 1, c, 0});
                if (aside && from.row > r && sprite->ii_hidden_rows > 0) path.push_back(source_point);
            }
            if (of_in_tables(from.row, from.col)) candy_sprites[from.row][from.col] = nullptr;
            // One diagonal move ends the sweep, so straight falls are tried again before another
            // piece slips sideways.
            if (diagonal) return true;
            if (il_fill_pieces > il_fill_bound) return true;
        }
    }
    return any;
}
