/*
 * Checks how piece codes become cells, from the level file's symbol layer as well as from the csv
 * layers of a map file, and how second colours are read. A code sets the symbol together with the
 * fields that go with it, such as stone type and level. Codes for pies and blocks need a 2 x 2
 * area, which a later step fills in or gives up. Layers of a map file replace the level file's
 * layers of the same name, and their tile numbers are translated before they are used as codes.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "host/BoardText.h"

namespace {

constexpr int kRandom = -100;  // the symbol is a random colour in range

// A 4 x 4 board, all empty but the cell (1, 1), which holds `code`.
std::unique_ptr<CandyScreen> one_code(const std::string& code, unsigned seed = 1) {
    // The code sits on the third line, which is row 1, so it has room above and to the right. Pies
    // and blocks need that room and would otherwise become random colours.
    const std::string symbol = "z,z,z,z\nz,z,z,z\nz," + code + ",z,z\nz,z,z,z";
    return load(level_text(4, 4, 4, {{"map", full_map(4, 4)}, {"symbol", symbol}}), "", seed);
}

// A code and the fields it must set on the cell. Fields that do not belong to the kind are checked
// as well, at 0 or, for the bottle colour, -1.
struct CodeCase {
    const char* code;
    int symbol;
    int stone_type;
    int stone_level;
    int move_type;
    int move_level;
    int chocolate;
    int bottle;
};

// Numbers below 100 name a kind, and a bare kind gets level 1: 9 is a stone of level 1. Longer
// ones add type and level: 921 is kind 9, type 10, level 3, and 1140 is kind 11, type 4, level 2.
// Combinations without a piece, such as 950 or 1199, give a random colour. The text 1120 is random
// too while 01120 is read by its number, so leading zeros matter.
TEST(LoaderSymbols, CodeTable) {
    const CodeCase cases[] = {
        {"a", 9, 0, 1, 0, 0, 0, -1},     {"b", 9, 0, 2, 0, 0, 0, -1},     {"c", 9, 0, 3, 0, 0, 0, -1},
        {"d", 9, 0, 4, 0, 0, 0, -1},     {"E", 9, 0, 5, 0, 0, 0, -1},     {"f", 9, 1, 1, 0, 0, 0, -1},
        {"g", 9, 10, 3, 0, 0, 0, -1},    {"M", 9, 20, 6, 0, 0, 0, -1},    {"h", 10, 0, 0, 0, 0, 1, -1},
        {"I", 10, 0, 0, 0, 0, 2, -1},    {"j", 11, 0, 0, 0, 1, 0, -1},    {"k", 11, 0, 0, 0, 2, 0, -1},
        {"o", 11, 0, 0, 0, 3, 0, -1},    {"p", 11, 0, 0, 0, 4, 0, -1},    {"Q", 11, 0, 0, 0, 5, 0, -1},
        {"w", 11, 0, 0, 4, 2, 0, -1},    {"x", 12, 0, 0, 0, 0, 0, -1},    {"Y", 13, 0, 0, 0, 0, 0, -1},
        {"z", -1, 0, 0, 0, 0, 0, -1},    {"n", kRandom, 0, 0, 0, 0, 0, -1}, {"N", kRandom, 0, 0, 0, 0, 0, -1},
        {"*", kRandom, 0, 0, 0, 0, 0, -1}, {"1120", kRandom, 0, 0, 0, 0, 0, -1}, {"01120", 11, 0, 0, 1, 1, 0, -1},
        {"r", 0, 0, 0, 0, 0, 0, -1},     {"", 0, 0, 0, 0, 0, 0, -1},      {"3", 3, 0, 0, 0, 0, 0, -1},
        {"-5", -1, 0, 0, 0, 0, 0, -1},   {"9", 9, 0, 1, 0, 0, 0, -1},     {"10", 10, 0, 0, 0, 0, 1, -1},
        {"11", 11, 0, 0, 0, 1, 0, -1},   {"12", 12, 0, 0, 0, 0, 0, -1},   {"14", 13, 0, 0, 0, 0, 0, -1},
        {"99", 13, 0, 0, 0, 0, 0, -1},   {"903", 9, 0, 3, 0, 0, 0, -1},   {"910", 9, 1, 1, 0, 0, 0, -1},
        {"921", 9, 10, 3, 0, 0, 0, -1},  {"950", kRandom, 0, 0, 0, 0, 0, -1}, {"1002", 10, 0, 0, 0, 0, 2, -1},
        {"1050", kRandom, 0, 0, 0, 0, 0, -1}, {"1103", 11, 0, 0, 0, 3, 0, -1}, {"1140", 11, 0, 0, 4, 2, 0, -1},
        {"1199", kRandom, 0, 0, 0, 0, 0, -1}, {"500", kRandom, 0, 0, 0, 0, 0, -1}, {"5000", kRandom, 0, 0, 0, 0, 0, -1},
        {"99999999999999999999", kRandom, 0, 0, 0, 0, 0, -1}, {"ab", 0, 0, 0, 0, 0, 0, -1},
    };
    for (const auto& c : cases) {
        const auto b = one_code(c.code);
        const CandyCell& cell = *b->cells[1][1];
        // A random colour cannot be compared with one value, so only the range of the 4 colours is
        // checked. The remaining fields must still match exactly.
        if (c.symbol == kRandom) {
            EXPECT_GE(cell.symbol, 0) << "\"" << c.code << "\"";
            EXPECT_LT(cell.symbol, 4) << "\"" << c.code << "\"";
        } else {
            EXPECT_EQ(cell.symbol, c.symbol) << "\"" << c.code << "\"";
        }
        EXPECT_EQ(cell.stone_type, c.stone_type) << "\"" << c.code << "\"";
        EXPECT_EQ(cell.stone_level, c.stone_level) << "\"" << c.code << "\"";
        EXPECT_EQ(cell.move_stone_type, c.move_type) << "\"" << c.code << "\"";
        EXPECT_EQ(cell.move_stone_level, c.move_level) << "\"" << c.code << "\"";
        EXPECT_EQ(cell.chocolate_level, c.chocolate) << "\"" << c.code << "\"";
        EXPECT_EQ(cell.bottle_color, c.bottle) << "\"" << c.code << "\"";
    }
}

// Kind 8 is kept out of the table because it also sets a tool, a field the table does not compare.
TEST(LoaderSymbols, BareKindEightIsASameColourPiece) {
    const auto b = one_code("8");
    EXPECT_EQ(b->cells[1][1]->symbol, SYMBOL_COLORLESS);
    EXPECT_EQ(b->cells[1][1]->tool, TOOL_SAME);
}

// The two given lines fill rows 0 and 1, because short layers are aligned at the bottom too. Rows
// 2 to 4 have no text and get random colours, not empty cells.
TEST(LoaderSymbols, MissingLinesAreRandomColours) {
    const auto b = load(level_text(5, 3, 3, {{"map", full_map(5, 3)}, {"symbol", "z,z,z\nz,z,z"}}));
    for (int r = 0; r < 5; ++r) {
        for (int c = 0; c < 3; ++c) {
            const int s = b->cells[r][c]->symbol;
            if (r < 2) {
                EXPECT_EQ(s, SYMBOL_EMPTY);
            } else {
                EXPECT_TRUE(s >= 0 && s < 3) << r << "," << c << ": " << s;
            }
        }
    }
}

// The symbol is tested along with the type, so a stone_type value on a piece of another kind is
// not counted.
int count_type(const CandyScreen& b, int type) {
    int n = 0;
    for (const auto& row : b.cells) {
        for (const CandyCell* c : row) n += c->symbol == SYMBOL_STONE && c->stone_type == type ? 1 : 0;
    }
    return n;
}

struct CompletionCase {
    const char* name;
    std::string map;
    std::string symbol;
    int pies;    // complete pies (anchors)
    int blocks;  // complete blocks (anchors)
};

// The code marks the lower left cell of the area, so nothing completes in the top row or the last
// column. An area must be fully playable and not yet taken: codes at (1,0) and (1,1) side by side
// give one pie, since the first already uses (1,1). In the case with both kinds the pie from (1,0)
// takes (2,1), and the block there is lost.
TEST(LoaderSymbols, TwoByTwoCompletion) {
    const std::string full = full_map(4, 4);
    const CompletionCase cases[] = {
        {"pie", full, "z,z,z,z\nz,z,z,z\nz,g,z,z\nz,z,z,z", 1, 0},
        {"pie in the top row", full, "z,g,z,z\nz,z,z,z\nz,z,z,z\nz,z,z,z", 0, 0},
        {"pie in the last column", full, "z,z,z,z\nz,z,z,G\nz,z,z,z\nz,z,z,z", 0, 0},
        {"two side by side make one", full, "z,z,z,z\nz,z,z,z\ng,g,z,z\nz,z,z,z", 1, 0},
        {"(0,1) and (1,0)", full, "z,z,z,z\nz,z,z,z\ng,z,z,z\nz,g,z,z", 1, 0},
        {"gap in the area", "1111\n1111\n1101\n1111", "z,z,z,z\nz,z,z,z\nz,g,z,z\nz,z,z,z", 0, 0},
        {"block", full, "z,z,z,z\nz,m,z,z\nz,z,z,z\nz,z,z,z", 0, 1},
        {"block over a pie's area", full, "z,z,z,z\nz,m,z,z\ng,z,z,z\nz,z,z,z", 1, 0},
        {"four blocks apart", full, "z,z,z,z\nm,z,m,z\nz,z,z,z\nm,z,m,z", 0, 4},
        {"blocks in the top row", full, "m,z,m,z\nz,z,z,z\nz,z,z,z\nz,z,z,z", 0, 0},
    };
    for (const auto& c : cases) {
        const auto b = load(level_text(4, 4, 4, {{"map", c.map}, {"symbol", c.symbol}}));
        SCOPED_TRACE(std::string(c.name) + "\n" + board_text(*b));
        EXPECT_EQ(count_type(*b, STONE_PIE_10), c.pies);
        // The three other parts must be as frequent as the anchors, so an attempt that was given
        // up may not leave single parts on the board.
        for (int t : {11, 12, 13}) EXPECT_EQ(count_type(*b, t), c.pies);
        EXPECT_EQ(count_type(*b, STONE_BLOCK_20), c.blocks);
        for (int t : {21, 22, 23}) EXPECT_EQ(count_type(*b, t), c.blocks);
    }
}

// The parts run clockwise from the anchor: 10 at (0,1), 11 above it, 12 at the upper right and 13
// to the right. Blocks use 20 to 23 in the same order, and all four block cells get level 6.
TEST(LoaderSymbols, CompletionCells) {
    const auto b = load(level_text(4, 4, 3, {{"map", full_map(4, 4)}, {"symbol", "z,z,z,z\nz,m,z,z\ng,g,z,z\nz,g,z,z"}}));
    SCOPED_TRACE(board_text(*b));
    // (0,1) completes first; (1,0) and (1,1) overlap it and become plain pieces.
    const CandyCell& pie = *b->cells[0][1];
    EXPECT_EQ(pie.stone_type, STONE_PIE_10);
    EXPECT_EQ(pie.stone_level, 3);
    EXPECT_EQ(b->cells[1][1]->stone_type, STONE_PIE_11);
    EXPECT_EQ(b->cells[1][2]->stone_type, STONE_PIE_12);
    EXPECT_EQ(b->cells[0][2]->stone_type, STONE_PIE_13);
    EXPECT_TRUE(b->cells[1][0]->symbol >= 0 && b->cells[1][0]->symbol < 3);
    // The block at (2,1) sits above the pie and completes.
    EXPECT_EQ(b->cells[2][1]->stone_type, STONE_BLOCK_20);
    EXPECT_EQ(b->cells[3][1]->stone_type, STONE_BLOCK_21);
    EXPECT_EQ(b->cells[3][2]->stone_type, STONE_BLOCK_22);
    EXPECT_EQ(b->cells[2][2]->stone_type, STONE_BLOCK_23);
    for (auto [r, c] : {std::pair{2, 1}, {3, 1}, {3, 2}, {2, 2}}) EXPECT_EQ(b->cells[r][c]->stone_level, 6);
}

// A map file with the given csv layers.
std::string tmx(const std::vector<std::pair<std::string, std::string>>& layers) {
    std::string out = "<?xml version=\"1.0\"?>\n<map version=\"1.0\" width=\"4\" height=\"4\">\n";
    for (const auto& [name, data] : layers) {
        out += " <layer name=\"" + name + "\" width=\"4\" height=\"4\">\n  <data encoding=\"csv\">\n" + data +
               "\n</data>\n </layer>\n";
    }
    return out + "</map>\n";
}

// Tiles 4 to 9 are colours 0 to 5, so the level needs 6 colours for the last one to be in range.
// Tiles 0 and 10 both mean an empty cell, and 19 to 21 are stones of level 1 to 3. The level's own
// map and symbol texts differ on purpose, so a layer that was not replaced would fail the checks.
TEST(LoaderMapFile, TileTable) {
    // Top row first, as in the level file.
    const std::string symbols =
        "0,10,4,16,\n"
        "5,6,7,8,\n"
        "9,11,12,17,\n"
        "18,19,20,21,\n";
    const std::string level = level_text(4, 4, 6, {{"map", "0000"}, {"symbol", "1"}});
    const auto b = load(level, tmx({{"map", "1,1,1,1,\n1,1,1,1,\n1,1,1,1,\n1,1,1,1"}, {"symbol", symbols}}));
    SCOPED_TRACE(board_text(*b));
    const auto& c = b->cells;
    EXPECT_EQ(c[3][0]->symbol, SYMBOL_EMPTY) << "tile 0";
    EXPECT_EQ(c[3][1]->symbol, SYMBOL_EMPTY) << "tile 10";
    EXPECT_EQ(c[3][2]->symbol, 0) << "tile 4";
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(c[2][k - 1]->symbol, k) << "tile " << k + 4;
    EXPECT_EQ(c[1][0]->symbol, 5) << "tile 9";
    EXPECT_TRUE(c[3][3]->symbol >= 0 && c[3][3]->symbol < 6) << "tile 16 without room";
    EXPECT_TRUE(c[1][1]->symbol >= 0 && c[1][1]->symbol < 6) << "tile 11";
    EXPECT_EQ(c[1][2]->symbol, SYMBOL_CHOCOLATE) << "tile 12";
    EXPECT_EQ(c[1][2]->chocolate_level, 1) << "tile 12";
    EXPECT_EQ(c[1][3]->symbol, SYMBOL_GOODS_12) << "tile 17";
    EXPECT_EQ(c[0][0]->symbol, SYMBOL_MOVE_STONE) << "tile 18";
    EXPECT_EQ(c[0][0]->move_stone_level, 1) << "tile 18";
    for (int k = 1; k <= 3; ++k) {
        EXPECT_EQ(c[0][k]->symbol, SYMBOL_STONE) << "tile " << k + 18;
        EXPECT_EQ(c[0][k]->stone_level, k) << "tile " << k + 18;
    }
}

// On row 1 tile 16 has the room it lacks in the top row: it completes from (1,0) and puts its part
// 22 at (2,1). Tile 22 on the map is unrelated to that part and gives a random colour.
TEST(LoaderMapFile, BlockAndRandomTiles) {
    const std::string level = level_text(4, 4, 3, {{"map", full_map(4, 4)}});
    const auto b = load(level, tmx({{"symbol", "0,0,0,0,\n0,0,0,0,\n16,0,22,0,\n0,0,0,0"}}));
    EXPECT_EQ(b->cells[1][0]->stone_type, STONE_BLOCK_20);
    EXPECT_EQ(b->cells[2][1]->stone_type, STONE_BLOCK_22);
    EXPECT_TRUE(b->cells[1][2]->symbol >= 0 && b->cells[1][2]->symbol < 3) << "tile 22 is a random colour";
}

TEST(LoaderMapFile, TileOutsideTheTableIsColourZeroAndMInTheTopRowIsRandom) {
    const std::string level = level_text(4, 4, 3, {{"map", full_map(4, 4)}});
    const auto b = load(level, tmx({{"symbol", "16,99,0,0,\n0,0,0,0,\n0,0,0,0,\n0,0,0,0"}}));
    EXPECT_TRUE(b->cells[3][0]->symbol >= 0 && b->cells[3][0]->symbol < 3);
    EXPECT_NE(b->cells[3][0]->symbol, SYMBOL_STONE);
    EXPECT_EQ(b->cells[3][1]->symbol, 0) << "an unknown tile gives an empty text, read as colour 0";
}

// In these layers commas are dropped and each remaining character is a cell. The map's row
// 1,10,1,1 becomes 11011, so the zero of the 10 lands on column 2 and the fifth character falls
// off the board.
TEST(LoaderMapFile, OneCharacterLayers) {
    const std::string level = level_text(4, 4, 3, {{"map", full_map(4, 4)}, {"jelly", "1111\n1111\n1111\n1111"},
                                                   {"symbol", "1,1,2,2\n2,2,1,1\n1,1,2,2\n2,2,1,1"}});
    const auto b = load(level, tmx({{"map", "1,1,1,1,\n1,10,1,1,\n1,1,1,1,\n0,1,1,1"},
                                    {"jelly", "0,2,3,0,\n0,0,0,0,\n0,0,0,0,\n0,0,0,0"},
                                    {"lock", "23,2,0,1,\n0,0,0,0,\n0,0,0,0,\n0,0,0,0"}}));
    SCOPED_TRACE(board_text(*b));
    // A two-digit tile shifts the rest of its row by one cell.
    EXPECT_EQ(b->cells[2][1]->map_state, 1);
    EXPECT_EQ(b->cells[2][2]->map_state, 0);
    EXPECT_EQ(b->cells[2][3]->map_state, 1);
    EXPECT_EQ(b->cells[0][0]->map_state, 0);
    // Jelly tile 2 is held to 1, tile 3 gives 1, and the level file's jelly is replaced.
    EXPECT_EQ(b->cells[3][0]->jelly, 0);
    EXPECT_EQ(b->cells[3][1]->jelly, 1);
    EXPECT_EQ(b->cells[3][2]->jelly, 1);
    EXPECT_EQ(b->cells[1][1]->jelly, 0);
    // Lock tile 23 gives 1.
    EXPECT_EQ(b->cells[3][0]->lock_level, 1);
    EXPECT_EQ(b->cells[3][1]->lock_level, 2);
    EXPECT_EQ(b->cells[3][3]->lock_level, 1);
}

// A map file changes a layer only if it has a layer of exactly that name with csv data of
// sufficient length and a closing data tag. In all other cases the level file's text stays in
// force.
TEST(LoaderMapFile, ShortTextsLeaveTheLevelLayers) {
    const std::string level = level_text(4, 3, 3, {{"map", full_map(4, 3)}, {"jelly", "111\n111\n111\n111"}});
    struct Case {
        const char* name;
        std::string map;
    } cases[] = {
        {"map file of 9 characters", "<layer na"},
        {"csv of 2 characters", tmx({{"jelly", "00"}})},
        {"no csv data", "<map><layer name=\"jelly\"><data encoding=\"base64\">AAAA</data></layer></map>"},
        {"no closing data tag", "<map><layer name=\"jelly\"><data encoding=\"csv\">0,0,0,0,0,0</layer>"},
        {"layer of another name", tmx({{"jellyfish", "0,0,0,\n0,0,0,\n0,0,0,\n0,0,0"}})},
    };
    for (const auto& c : cases) {
        const auto b = load(level, c.map);
        EXPECT_EQ(b->cells[2][1]->jelly, 1) << c.name;
        EXPECT_EQ(b->cells[2][1]->map_state, 1) << c.name;
    }
    // The counter-check: a complete layer from the same helper does replace the jelly. Without it
    // the cases above would also pass if map files were ignored.
    const auto replaced = load(level, tmx({{"jelly", "0,0,0,\n0,0,0,\n0,0,0,\n0,0,0"}}));
    EXPECT_EQ(replaced->cells[2][1]->jelly, 0);
}

// With 3 colours a plain draw would equal the cell's own colour about once in three, so 12 cells
// and 100 seeds would almost surely show a missing exclusion.
TEST(LoaderSecondColours, RandomAvoidsTheOwnColour) {
    for (unsigned seed = 1; seed <= 100; ++seed) {
        const auto b = load(level_text(4, 3, 3, {{"map", full_map(4, 3)}, {"color2", "*,*,*\n*,*,*\n*,*,*\n*,*,*"}}), "",
                            seed);
        for (const auto& row : b->cells) {
            for (const CandyCell* c : row) {
                EXPECT_NE(c->color2, c->symbol);
                EXPECT_GE(c->color2, 0);
                EXPECT_LT(c->color2, 3);
            }
        }
    }
}

// Values are held to -1 to 7, and one equal to the cell's own colour drops by one: 2 on a 2
// becomes 1, and 3 on a 3 becomes 2. An empty field and a missing one differ: the trailing comma
// in the second line gives a third field that reads as 0, while cells past the end of the last
// line get -1.
TEST(LoaderSecondColours, Numbers) {
    const auto b = load(level_text(4, 3, 4, {{"map", full_map(4, 3)},
                                             {"symbol", "1,1,1\n2,2,2\nx,3,3\n0,0,0"},
                                             {"color2", "3,9,q\n2,-7,\n1,5,3\n-1"}}));
    EXPECT_EQ(b->cells[3][0]->color2, 3);
    EXPECT_EQ(b->cells[3][1]->color2, 7) << "held to 7";
    EXPECT_EQ(b->cells[3][2]->color2, 0) << "a letter reads as 0";
    EXPECT_EQ(b->cells[2][0]->color2, 1) << "equal to the colour: one lower";
    EXPECT_EQ(b->cells[2][1]->color2, -1);
    EXPECT_EQ(b->cells[2][2]->color2, 0) << "an empty text reads as 0";
    EXPECT_EQ(b->cells[1][0]->color2, 1) << "goods keep theirs";
    EXPECT_EQ(b->cells[1][2]->color2, 2);
    EXPECT_EQ(b->cells[0][0]->color2, -1);
    EXPECT_EQ(b->cells[0][1]->color2, -1) << "missing cells are -1";
}

}  // namespace
