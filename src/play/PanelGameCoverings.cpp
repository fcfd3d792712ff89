// Coverings (collection and opening), big stones (hit forwarding and removal) and the contents
// that come back on emptied cells.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/CandyScreen.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {

// One past the last index of an area of `size` cells from `from`, kept on a board of `limit`.
int clipped_end(int from, int size, int limit) {
    // The sum is taken in 64 bits, so a very large size cannot overflow before the clamp. From 7
    // with size 3 and limit 9 the result is 9, which leaves indices 7 and 8.
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{from} + size, 0, limit));
}

}  // namespace

// Credits one emptied piece to a covering. The call counts only if the cell held symbol 0 to 7
// before and is empty after. The first anchor in row order that still wants that symbol takes it,
// so a second covering of the same colour gets nothing until the first has reached zero.
void PanelGame::of_covering_collect(const CandyCell& before, const CandyCell& after, int row, int col) {
    CandyScreen& screen = *g->screen;
    if (!screen.is_on_board(row, col) || before.symbol < 0 || before.symbol > 7 || after.symbol != SYMBOL_EMPTY) return;
    const int kind = before.symbol;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& anchor = *screen.cells[r][c];
            if (anchor.ib_covered != 1 || anchor.ib_covering_anchor != 1 || anchor.covering_color != kind ||
                anchor.covering_count <= 0) {
                continue;
            }
            // The model count falls before anything is drawn, so a missing layer or sprite costs
            // the flight but not the credit.
            --anchor.covering_count;
            step_trace::entry("of_covering_collect", row, col, r, c);
            if (layer_effect_top == nullptr) return;
            // Target used when the covering has no node or no demo sprite. The halving is in
            // integers: an anchor in column 2 with 3 columns gives 2 + 0.5 + 1 = 3.5 cell widths,
            // the centre of the middle column.
            plat::Pt goal{(static_cast<float>(c) + 0.5f + static_cast<float>(anchor.covering_cols / 2)) * cell_width,
                          (static_cast<float>(r) + 0.5f + static_cast<float>(anchor.covering_rows / 2)) * cell_width};
            if (plat::Node* node = of_in_tables(r, c) ? covering_nodes[r][c] : nullptr) {
                plat::Node* demo = PUI::of_find_by_name(node, "sp_target_single_demo");
                if (demo != nullptr && demo->parent() != nullptr) {
                    // The demo sprite's position is relative to its own parent, while the piece
                    // flies in layer_effect_top, hence the step through world coordinates.
                    goal = layer_effect_top->to_local(demo->parent()->to_world(demo->position()));
                }
            }
            const plat::Pt from = of_cell_centre(row, col);
            plat::Sprite* piece = PUI::of_create_sprite_by_position_frame(layer_effect_top, from.x, from.y,
                                                                          "f" + PF::tostring(kind) + ".png", 1);
            if (piece == nullptr) return;
            piece->set_scale(piece_scale_x);
            // Flight time grows with distance: 240 units take 0.6 seconds.
            const double seconds = std::hypot(goal.x - from.x, goal.y - from.y) * 1.2 / 480;
            // The covering's display is refreshed only on arrival, although covering_count has
            // already dropped. The callback runs after this method has returned, so r and c are
            // captured by copy.
            piece->run_action(act::sequence({act::jump_to(seconds, goal, 2 * cell_width, 1), act::delay(0.05),
                                             act::call([this, r, c] { of_covering_ui_refresh(r, c, true); }),
                                             act::remove_self()}));
            return;
        }
    }
}

// Opens the covering anchored at this cell once its count is used up, and returns true only then.
// With ib_covered cleared on the anchor, a repeat call returns false. Stored contents are brought
// back by do_down_step2, after it has tried every cell.
bool PanelGame::of_covering_check_and_clear_single(int row, int col) {
    CandyScreen& screen = *g->screen;
    if (!screen.is_on_board(row, col)) return false;
    CandyCell& anchor = *screen.cells[row][col];
    if (anchor.ib_covered != 1 || anchor.ib_covering_anchor != 1 || anchor.covering_count > 0) return false;
    step_trace::entry("of_covering_open", row, col);
    const int last_row = clipped_end(row, anchor.covering_rows, screen.ii_rows);
    const int last_col = clipped_end(col, anchor.covering_cols, screen.ii_cols);
    for (int r = std::max(row, 0); r < last_row; ++r) {
        for (int c = std::max(col, 0); c < last_col; ++c) {
            if (r == row && c == col) continue;
            CandyCell& cell = *screen.cells[r][c];
            cell.symbol = SYMBOL_EMPTY;
            cell.stone_type = STONE_PLAIN;
            cell.ib_covered = 0;
            of_init_symbol_single(r, c);
        }
    }
    anchor.symbol = SYMBOL_EMPTY;
    anchor.stone_type = STONE_PLAIN;
    anchor.ib_covered = 0;
    if (of_in_tables(row, col)) {
        // A reference to the table slot, so that the null below empties the table itself. The node
        // plays its exit and removes itself, while of_covering_collect no longer finds it.
        plat::Node*& node = covering_nodes[row][col];
        if (node != nullptr) {
            node->run_action(act::sequence(
                {act::delay(0.3), act::ease_out(act::move_by(1.2, plat::Pt{0, -500})), act::remove_self()}));
            node = nullptr;
        }
    }
    g->play_sound("music/sound_clear_bear.mp3");
    of_init_symbol_single(row, col);
    return true;
}

