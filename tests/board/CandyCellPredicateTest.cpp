/*
 * Checks the questions a cell answers about itself and the changes it makes to itself, mostly with
 * tables of built cells. The matrix test runs every listed predicate on every row, so a row names
 * just the predicates that hold and the rest are required to be false. Later tables cover falling
 * between two cells, colours and tools, and clear reasons behind lock and oil. The last tests call
 * the changing methods on copies and compare text descriptions, so that a refused change must
 * leave the described state as it was.
 */
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "board/CandyCell.h"

namespace {

using Predicate = bool (CandyCell::*)() const;

// Ties a short word to a member function. The word is what the rows below use to say that the
// predicate holds.
struct Named {
    const char* name;
    Predicate test;
};

// A new predicate added here is expected to be false for every row until its word is added to the
// rows where it holds. Words must contain no spaces, because the row text is split on whitespace.
const Named predicates[] = {
    {"move", &CandyCell::can_move},
    {"move_nb", &CandyCell::can_move_except_bar},
    {"click", &CandyCell::can_click},
    {"static", &CandyCell::is_static_to_down},
    {"samesame", &CandyCell::can_clear_by_same_same},
    {"tool", &CandyCell::can_create_tool},
    {"symtool", &CandyCell::can_create_symbol_or_tool},
    {"space", &CandyCell::is_space},
    {"goods", &CandyCell::is_goods},
    {"pie", &CandyCell::is_stone_10_13},
    {"block", &CandyCell::is_stone_20_23},
    {"firefly", &CandyCell::is_firefly},
    {"mushroom", &CandyCell::is_mushroom},
    {"lotus", &CandyCell::is_lotus},
    {"big", &CandyCell::is_bigstone},
    {"ghost", &CandyCell::is_ghost},
    {"bottle", &CandyCell::is_bottle},
};

// Repeated words collapse in the set, and empty text gives an empty set, meaning that no predicate
// holds.
std::set<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::set<std::string> out;
    // The extraction skips whitespace and ends the loop when no word is left.
    for (std::string w; in >> w;) out.insert(w);
    return out;
}

struct PredicateCase {
    const char* name;
    CandyCell cell;
    // The predicates that hold; every other one is false.
    const char* holds;
};

