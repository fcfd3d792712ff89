#include <gtest/gtest.h>

#include "DriverFixture.h"
#include "platform/SpriteFrameCache.h"

using driver_fixture::Game;
using driver_fixture::moves;
using Strings = std::vector<std::string>;

namespace {

// The pair falls out, the pieces above drop two rows and two new pieces enter at the top.
TEST(MoveDriver, PairIsOnePassAndOneCascade) {
    Game game({"1 2 3",
               "2 3 1",
               "0 1 2",
               "0 2 3"},
              {3, 0});
    const auto& r = game.tap(0, 0);
    ASSERT_EQ(r.kind, MoveDriver::Report::MOVE);
    EXPECT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.cascades, 1);
    EXPECT_EQ(r.cleared, 2);
    EXPECT_EQ(r.move_score, 40);
    EXPECT_EQ(r.score, 40);
    EXPECT_EQ(r.moves_left, 19);
    EXPECT_EQ(r.outcome, MoveDriver::PLAYING);
    EXPECT_EQ(game.pieces(), (Strings{"0 2 3",
                                      "3 3 1",
                                      "1 1 2",
                                      "2 2 3"}));
    EXPECT_EQ(game.trace(),
              "tap: action 1, 2 marked\n"
              "pass: 2 applied, 2 cleared\n"
              "fall: 3 moved, 2 new\n"
              "cascade: 0 marked\n"
              "end: playing\n");
}

// Five pieces leave a row line on the tapped cell in the colour it had; the rest falls round it.
TEST(MoveDriver, GroupOfFiveLeavesARowLine) {
    Game game({"1 2 3",
               "2 3 1",
               "3 1 2",
               "0 0 2",
               "0 0 0"},
              {1, 2, 3, 0});
    const auto& r = game.tap(0, 0);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.cleared, 5);
    EXPECT_EQ(r.move_score, 100);
    EXPECT_EQ(game.pieces(), (Strings{"1 0 3",
                                      "1 2 3",
                                      "2 2 1",
                                      "3 3 2",
                                      "0- 1 2"}));
    EXPECT_FALSE(game.at(0, 0).ib_activated);
}

// A spawner that gets no piece stays empty and is not asked again in the same fall; the piece
// beside it slides down past it, and its own spawner is asked once.
TEST(MoveDriver, NoNewPieceLeavesTheSpawnerEmpty) {
    Game game({"1 2 3",
               "2 3 1",
               "0 1 2",
               "0 2 3"},
              {});
    game.tap(0, 0);
    EXPECT_EQ(game.pieces(), (Strings{". . 3",
                                      "2 3 1",
                                      "1 1 2",
                                      "2 2 3"}));
    EXPECT_EQ(game.script->calls, 2);
}

// Two bombs together become radius-3 bombs: the second pass takes the whole 5 x 5 board, which
// refills from the top row one row a sweep.
TEST(MoveDriver, BombAndBombClearTheBoard) {
    std::vector<int> refill;
    for (int i = 0; i < 25; ++i) refill.push_back(i == 1 ? 0 : i % 4);
    Game game({"1 2 3 0 1",
               "2 3 0 1 2",
               "3 0B 1B 2 3",
               "0 1 2 3 0",
               "1 2 3 0 1"},
              refill);
    const auto& r = game.tap(2, 1);
    ASSERT_EQ(r.action, ACTION_BOMB_BOMB);
    EXPECT_EQ(r.passes, 2) << game.trace();
    EXPECT_EQ(r.cleared, 25);
    EXPECT_EQ(game.pieces(), (Strings{"0 1 2 3 0",
                                      "3 0 1 2 3",
                                      "2 3 0 1 2",
                                      "1 2 3 0 1",
                                      "0 0 2 3 0"}));
    EXPECT_TRUE(game.board().tool_needings.empty());
}

// A lone fish: its bomb goes off in the next pass, the fish itself only after the fall.
TEST(MoveDriver, FishFliesAfterTheFall) {
    Game game({"1 2 3 0 1",
               "2 3 0 1 2",
               "3 0 1F 2 3",
               "0 1 2 3 0",
               "1 2 3 0 1"},
              {0, 1, 2, 3}, moves(20));
    game.script->cycle = true;
    const auto& r = game.tap(2, 2);
    ASSERT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 3);
    EXPECT_EQ(game.trace(),
              "tap: action 1, 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 20 applied, 20 cleared\n"
              "fall: 18 moved, 21 new\n"
              "actions after the fall: 1\n"
              "pass: 1 applied, 1 cleared\n"
              "fall: 0 moved, 1 new\n"
              "cascade: 0 marked\n"
              "end: playing\n");
    EXPECT_EQ(r.cleared, 22);
}

// Same-colour + same-colour: the two pieces go first, then the whole board.
TEST(MoveDriver, SameAndSameClearTheWholeBoard) {
    Game game({"1 2 3 0",
               "2 3 0 1",
               "3 *S *S 2",
               "0 1 2 3"},
              {0, 1, 2, 3});
    game.script->cycle = true;
    const auto& r = game.tap(1, 1);
    ASSERT_EQ(r.action, ACTION_SAME_SAME);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.cleared, 16);
    EXPECT_EQ(game.goals().il_clear_passes, 1);
}

