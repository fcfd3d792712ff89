// The clear pass: its timing, what it applies, the specials it makes and the gift-box gate.
#include "PlayFixture.h"
#include "board/CandyRadio.h"
#include "core/PFJava.h"
#include "host/ViewCheck.h"
#include "level/PanelDown.h"
#include "state/CandyMagic.h"

namespace {

// A 5 x 5 board whose first n cells (top row first) are colour 0 and whose others alternate
// 1 and 2: only the first n form a group.
std::vector<std::string> group_board(int n) {
    std::vector<std::string> rows;
    for (int r = 0; r < 5; ++r) {
        std::string line;
        for (int c = 0; c < 5; ++c) {
            if (c > 0) line += ' ';
            // Cells are numbered along the rows from the top left. For n = 7 the first string is
            // "0 0 0 0 0" and the second "0 0 2 1 2". The parity of r + c gives side-by-side cells
            // of the filler different colours, so no second group can form.
            line += r * 5 + c < n ? "0" : ((r + c) % 2 == 0 ? "1" : "2");
        }
        rows.push_back(line);
    }
    return rows;
}

}  // namespace

// Row 0 is the bottom row of the model while the strings list the top row first, so the tap on (4,
// 0) hits the first cell of the first string, which belongs to the group for each n.
TEST_F(PlayTest, GroupsMakeTheirSpecialOnTheTappedCell) {
    const struct {
        int n;
        const char* made;
    } cases[] = {{5, "0-"}, {7, "0B"}, {9, "*S"}, {13, "*W"}};
    for (const auto& c : cases) {
        // The same group is cleared during play and after the level is won. Only the second may
        // leave the new special already activated.
        for (const bool won : {false, true}) {
            PanelGame& p = play(group_board(c.n));
            p.ib_won = won;
            tap(4, 0);
            ASSERT_TRUE(run_to_fall()) << c.n;
            // The pass runs at 0.1 s and the fall waits at least 0.35 s more.
            EXPECT_GE(ms_of("do_down()") - ms_of("do_clear(1)"), 350) << c.n;
            // A cell with a special prints as two characters, so a plain piece left there would
            // give "0 " and fail. For 7 and 13 the cell below is cleared too; the special still
            // being in the top row shows that the board is read before the pieces drop.
            EXPECT_EQ(pieces()[0].substr(0, 2), c.made) << c.n;
            EXPECT_EQ(cell(4, 0).ib_activated, won) << c.n;
            // The tapped cell counts as cleared although it keeps a piece: 5 for a group of 5.
            EXPECT_EQ(goals().il_move_cleared, c.n) << c.n;
            EXPECT_EQ(texts({"of_play_msg_rand"}).size(), c.n >= 9 ? 1u : 0u) << c.n;
            EXPECT_TRUE(pass_left_clean()) << c.n;
        }
    }
}

// Nothing is tapped here. The list and combine_tool are set by hand on a cell outside the colour 0
// group, so the special can come only from them. The third value of the CellPoint decides firing:
// 0 fires at once, 1 only activates.
TEST_F(PlayTest, AHandFilledCreateListActivatesAndFiresAndIsEmptied) {
    for (const int extra : {0, 1}) {
        PanelGame& p = play(group_board(5));
        screen().combine_tool[2][2] = TOOL_BOMB;
        screen().tools_to_create = {CellPoint{2, 2, extra}};
        EXPECT_TRUE(p.do_clear_combine(screen().of_get_color_matrix()));
        EXPECT_EQ(cell(2, 2).tool, TOOL_BOMB);
        EXPECT_TRUE(cell(2, 2).ib_activated);
        EXPECT_EQ(cell(2, 2).ib_fire_now, extra == 0);
        EXPECT_TRUE(screen().tools_to_create.empty());
        EXPECT_EQ(texts({"of_play_movie_tool_create"}).size(), 1u);
    }
}

