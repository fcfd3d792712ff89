// Position-bound layers of the screen section: map, top half, jelly, spawners, links, exits,
// walls, roads and coverings.
#include <algorithm>
#include <cstdint>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"

namespace {
namespace lf = level_format;

// The lines of a line section that are long enough to be read.
std::vector<std::string> usable_lines(const std::string& text, int min_line) {
    std::vector<std::string> out;
    for (std::string& line : PF::spilt(text, "\n")) {
        // Lines keep their order. Moving them is fine because the split result is a temporary used
        // only by this loop.
        if (static_cast<int>(line.size()) >= min_line) out.push_back(std::move(line));
    }
    return out;
}

bool shorter(const std::string& text, const lf::Key& key) { return static_cast<int>(text.size()) < key.min_length; }
}  // namespace

// Has to run before the layers that test map_state, such as links, walls and stones.
void CandyScreenLoader::load_s_map(std::string text) {
    const auto map = PF::parse_matrix(text, "", ii_rows, ii_cols, 0);
    std::vector<bool> row_used(static_cast<std::size_t>(ii_rows), false);
    std::vector<bool> col_used(static_cast<std::size_t>(ii_cols), false);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) {
            cell(r, c).map_state = map[r][c];
            // Other map values are stored in the cell as well, but only 1 marks its row and column
            // as used.
            if (map[r][c] == 1) {
                row_used[r] = true;
                col_used[c] = true;
            }
        }
    }
    // Rows without a playable cell, seen from the top, move the top row down to them; so the
    // top row ends just above the highest playable row (0 on a board without any).
    for (int r = ii_rows - 1; r >= 0 && !row_used[r]; --r) screen->ii_top_row = r;
    // Counts used rows, not the span between them: playable cells in rows 0 and 5 alone give 2.
    // Columns work the same way.
    screen->ii_rows_used = static_cast<int>(std::count(row_used.begin(), row_used.end(), true));
    screen->ii_cols_used = static_cast<int>(std::count(col_used.begin(), col_used.end(), true));
}

void CandyScreenLoader::load_s_map_top_half(std::string text) {
    const auto row = PF::parse_matrix(text, "", 1, ii_cols, 0);
    for (int c = 0; c < ii_cols; ++c) screen->top_half[c] = row[0][c];
}

void CandyScreenLoader::load_s_jelly(std::string text) { load_direct(text, "", &CandyCell::jelly); }

void CandyScreenLoader::load_s_new(std::string text) {
    const lf::Key& key = lf::key("new");
    if (shorter(text, key)) {
        // No spawners listed: the whole top row spawns plain pieces, playable or not.
        for (int c = 0; c < ii_cols; ++c) {
            // Row numbers grow upwards, so the last row is the top one.
            CandyCell& top = cell(ii_rows - 1, c);
            top.ib_new = true;
            top.new_type = NEW_NONE;
            top.new_ratio = 1;
        }
        return;
    }
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        // Two forms are read: a position alone, or seven and more fields. Lines with three to six
        // fields are dropped.
        if (f.size() != 2 && f.size() < 7) continue;
        const std::int64_t row = PF::read_long(f[0]);
        const std::int64_t col = PF::read_long(f[1]);
        // The check uses the 64-bit values, so a huge number is refused before the casts to int
        // could cut it down to a valid index.
        if (!inside(row, col)) continue;
        CandyCell& spawner = cell(int(row), int(col));
        spawner.ib_new = true;
        // The short form sets only the flag; type, ratio and period stay as they were.
        if (f.size() < 7) continue;
        // Negative types become 0. The fourth field, f[3], is not read.
        spawner.new_type = std::max(0, PF::read_long_int(f[2]));
        spawner.new_type2 = PF::read_long_int(f[4]);
        spawner.new_ratio = PF::read_long_int(f[5]);
        spawner.ib_new_periodic = f[6] == "true";
    }
}

void CandyScreenLoader::load_s_from(std::string text) {
    const lf::Key& key = lf::key("from");
    if (shorter(text, key)) return;
    // Brings "1,2:3,4" into the form "1,2,3,4". One character replaces another, so the line
    // lengths tested against min_line do not change.
    PF::replaceall(text, ":", ",");
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        if (f.size() < 4) continue;
        const std::int64_t r1 = PF::read_long(f[0]), c1 = PF::read_long(f[1]);
        const std::int64_t r2 = PF::read_long(f[2]), c2 = PF::read_long(f[3]);
        // A link from a cell to itself is dropped along with those off the board.
        if (!inside(r1, c1) || !inside(r2, c2) || (r1 == r2 && c1 == c2)) continue;
        CandyCell& source = cell(int(r1), int(c1));
        CandyCell& target = cell(int(r2), int(c2));
        if (source.map_state != 1 || target.map_state != 1) continue;
        // Despite its name, from_points sits on the source and lists where it leads. A source may
        // have several targets, and a repeated line adds its target again.
        source.from_points.push_back(CellPoint{int(r2), int(c2), 0});
        source.ib_from_source = true;
        target.ib_from_target = true;
    }
}

void CandyScreenLoader::load_s_exit(std::string text) {
    const lf::Key& key = lf::key("exit");
    if (shorter(text, key)) {
        // Without listed exits the whole bottom row, row 0, serves as exit.
        for (int c = 0; c < ii_cols; ++c) cell(0, c).ib_exit = true;
        return;
    }
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        if (f.size() < 2) continue;
        const std::int64_t row = PF::read_long(f[0]), col = PF::read_long(f[1]);
        if (inside(row, col)) cell(int(row), int(col)).ib_exit = true;
    }
}

