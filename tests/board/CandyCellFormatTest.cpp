/*
 * Checks that CandyCell::of_format turns arbitrary field values into a consistent cell, by
 * clamping numbers and removing contents that do not fit the cell's kind. Most rules are table
 * cases: a starting cell plus a function that edits a copy of it into the expected result, which
 * expect_formatted compares with the formatted cell. Colours drawn by rand() cannot be predicted,
 * so marker values in the expected cell ask for a range check instead. Further tests go through
 * many seeds, restore codes and extreme values to cover combinations that the tables do not list.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <string>

#include "CellBuilder.h"
#include "board/CandyCell.h"

namespace {

// Marks an expected field that rand() decides; the test checks its range instead.
constexpr int kRandomColour = INT_MIN;

using Change = std::function<void(CandyCell&)>;

// The after function states only what formatting changes. A field it does not touch is expected to
// keep its input value, so a case also shows what must survive.
struct FormatCase {
    const char* name;
    CandyCell cell;
    Change after;
};

void expect_formatted(const FormatCase& c) {
    CandyCell cell = c.cell;
    CandyCell expected = c.cell;
    // The changes go onto the unformatted input, not onto the output of of_format, so the
    // expectation stays independent of the code under test.
    c.after(expected);
    cell.of_format();
    // After the range check the marker is replaced by the colour actually drawn, so the final
    // comparison can still cover the remaining fields.
    if (expected.tool_color == kRandomColour) {
        EXPECT_GE(cell.tool_color, 0) << c.name;
        EXPECT_LE(cell.tool_color, 5) << c.name;
        expected.tool_color = cell.tool_color;
    }
    if (expected.symbol == kRandomColour) {
        EXPECT_GE(cell.symbol, 0) << c.name;
        EXPECT_LE(cell.symbol, 5) << c.name;
        expected.symbol = cell.symbol;
        // kRandomColour + 1 is a second marker, meaning that the face colour must equal the
        // re-rolled piece colour. For kind 6, if the roll gives 4, expected.symbol becomes 4 here
        // and expected.tool_color becomes 4 too. This has to come after the symbol check, since
        // the roll is accepted there first.
        if (expected.tool_color == kRandomColour + 1) expected.tool_color = cell.symbol;
    }
    EXPECT_EQ(describe(cell), describe(expected)) << c.name;
}

// What every cell that is not a colour piece gets: a random face colour.
void any_face(CandyCell& c) { c.tool_color = kRandomColour; }
// Reads the symbol at the moment of the call, so a case that also changes the symbol must do so
// first.
void own_face(CandyCell& c) { c.tool_color = c.symbol; }

TEST(CandyCellFormat, ClampsMovingFieldsAtBothEnds) {
    // A fixed seed makes a run repeatable, but the sequence of rand() differs between C libraries,
    // so the cases must not expect exact colours.
    srand(11);
    const FormatCase cases[] = {
        {"lock, oil, coin above", piece(2).lock(9).oil(3).coin(INT_MAX), [](CandyCell& c) {
             // The inputs 9, 3 and INT_MAX all come down to 2. The piece keeps its kind, so its
             // face colour is its own symbol, 2.
             c.lock_level = 2; c.oil_level = 2; c.coin_level = 2; own_face(c);
         }},
        {"lock, oil, coin below", piece(2).lock(-1).oil(INT_MIN).coin(-3), [](CandyCell& c) {
             c.lock_level = 0; c.oil_level = 0; c.coin_level = 0; own_face(c);
         }},
        {"tool and bomb above", piece(2).tool(99).bomb_state(7), [](CandyCell& c) {
             c.tool = 12; c.bomb_state = 4; own_face(c);
         }},
        {"tool and bomb below", piece(2).tool(-4).bomb_state(-1), [](CandyCell& c) {
             c.tool = 0; c.bomb_state = 0; own_face(c);
         }},
        {"timer above", piece(2).tool(TOOL_TIMER_BOMB).timer(99), [](CandyCell& c) {
             c.bomb_timer = 30; own_face(c);
         }},
        {"timer below", piece(2).tool(TOOL_TIMER_BOMB).timer(INT_MIN), [](CandyCell& c) {
             // The timer runs from 0 to 30, so even INT_MIN ends at 0 instead of staying negative.
             c.bomb_timer = 0; own_face(c);
         }},
        {"second colour above", piece(2).color2(9), [](CandyCell& c) { c.color2 = 7; own_face(c); }},
        {"second colour below", piece(2).color2(-9), [](CandyCell& c) { c.color2 = -1; own_face(c); }},
        {"jelly above", piece(2).jelly(7), [](CandyCell& c) { c.jelly = 1; own_face(c); }},
        {"jelly below", piece(2).jelly(-7), [](CandyCell& c) { c.jelly = 0; own_face(c); }},
        {"collect kind above", piece(2).collect(12), [](CandyCell& c) { c.collect_type = 9; own_face(c); }},
        {"collect kind below", piece(2).collect(-1), [](CandyCell& c) { c.collect_type = 0; own_face(c); }},
        {"kind above 13 is goods 13", CellBuilder{}.symbol(99), [](CandyCell& c) { c.symbol = 13; any_face(c); }},
        {"kind below -1 is empty", CellBuilder{}.symbol(INT_MIN), [](CandyCell& c) { c.symbol = -1; any_face(c); }},
        {"plain stone levels and colour above", stone(STONE_PLAIN, 9).stone_color(9), [](CandyCell& c) {
             // For a plain stone the level range is 0 to 5 and the colour range -1 to 7, where -1
             // stands for no colour. Other stone subtypes have limits of their own, as the
             // following cases show.
             c.stone_level = 5; c.stone_color = 7; any_face(c);
         }},
        {"plain stone levels and colour below", stone(STONE_PLAIN, -9).stone_color(-9), [](CandyCell& c) {
             c.stone_level = 0; c.stone_color = -1; any_face(c);
         }},
        {"oil stone", stone(STONE_OIL, 3).stone_color(2), [](CandyCell& c) {
             // An oil stone has a single level, so 3 becomes 1. It also has no colour: the valid
             // colour 2 is reset to -1, not clamped.
             c.stone_level = 1; c.stone_color = -1; any_face(c);
         }},
        {"pie", stone(STONE_PIE_12, 5), [](CandyCell& c) { c.stone_level = 3; any_face(c); }},
        {"block", stone(STONE_BLOCK_21, 9).stone_color(4), [](CandyCell& c) {
             // A block allows one level more than a plain stone, so 9 becomes 6, and like the oil
             // stone it drops its colour.
             c.stone_level = 6; c.stone_color = -1; any_face(c);
         }},
        {"firefly", stone(STONE_FIREFLY, 500), [](CandyCell& c) { c.stone_level = 200; any_face(c); }},
        {"hard stone", stone(STONE_HARD, 6), [](CandyCell& c) { c.stone_level = 5; any_face(c); }},
        {"mushroom", stone(STONE_MUSHROOM, -2), [](CandyCell& c) { c.stone_level = 0; any_face(c); }},
        {"lotus", stone(STONE_LOTUS, 3).touched(), [](CandyCell& c) {
             // The touched mark does not survive formatting, even though the lotus itself stays.
             c.stone_level = 2; c.lotus_touched = 0; any_face(c);
         }},
        {"big stone cell", stone(STONE_BIG, 50), [](CandyCell& c) { c.stone_level = 20; any_face(c); }},
        {"unknown subtype keeps its fields", stone(33, 77).stone_color(12), [](CandyCell& c) { any_face(c); }},
        {"bottle colour above", bottle(2, 9), [](CandyCell& c) { c.bottle_color = 5; any_face(c); }},
        {"bottle colour below", bottle(1, -4), [](CandyCell& c) { c.bottle_color = -1; any_face(c); }},
        {"move stone level above", move_stone(MOVE_STONE, 9), [](CandyCell& c) {
             c.move_stone_level = 5; any_face(c);
         }},
        {"chocolate level above", chocolate(9), [](CandyCell& c) { c.chocolate_level = 2; any_face(c); }},
        {"restore fields above", stone(STONE_PLAIN, 1).restore(5, 9, "A"), [](CandyCell& c) {
             // The restore fields are tested on a stone because a colour piece would have them
             // reset, which would hide the clamp. The known letter A stays.
             c.restore_chocolate = 2; c.restore_tool = 7; any_face(c);
         }},
        {"restore special 3 is none", stone(STONE_PLAIN, 1).restore(-1, 3, "B"), [](CandyCell& c) {
             // 3 lies inside the range 0 to 7 but is not allowed as a restore special, so it
             // becomes 0 where a plain clamp would keep it.
             c.restore_chocolate = 0; c.restore_tool = 0; any_face(c);
         }},
        {"wind above, no piece", empty_cell().wind(5), [](CandyCell& c) { c.wind_state = 2; any_face(c); }},
        {"face colour above", stone(STONE_PLAIN, 1), [](CandyCell& c) { any_face(c); }},
    };
    for (const auto& c : cases) expect_formatted(c);
}

TEST(CandyCellFormat, CleansUpByKind) {
    // The cases below set conflicting fields on one cell; the kind decides which survive. A change
    // to the order of the steps in of_format is most likely to show here.
    srand(5);
    const FormatCase cases[] = {
        {"stone loses contents of other kinds", stone(STONE_PLAIN, 2).lock(1).oil(1).coin(1).tool(4).restore(1, 2, "H"),
         [](CandyCell& c) {
             // The restore fields are not listed, so a stone must keep 1, 2 and H, which a piece
             // would lose.
             c.lock_level = 0; c.oil_level = 0; c.coin_level = 0; c.tool = 0; any_face(c);
         }},
        {"stone loses move-stone and chocolate layers",
         [] { CandyCell c = stone(STONE_HARD, 2); c.move_stone_level = 3; c.chocolate_level = 2; return c; }(),
         [](CandyCell& c) { c.move_stone_level = 0; c.chocolate_level = 0; any_face(c); }},
        {"chocolate", chocolate(2).lock(1).oil(2).coin(1).tool(4).restore(2, 4, "A"), [](CandyCell& c) {
             // Chocolate drops its restore chocolate but keeps the restore special 4 and the
             // letter A.
             c.lock_level = 0; c.oil_level = 0; c.coin_level = 0; c.tool = 0; c.restore_chocolate = 0; any_face(c);
         }},
        {"chocolate loses stone fields", [] { CandyCell c = chocolate(1); c.stone_type = 60; c.stone_level = 3;
             c.stone_color = 2; return c; }(),
         [](CandyCell& c) { c.stone_type = 0; c.stone_level = 0; c.stone_color = -1; any_face(c); }},
        {"move stone keeps its restore chocolate", move_stone(MOVE_STONE, 2).lock(1).tool(1).restore(2, 1, "J"),
         [](CandyCell& c) { c.lock_level = 0; c.tool = 0; any_face(c); }},
        {"bug loses its restore chocolate", move_stone(MOVE_BUG, 1).restore(2, 1, "J"), [](CandyCell& c) {
             // Only restore_chocolate goes; the restore special 1 and the letter J stay. The
             // ordinary move stone in the case above keeps all three.
             c.restore_chocolate = 0; any_face(c);
         }},
        {"bottle loses its restore chocolate", bottle(2).coin(2).restore(1, 0, "0"), [](CandyCell& c) {
             c.restore_chocolate = 0; c.coin_level = 0; any_face(c);
         }},
        {"piece keeps lock, oil, coin and special", special(3, TOOL_FISH).lock(2).oil(1).coin(1).restore(2, 4, "A"),
         [](CandyCell& c) { c.restore_chocolate = 0; c.restore_tool = 0; c.str_restore_symbol = "0"; own_face(c); }},
        {"piece loses layers of other kinds", [] { CandyCell c = piece(1); c.chocolate_level = 2;
             c.move_stone_level = 3; c.stone_level = 2; c.stone_type = 10; return c; }(),
         [](CandyCell& c) {
             // The contradictory layers are written straight into the fields, and the piece wins
             // over them: chocolate, move stone and stone are all cleared while symbol 1 stays.
             c.chocolate_level = 0; c.move_stone_level = 0; c.stone_level = 0; c.stone_type = 0; own_face(c);
         }},
        {"empty cell loses everything a piece carries", empty_cell().lock(1).oil(1).coin(2).tool(4).jelly(1),
         [](CandyCell& c) { c.lock_level = 0; c.oil_level = 0; c.coin_level = 0; c.tool = 0; any_face(c); }},
        {"goods lose everything a piece carries", goods(SYMBOL_GOODS_12).lock(1).tool(2).restore(1, 1, "X"),
         [](CandyCell& c) {
             // Goods lose the restore data as well, and the letter goes back to 0, the code for
             // nothing to restore.
             c.lock_level = 0; c.tool = 0; c.restore_chocolate = 0; c.restore_tool = 0; c.str_restore_symbol = "0";
             any_face(c);
         }},
        {"special 5 makes kind 8", piece(3).tool(TOOL_SAME), [](CandyCell& c) { c.symbol = 8; any_face(c); }},
        {"special 7 makes kind 8", piece(0).tool(TOOL_WHEEL), [](CandyCell& c) { c.symbol = 8; any_face(c); }},
        {"kind 8 with a line gets 5", CellBuilder{}.symbol(8).tool(TOOL_LINE_ROW), [](CandyCell& c) {
             // Kind 8 and the special must agree in both directions. Specials 5 and 7 turn a piece
             // into kind 8, and a kind 8 without either of them gets special 5, so the line
             // special is replaced here.
             c.tool = 5; any_face(c);
         }},
        {"bare kind 8 gets 5", CellBuilder{}.symbol(8), [](CandyCell& c) { c.tool = 5; any_face(c); }},
        {"unplayable cell is emptied", special(2, TOOL_BOMB).map(0).jelly(1).lock(1).oil(1).wind(1).collect(3)
                                           .restore(1, 2, "A"),
         [](CandyCell& c) {
             // A map state other than 1 leaves nothing on the cell: the piece, its layers, the
             // jelly, the wind, the collect kind and the restore data all go.
             c.symbol = -1; c.jelly = 0; c.lock_level = 0; c.oil_level = 0; c.wind_state = 0; c.collect_type = 0;
             c.restore_chocolate = 0; c.restore_tool = 0; c.str_restore_symbol = "0"; c.tool = 0; any_face(c);
         }},
        {"map 9 is held to 5 and emptied", piece(1).map(9), [](CandyCell& c) {
             // Clamping alone does not make the cell playable: 9 becomes 5, which is still not 1,
             // so the piece is removed as well.
             c.map_state = 5; c.symbol = -1; any_face(c);
         }},
        {"road loses its jelly", piece(1).jelly(1).road(), [](CandyCell& c) { c.jelly = 0; own_face(c); }},
        {"road stone loses its jelly", stone(STONE_PLAIN, 1).jelly(1).road(), [](CandyCell& c) {
             // The road rule depends on the cell and not on its contents, so the stone itself and
             // its level are unaffected.
             c.jelly = 0; any_face(c);
         }},
        {"held cell loses its piece", special(2, TOOL_LINE_COL).wind(2).color2(4), [](CandyCell& c) {
             // Wind above 0 and a piece cannot share a cell. The piece and its special go, while
             // wind 2 and the second colour 4 stay.
             c.symbol = -1; c.tool = 0; any_face(c);
         }},
        {"second colour equal to the colour", piece(3).color2(3), [](CandyCell& c) { c.color2 = 2; own_face(c); }},
        {"second colour equal to colour 0", piece(0).color2(0), [](CandyCell& c) { c.color2 = 1; own_face(c); }},
        {"kind 6 is re-rolled", piece(6), [](CandyCell& c) {
             // Kinds 6 and 7 are not kept as pieces but replaced by a random colour from 0 to 5.
             // The face colour must follow that new colour and not the old kind, hence the second
             // marker.
             c.symbol = kRandomColour; c.tool_color = kRandomColour + 1;
         }},
        {"kind 7 is re-rolled", piece(7).tool(TOOL_BOMB), [](CandyCell& c) {
             c.symbol = kRandomColour; c.tool_color = kRandomColour + 1;
         }},
    };
    for (const auto& c : cases) expect_formatted(c);
}

// The second colour must be compared with the piece colour after the re-roll. A check made earlier
// would compare it with 6 or 7, never find a match, and let a roll of 2 stand beside a second
// colour of 2.
TEST(CandyCellFormat, ReRolledPieceNeverKeepsItsSecondColour) {
    for (unsigned seed = 1; seed <= 200; ++seed) {
        for (int kind : {6, 7}) {
            for (int second = 0; second <= 5; ++second) {
                // Reseeding for each combination lets a failure be repeated from the seed, kind
                // and second colour in its message, without running the earlier ones.
                srand(seed);
                CandyCell cell = piece(kind).color2(second);
                cell.of_format();
                ASSERT_GE(cell.symbol, 0);
                ASSERT_LE(cell.symbol, 5);
                EXPECT_NE(cell.color2, cell.symbol) << "seed " << seed << " kind " << kind << " second " << second;
                EXPECT_EQ(cell.tool_color, cell.symbol);
            }
        }
    }
}

TEST(CandyCellFormat, RestoreCodeIsExactlyOneKnownLetter) {
    // The whole string must match, and case matters. AB and a space before A fail on length; a, F
    // and Z have the right length but are not known letters. The one-character string holding a
    // zero byte is built with an explicit length, since a literal would end at that byte and
    // arrive empty.
    const std::pair<std::string, std::string> cases[] = {
        {"0", "0"}, {"A", "A"}, {"E", "E"}, {"H", "H"}, {"Y", "Y"}, {"V", "V"}, {"", "0"}, {"AB", "0"},
        {"a", "0"}, {"F", "0"}, {"Z", "0"}, {"1", "0"}, {" A", "0"}, {std::string(1, '\0'), "0"},
    };
    for (const auto& [code, expected] : cases) {
        // A stone is used because it keeps its restore code. On a colour piece the code is always
        // reset to 0, and known letters would fail.
        CandyCell cell = stone(STONE_PLAIN, 1).restore(0, 0, code);
        cell.of_format();
        EXPECT_EQ(cell.str_restore_symbol, expected) << "code \"" << code << "\"";
    }
}

TEST(CandyCellFormat, ClampsPositionBoundAndBigStoneFields) {
    struct Ends {
        int low;
        int high;
    };
    // One value goes into all of these fields, so two calls reach both ends of their ranges. The
    // different limits checked below come from of_format alone.
    auto fill = [](CandyCell& c, int v) {
        c.ib_covered = c.covering_color = c.covering_count = c.covering_rows = c.covering_cols = v;
        c.covering_row = c.covering_col = c.ib_covering_anchor = v;
        c.bigstone_type = c.bigstone_hp = c.bigstone_cols = c.bigstone_rows = v;
        c.bigstone_row = c.bigstone_col = c.ib_bigstone_anchor = v;
        c.new_type = c.new_type2 = c.new_ratio = c.new_ratio2 = v;
    };
    CandyCell high;
    fill(high, INT_MAX);
    high.of_format();
    EXPECT_EQ(high.ib_covered, 1);
    EXPECT_EQ(high.covering_color, 7);
    EXPECT_EQ(high.covering_count, 300);
    EXPECT_EQ(high.covering_rows, 20);
    EXPECT_EQ(high.covering_cols, 20);
    EXPECT_EQ(high.covering_row, 20);
    EXPECT_EQ(high.covering_col, 20);
    EXPECT_EQ(high.ib_covering_anchor, 1);
    EXPECT_EQ(high.bigstone_type, 8);
    EXPECT_EQ(high.bigstone_hp, 16);
    EXPECT_EQ(high.bigstone_cols, 20);
    EXPECT_EQ(high.bigstone_rows, 20);
    EXPECT_EQ(high.bigstone_row, 20);
    EXPECT_EQ(high.bigstone_col, 20);
    EXPECT_EQ(high.ib_bigstone_anchor, 1);
    // Kind A is 4 here, above 0, so kind B is allowed to stay at its own maximum of 4.
    EXPECT_EQ(high.new_type, 4);
    EXPECT_EQ(high.new_type2, 4);
    EXPECT_EQ(high.new_ratio, 10000);
    EXPECT_EQ(high.new_ratio2, 10000);

    CandyCell low;
    fill(low, INT_MIN);
    low.of_format();
    EXPECT_EQ(low.ib_covered, 0);
    EXPECT_EQ(low.covering_color, 0);
    EXPECT_EQ(low.covering_count, 0);
    EXPECT_EQ(low.covering_rows, 0);
    EXPECT_EQ(low.covering_cols, 0);
    // Row and column go down to -1, which means no position, while the row and column counts above
    // stop at 0. The big stone fields follow the same split.
    EXPECT_EQ(low.covering_row, -1);
    EXPECT_EQ(low.covering_col, -1);
    EXPECT_EQ(low.ib_covering_anchor, 0);
    EXPECT_EQ(low.bigstone_type, 0);
    EXPECT_EQ(low.bigstone_hp, 0);
    EXPECT_EQ(low.bigstone_cols, 0);
    EXPECT_EQ(low.bigstone_rows, 0);
    EXPECT_EQ(low.bigstone_row, -1);
    EXPECT_EQ(low.bigstone_col, -1);
    EXPECT_EQ(low.ib_bigstone_anchor, 0);
    EXPECT_EQ(low.new_type, 0);
    EXPECT_EQ(low.new_type2, -1);
    // The kind-A ratio has a floor of 1, unlike the kind-B ratio below.
    EXPECT_EQ(low.new_ratio, 1);
    // A kind-B ratio below 1 stays: it means kind B is never drawn.
    EXPECT_EQ(low.new_ratio2, INT_MIN);
}

// Both spawners ask for kind B 3, and only the first number differs. With kind A 0 the 3 is
// dropped to -1 although it is in range; with kind A 2 it stays.
TEST(CandyCellFormat, KindBNeedsKindA) {
    CandyCell none = CellBuilder{}.spawner(0, 5, false, 3, 2);
    none.of_format();
    EXPECT_EQ(none.new_type2, -1);
    CandyCell some = CellBuilder{}.spawner(2, 5, false, 3, 2);
    some.of_format();
    EXPECT_EQ(some.new_type2, 3);
}

// Every field at an arbitrary value; after normalisation every ranged field is in range.
TEST(CandyCellFormat, AnyInputEndsInRange) {
    const int extremes[] = {INT_MIN, -1000, -2, -1, 0, 1, 2, 3, 6, 7, 8, 9, 12, 13, 14, 99, 1000, INT_MAX};
    auto pick = [&] {
        const int n = static_cast<int>(sizeof extremes / sizeof extremes[0]);
        const int r = std::rand();
        return r % 3 == 0 ? r - RAND_MAX / 2 : extremes[r % n];
    };
    // Subtypes come from a list because a random int would almost never hit a known one. The 18
    // entries must match the divisor used in the loop below.
    const int subtypes[] = {0, 1, 10, 11, 12, 13, 20, 21, 22, 23, 50, 60, 70, 80, 90, 100, -1, 7};
    for (unsigned seed = 1; seed <= 3000; ++seed) {
        srand(seed);
        CandyCell c;
        // Half the cells are forced to map state 1. Any other state empties the cell, and the
        // rules for pieces and layers would then seldom be reached.
        c.map_state = std::rand() % 2 == 0 ? 1 : pick();
        c.jelly = pick();
        // The first branch gives -1 to 14, so it covers the valid kinds, the two that get
        // re-rolled and one value just past the maximum of 13.
        c.symbol = std::rand() % 2 == 0 ? std::rand() % 16 - 1 : pick();
        c.stone_type = subtypes[std::rand() % 18];
        c.move_stone_type = std::rand() % 6;
        c.lotus_touched = pick();
        c.stone_level = pick();
        c.stone_color = pick();
        c.move_stone_level = pick();
        c.bottle_color = pick();
        c.chocolate_level = pick();
        c.tool = pick();
        c.bomb_state = pick();
        c.tool_color = pick();
        c.bomb_timer = pick();
        c.color2 = pick();
        c.lock_level = pick();
        c.oil_level = pick();
        c.coin_level = pick();
        c.wind_state = pick();
        c.restore_chocolate = pick();
        c.restore_tool = pick();
        // Builds a string of zero, one or two equal capital letters, so empty, overlong and
        // unknown codes all occur.
        c.str_restore_symbol = std::string(static_cast<std::size_t>(std::rand() % 3), static_cast<char>('A' + std::rand() % 26));
        c.collect_type = pick();
        c.ib_road = std::rand() % 2 == 0;

        c.of_format();
        // The seed is the only thing needed to rebuild a failing cell, so it goes into the
        // messages.
        const std::string where = "seed " + std::to_string(seed);
        EXPECT_TRUE(c.map_state >= 0 && c.map_state <= 5) << where;
        EXPECT_TRUE(c.jelly >= 0 && c.jelly <= 1) << where;
        // 6 and 7 are valid as input but must not remain, since they are re-rolled to a colour
        // from 0 to 5.
        EXPECT_TRUE(c.symbol >= -1 && c.symbol <= 13 && c.symbol != 6 && c.symbol != 7) << where;
        EXPECT_TRUE(c.bottle_color >= -1 && c.bottle_color <= 5) << where;
        EXPECT_TRUE(c.move_stone_level >= 0 && c.move_stone_level <= 5) << where;
        EXPECT_TRUE(c.chocolate_level >= 0 && c.chocolate_level <= 2) << where;
        EXPECT_TRUE(c.restore_chocolate >= 0 && c.restore_chocolate <= 2) << where;
        // The gap at 3 is deliberate: that special turns into 0 when it is stored for restoring.
        EXPECT_TRUE(c.restore_tool >= 0 && c.restore_tool <= 7 && c.restore_tool != 3) << where;
        EXPECT_EQ(c.str_restore_symbol.size(), 1u) << where;
        EXPECT_TRUE(c.tool >= 0 && c.tool <= 12) << where;
        EXPECT_TRUE(c.bomb_state >= 0 && c.bomb_state <= 4) << where;
        EXPECT_TRUE(c.bomb_timer >= 0 && c.bomb_timer <= 30) << where;
        EXPECT_TRUE(c.color2 >= -1 && c.color2 <= 7) << where;
        EXPECT_TRUE(c.lock_level >= 0 && c.lock_level <= 2) << where;
        EXPECT_TRUE(c.oil_level >= 0 && c.oil_level <= 2) << where;
        EXPECT_TRUE(c.coin_level >= 0 && c.coin_level <= 2) << where;
        EXPECT_TRUE(c.wind_state >= 0 && c.wind_state <= 2) << where;
        EXPECT_TRUE(c.tool_color >= -1 && c.tool_color <= 7) << where;
        EXPECT_TRUE(c.collect_type >= 0 && c.collect_type <= 9) << where;
        if (c.symbol != SYMBOL_STONE) {
            EXPECT_EQ(c.stone_type, 0) << where;
            EXPECT_EQ(c.stone_level, 0) << where;
        } else if (c.stone_type == STONE_PLAIN) {
            EXPECT_TRUE(c.stone_level >= 0 && c.stone_level <= 5) << where;
        }
        if (c.map_state != 1) {
            EXPECT_EQ(c.symbol, SYMBOL_EMPTY) << where;
        }
        if (c.wind_state > 0) {
            // Wind bars colour pieces and kind 8 but not stones or other kinds, so the cell need
            // not be empty.
            EXPECT_FALSE(c.symbol >= 0 && c.symbol <= 8) << where;
        }
        if (c.symbol == SYMBOL_COLORLESS) {
            // Holds whichever way the cell became colourless: it was given kind 8, or a piece was
            // turned into it by its special.
            EXPECT_TRUE(c.tool == TOOL_SAME || c.tool == TOOL_WHEEL) << where;
        }
        if (c.symbol >= 0 && c.symbol <= 7) {
            // Also covers second colours that were clamped first: an input of 9 becomes 7, and the
            // comparison with the piece colour must hold for the clamped value.
            EXPECT_NE(c.color2, c.symbol) << where;
        }
        if (c.ib_road) {
            EXPECT_EQ(c.jelly, 0) << where;
        }
    }
}

}  // namespace
