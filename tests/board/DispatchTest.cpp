/*
 * Plays one move through do_clear on a small board and compares everything it leaves behind, as
 * text, with a stored picture. dispatch builds the 4 x 4 board around the two moved pieces, sets
 * the goal and the same-colour form, makes the call and hands the board to summary, which is put
 * together from the small formatters above it. The later tests go beyond the table: moves that
 * come to nothing, routines called directly, and what a wheel or same-colour piece keeps in its
 * cell. Where a colour is drawn at random, std::srand comes right before the call, so a failing
 * seed can be repeated.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ClearFixture.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"

namespace {
using namespace clear_fixture;
using Rows = std::vector<std::string>;

// Row comes before column, and the third field of the point is left out, so two points that differ
// only there print alike.
std::string pt(const CellPoint& p) { return "(" + std::to_string(p.row) + "," + std::to_string(p.col) + ")"; }

// The separator depends on out still being empty, so the first point gets no leading space and an
// empty list gives an empty string, which queue_text then shows as "aims []".
std::string points(const std::vector<CellPoint>& list) {
    std::string out;
    for (const CellPoint& p : list) out += (out.empty() ? "" : " ") + pt(p);
    return out;
}

// The indent and the line break after each row, the last included, have to match the raw strings
// of the table character for character, because the comparison is on the whole text.
std::string rows_text(const Rows& rows) {
    std::string out;
    for (const std::string& r : rows) out += "  " + r + "\n";
    return out;
}

// Per cell: c combined, a activated, f fire-now, u not clearable; '.' for none.
Rows flag_rows(const CandyScreen& s) {
    Rows out;
    // Counting down from the highest row gives the picture the same way up as the strings passed
    // to make: with four rows, P at row 2 is on the second line and T at row 1 on the third.
    for (int r = s.ii_rows - 1; r >= 0; --r) {
        std::string line;
        for (int c = 0; c < s.ii_cols; ++c) {
            const CandyCell& x = *s.cells[r][c];
            std::string f;
            // The letters are added in a fixed order, so a cell with several flags has one
            // possible spelling: an activated cell that is not clearable reads "au", as in the
            // first form of same + bomb.
            if (x.ib_combined) f += 'c';
            if (x.ib_activated) f += 'a';
            if (x.ib_fire_now) f += 'f';
            if (!x.ib_clearable) f += 'u';
            line += (c > 0 ? " " : "") + (f.empty() ? "." : f);
        }
        out.push_back(line);
    }
    return out;
}

// Fields at their resting value are left out: stage 0, an empty target list, and -1 for the fish
// and same colours. Zero is a real colour, so "fish 0" and "same 0" are printed, the latter with
// its aims even when there are none.
std::string queue_text(const ToolNeeding& t) {
    std::string out = std::to_string(t.type) + " at " + pt(t.point) + " colour " + std::to_string(t.color);
    if (t.stage != 0) out += " stage " + std::to_string(t.stage);
    if (t.fish_color != -1) out += " fish " + std::to_string(t.fish_color);
    if (!t.fish_points.empty()) out += " targets " + points(t.fish_points);
    if (t.same_color != -1) out += " same " + std::to_string(t.same_color) + " aims [" + points(t.same_aims) + "]";
    return out;
}

// Everything a dispatch leaves on a board: marks, flags, pieces, the T and P cells' firing
// fields, combine marks, queues and the whole-board action.
std::string summary(const CandyScreen& s, const CellPoint& t, const CellPoint& p, int result) {
    // The sections come in a fixed order, and the combine, queue and action lines appear just when
    // there is something to show. An unexpected queue entry or combine mark therefore turns up as
    // extra text and fails the case without a check of its own.
    std::string out = "result " + std::to_string(result) + "\nmarks:\n" + rows_text(marks(s)) + "flags:\n" +
                      rows_text(flag_rows(s)) + "pieces:\n" + rows_text(pieces(s));
    for (const auto& [name, at] : {std::pair<const char*, CellPoint>{"T", t}, {"P", p}}) {
        // The cell is read by index on the next line, so a point off the board has to be skipped
        // first.
        if (!s.is_on_board(at.row, at.col)) continue;
        const CandyCell& c = *s.cells[at.row][at.col];
        out += std::string(name) + ": bomb " + std::to_string(c.bomb_state) + ", wheel " +
               std::to_string(c.wheel_payload) + " to " + std::to_string(c.wheel_direction) + ", face " +
               std::to_string(c.tool_color) + "\n";
    }
    std::string combine;
    for (int r = 0; r < s.ii_rows; ++r) {
        for (int c = 0; c < s.ii_cols; ++c) {
            // A default CellPoint stands for no combine point. "(2,1)>(1,1)" reads as the cell at
            // (2,1) combining into (1,1); a cell may also point at itself, as the same-colour
            // piece does when it meets a line.
            if (s.combine_point[r][c] != CellPoint{}) combine += " " + pt({r, c, 0}) + ">" + pt(s.combine_point[r][c]);
            if (s.combine_tool[r][c] != 0) combine += " " + pt({r, c, 0}) + " makes " + std::to_string(s.combine_tool[r][c]);
        }
    }
    if (!combine.empty()) out += "combine:" + combine + "\n";
    // Entries are printed in queue order, so the order is checked too: bomb + line must queue 6
    // before 7.
    for (const ToolNeeding& q : s.tool_needings) out += "queued " + queue_text(q) + "\n";
    if (s.action->type != DOING_NONE) {
        // The cell list is cut down to its size and first entry, with the empty case tested before
        // front() is called. Same + same gives 14 cells, which is the 16 of the board less the
        // moved pair.
        out += "action " + std::to_string(s.action->type) + " at " + pt(s.action->point) + " " + pt(s.action->point2) +
               " " + pt(s.action->point3) + ", " + std::to_string(s.action->aims2.size()) + " cells from " +
               (s.action->aims2.empty() ? "-" : pt(s.action->aims2.front())) + "\n";
    }
    return out;
}

struct DispatchCase {
    const char* name;
    // The pieces of the tapped cell T at (1,1) and of its partner P at (2,1).
    const char* tapped;
    // Both pieces use the notation of make and are pasted into the middle of a row, so each must
    // be a single token without spaces.
    const char* partner;
    // Held as an int so that the table can also carry codes with no move behind them, such as -1
    // and 18; dispatch casts it at the call.
    int action;
    // Varied in the rows for action 7 alone. With 0 and 1 the bomb's cell ends up as a second
    // same-colour piece and the queue entry has no aims; with 2 and 3 the bomb takes colour 1 and
    // the entry lists the pieces of that colour. The other rows pass 1.
    int same_bomb_type;
    std::string expected;
};

// A 4 x 4 board of colours 1 to 3; colour 1 only at (3,3) and (0,0), colour 0 nowhere.
// Same-colour pieces face colour 1; a jelly goal on (0,3) is the one fish target.
std::string dispatch(const DispatchCase& c) {
    // T and P are neighbours in one column, with P one row above T.
    const CellPoint t{1, 1, 0};
    const CellPoint p{2, 1, 0};
    // The strings run from the top row down, so P's row is written before T's. The jelly grid
    // follows the same order: its last line is row 0, which puts the single 1 on (0,3).
    auto b = make({"2 3 2 1", std::string("3 ") + c.partner + " 3 2", std::string("2 ") + c.tapped + " 2 3", "1 3 2 3"},
                  {{"jelly", "0000\n0000\n0000\n0001"}});
    // The board gets the address of this local, so both the move and the summary have to run
    // before dispatch returns. The summary is plain text and does not depend on either object
    // afterwards.
    CandyTarget goals("");
    goals.il_target_jelly = 1;
    b->target = &goals;
    b->ii_same_bomb_type = c.same_bomb_type;
    for (const CellPoint& x : {t, p}) {
        // The colour is fixed here so that no random draw can enter the expected text. With colour
        // 1 the aims are (0,0), (3,3) and the partner's cell once it has been recoloured.
        if (at(*b, x.row, x.col).tool == TOOL_SAME) at(*b, x.row, x.col).tool_color = 1;
    }
    // The tapped cell goes first. The order can matter: two lines combine at (1,1), the tapped
    // cell, while a same-colour piece pulls the combine point to its own cell whichever side it is
    // on.
    const int result = b->clear->do_clear(t, p, static_cast<ClearAction>(c.action));
    return summary(*b, t, p, result);
}

// Covers the codes 1 to 17 with pieces that suit them, several in both tap orders, then codes and
// cells that do nothing. A changed rule shows up as a difference in the section it touches.
TEST(Dispatch, EveryAction) {
    const DispatchCase cases[] = {
        {"1: a pair", "0", "0", 1, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 0 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
)"},
        {"2: line + line", "0-", "0|", 2, 1, R"(result 7
marks:
  . 3 . .
  . + . .
  3 1 3 3
  . 3 . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 0| 3 2
  2 0- 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
combine: (2,1)>(1,1)
queued 3 at (1,1) colour 0
)"},
        {"3: bomb + bomb", "0B", "0B", 3, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0B 3 2
  2 0B 2 3
  1 3 2 3
T: bomb 3, wheel 0 to -1, face 0
P: bomb 3, wheel 0 to -1, face 0
combine: (2,1)>(1,1)
)"},
        {"4: bomb + line", "0B", "1-", 4, 1, R"(result 9
marks:
  . . . .
  1 1 1 .
  1 1 1 .
  1 1 1 .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1 3 2
  2 0 2 3
  1 3 2 3
T: bomb 1, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 1
combine: (2,1)>(1,1)
queued 6 at (1,1) colour 1 stage 2
queued 7 at (1,1) colour 1 stage 2
)"},
        {"4: line + bomb", "1|", "0B", 4, 1, R"(result 9
marks:
  . . . .
  1 1 1 .
  1 1 1 .
  1 1 1 .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 1 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 1, wheel 0 to -1, face 0
combine: (2,1)>(1,1)
queued 6 at (1,1) colour 1 stage 2
queued 7 at (1,1) colour 1 stage 2
)"},
        {"5: same + plain", "*S", "2", 5, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 0, wheel 0 to -1, face 2
queued 8 at (1,1) colour 1 same 1 aims [(0,0) (2,1) (3,3)]
)"},
        {"6: same + line", "*S", "0-", 6, 1, R"(result 1
marks:
  . . . .
  . . . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1- 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 0, wheel 0 to -1, face 0
combine: (1,1)>(1,1) (2,1)>(1,1)
queued 9 at (1,1) colour 1 same 1 aims [(0,0) (2,1) (3,3)]
)"},
        {"6: line + same", "0|", "*S", 6, 1, R"(result 1
marks:
  . . . .
  . 1 . .
  . . . .
  . . . .
flags:
  . . . .
  . c . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 1| 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 1
combine: (1,1)>(2,1) (2,1)>(2,1)
queued 9 at (2,1) colour 1 same 1 aims [(0,0) (1,1) (3,3)]
)"},
        {"7: same + bomb, first form", "*S", "0B", 7, 1, R"(result 1
marks:
  . . . .
  . . . .
  . 1 . .
  . . . .
flags:
  . . . .
  . au . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 1, wheel 0 to -1, face 0
combine: (1,1)>(1,1) (2,1)>(1,1)
queued 10 at (1,1) colour 0 same 0 aims []
)"},
        {"7: bomb + same, first form", "0B", "*S", 7, 0, R"(result 1
marks:
  . . . .
  . 1 . .
  . . . .
  . . . .
flags:
  . . . .
  . c . .
  . au . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 1, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 1
combine: (1,1)>(2,1) (2,1)>(2,1)
queued 10 at (2,1) colour 0 same 0 aims []
)"},
        {"7: same + bomb, second form", "*S", "0B", 7, 2, R"(result 1
marks:
  . . . .
  . . . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1B 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 1, wheel 0 to -1, face 0
combine: (1,1)>(1,1) (2,1)>(1,1)
queued 10 at (1,1) colour 1 same 1 aims [(0,0) (2,1) (3,3)]
)"},
        {"7: same + bomb, third form", "*S", "0B", 7, 3, R"(result 1
marks:
  . . . .
  . . . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1B 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 1, wheel 0 to -1, face 0
combine: (1,1)>(1,1) (2,1)>(1,1)
queued 10 at (1,1) colour 1 same 1 aims [(0,0) (2,1) (3,3)]
)"},
        {"8: same + same", "*S", "*S", 8, 1, R"(result 2
marks:
  . . . .
  . 9 . .
  . 9 . .
  . . . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 *S 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 0, wheel 0 to -1, face 1
action 11 at (2,1) (1,1) (2,1), 14 cells from (0,0)
)"},
        {"9: fish + same", "0F", "*S", 9, 1, R"(result 1
marks:
  . . . .
  . 1 . .
  . . . .
  . . . .
flags:
  . . . .
  . c . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 1F 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 1
combine: (1,1)>(2,1) (2,1)>(2,1)
queued 15 at (2,1) colour 1 same 1 aims [(0,0) (1,1) (3,3)]
)"},
        {"10: fish + line", "0F", "1-", 10, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 1- 3 2
  2 0F 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 1
combine: (2,1)>(1,1)
queued 14 at (1,1) colour 0 fish 0 targets (0,3)
queued 4 at (1,1) colour 0
)"},
        {"10: line + fish", "1|", "0F", 10, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 0F 3 2
  2 1| 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 0, wheel 0 to -1, face 0
combine: (2,1)>(1,1)
queued 14 at (1,1) colour 0 fish 0 targets (0,3)
queued 4 at (1,1) colour 0
)"},
        {"11: fish + bomb", "0B", "0F", 11, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . c . .
  . c . .
  . . . .
pieces:
  2 3 2 1
  3 0F 3 2
  2 0B 2 3
  1 3 2 3
T: bomb 1, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
combine: (2,1)>(1,1)
queued 13 at (1,1) colour 0 fish 0 targets (0,3)
queued 4 at (1,1) colour 0
)"},
        {"12: wheel + plain", "*W", "2", 12, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 2 3 2
  2 *W 2 3
  1 3 2 3
T: bomb 0, wheel 0 to 4, face 1
P: bomb 0, wheel 0 to -1, face 2
combine: (1,1)>(1,1) (2,1)>(1,1)
queued 4 at (2,1) colour 0
)"},
        {"13: wheel + line", "0-", "*W", 13, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *W 3 2
  2 0- 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 1 to 2, face 1
combine: (1,1)>(2,1) (2,1)>(2,1)
)"},
        {"14: wheel + bomb", "*W", "0B", 14, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0B 3 2
  2 *W 2 3
  1 3 2 3
T: bomb 0, wheel 4 to 4, face 1
P: bomb 1, wheel 0 to -1, face 0
combine: (1,1)>(1,1) (2,1)>(1,1)
)"},
        {"15: wheel + same", "*W", "*S", 15, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *S 3 2
  2 *W 2 3
  1 3 2 3
T: bomb 0, wheel 2 to 4, face 1
P: bomb 0, wheel 0 to -1, face 1
combine: (1,1)>(1,1) (2,1)>(1,1)
)"},
        {"16: wheel + fish", "0F", "*W", 16, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *W 3 2
  2 0F 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 5 to 2, face 1
combine: (1,1)>(2,1) (2,1)>(2,1)
)"},
        {"17: wheel + wheel", "*W", "*W", 17, 1, R"(result 2
marks:
  . . . .
  . 1 . .
  . 1 . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 *W 3 2
  2 *W 2 3
  1 3 2 3
T: bomb 0, wheel 3 to 4, face 1
P: bomb 0, wheel 3 to 2, face 4
combine: (2,1)>(1,1)
)"},
        {"0: nothing", "0", "0", 0, 1, R"(result 0
marks:
  . . . .
  . . . .
  . . . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 0 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
)"},
        {"-1: not a move", "0", "0", -1, 1, R"(result 0
marks:
  . . . .
  . . . .
  . . . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 0 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
)"},
        {"18: not a move", "0", "0", 18, 1, R"(result 0
marks:
  . . . .
  . . . .
  . . . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 0 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 0
P: bomb 0, wheel 0 to -1, face 0
)"},
        {"1: an empty cell", ".", "0", 1, 1, R"(result 0
marks:
  . . . .
  . . . .
  . . . .
  . . . .
flags:
  . . . .
  . . . .
  . . . .
  . . . .
pieces:
  2 3 2 1
  3 0 3 2
  2 . 2 3
  1 3 2 3
T: bomb 0, wheel 0 to -1, face 1
P: bomb 0, wheel 0 to -1, face 0
)"},
    };
    // EXPECT rather than ASSERT lets the remaining cases run after a failure, and the name tells
    // which one differs, since several share an action code.
    for (const auto& c : cases) EXPECT_EQ(dispatch(c), c.expected) << c.name;
}

// All the calls in the loop return 0, but they stop at different depths. Code 0 or a first cell
// off the board leaves the state alone; codes such as -1 and 18 still record the move and reset
// the board before coming to nothing.
TEST(Dispatch, MoveCodesOutsideTheTableResetAndMarkNothing) {
    auto b = make({"2 3 2 1", "3 0B 3 2", "2 0- 2 3", "1 3 2 3"});
    auto& rules = *b->clear;
    // Plants one trace of each kind that a reset has to wipe, on cells away from the moved pair.
    // assign(1, ...) leaves exactly one entry in each queue whatever the previous case left there.
    auto dirty = [&]() {
        at(*b, 0, 0).ib_activated = true;
        at(*b, 0, 1).ib_clearable = false;
        b->clear_records[3][3].of_add_reason(REASON_LINE);
        b->combine_tool[3][0] = TOOL_BOMB;
        b->tool_needings.assign(1, ToolNeeding(DOING_BOMB));
        b->tool_needings2.assign(1, ToolNeeding(DOING_WHEEL));
    };
    // The board has rows and columns 0 to 3, so (1,4) and (4,0) are each one step past the edge
    // and (-1,1) one before it. Code 4 and code 1 are real moves, which shows that the cell alone
    // is enough to stop the call.
    const struct {
        int action;
        CellPoint first;
        bool reset;
    } cases[] = {
        {0, {1, 1, 0}, false},  {-1, {1, 1, 0}, true},  {-100, {1, 1, 0}, true}, {18, {1, 1, 0}, true},
        {4, {-1, 1, 0}, false}, {4, {1, 4, 0}, false}, {1, {4, 0, 0}, false},
    };
    for (const auto& c : cases) {
        // Planted anew for each case, because a case with a reset wipes the traces the next one
        // needs.
        dirty();
        const std::size_t moves = rules.move_points.size();
        EXPECT_EQ(rules.do_clear(c.first, {2, 1, 0}, static_cast<ClearAction>(c.action)), 0) << c.action;
        // A recorded move adds two points, one for each of its cells. The list is not emptied by
        // the reset, so the check is on growth and not on size.
        EXPECT_EQ(rules.move_points.size(), moves + (c.reset ? 2 : 0)) << c.action;
        EXPECT_EQ(at(*b, 0, 0).ib_activated, !c.reset) << c.action;
        EXPECT_EQ(at(*b, 0, 1).ib_clearable, c.reset) << c.action;
        // The last three cases follow one another without a reset, so the same cell is given its
        // reason again each time. The count stays at 1 because it counts cells, not reasons.
        EXPECT_EQ(b->of_count_clearing(), c.reset ? 0 : 1) << c.action;
        EXPECT_EQ(b->combine_tool[3][0], c.reset ? 0 : TOOL_BOMB) << c.action;
        EXPECT_EQ(b->tool_needings.empty(), c.reset) << c.action;
        EXPECT_EQ(b->tool_needings2.empty(), c.reset) << c.action;
    }
    // The combine points of the previous pass stay through the reset.
    b->combine_point[0][3] = CellPoint{1, 1, 0};
    rules.do_clear({1, 1, 0}, {2, 1, 0}, ACTION_BOMB_LINE);
    EXPECT_EQ(b->combine_point[0][3], (CellPoint{1, 1, 0}));
    // The points are appended in argument order, so the partner's cell is the last one.
    EXPECT_EQ(rules.move_points.back(), (CellPoint{2, 1, 0}));
}

// Calls each of the 17 pair routines directly, past the checks of do_clear, with the bad point in
// either position. That makes 3 points x 17 routines x 2 orders = 102 calls, and each must return
// 0.
TEST(Dispatch, RoutinesRefusePointsOffTheBoard) {
    auto b = make({"2 3 2 1", "3 0B 3 2", "2 0- 2 3", "1 3 2 3"});
    auto& r = *b->clear;
    const CellPoint on{1, 1, 0};
    // The default CellPoint is in the list because it means "no point" and must not be taken for a
    // real cell.
    for (const CellPoint off : {CellPoint{-1, 1, 0}, CellPoint{1, 4, 0}, CellPoint{}}) {
        // The routines share one signature, so a pointer to member can walk through them. A new
        // routine for a pair has to be added to this list to be covered.
        for (int (CandyScreenClear::*routine)(CellPoint, CellPoint) :
             {&CandyScreenClear::do_clear_line_line, &CandyScreenClear::do_clear_bomb_bomb,
              &CandyScreenClear::do_clear_bomb_line, &CandyScreenClear::do_clear_same,
              &CandyScreenClear::do_clear_same_line, &CandyScreenClear::do_clear_same_bomb,
              &CandyScreenClear::do_clear_same_bomb2, &CandyScreenClear::do_clear_same_same,
              &CandyScreenClear::do_clear_fish_same, &CandyScreenClear::do_clear_fish_line,
              &CandyScreenClear::do_clear_fish_bomb, &CandyScreenClear::do_clear_wheel,
              &CandyScreenClear::do_clear_wheel_line, &CandyScreenClear::do_clear_wheel_bomb,
              &CandyScreenClear::do_clear_wheel_same, &CandyScreenClear::do_clear_wheel_fish,
              &CandyScreenClear::do_clear_wheel_wheel}) {
            EXPECT_EQ((r.*routine)(on, off), 0);
            EXPECT_EQ((r.*routine)(off, on), 0);
        }
    }
    // The calls share one board, so a single check at the end catches a mark, queue entry or
    // action left by any of them.
    EXPECT_EQ(b->of_count_clearing(), 0);
    EXPECT_TRUE(b->tool_needings.empty());
    EXPECT_EQ(b->action->type, DOING_NONE);
    // Here both cells are on the board, but they hold a line and a bomb and no wheel, so the
    // shared wheel entry returns 0 and marks nothing.
    EXPECT_EQ(r.do_clear_wheel_pub(on, {2, 1, 0}, ACTION_WHEEL_WHEEL), 0);
    EXPECT_EQ(r.do_clear_wheel_pub(on, {2, 1, 0}, ACTION_SAME), 0);
    EXPECT_EQ(b->of_count_clearing(), 0);
}

// The routines are called directly and the partner cells hold plain pieces, so the side can be
// seen to follow from the two positions alone.
TEST(Dispatch, WheelAwayFromItsPartnerHasNoSide) {
    auto b = make({"2 3 2 1", "3 2 3 2", "2 *W 2 3", "1 3 2 3"});
    // Starts from a real side, so that the -1 expected below must have been written by the call
    // and cannot be a value left from loading.
    at(*b, 1, 1).wheel_direction = 3;
    // (3,3) does not touch (1,1), so there is no side to record. The call still counts as done: it
    // returns 1 and stores the payload for a line.
    EXPECT_EQ(b->clear->do_clear_wheel_line({1, 1, 0}, {3, 3, 0}), 1);
    EXPECT_EQ(at(*b, 1, 1).wheel_payload, 1);
    EXPECT_EQ(at(*b, 1, 1).wheel_direction, -1);
    // The sides, seen from the wheel: 1 is the next column, 2 the row below, 3 the previous
    // column, 4 the row above. Each step expects a value other than the one before, so a call that
    // failed to write it would be noticed.
    for (const auto& [partner, side] : {std::pair<CellPoint, int>{{2, 1, 0}, 4}, {{0, 1, 0}, 2}, {{1, 0, 0}, 3}, {{1, 2, 0}, 1}}) {
        EXPECT_EQ(b->clear->do_clear_wheel_bomb({1, 1, 0}, partner), 1);
        EXPECT_EQ(at(*b, 1, 1).wheel_direction, side) << pt(partner);
    }
}

// The board shows the colours 0 to 3, and the same-colour piece starts with 5. The first use has
// to draw a colour from those four, and that one colour must then agree in the piece, the queue
// entry and the recoloured partner.
TEST(Dispatch, SameColourOutsideTheColoursInPlayIsRedrawnOnce) {
    for (unsigned seed = 1; seed <= 30; ++seed) {
        auto b = make({"2 3 2 1", "3 0- 3 2", "2 *S 2 0", "1 3 2 3"});
        at(*b, 1, 1).tool_color = 5;
        // The draw differs from seed to seed, so the checks below are about agreement and range
        // and not about one particular colour.
        std::srand(seed);
        ASSERT_EQ(b->clear->do_clear({1, 1, 0}, {2, 1, 0}, ACTION_SAME_LINE), 1);
        const int colour = at(*b, 1, 1).tool_color;
        EXPECT_GE(colour, 0);
        EXPECT_LT(colour, 4);
        // ASSERT, because the next lines index the first entry.
        ASSERT_EQ(b->tool_needings.size(), 1u);
        EXPECT_EQ(b->tool_needings[0].same_color, colour);
        EXPECT_EQ(at(*b, 2, 1).symbol, colour);
        // The aims are the pieces of that colour, the recoloured line among them.
        for (const CellPoint& p : b->tool_needings[0].same_aims) EXPECT_EQ(at(*b, p.row, p.col).symbol, colour);
        EXPECT_FALSE(b->tool_needings[0].same_aims.empty());
        // The colour stays: a second use aims at the same one.
        b->clear->do_clear({1, 1, 0}, {2, 1, 0}, ACTION_SAME_LINE);
        EXPECT_EQ(at(*b, 1, 1).tool_color, colour);
    }
}

}  // namespace
