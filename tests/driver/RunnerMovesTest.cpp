// Whole moves on the level scene: what one tap does to the board, the report of the move, and
// taps that are not moves.
#include "RunnerFixture.h"
#include "platform/SpriteFrameCache.h"

using runner_fixture::queues;
using Strings = std::vector<std::string>;

namespace {

// The pair falls out, the pieces above drop two rows and two new pieces enter at the top.
TEST_F(RunnerTest, APairIsOnePassAndOneCascade) {
    start({"1 2 3",
           "2 3 1",
           "0 1 2",
           "0 2 3"},
          {queues(3, {{3, 0}})});
    EXPECT_EQ(runner->pass_cap(), 20 * 4 * 3);
    const auto& r = tap(0, 0);
    ASSERT_EQ(r.kind, PlayRunner::Report::MOVE);
    EXPECT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.cascades, 1);
    EXPECT_EQ(r.cleared, 2);
    EXPECT_EQ(r.move_score, 40);
    EXPECT_EQ(r.score, 40);
    EXPECT_EQ(r.moves_left, 19);
    EXPECT_EQ(r.outcome, PlayRunner::PLAYING);
    EXPECT_TRUE(r.phases.empty());
    EXPECT_EQ(pieces(), (Strings{"0 2 3",
                                 "3 3 1",
                                 "1 1 2",
                                 "2 2 3"}));
}

// Five pieces leave a row line on the tapped cell in the colour it had; the rest falls round it.
TEST_F(RunnerTest, AGroupOfFiveLeavesARowLine) {
    start({"1 2 3",
           "2 3 1",
           "3 1 2",
           "0 0 2",
           "0 0 0"},
          {queues(4, {{1}, {2, 0}, {3}})});
    const auto& r = tap(0, 0);
    EXPECT_EQ(r.passes, 1);
    EXPECT_EQ(r.cleared, 5);
    EXPECT_EQ(r.move_score, 100);
    EXPECT_EQ(pieces(), (Strings{"1 0 3",
                                 "1 2 3",
                                 "2 2 1",
                                 "3 3 2",
                                 "0- 1 2"}));
    EXPECT_FALSE(at(0, 0).ib_activated);
}

// Spawners that make nothing stay empty; the piece beside an empty column slides down past it.
TEST_F(RunnerTest, ASpawnerWithoutANewPieceStaysEmpty) {
    start({"1 2 3",
           "2 3 1",
           "0 1 2",
           "0 2 3"},
          {runner_fixture::barren_spawners(3, 3)});
    tap(0, 0);
    EXPECT_EQ(pieces(), (Strings{". . 3",
                                 "2 3 1",
                                 "1 1 2",
                                 "2 2 3"}));
}

// Two bombs together become radius-3 bombs: the second pass takes the whole 5 x 5 board, which
// refills column by column from the top row.
TEST_F(RunnerTest, BombAndBombClearTheBoard) {
    std::vector<std::vector<int>> refill(5);
    for (int i = 0; i < 25; ++i) refill[static_cast<std::size_t>(i % 5)].push_back(i == 1 ? 0 : i % 4);
    start({"1 2 3 0 1",
           "2 3 0 1 2",
           "3 0B 1B 2 3",
           "0 1 2 3 0",
           "1 2 3 0 1"},
          {queues(4, refill)});
    const auto& r = tap(2, 1);
    ASSERT_EQ(r.action, ACTION_BOMB_BOMB);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.cleared, 25);
    EXPECT_EQ(pieces(), (Strings{"0 1 2 3 0",
                                 "3 0 1 2 3",
                                 "2 3 0 1 2",
                                 "1 2 3 0 1",
                                 "0 0 2 3 0"}));
    EXPECT_TRUE(board().tool_needings.empty());
}

// A lone fish: its bomb goes off in the next pass, the fish itself only after the fall, a
// second later.
TEST_F(RunnerTest, AFishFliesAfterTheFall) {
    start({"1 2 3 0 1",
           "2 3 0 1 2",
           "3 0 1F 2 3",
           "0 1 2 3 0",
           "1 2 3 0 1"},
          {runner_fixture::cycling_queues(4, 5, 12)});
    const auto& r = tap(2, 2);
    ASSERT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.passes, 3);
    EXPECT_TRUE(traced("+1.000 do_clear"));
    EXPECT_EQ(r.cleared, 22);
}

