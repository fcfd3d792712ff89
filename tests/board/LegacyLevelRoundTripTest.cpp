/*
 * Converts three older levels and checks that the boards loaded from the result hold the expected
 * cells, flags and goals. Each test converts one level by name, reads the stored text back and
 * builds a CandyScreen from it, so conversion, storage and loading are checked together. The same
 * text also goes to the goal reader and, for the timed level, the ratio reader, which shows that
 * they find the converted keys. Rows count from the bottom, so row 8 is the top row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "TempFolder.h"
#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "host/BoardText.h"

namespace {

// What one cell of a converted level must hold after loading.
struct Expect {
    int row, col;
    // The tables below are filled by position in this order; a field inserted in the middle would
    // silently shift the values after it.
    int map_state, symbol, stone_level, chocolate_level, move_stone_level, tool, jelly, lock_level;
};

// A table row with all four flags false is a check too: it pins down a cell that must carry none
// of them.
struct Flags {
    int row, col;
    bool spawner, exit, link_source, link_target;
};

// Converts the older level under a fixed seed, reads it back from its record and loads it.
std::unique_ptr<CandyScreen> convert_and_load(const std::string& name, std::string& stored) {
    // Seeding here and again before the load keeps the two steps apart: a change in how many
    // numbers the conversion draws doesn't shift those drawn while loading.
    std::srand(5);
    // ASSERT_TRUE needs a void function, so a failed conversion is reported here but the test runs
    // on; later mismatches may merely follow from it.
    EXPECT_TRUE(PF::of_trans_fruit_2_screen(name));
    stored = PF::read_string(name);
    std::srand(5);
    return std::make_unique<CandyScreen>(stored, "");
}

void check_cells(const CandyScreen& s, const std::vector<Expect>& cells) {
    for (const auto& e : cells) {
        const CandyCell& c = *s.cells[e.row][e.col];
        const std::string where = "cell (" + std::to_string(e.row) + "," + std::to_string(e.col) + ")\n" + board_text(s);
        EXPECT_EQ(c.map_state, e.map_state) << where;
        // For a gap only map_state matters, and the zeros after it in the tables are fillers. The
        // test is on the expected value, so a cell wrongly loaded as a gap still has its contents
        // compared.
        if (e.map_state != 1) continue;
        EXPECT_EQ(c.symbol, e.symbol) << where;
        EXPECT_EQ(c.stone_level, e.stone_level) << where;
        EXPECT_EQ(c.chocolate_level, e.chocolate_level) << where;
        EXPECT_EQ(c.move_stone_level, e.move_stone_level) << where;
        EXPECT_EQ(c.tool, e.tool) << where;
        EXPECT_EQ(c.jelly, e.jelly) << where;
        EXPECT_EQ(c.lock_level, e.lock_level) << where;
    }
}

void check_flags(const CandyScreen& s, const std::vector<Flags>& cells) {
    for (const auto& f : cells) {
        const CandyCell& c = *s.cells[f.row][f.col];
        const std::string where = "cell (" + std::to_string(f.row) + "," + std::to_string(f.col) + ")";
        EXPECT_EQ(c.ib_new, f.spawner) << where;
        EXPECT_EQ(c.ib_exit, f.exit) << where;
        EXPECT_EQ(c.ib_from_source, f.link_source) << where;
        EXPECT_EQ(c.ib_from_target, f.link_target) << where;
    }
}

TEST(LegacyLevelRoundTrip, MovesLevelWithHolesAndJelly) {
    TempFolder dir;
    std::string text;
    auto s = convert_and_load("old_001", text);
    EXPECT_EQ(s->str_load_error, "");
    EXPECT_EQ(s->ii_rows, 9);
    EXPECT_EQ(s->ii_cols, 9);
    EXPECT_EQ(s->ii_colors, 4);
    EXPECT_EQ(PF::key(text, "moves_total"), "25");
    EXPECT_EQ(PF::key(text, "target_s0"), "10");
    EXPECT_EQ(PF::key(text, "target_s3"), "16");
    // The goals are read from the converted text without the board, so a wrong value here points
    // to the conversion or the goal keys, not to the board loader.
    const CandyTarget goals(text);
    EXPECT_EQ(goals.il_target_s0, 10);
    EXPECT_EQ(goals.il_target_s1, 12);
    EXPECT_EQ(goals.il_target_s3, 16);
    EXPECT_EQ(PF::key(text, "target_score_star1"), "2000");
    // Colours follow (row + 2 * column) % 4; holes at the corners and at (5,4).
    check_cells(*s, {
                        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                        {8, 8, 0, 0, 0, 0, 0, 0, 0, 0},
                        {5, 4, 0, 0, 0, 0, 0, 0, 0, 0},
                        {0, 1, 1, 2, 0, 0, 0, 0, 0, 0},
                        {8, 1, 1, 2, 0, 0, 0, 0, 0, 0},
                        {4, 3, 1, 2, 0, 0, 0, 0, 1, 0},
                        {4, 4, 1, 0, 0, 0, 0, 0, 1, 0},
                        {6, 5, 1, 0, 0, 0, 0, 0, 1, 0},
                        {6, 6, 1, 2, 0, 0, 0, 0, 0, 0},
                    });
    // No "new" section: the whole top row spawns; no "exit": the whole bottom row is exits.
    check_flags(*s, {{8, 3, true, false, false, false}, {0, 3, false, true, false, false}});
}

TEST(LegacyLevelRoundTrip, TimedLevelWithObstaclesSpecialsAndLocks) {
    TempFolder dir;
    std::string text;
    auto s = convert_and_load("old_002", text);
    EXPECT_EQ(s->str_load_error, "");
    EXPECT_EQ(s->ii_rows, 9);
    EXPECT_EQ(PF::key(text, "time_total"), "90");
    // A timed level has time_total instead, so its moves_total must read as empty.
    EXPECT_EQ(PF::key(text, "moves_total"), "");
    // Keys as they must be spelled after the conversion. The ratio keys are looked up in the whole
    // text here, and through the "radio" section further down.
    const std::pair<const char*, const char*> renamed[] = {
        {"radio_chocolate_1", "40"}, {"radio_move_stone_1", "50"}, {"radio_fruit_12", "60"},
        {"radio_fruit_13", "70"},    {"radio_bomb_timer_20", "80"}, {"target_score", "5000"},
        {"target_s12", "2"},         {"target_s13", "3"},           {"target_score_star1", "5000"},
    };
    for (auto [key, value] : renamed) EXPECT_EQ(PF::key(text, key), value) << key;
    // The goals and ratio tables read the renamed keys.
    const CandyTarget goals(text);
    EXPECT_EQ(goals.il_target_score, 5000);
    EXPECT_EQ(goals.il_target_s12, 2);
    EXPECT_EQ(goals.il_target_s13, 3);
    // The array counts from 0, so index 2 is the third star.
    EXPECT_EQ(goals.il_score_star[2], PF::read_long(PF::key(text, "target_score_star3")));
    const CandyRadio ratios(PF::key(text, "radio"));
    EXPECT_EQ(ratios.radio_chocolate_1, 40);
    EXPECT_EQ(ratios.radio_move_stone_1, 50);
    EXPECT_EQ(ratios.radio_fruit_12, 60);
    EXPECT_EQ(ratios.radio_fruit_13, 70);
    // Seven older rows: the two top rows of the 9 x 9 board have no cell.
    check_cells(*s, {
                        {7, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                        {0, 0, 1, 0, 0, 0, 0, 0, 0, 0},
                        {0, 1, 1, 9, 1, 0, 0, 0, 0, 0},
                        {0, 2, 1, 9, 2, 0, 0, 0, 0, 0},
                        {0, 3, 1, 9, 3, 0, 0, 0, 0, 0},
                        {0, 4, 1, 10, 0, 1, 0, 0, 0, 0},
                        {0, 5, 1, 11, 0, 0, 1, 0, 0, 0},
                        {0, 6, 1, 12, 0, 0, 0, 0, 0, 0},
                        {0, 7, 1, 13, 0, 0, 0, 0, 0, 0},
                        {0, 8, 1, 1, 0, 0, 0, 0, 0, 0},
                        {2, 0, 1, 2, 0, 0, 0, 1, 0, 0},
                        {2, 1, 1, 4, 0, 0, 0, 2, 0, 0},
                        {2, 2, 1, 1, 0, 0, 0, 4, 0, 0},
                        {2, 3, 1, 8, 0, 0, 0, 5, 0, 0},
                        {1, 1, 1, 1, 0, 0, 0, 9, 0, 0},
                        {1, 2, 1, 2, 0, 0, 0, 10, 0, 0},
                        {2, 7, 1, 1, 0, 0, 0, 0, 0, 1},
                        {2, 8, 1, 3, 0, 0, 0, 0, 0, 2},
                    });
    // An older kind 6 becomes a random colour; the older tool 6 five more seconds.
    EXPECT_TRUE(s->cells[1][0]->symbol >= 0 && s->cells[1][0]->symbol < 5) << board_text(*s);
    // The colour above is checked by range because the sequence rand() gives for one seed differs
    // between C libraries; the tool has a fixed value.
    EXPECT_EQ(s->cells[1][0]->tool, 8);
    // The timer bomb keeps its older count through "bomb_timer".
    EXPECT_EQ(s->cells[1][2]->bomb_timer, 7);
    // Exits are set cell by cell here: (0,7) is one and its neighbour (0,6) is not, unlike the
    // first level, where the whole bottom row is.
    check_flags(*s, {{0, 7, false, true, false, false}, {0, 6, false, false, false, false}});
}

// Colours follow (row + 2 * column) % 6 in board rows: (8,0) gives 8 % 6 = 2 and (3,4) gives 11 %
// 6 = 5.
TEST(LegacyLevelRoundTrip, TallLevelWithSpawnersLinksAndExits) {
    TempFolder dir;
    std::string text;
    auto s = convert_and_load("old_003", text);
    EXPECT_EQ(s->str_load_error, "");
    EXPECT_EQ(s->ii_colors, 6);
    EXPECT_EQ(PF::key(text, "target_s4"), "8");
    EXPECT_EQ(PF::key(text, "target_s5"), "9");
    // Eleven older rows: the last nine are the board, all playable.
    check_cells(*s, {{8, 0, 1, 8 % 6, 0, 0, 0, 0, 0, 0}, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0}, {3, 4, 1, (3 + 8) % 6, 0, 0, 0, 0, 0, 0}});
    // (8,1) lies between two spawners and (0,2) beside an exit, yet both must stay without a flag,
    // so a fallback to whole rows would fail here. The link cells (5,0) and (2,3) each carry just
    // their own flag.
    check_flags(*s, {
                        {8, 0, true, false, false, false},
                        {8, 4, true, false, false, false},
                        {8, 1, false, false, false, false},
                        {0, 1, false, true, false, false},
                        {0, 2, false, false, false, false},
                        {5, 0, false, false, true, false},
                        {2, 3, false, false, false, true},
                    });
}

}  // namespace