namespace {

// The first matching rule of a restore code; false for an empty, "0" or unknown code.
bool restore_code(CandyCell& cell) {
    // A reference into the cell, so the letter is copied out before the code is overwritten at the
    // end. "0" passes the length test and is turned away by the last branch, since no list holds
    // it.
    const std::string& code = cell.str_restore_symbol;
    if (code.size() != 1) return false;
    const char letter = code[0];
    const std::string stones = "ABCDE";
    // The place in the string, counted from 1, is the level. These letters are not consecutive, so
    // a lookup is needed: 'O' is found at index 2 and gives level 3.
    const std::string moves = "JKOPQ";
    const std::string hard = "RSTUV";
    if (const auto at = stones.find(letter); at != std::string::npos) {
        cell.symbol = SYMBOL_STONE;
        cell.stone_type = STONE_PLAIN;
        cell.stone_color = -1;
        cell.stone_level = static_cast<int>(at) + 1;
    } else if (letter == 'H' || letter == 'I') {
        cell.symbol = SYMBOL_CHOCOLATE;
        cell.chocolate_level = letter == 'H' ? 1 : 2;
    } else if (const auto m = moves.find(letter); m != std::string::npos) {
        cell.symbol = SYMBOL_MOVE_STONE;
        cell.move_stone_type = MOVE_STONE;
        cell.move_stone_level = static_cast<int>(m) + 1;
    } else if (const auto h = hard.find(letter); h != std::string::npos) {
        cell.symbol = SYMBOL_MOVE_STONE;
        cell.move_stone_type = MOVE_HARD;
        cell.move_stone_level = static_cast<int>(h) + 1;
    } else if (letter == 'X' || letter == 'Y') {
        cell.symbol = letter == 'X' ? 12 : 13;
    } else {
        return false;
    }
    cell.str_restore_symbol = "0";
    return true;
}

}  // namespace

// Gives each empty cell in play at most one stored layer per call, trying in turn the restore
// code, restore_chocolate, restore_tool and the cell under it. A source is used up when taken, so
// a cell with several gives them back over several calls.
void PanelGame::do_clear_restore_symbol() {
    step_trace::entry("do_clear_restore_symbol");
    CandyScreen& screen = *g->screen;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCell& cell = *screen.cells[r][c];
            if (cell.map_state != 1 || cell.symbol != SYMBOL_EMPTY) continue;
            bool restored = restore_code(cell);
            if (!restored && cell.restore_chocolate >= 1) {
                cell.symbol = SYMBOL_CHOCOLATE;
                cell.chocolate_level = cell.restore_chocolate;
                cell.restore_chocolate = 0;
                restored = true;
            }
            if (!restored && cell.restore_tool >= 1) {
                const int tool = cell.restore_tool;
                // Cleared before the check, so a refused value is not met again on the next call.
                // The continue below also skips the cell under it for this call.
                cell.restore_tool = TOOL_NONE;
                if (tool > TOOL_WHEEL || tool == TOOL_3) {
                    plat::log("PanelGame", "restore tool " + PF::tostring(tool) + " at " + PF::tostring(r) + "," +
                                               PF::tostring(c) + " is not a special piece: nothing restored");
                    continue;
                }
                const int colour = screen.ii_colors > 0 ? std::rand() % screen.ii_colors : 0;
                cell.symbol = tool == TOOL_SAME || tool == TOOL_WHEEL ? SYMBOL_COLORLESS : colour;
                cell.tool = tool;
                cell.tool_color = colour;
                if (tool == TOOL_BOMB) cell.bomb_state = BOMB_ARMED;
                restored = true;
            }
            if (!restored && r < static_cast<int>(screen.cells_under.size()) &&
                c < static_cast<int>(screen.cells_under[r].size())) {
                CandyCell* under = screen.cells_under[r][c];
                if (under != nullptr && under->symbol != SYMBOL_EMPTY) {
                    CandyCell::of_copy_dynamic(under, &cell);
                    under->do_clear_symbol_for_down();
                    restored = true;
                }
            }
            if (!restored) continue;
            step_trace::entry("restore", r, c);
            cell.of_format();
            of_init_symbol_single(r, c);
        }
    }
}