TEST_F(PlayTest, PassTimingByWhatWasQueued) {
    const struct {
        const char* name;
        std::vector<std::string> rows;
        // Counted from the bottom: (1, 1) on these four-row boards is the middle of the third
        // string, where the special stands.
        int row, col;
        std::vector<std::string> steps;  // the delayed steps up to the fall
    } cases[] = {
        {"lone row line", {"1 2 1", "2 3 2", "1 0- 1", "2 1 2"}, 1, 1,
         {"+0.100 do_clear", "+0.100 do_clear", "+0.400 do_down"}},
        {"lone bomb", {"1 2 1", "2 3 2", "1 0B 1", "2 1 2"}, 1, 1, {"+0.100 do_clear", "+0.001 do_clear"}},
        {"lone same-colour", {"1 2 1", "2 3 2", "1 *S 1", "2 1 2"}, 1, 1, {"+0.100 do_clear", "+1.800 do_clear"}},
        {"same + same", {"1 2 1", "2 *S 2", "1 *S 1", "2 1 2"}, 1, 1, {"+1.800 do_clear", "+0.500 do_clear"}},
    };
    for (const auto& c : cases) {
        play(c.rows);
        tap(c.row, c.col);
        // A delayed step is traced when it is queued, not when it runs. For same + same the second
        // entry therefore appears after about 1.8 s, well within the limit of 3000 ticks of 1 ms.
        for (int i = 0; i < 3000 && texts({"+"}).size() < c.steps.size(); ++i) advance(0.001);
        auto steps = texts({"+"});
        // One tick may queue more steps than the table lists, so extras are cut. Taking the
        // smaller size keeps a list that is too short as it is, instead of padding it with empty
        // strings.
        steps.resize(std::min(steps.size(), c.steps.size()));
        EXPECT_EQ(steps, c.steps) << c.name;
    }
}

TEST_F(PlayTest, SameSameClearsTheWholeBoardAndResetsThePasses) {
    play({"1 2 1", "2 *S 2", "1 *S 1", "2 1 2"});
    tap(1, 1);
    ASSERT_TRUE(run_until("do_clear_same_same_all()"));
    // The finished action must leave nothing behind: the pass count is back at 0, and the action
    // has neither a type nor second aims.
    EXPECT_EQ(goals().il_clear_passes, 0);
    EXPECT_EQ(screen().action->type, DOING_NONE);
    EXPECT_TRUE(screen().action->aims2.empty());
    ASSERT_TRUE(run_to_fall());
    EXPECT_EQ(pieces(), (std::vector<std::string>{". . .", ". . .", ". . .", ". . ."}));
}

TEST_F(PlayTest, ApplyingAPassCountsBonusesWindAndChocolate) {
    play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
    // Both bonuses sit on the pair in column 1, so the single tap on (0, 1) collects them
    // together.
    cell(0, 1).tool = TOOL_ADD_5_MOVES;
    cell(1, 1).tool = TOOL_ADD_5_SECONDS;
    manager.il_time_left = 10;
    tap(0, 1);
    ASSERT_TRUE(run_to_fall());
    // The tap itself spends a move, leaving 19, and the bonus then adds 5, which makes 24.
    EXPECT_EQ(manager.il_moves_left, 19 + 5);
    EXPECT_EQ(manager.il_time_left, 15);
    EXPECT_EQ(texts({"of_play_add_5step", "of_play_girl_xingfen"}),
              (std::vector<std::string>{"of_play_add_5step()", "of_play_girl_xingfen()"}));

    // A line's hit: the wind hold 2 becomes 1 with a new counter; chocolate losing its last
    // layer restarts the chocolate counters. Applied by hand, with the redraw delay handed over.
    PanelGame& p = play({"1 2 1", "2 3 2", "1 0 C", "3 0 3"});
    cell(0, 0).wind_state = 2;
    p.ii_moves_since_chocolate = 4;
    p.ii_move_parity = 3;
    for (const CellPoint at : {CellPoint{0, 0, 0}, CellPoint{1, 2, 0}}) {
        // The records stand in for a tap: do_clear_symbol works from what they hold. (0, 0) is the
        // bottom left piece and (1, 2) the chocolate at the end of the third string.
        screen().clear_records[at.row][at.col].of_add_reason(REASON_LINE);
        screen().clear_records[at.row][at.col].effect_delay = 0.25f;
    }
    std::vector<CellPoint> eggs, lucks;
    p.do_clear_symbol(eggs, lucks);
    EXPECT_EQ(cell(0, 0).wind_state, 1);
    EXPECT_EQ(screen().wind_counts, std::vector<int>{0});
    EXPECT_EQ(pieces()[2], "1 0 .");
    EXPECT_EQ(p.ii_moves_since_chocolate, 0);
    EXPECT_EQ(p.ii_move_parity, 0);
    EXPECT_EQ(p.redraw_delay, 0);
}

