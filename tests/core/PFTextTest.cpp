/*
 * Checks PF's text helpers: finding values between [key] tags, tidying white space, replacing,
 * splitting, and turning values into text. The create functions and key belong together, since a
 * pair written by create_key must read back through key. Most cases are rows in tables, where the
 * edge cases show the rules: empty keys, empty delimiters, lone tags and repeated line ends.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "core/PF.h"

namespace {

struct KeyCase {
    const char* name;
    std::string text;
    std::string key;
    std::string expected;
};

// The same tag opens and closes a value, so key returns what lies between the first [key] and the
// next one. A lone tag gives "", just like a missing key or an empty pair.
TEST(PFKey, FindsTheFirstPairAndNothingElse) {
    const KeyCase cases[] = {
        {"first of duplicates", "[a]1[a]\r\n[a]2[a]\r\n", "a", "1"},
        {"lone opening tag", "[a]1", "a", ""},
        {"empty pair", "[a][a]", "a", ""},
        {"missing key", "[b]1[b]", "a", ""},
        {"prefix key does not match", "[map_top_half]1111[map_top_half]", "map", ""},
        {"section keeps its line ends", "[s]\r\n x\r\n[s]", "s", "\r\n x\r\n"},
        {"empty key looks for []", "[]v[]", "", "v"},
        {"pair inside a value", "[screen][map]11[map][screen]", "map", "11"},
    };
    for (const auto& c : cases) EXPECT_EQ(PF::key(c.text, c.key), c.expected) << c.name;
}

TEST(PFKey, KeyFormatNormalisesTheValue) {
    // The value is cut out first and then tidied like format_string: blanks and tabs go, line ends
    // become \n, and empty lines vanish.
    EXPECT_EQ(PF::key_format("[s]\r\n1 1\r\n\r\n2\t2\r\n[s]", "s"), "11\n22");
    EXPECT_EQ(PF::key_format("[s]x[t]", "s"), "");
}

TEST(PFFormatString, Normalises) {
    const std::pair<std::string, std::string> cases[] = {
        {"\r\n a , b \r\n\r\n\r\n\tc\r\n", "a,b\nc"},
        {" \t\r\n \r\n", ""},
        {"a\rb", "a\rb"},
        {"\n\n\nx\n\n\n", "x"},
        {"", ""},
        {"\n", ""},
    };
    for (auto [in, out] : cases) {
        // format_string works in place, so a copy is changed and the input stays whole for the
        // failure message.
        std::string text = in;
        PF::format_string(text);
        EXPECT_EQ(text, out) << testing::PrintToString(in);
    }
}

TEST(PFReplaceAll, ResumesAfterTheReplacement) {
    struct Case {
        std::string text, search, replacement, expected;
    } cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"abc", "", "x", "abc"},
        {"a\r\nb\r\n", "\r\n", "\n", "a\nb\n"},
        {"ab", "abc", "x", "ab"},
        {"xyxy", "xy", "", ""},
    };
    for (auto& c : cases) {
        // The search goes on behind the inserted text. "aaa" with "a" replaced by "aa" therefore
        // gives six letters and ends, where rescanning the replacement would never finish. An
        // empty search text changes nothing.
        PF::replaceall(c.text, c.search, c.replacement);
        EXPECT_EQ(c.text, c.expected);
    }
}

TEST(PFSpilt, Pieces) {
    using V = std::vector<std::string>;
    // Empty pieces are kept: four commas give five pieces, the last one empty.
    EXPECT_EQ(PF::spilt("a,b,,c,", ","), (V{"a", "b", "", "c", ""}));
    EXPECT_EQ(PF::spilt("1,2", ","), (V{"1", "2"}));
    EXPECT_EQ(PF::spilt("", ","), (V{""}));
    EXPECT_EQ(PF::spilt("abc", ","), (V{"abc"}));
    // An empty delimiter splits into single characters, so empty text gives no pieces at all,
    // while with a real delimiter it gives one empty piece.
    EXPECT_EQ(PF::spilt("abc", ""), (V{"a", "b", "c"}));
    EXPECT_EQ(PF::spilt("", ""), V{});
    EXPECT_EQ(PF::spilt("1::2", "::"), (V{"1", "2"}));
}

TEST(PFToString, DefaultStreamFormatting) {
    EXPECT_EQ(PF::tostring(-42), "-42");
    EXPECT_EQ(PF::tostring(std::int64_t{5000000000}), "5000000000");
    EXPECT_EQ(PF::tostring(std::int64_t{-5000000000}), "-5000000000");
    EXPECT_EQ(PF::tostring(1.5f), "1.5");
    EXPECT_EQ(PF::tostring(0.1f), "0.1");
    EXPECT_EQ(PF::tostring(1e8f), "1e+08");
    // Default streams keep six significant digits, so large floats lose detail when saved as text:
    // 1234567 comes back as 1234570.
    EXPECT_EQ(PF::tostring(1234567.0f), "1.23457e+06");
    EXPECT_EQ(PF::tostring<int>(7), "7");
    EXPECT_EQ(PF::tostring<long>(-7), "-7");
    EXPECT_EQ(PF::tostring<float>(2.0f), "2");
    EXPECT_EQ(PF::tostring("text"), "text");
    EXPECT_EQ(PF::tostring(std::string("s")), "s");
}

TEST(PFCreateKey, WritesPairsThatReadBack) {
    const std::string pair = PF::create_key("pub_life", std::int64_t{5});
    EXPECT_EQ(pair, "[pub_life]5[pub_life]\r\n");
    // Two tags of 10 characters, one digit and the two-character line end: 10 + 1 + 10 + 2 = 23.
    EXPECT_EQ(pair.size(), 23u);
    EXPECT_EQ(PF::key(pair, "pub_life"), "5");
    // String literals must come out as text. In C++ a const char* converts to bool more readily
    // than to std::string, which matters when overloads are added.
    EXPECT_EQ(PF::create_key("b", "true"), "[b]true[b]\r\n");
    EXPECT_EQ(PF::create_key("b", "false"), "[b]false[b]\r\n");
    EXPECT_EQ(PF::create_key("d", "00000000"), "[d]00000000[d]\r\n");
    EXPECT_EQ(PF::create_key("i", 3), "[i]3[i]\r\n");
    EXPECT_EQ(PF::create_key("f", 0.5f), "[f]0.5[f]\r\n");
    EXPECT_EQ(PF::create_key("s", std::string("x y")), "[s]x y[s]\r\n");
}

TEST(PFCreateTrackLine, NameEqualsValue) {
    EXPECT_EQ(PF::create_track_line("level", 12), "level=12\r\n");
    EXPECT_EQ(PF::create_track_line("coins", std::int64_t{-3}), "coins=-3\r\n");
    EXPECT_EQ(PF::create_track_line("event", std::string("level_start")), "event=level_start\r\n");
}

}  // namespace
