// Matrices and map layers of PF.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/PF.h"

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// PF::read_int on a view.
int read_int_view(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // The cap is one above INT_MAX because that is the magnitude of INT_MIN: "-2147483648"
        // must survive the negation below. Capping at each digit also keeps the multiplication
        // inside int64 for digit strings of any length.
        if (value > static_cast<std::int64_t>(INT_MAX) + 1) value = static_cast<std::int64_t>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

// The pieces of a line as PF::spilt cuts them, as views into it, into `out` (its room reused).
void cut_line(std::string_view line, const std::string& separator, std::vector<std::string_view>& out) {
    out.clear();
    if (separator.empty()) {
        for (std::size_t i = 0; i < line.size(); ++i) out.push_back(line.substr(i, 1));
        return;
    }
    std::size_t from = 0;
    for (std::size_t at = line.find(separator); at != std::string_view::npos; at = line.find(separator, from)) {
        out.push_back(line.substr(from, at - from));
        from = at + separator.size();
    }
    // The rest after the last separator is always a piece, even an empty one: "1,,3" gives three
    // pieces and "1,2," gives three as well, the last one empty.
    out.push_back(line.substr(from));
}

// Walks the non-empty lines of a layer from the last one up, calling take(row, cells). Lines
// end at LF, a CR before it dropped (as CR LF read as LF); the level start reads some twenty
// layers, so the walk keeps one list of lines and one of pieces.
template <class Take>
void walk_layer(const std::string& text, const std::string& separator, int rows, Take take) {
    std::vector<std::string_view> lines;
    const std::string_view all(text);
    std::size_t from = 0;
    for (std::size_t at = all.find('\n'); at != std::string_view::npos; at = all.find('\n', from)) {
        std::string_view line = all.substr(from, at - from);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        from = at + 1;
    }
    // What follows the last LF is a line too. When the text ends with LF this line is empty and
    // the walk below skips it.
    lines.push_back(all.substr(from));
    std::vector<std::string_view> cells;
    int row = 0;
    // The last non-empty line becomes row 0: "1,2\n3,4" passes 3,4 as row 0 and 1,2 as row 1. Once
    // `rows` lines are taken, the lines further up are ignored.
    for (auto it = lines.rbegin(); it != lines.rend() && row < rows; ++it) {
        // Skipped before the row is counted, so blank lines leave no gap in the numbering.
        if (it->empty()) continue;
        cut_line(*it, separator, cells);
        take(row, cells);
        ++row;
    }
}
}  // namespace

int PF::read_int(const std::string& text) { return read_int_view(text); }


// Has the same reading rules as read_int but stops at the limits of int64.
std::int64_t PF::read_long(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // Accumulated as a negative number, whose range holds INT64_MIN.
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        const int digit = text[i] - '0';
        // Tests before multiplying whether the next step would pass INT64_MIN. For digit 8 the
        // bound is -922337203685477580, and that value still fits: times 10 minus 8 is exactly
        // INT64_MIN. For digit 9 the bound is one higher, so the same value is capped. Once
        // capped, the value stays at INT64_MIN for the digits that follow.
        if (value < (INT64_MIN + digit) / 10) {
            value = INT64_MIN;
        } else {
            value = value * 10 - digit;
        }
    }
    if (negative) return value;
    // INT64_MIN has no positive counterpart, so it is turned into INT64_MAX instead of being
    // negated.
    return value == INT64_MIN ? INT64_MAX : -value;
}

// read_long has already capped huge numbers, and the clamp brings the rest into the range of int,
// so the cast loses nothing.
int PF::read_long_int(const std::string& text) {
    return static_cast<int>(std::clamp<std::int64_t>(read_long(text), INT_MIN, INT_MAX));
}

// Fills a rows x columns matrix from the bottom line of the text up. Cells the text does not reach
// keep what create_matrix put there; surplus cells and lines are ignored.
std::vector<std::vector<int>> PF::parse_matrix(const std::string& text, const std::string& separator, int rows,
                                               int columns, int initial) {
    auto matrix = create_matrix(rows, columns, initial);
    // Must come before the lambda: a negative column count cast to size_t would become a huge
    // limit.
    if (rows <= 0 || columns <= 0) return matrix;
    walk_layer(text, separator, rows, [&](int row, const std::vector<std::string_view>& cells) {
        const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(columns));
        // An empty piece is a cell as well and overwrites the initial value with 0.
        for (std::size_t k = 0; k < n; ++k) matrix[row][k] = read_int_view(cells[k]);
    });
    return matrix;
}

std::vector<std::vector<std::string>> PF::parse_matrix_string(const std::string& text, const std::string& separator,
                                                              int rows, int columns, const std::string& initial) {
    auto matrix = create_matrix(rows, columns, initial);
    if (rows <= 0 || columns <= 0) return matrix;
    walk_layer(text, separator, rows, [&](int row, const std::vector<std::string_view>& cells) {
        const std::size_t n = std::min(cells.size(), static_cast<std::size_t>(columns));
        // Copies the characters, since the views are tied to the text. An empty piece replaces the
        // initial string with an empty one.
        for (std::size_t k = 0; k < n; ++k) matrix[row][k].assign(cells[k].data(), cells[k].size());
    });
    return matrix;
}

// The counterpart of parse_matrix: the last row is written first, so row 0 is the bottom line.
// With "," the rows {3,4} and {1,2} give "1,2\r\n3,4". An empty row leaves an empty line, which
// parse_matrix skips, so the rows above it would move down by one when read back.
std::string PF::create_string(const std::vector<std::vector<int>>& matrix, const std::string& separator) {
    std::string out;
    // The decrement sits in the condition because r is unsigned: the loop runs down to row 0 and
    // ends there, and an empty matrix does not enter it.
    for (std::size_t r = matrix.size(); r-- > 0;) {
        const auto& row = matrix[r];
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (c > 0) out += separator;
            out += tostring(row[c]);
        }
        if (r > 0) out += "\r\n";
    }
    return out;
}

std::string PF::key_tmx_matrix(const std::string& map, const std::string& name) {
    // The closing quote is part of the search, so asking for "map" does not find a layer called
    // "map2". The name has to be the first attribute, one space after "<layer".
    const std::size_t open = map.find("<layer name=\"" + name + "\"");
    if (open == std::string::npos) return "";
    // The layer ends at its "</layer>", at the next layer, or with the text.
    std::size_t end = map.size();
    const std::size_t close = map.find("</layer>", open);
    if (close != std::string::npos) end = std::min(end, close);
    // The search starts one character later so that it does not find this layer's own tag again.
    const std::size_t next = map.find("<layer", open + 1);
    if (next != std::string::npos) end = std::min(end, next);

    const std::string marker = "<data encoding=\"csv\">";
    const std::size_t at = map.find(marker, open);
    // Without the bound, a layer that has no CSV data would return the data of a layer behind it.
    if (at == std::string::npos || at + marker.size() > end) return "";
    const std::size_t start = at + marker.size();
    const std::size_t stop = map.find("</data>", start);
    // The 7 is the length of "</data>", which must lie inside the layer as well.
    if (stop == std::string::npos || stop + 7 > end) return "";
    std::string data = map.substr(start, stop - start);
    // Takes out spaces, tabs and blank lines, so the result can go to parse_matrix as it is.
    format_string(data);
    return data;
}
