/*
 * Writes the level text section by section, each value or grid between two copies of its tag, with
 * the colours drawn in row order from one seeded generator.
 */
#include "driver/PlainLevel.h"

#include <random>

std::string plain_level_text(int rows, int cols, int colours, int moves, unsigned seed) {
    std::mt19937 draw(seed);
    // Both bounds are inclusive, so 5 colours give 0 to 4, and colours must be at least 1.
    std::uniform_int_distribution<int> colour(0, colours - 1);
    std::string text = "[row_count]" + std::to_string(rows) + "[row_count]\r\n[column_count]" + std::to_string(cols) +
                       "[column_count]\r\n[color_count]" + std::to_string(colours) + "[color_count]\r\n[moves_total]" +
                       std::to_string(moves) + "[moves_total]\r\n[target_s7]99[target_s7]\r\n[screen]\r\n[map]\r\n";
    for (int r = 0; r < rows; ++r) text += std::string(static_cast<std::size_t>(cols), '1') + "\r\n";
    text += "[map]\r\n[symbol]\r\n";
    for (int r = 0; r < rows; ++r) {
        // Commas only separate: three columns give "2,0,1" and a line end.
        for (int c = 0; c < cols; ++c) text += std::to_string(colour(draw)) + (c + 1 < cols ? "," : "\r\n");
    }
    text += "[symbol]\r\n[tool]\r\n";
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) text += c + 1 < cols ? "0," : "0\r\n";
    }
    text += "[tool]\r\n[screen]\r\n";
    return text;
}
