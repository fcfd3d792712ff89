// The shuffle of a board without a move: random pairs of pieces swap places and jump there; a
// board still without a move is shuffled once more after 3 s, then the level is lost.
#include <cmath>
#include <vector>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "level/LayerGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
// An empty table slot is passed over, so a board with no sprites answers false. The flag comes in
// as a member pointer, which lets one scan serve both ib_jumping and ib_falling.
bool any_sprite(const PanelGame::Table<SpriteCandy*>& sprites, bool SpriteCandy::*flag) {
    for (const auto& line : sprites) {
        for (const SpriteCandy* s : line) {
            if (s != nullptr && s->*flag) return true;
        }
    }
    return false;
}
}  // namespace

// A call with succ true ends after its trace entry. With false it polls itself every 0.1 s until
// no sprite is jumping, so that a swap does not start on a piece still in the air.
void PanelGame::do_finish_down_reset_screen_array(bool succ) {
    step_trace::entry("do_finish_down_reset_screen_array", succ);
    if (succ) return;
    if (any_sprite(candy_sprites, &SpriteCandy::ib_jumping)) {
        of_delay_call(0.1, "do_finish_down_reset_screen_array", &PanelGame::do_finish_down_reset_screen_array, false);
        return;
    }
    // Counted after the jump wait, so the polling calls leave it alone. The limit test further
    // down depends on this.
    ++ii_auto_shuffles;
    ib_busy = true;
    CandyScreen& screen = *g->screen;
    shuffle_pairs = screen.of_get_adjust_arrays_random();
    if (shuffle_pairs.size() < 2) {
        of_delay_call(2.0, "do_finish_fail", &PanelGame::do_finish_fail, FAIL_NO_WAY);
        return;
    }
    int done = 0;
    // The list is flat: entries 0 and 1 trade places, then 2 and 3. With five entries the fifth
    // has no partner and is ignored.
    for (std::size_t i = 0; i + 1 < shuffle_pairs.size(); i += 2) {
        const CellPoint a = shuffle_pairs[i];
        const CellPoint b = shuffle_pairs[i + 1];
        if (!screen.is_on_board(a.row, a.col) || !screen.is_on_board(b.row, b.col)) continue;
        // The cell and its sprite must swap together, or the table would show a piece where the
        // board holds another. After the swap the slot of a holds the piece that came from b, so
        // each jump aims at the centre of the slot its sprite now occupies.
        CandyCell::do_exchange(screen.cells[a.row][a.col], screen.cells[b.row][b.col]);
        std::swap(candy_sprites[a.row][a.col], candy_sprites[b.row][b.col]);
        if (SpriteCandy* s = candy_sprites[a.row][a.col]) s->do_jump(of_cell_centre(a.row, a.col), cell_width);
        if (SpriteCandy* s = candy_sprites[b.row][b.col]) s->do_jump(of_cell_centre(b.row, b.col), cell_width);
        ++done;
    }
    of_delay_call(0.1, "of_reset_zorder", &PanelGame::of_reset_zorder);
    // Reached when each pair had a cell off the board: nothing changed, so another try is not
    // scheduled.
    if (done == 0) {
        of_delay_call(2.0, "do_finish_fail", &PanelGame::do_finish_fail, FAIL_NO_WAY);
        return;
    }
    if (layer_game != nullptr) layer_game->of_play_msg_no_match();
    // The cells are already swapped while the sprites are still jumping, so this judges the new
    // board. After the first shuffle the counter is 1 and a retry follows; at 2 the level fails.
    if (!screen.clear->is_have_move()) {
        if (ii_auto_shuffles < 2) {
            of_delay_call(3.0, "do_finish_down_reset_screen_array", &PanelGame::do_finish_down_reset_screen_array,
                          false);
        } else {
            of_delay_call(2.0, "do_finish_fail", &PanelGame::do_finish_fail, FAIL_NO_WAY);
        }
        return;
    }
    of_delay_call(1.0, "do_finish_down_reset_screen_array_succ_end",
                  &PanelGame::do_finish_down_reset_screen_array_succ_end);
}

void PanelGame::do_finish_down_reset_screen_array_succ_end() {
    step_trace::entry("do_finish_down_reset_screen_array_succ_end");
    if (any_sprite(candy_sprites, &SpriteCandy::ib_jumping)) {
        of_delay_call(0.1, "do_finish_down_reset_screen_array_succ_end",
                      &PanelGame::do_finish_down_reset_screen_array_succ_end);
        return;
    }
    // The positions are settled first, since the clear that follows should start from pieces
    // standing on their cells.
    of_reset_symbols_position();
    g->screen->clear->do_clear_auto();
    of_delay_call(0.1, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
}

// Puts sprites back on the centres of their table slots. It does nothing at all while one of them
// falls or jumps, because setting a position then would cut into the motion.
void PanelGame::of_reset_symbols_position() {
    if (any_sprite(candy_sprites, &SpriteCandy::ib_falling) || any_sprite(candy_sprites, &SpriteCandy::ib_jumping)) return;
    for (std::size_t r = 0; r < candy_sprites.size(); ++r) {
        for (std::size_t c = 0; c < candy_sprites[r].size(); ++c) {
            SpriteCandy* s = candy_sprites[r][c];
            if (s == nullptr) continue;
            const plat::Pt at = of_cell_centre(static_cast<int>(r), static_cast<int>(c));
            const plat::Pt now = s->position();
            if (std::hypot(now.x - at.x, now.y - at.y) > 0.01f) s->set_position(at);
        }
    }
}