TEST(CandyCellPredicates, Matrix) {
    // A plain piece holds six of the predicates; the others must answer false for it.
    const char* piece_ok = "move move_nb click samesame tool symtool";
    // Compared with a plain piece, a special loses tool and symtool, so no new tool can be created
    // on it. The timer bomb and egg rows use the plain list instead: they still count as ground
    // for a tool.
    const char* special_ok = "move move_nb click samesame";
    // Some rows differ by one detail on purpose. Pie cells lack samesame while block cells have
    // it, and a big stone at 0 layers is no longer big. Four walls remove move but leave move_nb,
    // and a single wall below is enough to add static while the piece can still move.
    const PredicateCase cases[] = {
        {"plain piece", piece(2), piece_ok},
        {"row line", special(2, TOOL_LINE_ROW), special_ok},
        {"column line", special(2, TOOL_LINE_COL), special_ok},
        {"tool 3", special(2, TOOL_3), special_ok},
        {"bomb", special(2, TOOL_BOMB), special_ok},
        {"same-colour", special(2, TOOL_SAME), "move move_nb click samesame"},
        {"fish", special(2, TOOL_FISH), special_ok},
        {"wheel", special(2, TOOL_WHEEL), "move move_nb click samesame"},
        {"timer bomb", special(2, TOOL_TIMER_BOMB), piece_ok},
        {"egg", special(2, TOOL_EGG), piece_ok},
        {"lock", piece(2).lock(1), "static samesame"},
        {"oil", piece(2).oil(2), "static samesame"},
        {"wind 1", empty_cell().wind(1), "static"},
        {"wind 2", empty_cell().wind(2), "static"},
        {"empty", empty_cell(), "symtool space"},
        {"plain stone", stone(STONE_PLAIN, 2), "static samesame"},
        {"oil stone", stone(STONE_OIL, 1), "static samesame"},
        {"pie anchor", stone(STONE_PIE_10, 3), "static pie"},
        {"pie right cell", stone(STONE_PIE_13, 1), "static pie"},
        {"block anchor", stone(STONE_BLOCK_20, 6), "static samesame block"},
        {"block diagonal", stone(STONE_BLOCK_22, 2), "static samesame block"},
        {"firefly", stone(STONE_FIREFLY, 200), "static samesame firefly"},
        {"hard stone", stone(STONE_HARD, 5), "static samesame"},
        {"mushroom", stone(STONE_MUSHROOM, 1), "static samesame mushroom"},
        {"covering", stone(STONE_COVERING, 1), "static samesame"},
        {"lotus", stone(STONE_LOTUS, 2), "static samesame lotus"},
        {"big stone", stone(STONE_BIG, 1), "static samesame big"},
        {"big stone without layers", stone(STONE_BIG, 0), "static samesame"},
        {"chocolate", chocolate(2), "static samesame"},
        {"move stone", move_stone(MOVE_STONE, 2), "move move_nb samesame"},
        {"bug", move_stone(MOVE_BUG, 1), "move move_nb samesame ghost"},
        {"bottle", bottle(2), "move move_nb samesame bottle"},
        {"goods 12", goods(SYMBOL_GOODS_12), "move move_nb goods"},
        {"goods 13", goods(SYMBOL_GOODS_13), "move move_nb goods"},
        {"map 0", piece(2).map(0), "static"},
        {"map 2", piece(2).map(2), "static"},
        {"map 5", empty_cell().map(5), "static"},
        {"walled on four sides", piece(2).walls(true, true, true, true), "move_nb click static samesame tool symtool"},
        {"walled below", piece(2).walls(false, false, false, true), "move move_nb click static samesame tool symtool"},
        {"not clearable", piece(2).unclearable(), "move move_nb click tool symtool"},
    };
    for (const auto& c : cases) {
        const std::set<std::string> expected = words(c.holds);
        for (const auto& p : predicates) {
            // The inner parentheses are needed because a call binds tighter than the
            // member-pointer operator. A misspelt word in a row is not reported itself; it shows
            // up as a predicate that holds although false was expected.
            EXPECT_EQ((c.cell.*p.test)(), expected.count(p.name) == 1) << c.name << ": " << p.name;
        }
    }
}

// A fall from one cell into another. By the case names, way 1 comes from straight above, 2 from
// the upper left and 3 from the upper right.
struct DownCase {
    const char* name;
    CandyCell from;
    CandyCell to;
    int way;
    bool expected;
};

