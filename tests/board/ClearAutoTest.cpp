/*
 * Checks the automatic clearing rules: specials that are due to fire, goods on exits, bursting
 * blocks, the splash of hit pieces onto their neighbours, and the cells offered as a hint. A test
 * draws a board, changes single cells, calls a rule on b->clear and compares the marks or records
 * with what it expects. The splash tests supply the source hits by hand, because no scan has run
 * before them. settle runs whole passes instead, which shows the firing order. Drawings start with
 * the top row while coordinates count from the bottom, so the first string of a four-row board is
 * row 3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CellBuilder.h"
#include "ClearFixture.h"
#include "board/CandyScreen.h"
#include "driver/PassApply.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;

// Automatic passes until the board settles; the marks of each pass.
std::vector<Rows> settle(CandyScreen& b, bool* settled = nullptr) {
    // The callback stores one drawing per reported pass, in firing order. pass_cap bounds the run,
    // so a caller that cares whether the board came to rest passes settled and checks it.
    std::vector<Rows> passes;
    int used = 0;
    const SettleResult r =
        pass_settle(b, used, pass_cap(b), [&](const CandyScreen& s, int) { passes.push_back(marks(s)); });
    if (settled != nullptr) *settled = r.settled;
    return passes;
}

// Three specials are activated together, yet they need three passes: (3,1), then (3,2), then (1,0)
// two rows lower. The final board has lost just those three cells.
TEST(StatusScan, ActivatedSpecialsFireOnePerPassTopLeftFirst) {
    auto b = make({"1 0- 0B", "2 1 2", "0F 2 1", "2 1 2"});
    for (CellPoint p : {CellPoint{3, 1, 0}, CellPoint{3, 2, 0}, CellPoint{1, 0, 0}}) at(*b, p.row, p.col).ib_activated = true;
    bool settled = false;
    EXPECT_EQ(settle(*b, &settled), (std::vector<Rows>{
                                        {". 1 .", ". . .", ". . .", ". . ."},
                                        {". . 1", ". . .", ". . .", ". . ."},
                                        {". . .", ". . .", "1 . .", ". . ."},
                                    }));
    EXPECT_TRUE(settled);
    EXPECT_EQ(pieces(*b), (Rows{"1 . .", "2 1 2", ". 2 1", "2 1 2"}));
}

// ib_finish lifts the limit of one activated special per pass, so the same three fire in a single
// call, which returns the number of marked cells. The record also keeps the special's colour, here
// that of the piece drawn 0- at (3,1).
TEST(StatusScan, FinaleFiresThemAllAtOnceAndRecordsTheKinds) {
    auto b = make({"1 0- 0B", "2 1 2", "0F 2 1", "2 1 2"});
    for (CellPoint p : {CellPoint{3, 1, 0}, CellPoint{3, 2, 0}, CellPoint{1, 0, 0}}) at(*b, p.row, p.col).ib_activated = true;
    b->ib_finish = true;
    EXPECT_EQ(b->clear->do_clear_auto(), 3);
    EXPECT_EQ(marks(*b), (Rows{". 1 1", ". . .", "1 . .", ". . ."}));
    EXPECT_EQ(b->clear_records[3][1].symbols, (std::vector<SymbolKind>{SYMBOL_COLOR_0}));
}

// (3,1) uses up the limit and the other three cells fire through ib_fire_now, giving 1 + 3 = 4.
// (1,0) and (0,0) are not activated, so the flag is enough by itself.
TEST(StatusScan, FireNowIgnoresTheLimit) {
    auto b = make({"1 0- 0B", "2 1 2", "0F 2 1", "*S 1 2"});
    at(*b, 3, 1).ib_activated = true;
    // Activated too, but the one-per-pass limit is used up: it fires because it is fire-now.
    at(*b, 3, 2).ib_activated = true;
    at(*b, 3, 2).ib_fire_now = true;
    at(*b, 1, 0).ib_fire_now = true;
    at(*b, 0, 0).ib_fire_now = true;
    EXPECT_EQ(b->clear->do_clear_auto(), 4);
    EXPECT_EQ(marks(*b), (Rows{". 1 1", ". . .", "1 . .", "1 . ."}));
    // Fire-now hits record no kind.
    EXPECT_TRUE(b->clear_records[1][0].symbols.empty());
}

// An unclearable special is passed over without using the limit: (3,1) comes first in the scan,
// yet (1,0) fires in the same call.
TEST(StatusScan, UnclearableSpecialsWait) {
    auto b = make({"1 0- 0B", "2 1 2", "0F 2 1", "2 1 2"});
    at(*b, 3, 1).ib_activated = true;
    at(*b, 3, 1).ib_clearable = false;
    at(*b, 1, 0).ib_activated = true;
    EXPECT_EQ(b->clear->do_clear_auto(), 1);
    EXPECT_EQ(marks(*b), (Rows{". . .", ". . .", "1 . .", ". . ."}));
}

// Exits are listed as row,col. The goods on (0,1), (1,0) and (3,2) are marked, while those at
// (3,0) and (1,2) stay because their cells are not exits.
TEST(StatusScan, GoodsLeaveOnlyFromExits) {
    auto b = make({"x 1 y", "2 1 2", "y 2 x", "2 x 2"}, {{"exit", "0,1\n1,0\n3,2"}});
    // This does not keep the goods from being marked, but the piece survives pass_apply: y is
    // still at (1,0) afterwards, while the goods on the other two exits are gone.
    at(*b, 1, 0).ib_clearable = false;
    EXPECT_EQ(b->clear->do_clear_auto(), 3);
    EXPECT_EQ(marks(*b), (Rows{". . 1", ". . .", "1 . .", ". 1 ."}));
    pass_apply(*b);
    EXPECT_EQ(pieces(*b), (Rows{"x 1 .", "2 1 2", "y 2 x", "2 . 2"}));
}

// A 4 x 3 board with a coloured block on (1,0)..(2,1); each part at the given layers:
// anchor, above, above-right, right.
std::unique_ptr<CandyScreen> block_board(int anchor, int above, int diagonal, int right) {
    // The lone K at (1,0) yields a block on four cells, replacing the zeros drawn above and beside
    // it. Setting the layers one by one lets a test hold back a single part.
    auto b = make({"1 2 1", "0 0 2", "K 0 1", "2 1 2"});
    at(*b, 1, 0).stone_level = anchor;
    at(*b, 2, 0).stone_level = above;
    at(*b, 2, 1).stone_level = diagonal;
    at(*b, 1, 1).stone_level = right;
    return b;
}

TEST(StatusScan, BlockBurstsWhenAllFourPartsAreAtTheirLastLayer) {
    auto b = block_board(1, 1, 1, 1);
    EXPECT_EQ(pieces(*b), (Rows{"1 2 1", "K1 K1 2", "K1 K1 1", "2 1 2"}));
    // The four parts are counted separately, so one block returns 4. The scan sets ib_burst_ready
    // on them before pass_apply removes the pieces.
    EXPECT_EQ(b->clear->do_clear_auto(), 4);
    EXPECT_EQ(marks(*b), (Rows{". . .", "C C .", "C C .", ". . ."}));
    for (CellPoint p : {CellPoint{1, 0, 0}, CellPoint{2, 0, 0}, CellPoint{2, 1, 0}, CellPoint{1, 1, 0}}) {
        EXPECT_TRUE(at(*b, p.row, p.col).ib_burst_ready);
    }
    pass_apply(*b);
    EXPECT_EQ(pieces(*b), (Rows{"1 2 1", ". . 2", ". . 1", "2 1 2"}));

    // One part at two layers holds back the whole block. The digits follow block_board's
    // parameters, so 1121 puts the second layer on (2,1).
    for (auto* layers : {"2111", "1211", "1121", "1112"}) {
        auto held = block_board(layers[0] - '0', layers[1] - '0', layers[2] - '0', layers[3] - '0');
        EXPECT_EQ(held->clear->do_clear_auto(), 0) << layers;
    }
}

TEST(StatusScan, WhatCannotClearIsNotMarkedAndSettles) {
    // A covering beside the anchor at layer 1 is not a block part.
    auto b = block_board(1, 1, 1, 1);
    at(*b, 1, 1).stone_type = STONE_COVERING;
    bool settled = false;
    EXPECT_TRUE(settle(*b, &settled).empty());
    EXPECT_TRUE(settled);

    // A block part held by the wind: no burst until it is released.
    b = block_board(1, 1, 1, 1);
    at(*b, 2, 1).wind_state = 1;
    EXPECT_TRUE(settle(*b, &settled).empty());
    EXPECT_TRUE(settled);
    at(*b, 2, 1).wind_state = 0;
    EXPECT_EQ(settle(*b).size(), 1u);
    EXPECT_EQ(pieces(*b), (Rows{"1 2 1", ". . 2", ". . 1", "2 1 2"}));

    // A held activated special neither fires nor takes the one-per-pass limit.
    b = make({"1 0- 0B", "2 1 2", "0F 2 1", "2 1 2"});
    at(*b, 3, 1).ib_activated = true;
    at(*b, 3, 1).wind_state = 1;
    at(*b, 1, 0).ib_activated = true;
    // Goods on an exit under a wind hold stay too.
    at(*b, 0, 1) = goods(SYMBOL_GOODS_12);
    at(*b, 0, 1).ib_exit = true;
    at(*b, 0, 1).wind_state = 1;
    EXPECT_EQ(settle(*b, &settled), (std::vector<Rows>{{". . .", ". . .", "1 . .", ". . ."}}));
    EXPECT_TRUE(settled);
    // With both holds gone, one pass marks the special at (3,1) and the goods at (0,1) together:
    // goods on exits do not count against the limit for activated specials.
    at(*b, 3, 1).wind_state = 0;
    at(*b, 0, 1).wind_state = 0;
    EXPECT_EQ(settle(*b), (std::vector<Rows>{{". 1 .", ". . .", ". . .", ". 1 ."}}));
}

TEST(StatusScan, CellsThatRefuseHitsAreNotMarked) {
    // A special left on a gap and one under a covering: their cells take no hit.
    auto b = make({"1 0- 0B", "2 1 2", "0F 2 #", "2 1 2"});
    // (3,1) is scanned before (3,2), so (3,2) firing in the first recorded pass also shows that a
    // refused hit does not use up the limit.
    at(*b, 3, 1).ib_activated = true;
    at(*b, 3, 1).ib_covered = 1;
    at(*b, 1, 2) = special(0, TOOL_LINE_ROW).map(0).activated();
    at(*b, 3, 2).ib_activated = true;
    bool settled = false;
    EXPECT_EQ(settle(*b, &settled), (std::vector<Rows>{{". . 1", ". . .", ". . .", ". . ."}}));
    EXPECT_TRUE(settled);
    // A coloured block with a part on a gap does not burst.
    b = block_board(1, 1, 1, 1);
    at(*b, 2, 1).map_state = 0;
    EXPECT_EQ(b->clear->do_clear_auto(), 0);
}

TEST(StatusScan, ResetsTheSpecialsToCreate) {
    auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
    // The scan sets combine_tool back to 0 even when there is nothing to mark, but leaves
    // combine_point as it was, so a point alone does not mean that a special is due there.
    b->combine_tool[1][1] = TOOL_BOMB;
    b->combine_point[1][1] = CellPoint{1, 1, 0};
    EXPECT_EQ(b->clear->do_clear_auto(), 0);
    EXPECT_EQ(b->combine_tool[1][1], 0);
    EXPECT_EQ(b->combine_point[1][1], (CellPoint{1, 1, 0}));
}

// ---- Splash.

struct SplashCase {
    const char* name;
    // The source piece at (1,1) and its record.
    CandyCell source;
    // Hits in the order they arrive. A lock or oil on the source takes the first, so with lock(1)
    // and {n, n} the second one reaches the piece and splashes the stone.
    std::vector<ClearReason> reasons;
    std::vector<SymbolKind> symbols;
    // The neighbour above it, at (2,1).
    CandyCell neighbour;
    // Empty when the neighbour must stay unhit. A block part gets REASON_SPECIAL_HIT where the
    // other kinds that are hit get REASON_NORMAL.
    std::vector<ClearReason> expected;
};

// The reason that reached the source decides what it can splash: a normal hit reaches stones,
// chocolate and oil, a line reaches chocolate and oil but not stones, and a fish hit does not even
// reach chocolate. Layers and colour then narrow it: a hard stone is hit at 1 layer and not at 2,
// a red stone by a red piece and not by a blue one.
TEST(Splash, SourceReasonAgainstNeighbourKind) {
    const std::vector<ClearReason> none;
    const std::vector<ClearReason> one = {REASON_NORMAL};
    const std::vector<SymbolKind> red = {SYMBOL_COLOR_0};
    const auto n = REASON_NORMAL;
    const SplashCase cases[] = {
        // Reason 1 on the piece reaches every kind.
        {"1: plain stone", piece(0), {n}, red, stone(STONE_PLAIN, 2), one},
        {"1: red stone, red piece", piece(0), {n}, red, stone(STONE_PLAIN, 2).stone_color(0), one},
        {"1: red stone, blue piece", piece(1), {n}, {SYMBOL_COLOR_1}, stone(STONE_PLAIN, 2).stone_color(0), none},
        {"1: stone without layers", piece(0), {n}, red, stone(STONE_PLAIN, 0), none},
        {"1: hard stone, two layers", piece(0), {n}, red, stone(STONE_HARD, 2), none},
        {"1: hard stone, last layer", piece(0), {n}, red, stone(STONE_HARD, 1), one},
        {"1: block part", piece(0), {n}, red, stone(STONE_BLOCK_22, 3), {REASON_SPECIAL_HIT}},
        {"1: oil stone", piece(0), {n}, red, stone(STONE_OIL, 1), one},
        {"1: pie", piece(0), {n}, red, stone(STONE_PIE_12, 3), one},
        {"1: firefly", piece(0), {n}, red, stone(STONE_FIREFLY, 5), one},
        {"1: mushroom", piece(0), {n}, red, stone(STONE_MUSHROOM, 2), one},
        {"1: lotus", piece(0), {n}, red, stone(STONE_LOTUS, 2), one},
        {"1: covering", piece(0), {n}, red, stone(STONE_COVERING, 1), one},
        {"1: move stone", piece(0), {n}, red, move_stone(MOVE_STONE, 2), one},
        {"1: bug", piece(0), {n}, red, move_stone(MOVE_BUG, 1), none},
        {"1: hard move stone", piece(0), {n}, red, move_stone(MOVE_HARD, 2), none},
        {"1: empty bottle", piece(0), {n}, red, bottle(2), one},
        {"1: empty bottle, special source", special(0, TOOL_BOMB), {n}, red, bottle(2), none},
        {"1: full red bottle, red piece", piece(0), {n}, red, bottle(1, 0), one},
        {"1: full red bottle, blue piece", piece(1), {n}, {SYMBOL_COLOR_1}, bottle(1, 0), none},
        {"1: chocolate", piece(0), {n}, red, chocolate(1), one},
        {"1: chocolate without layers", piece(0), {n}, red, chocolate(0), none},
        {"1: oil", piece(0), {n}, red, piece(2).oil(1), one},
        {"1: plain piece", piece(0), {n}, red, piece(2), none},
        {"1: lock", piece(0), {n}, red, piece(2).lock(1), none},
        {"1: goods", piece(0), {n}, red, goods(SYMBOL_GOODS_12), none},
        {"1: chocolate not playable", piece(0), {n}, red, chocolate(1).map(0), none},
        // A line, a bomb or a same-colour aim on the piece.
        {"3: stone", piece(0), {REASON_LINE}, {}, stone(STONE_PLAIN, 2), none},
        {"3: move stone", piece(0), {REASON_LINE}, {}, move_stone(MOVE_STONE, 2), none},
        {"3: chocolate", piece(0), {REASON_LINE}, {}, chocolate(2), one},
        {"3: oil", piece(0), {REASON_LINE}, {}, piece(2).oil(2), one},
        {"4: chocolate", piece(0), {REASON_BOMB}, {}, chocolate(2), one},
        {"4: stone", piece(0), {REASON_BOMB}, {}, stone(STONE_PLAIN, 2), none},
        {"7: red stone, aim red", piece(0), {REASON_SAME}, red, stone(STONE_PLAIN, 2).stone_color(0), one},
        {"7: move stone", piece(0), {REASON_SAME}, red, move_stone(MOVE_STONE, 1), one},
        {"7: chocolate", piece(0), {REASON_SAME}, red, chocolate(1), one},
        // Hits that splash nothing.
        {"10: chocolate", piece(0), {REASON_FISH}, {}, chocolate(1), none},
        {"6: chocolate", piece(0), {REASON_BOMB_BIG}, {}, chocolate(1), none},
        {"12: stone", piece(0), {REASON_BLOCK_BURST}, {}, stone(STONE_PLAIN, 1), none},
        // A lock takes the first hit; its reason B still splashes chocolate and oil.
        {"lock, B 1: chocolate", piece(0).lock(1), {n}, red, chocolate(1), one},
        {"lock, B 1: oil", piece(0).lock(1), {n}, red, piece(2).oil(1), one},
        {"lock, B 1: stone", piece(0).lock(1), {n}, red, stone(STONE_PLAIN, 1), none},
        {"lock, B 4: chocolate", piece(0).lock(1), {REASON_BOMB}, {}, chocolate(1), one},
        {"lock, B 3: chocolate", piece(0).lock(1), {REASON_LINE}, {}, chocolate(1), none},
        {"lock, A 1: stone", piece(0).lock(1), {n, n}, {SYMBOL_COLOR_0, SYMBOL_COLOR_0}, stone(STONE_PLAIN, 1), one},
        {"oil takes the first hit", piece(0).oil(1), {n}, red, chocolate(1), none},
        {"oil, A 1: stone", piece(0).oil(1), {REASON_LINE, n}, {SYMBOL_EMPTY, SYMBOL_COLOR_0}, stone(STONE_PLAIN, 1), one},
        // Sources that do not splash.
        {"held source", piece(0).wind(2), {n}, red, chocolate(1), none},
        {"source not playable", piece(0).map(0), {n}, red, chocolate(1), none},
        {"stone source", stone(STONE_PLAIN, 1), {n}, red, chocolate(1), none},
    };
    for (const auto& c : cases) {
        auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
        at(*b, 1, 1) = c.source;
        at(*b, 2, 1) = c.neighbour;
        b->clear_records[1][1].reasons = c.reasons;
        b->clear_records[1][1].symbols = c.symbols;
        // The result is 1 even in cases that splash nothing, so it does not tell whether a
        // neighbour was hit; the record does.
        EXPECT_EQ(b->clear->do_exp_around(), 1);
        EXPECT_EQ(b->clear_records[2][1].reasons, c.expected) << c.name;
        // The other neighbours are plain pieces.
        EXPECT_EQ(b->of_count_clearing(), 1 + (c.expected.empty() ? 0 : 1)) << c.name;
    }
}

// The bottle ends with the last kind reached by a forward scan: {3, 1} leaves 1. SYMBOL_EMPTY
// matches the empty bottle and ends the scan, so {2, empty, 3} leaves 2 and {empty, 3} leaves -1.
TEST(Splash, EmptyBottleTakesColourK) {
    const struct {
        std::vector<SymbolKind> symbols;
        int colour;
    } cases[] = {
        {{SYMBOL_COLOR_2}, 2},
        {{SYMBOL_COLOR_3, SYMBOL_COLOR_1}, 1},
        // Scanning stops at the first kind equal to the bottle's colour, here -1.
        {{SYMBOL_COLOR_2, SYMBOL_EMPTY, SYMBOL_COLOR_3}, 2},
        {{SYMBOL_EMPTY, SYMBOL_COLOR_3}, -1},
        {{}, -1},
    };
    for (const auto& c : cases) {
        auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
        at(*b, 2, 1) = bottle(2);
        std::vector<ClearReason> reasons(c.symbols.size(), REASON_NORMAL);
        // Without this, the case that has no kinds would leave an empty record at (1,1), with no
        // hit to splash from.
        if (reasons.empty()) reasons.push_back(REASON_NORMAL);
        b->clear_records[1][1].reasons = reasons;
        b->clear_records[1][1].symbols = c.symbols;
        // One lock fewer than hits lets the last hit reach the piece itself: three hits go with
        // lock level 2.
        at(*b, 1, 1).lock_level = static_cast<int>(reasons.size()) - 1;
        b->clear->do_exp_around();
        EXPECT_EQ(at(*b, 2, 1).bottle_color, c.colour) << c.symbols.size();
    }
    // A bottle with a colour keeps it.
    auto b = make({"1 2 1", "2 1 2", "1 2 1", "2 1 2"});
    at(*b, 2, 1) = bottle(2, 4);
    // Colour 1 is not the bottle's colour 4, yet the bottle is hit. It has 2 layers; the filled
    // bottle in the table above, with 1 layer, refuses another colour.
    b->clear_records[1][1].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_1);
    b->clear->do_exp_around();
    EXPECT_EQ(at(*b, 2, 1).bottle_color, 4);
    EXPECT_EQ(b->clear_records[2][1].reasons, (std::vector<ClearReason>{REASON_NORMAL}));
}

TEST(Splash, OilOnceBesideTwoClearedPieces) {
    auto b = make({"1 2 1", "0 2 0", "1 2 1", "2 1 2"}, {{"oil", "000\n010\n000\n000"}});
    // The oil lies on (2,1), between these two sources. Both splash it, yet a single reason is
    // recorded.
    b->clear_records[2][0].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    b->clear_records[2][2].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    b->clear->do_exp_around();
    EXPECT_EQ(b->clear_records[2][1].reasons, (std::vector<ClearReason>{REASON_NORMAL}));
    // Chocolate is hit once by each.
    auto c = make({"1 2 1", "0 C 0", "1 2 1", "2 1 2"});
    c->clear_records[2][0].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    c->clear_records[2][2].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    c->clear->do_exp_around();
    EXPECT_EQ(c->clear_records[2][1].reasons, (std::vector<ClearReason>{REASON_NORMAL, REASON_NORMAL}));
}

// The neighbour takes the source's delay when it has none or a longer one: 0 and 0.5 both become
// 0.3, while 0.1 stays. A source without a delay leaves 0.5 alone instead of pulling it to 0, and
// 0.00005 is small enough to count as no delay.
TEST(Splash, NeighboursTakeTheSourceDelay) {
    const struct {
        float source;
        float neighbour;
        float expected;
    } cases[] = {{0.3f, 0.0f, 0.3f}, {0.3f, 0.5f, 0.3f}, {0.3f, 0.1f, 0.1f}, {0.0f, 0.5f, 0.5f}, {0.00005f, 0.0f, 0.0f}};
    for (const auto& c : cases) {
        auto b = make({"1 2 1", "2 C 2", "1 0 1", "2 1 2"});
        b->clear_records[1][1].of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
        b->clear_records[1][1].effect_delay = c.source;
        b->clear_records[2][1].effect_delay = c.neighbour;
        b->clear->do_exp_around();
        EXPECT_FLOAT_EQ(b->clear_records[2][1].effect_delay, c.expected) << c.source << " " << c.neighbour;
    }
}

TEST(Splash, SingleNeighbourRulesAndTheCake) {
    auto b = make({"1 2 1", "j C b", "w 0 1", "2 s 2"});
    CandyCellClear source;
    source.of_add_reason(REASON_NORMAL, SYMBOL_COLOR_0);
    // The position passed in is the source's, and the marks fall on its neighbours: the stone
    // below at (0,1) and the chocolate above at (2,1). The oil call returns 1 although it marks
    // nothing, so the result is not a count of hits.
    EXPECT_EQ(b->clear->do_exp_around_stone(1, 1, source), 1);
    EXPECT_EQ(b->clear->do_exp_around_chocolate(1, 1, source), 1);
    EXPECT_EQ(b->clear->do_exp_around_oil(1, 1, source), 1);
    EXPECT_EQ(marks(*b), (Rows{". . .", ". 1 .", ". . .", ". 1 ."}));
    // The w at (1,0) is directly beside the source. The j and b in row 2 touch it at corners only,
    // so they stay unmarked until the cake splash from (2,1).
    EXPECT_EQ(b->clear->do_exp_around_move_stone(1, 1, source), 1);
    EXPECT_EQ(marks(*b), (Rows{". . .", ". 1 .", "1 . .", ". 1 ."}));
    // The cake splash takes any moving obstacle, the bug included.
    EXPECT_EQ(b->clear->do_exp_around_cake(2, 1, source), 1);
    EXPECT_EQ(marks(*b), (Rows{". . .", "1 1 1", "1 . .", ". 1 ."}));
    // Off the board the results differ: the moving-obstacle rule returns 0, the stone and cake
    // rules return 1. Rows run from 0 to 3 here, so row 4 is just past the top.
    EXPECT_EQ(b->clear->do_exp_around_move_stone(-1, 1, source), 0);
    EXPECT_EQ(b->clear->do_exp_around_stone(9, 9, source), 1);
    EXPECT_EQ(b->clear->do_exp_around_cake(4, 0, source), 1);
}

// ---- Hint points.

TEST(HintPoints, TutorialAndBoosterPoints) {
    auto b = make({"1 2 1", "2 0 0", "1 2 1", "2 1 2"});
    // Points come from the first source that has some: the running tutorial, then the taught
    // booster, then the board. The checks empty one source after another to walk down that order.
    b->ib_help = true;
    b->help_points = {{1, 1, 0}, {0, 0, 0}};
    EXPECT_EQ(b->clear->of_get_help_points(), b->help_points);
    // A single point comes back twice, so the caller gets a pair even for one cell.
    b->help_points = {{1, 2, 0}};
    EXPECT_EQ(b->clear->of_get_help_points(), (std::vector<CellPoint>{{1, 2, 0}, {1, 2, 0}}));

    // A tutorial without points leaves it to the taught booster, then to the board.
    b->help_points.clear();
    b->str_helping_magic = "magic_hammer";
    b->helping_magic_points = {{3, 0, 0}, {3, 1, 0}, {3, 2, 0}};
    EXPECT_EQ(b->clear->of_get_help_points(), b->helping_magic_points);
    b->helping_magic_points = {{3, 2, 0}};
    EXPECT_EQ(b->clear->of_get_help_points(), (std::vector<CellPoint>{{3, 2, 0}, {3, 2, 0}}));
    b->helping_magic_points.clear();
    EXPECT_EQ(b->clear->of_get_help_points(), (std::vector<CellPoint>{{2, 1, 0}, {2, 2, 0}}));

    // Tutorial points count only while the tutorial runs.
    b->str_helping_magic.clear();
    b->ib_help = false;
    b->help_points = {{0, 0, 0}, {0, 1, 0}};
    EXPECT_EQ(b->clear->of_get_help_points(), (std::vector<CellPoint>{{2, 1, 0}, {2, 2, 0}}));
}

TEST(HintPoints, FirstTappableCellOfTheBoard) {
    const struct {
        // The search starts at the bottom, so a special at (0,1) wins over the pair in row 2. When
        // a group is found first, the special beside it is left out: 0 0 0B gives (0,0) and (0,1).
        const char* name;
        Rows rows;
        std::vector<CellPoint> expected;
    } cases[] = {
        {"a lone special comes twice", {"1 2 1", "2 0 0", "1 2 1", "2 0B 2"}, {{0, 1, 0}, {0, 1, 0}}},
        {"a group before the special", {"1 2 1", "2 1 2", "1 2 1", "0 0 0B"}, {{0, 0, 0}, {0, 1, 0}}},
        {"the group in flood-fill order", {"1 2 1", "2 0 2", "1 1 2", "1 1 2"}, {{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}}},
        {"nothing to tap", {"1 2 1", "2 1 2", "1 2 1", "2 1 2"}, {}},
        {"nothing but obstacles", {"s C j", "x . #", "y w b", "s s s"}, {}},
    };
    for (const auto& c : cases) {
        const auto b = make(c.rows);
        EXPECT_EQ(b->clear->of_get_help_points(), c.expected) << c.name;
    }

    // Cells that fail can_click start nothing, though they count in a group started elsewhere.
    auto b = make({"1 2 1", "2 1 2", "1 2 1", "0 0 0B"}, {{"lock", "000\n000\n000\n100"}, {"oil", "000\n000\n000\n001"}});
    // (0,0) is locked and the special at (0,2) is oiled, so the search starts at (0,1). The locked
    // cell still joins that group and comes second.
    EXPECT_EQ(b->clear->of_get_help_points(), (std::vector<CellPoint>{{0, 1, 0}, {0, 0, 0}}));
    // Now both 0 pieces are locked, so the pair has no cell to start from and gives no hint.
    b = make({"1 2 1", "2 1 2", "1 2 1", "0 0 0B"}, {{"lock", "000\n000\n000\n110"}, {"oil", "000\n000\n000\n001"}});
    EXPECT_TRUE(b->clear->of_get_help_points().empty());
}

}  // namespace
