/*
 * Checks the table of ratios that decides what newly created cells contain: reading it from text,
 * creating cells with it and writing it back. The creation tests mostly use ratios of 0 and 1,
 * where a ratio of 1 hits each time, so that the order in which contents replace one another
 * becomes visible whatever the seed. Three creators share the table but honour different parts of
 * it, and the create helper puts them behind one call. Tests on colours seed std::rand first, and
 * one replays the draws itself to predict the cell.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CellBuilder.h"
#include "board/CandyCell.h"
#include "board/CandyRadio.h"
#include "core/PF.h"

namespace {

// A section of "[key]value[key]" pairs.
std::string section(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out;
    // The pairs are joined in the given order with no text between them.
    for (const auto& [key, value] : keys) out += PF::create_key(key, value);
    return out;
}

enum class Creator { refill, egg, luck };

// Takes ownership of the raw pointer each creator returns, so the tests need no delete. The goods
// flags matter to the refill alone; the egg and luck creators have no such parameters.
std::unique_ptr<CandyCell> create(const CandyRadio& table, Creator creator, int colours, bool goods12 = false,
                                  bool goods13 = false) {
    switch (creator) {
        case Creator::refill:
            return std::unique_ptr<CandyCell>(table.of_create_cell_by_new(colours, goods12, goods13));
        case Creator::egg:
            return std::unique_ptr<CandyCell>(table.of_create_cell_by_tool_11(colours));
        case Creator::luck:
            return std::unique_ptr<CandyCell>(table.of_create_cell_by_tool_12(colours));
    }
    // Reached just for a value outside the enumeration, and there to give the function a result on
    // every path.
    return nullptr;
}

// True for a piece with nothing extra on it, used wherever a ratio must have had no effect. For 4
// colours the symbol must be 0 to 3. tool_color has to equal the symbol even without a tool, and
// color2 must be -1, as 0 would be a real colour.
bool is_plain_colour_piece(const CandyCell& c, int colours) {
    return c.symbol >= 0 && c.symbol < colours && c.tool == TOOL_NONE && c.bomb_state == BOMB_NONE &&
           c.lock_level == 0 && c.oil_level == 0 && c.coin_level == 0 && c.color2 == -1 &&
           c.tool_color == c.symbol && c.map_state == 1;
}

TEST(CandyRadioRead, EmptySectionGivesZeroRatiosAndTwentyTimerMoves) {
    const CandyRadio table("");
    // The one field whose default is not 0.
    EXPECT_EQ(table.bomb_timer_base_number, 20);
    EXPECT_EQ(table.radio_tool_1, 0);
    EXPECT_EQ(table.radio_fruit_13, 0);
    EXPECT_EQ(table.radio_hard_move_stone_5, 0);
    EXPECT_EQ(table.radio_map_none, 0);
}

TEST(CandyRadioRead, ValuesAsTheNumberTheirTextStartsWith) {
    struct Case {
        const char* text;
        std::int32_t value;
    };
    // Leading blanks and a sign are accepted and reading stops at the first character that is no
    // digit, so 12abc gives 12. In the text with a blank after the minus no digit follows the
    // sign, hence 0. Numbers too large for 32 bits stop at the nearest limit instead of wrapping.
    const Case cases[] = {
        {"40", 40},
        {"", 0},
        {"  7", 7},
        {"-3", -3},
        {"+5", 5},
        {"12abc", 12},
        {"abc", 0},
        {"- 4", 0},
        {"99999999999", INT32_MAX},
        {"-99999999999999999999999", INT32_MIN},
    };
    for (const auto& c : cases) {
        // Two unrelated keys get the same text, to show that the reading rule is not special to
        // one field.
        const CandyRadio table(section({{"radio_tool_6", c.text}, {"radio_coin_2", c.text}}));
        EXPECT_EQ(table.radio_tool_6, c.value) << '"' << c.text << '"';
        EXPECT_EQ(table.radio_coin_2, c.value) << '"' << c.text << '"';
        // A key that is absent must stay at 0 whatever its neighbours hold.
        EXPECT_EQ(table.radio_tool_1, 0) << '"' << c.text << '"';
    }
}

TEST(CandyRadioRead, TimerMovesKeepTwentyOnlyWhenMissingOrEmpty) {
    struct Case {
        const char* name;
        std::string text;
        std::int32_t moves;
    };
    // The default of 20 stands in for no value, not for a bad one: an empty text keeps 20, but
    // junk such as x1 is read as 0 and replaces it. Negative numbers pass through unchanged.
    const Case cases[] = {
        {"missing", section({{"radio_tool_1", "3"}}), 20},
        {"empty", section({{"bomb_timer_base_number", ""}}), 20},
        {"0", section({{"bomb_timer_base_number", "0"}}), 0},
        {"15", section({{"bomb_timer_base_number", "15"}}), 15},
        {"junk", section({{"bomb_timer_base_number", "x1"}}), 0},
        {"negative", section({{"bomb_timer_base_number", "-2"}}), -2},
    };
    for (const auto& c : cases) EXPECT_EQ(CandyRadio(c.text).bomb_timer_base_number, c.moves) << c.name;
}

TEST(CandyRadioRead, EveryKeyReachesItsField) {
    // Each key gets a different value, so that a key read into the wrong field shows.
    const std::vector<std::pair<const char*, std::int32_t CandyRadio::*>> fields = {
        {"radio_map_none", &CandyRadio::radio_map_none},
        {"radio_jelly_1", &CandyRadio::radio_jelly_1},
        {"radio_jelly_5", &CandyRadio::radio_jelly_5},
        {"radio_stone_1", &CandyRadio::radio_stone_1},
        {"radio_stone_5", &CandyRadio::radio_stone_5},
        {"radio_chocolate_2", &CandyRadio::radio_chocolate_2},
        {"radio_move_stone_3", &CandyRadio::radio_move_stone_3},
        {"radio_hard_move_stone_4", &CandyRadio::radio_hard_move_stone_4},
        {"radio_bottle", &CandyRadio::radio_bottle},
        {"radio_color2", &CandyRadio::radio_color2},
        {"radio_lock_2", &CandyRadio::radio_lock_2},
        {"radio_oil_1", &CandyRadio::radio_oil_1},
        {"radio_coin_1", &CandyRadio::radio_coin_1},
        {"radio_tool_2", &CandyRadio::radio_tool_2},
        {"radio_tool_9", &CandyRadio::radio_tool_9},
        {"radio_tool_11", &CandyRadio::radio_tool_11},
        {"radio_tool_12", &CandyRadio::radio_tool_12},
        {"radio_fruit_12", &CandyRadio::radio_fruit_12},
        {"bomb_timer_base_number", &CandyRadio::bomb_timer_base_number},
    };
    std::vector<std::pair<std::string, std::string>> keys;
    // The values run from 100 to 118, away from the defaults 0 and 20, so a field that was not
    // read can't pass by chance.
    for (std::size_t i = 0; i < fields.size(); ++i) keys.emplace_back(fields[i].first, std::to_string(100 + i));
    const CandyRadio table(section(keys));
    for (std::size_t i = 0; i < fields.size(); ++i) {
        // Indexing and member access bind tighter than the member-pointer operator, so this needs
        // no extra parentheses.
        EXPECT_EQ(table.*fields[i].second, static_cast<std::int32_t>(100 + i)) << fields[i].first;
    }
}

// A table, the creator to run on it and a condition for the resulting cell. The condition is a
// function because the colour is drawn and the exact cell can't be written down.
struct RatioCase {
    const char* name;
    std::vector<std::pair<std::string, std::string>> keys;
    Creator creator;
    int colours;
    bool goods12;
    bool goods13;
    std::function<bool(const CandyCell&)> expect;
};

TEST(CandyRadioCreate, RatiosOfOne) {
    // When several ratios hit, the later kind replaces the earlier: wheel over fish, chocolate
    // over bomb, goods 13 over goods 12. Creators also skip kinds: lock and plain stone come from
    // the egg creator but not from the refill, and an egg can't yield another egg. Colour counts
    // are limited as well, with 1000 giving colours 0 to 5 and zero or less giving colour 0. With
    // one colour the second colour becomes 1, outside the count, because it must differ from 0.
    const RatioCase cases[] = {
        {"wheel over fish", {{"radio_tool_6", "1"}, {"radio_tool_7", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return c.symbol == SYMBOL_COLORLESS && c.tool == TOOL_WHEEL && c.bomb_state == 0; }},
        {"bomb", {{"radio_tool_4", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) {
             // The tool alone is not enough for a bomb; its state must be armed as well.
             return c.symbol >= 0 && c.symbol < 4 && c.tool == TOOL_BOMB && c.bomb_state == BOMB_ARMED;
         }},
        {"a later special takes the bomb state with it", {{"radio_tool_4", "1"}, {"radio_tool_6", "1"}},
         Creator::refill, 4, false, false, [](const CandyCell& c) { return c.tool == TOOL_FISH && c.bomb_state == 0; }},
        {"chocolate over bomb", {{"radio_tool_4", "1"}, {"radio_chocolate_1", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) {
             // The bomb was set first, so its tool and state must be gone once chocolate takes the
             // cell.
             return c.symbol == SYMBOL_CHOCOLATE && c.chocolate_level == 1 && c.tool == 0 && c.bomb_state == 0;
         }},
        {"same-colour piece", {{"radio_tool_5", "1"}}, Creator::luck, 4, false, false,
         [](const CandyCell& c) { return c.symbol == SYMBOL_COLORLESS && c.tool == TOOL_SAME; }},
        {"egg from the refill table", {{"radio_tool_11", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return c.tool == TOOL_EGG && c.symbol < 4; }},
        {"no egg from an egg", {{"radio_tool_11", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"luck from an egg", {{"radio_tool_12", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) { return c.tool == TOOL_LUCK; }},
        {"no luck from a luck piece", {{"radio_tool_12", "1"}}, Creator::luck, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"goods 12 not allowed", {{"radio_fruit_12", "1"}}, Creator::refill, 4, false, true,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"goods 12 allowed", {{"radio_fruit_12", "1"}}, Creator::refill, 4, true, false,
         [](const CandyCell& c) { return c.symbol == SYMBOL_GOODS_12; }},
        {"both goods: 13", {{"radio_fruit_12", "1"}, {"radio_fruit_13", "1"}}, Creator::refill, 4, true, true,
         [](const CandyCell& c) { return c.symbol == SYMBOL_GOODS_13; }},
        {"goods carry no special or coin",
         {{"radio_tool_1", "1"}, {"radio_coin_2", "1"}, {"radio_fruit_13", "1"}}, Creator::refill, 4, false, true,
         [](const CandyCell& c) { return c.symbol == SYMBOL_GOODS_13 && c.tool == 0 && c.coin_level == 0; }},
        {"lock: refill table", {{"radio_lock_1", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"lock: egg table", {{"radio_lock_1", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) { return c.lock_level == 1 && c.symbol >= 0 && c.symbol < 4; }},
        {"lock 2: egg table", {{"radio_lock_2", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) { return c.lock_level == 2 && c.symbol >= 0 && c.symbol < 4; }},
        {"lock: luck table", {{"radio_lock_2", "1"}}, Creator::luck, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"oil: refill table", {{"radio_oil_1", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"oil: luck table", {{"radio_oil_1", "1"}, {"radio_oil_2", "1"}}, Creator::luck, 4, false, false,
         [](const CandyCell& c) { return c.oil_level == 2; }},
        {"coin 2", {{"radio_coin_1", "1"}, {"radio_coin_2", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return c.coin_level == 2 && c.symbol < 4; }},
        {"stone: egg table", {{"radio_stone_3", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) {
             // Both type and level are checked, as the key's number becomes the layer count.
             return c.symbol == SYMBOL_STONE && c.stone_type == STONE_PLAIN && c.stone_level == 3 && c.tool == 0;
         }},
        {"stone: refill table", {{"radio_stone_3", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
        {"a later obstacle wins", {{"radio_stone_5", "1"}, {"radio_move_stone_2", "1"}}, Creator::egg, 4, false, false,
         [](const CandyCell& c) {
             // The stone ratio hit first. Its level must be back at 0, otherwise the cell would
             // carry two obstacles at once.
             return c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_STONE && c.move_stone_level == 2 &&
                    c.stone_level == 0;
         }},
        {"hard move stone", {{"radio_hard_move_stone_4", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) {
             return c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_HARD && c.move_stone_level == 4;
         }},
        {"bottle", {{"radio_move_stone_5", "1"}, {"radio_bottle", "1"}}, Creator::refill, 4, false, false,
         [](const CandyCell& c) {
             // The level is 2 although the other ratio that hits is for a move stone of 5, so
             // nothing of the replaced obstacle is left in it.
             return c.symbol == SYMBOL_MOVE_STONE && c.move_stone_type == MOVE_BOTTLE && c.move_stone_level == 2;
         }},
        {"second colour with one colour", {{"radio_color2", "1"}}, Creator::refill, 1, false, false,
         [](const CandyCell& c) { return c.symbol == 0 && c.color2 == 1; }},
        {"no second colour from a luck piece", {{"radio_color2", "1"}}, Creator::luck, 4, false, false,
         [](const CandyCell& c) { return c.color2 == -1; }},
        {"no colours", {{"radio_tool_1", "1"}}, Creator::refill, 0, false, false,
         [](const CandyCell& c) { return c.symbol == 0 && c.tool == TOOL_LINE_ROW; }},
        {"negative colours", {}, Creator::egg, -5, false, false, [](const CandyCell& c) { return c.symbol == 0; }},
        {"huge colour count", {}, Creator::luck, 1000, false, false,
         [](const CandyCell& c) { return c.symbol >= 0 && c.symbol <= 5; }},
        {"negative ratios never draw", {{"radio_tool_1", "-1"}, {"radio_chocolate_1", "-5"}}, Creator::refill, 4,
         false, false, [](const CandyCell& c) { return is_plain_colour_piece(c, 4); }},
    };
    for (const auto& c : cases) {
        const CandyRadio table(section(c.keys));
        // Several seeds per row, since a condition that depends on luck could pass with a single
        // one.
        for (unsigned seed = 1; seed <= 20; ++seed) {
            std::srand(seed);
            const auto cell = create(table, c.creator, c.colours, c.goods12, c.goods13);
            // Stops the test here on null, because the next line dereferences the cell.
            ASSERT_NE(cell, nullptr) << c.name;
            EXPECT_TRUE(c.expect(*cell)) << c.name << " (seed " << seed << "): " << describe(*cell);
        }
    }
}

TEST(CandyRadioCreate, SecondColourDiffersFromThePiece) {
    const CandyRadio table(section({{"radio_color2", "1"}}));
    // Starts at 2, since a single colour leaves no different one inside the count.
    for (int colours = 2; colours <= 6; ++colours) {
        for (unsigned seed = 1; seed <= 50; ++seed) {
            std::srand(seed);
            const auto refill = create(table, Creator::refill, colours);
            const auto egg = create(table, Creator::egg, colours);
            // The egg cell is created after the refill from the same running sequence, so the two
            // see different random numbers.
            for (const CandyCell* c : {refill.get(), egg.get()}) {
                EXPECT_NE(c->color2, c->symbol) << describe(*c);
                EXPECT_GE(c->color2, 0);
                EXPECT_LT(c->color2, colours) << describe(*c);
            }
        }
    }
}

TEST(CandyRadioCreate, ASecondColourDrawnEqualToTheColourTakesTheNextOne) {
    // The refill draws the colour, then the second colour among colours - 1; one equal to the
    // colour becomes colour + 1.
    const CandyRadio table(section({{"radio_color2", "1"}}));
    // Counts the seeds that reach the interesting branch; without the check at the end the test
    // could pass without ever testing it.
    int equal = 0;
    for (unsigned seed = 1; seed <= 100; ++seed) {
        std::srand(seed);
        // Repeats the refill's own draws, so it also fixes their number and order. Any extra
        // std::rand call before the second colour would shift the sequence and break the
        // prediction.
        const int colour = std::rand() % 4;
        const int drawn = std::rand() % 3;
        equal += drawn == colour;
        std::srand(seed);
        const auto cell = create(table, Creator::refill, 4);
        EXPECT_EQ(cell->symbol, colour) << seed;
        // Colour 2 with a drawn 2 gives 3. Colour 3 can't be drawn again because the draw ends at
        // 2, so the result stays within 0 to 3.
        EXPECT_EQ(cell->color2, drawn == colour ? colour + 1 : drawn) << seed;
    }
    EXPECT_GT(equal, 0) << "no seed drew the colour itself";
}

TEST(CandyRadioCreate, EmptySectionGivesPlainColourPiecesOverManySeeds) {
    const CandyRadio table("");
    std::vector<int> seen(5, 0);
    for (unsigned seed = 1; seed <= 300; ++seed) {
        std::srand(seed);
        // Goods are allowed for the refill here, yet must not appear: permission without a ratio
        // has no effect.
        for (Creator creator : {Creator::refill, Creator::egg, Creator::luck}) {
            const auto cell = create(table, creator, 5, true, true);
            // An ASSERT, because the next line uses the symbol as an index into five counters.
            ASSERT_TRUE(is_plain_colour_piece(*cell, 5)) << describe(*cell);
            ++seen[static_cast<std::size_t>(cell->symbol)];
        }
    }
    // Each colour must come up at least once, which rules out a draw that leaves out the first or
    // last colour.
    for (int colour = 0; colour < 5; ++colour) EXPECT_GT(seen[static_cast<std::size_t>(colour)], 0) << colour;
}

TEST(CandyRadioCreate, ARatioAboveOneSometimesHits) {
    // A ratio of 3 means a chance of one in three, not three times as likely as 1.
    const CandyRadio table(section({{"radio_tool_2", "3"}}));
    int lines = 0;
    const int draws = 600;
    // Seeded once, outside the loop: the 600 draws have to be one running sequence, and reseeding
    // inside would repeat the same cell.
    std::srand(7);
    for (int i = 0; i < draws; ++i) {
        const auto cell = create(table, Creator::refill, 4);
        if (cell->tool == TOOL_LINE_COL) ++lines;
    }
    // About one in three.
    EXPECT_GT(lines, draws / 6);
    EXPECT_LT(lines, draws / 2);
}

TEST(CandyRadioWrite, OlderSectionFormat) {
    const CandyRadio table(section({{"radio_tool_1", "40"}, {"radio_bottle", "9"}, {"radio_move_stone_3", "8"},
                              {"bomb_timer_base_number", "7"}, {"radio_fruit_13", "-2"}}));
    const std::string text = table.of_create_string();
    // Searching backwards from position 0 can match at the very start only, so this is a test for
    // the prefix.
    EXPECT_EQ(text.rfind("\r\n[radio]\r\n[radio_map_none]0[radio_map_none]\r\n", 0), 0u);
    // The neighbours matter as much as the keys: writing goes from move stone 2 directly to the
    // bomb timer keys and leaves out the higher move stones.
    EXPECT_NE(text.find("[radio_move_stone_2]0[radio_move_stone_2]\r\n[radio_bomb_timer_5]0[radio_bomb_timer_5]"),
              std::string::npos);
    EXPECT_NE(text.find("[radio_bomb_timer_30]0[radio_bomb_timer_30]\r\n[radio_color2]0[radio_color2]"),
              std::string::npos);
    EXPECT_NE(text.find("[radio_tool_1]40[radio_tool_1]"), std::string::npos);
    // The last entry is a shortened name, which also catches the full bomb_timer_base_number.
    for (const char* absent : {"radio_bottle", "radio_move_stone_3", "radio_hard_move_stone_1", "bomb_timer_base"}) {
        EXPECT_EQ(text.find(absent), std::string::npos) << absent;
    }
    // The text ends with a blank line and the same marker that opened it, which is what lets the
    // section be found again.
    const std::string tail =
        "[radio_fruit_12]0[radio_fruit_12]\r\n[radio_fruit_13]-2[radio_fruit_13]\r\n\r\n[radio]\r\n";
    EXPECT_EQ(text.substr(text.size() - tail.size()), tail);

    // Read back, the written keys return; the unwritten ones are lost.
    const CandyRadio back(PF::key(text, "radio"));
    EXPECT_EQ(back.radio_tool_1, 40);
    EXPECT_EQ(back.radio_fruit_13, -2);
    EXPECT_EQ(back.radio_bottle, 0);
    EXPECT_EQ(back.radio_move_stone_3, 0);
    // The table held 7, but the key is not written, so reading back falls to the default of 20
    // rather than 0.
    EXPECT_EQ(back.bomb_timer_base_number, 20);
}

}  // namespace