// Each body cell with a recorded hit passes one REASON_NORMAL to its anchor, however many reasons
// it had, and its own record is emptied. Reasons recorded on the anchor itself stay. If the stored
// anchor position is off the board, the hit is dropped.
void PanelGame::of_bigstone_reset_clearing_reason() {
    CandyScreen& screen = *g->screen;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            const CandyCell& cell = *screen.cells[r][c];
            CandyCellClear& record = screen.clear_records[r][c];
            if (!cell.is_bigstone() || cell.ib_bigstone_anchor == 1 || record.reasons.empty()) continue;
            record.of_reset();
            if (screen.is_on_board(cell.bigstone_row, cell.bigstone_col)) {
                screen.clear_records[cell.bigstone_row][cell.bigstone_col].of_add_reason(REASON_NORMAL);
            }
        }
    }
    // A big stone loses at most four hit points in one pass.
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            CandyCellClear& record = screen.clear_records[r][c];
            // This needs a second pass, since an anchor is scanned before the body cells that
            // forward to it. A 3 by 3 stone hit on all nine cells has eight forwarded hits plus
            // its own, and is cut back to four.
            if (screen.cells[r][c]->ib_bigstone_anchor != 1 || record.reasons.size() < 5) continue;
            record.of_reset();
            for (int n = 0; n < 4; ++n) record.of_add_reason(REASON_NORMAL);
        }
    }
}

// Removes every big stone whose hit points are used up and empties the area it stood on. The
// result tells do_down_step2 to wait and start another clear pass, which fills the gap.
bool PanelGame::of_bigstone_check_and_clear() {
    CandyScreen& screen = *g->screen;
    bool removed = false;
    for (int row = 0; row < screen.ii_rows; ++row) {
        for (int col = 0; col < screen.ii_cols; ++col) {
            CandyCell& anchor = *screen.cells[row][col];
            if (anchor.ib_bigstone_anchor != 1 || !anchor.is_bigstone() || anchor.bigstone_hp > 0) continue;
            step_trace::entry("of_bigstone_remove", row, col);
            removed = true;
            if (of_in_tables(row, col)) {
                plat::Node*& node = bigstone_nodes[row][col];
                if (node != nullptr) {
                    node->set_local_z_order(1000);
                    const float cell = cell_width;
                    // The second spawn lasts as long as its longer action, so the whole exit takes
                    // 0.2 + 0.8 = 1 second.
                    node->run_action(act::sequence(
                        {act::spawn({act::move_by(0.2, plat::Pt{0, -cell}), act::scale_by(0.2, 1.25f)}),
                         act::spawn({act::move_by(0.8, plat::Pt{10 * cell, -0.2f * cell}), act::scale_by(0.3, 0.8f)}),
                         act::remove_self()}));
                    node = nullptr;
                }
            }
            // The anchor goes in any case, so that a stone of a bad size is not removed again
            // at every end of a fall.
            const int last_row = std::max(row + 1, clipped_end(row, anchor.bigstone_rows, screen.ii_rows));
            const int last_col = std::max(col + 1, clipped_end(col, anchor.bigstone_cols, screen.ii_cols));
            // Both ends are worked out before this loop because its first step is the anchor,
            // whose own bigstone_rows and bigstone_cols are zeroed there.
            for (int r = row; r < last_row; ++r) {
                for (int c = col; c < last_col; ++c) {
                    CandyCell& cell = *screen.cells[r][c];
                    cell.symbol = SYMBOL_EMPTY;
                    cell.stone_type = STONE_PLAIN;
                    cell.stone_level = 0;
                    cell.bigstone_type = 0;
                    cell.bigstone_rows = 0;
                    cell.bigstone_cols = 0;
                    cell.bigstone_row = -1;
                    cell.bigstone_col = -1;
                    of_init_symbol_single(r, c);
                }
            }
        }
    }
    // Runs once after the scan, as it covers the whole board and so serves all the stones removed.
    if (removed) do_clear_restore_symbol();
    return removed;
}
