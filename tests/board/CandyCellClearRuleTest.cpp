/*
 * Pins how one cell reacts to the reasons gathered against it. do_clear works through the list of
 * a record in order, and do_clear_by_reason applies a single reason; both change the cell in place
 * and return 0 or 1. The tables pair a cell and its reasons with the result and the expected
 * change. Cells are compared through describe, so a change to some other field it lists fails the
 * case too.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <vector>

#include "CellBuilder.h"
#include "board/CandyCell.h"

namespace {

// do_clear takes the reasons in this order, which matters for a cell that ignores one reason and
// reacts to the next, such as an empty bottle hit by a line and then by a normal clear.
CandyCellClear record_of(std::vector<ClearReason> reasons) {
    CandyCellClear record;
    record.reasons = std::move(reasons);
    return record;
}

using Change = std::function<void(CandyCell&)>;

// For cells that must come out exactly as they went in.
void none(CandyCell&) {}
// Empties the symbol alone. Levels, jelly and flags are set by the cases themselves, because what
// else changes depends on the kind of cell.
void emptied(CandyCell& c) { c.symbol = SYMBOL_EMPTY; }
// A removed stone leaves neither type nor level behind. The one case with a stone colour resets
// that itself.
void stone_gone(CandyCell& c) {
    c.symbol = SYMBOL_EMPTY;
    c.stone_type = -1;
    c.stone_level = 0;
}

// result and after are separate facts: a stone that goes from 3 layers to 1 has changed, yet the
// pass gives 0, so 0 must not be read as untouched.
struct ClearCase {
    const char* name;
    CandyCell cell;
    std::vector<ClearReason> reasons;
    int result;
    // The cell after the pass, as a change of the cell before.
    Change after;
};

// The short names keep a case on one line. R1 is what the case names call normal or reason 1.
constexpr ClearReason R1 = REASON_NORMAL;
constexpr ClearReason LINE = REASON_LINE;
constexpr ClearReason BOMB = REASON_BOMB;
// The big bomb needs its own name because cells tell it from BOMB: wind 2 and jelly under an empty
// cell give way to BOMB but not to BIG.
constexpr ClearReason BIG = REASON_BOMB_BIG;

// For an ordinary cell a reason that gives 0 lets the next one act, and one that gives 1 ends the
// pass. A plain stone of 2 hit three times goes 2, 1, 0: the hit that removes it gives 1 and the
// third goes unused. A pie of 3 already gives 1 for its first hit, so two hits leave it at 2. The
// anchor of a big stone does not stop at its first 1: six hits take it from 9 to 5.
TEST(CandyCellDoClear, StoppingRules) {
    // The last layer of a block or a pie goes when two things meet: the cell is armed, which
    // burst() sets up, and the reason is the burst of its own kind. Plain hits leave that layer
    // alone, and an armed mushroom likewise ignores a block's burst. Above the last layer the
    // kinds differ: one burst takes both layers of an armed block of 2, but none of an armed pie
    // of 3.
    const ClearCase cases[] = {
        // A lock takes one reason and ends the pass.
        {"lock 2, three hits", piece(2).lock(2), {R1, R1, R1}, 1, [](CandyCell& c) { c.lock_level = 1; }},
        {"oil 1 then piece stays", piece(2).oil(1), {R1, R1}, 1, [](CandyCell& c) { c.oil_level = 0; }},
        {"lock and oil, lock first", piece(2).lock(1).oil(1), {LINE}, 1, [](CandyCell& c) { c.lock_level = 0; }},

        // Plain, oil and hard stones, fireflies, blocks and mushrooms lose a layer per reason.
        {"plain stone 3, two hits", stone(STONE_PLAIN, 3), {R1, LINE}, 0, [](CandyCell& c) { c.stone_level = 1; }},
        {"plain stone 2, two hits", stone(STONE_PLAIN, 2), {R1, R1, R1}, 1, stone_gone},
        {"oil stone", stone(STONE_OIL, 1), {BOMB}, 1, stone_gone},
        {"hard stone 3, two hits", stone(STONE_HARD, 3), {R1, R1}, 0, [](CandyCell& c) { c.stone_level = 1; }},
        {"firefly 5, three hits", stone(STONE_FIREFLY, 5), {LINE, BOMB, R1}, 0,
         [](CandyCell& c) { c.stone_level = 2; }},
        {"block 6, two hits", stone(STONE_BLOCK_20, 6), {R1, R1}, 0, [](CandyCell& c) { c.stone_level = 4; }},
        {"block 1 armed, burst", stone(STONE_BLOCK_22, 1).burst().stone_color(3), {REASON_BLOCK_BURST}, 1,
         [](CandyCell& c) { stone_gone(c); c.stone_color = -1; }},
        {"block 2 armed, burst takes both", stone(STONE_BLOCK_21, 2).burst(), {REASON_BLOCK_BURST}, 1, stone_gone},
        {"block 1 not armed, burst", stone(STONE_BLOCK_20, 1), {REASON_BLOCK_BURST}, 0, none},
        {"block 1 armed, plain hit", stone(STONE_BLOCK_23, 1).burst(), {R1, REASON_SPECIAL_HIT}, 0, none},
        {"mushroom 2, two hits", stone(STONE_MUSHROOM, 2), {R1, R1}, 0, [](CandyCell& c) { c.stone_level = 1; }},
        {"mushroom 1 armed, burst", stone(STONE_MUSHROOM, 1).burst(), {REASON_MUSHROOM}, 1, stone_gone},
        {"mushroom 1 armed, block burst", stone(STONE_MUSHROOM, 1).burst(), {REASON_BLOCK_BURST}, 0, none},

        // A piece, chocolate, a move stone or a pie loses at most one layer.
        {"piece on jelly", piece(4).jelly(1), {R1, R1}, 1, [](CandyCell& c) { emptied(c); c.jelly = 0; }},
        {"piece on double jelly", piece(4).jelly(2), {R1, R1}, 1, [](CandyCell& c) { emptied(c); c.jelly = 1; }},
        {"chocolate 2", chocolate(2), {R1, LINE}, 1, [](CandyCell& c) { c.chocolate_level = 1; }},
        {"chocolate 1", chocolate(1), {R1}, 1, [](CandyCell& c) { emptied(c); c.chocolate_level = 0; }},
        {"move stone 3", move_stone(MOVE_STONE, 3), {R1, R1}, 1, [](CandyCell& c) { c.move_stone_level = 2; }},
        {"hard move stone 1", move_stone(MOVE_HARD, 1), {BOMB}, 1,
         [](CandyCell& c) { emptied(c); c.move_stone_level = 0; }},
        {"pie 3", stone(STONE_PIE_10, 3), {R1, R1}, 1, [](CandyCell& c) { c.stone_level = 2; }},
        {"pie 3, pie burst", stone(STONE_PIE_11, 3).burst(), {REASON_PIE_BOMB}, 0, none},
        {"pie 1 not armed", stone(STONE_PIE_12, 1), {R1, REASON_PIE_BOMB}, 0, none},
        {"pie 1 armed, burst after a plain hit", stone(STONE_PIE_13, 1).burst(), {R1, REASON_PIE_BOMB}, 1,
         stone_gone},

        // Big stones: the anchor is capped at 4 hits a pass, other cells are untouched.
        {"big anchor 9, six hits", bigstone_anchor(1, 9), {R1, R1, LINE, BOMB, R1, R1}, 1,
         [](CandyCell& c) { c.bigstone_hp = 5; }},
        {"big anchor 2, four hits", bigstone_anchor(6, 2), {R1, R1, R1, R1}, 1,
         [](CandyCell& c) { c.bigstone_hp = 0; }},
        {"big stone cell", bigstone_part(1), {R1, R1, R1}, 0, none},

        // A lotus changes only when touched, one layer per pass.
        {"lotus not touched", stone(STONE_LOTUS, 2), {R1, R1, R1}, 0, none},
        {"lotus touched 2", stone(STONE_LOTUS, 2).touched(), {R1, R1}, 0,
         [](CandyCell& c) { c.stone_level = 1; c.lotus_touched = 0; }},
        {"lotus touched 1", stone(STONE_LOTUS, 1).touched(), {R1, R1}, 1,
         [](CandyCell& c) { stone_gone(c); c.lotus_touched = 0; }},

        // Bottles: only reason 1 fills an empty one, any reason removes a filled one.
        {"empty bottle, line", bottle(2), {LINE}, 0, none},
        {"empty bottle, line then normal", bottle(2), {LINE, R1, R1}, 1,
         [](CandyCell& c) { c.move_stone_level = 1; c.bottle_color = 0; }},
        {"empty bottle keeps its colour", bottle(2, 3), {R1}, 1, [](CandyCell& c) { c.move_stone_level = 1; }},
        {"filled bottle, line", bottle(1, 3), {LINE, LINE}, 1,
         [](CandyCell& c) { emptied(c); c.move_stone_level = 0; }},

        // Activated specials take every reason; a bomb also takes its jelly.
        {"activated piece with lock", special(2, TOOL_LINE_ROW).lock(2).jelly(1).activated(), {R1}, 1,
         [](CandyCell& c) { emptied(c); c.lock_level = 0; c.ib_activated = false; }},
        {"activated bomb on jelly", special(2, TOOL_BOMB).oil(1).jelly(1).activated(), {R1}, 1,
         [](CandyCell& c) { emptied(c); c.oil_level = 0; c.jelly = 0; c.ib_activated = false; }},
        {"activated bomb on double jelly", special(2, TOOL_BOMB).jelly(2).activated(), {R1, R1}, 1,
         [](CandyCell& c) { emptied(c); c.jelly = 0; c.ib_activated = false; }},

        // Wind.
        {"wind 2, line", empty_cell().wind(2), {LINE, LINE}, 1, [](CandyCell& c) { c.wind_state = 1; }},
        {"wind 2, bomb", empty_cell().wind(2), {BOMB}, 1, [](CandyCell& c) { c.wind_state = 1; }},
        {"wind 2, pie burst", empty_cell().wind(2), {REASON_PIE_BOMB}, 1, [](CandyCell& c) { c.wind_state = 1; }},
        {"wind 2, big bomb", empty_cell().wind(2), {BIG}, 0, none},

        // Cells that ignore every reason.
        {"wind 1", piece(1).wind(1), {R1, LINE}, 0, none},
        {"covered", piece(1).covered(), {R1, LINE}, 0, none},
        {"not clearable", piece(1).unclearable(), {R1}, 0, none},
        {"bug", move_stone(MOVE_BUG, 1), {R1, LINE, BOMB}, 0, none},
        {"not playable", piece(1).map(0), {R1}, 0, none},
        {"map 2", piece(1).map(2), {R1}, 0, none},
        {"no reasons", piece(1), {}, 0, none},
        {"reason 0 only", piece(1), {REASON_NONE}, 0, none},

        // Goods.
        {"goods, normal", goods(SYMBOL_GOODS_12), {R1}, 1, emptied},
        {"goods, line", goods(SYMBOL_GOODS_13), {LINE, BOMB}, 0, none},

        // Jelly under an empty cell.
        {"empty jelly, normal", empty_cell().jelly(1), {R1}, 0, [](CandyCell& c) { c.jelly = 0; }},
        {"empty jelly, line", empty_cell().jelly(1), {LINE}, 0, [](CandyCell& c) { c.jelly = 0; }},
        {"empty jelly, bomb", empty_cell().jelly(1), {BOMB}, 0, [](CandyCell& c) { c.jelly = 0; }},
        {"empty jelly, fish", empty_cell().jelly(1), {REASON_FISH}, 0, [](CandyCell& c) { c.jelly = 0; }},
        {"empty jelly, pie burst", empty_cell().jelly(1), {REASON_PIE_BOMB}, 0, [](CandyCell& c) { c.jelly = 0; }},
        {"empty jelly, same", empty_cell().jelly(1), {REASON_SAME}, 0, none},
        {"empty jelly, big bomb", empty_cell().jelly(1), {BIG}, 0, none},
        {"empty jelly, same+same", empty_cell().jelly(1), {REASON_SAME_SAME}, 0, none},

        // Clean-up of an emptied cell.
        {"emptied cell loses its extras", piece(3).color2(2).collect(4).fire_now(), {R1}, 1,
         [](CandyCell& c) { emptied(c); c.color2 = -1; c.collect_type = 0; c.ib_fire_now = false; }},
        {"fired bomb loses its second colour", special(3, TOOL_BOMB).bomb_state(BOMB_FIRED).lock(1).color2(2), {R1},
         1, [](CandyCell& c) { c.lock_level = 0; c.color2 = -1; }},
        {"big fired bomb too", special(3, TOOL_BOMB).bomb_state(BOMB_BIG_FIRED).lock(1).color2(2), {R1}, 1,
         [](CandyCell& c) { c.lock_level = 0; c.color2 = -1; }},
    };
    for (const auto& c : cases) {
        // The tested cell and the expected one start as copies of the same case, so the two differ
        // just by what the pass and after do to them.
        CandyCell cell = c.cell;
        CandyCell expected = c.cell;
        // Fields that after does not name must keep their values. The activated line special loses
        // its piece and both lock layers to one hit but keeps its jelly, while the activated bomb
        // on double jelly loses both layers of it.
        c.after(expected);
        // The result can be 0 although a layer went. A touched lotus of 2 drops to 1 on the first
        // hit, which also uses up the touch, so the second hit finds it untouched and does
        // nothing.
        EXPECT_EQ(cell.do_clear(record_of(c.reasons)), c.result) << c.name;
        // This also checks the clean-up: an emptied piece takes its second colour, collect type
        // and fire-now mark with it. A fired bomb that merely loses a lock layer keeps its symbol
        // but drops its second colour as well.
        EXPECT_EQ(describe(cell), describe(expected)) << c.name;
    }
}

// One reason instead of a list: these cases go straight to do_clear_by_reason, without the pass
// that do_clear wraps round it.
struct HitCase {
    const char* name;
    CandyCell cell;
    ClearReason reason;
    int result;
    Change after;
};

// Wind and a full line skip the layer-by-layer rules for pieces, chocolate and move stones: a
// piece under lock 2 and oil 1 goes in one hit, where a normal hit would take a single lock layer.
// They do not sweep the whole board, though. A plain stone under wind still loses one layer, from
// 2 to 1, and a bottle, goods and jelly under an empty cell stay as they are.
TEST(CandyCellDoClearByReason, WindAndFullLineTakeWholePieces) {
    // The result does not follow from the cell being emptied: chocolate of 2 gives 1, but a move
    // stone of 3 is emptied too and gives 0.
    const HitCase cases[] = {
        {"piece with lock and oil, wind", piece(2).lock(2).oil(1), REASON_WIND, 1,
         [](CandyCell& c) { emptied(c); c.lock_level = 0; c.oil_level = 0; }},
        {"colourless, full line", special(0, TOOL_WHEEL).lock(1), REASON_FULL_LINE, 1,
         [](CandyCell& c) { emptied(c); c.lock_level = 0; }},
        {"chocolate 2, wind", chocolate(2), REASON_WIND, 1,
         [](CandyCell& c) { emptied(c); c.chocolate_level = 0; }},
        {"move stone 3, wind", move_stone(MOVE_STONE, 3), REASON_WIND, 0,
         [](CandyCell& c) { emptied(c); c.move_stone_level = 0; }},
        {"hard move stone, full line", move_stone(MOVE_HARD, 2), REASON_FULL_LINE, 0,
         [](CandyCell& c) { emptied(c); c.move_stone_level = 0; }},
        {"bottle, wind", bottle(2), REASON_WIND, 0, none},
        {"plain stone, wind", stone(STONE_PLAIN, 2), REASON_WIND, 0, [](CandyCell& c) { c.stone_level = 1; }},
        {"goods, wind", goods(SYMBOL_GOODS_12), REASON_WIND, 0, none},
        {"empty jelly, wind", empty_cell().jelly(1), REASON_WIND, 0, none},
    };
    for (const auto& c : cases) {
        CandyCell cell = c.cell;
        CandyCell expected = c.cell;
        c.after(expected);
        EXPECT_EQ(cell.do_clear_by_reason(c.reason), c.result) << c.name;
        EXPECT_EQ(describe(cell), describe(expected)) << c.name;
    }
}

TEST(CandyCellDoClearByReason, EmptyCellJellyReturnsZero) {
    CandyCell cell = empty_cell().jelly(1);
    // The jelly goes although the result is 0, so a caller that has to know about it must look at
    // the jelly itself.
    EXPECT_EQ(cell.do_clear_by_reason(REASON_NORMAL), 0);
    EXPECT_EQ(cell.jelly, 0);
}

// Taking one from INT_MIN would overflow, which is undefined for a signed int. A layer count that
// low is treated like a last layer instead, so one hit removes what is there and gives 1.
TEST(CandyCellDoClearByReason, UnnormalisedLayersDoNotWrap) {
    CandyCell stone_cell = stone(STONE_PLAIN, INT_MIN);
    EXPECT_EQ(stone_cell.do_clear_by_reason(REASON_NORMAL), 1);
    EXPECT_EQ(stone_cell.symbol, SYMBOL_EMPTY);
    CandyCell choc = chocolate(INT_MIN);
    EXPECT_EQ(choc.do_clear_by_reason(REASON_NORMAL), 1);
    CandyCell moving = move_stone(MOVE_STONE, INT_MIN);
    EXPECT_EQ(moving.do_clear_by_reason(REASON_NORMAL), 1);
    CandyCell big = bigstone_anchor(1, INT_MIN);
    EXPECT_EQ(big.do_clear_by_reason(REASON_NORMAL), 1);
    // The hit points end at exactly 0 and do not stay negative or wrap round to a large number.
    EXPECT_EQ(big.bigstone_hp, 0);
    // The lock is dealt with before the oil, so a lock of INT_MIN has to count as no lock for the
    // hit to reach the oil, which then drops by one from INT_MAX.
    CandyCell odd = CellBuilder{}.symbol(57).lock(INT_MIN).oil(INT_MAX);
    EXPECT_EQ(odd.do_clear_by_reason(REASON_NORMAL), 1);
    EXPECT_EQ(odd.oil_level, INT_MAX - 1);
}

}  // namespace
