// A touch on the board: guards, conversion, the tutorial close, the refused tap, the move's
// start and its opening delays.
#include <cmath>
#include <limits>

#include "PlayFixture.h"
#include "host/ViewCheck.h"
#include "state/CandyMagic.h"

namespace {

// Strings run from the top row down while row indices count up from the bottom, so the last string
// is row 0. The two 0s are cells (0,1) and (1,1), the only equal neighbours; tapping (0,1)
// therefore starts a two-piece move.
const std::vector<std::string> pair_board = {"1 2 1", "2 3 2", "1 0 1", "3 0 3"};

}  // namespace

TEST_F(PlayTest, GuardsLeaveEverythingAsItWas) {
    const char* cases[] = {"busy", "moving sprite", "no moves left", "no seconds left"};
    for (int i = 0; i < 4; ++i) {
        const char* name = cases[i];
        PanelGame& p = play(pair_board);
        if (i == 0) p.ib_busy = true;
        // Cell (3,2) is the top right corner, away from the pair, so one sliding piece anywhere on
        // the board is enough to refuse the tap.
        if (i == 1) p.candy_sprites[3][2]->ib_moving = true;
        if (i == 2) manager.il_moves_left = 0;
        if (i == 3) {
            manager.il_time_total = 60;
            manager.il_time_left = 0;
        }
        const auto before = pieces();
        const auto moves = manager.il_moves_left;
        tap(0, 1);
        // A full second passes so that a step merely scheduled by the tap would also have reached
        // the trace, sounds or pieces by now.
        advance(1);
        EXPECT_TRUE(plat::Trace::entries().empty()) << name;
        EXPECT_TRUE(sounds().empty()) << name;
        EXPECT_EQ(pieces(), before) << name;
        EXPECT_EQ(manager.il_moves_left, moves) << name;
    }
}

TEST_F(PlayTest, TouchConversionKeepsPointsOutsideTheGridOffTheBoard) {
    PanelGame& p = play(pair_board);  // 4 rows x 3 columns
    const float w = p.cell_width;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float huge = 1e30f;
    // The grid is half open: x = 3w - 0.01 is column 2, while x = 3w is already outside. Rows are
    // measured with the cell width as well, so the table relies on square cells. Huge values and
    // NaN must be refused before they become an index, as converting them to int is undefined.
    const struct {
        float x, y;
        int row, col;
    } cases[] = {
        {0, 0, 0, 0},          {3 * w - 0.01f, 4 * w - 0.01f, 3, 2},
        {-0.01f, w, -1, -1},   {w, -0.01f, -1, -1},
        {3 * w, w, -1, -1},    {w, 4 * w, -1, -1},
        {huge, huge, -1, -1},  {-huge, 1, -1, -1},
        {nan, 1, -1, -1},      {1.5f * w, 2.5f * w, 2, 1},
    };
    for (const auto& c : cases) {
        // 7 is neither a cell of this board nor -1, so the checks below prove that the call writes
        // both outputs even when it returns false.
        int row = 7, col = 7;
        EXPECT_EQ(p.of_touch_cell({c.x, c.y}, row, col), c.row >= 0) << c.x << "," << c.y;
        EXPECT_EQ(row, c.row) << c.x << "," << c.y;
        EXPECT_EQ(col, c.col) << c.x << "," << c.y;
    }
    // A scaled and shaken board: the world point still lands on its cell.
    p.board_node->set_scale(0.5f);
    p.board_node->set_position(p.board_node->position().x + 13, p.board_node->position().y - 7);
    // The tap's world point is taken through the clip layer's current transform, so it moves with
    // the board; the panel has to undo the same scale and offset to arrive at (0,1).
    tap(0, 1);
    EXPECT_EQ(texts({"do_touch_apptype_2"}), std::vector<std::string>{"do_touch_apptype_2(0, 1)"});
}

