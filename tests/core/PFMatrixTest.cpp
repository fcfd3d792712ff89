/*
 * Checks the PF helpers that turn level layers into matrices and back. Text lists the top row
 * first while row 0 of a matrix is the bottom one, so parsing and writing both reverse the line
 * order and a round trip restores the matrix. PF::key_tmx_matrix supplies the CSV text of one
 * named map layer, which can go straight into PF::parse_matrix.
 */
#include <gtest/gtest.h>

#include <climits>

#include "core/PF.h"

namespace {

using M = std::vector<std::vector<int>>;

// Lines fill rows from the bottom up, and cells without text keep the initial value, 9 here. With
// "1,2\n3,4" and three rows, row 0 is {3, 4}, row 1 is {1, 2} and row 2 stays {9, 9}. Surplus
// lines are dropped from the top of the text, surplus cells from the right.
TEST(PFParseMatrix, LastLineIsRowZero) {
    struct Case {
        const char* name;
        std::string text, separator;
        int rows, columns;
        M expected;
    } cases[] = {
        {"2x2", "1,2\n3,4", ",", 2, 2, {{3, 4}, {1, 2}}},
        {"3x2 top row initial", "1,2\n3,4", ",", 3, 2, {{3, 4}, {1, 2}, {9, 9}}},
        {"blank and trailing lines", "1,2\n\n3,4\n", ",", 2, 2, {{3, 4}, {1, 2}}},
        {"CR LF", "1,2\r\n3,4\r\n", ",", 2, 2, {{3, 4}, {1, 2}}},
        {"more lines than rows: top ignored", "5,5\n1,2\n3,4", ",", 2, 2, {{3, 4}, {1, 2}}},
        {"long line cut, short line padded", "1,2,3\n4", ",", 2, 2, {{4, 9}, {1, 2}}},
        {"empty separator", "1a2", "", 1, 3, {{1, 0, 2}}},
        {"signs and blanks", " -3,+4", ",", 1, 2, {{-3, 4}}},
        {"lone CR stays in the cell", "7\r8", ",", 1, 1, {{7}}},
        {"saturates high", "99999999999999999999", ",", 1, 1, {{INT_MAX}}},
        {"saturates low", "-99999999999999999999", ",", 1, 1, {{INT_MIN}}},
        {"empty text", "", ",", 1, 2, {{9, 9}}},
        {"zero rows", "1,2", ",", 0, 2, {}},
        {"negative columns", "1,2", ",", 2, -1, {{}, {}}},
    };
    for (const auto& c : cases) EXPECT_EQ(PF::parse_matrix(c.text, c.separator, c.rows, c.columns, 9), c.expected) << c.name;
}

// An empty cell differs from an absent one: "*," ends in a separator, so its second cell is "" and
// not the initial "-".
TEST(PFParseMatrix, StringCellsAreCopied) {
    auto m = PF::parse_matrix_string("a,b1\n*,", ",", 3, 2, "-");
    EXPECT_EQ(m, (std::vector<std::vector<std::string>>{{"*", ""}, {"a", "b1"}, {"-", "-"}}));
    EXPECT_EQ(PF::parse_matrix_string("ab", "", 1, 3, "0"), (std::vector<std::vector<std::string>>{{"a", "b", "0"}}));
}

// Writes the last row first and puts CR LF between rows, with none at the end.
TEST(PFCreateString, TopRowFirstAndRoundTrips) {
    EXPECT_EQ(PF::create_string({{3, 4}, {1, 2}}, ","), "1,2\r\n3,4");
    EXPECT_EQ(PF::create_string({}, ","), "");
    const M matrices[] = {{{3, 4}, {1, 2}}, {{-1, 0, 12}, {100, -25, 7}, {0, 0, 0}}, {{INT_MIN}}, {{5}}};
    for (const auto& m : matrices) {
        const int rows = static_cast<int>(m.size());
        // Needs at least one row, which each matrix in the list has.
        const int columns = static_cast<int>(m[0].size());
        EXPECT_EQ(PF::parse_matrix(PF::create_string(m, ","), ",", rows, columns, 0), m);
    }
}

TEST(PFCreateMatrix, ExactShape) {
    auto m = PF::create_matrix(3, 2, std::string("x"));
    ASSERT_EQ(m.size(), 3u);
    for (const auto& row : m) EXPECT_EQ(row, (std::vector<std::string>{"x", "x"}));
    EXPECT_TRUE(PF::create_matrix(-2, 5, 0).empty());
    // A negative size counts as 0: no rows at all above, two empty rows here.
    EXPECT_EQ(PF::create_matrix(2, -5, 0), (M{{}, {}}));
}

// Builds one layer element; with closed set to false it lacks both end tags, which imitates a
// cut-off file.
std::string layer(const std::string& name, const std::string& encoding, const std::string& data, bool closed = true) {
    return "<layer name=\"" + name + "\" width=\"2\" height=\"2\">\n<data encoding=\"" + encoding + "\">\n" + data +
           (closed ? "\n</data>\n</layer>\n" : "\n");
}

TEST(PFKeyTmxMatrix, FindsOnlyTheNamedLayersCsv) {
    // The prefix-named layer comes first, so a search for "map" that matched only the start of a
    // name would return "7,7". The blank in "3, 4" is removed from the extracted text.
    const std::string map = "<map>\n" + layer("map_top_half", "csv", "7,7") + layer("symbol", "base64", "AAAA") +
                            layer("map", "csv", "1,2,\n3, 4") + "</map>";
    struct Case {
        const char* name;
        std::string text, layer, expected;
    } cases[] = {
        {"layer after a prefix-named one", map, "map", "1,2,\n3,4"},
        {"prefix-named layer itself", map, "map_top_half", "7,7"},
        {"absent layer", map, "jelly", ""},
        {"non-csv layer never takes the next layer's data", map, "symbol", ""},
        {"missing </data>", layer("map", "csv", "1,2", false), "map", ""},
        {"missing </data> before the next layer", layer("map", "csv", "1,2", false) + layer("jelly", "csv", "5"), "map",
         ""},
        {"no markers at all", "<layer name=\"map\"", "map", ""},
        {"empty text", "", "map", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(PF::key_tmx_matrix(c.text, c.layer), c.expected) << c.name;
    // Tiled's trailing comma lies beyond the columns.
    EXPECT_EQ(PF::parse_matrix(PF::key_tmx_matrix(map, "map"), ",", 2, 2, 0), (M{{3, 4}, {1, 2}}));
}

}  // namespace
