// The special-piece action queue: what a cleared cell queues and how the walk works it off.
#include "PlayFixture.h"

namespace {

// Four colours, 0 to 3, each present, with no three equal neighbours in any row or column. Tests
// below lean on this: the fallback colour must be under 4 and must find aims, and cell (3, 3) must
// exist as a corner.
const std::vector<std::string> plain_board = {"1 2 1 2", "2 3 2 3", "1 0 1 0", "3 0 3 1"};

// Keeps queue order, so comparing the result with a list checks both what was queued and in which
// order.
std::vector<int> types(const std::vector<ToolNeeding>& queue) {
    std::vector<int> out;
    for (const ToolNeeding& t : queue) out.push_back(t.type);
    return out;
}

}  // namespace

// Each case hands do_clear_symbol_add_needing a before and after copy of cell (1, 1) directly. The
// board itself is not edited, so only the queueing decision is under test, not the clearing.
TEST_F(PlayTest, WhatAClearedSpecialQueues) {
    const struct {
        const char* name;
        int tool;
        // Decides whether a bomb queues and how large: 0 queues nothing, 1 and 2 a normal bomb, 3
        // and 4 the big one.
        int bomb_state;
        // Some reasons silence the piece: a line cleared by same + same or by a pie burst queues
        // nothing, while one taken by the wind still fires but skips its centre.
        ClearReason reason;
        // A combined piece loses its own action but not the follow-up carried by the clear record.
        // In the last case the bomb is used up, so the single DOING_BOMB comes from
        // DOING_FISH_BOMB.
        bool combined;
        ToolDoingType follow;
        std::vector<int> queued;
    } cases[] = {
        {"row line", TOOL_LINE_ROW, 0, REASON_LINE, false, DOING_NONE, {DOING_LINE_ROW}},
        {"column line", TOOL_LINE_COL, 0, REASON_LINE, false, DOING_NONE, {DOING_LINE_COL}},
        {"bomb 0", TOOL_BOMB, 0, REASON_LINE, false, DOING_NONE, {}},
        {"bomb 1", TOOL_BOMB, 1, REASON_LINE, false, DOING_NONE, {DOING_BOMB}},
        {"bomb 2", TOOL_BOMB, 2, REASON_LINE, false, DOING_NONE, {DOING_BOMB}},
        {"bomb 3", TOOL_BOMB, 3, REASON_LINE, false, DOING_NONE, {DOING_BOMB_BIG}},
        {"bomb 4", TOOL_BOMB, 4, REASON_LINE, false, DOING_NONE, {DOING_BOMB_BIG}},
        {"same", TOOL_SAME, 0, REASON_LINE, false, DOING_NONE, {DOING_SAME}},
        {"fish", TOOL_FISH, 0, REASON_LINE, false, DOING_NONE, {DOING_FISH, DOING_BOMB}},
        {"line under same + same", TOOL_LINE_ROW, 0, REASON_SAME_SAME, false, DOING_NONE, {}},
        {"line under a pie burst", TOOL_LINE_ROW, 0, REASON_PIE_BOMB, false, DOING_NONE, {}},
        {"line taken by the wind", TOOL_LINE_ROW, 0, REASON_WIND, false, DOING_NONE, {DOING_LINE_ROW}},
        {"used up in a combination", TOOL_LINE_ROW, 0, REASON_LINE, true, DOING_NONE, {}},
        {"fish follow-up bomb", TOOL_NONE, 0, REASON_FISH, false, DOING_FISH_BOMB, {DOING_BOMB}},
        {"fish follow-up line", TOOL_NONE, 0, REASON_FISH, false, DOING_FISH_LINE, {DOING_LINE_COL}},
        {"combined with a follow-up", TOOL_BOMB, 1, REASON_FISH, true, DOING_FISH_BOMB, {DOING_BOMB}},
    };
    for (const auto& c : cases) {
        PanelGame& p = play(plain_board);
        CandyCell before = cell(1, 1);
        // The 2 comes back later as the colour of a follow-up and as fish_color, so both are shown
        // to be taken from the cell before the clear.
        before.symbol = c.tool == TOOL_SAME ? SYMBOL_COLORLESS : 2;
        before.tool = c.tool;
        before.bomb_state = c.bomb_state;
        before.ib_combined = c.combined;
        before.tool_color = 1;
        CandyCell after = before;
        after.symbol = SYMBOL_EMPTY;
        after.tool = TOOL_NONE;
        CandyCellClear record;
        record.of_add_reason(c.reason);
        record.fish_follow = c.follow;
        std::srand(1);  // an odd first draw: a column line
        ASSERT_EQ(std::rand() % 2, 1);
        // The check above used up the first draw, so the seed is set again to let the code under
        // test draw the same odd number.
        std::srand(1);
        p.do_clear_symbol_add_needing(before, after, 1, 1, record);
        EXPECT_EQ(types(screen().tool_needings), c.queued) << c.name;
        // The checks below read the first and last entries, which an empty queue does not have.
        if (c.queued.empty()) continue;
        const ToolNeeding& first = screen().tool_needings[0];
        EXPECT_EQ(first.point, (CellPoint{1, 1, 0})) << c.name;
        EXPECT_EQ(first.ib_skip_center, c.reason == REASON_WIND) << c.name;
        // The follow-up is read from the back of the queue and must carry the colour of the
        // cleared cell.
        if (c.follow != DOING_NONE) {
            EXPECT_EQ(screen().tool_needings.back().color, 2) << c.name;
        }
        if (c.tool == TOOL_SAME) {
            EXPECT_EQ(first.same_color, 1);
            // One aim per cell of colour 1 on the board, counted from the live board so the test
            // holds if the layout changes.
            EXPECT_EQ(first.same_aims.size(), static_cast<std::size_t>(screen().of_count_symbol(1)));
        }
        if (c.tool == TOOL_FISH) {
            EXPECT_EQ(first.fish_color, 2);
            EXPECT_EQ(first.fish_points.size(), 1u);
            EXPECT_EQ(first.fish_sprites.size(), 1u) << "the fish waits on the board at once";
        }
    }
}

