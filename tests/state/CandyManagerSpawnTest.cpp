/*
 * Checks how a spawner makes its next piece and when it makes none. of_create_cell_new first tries
 * a scripted code from the queues, chosen by the moves used; without a usable code it turns to the
 * spawner's own rules, where an unmet goods goal can replace the drawn piece.
 * of_create_cell_new_by_data is the scripted step without that fallback, so a refused code shows
 * as null. A level must be running before either gives a piece, and the caller owns the cell it
 * receives.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "LevelStartFixture.h"
#include "board/CandyRadio.h"

namespace {

// A 5 x 5 level whose spawners are (4, 0) plain, (4, 1) making timer bombs every time and
// (4, 2) making goods every time; (4, 3) and (4, 4) are no spawners.
std::string spawn_level(const std::string& extra = "", const std::string& radio = "") {
    // The extra text lands among the level's own settings, the radio text inside the [radio]
    // block, so a test can change goals and ratios separately.
    return small_level(5, 5, 4, "[moves_total]30[moves_total]" + extra + "[radio]" + radio + "[radio]",
                       "[new]\r\n4,0\r\n4,1,2,0,-1,1,false\r\n[new]\r\n");
}

// Takes over the raw pointer so that the cell is freed; null is fine. In a chain such as
// owned(...)->symbol the cell lives until the end of the full expression, long enough to be
// compared.
std::unique_ptr<CandyCell> owned(CandyCell* cell) { return std::unique_ptr<CandyCell>(cell); }

TEST_F(LevelStartTest, NoPieceWithoutARunningLevelOrOffTheSpawners) {
    EXPECT_EQ(manager.of_create_cell_new(4, 0), nullptr);
    EXPECT_EQ(manager.of_create_cell_new_by_data(4, 0), nullptr);
    set_of({spawn_level()});
    ASSERT_EQ(manager.of_start(0), 1);
    // One step past each edge, then the extreme integers, which must be turned away before they
    // are used as indexes.
    for (const auto& [row, col] : std::vector<std::pair<int, int>>{{-1, 0}, {5, 0}, {4, -1}, {4, 5}, {INT_MIN, INT_MAX}}) {
        EXPECT_EQ(manager.of_create_cell_new(row, col), nullptr) << row << "," << col;
        EXPECT_EQ(manager.of_create_cell_new_by_data(row, col), nullptr) << row << "," << col;
    }
    // Not a spawner: nothing, even with scripted pieces queued there.
    manager.screen->new_cell_data[4][3] = {1};
    EXPECT_EQ(manager.of_create_cell_new(4, 3), nullptr);
    // The position is refused before the queue is touched, so the code is still there.
    EXPECT_EQ(manager.screen->new_cell_data[4][3].size(), 1u);
    // The counterpart: the same call on a real spawner gives a piece, so the nulls above come from
    // the position.
    EXPECT_NE(owned(manager.of_create_cell_new(4, 0)), nullptr);
    // Without goals or the main ratio table, nothing either.
    CandyRadio* table = manager.radio;
    manager.radio = nullptr;
    EXPECT_EQ(manager.of_create_cell_new(4, 0), nullptr);
    // Put back so that the manager holds its table again when the fixture is torn down.
    manager.radio = table;
}

// What one code should produce. The defaults describe a piece without special, stone level or
// bomb; when piece is false, only the code matters.
struct CodeCase {
    int code;
    bool piece;
    int symbol = -1;
    int tool = TOOL_NONE;
    // -1 means that the tool colour is not checked, as for goods and stones.
    int tool_color = -1;
    int move_level = 0;
    int move_type = MOVE_STONE;
    int bomb_state = BOMB_NONE;
    int bomb_timer = 0;
};

// GoogleTest finds this by argument lookup and names the code in a failure, where it would
// otherwise print the raw bytes of the struct.
void PrintTo(const CodeCase& c, std::ostream* out) { *out << "code " << c.code; }

// WithParamInterface adds the parameter only. TestWithParam would bring in a second testing::Test
// base beside the one of LevelStartTest.
class SpawnCodeTest : public LevelStartTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(SpawnCodeTest, EachCodeMakesItsPieceOrNone) {
    const CodeCase& c = GetParam();
    set_of({spawn_level()});
    ASSERT_EQ(manager.of_start(0), 1);
    manager.screen->new_cell_data[4][0] = {c.code};
    const auto cell = owned(manager.of_create_cell_new_by_data(4, 0));
    // The code is used up either way.
    EXPECT_TRUE(manager.screen->new_cell_data[4][0].empty());
    if (!c.piece) {
        EXPECT_EQ(cell, nullptr);
        return;
    }
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->symbol, c.symbol);
    EXPECT_EQ(cell->tool, c.tool);
    if (c.tool_color != -1) {
        EXPECT_EQ(cell->tool_color, c.tool_color);
    }
    EXPECT_EQ(cell->move_stone_level, c.move_level);
    if (c.symbol == SYMBOL_MOVE_STONE) {
        EXPECT_EQ(cell->move_stone_type, c.move_type);
    }
    EXPECT_EQ(cell->bomb_state, c.bomb_state);
    EXPECT_EQ(cell->bomb_timer, c.bomb_timer);
    if (c.tool == TOOL_TIMER_BOMB) {
        EXPECT_TRUE(cell->ib_timer_fresh);
    }
    // A bottle from a code starts without a colour.
    if (c.move_type == MOVE_BOTTLE) {
        EXPECT_EQ(cell->bottle_color, -1);
    }
    EXPECT_EQ(cell->map_state, 1);
    EXPECT_FALSE(cell->ib_new);
}

CodeCase none(int code) { return {code, false}; }
// The symbol is passed twice because a coloured piece is expected to carry its own colour as tool
// colour too, even without a special.
CodeCase colour(int code, int symbol, int tool = TOOL_NONE, int bomb_state = BOMB_NONE) {
    return {code, true, symbol, tool, symbol, 0, MOVE_STONE, bomb_state, 0};
}
CodeCase goods(int code) { return {code, true, code}; }
CodeCase stone(int code, int level, int type) { return {code, true, SYMBOL_MOVE_STONE, TOOL_NONE, -1, level, type}; }
// Moves is the count expected on the cell, not the digits of the code: 8250 is listed with 30.
CodeCase timer(int code, int symbol, int moves) {
    return {code, true, symbol, TOOL_TIMER_BOMB, symbol, 0, MOVE_STONE, BOMB_NONE, moves};
}
// The piece itself is colourless, and the colour it aims at sits in tool_color: 9053 gives
// SYMBOL_COLORLESS with tool colour 3.
CodeCase same(int code, int aim) { return {code, true, SYMBOL_COLORLESS, TOOL_SAME, aim}; }

// Codes on both sides of each range pin its limits. 9045 is an armed bomb of colour 5, and 9046 is
// nothing. 1105 is a stone of level 5, yet 1101 is refused, since level 1 has the code 11. 8129 is
// colour 1 with 29 moves and 8907 is colour 5 with 7. 8100 is raised from 0 moves to 1, while 8000
// makes no piece at all.
INSTANTIATE_TEST_SUITE_P(
    Codes, SpawnCodeTest,
    ::testing::Values(
        // Colours and goods.
        colour(0, 0), colour(5, 5), none(6), none(7), none(8), none(9), none(10), goods(12), goods(13),
        none(14), none(-1), none(INT_MIN), none(INT_MAX), none(1000000),
        // Move stones, hard move stones and the empty bottle.
        stone(11, 1, MOVE_STONE), none(1101), stone(1102, 2, MOVE_STONE), stone(1105, 5, MOVE_STONE), none(1106),
        none(1130), stone(1131, 1, MOVE_HARD), stone(1135, 5, MOVE_HARD), none(1136), none(1139),
        stone(1140, 2, MOVE_BOTTLE), none(1141),
        // Specials on a colour, the last digit the colour.
        none(9009), colour(9010, 0, TOOL_LINE_ROW), colour(9015, 5, TOOL_LINE_ROW), none(9016),
        colour(9020, 0, TOOL_LINE_COL), colour(9025, 5, TOOL_LINE_COL), none(9026), none(9030), none(9035),
        colour(9040, 0, TOOL_BOMB, BOMB_ARMED), colour(9045, 5, TOOL_BOMB, BOMB_ARMED), none(9046),
        same(9050, 0), same(9053, 3), same(9055, 5), none(9056), colour(9060, 0, TOOL_FISH),
        colour(9065, 5, TOOL_FISH), none(9066), none(9070), none(9100), colour(9110, 0, TOOL_EGG),
        colour(9115, 5, TOOL_EGG), none(9116), colour(9120, 0, TOOL_LUCK), colour(9125, 5, TOOL_LUCK), none(9126),
        none(9130), none(19010), none(-9010),
        // Timer bombs: the hundreds digit is the colour (6 to 9 give 5), the last two digits the
        // moves, held to 1 and, by the cell's range, to 30.
        none(8000), timer(8001, 0, 1), timer(8100, 1, 1), timer(8129, 1, 29), timer(8230, 2, 30),
        timer(8235, 2, 30), timer(8250, 2, 30), timer(8599, 5, 30), timer(8605, 5, 5), timer(8907, 5, 7),
        timer(8999, 5, 30), none(9000)));

TEST_F(LevelStartTest, TheQueueOfTheMovesUsedWinsAndEmptiesTheEarlierOnes) {
    set_of({spawn_level()});
    ASSERT_EQ(manager.of_start(0), 1);
    CandyScreen& board = *manager.screen;
    auto fill = [&] {
        // Queue i starts with colour i % 6, which tells the queues apart except 0 and 6; for those
        // two the sizes checked below decide. Each case refills them, as the call before has
        // emptied some.
        for (int i = 0; i < 7; ++i) board.of_queues(i)[4][0] = {i % 6, (i + 1) % 6};
    };
    // A queue covers five moves, and the last one all later moves: 29 / 5 gives queue 5, while
    // 1000 is held to 6 and -3 to 0.
    const struct {
        std::int64_t used;
        int queue;
    } cases[] = {{0, 0}, {3, 0}, {4, 0}, {5, 1}, {9, 1}, {12, 2}, {15, 3}, {29, 5}, {30, 6}, {1000, 6}, {-3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE("moves used " + std::to_string(c.used));
        fill();
        manager.il_moves_used = c.used;
        const auto cell = owned(manager.of_create_cell_new(4, 0));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->symbol, c.queue % 6);
        for (int i = 0; i < 7; ++i) {
            // For 12 moves used, queues 0 and 1 are emptied, queue 2 has one of its two codes left
            // and queues 3 to 6 keep both.
            const std::size_t expected = i < c.queue ? 0u : i == c.queue ? 1u : 2u;
            EXPECT_EQ(board.of_queues(i)[4][0].size(), expected) << "queue " << i;
        }
    }
    // An empty later queue falls back on the earlier ones: 12 moves with only the first and
    // the 5-move queues filled takes the 5-move one.
    for (int i = 0; i < 7; ++i) board.of_queues(i)[4][0].clear();
    board.of_queues(0)[4][0] = {1};
    board.of_queues(1)[4][0] = {2, 3};
    manager.il_moves_used = 12;
    EXPECT_EQ(owned(manager.of_create_cell_new(4, 0))->symbol, 2);
    // The code 1 is dropped, not postponed: once the 5-move queue has run out, the next piece
    // comes from the spawner's rules and not from here.
    EXPECT_TRUE(board.of_queues(0)[4][0].empty());
    EXPECT_EQ(owned(manager.of_create_cell_new(4, 0))->symbol, 3);
    // All empty: the spawner's own rules, from the ratio table.
    const auto plain = owned(manager.of_create_cell_new(4, 0));
    ASSERT_NE(plain, nullptr);
    EXPECT_LT(plain->symbol, 4);
    // A code that makes no piece is used up, and the spawner's rules make the piece instead.
    board.of_queues(0)[4][0] = {7, 2};
    manager.il_moves_used = 0;
    const auto instead = owned(manager.of_create_cell_new(4, 0));
    ASSERT_NE(instead, nullptr);
    // A call uses up one code at most: the refused 7 is gone, but the 2 behind it waits for the
    // next call.
    EXPECT_EQ(board.of_queues(0)[4][0], std::vector<int>{2});
}

TEST_F(LevelStartTest, GoodsComeWhileTheirGoalNeedsThem) {
    // A goods piece is forced only while none lies on the board. A ratio of 0 does not stop that,
    // but a negative one does.
    const struct {
        const char* radio;
        const char* name;
        int on_board;
        bool forced;
    } cases[] = {
        {"", "none on the board", 0, true},
        {"[radio_fruit_12]0[radio_fruit_12]", "a ratio of 0", 0, true},
        {"[radio_fruit_12]-1[radio_fruit_12]", "a negative ratio", 0, false},
        {"[radio_tool_1]1[radio_tool_1][radio_coin_1]1[radio_coin_1][radio_move_stone_1]1[radio_move_stone_1]",
         "a drawn special on a coin", 0, true},
        {"", "one on the board", 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        set_of({spawn_level("[target_s12]3[target_s12]", c.radio)});
        ASSERT_EQ(manager.of_start(0), 1);
        // 1 of 3 is collected, so 2 are still needed in each case, and only the board and the
        // ratios decide.
        manager.target->il_real_s12 = 1;
        for (int i = 0; i < c.on_board; ++i) manager.screen->cells[0][i]->symbol = SYMBOL_GOODS_12;
        // The draw is random, so a single one could match by luck. The pieces are freed without
        // being placed, which keeps the count on the board the same for all 20.
        for (int draw = 0; draw < 20; ++draw) {
            const auto cell = owned(manager.of_create_cell_new(4, 0));
            ASSERT_NE(cell, nullptr);
            EXPECT_EQ(cell->symbol == SYMBOL_GOODS_12, c.forced);
            if (c.forced) {
                // A goods piece carries nothing of the piece it was drawn as.
                EXPECT_EQ(cell->tool, TOOL_NONE);
                EXPECT_EQ(cell->bomb_state, BOMB_NONE);
                EXPECT_EQ(cell->lock_level + cell->oil_level + cell->coin_level + cell->move_stone_level, 0);
            }
        }
    }

    // The goal reached, or a board whose spawners make goods themselves: never forced.
    set_of({spawn_level("[target_s12]3[target_s12]")});
    ASSERT_EQ(manager.of_start(0), 1);
    manager.target->il_real_s12 = 3;
    EXPECT_NE(owned(manager.of_create_cell_new(4, 0))->symbol, SYMBOL_GOODS_12);
    manager.target->il_real_s12 = 0;
    // The goal is open again here, so it is this flag alone that holds the forcing back.
    manager.screen->ib_goods_spawner = true;
    EXPECT_NE(owned(manager.of_create_cell_new(4, 0))->symbol, SYMBOL_GOODS_12);

    // Both goods wanted: goods 13 wins.
    set_of({spawn_level("[target_s12]2[target_s12][target_s13]2[target_s13]")});
    ASSERT_EQ(manager.of_start(0), 1);
    EXPECT_EQ(owned(manager.of_create_cell_new(4, 0))->symbol, SYMBOL_GOODS_13);
    // With goods drawn at every piece, the table makes goods 12 only up to what is still needed.
    set_of({spawn_level("[target_s12]2[target_s12]", "[radio_fruit_12]1[radio_fruit_12]")});
    ASSERT_EQ(manager.of_start(0), 1);
    // One goods piece on the board rules out forcing, so the next one can only come from the ratio
    // table: 1 on the board is below the 2 needed.
    manager.screen->cells[0][0]->symbol = SYMBOL_GOODS_12;
    EXPECT_EQ(owned(manager.of_create_cell_new(4, 0))->symbol, SYMBOL_GOODS_12);
    // Now the 2 on the board cover the goal, and the table has to give something else despite its
    // ratio.
    manager.screen->cells[0][1]->symbol = SYMBOL_GOODS_12;
    EXPECT_NE(owned(manager.of_create_cell_new(4, 0))->symbol, SYMBOL_GOODS_12);
}

TEST_F(LevelStartTest, ASpawnerOfTimerBombsUsesTheTablesMovesButAtLeastOne) {
    // Without an entry in the table a bomb gets 20 moves. 0 and -4 are both raised to 1, and the
    // change is logged.
    const struct {
        const char* radio;
        int moves;
        bool logged;
    } cases[] = {
        {"", 20, false},
        {"[bomb_timer_base_number]7[bomb_timer_base_number]", 7, false},
        {"[bomb_timer_base_number]0[bomb_timer_base_number]", 1, true},
        {"[bomb_timer_base_number]-4[bomb_timer_base_number]", 1, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.radio);
        set_of({spawn_level("", c.radio)});
        ASSERT_EQ(manager.of_start(0), 1);
        // Drops what starting the level logged, so the check below sees only lines from making the
        // piece.
        log.clear();
        const auto cell = owned(manager.of_create_cell_new(4, 1));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->tool, TOOL_TIMER_BOMB);
        EXPECT_LT(cell->symbol, 4);
        EXPECT_EQ(cell->bomb_timer, c.moves);
        EXPECT_EQ(log.contains("new timer bomb at row 4, column 1 with"), c.logged);
    }
}

}  // namespace
