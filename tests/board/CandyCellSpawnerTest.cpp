/*
 * Checks how a spawner cell decides whether the next new piece is something special and writes it
 * into an output cell. A periodic spawner counts moves and resets its counter when it delivers,
 * while a random one draws by ratio for its kinds A and B. Missing goods can override the random
 * result, limited by which goods are allowed. The caller raises the counter and supplies the
 * output cell, and a result of 0 means the caller gets no special piece.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "CellBuilder.h"
#include "board/CandyCell.h"

namespace {

// The defaults describe a board where both goods may appear and neither is missing, so the
// override stays out of tests that don't ask for it.
struct Flags {
    bool allowed12 = true;
    bool allowed13 = true;
    bool missing12 = false;
    bool missing13 = false;
};

int ask(CandyCell& spawner, CandyCell& out, int colours = 4, int timer = 9, Flags f = {}) {
    return spawner.of_create_by_new_type(colours, timer, f.allowed12, f.allowed13, f.missing12, f.missing13, &out);
}

TEST(CandyCellSpawner, PeriodicEveryThreeMoves) {
    srand(3);
    CandyCell spawner = CellBuilder{}.spawner(NEW_MOVE_STONE, 3, true);
    // The board adds one to the counter per move; a piece is asked after each move.
    const int expected[] = {0, 0, 1, 0, 0, 1, 0};
    for (int move = 0; move < 7; ++move) {
        ++spawner.new_counter;
        CandyCell out;
        EXPECT_EQ(ask(spawner, out), expected[move]) << "move " << move + 1;
        EXPECT_EQ(out.symbol, expected[move] == 1 ? SYMBOL_MOVE_STONE : SYMBOL_EMPTY);
        // After moves 1 to 7 the counter reads 1, 2, 0, 1, 2, 0, 1, as a delivery sets it back to
        // 0.
        EXPECT_EQ(spawner.new_counter, expected[move] == 1 ? 0 : (move + 1) % 3);
    }
    // A second piece in the same move waits for the next period.
    spawner.new_counter = 3;
    CandyCell first;
    CandyCell second;
    EXPECT_EQ(ask(spawner, first), 1);
    // The first request has reset the counter, so the second finds nothing due.
    EXPECT_EQ(ask(spawner, second), 0);
}

TEST(CandyCellSpawner, PeriodicHasNoGoodsOverride) {
    // The counter is still 0 of 3. Goods as kind B with ratio 1 and both goods missing would win
    // on a random spawner, but a periodic one ignores them.
    CandyCell spawner = CellBuilder{}.spawner(NEW_CHOCOLATE, 3, true, NEW_GOODS, 1);
    CandyCell out;
    EXPECT_EQ(ask(spawner, out, 4, 9, {true, true, true, true}), 0);
    EXPECT_EQ(out.symbol, SYMBOL_EMPTY);
}

TEST(CandyCellSpawner, RandomDrawsWithRatioOne) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
        srand(seed);
        // A ratio of 1 hits on each draw, which makes the outcome the same for all seeds.
        CandyCell a_only = CellBuilder{}.spawner(NEW_MOVE_STONE, 1, false);
        CandyCell out;
        EXPECT_EQ(ask(a_only, out), 1);
        EXPECT_EQ(out.symbol, SYMBOL_MOVE_STONE);
        EXPECT_EQ(out.move_stone_level, 1);

        // Both kinds hit here, so the result shows that B takes precedence over A.
        CandyCell b_wins = CellBuilder{}.spawner(NEW_MOVE_STONE, 1, false, NEW_CHOCOLATE, 1);
        CandyCell out_b;
        EXPECT_EQ(ask(b_wins, out_b), 1);
        EXPECT_EQ(out_b.symbol, SYMBOL_CHOCOLATE);
        EXPECT_EQ(out_b.chocolate_level, 1);

        // With A at 10000 the result rests on B alone in practice, and a rare hit of A would lose
        // to B anyway.
        CandyCell b_only = CellBuilder{}.spawner(NEW_MOVE_STONE, 10000, false, NEW_CHOCOLATE, 1);
        CandyCell out_c;
        EXPECT_EQ(ask(b_only, out_c), 1);
        EXPECT_EQ(out_c.symbol, SYMBOL_CHOCOLATE);
    }
}

TEST(CandyCellSpawner, RatioBelowOneDrawsNothing) {
    CandyCell spawner = CellBuilder{}.spawner(NEW_MOVE_STONE, 0, false, NEW_CHOCOLATE, 0);
    srand(7);
    const int first = std::rand();
    srand(7);
    CandyCell out;
    EXPECT_EQ(ask(spawner, out), 0);
    // Seeing the first value of the seed again proves that a ratio of 0 took no random number.
    EXPECT_EQ(std::rand(), first);
}

TEST(CandyCellSpawner, GoodsOverrideWhenGoodsAreMissing) {
    srand(1);
    struct Case {
        const char* name;
        CandyCell spawner;
        Flags flags;
        std::set<int> symbols;  // empty = no special
    } cases[] = {
        {"goods A, missing 12, both allowed", CellBuilder{}.spawner(NEW_GOODS, 10000, false),
         {true, true, true, false}, {12, 13}},
        {"goods A, missing 13, only 13 allowed", CellBuilder{}.spawner(NEW_GOODS, 10000, false),
         {false, true, false, true}, {13}},
        {"goods A, missing, only 12 allowed", CellBuilder{}.spawner(NEW_GOODS, 10000, false),
         {true, false, true, true}, {12}},
        {"goods A, missing, none allowed", CellBuilder{}.spawner(NEW_GOODS, 1, false), {false, false, true, true}, {}},
        {"goods B overrides a drawn A", CellBuilder{}.spawner(NEW_MOVE_STONE, 1, false, NEW_GOODS, 10000),
         {true, false, false, true}, {12}},
        {"nothing missing keeps the draw", CellBuilder{}.spawner(NEW_MOVE_STONE, 1, false, NEW_GOODS, 10000),
         {true, true, false, false}, {SYMBOL_MOVE_STONE}},
        {"goods drawn without missing", CellBuilder{}.spawner(NEW_GOODS, 1, false), {false, true, false, false}, {13}},
        {"no goods kind, missing", CellBuilder{}.spawner(NEW_CHOCOLATE, 1, false), {true, true, true, true},
         {SYMBOL_CHOCOLATE}},
    };
    for (auto& c : cases) {
        for (int round = 0; round < 30; ++round) {
            // Starts each round from an untouched spawner, so no round depends on the one before.
            CandyCell spawner = c.spawner;
            CandyCell out;
            const int result = ask(spawner, out, 4, 9, c.flags);
            if (c.symbols.empty()) {
                EXPECT_EQ(result, 0) << c.name;
                EXPECT_EQ(out.symbol, SYMBOL_EMPTY) << c.name;
            } else {
                EXPECT_EQ(result, 1) << c.name;
                EXPECT_EQ(c.symbols.count(out.symbol), 1u) << c.name << " gave " << out.symbol;
            }
        }
    }
    // With both goods allowed, both kinds come up.
    std::set<int> seen;
    for (int round = 0; round < 40; ++round) {
        CandyCell spawner = CellBuilder{}.spawner(NEW_GOODS, 1, false);
        CandyCell out;
        ask(spawner, out);
        seen.insert(out.symbol);
    }
    EXPECT_EQ(seen, (std::set<int>{12, 13}));
}

TEST(CandyCellSpawner, TimerBombColourWithinTheCount) {
    for (unsigned seed = 1; seed <= 50; ++seed) {
        srand(seed);
        CandyCell spawner = CellBuilder{}.spawner(NEW_TIMER_BOMB, 1, false);
        CandyCell out;
        // Set before the call to show that the spawner writes selected fields and does not reset
        // the whole output cell.
        out.coin_level = 2;
        EXPECT_EQ(ask(spawner, out, 3, 12), 1);
        EXPECT_GE(out.symbol, 0);
        EXPECT_LT(out.symbol, 3);
        EXPECT_EQ(out.tool, TOOL_TIMER_BOMB);
        EXPECT_EQ(out.bomb_timer, 12);
        EXPECT_EQ(out.coin_level, 2) << "fields not named keep their values";
    }
    // A colour count of zero or below still delivers a timer bomb, with colour 0.
    for (int colours : {0, -5}) {
        CandyCell spawner = CellBuilder{}.spawner(NEW_TIMER_BOMB, 1, false);
        CandyCell out;
        EXPECT_EQ(ask(spawner, out, colours, 4), 1);
        EXPECT_EQ(out.symbol, 0);
    }
}

TEST(CandyCellSpawner, NoSpecialCases) {
    CandyCell not_spawner = CellBuilder{}.spawner(NEW_MOVE_STONE, 1, false);
    // All other settings would produce a piece, so the cleared flag alone must prevent it.
    not_spawner.ib_new = false;
    CandyCell plain = CellBuilder{}.spawner(NEW_NONE, 1, false);
    CandyCell unknown = CellBuilder{}.spawner(9, 1, false);
    for (CandyCell* spawner : {&not_spawner, &plain, &unknown}) {
        CandyCell out;
        EXPECT_EQ(ask(*spawner, out), 0);
        EXPECT_EQ(out.symbol, SYMBOL_EMPTY);
    }
}

TEST(CandyCellSpawner, NullOutCellChangesNothing) {
    CandyCell spawner = CellBuilder{}.spawner(NEW_MOVE_STONE, 3, true);
    spawner.new_counter = 3;
    // A piece is due, but there is nowhere to put it. The counter stays at 3, so the delivery is
    // not lost.
    EXPECT_EQ(spawner.of_create_by_new_type(4, 5, true, true, true, true, nullptr), 0);
    EXPECT_EQ(spawner.new_counter, 3);
}

}  // namespace
