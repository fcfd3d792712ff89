#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "support/LogCapture.h"
#include "host/ViewCheck.h"
#include "play/SpriteCandy.h"

namespace {

const std::vector<std::string> pair_board = {"1 2 1", "2 3 2", "1 0 1", "3 0 3"};

}  // namespace

TEST_F(PlayTest, APairFallsRefillsAndUnlocks) {
    PanelGame& p = play(pair_board, "[moves_total]20[moves_total]\n[target_s1]50[target_s1]", {{"new_cell_data", "3,1,2,1"}});
    tap(0, 1);
    ASSERT_TRUE(run_until("do_down()"));
    EXPECT_EQ(ms_of("do_down()"), 300);
    // The model is final at once: the column drops two rows and the spawner's queue fills the top.
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 1 1", "2 2 2", "1 2 1", "3 3 3"}));
    // The new pieces start one and two rows above the board; the old ones fall two cells.
    const SpriteCandy* top = p.candy_sprites[3][1];
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->ii_hidden_rows, 2) << top->down_path.size();
    EXPECT_EQ(top->ii_path_row, 3);
    EXPECT_TRUE(top->ib_falling);
    ASSERT_TRUE(run_until("do_finish_down()")) << ::testing::PrintToString(texts({"+", "do_"}));
    EXPECT_FALSE(p.ib_busy);
    EXPECT_EQ(p.ii_moves_done, 1);
    EXPECT_EQ(goals().il_cascades, 1);
    EXPECT_TRUE(pass_left_clean());
    // The landing bounce ends after the pieces stop falling.
    advance(0.5);
    EXPECT_EQ(view_breach(p), "");
    // Landing polls run every 0.05 s between the fall and the end of the move.
    const auto polls = texts({"+0.050 do_down_step2"});
    EXPECT_FALSE(polls.empty());
}

namespace {

// The fall paths of the piece sprites, one line per cell whose sprite has one, bottom row first:
// "row,col hN [points]" with the sprite's hidden rows.
std::vector<std::string> fall_paths(const PanelGame& p) {
    std::vector<std::string> out;
    for (std::size_t r = 0; r < p.candy_sprites.size(); ++r) {
        for (std::size_t c = 0; c < p.candy_sprites[r].size(); ++c) {
            const SpriteCandy* s = p.candy_sprites[r][c];
            if (s == nullptr || s->down_path.empty()) continue;
            out.push_back(std::to_string(r) + "," + std::to_string(c) + " h" + std::to_string(s->ii_hidden_rows) + " " +
                          step_trace::arg(s->down_path));
        }
    }
    return out;
}

}  // namespace

