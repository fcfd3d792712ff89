// The tutorial's region and the cells it asks the player to tap.
#include <cstdint>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"

// Reads two tutorial texts into the screen: a matrix of numbers for help_screen, and lines of row
// and column that load_help_points checks and adds to help_points.
void CandyScreenLoader::load_help_screen(std::string text) {
    screen->help_screen = PF::parse_matrix(text, "", ii_rows, ii_cols, 0);
}

void CandyScreenLoader::load_help_points(std::string text) {
    const int min_line = level_format::key("help_points").min_line;
    for (const std::string& line : PF::spilt(text, "\n")) {
        if (static_cast<int>(line.size()) < min_line) continue;
        const auto fields = PF::spilt(line, ",");
        if (fields.size() < 2) continue;
        const std::int64_t row = PF::read_long(fields[0]);
        const std::int64_t col = PF::read_long(fields[1]);
        // Points off the board are dropped. The list isn't cleared first, so a second call adds to
        // it.
        if (inside(row, col)) screen->help_points.push_back(CellPoint{int(row), int(col), 0});
    }
}