TEST(CandyCellPredicates, CanDownFromByWallsAndWay) {
    const CandyCell open = piece(1);
    const CandyCell here = empty_cell();
    // Both helpers take the walls in the order up, left, right, down. This one walls the source
    // piece, the next one walls the empty target.
    auto walled = [](bool up, bool left, bool right, bool down) { return piece(1).walls(up, left, right, down); };
    auto target = [](bool up, bool left, bool right, bool down) { return empty_cell().walls(up, left, right, down); };
    // Falling straight, one wall between the two cells is enough to stop the piece. On a diagonal
    // these rows need a pair: for way 2 the source's right wall alone lets it through, but
    // together with the target's left wall it blocks. The source's lower wall with the target's
    // upper wall blocks both diagonals. The last rows keep the walls open and vary the source,
    // which has to be able to move.
    const DownCase cases[] = {
        {"open, above", open, here, 1, true},
        {"from walled below, above", walled(false, false, false, true), here, 1, false},
        {"here walled above, above", open, target(true, false, false, false), 1, false},
        {"from walled right only, upper left", walled(false, false, true, false), here, 2, true},
        {"from right and here left, upper left", walled(false, false, true, false), target(false, true, false, false),
         2, false},
        {"from below and here up, upper left", walled(false, false, false, true), target(true, false, false, false),
         2, false},
        {"from below only, upper left", walled(false, false, false, true), here, 2, true},
        {"here up only, upper left", open, target(true, false, false, false), 2, true},
        {"from left and here right, upper right", walled(false, true, false, false), target(false, false, true, false),
         3, false},
        {"from left only, upper right", walled(false, true, false, false), here, 3, true},
        {"from right and here left, upper right", walled(false, false, true, false), target(false, true, false, false),
         3, true},
        {"from below and here up, upper right", walled(false, false, false, true), target(true, false, false, false),
         3, false},
        {"any other way reads as upper right", walled(false, true, false, false), target(false, false, true, false),
         7, false},
        {"from walled on four sides", walled(true, true, true, true), here, 1, false},
        {"from locked", piece(1).lock(1), here, 1, false},
        {"from a stone", stone(STONE_PLAIN, 1), here, 1, false},
        {"from empty", empty_cell(), here, 1, false},
        {"from held", piece(1).wind(2), here, 1, false},
        {"from goods", goods(SYMBOL_GOODS_12), here, 1, true},
    };
    // The target is the one asked, and the source is passed by pointer.
    for (const auto& c : cases) EXPECT_EQ(c.to.can_down_from(&c.from, c.way), c.expected) << c.name;
    // A missing source, as a caller may have at the board's edge, must answer false instead of
    // being read.
    EXPECT_FALSE(here.can_down_from(nullptr, 1));
}

// The second colour is -1 when the piece carries a special that counts as one, even though the
// first still gives its colour.
struct ColourCase {
    const char* name;
    CandyCell cell;
    int color;
    int color_without_tool;
    int tool;
};

TEST(CandyCellQueries, ColoursAndTool) {
    // A row line of colour 3 answers 3, -1 and 1: it has a colour, but not as a plain piece. Tool
    // 3 and the timer bomb keep 3 in both colour answers. A tool value left on an empty or stone
    // cell must read as 0, so callers can't mistake leftovers for a special.
    const ColourCase cases[] = {
        {"plain 3", piece(3), 3, 3, 0},
        {"colour 7", piece(7), 7, 7, 0},
        {"row line", special(3, TOOL_LINE_ROW), 3, -1, 1},
        {"column line", special(3, TOOL_LINE_COL), 3, -1, 2},
        {"tool 3 counts as plain", special(3, TOOL_3), 3, 3, 3},
        {"bomb", special(3, TOOL_BOMB), 3, -1, 4},
        {"fish", special(3, TOOL_FISH), 3, -1, 6},
        {"timer bomb", special(3, TOOL_TIMER_BOMB), 3, 3, 10},
        {"same-colour", special(3, TOOL_SAME), -1, -1, 5},
        {"wheel", special(3, TOOL_WHEEL), -1, -1, 7},
        {"empty", empty_cell(), -1, -1, 0},
        {"empty after a fall", empty_cell().tool(4), -1, -1, 0},
        {"stone", stone(STONE_PLAIN, 1).tool(4), -1, -1, 0},
        {"goods", goods(SYMBOL_GOODS_13), -1, -1, 0},
        {"not playable", special(3, TOOL_LINE_ROW).map(0), -1, -1, 0},
        {"locked piece keeps its colour", piece(2).lock(2), 2, 2, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.cell.of_get_color(), c.color) << c.name;
        EXPECT_EQ(c.cell.of_get_color_without_tool(), c.color_without_tool) << c.name;
        EXPECT_EQ(c.cell.of_get_tool(), c.tool) << c.name;
    }
}

// Builds a clear record that holds nothing but the given reasons, in the order the hits came.
CandyCellClear reasons(std::vector<ClearReason> list) {
    CandyCellClear record;
    record.reasons = std::move(list);
    return record;
}

