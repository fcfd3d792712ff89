/*
 * Covers the conversion of older level text into the current sectioned format, first as pure text
 * and then through the file-based entry point. PF::of_trans_fruit_2_text renames keys, recodes
 * cell values and derives two star scores from std::rand, so tests that need exact output seed the
 * generator first. PF::of_trans_fruit_2_screen reads a level from the asset folder, converts it
 * and stores the result under the level's name, refusing some names and values.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "LogCapture.h"
#include "TempFolder.h"
#include "core/PF.h"

namespace {

// Uses CR LF line ends, blanks around the map rows and only some of the possible keys, so the
// golden test also shows how these are normalised and how absent keys come out.
const char* const older_level =
    "[color_count]5[color_count]\r\n[moves_total]25[moves_total]\r\n"
    "[radio_symbol_10]40[radio_symbol_10]\r\n[radio_tool_8]9[radio_tool_8]\r\n"
    "[target_score]3000[target_score]\r\n[target_c2]12[target_c2]\r\n[target_c13]3[target_c13]\r\n"
    "[target_score_for_stars]1000[target_score_for_stars]\r\n"
    "[map]\r\n 111 \r\n 111 \r\n[map]\r\n[array_exit]0,1[array_exit]\r\n"
    "[symbol]\r\n0,7,8\r\n9,10,13\r\n[symbol]\r\n[tool]\r\n6,7,8\r\n0,0,1\r\n[tool]\r\n[timer]\r\n0,0,5\r\n[timer]\r\n";

TEST(LegacyLevel, GoldenOutput) {
    std::srand(3);
    // Takes the two numbers the conversion will draw, in the same order: the first decides star 2,
    // the second star 3.
    const int r1 = std::rand();
    const int r2 = std::rand();
    // The remainder runs from 0 to 99, giving a factor from 1.3 to 1.498 for star 2 and from 1.7
    // to 2.096 for star 3. The cast drops the fraction.
    const auto star2 = static_cast<long long>(((r1 % 100) * 0.2 / 100 + 1.3) * 1000);
    const auto star3 = static_cast<long long>(((r2 % 100) * 0.4 / 100 + 1.7) * 1000);
    // Seeding with the same value restarts the sequence, so the conversion sees r1 and r2 again.
    std::srand(3);
    const auto out = PF::of_trans_fruit_2_text(older_level);
    ASSERT_TRUE(out);
    // Absent keys still appear, as empty pairs such as [time_total][time_total]. Row and column
    // counts are 9 although the input names neither, and the timer layer is written twice, as
    // timer and as bomb_timer.
    const std::string expected =
        "[config]\n[row_count]9[row_count]\n[column_count]9[column_count]\n"
        "[color_count]5[color_count]\n[moves_total]25[moves_total]\n[time_total][time_total]\n[config]\n\n"
        "[radio]\n[radio_chocolate_1]40[radio_chocolate_1]\n[radio_move_stone_1][radio_move_stone_1]\n"
        "[radio_fruit_12][radio_fruit_12]\n[radio_fruit_13][radio_fruit_13]\n"
        "[radio_bomb_timer_20]9[radio_bomb_timer_20]\n[radio]\n\n"
        "[target]\n[target_score]3000[target_score]\n[target_s0][target_s0]\n[target_s1][target_s1]\n"
        "[target_s2]12[target_s2]\n[target_s3][target_s3]\n[target_s4][target_s4]\n[target_s5][target_s5]\n"
        "[target_s12][target_s12]\n[target_s13]3[target_s13]\n"
        "[target_score_star1]1000[target_score_star1]\n[target_score_star2]" +
        std::to_string(star2) + "[target_score_star2]\n[target_score_star3]" + std::to_string(star3) +
        "[target_score_star3]\n[clean_jelly]true[clean_jelly]\n[target]\n\n"
        "[screen]\n[map]\n111\n111\n[map]\n[new]\n\n[new]\n[from]\n\n[from]\n[exit]\n0,1\n[exit]\n\n"
        "[jelly]\n\n[jelly]\n[symbol]\n0,A,B\nC,H,Y\n[symbol]\n[tool]\n8,9,10\n0,0,1\n[tool]\n"
        "[timer]\n0,0,5\n[timer]\n[bomb_timer]\n0,0,5\n[bomb_timer]\n[lock]\n\n[lock]\n[screen]\n";
    EXPECT_EQ(*out, expected);
}

// Replacement works on the text of a layer, not on whole cells: "17" becomes "1A" because its 7 is
// recoded alone, yet "10" is taken as a pair and becomes H. Recoded text isn't recoded again: in
// the tool layer 6 becomes 8 and stays 8, although an original 8 becomes 10.
TEST(LegacyLevel, RecodesCharactersNotCells) {
    // Converts a text that holds just one layer and reads that layer back. The result is
    // dereferenced unchecked, so pass only values the conversion accepts.
    auto layer_of = [](const std::string& key, const std::string& value) {
        std::srand(1);
        return PF::key_format(*PF::of_trans_fruit_2_text("[" + key + "]" + value + "[" + key + "]"), key);
    };
    EXPECT_EQ(layer_of("symbol", "0,7,8,9,10,11,12,13,17"), "0,A,B,C,H,J,X,Y,1A");
    EXPECT_EQ(layer_of("tool", "6,7,8"), "8,9,10");
    EXPECT_EQ(layer_of("tool", "0,1,2,5"), "0,1,2,5");
}

TEST(LegacyLevel, StarScoresStayInTheirBands) {
    // Many seeds stand in for the random range; with a base of 1000 the bounds below are the
    // lowest and highest factors times 1000.
    for (unsigned seed = 1; seed < 300; ++seed) {
        std::srand(seed);
        const auto out = PF::of_trans_fruit_2_text("[target_score_for_stars]1000[target_score_for_stars]");
        ASSERT_TRUE(out);
        EXPECT_EQ(PF::key(*out, "target_score_star1"), "1000");
        const long star2 = std::atol(PF::key(*out, "target_score_star2").c_str());
        const long star3 = std::atol(PF::key(*out, "target_score_star3").c_str());
        EXPECT_TRUE(star2 >= 1300 && star2 <= 1498) << star2;
        EXPECT_TRUE(star3 >= 1700 && star3 <= 2096) << star3;
    }
}

// Text without a leading number is accepted, and so is "12abc". The upper limit of 1000000000000
// is inclusive, one more is refused, and so are negative numbers and numbers too long for the
// integer type.
TEST(LegacyLevel, StarScoreRange) {
    const std::pair<std::string, bool> cases[] = {
        {"", true}, {"abc", true}, {"12abc", true}, {"1000000000000", true},
        {"1000000000001", false}, {"-5", false}, {"99999999999999999999999", false},
    };
    for (const auto& [value, accepted] : cases) {
        const auto out = PF::of_trans_fruit_2_text("[target_score_for_stars]" + value + "[target_score_for_stars]");
        EXPECT_EQ(out.has_value(), accepted) << value;
    }
}

TEST(LegacyLevel, StoresUnderTheLevelName) {
    TempFolder dir;
    LogCapture log;
    const std::string assets = dir.path() + "assets/";
    std::filesystem::create_directories(assets + "screen_fruit_2");
    // The asset root belongs to a shared instance, so it is kept here and put back at the end of
    // the test.
    const std::string previous_root = plat::Files::instance().asset_root();
    plat::Files::instance().set_asset_root(assets);
    // The temporary stream closes at the end of the statement, which flushes the file before the
    // conversion reads it.
    std::ofstream(assets + "screen_fruit_2/old1") << older_level;
    std::ofstream(assets + "screen_fruit_2/bad") << "[target_score_for_stars]-1[target_score_for_stars]";

    EXPECT_TRUE(PF::of_trans_fruit_2_screen("old1"));
    EXPECT_EQ(PF::key(PF::read_string("old1"), "moves_total"), "25");

    // A missing older file is converted from empty text and stored.
    EXPECT_TRUE(PF::of_trans_fruit_2_screen("absent"));
    const std::string empty = PF::read_string("absent");
    EXPECT_EQ(PF::key(empty, "row_count"), "9");
    EXPECT_EQ(PF::key(empty, "column_count"), "9");
    EXPECT_EQ(PF::key(empty, "moves_total"), "");
    for (const char* star : {"target_score_star1", "target_score_star2", "target_score_star3"}) {
        // An empty base score counts as 0, and 0 times any factor is 0.
        EXPECT_EQ(PF::key(empty, star), "0");
    }
    EXPECT_TRUE(log.contains("screen_fruit_2/absent"));

    // Refusals store nothing and leave an older record whole.
    PF::save_string("bad", "kept");
    EXPECT_FALSE(PF::of_trans_fruit_2_screen("bad"));
    EXPECT_EQ(PF::read_string("bad"), "kept");
    EXPECT_TRUE(log.contains("target_score_for_stars"));
    // Names that contain a path separator, are empty or are ".." are refused.
    for (const char* name : {"../old1", "a/b", "", ".."}) EXPECT_FALSE(PF::of_trans_fruit_2_screen(name)) << name;

    // A level named like one of the game's records never replaces it.
    const std::string economy = "[pub_money1]1500[pub_money1]";
    for (const std::string name : {"vekt_daoju_candy_magic_save.100", "candy_magic_save.100", "wakeUp",
                                   "vekt_moshi_nubix_candy_save2_001", "old1.unreadable"}) {
        // A valid older level exists under each of these names, so the refusal can come only from
        // the name.
        std::ofstream(assets + "screen_fruit_2/" + name) << older_level;
        PF::save_string(name, economy);
        // Clears earlier messages, so the one checked below was logged for this name.
        log.clear();
        EXPECT_FALSE(PF::of_trans_fruit_2_screen(name)) << name;
        EXPECT_EQ(PF::read_string(name), economy) << name;
        EXPECT_TRUE(log.contains("one of the game's records uses it")) << name;
    }
    plat::Files::instance().set_asset_root(previous_root);
}

}  // namespace