TEST_F(PlayTest, AClearedSameColourPieceAimsAtAColourInPlay) {
    PanelGame& p = play(plain_board);  // four colours
    CandyCell before = cell(1, 1);
    before.symbol = SYMBOL_COLORLESS;
    before.tool = TOOL_SAME;
    // Colour 5 is not on the board, so it cannot be used as the aim. Whichever replacement is
    // picked must lie in 0 to 3 and have cells to hit.
    before.tool_color = 5;
    CandyCell after = before;
    after.symbol = SYMBOL_EMPTY;
    CandyCellClear record;
    record.of_add_reason(REASON_LINE);
    p.do_clear_symbol_add_needing(before, after, 1, 1, record);
    ASSERT_EQ(screen().tool_needings.size(), 1u);
    const int colour = screen().tool_needings[0].same_color;
    EXPECT_GE(colour, 0);
    EXPECT_LT(colour, 4);
    EXPECT_FALSE(screen().tool_needings[0].same_aims.empty());
}

// Wheel shots go to tool_needings2, apart from the queue used by the other pieces. The payload
// picks the type, an unlisted payload such as 9 falls back to the plain DOING_WHEEL, and a given
// direction is passed on unchanged.
TEST_F(PlayTest, WheelsQueueTheirShotByPayload) {
    const struct {
        int payload;
        int direction;
        ToolDoingType type;
    } cases[] = {{0, 3, DOING_WHEEL}, {1, 1, DOING_WHEEL_LINE}, {2, 2, DOING_WHEEL_SAME}, {3, 4, DOING_WHEEL_WHEEL},
                 {4, 1, DOING_WHEEL_BOMB}, {5, 2, DOING_WHEEL_FISH}, {9, 3, DOING_WHEEL}};
    for (const auto& c : cases) {
        PanelGame& p = play(plain_board);
        CandyCell before = cell(1, 1);
        before.symbol = SYMBOL_COLORLESS;
        before.tool = TOOL_WHEEL;
        before.wheel_payload = c.payload;
        before.wheel_direction = c.direction;
        CandyCell after = before;
        after.symbol = SYMBOL_EMPTY;
        CandyCellClear record;
        record.of_add_reason(REASON_LINE);
        p.do_clear_symbol_add_needing(before, after, 1, 1, record);
        EXPECT_TRUE(screen().tool_needings.empty()) << c.payload;
        ASSERT_EQ(screen().tool_needings2.size(), 1u) << c.payload;
        EXPECT_EQ(screen().tool_needings2[0].type, c.type) << c.payload;
        EXPECT_EQ(screen().tool_needings2[0].wheel_direction, c.direction) << c.payload;
        EXPECT_EQ(texts({"queue_wheel"}).size(), 1u);
    }
    // Without a partner side: a random side and a bomb at the wheel's own cell.
    for (const bool odd : {true, false}) {
        PanelGame& p = play(plain_board);  // 4 x 4: (3, 3) lies in the top three rows and right three columns
        CandyCell before = cell(3, 3);
        before.symbol = SYMBOL_COLORLESS;
        before.tool = TOOL_WHEEL;
        // A direction of -1 stands for no partner side, which makes the queueing code choose one
        // and add a bomb to the ordinary queue.
        before.wheel_direction = -1;
        CandyCell after = before;
        after.symbol = SYMBOL_EMPTY;
        CandyCellClear record;
        record.of_add_reason(REASON_LINE);
        // Searches for a seed whose first draw has the wanted parity, since rand() sequences
        // differ between platforms. Probing consumes that draw, hence the reseeding after the
        // loop.
        unsigned seed = 1;
        for (;; ++seed) {
            std::srand(seed);
            if ((std::rand() % 2 == 1) == odd) break;
        }
        std::srand(seed);
        p.do_clear_symbol_add_needing(before, after, 3, 3, record);
        ASSERT_EQ(screen().tool_needings2.size(), 1u);
        // An odd draw gives side 4 and an even one side 1, so the two rounds cover both outcomes
        // for this corner.
        EXPECT_EQ(screen().tool_needings2[0].wheel_direction, odd ? 4 : 1);
        ASSERT_EQ(types(screen().tool_needings), std::vector<int>{DOING_BOMB});
        EXPECT_EQ(screen().tool_needings[0].color, 0);
    }
}