struct ReasonCase {
    const char* name;
    CandyCell cell;
    std::vector<ClearReason> list;
    ClearReason symbol_reason;
    ClearReason lock_reason;
};

TEST(CandyCellQueries, ClearReasonsPastLockAndOil) {
    // Lock and oil layers use up reasons from the front, and the symbol gets the first one left.
    // With lock 1 and oil 1, the list line, bomb, fish gives fish for the symbol and line for the
    // lock. If the layers use up the list, the symbol gets no reason. The huge row adds two
    // INT_MAX values, which would overflow a plain int sum, and negative layers must count as
    // none.
    const ReasonCase cases[] = {
        {"plain piece", piece(1), {REASON_LINE, REASON_BOMB}, REASON_LINE, REASON_NONE},
        {"lock 1", piece(1).lock(1), {REASON_LINE, REASON_BOMB}, REASON_BOMB, REASON_LINE},
        {"lock 1 oil 1, three reasons", piece(1).lock(1).oil(1), {REASON_LINE, REASON_BOMB, REASON_FISH},
         REASON_FISH, REASON_LINE},
        {"lock 2, record shorter", piece(1).lock(2), {REASON_LINE, REASON_BOMB}, REASON_NONE, REASON_LINE},
        {"oil 1, one reason", piece(1).oil(1), {REASON_LINE}, REASON_NONE, REASON_NONE},
        {"empty record", piece(1).lock(1), {}, REASON_NONE, REASON_NONE},
        {"held", piece(1).lock(1).wind(2), {REASON_LINE}, REASON_NONE, REASON_NONE},
        {"stone", stone(STONE_PLAIN, 2), {REASON_LINE}, REASON_NONE, REASON_NONE},
        {"not playable", piece(1).map(0), {REASON_LINE}, REASON_NONE, REASON_NONE},
        {"colourless", special(0, TOOL_SAME), {REASON_SAME}, REASON_SAME, REASON_NONE},
        {"huge lock and oil", piece(1).lock(INT_MAX).oil(INT_MAX), {REASON_LINE}, REASON_NONE, REASON_LINE},
        {"negative lock and oil", piece(1).lock(INT_MIN).oil(INT_MIN), {REASON_BOMB}, REASON_BOMB, REASON_NONE},
    };
    for (const auto& c : cases) {
        const CandyCellClear record = reasons(c.list);
        EXPECT_EQ(c.cell.of_get_clear_symbol_reason(record), c.symbol_reason) << c.name;
        EXPECT_EQ(c.cell.of_get_clear_lock_reason(record), c.lock_reason) << c.name;
    }
}

TEST(CandyCellChanges, ClearSymbolForDownEmptiesTheMovingContents) {
    // Fills as many parts of the cell as possible, so that anything the call forgets to empty
    // stands out from the fresh cell it is compared with.
    CandyCell cell = special(3, TOOL_TIMER_BOMB).lock(1).oil(1).wind(2).color2(4).collect(3).restore(2, 4, "A");
    cell.bomb_timer = 7;
    cell.coin_level = 2;
    cell.jelly = 1;
    EXPECT_EQ(cell.do_clear_symbol_for_down(), 1);
    EXPECT_EQ(cell.symbol, SYMBOL_EMPTY);
    // An emptied cell stores -1 here, not 0, the value that of_get_tool reports for a cell without
    // a special.
    EXPECT_EQ(cell.tool, -1);
    // The expected cell starts fresh and gets back just color2, jelly and coin: these stay with
    // the place, while lock, oil and the other contents set above must not show in the
    // description.
    EXPECT_EQ(describe(cell), describe(CellBuilder{}
                                           .symbol(-1)
                                           .tool(-1)
                                           .color2(4)
                                           .jelly(1)
                                           .coin(2)
                                           .cell));
    // Checked on their own, so these two resets do not depend on what the description prints.
    EXPECT_FALSE(cell.ib_timer_fresh);
    EXPECT_EQ(cell.tool_color, -1);
}

