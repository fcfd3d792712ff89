// Boosters on the board: which cells each takes, what it marks, queues, plays and waits, the
// use it costs and the common end.
#include "PlayFixture.h"
#include "host/ViewCheck.h"
#include "state/CandyMagic.h"
#include "state/CandyTask.h"

namespace {

// (1, 1) empty, (2, 1) goods, (1, 0) a bug.
const std::vector<std::string> booster_board = {"1 2 1", "2 x 2", "b . 3", "1 0 1"};

}  // namespace

// Every test here follows one path: play() sets up a fresh board, arm() selects a booster, tap()
// offers it a cell, and the checks read the game state and the trace. Board strings list the top
// row first, so the last string is row 0, in the expected marks as well.
class BoosterTest : public PlayTest {
protected:
    // Selects a booster as if the player had chosen it, with the given stock. The reference points
    // to the manager's own record, so a test can read il_used and ib_selected from it after the
    // tap. A name such as "sword" can be armed too.
    CandyMagicOne& arm(const std::string& name, std::int64_t count = 5) {
        CandyMagicOne& one = manager.magic->of_get_magic(name);
        one.il_count = count;
        one.ib_selected = true;
        return one;
    }
    std::vector<std::string> marks() { return clear_fixture::marks(screen()); }
};

// A refused tap must leave no trace of use: the booster stays selected, nothing is counted, and
// the board does not become busy. A taken tap flips all of these together.
TEST_F(BoosterTest, EachBoosterTakesOrRefusesItsCells) {
    const struct {
        const char* name;
        const char* booster;
        int row, col;
        int setup;  // 1: jelly on the cell, 2: the cell held by the wind
        const char* wait;  // "" when refused
        const char* movie;
        std::vector<std::string> marks;
    } cases[] = {
        {"hammer on an empty cell", "hammer", 1, 1, 0, "", "", {}},
        {"hammer on empty jelly", "hammer", 1, 1, 1, "+0.800 do_clear", "csbeffect_daoju_hammer_do",
         {". . .", ". . .", ". 1 .", ". . ."}},
        {"hammer on goods", "hammer", 2, 1, 0, "", "", {}},
        {"hammer on a bug", "hammer", 1, 0, 0, "", "", {}},
        {"hammer on a wind-held piece", "hammer", 0, 0, 2, "", "", {}},
        {"hammer on a piece", "hammer", 0, 1, 0, "+0.800 do_clear", "csbeffect_daoju_hammer_do",
         {". . .", ". . .", ". . .", ". 1 ."}},
        {"same on an empty cell", "same", 1, 1, 0, "", "", {}},
        {"same on goods", "same", 2, 1, 0, "", "", {}},
        {"same on a piece", "same", 0, 1, 0, "+0.200 do_clear", "csbeffect_daoju_same_do",
         {". . .", ". . .", ". . .", ". . ."}},
        {"bomb on an empty cell", "bomb", 1, 1, 0, "+0.100 do_clear", "", {". 1 .", ". . .", "1 1 1", ". 1 ."}},
        {"unknown booster", "sword", 0, 1, 0, "", "", {}},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(booster_board);
        // The obstacle goes in after play() has built the board and before the tap that has to see
        // it.
        if (c.setup == 1) cell(c.row, c.col).jelly = 1;
        if (c.setup == 2) cell(c.row, c.col).wind_state = 1;
        CandyMagicOne& one = arm(c.booster);
        // The day's total is compared as a difference, while il_used and il_magic_used are
        // compared with plain 0 or 1, so those two must start from zero in every case.
        const std::int64_t used_today = manager.task->today_real_use_magic;
        tap(c.row, c.col);
        const bool taken = *c.wait != '\0';
        EXPECT_EQ(p.ib_busy, taken) << c.name;
        EXPECT_EQ(one.ib_selected, !taken) << c.name;
        EXPECT_EQ(one.il_used, taken ? 1 : 0) << c.name;
        EXPECT_EQ(manager.task->today_real_use_magic, used_today + (taken ? 1 : 0)) << c.name;
        EXPECT_EQ(manager.il_moves_left, 20) << c.name << ": a booster spends no move";
        EXPECT_EQ(goals().il_magic_used, taken ? 1 : 0) << c.name;
        // Exactly one pass may be scheduled. A second entry would fail the case even if the first
        // had the right delay.
        EXPECT_EQ(texts({"+"}), taken ? std::vector<std::string>{c.wait} : std::vector<std::string>{}) << c.name;
        EXPECT_EQ(texts({"of_play_girl_jingtan"}).size(), taken ? 1u : 0u) << c.name;
        if (taken) {
            // An empty list makes no claim about marks. To assert that nothing is marked, a case
            // spells out the dots, as "same on a piece" does.
            if (!c.marks.empty()) {
                EXPECT_EQ(marks(), c.marks) << c.name;
            }
            // Starts true when the case names no movie, so the bomb passes without a lookup.
            // Otherwise one child of the top effect layer must carry the name.
            bool movie = *c.movie == '\0';
            for (const plat::Node* n : p.layer_effect_top->children()) movie = movie || n->name() == c.movie;
            EXPECT_TRUE(movie) << c.name;
        }
    }
}