// During a pass, bombs and lines run, fish wait, and a same entry runs only if nothing else did.
// From {SAME, LINE_ROW, FISH, BOMB} the walk takes the bomb, then the line, and leaves SAME and
// FISH. After a fall, fish run too and SAME stays.
TEST_F(PlayTest, TheWalkGoesLastToFirstAndSkipsByKind) {
    PanelGame& p = play(plain_board);
    const auto queue_of = [](std::vector<ToolDoingType> list) {
        std::vector<ToolNeeding> out;
        for (ToolDoingType t : list) {
            ToolNeeding n(t);
            n.point = CellPoint{0, 0, 0};
            n.same_color = 1;
            out.push_back(n);
        }
        return out;
    };
    const struct {
        const char* name;
        std::vector<ToolDoingType> queue;
        bool after_fall;
        // In these cases 0 means nothing was carried out, 1 an ordinary pass, 2 a walk after a
        // fall and 3 a pass that ran a same entry.
        int result;
        std::vector<std::string> carried;
        std::vector<int> left;
    } cases[] = {
        {"empty", {}, false, 0, {}, {}},
        {"mixed in a pass", {DOING_SAME, DOING_LINE_ROW, DOING_FISH, DOING_BOMB}, false, 1,
         {"tool_needing(4, 0,0, 0)", "tool_needing(1, 0,0, 0)"}, {DOING_SAME, DOING_FISH}},
        {"same and fish in a pass", {DOING_SAME, DOING_FISH}, false, 3, {"tool_needing(8, 0,0, 0)"}, {DOING_FISH}},
        {"only fish in a pass", {DOING_FISH}, false, 0, {}, {DOING_FISH}},
        {"after a fall", {DOING_SAME, DOING_FISH, DOING_LINE_COL}, true, 2,
         {"tool_needing(2, 0,0, 0)", "tool_needing(12, 0,0, 0)"}, {DOING_SAME}},
        {"an unknown type", {static_cast<ToolDoingType>(99)}, false, 1, {"tool_needing(99, 0,0, 0)"}, {}},
    };
    for (const auto& c : cases) {
        // All cases share one game, so the queue is replaced and the trace emptied before each
        // walk.
        screen().tool_needings = queue_of(c.queue);
        plat::Trace::clear();
        EXPECT_EQ(p.do_tool_need_doing(c.after_fall), c.result) << c.name;
        EXPECT_EQ(texts({"tool_needing"}), c.carried) << c.name;
        EXPECT_EQ(types(screen().tool_needings), c.left) << c.name;
        // Removes the clear marks left by this walk so that they cannot affect the next case.
        screen().clear->do_remove_clear_status_all();
    }
}