TEST(CandyCellChanges, Color2SwapsOnlyTwoColourPieces) {
    CandyCell two = piece(1).color2(4);
    // The two colours trade places, 1 and 4 becoming 4 and 1, so a second call would swap them
    // back.
    EXPECT_EQ(two.do_color2(), 1);
    EXPECT_EQ(two.symbol, 4);
    EXPECT_EQ(two.color2, 1);
    // The refused cells are one without a second colour, one whose second colour is 8, a
    // same-colour special, an unplayable piece and a stone. Each is copied out of the list because
    // the call needs a cell it may change.
    for (CandyCell cell : {piece(1), piece(1).color2(8), special(1, TOOL_SAME).color2(3), piece(1).color2(3).map(0),
                           stone(STONE_PLAIN, 1).color2(2)}) {
        const std::string before = describe(cell);
        EXPECT_EQ(cell.do_color2(), 0);
        // The return value alone would not reveal a partial swap before the refusal.
        EXPECT_EQ(describe(cell), before);
    }
}

// The symbol and bomb state are checked for refused calls too, where they must show the old piece.
struct CreateToolCase {
    const char* name;
    CandyCell cell;
    int colour;
    int tool;
    int result;
    int symbol;
    int bomb_state;
};

TEST(CandyCellCreate, CreateTool) {
    // Wheel and same-colour pieces become colourless, yet tool_color keeps the requested colour,
    // such as 3 for the wheel row. Colour 8 is the last one accepted and also yields a colourless
    // symbol; 9 and -1 are refused. Just the bomb row ends up armed.
    const CreateToolCase cases[] = {
        {"wheel on a red piece", piece(0), 3, TOOL_WHEEL, 1, SYMBOL_COLORLESS, 0},
        {"same-colour", piece(0), 2, TOOL_SAME, 1, SYMBOL_COLORLESS, 0},
        {"bomb is armed", piece(0), 2, TOOL_BOMB, 1, 2, BOMB_ARMED},
        {"row line", empty_cell(), 5, TOOL_LINE_ROW, 1, 5, 0},
        {"colour 8 with a line", piece(1), 8, TOOL_LINE_COL, 1, SYMBOL_COLORLESS, 0},
        {"colour 9 refused", piece(1), 9, TOOL_LINE_COL, 0, 1, 0},
        {"colour -1 refused", piece(1), -1, TOOL_BOMB, 0, 1, 0},
        {"tool 0 refused", piece(1), 2, 0, 0, 1, 0},
        {"not playable refused", piece(1).map(0), 2, TOOL_BOMB, 0, 1, 0},
    };
    for (const auto& c : cases) {
        CandyCell cell = c.cell;
        const CandyCell before = cell;
        EXPECT_EQ(cell.of_create_tool(c.colour, c.tool), c.result) << c.name;
        EXPECT_EQ(cell.symbol, c.symbol) << c.name;
        EXPECT_EQ(cell.bomb_state, c.bomb_state) << c.name;
        if (c.result == 1) {
            EXPECT_EQ(cell.tool, c.tool) << c.name;
            EXPECT_EQ(cell.tool_color, c.colour) << c.name;
        } else {
            // A refusal must be complete: no field in the description may have changed.
            EXPECT_EQ(describe(cell), describe(before)) << c.name;
        }
    }
    // Creating a tool replaces the piece but leaves the layers above it, so the new fish is still
    // locked and oiled.
    CandyCell locked = piece(1).lock(2).oil(1);
    EXPECT_EQ(locked.of_create_tool(1, TOOL_FISH), 1);
    EXPECT_EQ(locked.lock_level, 2);
    EXPECT_EQ(locked.oil_level, 1);
}

}  // namespace