// One fill on boards with holes: the model moves at once, each moved sprite holds its path
// (ending at its new cell), and the falls take as long as their path at the fall's speed.
TEST_F(PlayTest, TheFillMovesTheModelAndGivesEachSpriteItsPath) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        std::vector<std::pair<std::string, std::string>> layers;
        void (*setup)(CandyScreen&);
        std::vector<std::string> pieces;
        std::vector<std::string> paths;
        CellPoint timed;      // an old piece whose fall is timed
        double cells;         // the length of its fall, in cells
        bool short_fall;
    } cases[] = {
        {"a straight column",
         {"1 2 3", "2 3 1", ". 1 2", ". 2 3"}, {{"new_cell_data", "3,0,3,0"}}, nullptr,
         {"0 2 3", "3 3 1", "1 1 2", "2 2 3"},
         {"0,0 h0 [2,0 0,0]", "1,0 h0 [3,0 1,0]", "2,0 h1 [3,0 2,0]", "3,0 h2 [3,0 3,0]"}, {0, 0, 0}, 2.12, true},
        {"a diagonal slide past a stone",
         {"1 2 3", "2 3 1", "s 1 2", ". 3 1"}, {{"new_cell_data", "3,1,0"}}, nullptr,
         {"1 0 3", "2 2 1", "s1 3 2", "1 3 1"},
         {"0,0 h0 [1,1 0,0]", "1,1 h0 [2,1 1,1]", "2,1 h0 [3,1 2,1]", "3,1 h1 [3,1 3,1]"}, {0, 0, 0}, 1, true},
        {"a portal link",
         {"1 2 3", "2 3 1", "s 3 1", ". 1 2"}, {{"new_cell_data", "3,2,0"}, {"from", "0,0:3,2"}}, nullptr,
         {"1 2 0", "2 3 1", "s1 3 1", "3 1 2"},
         {"0,0 h0 [3,2 0,0]", "3,2 h1 [3,2 3,2]"}, {0, 0, 0}, 2.12, true},
        // The spawner of column 0 makes nothing: it is not asked again, its column counts as
        // blocked, and column 1's pieces slide in under it; its new pieces slide with their
        // source point twice.
        {"a failing spawner",
         {". 2 3", ". 3 1", ". 1 2", ". 2 3"}, {{"new_cell_data", "3,1,0,1,2"}},
         [](CandyScreen& s) {
             CandyCell& spawner = *s.cells[3][0];
             spawner.new_type = NEW_TIMER_BOMB;
             spawner.ib_new_periodic = true;
             spawner.new_ratio = 99;
             spawner.new_counter = 0;
         },
         {". 2 3", "1 3 1", "0 1 2", "2 2 3"},
         {"0,0 h0 [3,1 2,0 0,0]", "1,0 h1 [3,1 3,1 2,0 1,0]", "2,0 h2 [3,1 3,1 2,0]", "3,1 h3 [3,1 3,1]"},
         {0, 0, 0}, 3.12, false},
        // A hole whose top is barred takes the piece two rows up beside the column: a new
        // piece, so the corner point and then its source point again.
        {"the corner of a new diagonal piece",
         {". s 3", "1 1 2", "2 . 3", "3 2 1"}, {{"new_cell_data", "3,0,3,0"}},
         [](CandyScreen& s) { s.cells[1][1]->ib_bar_up = true; },
         {"0 s1 3", "1 1 2", "2 3 3", "3 2 1"},
         {"1,1 h1 [3,0 2,1 3,0 1,1]", "3,0 h2 [3,0 3,0]"}, {-1, -1, 0}, 0, false},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(c.rows, "[moves_total]20[moves_total]", c.layers);
        if (c.setup != nullptr) c.setup(screen());
        p.do_down_exec();
        EXPECT_EQ(pieces(), c.pieces) << c.name;
        EXPECT_EQ(fall_paths(p), c.paths) << c.name;
        if (c.timed.row >= 0) {
            const SpriteCandy* s = p.candy_sprites[c.timed.row][c.timed.col];
            ASSERT_NE(s, nullptr) << c.name;
            const double speed = SpriteCandy::fall_speed * (c.short_fall ? 1.2 : 1.0);
            const double ms = c.cells * p.cell_width / speed * 1000;
            int ticks = 0;
            while (s->ib_falling && ticks < 5000) {
                advance(0.001);
                ++ticks;
            }
            EXPECT_NEAR(ticks, ms, 2) << c.name;
        }
        advance(2.5);
        EXPECT_EQ(view_breach(p), "") << c.name;
    }
}

TEST_F(PlayTest, AFullBoardStartsNoSprite) {
    PanelGame& p = play(pair_board);
    p.do_down();
    for (const auto& line : p.candy_sprites) {
        for (const SpriteCandy* s : line) {
            ASSERT_NE(s, nullptr);
            EXPECT_TRUE(s->down_path.empty());
            EXPECT_FALSE(s->ib_falling);
        }
    }
    EXPECT_EQ(pieces(), pair_board);
}

// A fuzzed level whose pieces go round a cycle in the fill: each fill stops at its bound and
// logs so, instead of running for hours,, and the move goes on from the board as it stands.
TEST_F(PlayTest, AFillThatGoesRoundACycleStops) {
    for (const std::string name : {"fall_cycle_level"}) {
        std::string text = read_file(std::string(PLAY_FIXTURES) + name);
        ASSERT_FALSE(text.empty()) << name;
        std::string map;
        if (const auto nul = text.find('\0'); nul != std::string::npos) {
            map = text.substr(nul + 1);
            text.resize(nul);
        }
        std::srand(static_cast<unsigned>(text.size() + map.size() + 1));
        ASSERT_TRUE(LevelBuildProbe::start(manager, text, map, 0)) << name;
        build();
        plat::Trace::set_on(true);
        LogCapture log;
        if (manager.il_time_total > 0) manager.il_time_left = manager.il_time_total;
        // The first move the automatic player would make: the first cell whose tap is taken.
        PanelGame& p = panel();
        bool taken = false;
        for (int r = 0; r < screen().ii_rows && !taken; ++r) {
            for (int c = 0; c < screen().ii_cols && !taken; ++c) {
                tap(r, c);
                taken = manager.il_moves_used > 0 || has("do_clear(1)") || !p.selected_cells.empty();
                if (!taken) advance(0.2);
                taken = taken || has("do_clear(1)");
            }
        }
        ASSERT_TRUE(taken) << name;
        EXPECT_TRUE(run_until("do_down_step2()", 10)) << name;
        EXPECT_TRUE(log.contains("pieces go round a cycle")) << name;
    }
}