TEST_F(BoosterTest, SoundsAndTheSameBoostersQueuedAction) {
    play(booster_board);
    arm("bomb");
    tap(1, 1);
    EXPECT_EQ(sounds().front(), "music/sound_tool_before_line.mp3");
    EXPECT_EQ(texts({"of_play_movie_line"}),
              (std::vector<std::string>{"of_play_movie_line(1, 1, 1, 0)", "of_play_movie_line(1, 1, 2, 0)"}));

    play(booster_board);
    arm("hammer");
    tap(0, 1);
    EXPECT_EQ(sounds().front(), "music/sound_magic_hammer.mp3");

    play(booster_board);
    arm("same");
    // Filled in first so that the later check for an empty string proves the tap cleared it.
    screen().str_helping_magic = "same";
    tap(0, 1);  // colour 0: the pieces of colour 0 but none under its own cell's exclusion
    // Must stop the test on failure, because the next line takes element 0.
    ASSERT_EQ(screen().tool_needings.size(), 1u);
    const ToolNeeding& same = screen().tool_needings[0];
    EXPECT_EQ(same.type, DOING_SAME);
    EXPECT_EQ(same.point, (CellPoint{0, 1, 0}));
    EXPECT_EQ(same.same_color, 0);
    // The board holds a single 0, at row 0, column 1, so the tapped cell is the only aim.
    EXPECT_EQ(same.same_aims, (std::vector<CellPoint>{{0, 1, 0}}));
    EXPECT_TRUE(screen().str_helping_magic.empty());
    EXPECT_EQ(texts({"PanelDown::of_refresh"}).size(), 1u);
}

// The hammer refuses a wind-held piece, so it stays armed and unused while the same tap goes on to
// the other booster. The 0.200 wait, not the hammer's 0.800, shows which one acted.
TEST_F(BoosterTest, KeyOrderGivesTheTapToTheNextArmedBooster) {
    play(booster_board);
    cell(0, 0).wind_state = 1;
    CandyMagicOne& hammer = arm("hammer");
    CandyMagicOne& same = arm("same");
    tap(0, 0);
    EXPECT_TRUE(hammer.ib_selected);
    EXPECT_EQ(hammer.il_used, 0);
    EXPECT_FALSE(same.ib_selected);
    EXPECT_EQ(same.il_used, 1);
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+0.200 do_clear"});
}

// Either condition alone is enough to stop the booster: stock 5 with its uses at the maximum, or
// stock 0 with uses to spare. Unlike a refused cell, this clears the selection.
TEST_F(BoosterTest, ABoosterAtItsLimitOrWithNoneLeftIsOnlyDisarmed) {
    for (const bool at_limit : {true, false}) {
        PanelGame& p = play(booster_board);
        CandyMagicOne& hammer = arm("hammer", at_limit ? 5 : 0);
        if (at_limit) hammer.il_used = hammer.il_max_use;
        // A nonzero start shows that this path skips the reset a taken booster makes.
        goals().il_move_cleared = 7;
        tap(0, 1);
        EXPECT_FALSE(hammer.ib_selected);
        EXPECT_FALSE(p.ib_busy);
        EXPECT_EQ(marks(), (std::vector<std::string>{". . .", ". . .", ". . .", ". . ."}));
        EXPECT_TRUE(texts({"+"}).empty());
        EXPECT_EQ(goals().il_move_cleared, 7) << "counters untouched";
        EXPECT_EQ(goals().il_magic_used, 0);
        EXPECT_EQ(texts({"PanelDown::of_refresh"}).size(), 1u);
        EXPECT_EQ(hammer.il_count, at_limit ? 5 : 0);
    }
}

TEST_F(BoosterTest, TheCommonEndZeroesTheMoveCountersAndRunsThePass) {
    PanelGame& p = play(booster_board);
    arm("hammer");
    // Both counters start nonzero, so the zeros checked right after the tap, before any time
    // passes, come from the tap itself.
    goals().il_move_cleared = 7;
    goals().il_clear_passes = 3;
    tap(0, 1);
    EXPECT_EQ(goals().il_move_cleared, 0);
    EXPECT_EQ(goals().il_clear_passes, 0);
    ASSERT_TRUE(run_to_fall());
    EXPECT_EQ(ms_of("do_clear(1)"), 800);
    // Taken before anything drops: the 0 at row 0, column 1 is gone, yet the goods in that column
    // are still in row 2.
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 2 1", "2 x 2", "b1 . 3", "1 . 1"}));
    EXPECT_TRUE(p.ib_busy);
    EXPECT_TRUE(pass_left_clean());
}

TEST_F(BoosterTest, AHammerOnEmptyJellyLeavesTheViewInStep) {
    PanelGame& p = play(booster_board);
    cell(1, 1).jelly = 1;
    arm("hammer");
    tap(1, 1);
    ASSERT_TRUE(run_to_fall());
    EXPECT_EQ(cell(1, 1).jelly, 0);
    EXPECT_TRUE(pass_left_clean());
    EXPECT_EQ(view_breach(p), "");
}

TEST_F(BoosterTest, TheSameBoostersNextPassWaitsForItsBeams) {
    play(booster_board);
    arm("same");
    tap(0, 1);
    // Steps by a millisecond for at most 3 simulated seconds and stops once a second wait is
    // logged. If none appears, the loop ends and the next check fails instead of hanging.
    for (int i = 0; i < 3000 && texts({"+"}).size() < 2; ++i) advance(0.001);
    EXPECT_EQ(texts({"+"}), (std::vector<std::string>{"+0.200 do_clear", "+1.800 do_clear"}));
    EXPECT_EQ(texts({"tool_needing"}), std::vector<std::string>{"tool_needing(8, 0,1, 0)"});
}