TEST_F(PlayTest, ATutorialPictureOfFiveCharactersOnlyCloses) {
    // "help" has four characters and "help1" five. Both close the picture, but only with the
    // shorter one does the same tap go on to play the pair, which locks input and takes the moves
    // from 20 to 19.
    for (const std::string picture : {"help", "help1"}) {
        PanelGame& p = play(pair_board);
        screen().ib_help = true;
        screen().str_help_png_before = picture;
        tap(0, 1);
        EXPECT_FALSE(screen().ib_help) << picture;
        EXPECT_EQ(p.ib_busy, picture.size() < 5) << picture;
        EXPECT_EQ(manager.il_moves_left, picture.size() < 5 ? 19 : 20) << picture;
    }
}

TEST_F(PlayTest, ARefusedTapLocksForATenthAndCountsNothing) {
    PanelGame& p = play(pair_board);
    // Starting from 3 shows that a refused tap resets the count, rather than just leaving it
    // unraised.
    goals().il_tap_count = 3;
    tap(3, 1);  // a lone 2
    EXPECT_TRUE(p.ib_busy);
    EXPECT_EQ(goals().il_tap_count, 0);
    EXPECT_EQ(manager.il_moves_left, 20);
    EXPECT_EQ(sounds(), std::vector<std::string>{"music/sound_wrong.mp3"});
    EXPECT_TRUE(p.selected_cells.empty());
    ASSERT_TRUE(run_until("do_unlock()"));
    EXPECT_EQ(ms_of("do_unlock()"), 100);
    EXPECT_FALSE(p.ib_busy);
    EXPECT_EQ(view_breach(p), "");
    // Off the board, or on a cell that cannot be tapped: no sound, no lock.
    plat::Audio::instance().clear_calls();
    const plat::Pt off = world_of(0, 1);
    // Five cell widths left of column 1 would be column -4, so the point lies beyond the left edge
    // at a valid height.
    tap_at(plat::Pt{off.x - 5 * p.cell_width, off.y});
    EXPECT_TRUE(sounds().empty());
    EXPECT_FALSE(p.ib_busy);
}

TEST_F(PlayTest, APairRunsItsPassAtATenthAndFallsTwoTenthsLater) {
    PanelGame& p = play(pair_board);
    tap(0, 1);
    EXPECT_TRUE(p.ib_busy);
    EXPECT_EQ(manager.il_moves_left, 19);
    EXPECT_EQ(manager.il_moves_used, 1);
    EXPECT_EQ(goals().il_tap_count, 1);
    // This holds the fill back with a pending flight, which is why the emptied cells can still be
    // seen as dots below.
    ASSERT_TRUE(run_to_fall());
    // Entries with a plus are delays being scheduled: the pass at 0.1 s, then the fall 0.2 s after
    // it, giving 100 and 300 ms. The last +0.100 is the fall waiting again because of the held
    // flight.
    EXPECT_EQ(texts({"do_touch", "+", "do_clear", "do_down", "of_play_touch_light", "do_tool"}),
              (std::vector<std::string>{"do_touch_apptype_2(0, 1)", "of_play_touch_light_clipping(0, 1)",
                                        "+0.100 do_clear", "do_clear(1)", "do_clear_restore_symbol()", "+0.200 do_down",
                                        "do_down()", "+0.100 do_down"}));
    EXPECT_EQ(ms_of("do_clear(1)"), 100);
    EXPECT_EQ(ms_of("do_down()"), 300);
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 2 1", "2 3 2", "1 . 1", "3 . 3"}));
    EXPECT_EQ(goals().il_clear_passes, 1);
    EXPECT_EQ(goals().il_move_cleared, 2);
    EXPECT_GT(goals().il_score, 0);
    // This is the first move of the level, so the move's score and the total must be the same.
    EXPECT_EQ(goals().il_move_score, goals().il_score);
    EXPECT_TRUE(pass_left_clean());
    EXPECT_TRUE(p.ib_busy);  // until the fall's end
    EXPECT_EQ(p.redraw_delay, 0);
}