void CandyScreenLoader::load_s_bar(std::string text) {
    const lf::Key& key = lf::key("bar");
    if (shorter(text, key)) return;
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        if (f.size() < 4) continue;
        const std::int64_t r1 = PF::read_long(f[0]), c1 = PF::read_long(f[1]);
        const std::int64_t r2 = PF::read_long(f[2]), c2 = PF::read_long(f[3]);
        if (!inside(r1, c1) || !inside(r2, c2)) continue;
        // Only direct neighbours can share a wall. The same cell twice, a diagonal or a gap fails
        // both tests.
        const bool same_row = r1 == r2 && (c1 - c2 == 1 || c2 - c1 == 1);
        const bool same_col = c1 == c2 && (r1 - r2 == 1 || r2 - r1 == 1);
        if (!same_row && !same_col) continue;
        CandyCell& a = cell(int(r1), int(c1));
        CandyCell& b = cell(int(r2), int(c2));
        if (a.map_state != 1 || b.map_state != 1) continue;
        // The wall is recorded on both cells, whichever is written first: "2,3,2,4" sets the right
        // side of (2,3) and the left side of (2,4), and so does "2,4,2,3".
        if (c1 < c2) {
            a.ib_bar_right = true;
            b.ib_bar_left = true;
        } else if (c2 < c1) {
            a.ib_bar_left = true;
            b.ib_bar_right = true;
        } else if (r1 < r2) {
            // The higher row number is the upper cell, so the wall is above `a` and below `b`.
            a.ib_bar_up = true;
            b.ib_bar_down = true;
        } else {
            a.ib_bar_down = true;
            b.ib_bar_up = true;
        }
    }
}

void CandyScreenLoader::load_s_road(std::string text) {
    const lf::Key& key = lf::key("road");
    if (shorter(text, key)) return;
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        if (f.size() < 4) continue;
        std::vector<CellPoint> path;
        // Reads the fields in pairs and ignores an odd one at the end: five numbers give two
        // points.
        for (std::size_t i = 0; i + 1 < f.size(); i += 2) {
            const std::int64_t row = PF::read_long(f[i]), col = PF::read_long(f[i + 1]);
            // A point off the board is left out and its neighbours in the list become adjacent
            // steps, so consecutive points need not touch.
            if (inside(row, col)) path.push_back(CellPoint{int(row), int(col), 0});
        }
        // Tested before any cell is flagged, so a refused path leaves no ib_road behind.
        if (path.size() < 2) continue;
        for (const CellPoint& p : path) cell(p.row, p.col).ib_road = true;
        // The move empties `path`, so the flags must be set before it.
        screen->roads.push_back(std::move(path));
    }
}

void CandyScreenLoader::load_s_covering(std::string text) {
    const lf::Key& key = lf::key("covering");
    if (shorter(text, key)) return;
    for (const std::string& line : usable_lines(text, key.min_line)) {
        const auto f = PF::spilt(line, ",");
        if (f.size() < 6) continue;
        const std::int64_t row = PF::read_long(f[0]), col = PF::read_long(f[1]);
        if (!inside(row, col)) continue;
        // The area is clipped to the board, so that no later walk over it leaves the board.
        const std::int64_t height = std::clamp<std::int64_t>(PF::read_long(f[2]), 0, ii_rows - row);
        // On a board with 9 columns, width 5 from column 7 becomes 2, and a negative width becomes
        // 0. The position was checked above, so the upper bound is at least 1 and the clamp is
        // valid.
        const std::int64_t width = std::clamp<std::int64_t>(PF::read_long(f[3]), 0, ii_cols - col);
        const int r0 = int(row), c0 = int(col);

        // Covers one cell; a cell under an earlier covering keeps the piece already kept
        // under it rather than the earlier covering's stone.
        auto cover = [&](int r, int c) {
            CandyCell& covered = cell(r, c);
            // The copy must come before the symbol is overwritten below, or the covering stone
            // itself would be kept as the piece.
            if (covered.ib_covered == 0) CandyCell::of_copy_dynamic(&covered, screen->cells_under[r][c]);
            covered.ib_covered = 1;
            covered.covering_row = r0;
            covered.covering_col = c0;
            // An earlier covering whose anchor falls inside this area loses its anchor flag.
            covered.ib_covering_anchor = 0;
            covered.symbol = SYMBOL_STONE;
            covered.stone_type = STONE_COVERING;
            covered.stone_level = 1;
        };
        // The anchor is covered even when the height or width is 0. Its flag is set after this
        // call because cover() clears it.
        cover(r0, c0);
        CandyCell& anchor = cell(r0, c0);
        anchor.ib_covering_anchor = 1;
        anchor.covering_color = PF::read_long_int(f[4]);
        anchor.covering_count = PF::read_long_int(f[5]);
        anchor.covering_rows = int(height);
        anchor.covering_cols = int(width);
        for (int r = r0; r < r0 + height; ++r) {
            for (int c = c0; c < c0 + width; ++c) {
                // Covering the anchor again would clear the flag just set.
                if (r != r0 || c != c0) cover(r, c);
            }
        }
    }
}

// Writes every cell, playable or not, and replaces whatever the field held; 0 is the fill value
// given to the parser.
void CandyScreenLoader::load_direct(const std::string& text, const std::string& separator, int CandyCell::*field) {
    const auto values = PF::parse_matrix(text, separator, ii_rows, ii_cols, 0);
    for (int r = 0; r < ii_rows; ++r) {
        for (int c = 0; c < ii_cols; ++c) cell(r, c).*field = values[r][c];
    }
}
