/*
 * Builds small boards from rows of characters and checks what a tap on them does, in two stages.
 * First of_get_action_2 names the action and may write a partner cell; then do_clear_normal_2
 * marks the area for a plain clear and returns how many cells it marked. The marks are left on the
 * board as clear records, combine points and combine tools, which the tests read directly. The
 * last text row is board row 0, so a piece on the second of four lines is in row 2.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClearFixture.h"
#include "board/CandyScreen.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;

// The fixture character of a special, on colour 0 unless it is colourless.
std::string special_cell(int tool) {
    // The tool number is the index into this string, so the order of the characters must follow
    // the tool numbers: tool 4 gives "0B" and tool 5 gives "*S". Index 0 is a filler.
    static const char chars[] = " -|3BSFW";
    return std::string(tool == TOOL_SAME || tool == TOOL_WHEEL ? "*" : "0") + chars[tool];
}

// Tapped special at (1,1), one partner above it at (2,1); no other piece touches either.
TEST(TapDecision, EveryPairOfSpecials) {
    // Rows: tapped tool 1..7; columns: partner tool 1..7.
    const int expected[7][7] = {
        {2, 2, 1, 4, 6, 10, 13},    // row line
        {2, 2, 1, 4, 6, 10, 13},    // column line
        {1, 1, 1, 1, 1, 1, 1},      // tool 3
        {4, 4, 1, 3, 7, 11, 14},    // bomb
        {6, 6, 1, 7, 8, 9, 15},     // same-colour
        {10, 10, 1, 11, 9, 1, 16},  // fish
        {13, 13, 1, 14, 15, 16, 17},  // wheel
    };
    // The table is symmetric, so tapping either piece of a pair gives the same action: line then
    // bomb is expected[0][3], bomb then line is expected[3][0], and both are 4.
    for (int t = 1; t <= 7; ++t) {
        for (int p = 1; p <= 7; ++p) {
            const auto b = make({"1 2 1", "2 " + special_cell(p) + " 2", "1 " + special_cell(t) + " 1", "2 1 2"});
            CellPoint partner;
            EXPECT_EQ(b->clear->of_get_action_2(1, 1, partner), expected[t - 1][p - 1]) << "tapped " << t << ", partner " << p;
            // The partner is written even where the pair has no combination and the action is just
            // 1, as with tool 3 or two fish. A caller must therefore go by the action, not by a
            // filled partner.
            EXPECT_EQ(partner, (CellPoint{2, 1, 0})) << "tapped " << t << ", partner " << p;
        }
    }
}

// One board, one tap, and what the decision must return and leave in its partner argument.
struct DecisionCase {
    const char* name;
    Rows rows;
    int row;
    int col;
    int action;
    CellPoint partner;
};

TEST(TapDecision, PartnerPriorityAndRefusals) {
    const CellPoint none{};
    const DecisionCase cases[] = {
        {"bomb: row line above, same-colour left", {"1 0- 1", "*S 0B 2", "1 2 1", "2 1 2"}, 2, 1, 7, {2, 0, 0}},
        {"line between two fish takes the upper", {"1 0F 1", "2 0- 2", "1 0F 1", "2 1 2"}, 2, 1, 10, {3, 1, 0}},
        {"wheel left beats fish above and bomb right", {"1 0F 1", "*W 0- 0B", "1 2 1", "2 1 2"}, 2, 1, 13, {2, 0, 0}},
        {"two bombs: the upper one", {"1 0B 1", "2 0- 2", "1 0B 1", "2 1 2"}, 2, 1, 4, {3, 1, 0}},
        {"column line outranks row line", {"1 0| 1", "2 0B 0-", "1 2 1", "2 1 2"}, 2, 1, 4, {3, 1, 0}},
        {"fish among fish fires alone", {"1 0F 1", "0F 0F 0F", "1 0F 1", "2 1 2"}, 2, 1, 1, {3, 1, 0}},
        {"only fish around a same-colour", {"1 0F 1", "2 *S 2", "1 2 1", "2 1 2"}, 2, 1, 9, {3, 1, 0}},
        {"wheel and column line", {"1 0| 1", "2 *W 2", "1 2 1", "2 1 2"}, 2, 1, 13, {3, 1, 0}},
        {"lone special", {"1 2 1", "2 0B 2", "1 2 1", "2 1 2"}, 2, 1, 1, none},
        {"colour group of two", {"1 2 1", "2 0 0", "1 2 1", "2 1 2"}, 2, 1, 1, none},
        {"lone colour", {"1 2 1", "2 0 1", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"empty cell", {"1 2 1", "2 . 2", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"stone", {"1 2 1", "2 s 2", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"goods", {"1 2 1", "2 x x", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"chocolate", {"1 2 1", "2 C C", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"not playable", {"1 2 1", "2 # 2", "1 2 1", "2 1 2"}, 2, 1, 0, none},
        {"off the board, below", {"1 2 1", "2 1 2", "1 2 1", "2 1 2"}, -1, 0, 0, none},
        {"off the board, right", {"1 2 1", "2 1 2", "1 2 1", "2 1 2"}, 0, 3, 0, none},
        {"off the board, far", {"1 2 1", "2 1 2", "1 2 1", "2 1 2"}, 1 << 30, -(1 << 30), 0, none},
    };
    for (const auto& c : cases) {
        const auto b = make(c.rows);
        // A fresh partner for each case, because the cases that expect none compare with a default
        // value that the call must not have touched.
        CellPoint partner;
        EXPECT_EQ(b->clear->of_get_action_2(c.row, c.col, partner), c.action) << c.name;
        EXPECT_EQ(partner, c.partner) << c.name;
    }
}

// Lock, oil and wind are each tried alone, first on the tapped special and then on its only
// possible partner, so any one of them must be enough to hold a piece.
TEST(TapDecision, HeldSpecialsNeitherFireNorPartner) {
    struct Case {
        const char* name;
        void (*hold)(CandyCell&);
    } holds[] = {
        {"lock", [](CandyCell& c) { c.lock_level = 1; }},
        {"oil", [](CandyCell& c) { c.oil_level = 2; }},
        {"wind", [](CandyCell& c) { c.wind_state = 2; }},
    };
    // Without a hold, a tap on the line at (2,1) would combine with the bomb above it at (3,1).
    const Rows rows = {"1 0B 1", "2 0- 2", "1 2 1", "2 1 2"};
    for (const auto& h : holds) {
        // The tapped special itself held: nothing to tap.
        auto b = make(rows);
        h.hold(at(*b, 2, 1));
        CellPoint partner;
        EXPECT_EQ(b->clear->of_get_action_2(2, 1, partner), ACTION_NONE) << h.name;
        // The tap colour must agree with the decision: -1 says there is nothing to tap here.
        EXPECT_EQ(b->of_get_tap_color(2, 1), -1) << h.name;

        // The partner held: it is neither a partner nor part of the area, so the line fires
        // alone.
        b = make(rows);
        h.hold(at(*b, 3, 1));
        // Reset so that a default partner after the call proves nothing was written.
        partner = CellPoint{};
        EXPECT_EQ(b->clear->of_get_action_2(2, 1, partner), ACTION_NORMAL) << h.name;
        EXPECT_EQ(partner, CellPoint{}) << h.name;
        // The search itself skips the held bomb, so the decision needs no hold test of its own for
        // partners.
        EXPECT_EQ(b->clear->of_get_tool_around_max(2, 1, partner), -1) << h.name;
    }
}

// The partner argument is written only when a special is found, so the caller must initialise it.
// The four taps are a plain piece beside a bomb, a bomb with no special next to it, a lone piece
// and a cell off the board.
TEST(TapDecision, PartnerIsLeftAloneWithoutASearch) {
    const auto b = make({"1 2 1", "2 0 0", "1 0B 1", "2 1 2"});
    const CellPoint preset{7, 8, 9};
    for (const CellPoint tap : {CellPoint{2, 1, 0}, CellPoint{1, 1, 0}, CellPoint{0, 0, 0}, CellPoint{9, 9, 0}}) {
        CellPoint partner = preset;
        b->clear->of_get_action_2(tap.row, tap.col, partner);
        EXPECT_EQ(partner, preset) << tap.row << "," << tap.col;
    }
}

// The second line of the lock text is row 2, so the lock sits on (2,1). Tapping the locked piece
// or its free neighbour at (2,2) finds the same group of two.
TEST(TapDecision, LockedColourPieceCountsInItsGroup) {
    // The decision does not test can_click: the board view refuses a locked piece first.
    const auto b = make({"1 2 1", "2 0 0", "1 2 1", "2 1 2"}, {{"lock", "000\n010\n000\n000"}});
    CellPoint partner;
    EXPECT_EQ(b->clear->of_get_action_2(2, 1, partner), ACTION_NORMAL);
    EXPECT_EQ(b->clear->of_get_action_2(2, 2, partner), ACTION_NORMAL);
}

// The search returns the tool of the strongest special next to the cell, or -1 when there is none
// or the cell is off the board. The tapped cell is not counted: from the fish at (3,1) the answer
// is the line below it.
TEST(TapDecision, StrengthOfTheSearch) {
    const auto b = make({"1 0F 1", "2 0- 2", "1 2 1", "2 1 2"});
    CellPoint partner;
    EXPECT_EQ(b->clear->of_get_tool_around_max(2, 1, partner), TOOL_FISH);
    EXPECT_EQ(b->clear->of_get_tool_around_max(3, 1, partner), TOOL_LINE_ROW);
    EXPECT_EQ(partner, (CellPoint{2, 1, 0}));
    EXPECT_EQ(b->clear->of_get_tool_around_max(0, 0, partner), -1);
    EXPECT_EQ(b->clear->of_get_tool_around_max(-1, 1, partner), -1);
    // Still the cell from the earlier hit, since the two failed searches did not write to it.
    EXPECT_EQ(partner, (CellPoint{2, 1, 0}));
}

TEST(TapDecision, CombinationTableFoldsLinesAndIgnoresOrder) {
    EXPECT_EQ(CandyScreenClear::of_get_combination(TOOL_LINE_COL, TOOL_BOMB), ACTION_BOMB_LINE);
    EXPECT_EQ(CandyScreenClear::of_get_combination(TOOL_BOMB, TOOL_LINE_COL), ACTION_BOMB_LINE);
    EXPECT_EQ(CandyScreenClear::of_get_combination(TOOL_LINE_COL, TOOL_LINE_ROW), ACTION_LINE_LINE);
    EXPECT_EQ(CandyScreenClear::of_get_combination(TOOL_FISH, TOOL_FISH), ACTION_NORMAL);
    // A search without a result returns -1, so its value can be passed straight into the table and
    // yields the plain action.
    EXPECT_EQ(CandyScreenClear::of_get_combination(-1, TOOL_BOMB), ACTION_NORMAL);
    EXPECT_EQ(CandyScreenClear::of_get_combination(TOOL_TIMER_BOMB, TOOL_BOMB), ACTION_NORMAL);
}

// A 5 x 5 board whose first n cells (top row first, left to right) are colour 0 and whose
// other cells alternate 1 and 2, so that only the first n cells form a group.
Rows group_board(int n) {
    Rows rows;
    for (int r = 0; r < 5; ++r) {
        std::string line;
        for (int c = 0; c < 5; ++c) {
            // Position in reading order, counted from the top-left cell.
            const int index = r * 5 + c;
            if (c > 0) line += ' ';
            // The checkerboard keeps equal colours from touching along rows or columns. With n = 7
            // the first two lines are "0 0 0 0 0" and "0 0 2 1 2".
            line += index < n ? "0" : ((r + c) % 2 == 0 ? "1" : "2");
        }
        rows.push_back(line);
    }
    return rows;
}

// Groups under five make no special, and each size from 5 to 8 makes its own. Sizes 9 and 12 give
// the same tool and 13 gives the next, which fixes both ends of that range.
TEST(PlainClear, GroupSizeDecidesTheSpecial) {
    const struct {
        int n;
        int tool;
    } cases[] = {{2, 0}, {4, 0}, {5, TOOL_LINE_ROW}, {6, TOOL_LINE_COL}, {7, TOOL_BOMB}, {8, TOOL_FISH},
                 {9, TOOL_SAME}, {12, TOOL_SAME}, {13, TOOL_WHEEL}};
    for (const auto& c : cases) {
        const auto b = make(group_board(c.n));
        // Tap the top-left cell (row 4, column 0).
        const CellPoint tap{4, 0, 0};
        CellPoint partner;
        // The decision comes first, as in play; the clear below is only meaningful once the action
        // is known to be plain.
        ASSERT_EQ(b->clear->of_get_action_2(tap.row, tap.col, partner), ACTION_NORMAL) << c.n;
        EXPECT_EQ(b->clear->do_clear_normal_2(tap, CellPoint{}, ACTION_NORMAL), c.n);
        int marked = 0;
        for (int r = 0; r < 5; ++r) {
            for (int col = 0; col < 5; ++col) {
                // Turns a board row back into the reading order of group_board: row 3, column 1
                // becomes 1 * 5 + 1 = 6, which is inside a group of 7.
                const bool in_group = (4 - r) * 5 + col < c.n;
                const auto& record = b->clear_records[r][col];
                marked += record.reasons.empty() ? 0 : 1;
                EXPECT_EQ(record.reasons, in_group ? std::vector<ClearReason>{REASON_NORMAL} : std::vector<ClearReason>{})
                    << c.n << " at " << r << "," << col;
                // When a special is made, all cells of the group point at the tapped cell, where
                // the pieces gather; smaller groups keep the default point.
                EXPECT_EQ(b->combine_point[r][col], in_group && c.n >= 5 ? tap : CellPoint{}) << c.n;
                // Only the tapped cell carries the new tool, so one group makes one special.
                EXPECT_EQ(b->combine_tool[r][col], r == tap.row && col == tap.col ? c.tool : 0) << c.n;
            }
        }
        EXPECT_EQ(marked, c.n);
    }
}

// The piece at (2,2) is locked and already marked by a line, yet it is still counted in the group
// and given a second reason.
TEST(PlainClear, KindsSitAtTheReasonIndex) {
    auto b = make({"1 2 1", "2 0 0", "1 2 1", "2 1 2"}, {{"lock", "000\n001\n000\n000"}});
    // A hit marked before the group's, recording no kind.
    b->clear_records[2][2].of_add_reason(REASON_LINE);
    EXPECT_EQ(b->clear->do_clear_normal_2({2, 1, 0}, {}, ACTION_NORMAL), 2);
    EXPECT_EQ(b->clear_records[2][1].reasons, (std::vector<ClearReason>{REASON_NORMAL}));
    EXPECT_EQ(b->clear_records[2][1].symbols, (std::vector<SymbolKind>{SYMBOL_COLOR_0}));
    EXPECT_EQ(b->clear_records[2][2].reasons, (std::vector<ClearReason>{REASON_LINE, REASON_NORMAL}));
    // Reasons and kinds are read by the same index, so the earlier hit without a kind needs an
    // empty entry. Otherwise the colour would be taken for the kind of the line hit.
    EXPECT_EQ(b->clear_records[2][2].symbols, (std::vector<SymbolKind>{SYMBOL_EMPTY, SYMBOL_COLOR_0}));
}

// The tapped fish at (2,1) has fish above and to the left, a bomb below and a same-colour piece to
// the right. Here the same-colour piece is chosen over the other fish, since two fish would not
// combine.
TEST(PlainClear, AnAreaOfSpecialsClearsWholeAndMakesASpecial) {
    auto b = make({"1 0F 1", "0F 0F *S", "1 0B 1", "2 1 2"});
    CellPoint partner;
    ASSERT_EQ(b->clear->of_get_action_2(2, 1, partner), ACTION_FISH_SAME);
    // The fish above touches only fish: it fires with the whole area of five.
    ASSERT_EQ(b->clear->of_get_action_2(3, 1, partner), ACTION_NORMAL);
    // The area joins touching specials whatever their colour: the four around (2,1) and that cell
    // itself. Five cells is also enough to make a row line at the tap.
    EXPECT_EQ(b->clear->do_clear_normal_2({3, 1, 0}, {}, ACTION_NORMAL), 5);
    EXPECT_EQ(marks(*b), (Rows{". 1 .", "1 1 1", ". 1 .", ". . ."}));
    EXPECT_EQ(b->combine_tool[3][1], TOOL_LINE_ROW);
    // The same-colour piece has no colour, so its mark records the colourless kind.
    EXPECT_EQ(b->clear_records[2][2].symbols, (std::vector<SymbolKind>{SYMBOL_COLORLESS}));
}

TEST(PlainClear, OtherActionsAndCellsMarkNothing) {
    auto b = make({"1 2 1", "2 0 0", "1 2 1", "2 1 2"});
    // This method handles the plain action only. Any other value must leave the board unmarked and
    // return 0, including values outside the combinations.
    for (int action : {0, 2, 5, 17, 18, -1}) {
        EXPECT_EQ(b->clear->do_clear_normal_2({2, 1, 0}, {}, static_cast<ClearAction>(action)), 0) << action;
    }
    EXPECT_EQ(b->clear->do_clear_normal_2({-1, 1, 0}, {}, ACTION_NORMAL), 0);
    // Row 4 is just past the top of a four-row board.
    EXPECT_EQ(b->clear->do_clear_normal_2({4, 0, 0}, {}, ACTION_NORMAL), 0);
    EXPECT_EQ(b->of_count_clearing(), 0);
    // A lone colour piece still marks itself: the decision, not the clear, refuses it.
    EXPECT_EQ(b->clear->do_clear_normal_2({0, 0, 0}, {}, ACTION_NORMAL), 1);
    b->clear->do_remove_clear_and_combine_status();
    auto e = make({"1 2 1", "2 . 0", "1 2 1", "2 1 2"});
    // An empty cell marks nothing and does not spread to the piece beside it.
    EXPECT_EQ(e->clear->do_clear_normal_2({2, 1, 0}, {}, ACTION_NORMAL), 0);
    EXPECT_EQ(e->of_count_clearing(), 0);
}

// Kinds are stored lazily: two reasons without a kind leave the list empty, and the third reason,
// with colour 3, first fills indexes 0 and 1 with empty kinds and then writes index 2. A repeated
// reason is added again, not merged.
TEST(ClearRecord, AddReasonPadsKindsToTheReasonIndex) {
    CandyCellClear record;
    record.of_add_reason(REASON_NORMAL);
    record.of_add_reason(REASON_LINE);
    EXPECT_TRUE(record.symbols.empty());
    record.of_add_reason(REASON_SAME, 3);
    record.of_add_reason(REASON_NORMAL, 5);
    EXPECT_EQ(record.reasons, (std::vector<ClearReason>{REASON_NORMAL, REASON_LINE, REASON_SAME, REASON_NORMAL}));
    EXPECT_EQ(record.symbols, (std::vector<SymbolKind>{SYMBOL_EMPTY, SYMBOL_EMPTY, SYMBOL_COLOR_3, SYMBOL_COLOR_5}));
}

}  // namespace