// Same-colour + same-colour: the two pieces go first, then the whole board.
TEST_F(RunnerTest, SameAndSameClearTheWholeBoard) {
    start({"1 2 3 0",
           "2 3 0 1",
           "3 *S *S 2",
           "0 1 2 3"},
          {runner_fixture::cycling_queues(3, 4, 8)});
    const auto& r = tap(1, 1);
    ASSERT_EQ(r.action, ACTION_SAME_SAME);
    EXPECT_EQ(r.passes, 2);
    EXPECT_EQ(r.cleared, 16);
    EXPECT_EQ(goals().il_clear_passes, 1);
}

// Same-colour + line turns the plain pieces of the colour into activated lines; after the fall
// each automatic pass fires one of them.
TEST_F(RunnerTest, ActivatedLinesFireOnePerPass) {
    start({"1 2 3 1 0",
           "2 3 1 0 3",
           "3 1 2 3 2",
           "0 2 3 1 2",
           "1 *S 3- 2 1"},
          {runner_fixture::cycling_queues(4, 5, 12, {1, 2, 3}, 1)});
    at(0, 1).tool_color = 0;
    const auto& r = tap(0, 1);
    ASSERT_EQ(r.action, ACTION_SAME_LINE);
    EXPECT_EQ(r.passes, 8);
    EXPECT_EQ(r.cascades, 4);
    for (const auto& line : board().cells) {
        for (const CandyCell* cell : line) EXPECT_FALSE(cell->ib_activated);
    }
}

// A move that needs more passes than the cap stops there and ends the level's play.
TEST_F(RunnerTest, ThePassCapStopsAMoveThatDoesNotSettle) {
    PlayRunner::Options options;
    options.pass_cap = 2;
    start({"1 2 3 0 1",
           "2 3 0 1 2",
           "3 0 1F 2 3",
           "0 1 2 3 0",
           "1 2 3 0 1"},
          {runner_fixture::cycling_queues(4, 5, 12)}, runner_fixture::moves(20), options);
    EXPECT_EQ(runner->pass_cap(), 2);
    const auto& r = tap(2, 2);
    EXPECT_EQ(r.outcome, PlayRunner::NOT_SETTLED);
    EXPECT_GT(r.passes, 2);
    EXPECT_EQ(tap(0, 0).kind, PlayRunner::Report::OVER);
}

// Taps that do nothing leave the board and the counters as they were; a refusal starts the
// tap count again.
TEST_F(RunnerTest, TapsThatAreNotMoves) {
    start({"1 2 3",
           "2 3 1",
           "0 1 2",
           "0 2 s"},
          {queues(3, {{3, 0}})});
    EXPECT_EQ(tap(0, 0).kind, PlayRunner::Report::MOVE);
    EXPECT_EQ(goals().il_tap_count, 1);
    const auto before = pieces();
    struct Case {
        int row, col;
        PlayRunner::Report::Kind kind;
    };
    for (const Case& c : {Case{4, 0, PlayRunner::Report::IGNORED}, Case{-1, 2, PlayRunner::Report::IGNORED},
                          Case{0, 2, PlayRunner::Report::IGNORED}, Case{3, 2, PlayRunner::Report::REFUSED}}) {
        const auto& r = tap(c.row, c.col);
        EXPECT_EQ(r.kind, c.kind) << c.row << "," << c.col;
        EXPECT_EQ(r.number, 1);
        EXPECT_EQ(r.moves_left, 19);
    }
    EXPECT_EQ(pieces(), before);
    EXPECT_EQ(goals().il_tap_count, 0);
    EXPECT_EQ(manager.il_moves_used, 1);
}

// The second tutorial picture stays until a tap, which does nothing else; then the tutorial's
// region no longer limits taps.
TEST_F(RunnerTest, TheTutorialClosingTap) {
    const std::string help = help_text({{"help_png_begin", "help_frame_one.png"},
                                        {"help_png_before", "help_frame_two.png"},
                                        {"help_screen", "000\n000\n100\n100"}});
    plat::SpriteFrameCache::shared().add("help_frame_one.png");
    start({"1 2 3", "2 3 1", "0 1 2", "0 2 3"}, {queues(3, {{3, 0}})}, runner_fixture::moves(20) + help);
    ASSERT_TRUE(board().ib_help);
    EXPECT_TRUE(runner->can_accept(0, 0));
    EXPECT_FALSE(runner->can_accept(2, 0)) << "outside the region";
    EXPECT_EQ(tap(2, 2).kind, PlayRunner::Report::TUTORIAL_CLOSED);
    EXPECT_FALSE(board().ib_help);
    EXPECT_EQ(manager.il_moves_used, 0);
    EXPECT_EQ(tap(0, 0).kind, PlayRunner::Report::MOVE);
}

}  // namespace