TEST_F(PlayTest, TheEndOfAMoveChecksInOrder) {
    struct Case {
        const char* n;
        std::vector<std::string> rows;
        int moves_left;
        std::int64_t move_score;
        bool timer_at_zero;
        std::vector<std::string> want;  // trace entries of the end and what it schedules
        bool busy;
    };
    const std::vector<std::string> no_pair = {"1 2 1", "2 1 2"};
    const std::vector<Case> cases = {
        {"no move", no_pair, 5, 0, false, {"do_finish_down()", "+1.000 do_finish_down_reset_screen_array"}, true},
        {"moves out", pair_board, 0, 0, false, {"do_finish_down()", "do_finish_fail(0)", "+0.300 do_finish_fail_ask_goon"}, true},
        {"timer at 0", pair_board, 0, 0, true, {"do_finish_down()", "do_finish_fail(3)", "+1.000 do_finish_fail_ask_goon"}, true},
        {"no praise at 15000", pair_board, 5, 15000, false, {"do_finish_down()"}, false},
        {"praise at 15001", pair_board, 5, 15001, false, {"do_finish_down()", "of_play_msg_rand()"}, false},
    };
    for (const Case& c : cases) {
        PanelGame& p = play(c.rows);
        manager.il_moves_left = c.moves_left;
        goals().il_move_score = c.move_score;
        if (c.timer_at_zero) {
            CandyCell& cell = *screen().cells[0][0];
            cell.tool = TOOL_TIMER_BOMB;
            cell.bomb_timer = 0;
        }
        p.ib_busy = true;
        p.ii_moves_done = 1;
        p.do_finish_down();
        EXPECT_EQ(texts({"do_finish", "+", "of_play_msg"}), c.want) << c.n;
        EXPECT_EQ(p.ib_busy, c.busy) << c.n;
        EXPECT_EQ(p.ii_moves_done, 2) << c.n;
        const auto s = sounds();
        EXPECT_EQ(std::count(s.begin(), s.end(), "music/sound_tool_bomb.mp3"), c.timer_at_zero ? 1 : 0) << c.n;
    }
}

TEST_F(PlayTest, TheTimeOutActsOnceAndNotWhenSecondsCameBack) {
    PanelGame& p = play(pair_board, "[time_total]60[time_total]\n[target_s1]50[target_s1]");
    manager.il_time_left = 21;  // a continue added seconds while a poll waited
    p.do_finish_time();
    EXPECT_FALSE(p.ib_time_over);
    manager.il_time_left = 0;
    p.ib_busy = true;
    p.do_finish_time();
    EXPECT_FALSE(p.ib_time_over);  // waits for the move
    p.ib_busy = false;
    ASSERT_TRUE(run_until("do_finish_fail(1)", 1));
    EXPECT_TRUE(p.ib_time_over);
    p.do_finish_time();
    EXPECT_EQ(texts({"do_finish_fail("}).size(), 1u);
}

// Timer bombs count down from the second finished move on, unless fresh from this move.
TEST_F(PlayTest, TimerBombsCountDownFromTheSecondFinishedMove) {
    struct Case {
        int moves_done;
        bool fresh;
        int left;
    };
    for (const Case c : {Case{0, false, 3}, Case{1, false, 2}, Case{1, true, 3}}) {
        PanelGame& p = play(pair_board);
        CandyCell& cell = *screen().cells[0][0];
        cell.tool = TOOL_TIMER_BOMB;
        cell.bomb_timer = 3;
        cell.ib_timer_fresh = c.fresh;
        p.ii_moves_done = c.moves_done;
        p.do_finish_down();
        EXPECT_EQ(cell.bomb_timer, c.left) << c.moves_done << c.fresh;
        EXPECT_EQ(cell.ib_timer_fresh, c.fresh && c.moves_done == 0) << c.moves_done << c.fresh;
        EXPECT_FALSE(p.ib_busy);
    }
}

// Two pieces that can never pair: the first shuffle a second after the end of the move, a
// second one 3 s later, the loss 2 s after that, and the result 3 s on; input stays locked.
TEST_F(PlayTest, TwoFailingShufflesLoseTheLevel) {
    PanelGame& p = play({"1 2"});
    p.ib_busy = true;
    p.do_finish_down();
    ASSERT_TRUE(run_until("do_finish_dialog_show()", 12));
    EXPECT_EQ(texts({"do_finish_down_reset", "do_finish_fail(", "do_finish_dialog"}),
              (std::vector<std::string>{"do_finish_down_reset_screen_array(false)",
                                        "do_finish_down_reset_screen_array(false)", "do_finish_fail(2)",
                                        "do_finish_dialog_show()"}));
    EXPECT_EQ(ms_of("do_finish_down_reset_screen_array(false)"), 1000);
    EXPECT_EQ(ms_of("do_finish_fail(2)"), 6000);
    EXPECT_EQ(ms_of("do_finish_dialog_show()"), 9000);
    EXPECT_EQ(p.ii_auto_shuffles, 2);
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 1);
    EXPECT_TRUE(p.ib_busy);
}
