/*
 * Checks that the summaries a board keeps agree with a full look at its cells. Boards are built
 * from text rows with the top row first, so rows[3] is row 0 of cells. The kind flags are filled
 * by two separate calls: of_count_kinds raises those in the case table, and
 * do_remove_clear_status_all notes held wind and periodic spawners. Writing to a cell does not
 * touch a flag, so the tests change a cell first and count afterwards. The last test compares the
 * number a clear returns with a scan of the clear records.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClearFixture.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;

// The yes/no move test answers as the hint list: two points or more.
TEST(MoveExists, AnswersAsTheHint) {
    const std::vector<Rows> boards = {
        {"0 1 2", "1 2 0", "2 0 1", "0 1 2"},  // no pair
        {"0 1 2", "1 2 0", "2 0 1", "0 1 1"},  // one pair at the bottom
        {"0 1 2", "1 2- 0", "2 0 1", "0 1 2"},  // a lone special
        {"0 1 2", "1 C 0", "2 0 C", "0 1 2"},  // obstacles, no pair
        {"0 0 2", "1 2 0", "2 0 1", "0 1 2"},  // a pair at the top
        {". . .", ". . .", ". . .", ". . ."},  // nothing to tap
    };
    for (const Rows& rows : boards) {
        auto b = make(rows);
        // Both sides are computed, so a new rule about what counts as a move has to go into both
        // methods. A failure prints the bottom row.
        EXPECT_EQ(b->clear->is_have_move(), b->clear->of_get_help_points().size() >= 2) << rows[3];
    }
    // A pair held by a lock is no move.
    auto locked = make({"0 1 2", "1 2 0", "2 0 1", "0 1 1"}, {{"lock", "000\n000\n000\n001\n"}});
    // The lock grid is written top row first like the board, so its 1 falls on row 0, column 2,
    // one half of the pair in columns 1 and 2.
    EXPECT_EQ(locked->clear->is_have_move(), locked->clear->of_get_help_points().size() >= 2);
}

// Each kind is seen from any one cell that holds it, and a plain board holds none.
TEST(BoardKinds, EachKindFromOneCell) {
    using Kinds = CandyScreen::Kinds;
    // kind is a pointer to member, so one loop can read a different flag for each case, while set
    // alters a single cell.
    struct Case {
        const char* what;
        std::function<void(CandyCell&)> set;
        bool Kinds::*kind;
    };
    // Several sources may raise one flag: chocolate and map state 5 both lead to
    // chocolate_sources, and the last four cases all lead to may_fire.
    const Case cases[] = {
        {"second colour", [](CandyCell& c) { c.color2 = 3; }, &Kinds::color2},
        {"leaving wind", [](CandyCell& c) { c.wind_state = 2; }, &Kinds::wind_leaving},
        {"mushroom",
         [](CandyCell& c) {
             c.symbol = SYMBOL_STONE;
             c.stone_type = STONE_MUSHROOM;
             c.stone_level = 1;
         },
         &Kinds::mushrooms},
        {"lotus",
         [](CandyCell& c) {
             c.symbol = SYMBOL_STONE;
             c.stone_type = STONE_LOTUS;
             c.stone_level = 2;
         },
         &Kinds::lotus},
        {"pie",
         [](CandyCell& c) {
             c.symbol = SYMBOL_STONE;
             c.stone_type = STONE_PIE_10;
             c.stone_level = 1;
         },
         &Kinds::pie_blocks},
        {"chocolate",
         [](CandyCell& c) {
             c.symbol = SYMBOL_CHOCOLATE;
             c.chocolate_level = 1;
         },
         &Kinds::chocolate_sources},
        {"map 5", [](CandyCell& c) { c.map_state = 5; }, &Kinds::chocolate_sources},
        {"climber",
         [](CandyCell& c) {
             c.symbol = SYMBOL_MOVE_STONE;
             c.move_stone_type = MOVE_BUG;
             c.move_stone_level = 1;
         },
         &Kinds::climbers},
        {"timer bomb", [](CandyCell& c) { c.tool = TOOL_TIMER_BOMB; }, &Kinds::timer_bombs},
        {"activated", [](CandyCell& c) { c.ib_activated = true; }, &Kinds::may_fire},
        {"fire now", [](CandyCell& c) { c.ib_fire_now = true; }, &Kinds::may_fire},
        {"goods on an exit",
         [](CandyCell& c) {
             c.symbol = SYMBOL_GOODS_12;
             c.ib_exit = true;
         },
         &Kinds::may_fire},
        {"block part",
         [](CandyCell& c) {
             c.symbol = SYMBOL_STONE;
             c.stone_type = STONE_BLOCK_22;
             c.stone_level = 1;
         },
         &Kinds::may_fire},
    };
    const Rows plain = {"0 1 2", "1 2 0", "2 0 1", "0 1 2"};
    // The untouched board is the baseline for the whole loop, so it is counted once, ahead of it.
    auto none = make(plain);
    none->of_count_kinds();
    for (const Case& c : cases) {
        // The flag must be down on the plain board, or finding it up below would not show that the
        // changed cell raised it.
        EXPECT_FALSE(none->kinds.*c.kind) << c.what;
        auto b = make(plain);
        c.set(*b->cells[2][1]);
        b->of_count_kinds();
        EXPECT_TRUE(b->kinds.*c.kind) << c.what;
    }
}

// The move start's reset notes the wind holds and the periodic spawners.
TEST(BoardKinds, TheMoveStartNotesHeldWindAndPeriodicSpawners) {
    const Rows plain = {"0 1 2", "1 2 0", "2 0 1", "0 1 2"};
    auto b = make(plain);
    b->clear->do_remove_clear_status_all();
    // The same board is changed and reset again below, so the second call has to work the flags
    // out afresh.
    EXPECT_FALSE(b->kinds.wind_held);
    EXPECT_FALSE(b->kinds.periodic_spawners);
    b->cells[1][1]->wind_state = 1;
    b->cells[3][0]->ib_new = true;
    b->cells[3][0]->ib_new_periodic = true;
    b->clear->do_remove_clear_status_all();
    EXPECT_TRUE(b->kinds.wind_held);
    EXPECT_TRUE(b->kinds.periodic_spawners);
}

// A clear and an automatic pass count what the splash marked as a scan of the records does.
TEST(SplashCount, MatchesTheRecords) {
    for (const Rows& rows : std::vector<Rows>{{"s 0 C", "0 0 0", "s 0 s", "1 2 1"},
                                              {"0 0 0", "0 0 0", "0 0 0", "1 2 1"},
                                              {"1 j 1", "0 0 0", "0 s 0", "C 0 C"}}) {
        auto b = make(rows);
        // Row 2 is the second string, 0 0 0 on each board, so the tap lands in a group of at least
        // three.
        const int marked = b->clear->do_clear(CellPoint{2, 1, 0}, CellPoint{2, 1, 0}, ACTION_NORMAL);
        EXPECT_EQ(marked, b->of_count_clearing()) << rows[0];
        // Two zeros would also be equal, so this makes sure that something was marked.
        EXPECT_GT(marked, 0) << rows[0];
        // The marks of the tap must go first, or the scan after the automatic pass would count
        // them as well.
        b->clear->do_remove_clear_and_combine_status();
        b->cells[2][0]->ib_fire_now = true;
        const int fired = b->clear->do_clear_auto();
        EXPECT_EQ(fired, b->of_count_clearing()) << rows[0];
        EXPECT_GT(fired, 0) << rows[0];
    }
}

}  // namespace
