/*
 * Checks the picture, overlay and face names that a cell reports for itself. A table pairs built
 * cells with the expected strings, and one loop compares them without any board. The same-colour
 * face needs more, because its valid colours depend on the running board, so those tests load a
 * board and hang it on a manager first. An out-of-range tool_color is replaced by a drawn one
 * during the face call, which is why the tests seed std::rand and read tool_color after the call
 * rather than before it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "LevelText.h"
#include "ManagerGuard.h"
#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "state/CandyManager.h"

namespace {

// One cell and the three names it must give. An empty string is a real expectation here: the cell
// must report no name, not merely an unchecked one.
struct PictureRow {
    const char* what;
    CandyCell cell;
    const char* picture;
    const char* overlay;
    const char* face;
};

CellBuilder with_stone_colour(CellBuilder b, int colour) { return b.stone_color(colour); }

// Map state 0 is one unplayable value; the decoration row reaches the same empty result with 3.
CellBuilder unplayable(CellBuilder b) { return b.map(0); }

std::vector<PictureRow> picture_rows() {
    // Layer counts and colours go straight into the names: stone colour 4 at 2 layers gives
    // stone_color4_2.png, while colour 9 falls back to the uncoloured stone1.png. Zero layers
    // usually means no picture, but a lotus at 0 still gives lotus0.png, and a timer below 0 drops
    // the overlay and keeps the piece.
    return {
        {"empty cell", empty_cell(), "", "", ""},
        {"unplayable colour piece", unplayable(piece(2)), "", "", ""},
        {"decoration counts as unplayable", piece(2).map(3), "", "", ""},
        {"plain colour piece", piece(3), "f3.png", "", ""},
        {"colour piece with special 3", special(1, TOOL_3), "", "", ""},
        {"red row line", special(0, TOOL_LINE_ROW), "row_tool.png", "", "face_row"},
        {"column line", special(5, TOOL_LINE_COL), "col_tool.png", "", "face_col"},
        {"bomb", special(2, TOOL_BOMB), "target_bomb.png", "", "face_bomb"},
        {"fish", special(4, TOOL_FISH), "bird0.png", "", "face_fish"},
        {"red egg", special(0, TOOL_EGG), "egg0.png", "", ""},
        {"luck", special(7, TOOL_LUCK), "luck7.png", "", ""},
        {"five more seconds", special(1, TOOL_ADD_5_SECONDS), "f1.png", "add5seconds.png", ""},
        {"five more moves", special(6, TOOL_ADD_5_MOVES), "f6.png", "add5moves.png", ""},
        {"timer bomb at 0", special(3, TOOL_TIMER_BOMB).timer(0), "f3.png", "num0.png", ""},
        {"timer bomb at 12", special(3, TOOL_TIMER_BOMB).timer(12), "f3.png", "num12.png", ""},
        {"timer bomb below 0", special(3, TOOL_TIMER_BOMB).timer(-1), "f3.png", "", ""},
        {"colourless special on a colour piece", piece(2).tool(TOOL_SAME), "", "", ""},
        {"unknown special on a colour piece", piece(2).tool(99), "", "", ""},
        {"negative special on a colour piece", piece(2).tool(-4), "", "", ""},
        {"unplayable timer bomb", unplayable(special(3, TOOL_TIMER_BOMB)), "", "", ""},
        {"wheel", special(0, TOOL_WHEEL), "wheel.png", "", "face_wheel"},
        {"colourless without special", piece(SYMBOL_COLORLESS), "", "", ""},
        {"colourless with a line", piece(SYMBOL_COLORLESS).tool(TOOL_LINE_ROW), "", "", ""},
        {"coloured stone 4 at 2", with_stone_colour(stone(STONE_PLAIN, 2), 4), "stone_color4_2.png", "", ""},
        {"uncoloured stone at 2", stone(STONE_PLAIN, 2), "stone2.png", "", ""},
        {"stone colour out of range", with_stone_colour(stone(STONE_PLAIN, 1), 9), "stone1.png", "", ""},
        {"stone at 0 layers", with_stone_colour(stone(STONE_PLAIN, 0), 4), "", "", ""},
        {"stone at negative layers", stone(STONE_PLAIN, -3), "", "", ""},
        {"oil stone", stone(STONE_OIL, 3), "stone_oil.png", "", ""},
        {"oil stone at 0", stone(STONE_OIL, 0), "", "", ""},
        {"pie cell", stone(STONE_PIE_12, 1), "batch_back_128.png", "", ""},
        {"coloured block cell", stone(STONE_BLOCK_23, 0), "batch_back_128.png", "", ""},
        {"firefly", stone(STONE_FIREFLY, 1), "batch_back_128.png", "", ""},
        {"covering cell", stone(STONE_COVERING, 1), "batch_back_128.png", "", ""},
        {"big stone cell", stone(STONE_BIG, 1), "batch_back_128.png", "", ""},
        {"hard stone", stone(STONE_HARD, 2), "hardstone2.png", "", ""},
        {"hard stone at 0", stone(STONE_HARD, 0), "", "", ""},
        {"mushroom", stone(STONE_MUSHROOM, 3), "mushroom3.png", "", ""},
        {"mushroom at 0", stone(STONE_MUSHROOM, 0), "", "", ""},
        {"lotus", stone(STONE_LOTUS, 2), "lotus2.png", "", ""},
        {"lotus at 0", stone(STONE_LOTUS, 0), "lotus0.png", "", ""},
        {"unknown stone type", stone(30, 2), "", "", ""},
        {"chocolate at 1", chocolate(1), "batch_back_128.png", "", ""},
        {"chocolate at 0", chocolate(0), "", "", ""},
        {"move stone", move_stone(MOVE_STONE, 2), "move_stone2.png", "", ""},
        {"move stone at 0", move_stone(MOVE_STONE, 0), "", "", ""},
        {"hard move stone", move_stone(MOVE_HARD, 3), "hard_move_stone3.png", "", ""},
        {"bug at 1", move_stone(MOVE_BUG, 1), "move_stone_bug.png", "", ""},
        {"bug at 2", move_stone(MOVE_BUG, 2), "", "", ""},
        {"empty bottle", bottle(2, 3), "bottle_empty.png", "", ""},
        {"filled bottle", bottle(1, 3), "bottle3.png", "", ""},
        {"bottle at 0", bottle(0, 3), "", "", ""},
        {"unknown moving obstacle", move_stone(7, 1), "", "", ""},
        {"goods 12", goods(SYMBOL_GOODS_12), "batch_back_128.png", "", ""},
        {"goods 13", goods(SYMBOL_GOODS_13), "batch_back_128.png", "", ""},
        {"unknown kind", goods(14), "", "", ""},
        {"negative unknown kind", goods(-7), "", "", ""},
    };
}

TEST(CandyCellPictures, PictureOverlayAndFacePerCell) {
    // The rows are taken as non-const copies because the face call may write tool_color. The table
    // has no colourless same-colour piece, since its face depends on the board; the fixture below
    // covers it.
    for (PictureRow row : picture_rows()) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.cell.of_get_tex_file_symbol(false), row.picture);
        // For these rows the flag must make no difference to the name.
        EXPECT_EQ(row.cell.of_get_tex_file_symbol(true), row.picture);
        EXPECT_EQ(row.cell.of_get_tex_file_tool(), row.overlay);
        EXPECT_EQ(row.cell.of_get_spine_symbol_face(), row.face);
    }
}

// A running board of the given colour count, set into the manager for the fixture's life.
class SameColourFace : public ::testing::Test {
protected:
    // Call this first in a test. The manager gets a bare pointer while board_ keeps ownership, so
    // the pointer must be set again whenever board_ is replaced.
    void use_board(int colours) {
        board_ = load(level_text(4, 3, colours, {}));
        manager_.screen = board_.get();
    }
    // Runs before the members are destroyed. board_ is declared last and so goes first; without
    // this reset the manager would hold a dangling pointer while guard_ and manager_ are torn
    // down.
    void TearDown() override { manager_.screen = nullptr; }

    // Must stay above guard_, which is built from it and has to be destroyed before it.
    CandyManager manager_;
    ManagerGuard guard_{manager_};
    std::unique_ptr<CandyScreen> board_;
};

TEST_F(SameColourFace, OutOfRangeColourIsDrawnAmongTheColoursInPlayAndKept) {
    use_board(4);
    ASSERT_EQ(board_->ii_colors, 4);
    for (unsigned seed = 1; seed <= 200; ++seed) {
        std::srand(seed);
        CandyCell cell = special(0, TOOL_SAME).cell;
        // With four colours the valid range is 0 to 3, so 5 forces a draw.
        cell.tool_color = 5;
        // One call does two things: it returns the name and stores the drawn colour in tool_color.
        // A stored 2 must go with face_same2.
        const std::string face = cell.of_get_spine_symbol_face();
        ASSERT_GE(cell.tool_color, 0);
        ASSERT_LT(cell.tool_color, 4);
        ASSERT_EQ(face, "face_same" + std::to_string(cell.tool_color));
        const int kept = cell.tool_color;
        // A second call finds a valid colour and must not draw again, otherwise the face would
        // change between calls.
        ASSERT_EQ(cell.of_get_spine_symbol_face(), face);
        ASSERT_EQ(cell.tool_color, kept);
    }
}

TEST_F(SameColourFace, NegativeColourIsDrawnToo) {
    use_board(4);
    std::srand(7);
    CandyCell cell = special(0, TOOL_SAME).cell;
    // The lower bound needs its own test, as a check against the colour count alone would let -1
    // through.
    cell.tool_color = -1;
    const std::string face = cell.of_get_spine_symbol_face();
    EXPECT_GE(cell.tool_color, 0);
    EXPECT_LT(cell.tool_color, 4);
    EXPECT_EQ(face, "face_same" + std::to_string(cell.tool_color));
}

TEST_F(SameColourFace, InRangeColourIsKeptWithoutADraw) {
    use_board(5);
    std::srand(11);
    // Remembers the first value after seed 11. After reseeding, the last line sees the same value
    // only if the face call took nothing from std::rand.
    const int expected_next = std::rand();
    std::srand(11);
    CandyCell cell = special(0, TOOL_SAME).cell;
    // 4 is the highest valid colour of five, so this also pins the upper edge of the range.
    cell.tool_color = 4;
    EXPECT_EQ(cell.of_get_spine_symbol_face(), "face_same4");
    EXPECT_EQ(cell.tool_color, 4);
    EXPECT_EQ(std::rand(), expected_next);
}

TEST_F(SameColourFace, UnplayableSameColourPieceKeepsItsColour) {
    use_board(4);
    CandyCell cell = special(0, TOOL_SAME).map(0).cell;
    // 9 would be redrawn on a playable piece. Its survival shows that the playable check comes
    // before the draw.
    cell.tool_color = 9;
    EXPECT_EQ(cell.of_get_spine_symbol_face(), "");
    EXPECT_EQ(cell.tool_color, 9);
}

TEST(CandyCellPicturesNoBoard, SameColourFaceTakesSixColoursWithoutARunningBoard) {
    CandyManager manager;
    ManagerGuard guard{manager};
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::srand(seed);
        CandyCell cell = special(0, TOOL_SAME).cell;
        // 6 is the first value past the six-colour range used when the manager has been given no
        // board, so the result must fall in 0 to 5.
        cell.tool_color = 6;
        cell.of_get_spine_symbol_face();
        ASSERT_GE(cell.tool_color, 0);
        ASSERT_LT(cell.tool_color, 6);
    }
    // Saved and put back by hand so that the guard finds the pointer as it left it. The check in
    // between is an EXPECT because a failing ASSERT would return and skip the restore.
    CandyManager* saved = g;
    g = nullptr;
    CandyCell cell = special(0, TOOL_SAME).cell;
    // 5 is kept, which shows that six colours also apply with no manager at all.
    cell.tool_color = 5;
    EXPECT_EQ(cell.of_get_spine_symbol_face(), "face_same5");
    g = saved;
}

}  // namespace