TEST_F(PlayTest, ALuckPieceWithTwoCoinsPaysAndLeavesItsCellEmpty) {
    play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
    ASSERT_NE(manager.radio_egg_good, nullptr);
    manager.radio_egg_good->radio_coin_1 = 0;
    manager.radio_egg_good->radio_coin_2 = 1;
    cell(0, 1).tool = TOOL_LUCK;
    // Taken before the tap, so that the checks measure the gain whatever balance the fixture
    // starts with.
    const std::int64_t coins = manager.magic->pub_money1;
    tap(0, 1);
    ASSERT_TRUE(run_to_fall());
    EXPECT_EQ(manager.magic->pub_money1, coins + 2);
    // Both cells of the pair are still holes because the board is read before the refill. Unlike
    // an egg, the luck piece puts no new piece in its cell.
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 2 1", "2 3 2", "1 . 1", "3 . 3"}));
    EXPECT_EQ(texts({"of_play_add_coin"}).size(), 1u);
    // Saved at once: a fresh economy read from its record holds the coins.
    CandyMagic stored;
    stored.of_load();
    EXPECT_EQ(stored.pub_money1, coins + 2);
}

TEST_F(PlayTest, WithTapToContinueAPendingPassDoesNothing) {
    PanelGame& p = play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
    tap(0, 1);
    // Set after the tap, so that the tap is accepted and its pass is already queued for 0.1 s
    // later. The 0.2 s below go past that moment: do_clear is entered but must leave marks, pieces
    // and the input lock as they were.
    layer->ib_tap_continue = true;
    const auto marks = clear_fixture::marks(screen());
    advance(0.2);
    EXPECT_TRUE(has("do_clear(1)"));
    EXPECT_EQ(clear_fixture::marks(screen()), marks);
    EXPECT_EQ(pieces(), (std::vector<std::string>{"1 2 1", "2 3 2", "1 0 1", "3 0 3"}));
    EXPECT_FALSE(has("do_down()"));
    EXPECT_TRUE(p.ib_busy);
}

TEST_F(PlayTest, GiftBoxGate) {
    const struct {
        const char* name;
        bool button;
        // Used as a switch, not as a seed: 0 selects pass_seed, and another value, such as 1000,
        // selects fail_seed.
        unsigned seed;
        bool video;
        // The cases sit on both sides of the limit: 0.1 still gets the offer, 0.11 does not. The
        // level is tested the same way with 15 and 14.
        float bought;
        int level;
        bool offered_before;
        bool offered;
    } cases[] = {
        {"no button", false, 0, true, 0, 15, false, false},
        {"the draw fails", true, 1000, true, 0, 15, false, false},
        {"offered", true, 0, true, 0.1f, 15, false, true},
        {"no video", true, 0, false, 0, 15, false, false},
        {"bought", true, 0, true, 0.11f, 15, false, false},
        {"level 14", true, 0, true, 0, 14, false, false},
        {"offered before", true, 0, true, 0, 15, true, false},
    };
    // A seed whose first draw passes the 1-in-3 gate.
    unsigned pass_seed = 1;
    // The numbers rand() gives for a seed depend on the C library, so a fitting seed is searched
    // for at run time instead of being written down.
    for (; pass_seed < 100; ++pass_seed) {
        std::srand(pass_seed);
        if (std::rand() % 3 == 1) break;
    }
    unsigned fail_seed = 1;
    for (; fail_seed < 100; ++fail_seed) {
        std::srand(fail_seed);
        if (std::rand() % 3 != 1) break;
    }
    for (const auto& c : cases) {
        PanelGame& p = play(group_board(5));
        // A static counter that outlives the panel. Without this reset, the offer of one case
        // would show up in the next; the reset at the end does the same for later tests.
        PanelDown::ii_video_played = 0;
        // The bottom bar carries the button; the first case takes it away.
        if (!c.button) drop_named("button_video_box_gaming");
        java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{c.video ? 1 : 0}));
        manager.magic->pub_money_buyed_total = c.bought;
        manager.il_level = c.level;
        p.ib_gift_offered = c.offered_before;
        // The bottom bar sends its own offers as it is built; count only what the gate sends.
        const std::size_t offers = java.events("T0R").size();
        // Seeded right before the call, since building the board may draw numbers too and the gate
        // must get the first one.
        std::srand(c.seed == 0 ? pass_seed : fail_seed);
        p.do_video_active_begin(4, 0);
        // The flag stays set if it was set before, so it cannot tell a repeated offer by itself;
        // the counter and the number of sent events do that.
        EXPECT_EQ(p.ib_gift_offered, c.offered || c.offered_before) << c.name;
        EXPECT_EQ(PanelDown::ii_video_played, c.offered ? 1 : 0) << c.name;
        const auto sent = java.events("T0R");
        EXPECT_EQ(sent.size(), offers + (c.offered ? 1u : 0u)) << c.name;
        if (c.offered) {
            EXPECT_EQ(sent.back().substr(sent.back().find("I:")), "I:packageReward;R:1;E:1;S:1");
            ASSERT_TRUE(run_until("do_video_active_end()", 2)) << c.name;
        }
    }
    PanelDown::ii_video_played = 0;
}