TEST_F(PlayTest, BombAndLineFiresBothBandsInOnePassAndAStageOneEntryFlips) {
    play({"1 2 1 2", "2 3B 2 3", "1 0- 1 0", "3 0 3 1"});
    tap(1, 1);
    ASSERT_TRUE(run_until("do_clear(4)"));
    // Both halves of the combination appear before the clear and the queue ends empty, so nothing
    // is held over for another pass.
    EXPECT_EQ(texts({"tool_needing"}),
              (std::vector<std::string>{"tool_needing(7, 1,1, 2)", "tool_needing(6, 1,1, 2)"}));
    EXPECT_TRUE(screen().tool_needings.empty());

    PanelGame& p = play(plain_board);
    ToolNeeding rows(DOING_BOMB_LINE_ROWS);
    rows.point = CellPoint{1, 1, 0};
    // A stage 1 entry is not dropped after its turn: it stays queued as the column half at stage
    // 2, ready for the next walk.
    rows.stage = 1;
    screen().tool_needings = {rows};
    EXPECT_EQ(p.do_tool_need_doing(false), 1);
    ASSERT_EQ(screen().tool_needings.size(), 1u);
    EXPECT_EQ(screen().tool_needings[0].type, DOING_BOMB_LINE_COLS);
    EXPECT_EQ(screen().tool_needings[0].stage, 2);
}

TEST_F(PlayTest, TheBoardShakesOnlyTwoSecondsAfterItWasBuilt) {
    // The limit is inclusive: 1.9 seconds gives no shake, exactly 2.0 gives one. Each round starts
    // a new game and sets the clock relative to that game's own last_shake_time.
    for (const double since : {1.9, 2.0}) {
        PanelGame& p = play(plain_board);
        plat::Clock::instance().set_now(p.last_shake_time + since);
        ToolNeeding bomb(DOING_BOMB);
        bomb.point = CellPoint{1, 1, 0};
        screen().tool_needings = {bomb};
        p.do_tool_need_doing(false);
        EXPECT_EQ(texts({"create_shake"}).size(), since >= 2 ? 1u : 0u) << since;
    }
}

TEST_F(PlayTest, AfterAFallAFishCanKeepItsLastTarget) {
    // One jelly cell left: the fish re-aims at it although it aimed there already.
    PanelGame& p = play(plain_board);
    cell(2, 2).jelly = 1;
    goals().il_target_jelly = 1;
    ToolNeeding fish(DOING_FISH);
    fish.point = CellPoint{0, 0, 0};
    // Marks (2, 2) as already aimed at. It is also the sole jelly cell, so ruling out earlier
    // targets would leave the fish without a jelly to hit.
    fish.fish_points = {CellPoint{2, 2, 0}};
    screen().tool_needings = {fish};
    EXPECT_EQ(p.do_tool_need_doing(true), 2);
    EXPECT_EQ(texts({"tool_needing"}), std::vector<std::string>{"tool_needing(12, 0,0, 0)"});
    // The clear record shows where the fish landed: (2, 2) was hit once, with the fish as its only
    // reason.
    EXPECT_EQ(screen().clear_records[2][2].reasons, std::vector<ClearReason>{REASON_FISH});
}