// Same-colour + line turns the plain pieces of the colour into activated lines; after the fall
// each automatic pass fires one of them, the highest first.
TEST(MoveDriver, ActivatedLinesFireOnePerPass) {
    Game game({"1 2 3 1 0",
               "2 3 1 0 3",
               "3 1 2 3 2",
               "0 2 3 1 2",
               "1 *S 3- 2 1"},
              {1, 2, 3});
    game.script->cycle = true;
    game.at(0, 1).tool_color = 0;
    const auto& r = game.tap(0, 1);
    ASSERT_EQ(r.action, ACTION_SAME_LINE);
    EXPECT_EQ(r.passes, 8);
    EXPECT_EQ(r.cascades, 4);
    EXPECT_EQ(game.trace(),
              "tap: action 6, 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 0 applied, 0 cleared\n"
              "fall: 4 moved, 1 new\n"
              "cascade: 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 5 applied, 4 cleared\n"
              "fall: 4 moved, 5 new\n"
              "cascade: 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 5 applied, 4 cleared\n"
              "fall: 4 moved, 5 new\n"
              "cascade: 1 marked\n"
              "pass: 1 applied, 1 cleared\n"
              "actions: 1\n"
              "pass: 5 applied, 4 cleared\n"
              "fall: 15 moved, 5 new\n"
              "cascade: 0 marked\n"
              "end: playing\n");
    for (const auto& line : game.board().cells) {
        for (const CandyCell* cell : line) EXPECT_FALSE(cell->ib_activated);
    }
}

// A move that needs more passes than the cap stops there and ends the level's play.
TEST(MoveDriver, PassCapStopsAMoveThatDoesNotSettle) {
    Game game({"1 2 3 0 1",
               "2 3 0 1 2",
               "3 0 1F 2 3",
               "0 1 2 3 0",
               "1 2 3 0 1"},
              {0, 1, 2, 3}, moves(20), {}, 2);
    game.script->cycle = true;
    EXPECT_EQ(game.driver->pass_cap(), 2);
    const auto& r = game.tap(2, 2);
    EXPECT_EQ(r.outcome, MoveDriver::NOT_SETTLED);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(game.driver->trace().back().kind, TraceStep::END);
    EXPECT_EQ(game.tap(0, 0).kind, MoveDriver::Report::OVER);
}

TEST(MoveDriver, DefaultCapIsTwentyPassesACell) {
    Game game({"1 2 3", "2 3 1", "0 1 2", "0 2 3"}, {});
    EXPECT_EQ(game.driver->pass_cap(), 20 * 4 * 3);
}

// Taps that do nothing leave the board and the counters as they were; a refusal starts the
// tap count again.
TEST(MoveDriver, TapsThatAreNotMoves) {
    Game game({"1 2 3",
               "2 3 1",
               "0 1 2",
               "0 2 s"},
              {3, 0});
    EXPECT_EQ(game.tap(0, 0).kind, MoveDriver::Report::MOVE);
    EXPECT_EQ(game.goals().il_tap_count, 1);
    const auto before = game.pieces();
    struct Case {
        int row, col;
        MoveDriver::Report::Kind kind;
    };
    for (const Case& c : {Case{4, 0, MoveDriver::Report::IGNORED}, Case{-1, 2, MoveDriver::Report::IGNORED},
                          Case{0, 2, MoveDriver::Report::IGNORED}, Case{3, 2, MoveDriver::Report::REFUSED}}) {
        const auto& r = game.tap(c.row, c.col);
        EXPECT_EQ(r.kind, c.kind) << c.row << "," << c.col;
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(r.moves_left, 19);
    }
    EXPECT_EQ(game.pieces(), before);
    EXPECT_EQ(game.goals().il_tap_count, 0);
    EXPECT_EQ(game.level.il_moves_used, 1);
}

// The second tutorial picture stays until a tap, which does nothing else; then the tutorial's
// region no longer limits taps.
TEST(MoveDriver, TutorialClosingTap) {
    const std::string help = help_text({{"help_png_begin", "help_frame_one.png"},
                                        {"help_png_before", "help_frame_two.png"},
                                        {"help_screen", "000\n000\n100\n100"}});
    plat::SpriteFrameCache::shared().add("help_frame_one.png");
    Game game({"1 2 3", "2 3 1", "0 1 2", "0 2 3"}, {3, 0}, moves(20) + help);
    ASSERT_TRUE(game.board().ib_help);
    EXPECT_TRUE(game.driver->can_accept(0, 0));
    EXPECT_FALSE(game.driver->can_accept(2, 0)) << "outside the region";
    EXPECT_EQ(game.tap(2, 2).kind, MoveDriver::Report::TUTORIAL_CLOSED);
    EXPECT_FALSE(game.board().ib_help);
    EXPECT_EQ(game.level.il_moves_used, 0);
    EXPECT_EQ(game.tap(0, 0).kind, MoveDriver::Report::MOVE);
}

}  // namespace