TEST_F(PlayTest, TheFifthFromLastMoveWarnsOnceAndATimedLevelStaysAtZero) {
    // The warning goes by the count before the move is spent: with 5 left the tap warns and leaves
    // 4.
    play(pair_board, "[moves_total]5[moves_total]");
    tap(0, 1);
    EXPECT_EQ(manager.il_moves_left, 4);
    EXPECT_EQ(texts({"of_play_moves_left_alert"}).size(), 1u);
    EXPECT_EQ(plat::Audio::instance().files_of("effect").front(), "music/sound_move_equal_5.mp3");

    // Starting a level clears the trace, so the first level's alert can't reach the check below. A
    // level given only a time has no move total, and its count must stay at 0 instead of dropping
    // to -1.
    play(pair_board, "[time_total]60[time_total]");
    ASSERT_EQ(manager.il_moves_total, 0);
    tap(0, 1);
    EXPECT_EQ(manager.il_moves_left, 0);
    EXPECT_TRUE(texts({"of_play_moves_left_alert"}).empty());
}

TEST_F(PlayTest, TheProgressRecordIsWrittenOnlyOnTheFirstMoveOfANewLevel) {
    for (const bool level_new : {true, false}) {
        PanelGame& p = play({"1 1 1", "2 2 2", "1 1 1", "2 2 2"});
        manager.ib_level_new = level_new;
        tap(0, 0);
        EXPECT_EQ(manager.of_level_progress_is_dong(), level_new);
        // Unlocking by hand lets the second tap through without running the first pass, so row 1
        // still holds its three 1s.
        p.ib_busy = false;
        // The record is wiped here, so if the second tap wrote it again the next check would see
        // it.
        manager.of_level_progress_save(0);
        tap(1, 0);
        EXPECT_FALSE(manager.of_level_progress_is_dong()) << "a later move writes nothing";
    }
}

TEST_F(PlayTest, OpeningDelaysByCombination) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        double seconds;
        const char* movie;
    } cases[] = {
        {"lone special", {"1 2 1", "2 3 2", "1 0- 1", "2 1 2"}, 0.1, ""},
        {"pair", pair_board, 0.1, ""},
        {"bomb + bomb", {"1 2 1", "2 3B 2", "1 0B 1", "2 1 2"}, 1.5, "effect_combo_bomb_big_y"},
        {"bomb + line", {"1 2 1", "2 3B 2", "1 0- 1", "2 1 2"}, 2.0, "effect_combo_bomb_line_y"},
        {"same + same", {"1 2 1", "2 *S 2", "1 *S 1", "2 1 2"}, 1.8, "effect_same_2_bomb_y"},
        {"fish + line", {"1 2 1", "2 3- 2", "1 0F 1", "2 1 2"}, 2.7,
         "effect_daoju_fish_line_y"},
        {"fish + bomb in a row", {"1 2 1", "2 1 2", "1 0F 3B", "2 1 2"}, 2.7,
         "effect_daoju_fish_bomb_x"},
        {"line + line", {"1 2 1", "2 3| 2", "1 0- 1", "2 1 2"}, 0.15, ""},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(c.rows);
        // Row 1, column 1 holds the tapped special; its partner is above it, or to its right in
        // the row case. Their colours differ, so the pieces combine through their specials alone.
        tap(1, 1);
        char expected[32];
        std::snprintf(expected, sizeof expected, "+%.3f do_clear", c.seconds);
        // Read before the clock moves, so the last delay in the trace is the one the tap itself
        // scheduled for its pass.
        EXPECT_EQ(texts({"+"}).back(), expected) << c.name;
        if (*c.movie != '\0') {
            bool found = false;
            for (const plat::Node* n : p.layer_effect_top->children()) found = found || n->name() == c.movie;
            EXPECT_TRUE(found) << c.name << ": " << c.movie;
        }
    }
}

