/*
 * Checks how queue texts become the lists of codes held for each cell, with a separate set of
 * lists per queue key. REPEAT forms are first expanded within the text of a line, then the fields
 * after row and column are turned into codes, some with a random colour. Some tests load a whole
 * board, others call the expansion alone on a string that it changes in place. A line that cannot
 * be expanded is reported and skipped while the rest of the section still loads.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LevelText.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "support/LogCapture.h"

namespace {

// A 9 x 4 board with one queue key.
std::unique_ptr<CandyScreen> queued(const std::string& text, const std::string& key = "new_cell_data",
                                    unsigned seed = 1) {
    return load(level_text(9, 4, 4, {{"map", full_map(9, 4)}, {key, text}}), "", seed);
}

bool colour_code(int code, int base) { return code >= base && code < base + 4; }

// The repetition expands to three stars, each followed by a comma, so the line has T1, X, three
// stars and one empty field: six codes. The empty field is kept and reads as 0.
TEST(LoaderQueues, TokensOfOneLine) {
    const auto b = queued("8,3,T1,X,REPEAT(3:*)");
    const std::vector<int>& q = b->new_cell_data[8][3];
    ASSERT_EQ(q.size(), 6u);
    EXPECT_TRUE(colour_code(q[0], 9010)) << q[0];
    EXPECT_EQ(q[1], 12);
    for (int i = 2; i < 5; ++i) EXPECT_TRUE(colour_code(q[i], 0)) << q[i];
    EXPECT_EQ(q[5], 0) << "the repetition's trailing comma leaves an empty field";
}

// The number after B is held to 5 to 30: B and B2 give 5, B17 gives 17 and B40 gives 30. Tokens
// are case-sensitive, and unknown ones such as t1, J5 and T3 read as 0. Plain numbers pass
// through, limited to the int range.
TEST(LoaderQueues, TokenTable) {
    struct Case {
        const char* token;
        std::vector<int> bases;  // one of these plus a colour 0 to 3, or exactly `exact`
        int exact;
    } cases[] = {
        {"*", {0}, -1},        {"J", {}, 11},         {"K", {}, 1102},         {"O", {}, 1103},
        {"P", {}, 1104},       {"Q", {}, 1105},       {"R", {}, 1131},         {"S", {}, 1132},
        {"T", {}, 1133},       {"U", {}, 1134},       {"V", {}, 1135},         {"W", {}, 1140},
        {"X", {}, 12},         {"Y", {}, 13},         {"T1", {9010}, -1},      {"T2", {9020}, -1},
        {"T4", {9040}, -1},    {"T5", {9050}, -1},    {"T6", {9060}, -1},      {"T11", {9110}, -1},
        {"T12", {9120}, -1},   {"TA", {9010, 9020}, -1}, {"TB", {9010, 9020, 9060, 9040}, -1},
        {"TC", {9010, 9020, 9060, 9040, 9050}, -1},    {"B", {8005, 8105, 8205, 8305}, -1},
        {"B40", {8030, 8130, 8230, 8330}, -1},         {"B2", {8005, 8105, 8205, 8305}, -1},
        {"B17", {8017, 8117, 8217, 8317}, -1},          {"B99999999999999999999", {8030, 8130, 8230, 8330}, -1},
        {"t1", {}, 0},         {"J5", {}, 0},         {"T3", {}, 0},           {"", {}, 0},
        {"1102", {}, 1102},    {"8123", {}, 8123},    {"-4", {}, -4},          {"99999999999", {}, 2147483647},
    };
    for (const auto& c : cases) {
        // Random tokens are drawn with several seeds, because a single draw could hit an accepted
        // code by luck.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            // "00" keeps the section at 5 characters or more for the empty token too.
            const auto b = queued(std::string("00,0,") + c.token, "new_cell_data", seed);
            ASSERT_EQ(b->new_cell_data[0][0].size(), 1u) << c.token;
            const int code = b->new_cell_data[0][0][0];
            if (c.bases.empty()) {
                EXPECT_EQ(code, c.exact) << c.token;
            } else {
                bool found = false;
                for (int base : c.bases) {
                    // Searching backwards from position 0 can only match at the start, so this
                    // tests for a leading B. Those codes carry the colour in the hundreds, the
                    // other random ones in the last digit.
                    const int step = std::string(c.token).rfind('B', 0) == 0 ? 100 : 1;
                    for (int k = 0; k < 4; ++k) found = found || code == base + k * step;
                }
                EXPECT_TRUE(found) << c.token << " gave " << code;
            }
        }
    }
}

// A later line replaces the earlier queue and does not extend it, so (8,3) ends with 2 and 3.
// Lines that are too short or off the board are skipped without a load error, unlike a broken
// REPEAT.
TEST(LoaderQueues, LinesAndSections) {
    const auto b = queued("8,3,1\n8,3,2,3\n0,1\n9,0,5\n-1,0,5\n1,1,X,\n2,2,REPEAT(2:Y),1");
    EXPECT_EQ(b->new_cell_data[8][3], (std::vector<int>{2, 3})) << "a later line for the same cell wins";
    EXPECT_EQ(b->new_cell_data[1][1], (std::vector<int>{12, 0}));
    EXPECT_EQ(b->new_cell_data[2][2], (std::vector<int>{13, 13, 0, 1}));
    EXPECT_TRUE(b->new_cell_data[0][1].empty());
    EXPECT_TRUE(b->str_load_error.empty());

    const auto short_section = queued("0,0,");
    EXPECT_TRUE(short_section->new_cell_data[0][0].empty()) << "4 characters are ignored";
    const auto five = queued("0,0,7");
    EXPECT_EQ(five->new_cell_data[0][0], std::vector<int>{7});
}

// Every key gets its own number, 100 to 106, so two keys that were swapped or shared a queue would
// show up. The address checks tie the index to the member, which the values alone cannot do.
TEST(LoaderQueues, EveryKeyFillsItsOwnQueues) {
    std::vector<std::pair<std::string, std::string>> layers = {{"map", full_map(9, 4)}};
    for (int i = 0; i < 7; ++i) layers.push_back({std::string(level_format::queue_keys[i]), "1,1," + std::to_string(100 + i)});
    const auto b = load(level_text(9, 4, 4, layers));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(b->of_queues(i)[1][1], std::vector<int>{100 + i}) << level_format::queue_keys[i];
    EXPECT_EQ(&b->of_queues(3), &b->new_cell_data_step_15);
    EXPECT_EQ(&b->of_queues(6), &b->new_cell_data_step_30);
}

// Each copy brings its own comma, so a field separator after the form leaves an empty field. A
// count that is zero, negative or not a number expands to nothing, as does a form without exactly
// one colon. The closing bracket is the first one found, so in the nested form 2:REPEAT(3:X is
// split into three parts, gives nothing, and the last bracket stays behind.
TEST(LoaderQueues, RepeatForms) {
    struct Case {
        const char* line;
        const char* expanded;
    } cases[] = {
        {"0,0,REPEAT(3:X)", "0,0,X,X,X,"},
        {"0,0,REPEAT(0:X),1", "0,0,,1"},
        {"0,0,REPEAT(-2:X),1", "0,0,,1"},
        {"0,0,REPEAT(x:X),1", "0,0,,1"},
        {"0,0,REPEAT(3),1", "0,0,,1"},
        {"0,0,REPEAT(1:2:3),1", "0,0,,1"},
        {"0,0,REPEAT(2:T1),REPEAT(1:*)", "0,0,T1,T1,,*,"},
        {"0,0,REPEATx(2:a)", "0,0,a,a,"},
        {"0,0,REPEAT(1000:)", ""},
        // An expansion is scanned again from one character after its start.
        {"0,0,REPEAT(2:REPEAT)(3:X)", "0,0,REPEAT,X,X,X,"},
        {"0,0,REPEAT(2:REPEAT(3:X))", "0,0,)"},
        {"0,0,REPEAT(1000:REPEAT(1000:X))REPEAT(1:X)", "0,0,)X,"},
        {"no repetition", "no repetition"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        std::string why;
        EXPECT_TRUE(CandyScreenLoader::of_load_data_new_replace_repeat(line, &why)) << c.line << ": " << why;
        // An empty expectation stands for 1000 commas, the result of repeating an empty item 1000
        // times.
        if (std::string(c.expanded).empty()) {
            EXPECT_EQ(line, "0,0," + std::string(1000, ','));
        } else {
            EXPECT_EQ(line, c.expanded);
        }
    }
}

// The bracket must close after it opens, so an earlier one does not help. Seventy characters and a
// comma, 1000 times, make 71000 and pass the limit, although the count itself is allowed.
TEST(LoaderQueues, RefusedRepeats) {
    struct Case {
        std::string line;
        const char* why;
    } cases[] = {
        {"0,0,REPEAT", "REPEAT without \"(\""},
        {"0,0,REPEAT)(2:X", "REPEAT without \")\""},
        {"0,0,REPEAT(2:X", "REPEAT without \")\""},
        {"0,0,REPEAT(1001:X)", "REPEAT count above 1000"},
        {"0,0,REPEAT(99999999999999999999:X)", "REPEAT count above 1000"},
        {"0,0,REPEAT(1000:" + std::string(70, 'X') + ")", "REPEAT expands past 65536 characters"},
        {"0,0,REPEAT(2:X)" + std::string(70000, ','), "line longer than 65536 characters"},
    };
    for (const auto& c : cases) {
        std::string line = c.line;
        std::string why;
        EXPECT_FALSE(CandyScreenLoader::of_load_data_new_replace_repeat(line, &why)) << c.line.substr(0, 40);
        EXPECT_EQ(why, c.why) << c.line.substr(0, 40);
    }
    // Each form adds 2000 characters; the line stops growing at the limit.
    std::string growing = "0,0";
    // The text starts with 603 characters and each form adds 2000 in place of its own 14. After 32
    // forms it has 64155, so the 33rd is refused and the line keeps its size.
    for (int i = 0; i < 40; ++i) growing += ",REPEAT(1000:X)";
    std::string why;
    EXPECT_FALSE(CandyScreenLoader::of_load_data_new_replace_repeat(growing, &why));
    EXPECT_EQ(why, "REPEAT expands past 65536 characters");
    EXPECT_LE(growing.size(), level_format::max_queue_line);
}

// Two lines fail, but str_load_error keeps the first message; the second can be found only in the
// log. The good lines before and after them still fill their cells.
TEST(LoaderQueues, ARefusedLineIsALoadErrorAndTheRestLoads) {
    LogCapture log;
    const auto b = queued("1,1,X\n2,2,REPEAT(2:Y\n3,3,REPEAT(5000:J)\n4,0,Y", "new_cell_data_step_10");
    EXPECT_EQ(b->str_load_error, "new_cell_data_step_10: REPEAT without \")\" in \"2,2,REPEAT(2:Y\"");
    EXPECT_TRUE(log.contains("level: new_cell_data_step_10: REPEAT count above 1000 in \"3,3,REPEAT(5000:J)\""));
    EXPECT_EQ(b->new_cell_data_step_10[1][1], std::vector<int>{12});
    EXPECT_EQ(b->new_cell_data_step_10[4][0], std::vector<int>{13});
    EXPECT_TRUE(b->new_cell_data_step_10[2][2].empty());
    EXPECT_TRUE(b->new_cell_data_step_10[3][3].empty());
    EXPECT_TRUE(b->new_cell_data[1][1].empty());
}

// The prefix up to the bracket has 11 characters, which leaves 49 sevens in the quote. The dots
// after the closing quote mark show that it was cut.
TEST(LoaderQueues, ErrorQuotesAtMostSixtyCharacters) {
    const auto b = queued("0,0,REPEAT(" + std::string(100, '7') + std::string(1, '\r'), "new_cell_data_step_5");
    const std::string& e = b->str_load_error;
    ASSERT_FALSE(e.empty());
    EXPECT_EQ(e, "new_cell_data_step_5: REPEAT without \")\" in \"0,0,REPEAT(" + std::string(49, '7') + "\"...");
}

}  // namespace