// do_clear is called directly on two hand-made records. The row line case of the timing table
// falls after 0.400 s, so the 1.450 s here come from the same + same cell: the longer wait counts,
// not the sum.
TEST_F(PlayTest, TheFallWaitsForTheLongestCellDelay) {
    PanelGame& p = play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
    screen().clear_records[0][0].of_add_reason(REASON_SAME_SAME);
    screen().clear_records[2][2].of_add_reason(REASON_LINE);
    p.do_clear(ACTION_NORMAL);
    EXPECT_EQ(texts({"+"}), std::vector<std::string>{"+1.450 do_down"});
    EXPECT_TRUE(pass_left_clean());
    EXPECT_TRUE(screen().tool_needings.empty()) << "a same + same piece queues nothing";
}

TEST_F(PlayTest, EggsRefillUnlessTheWindTookThemAndPraiseIsForTheFirstPassOnly) {
    for (const bool wind : {false, true}) {
        PanelGame& p = play({"1 2 1", "2 3 2", "1 0 1", "3 0 3"});
        cell(0, 1).tool = TOOL_EGG;
        screen().clear_records[0][1].of_add_reason(wind ? REASON_WIND : REASON_LINE);
        goals().il_clear_passes = 1;  // a later pass of the move
        // do_clear_symbol fills these lists and do_clear_break_eggs then works through them. An
        // egg hit by a line is listed once and gets a new piece; one taken by the wind is not
        // listed, so its cell stays empty.
        std::vector<CellPoint> eggs, lucks;
        p.do_clear_symbol(eggs, lucks);
        EXPECT_EQ(eggs.size(), wind ? 0u : 1u) << wind;
        p.do_clear_break_eggs(eggs, lucks);
        EXPECT_EQ(cell(0, 1).symbol != SYMBOL_EMPTY, !wind) << wind;
    }
    // Nine pieces in the second pass of a move: no praise.
    PanelGame& p = play({"0 0 0", "0 0 0", "0 0 0", "1 2 1"});
    // Rows 1 to 3 are the three strings of colour 0 above the bottom row. Nine pieces earn praise
    // in a first pass, as the group of 9 shows, so only the pass count set below can hold it back.
    for (int r = 1; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) screen().clear_records[r][c].of_add_reason(REASON_NORMAL);
    }
    goals().il_clear_passes = 1;
    p.do_clear(ACTION_NORMAL);
    EXPECT_EQ(goals().il_move_cleared, 9);
    EXPECT_TRUE(texts({"of_play_msg_rand"}).empty());
}
