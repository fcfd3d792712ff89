/*
 * Checks what the level loader makes of the optional layers, from locks, tools and timers to
 * obstacles and big stones. Each test writes layers as text, loads a small board from them and
 * looks at single cells. Most tests share a base board that mixes red pieces, a stone, a pie and
 * an unplayable cell, so that one layer can show where its value is taken, refused or cleared
 * afterwards. The last line of a layer is row 0, so its first character belongs to (0,0).
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "host/BoardText.h"
#include "support/LogCapture.h"

namespace {

using Layers = std::vector<std::pair<std::string, std::string>>;

// A 4 x 3 board of red pieces with a plain stone at (1,1) and a pie filling rows 2-3,
// columns 1-2, plus the given layers.
std::unique_ptr<CandyScreen> contents(Layers layers, const std::string& map = "111\n111\n111\n110") {
    // In the symbol layer g is the pie's lower left part at (2,1), with z on its other three
    // cells, and b is the stone at (1,1). The 0 ending the default map makes (0,2) unplayable.
    Layers all = {{"map", map}, {"symbol", "0,z,z\n0,g,z\n0,b,0\n0,0,0"}};
    all.insert(all.end(), layers.begin(), layers.end());
    return load(level_text(4, 3, 3, all));
}

TEST(LoaderContents, DirectLayers) {
    // Read from the last line up: the 1 in the first lock line is (3,0), the 2 in the third falls
    // on the stone at (1,1) and the last 1 on the unplayable (0,2).
    const auto b = contents({{"lock", "100\n200\n020\n001"},
                             {"oil", "000\n000\n200\n010"},
                             {"coin", "000\n100\n000\n002"},
                             {"wind", "000\n000\n000\n200"},
                             {"collect_type", "000\n300\n000\n009"},
                             {"havechocolate", "000\n000\n000\n200"},
                             {"havetool", "000\n000\n000\n040"},
                             {"haveobstacle", "000\n000\n00A\nB0Z"}});
    SCOPED_TRACE(board_text(*b));
    const auto& c = b->cells;
    EXPECT_EQ(c[3][0]->lock_level, 1);
    EXPECT_EQ(c[2][0]->lock_level, 2);
    EXPECT_EQ(c[1][1]->lock_level, 0) << "a stone carries no lock";
    EXPECT_EQ(c[1][0]->oil_level, 2);
    EXPECT_EQ(c[0][1]->oil_level, 1);
    EXPECT_EQ(c[2][0]->coin_level, 1);
    EXPECT_EQ(c[0][2]->coin_level, 0) << "an unplayable cell is emptied, and an empty cell carries no coin";
    EXPECT_EQ(c[2][0]->collect_type, 3);
    // A held cell loses its piece; the restore fields belong to obstacles only.
    EXPECT_EQ(c[0][0]->wind_state, 2);
    EXPECT_EQ(c[0][0]->symbol, SYMBOL_EMPTY);
    EXPECT_EQ(c[0][0]->restore_chocolate, 0);
    EXPECT_EQ(c[0][1]->restore_tool, 0);
    EXPECT_EQ(c[1][2]->str_restore_symbol, "0");
}

TEST(LoaderContents, ReappearingContentsStayOnObstacles) {
    const auto b = contents({{"havechocolate", "000\n000\n020\n000"},
                             {"havetool", "000\n000\n040\n000"},
                             {"haveobstacle", "000\n000\n0C0\n000"}});
    const CandyCell& stone = *b->cells[1][1];
    EXPECT_EQ(stone.restore_chocolate, 2);
    EXPECT_EQ(stone.restore_tool, 4);
    EXPECT_EQ(stone.str_restore_symbol, "C");
}

TEST(LoaderContents, MinimumLengths) {
    // 9 characters are ignored, 10 are read.
    const auto short_layer = contents({{"havetool", "000\n000\n0"}, {"collect_type", "000\n000\n0"}});
    EXPECT_EQ(short_layer->cells[1][1]->restore_tool, 0);
    const auto nine = contents({{"havetool", "000\n030\n0"}, {"collect_type", "000\n400\n0"}});
    EXPECT_EQ(nine->cells[2][1]->restore_tool, 0);
    EXPECT_EQ(nine->cells[2][0]->collect_type, 0);
    // Three lines on a four-row board are matched from the last one, so 00 is row 0 and 040 is row
    // 1. Matched from the top, the tool would land on row 2 and miss the stone.
    const auto ten = contents({{"havetool", "000\n040\n00"}, {"collect_type", "000\n400\n00"}});
    EXPECT_EQ(ten->cells[1][1]->restore_tool, 4);
    EXPECT_EQ(ten->cells[1][0]->collect_type, 4);
    // A lock layer of any length is read.
    const auto lock = contents({{"lock", "1"}});
    EXPECT_EQ(lock->cells[0][0]->lock_level, 1);
}

TEST(LoaderContents, ToolLayer) {
    const auto b = contents({{"tool", "0,0,0\n0,0,0\n4,4,0\n1,0,12"}});
    EXPECT_EQ(b->cells[1][0]->tool, TOOL_BOMB);
    EXPECT_EQ(b->cells[1][0]->bomb_state, BOMB_ARMED);
    EXPECT_EQ(b->cells[1][1]->tool, TOOL_NONE) << "set on the stone, cleared by the normalisation";
    EXPECT_EQ(b->cells[0][0]->tool, TOOL_LINE_ROW);
    EXPECT_EQ(b->cells[0][2]->tool, TOOL_NONE) << "an unplayable cell holds nothing";
}

TEST(LoaderContents, TimerBombs) {
    // Must exist before the board is built, since the messages are logged while the level loads.
    LogCapture log;
    // Row 1 has timer bombs at columns 0 and 2, with timers 7 and 0; row 0 has them at columns 0
    // and 1, with 99 as its only timer. The 5 falls on the stone at (1,1).
    const auto b = contents({{"tool", "0,0,0\n0,0,0\n10,0,10\n10,10,0"}, {"bomb_timer", "0,0,0\n0,0,0\n7,5,0\n99"}});
    SCOPED_TRACE(board_text(*b));
    EXPECT_EQ(b->cells[1][0]->bomb_timer, 7);
    EXPECT_EQ(b->cells[1][2]->bomb_timer, 1) << "no timer cell: given one move";
    EXPECT_EQ(b->cells[0][0]->bomb_timer, 30) << "held to 30";
    EXPECT_EQ(b->cells[0][1]->bomb_timer, 1) << "missing cell";
    EXPECT_EQ(b->cells[1][1]->bomb_timer, 0) << "not read where there is no timer bomb";
    EXPECT_TRUE(log.contains("level: bomb_timer: timer bomb at row 1, column 2 has no moves; given 1"));
    EXPECT_TRUE(log.contains("row 0, column 1"));
    // Just the two bombs raised to 1 are logged; cutting 99 down to 30 leaves no message.
    EXPECT_EQ(log.lines().size(), 2u);
    EXPECT_TRUE(b->str_load_error.empty()) << "a mended timer is not a load error";
}

TEST(LoaderContents, StoneColours) {
    struct Case {
        const char* name;
        std::string layer;
        // -1 stands for no colour, since 0 is a colour of its own: the letter q reads as 0, while
        // Z, z and a missing cell give -1.
        int colour;
    } cases[] = {
        {"digit", "000\n000\n030\n000", 3},
        {"Z", "ZZZ\nZZZ\nZZZ\nZZZ", -1},
        {"z", "zzz\nzzz\nzzz\nzzz", -1},
        {"missing cell", "000\n000\n0\n000", -1},
        {"letter reads as 0", "ZZZ\nZZZ\nZqZ\nZZZ", 0},
        {"8 is out of range", "000\n000\n080\n000", -1},
        {"two characters are ignored", "00", -1},
    };
    for (const auto& c : cases) {
        const auto b = contents({{"stone_0_color", c.layer}});
        EXPECT_EQ(b->cells[1][1]->stone_color, c.colour) << c.name;
        EXPECT_EQ(b->cells[1][0]->stone_color, -1) << c.name << ": not a stone";
    }
}

struct ObstacleCase {
    const char* name;
    std::string key;
    std::string value;  // the cell (1,0)'s character
    // type and level are the cell's stone_type and stone_level. They stay 0 for a refused
    // character and also for a hard move stone, which has its own move_stone fields.
    int symbol, type, level;
};

TEST(LoaderContents, ObstacleLayers) {
    const ObstacleCase cases[] = {
        {"firefly M", "firefly", "M", 9, STONE_FIREFLY, 200},
        {"firefly m", "firefly", "m", 9, STONE_FIREFLY, 200},
        {"firefly 5", "firefly", "5", 9, STONE_FIREFLY, 5},
        {"firefly X", "firefly", "X", 0, 0, 0},
        {"hard stone 5", "hardstone", "5", 9, STONE_HARD, 5},
        {"hard stone 6", "hardstone", "6", 0, 0, 0},
        {"mushroom 2", "mushroom", "2", 9, STONE_MUSHROOM, 2},
        {"mushroom 3", "mushroom", "3", 0, 0, 0},
        {"lotus 1", "lotus", "1", 9, STONE_LOTUS, 1},
        {"lotus 0", "lotus", "0", 0, 0, 0},
        {"hard move stone 4", "hard_move_stone", "4", 11, 0, 0},
        {"hard move stone 9", "hard_move_stone", "9", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The tool on the same cell works as a probe: a refused character leaves the red piece
        // with its fish, while an accepted obstacle clears the tool.
        const auto b = contents({{c.key, "000\n000\n" + c.value + "00\n000"}, {"tool", "0,0,0\n0,0,0\n6,0,0\n0,0,0"}});
        const CandyCell& cell = *b->cells[1][0];
        EXPECT_EQ(cell.symbol, c.symbol) << c.name;
        EXPECT_EQ(cell.stone_type, c.type) << c.name;
        EXPECT_EQ(cell.stone_level, c.level) << c.name;
        EXPECT_EQ(cell.tool, c.symbol == 0 ? TOOL_FISH : TOOL_NONE) << c.name;
        if (c.symbol == SYMBOL_MOVE_STONE) {
            EXPECT_EQ(cell.move_stone_type, MOVE_HARD) << c.name;
            // Fixed at 4 because the table has one accepted hard move stone; a further accepted
            // level would need its own expected value.
            EXPECT_EQ(cell.move_stone_level, 4) << c.name;
        }
    }
}

TEST(LoaderContents, ObstaclesSkipPiesBlocksAndGaps) {
    for (const char* key : {"firefly", "hardstone", "mushroom", "lotus", "hard_move_stone"}) {
        // Asks for the obstacle everywhere except (2,0) and (3,0), so the pie and the unplayable
        // (0,2) are both requested.
        const auto b = contents({{key, "011\n011\n111\n111"}});
        EXPECT_TRUE(b->cells[2][1]->is_stone_10_13()) << key;
        EXPECT_TRUE(b->cells[3][2]->is_stone_10_13()) << key;
        EXPECT_EQ(b->cells[0][2]->symbol, SYMBOL_EMPTY) << key << ": not playable";
        // Shows that the layer was read at all; the three checks above would also pass if it were
        // ignored.
        EXPECT_NE(b->cells[0][0]->symbol, 0) << key;
    }
    const auto short_layer = contents({{"firefly", "11"}});
    EXPECT_EQ(short_layer->cells[0][0]->symbol, 0);
}

TEST(LoaderContents, LaterObstacleLayersWin) {
    // Firefly and mushroom lose to the hard stone at (0,0) and to the lotus at (0,1). Hard stone
    // and lotus never meet on one cell, so this test doesn't fix their order.
    const auto b = contents({{"firefly", "000\n000\n000\n330"},
                             {"mushroom", "000\n000\n000\n110"},
                             {"hardstone", "000\n000\n000\n200"},
                             {"lotus", "000\n000\n000\n020"}});
    EXPECT_EQ(b->cells[0][0]->stone_type, STONE_HARD);
    EXPECT_EQ(b->cells[0][1]->stone_type, STONE_LOTUS);
}

// Lists each big stone once, through its anchor. The scan goes up from row 0 and left to right, so
// expected lists need that order: "0,1 type 5" comes before "3,0 type 2".
std::vector<std::string> big_stones(const CandyScreen& b) {
    std::vector<std::string> out;
    for (int r = 0; r < b.ii_rows; ++r) {
        for (int c = 0; c < b.ii_cols; ++c) {
            const CandyCell& cell = *b.cells[r][c];
            if (cell.symbol == SYMBOL_STONE && cell.stone_type == STONE_BIG && cell.ib_bigstone_anchor == 1) {
                out.push_back(std::to_string(r) + "," + std::to_string(c) + " type " + std::to_string(cell.bigstone_type));
            }
        }
    }
    return out;
}

TEST(LoaderContents, BigStones) {
    // A digit requests a stone whose lower left cell is there. The 7 at (0,1) covers columns 1-3
    // and fits; the 8 at (0,2) would need column 4, and the 6 at (3,0) would need row 5. On
    // overlap the request nearer row 0 wins: the 5 at (0,1) already holds (2,1), so the 2 at (2,0)
    // is refused.
    struct Case {
        const char* name;
        std::string map;
        std::string layer;
        std::vector<std::string> anchors;
    } cases[] = {
        {"2 x 2 at the corner", full_map(5, 4), "0000\n0000\n0000\n0000\n1000", {"0,0 type 1"}},
        {"overlap refused", full_map(5, 4), "0000\n0000\n0000\n0000\n1100", {"0,0 type 1"}},
        {"3 x 3 in the second-highest row", full_map(5, 4), "0000\n6000\n0000\n0000\n0000", {}},
        {"3 x 3 fits", full_map(5, 4), "0000\n0000\n0000\n0000\n0700", {"0,1 type 7"}},
        {"3 x 3 past the last column", full_map(5, 4), "0000\n0000\n0000\n0000\n0080", {}},
        {"over a gap", "1111\n1111\n1111\n1011\n1111", "0000\n0000\n0000\n0000\n0400", {}},
        {"both sizes", full_map(5, 4), "0000\n2000\n0000\n0000\n0500", {"0,1 type 5", "3,0 type 2"}},
        {"second request over the first", full_map(5, 4), "0000\n0000\n2000\n0000\n0500", {"0,1 type 5"}},
        {"9 characters ignored", full_map(5, 4), "000\n10000", {}},
        {"10 characters read", full_map(5, 4), "0000\n10000", {"0,0 type 1"}},
        {"type 9 is not a big stone", full_map(5, 4), "0000\n0000\n0000\n0000\n9000", {}},
    };
    for (const auto& c : cases) {
        const auto b = load(level_text(5, 4, 3, {{"map", c.map}, {"bigstone", c.layer}}));
        EXPECT_EQ(big_stones(*b), c.anchors) << c.name << "\n" << board_text(*b);
    }
}

TEST(LoaderContents, BigStoneCells) {
    // The 6 at (0,1) covers rows 0-2 and columns 1-3. The tool 4 on that same cell must be gone
    // afterwards.
    const auto b = load(level_text(5, 4, 3, {{"map", full_map(5, 4)}, {"symbol", "1,1,1,1\n1,1,1,1\n1,1,1,1\n1,1,1,1\n1,1,1,1"},
                                             {"tool", "0,0,0,0\n0,0,0,0\n0,0,0,0\n0,0,0,0\n0,4,0,0"},
                                             {"bigstone", "0000\n0000\n0000\n0000\n0600"}}));
    for (int r = 0; r < 3; ++r) {
        for (int c = 1; c < 4; ++c) {
            const CandyCell& cell = *b->cells[r][c];
            EXPECT_EQ(cell.symbol, SYMBOL_STONE);
            EXPECT_EQ(cell.stone_type, STONE_BIG);
            EXPECT_EQ(cell.stone_level, 1);
            EXPECT_EQ(cell.bigstone_type, 6);
            EXPECT_EQ(cell.bigstone_rows, 3);
            EXPECT_EQ(cell.bigstone_cols, 3);
            // All nine parts store the anchor's position, so the anchor can be reached from
            // whichever part is at hand.
            EXPECT_EQ(cell.bigstone_row, 0);
            EXPECT_EQ(cell.bigstone_col, 1);
            EXPECT_EQ(cell.ib_bigstone_anchor, r == 0 && c == 1 ? 1 : 0);
            // The anchor alone holds the 16; the other eight parts hold 0, so the value has to be
            // read through the anchor.
            EXPECT_EQ(cell.bigstone_hp, r == 0 && c == 1 ? 16 : 0);
            EXPECT_EQ(cell.tool, TOOL_NONE);
        }
    }
    const auto small = load(level_text(4, 3, 3, {{"map", full_map(4, 3)}, {"bigstone", "000\n000\n030\n000"}}));
    EXPECT_EQ(small->cells[1][1]->bigstone_hp, 9);
    EXPECT_EQ(small->cells[2][2]->bigstone_rows, 2);
}

}  // namespace