// Combined with a same-colour piece aiming at colour 2, a line or fish takes colour 2 and a bomb
// becomes a second same-colour piece; its sprite shows that from the tap on, a recoloured piece's
// sprite is back on its cell after the opening slide, and the view holds once the move is done.
TEST_F(PlayTest, APieceCombinedWithASameColourPieceShowsItsNewColour) {
    const struct {
        const char* partner;
        int symbol;
    } cases[] = {{"0-", 2}, {"0F", 2}, {"0B", SYMBOL_COLORLESS}};
    for (const auto& [partner, symbol] : cases) {
        PanelGame& p = play({"1 2 1", "2 *S 2", "1 " + std::string(partner) + " 1", "2 1 2"},
                            "[moves_total]20[moves_total]\n[target_s7]99[target_s7]");
        // The same-colour piece's aim is set by hand after the level starts, since the board text
        // gives it no colour.
        cell(2, 1).tool_color = 2;
        tap(1, 1);
        ASSERT_NE(p.candy_sprites[1][1], nullptr) << partner;
        EXPECT_EQ(cell(1, 1).symbol, symbol) << partner;
        EXPECT_EQ(p.candy_sprites[1][1]->ii_kind, cell(1, 1).symbol) << partner;
        // A recoloured piece stays on its cell: its sprite goes to the same-colour piece and back.
        advance(0.15);
        const plat::Pt at = p.candy_sprites[1][1]->position();
        // Only the recoloured line and fish must be back at the centre of (1,1), 1.5 cells from
        // each edge; the bomb's position is not checked.
        if (symbol != SYMBOL_COLORLESS) {
            EXPECT_NEAR(at.x, 1.5f * p.cell_width, 0.01f) << partner;
            EXPECT_NEAR(at.y, 1.5f * p.cell_height, 0.01f) << partner;
        }
        ASSERT_TRUE(run_until("do_finish_down()", 20)) << partner;
        // The extra time lets effects that outlast the move finish before the view is compared
        // with the board.
        advance(2.5);
        EXPECT_EQ(view_breach(p), "") << partner;
    }
}

TEST_F(PlayTest, OtherCombinationsSlideTheirSpritesAndResetTheCombinePoints) {
    PanelGame& p = play({"1 2 1", "2 3| 2", "1 0- 1", "2 1 2"});
    // Both sprites are kept before the tap, because the move may change what the table holds for
    // their cells.
    SpriteCandy* tapped = p.candy_sprites[1][1];
    SpriteCandy* partner = p.candy_sprites[2][1];
    tap(1, 1);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) EXPECT_EQ(screen().combine_point[r][c], CellPoint{}) << r << "," << c;
    }
    // Both moved towards the combined piece's cell, untagged.
    EXPECT_EQ(tapped->action_by_tag(SpriteCandy::move_tag), nullptr);
    EXPECT_EQ(partner->action_by_tag(SpriteCandy::move_tag), nullptr);
    // The slide may run on either sprite, so the test asks only that at least one action is
    // running between them.
    EXPECT_GT(tapped->running_action_count() + partner->running_action_count(), 0u);
}

TEST_F(PlayTest, AGroupPulsesItsPieces) {
    PanelGame& p = play(pair_board);
    tap(0, 1);
    const float base = p.piece_scale_x;
    advance(0.05);
    EXPECT_NEAR(p.candy_sprites[0][1]->scale_x(), 1.25f * base, 0.02f * base);
    EXPECT_NEAR(p.candy_sprites[1][1]->scale_x(), 1.25f * base, 0.02f * base);
    // The 3 above the pair is outside the group and must keep its base scale, within a much
    // tighter tolerance than the pulsing pieces.
    EXPECT_NEAR(p.candy_sprites[2][1]->scale_x(), base, 0.001f * base);
}

TEST_F(PlayTest, AMoveReleasesTheWindAndCountsItsMove) {
    PanelGame& p = play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
    cell(2, 0).wind_state = 1;
    screen().wind_counts = {0, 3};
    cell(3, 2).ib_new = true;
    cell(3, 2).ib_new_periodic = true;
    cell(3, 2).new_counter = 2;
    // Leftovers of an earlier combination are planted here; the tap must clear both the type and
    // the aims before its own move uses them.
    screen().action->type = DOING_SAME_SAME;
    screen().action->aims2 = {CellPoint{0, 0, 0}};
    p.ii_moves_since_chocolate = 2;
    tap(0, 1);
    // No time passes after the tap, so the release, the counters and the cleared action all have
    // to happen inside the tap call, not in a later step.
    EXPECT_EQ(cell(2, 0).wind_state, 0);
    EXPECT_EQ(screen().wind_counts, (std::vector<int>{1, 4}));
    EXPECT_EQ(cell(3, 2).new_counter, 3);
    EXPECT_EQ(screen().action->type, DOING_NONE);
    EXPECT_TRUE(screen().action->aims2.empty());
    EXPECT_EQ(p.ii_moves_since_chocolate, 3);
    EXPECT_EQ(p.ii_move_parity, 1);
}
