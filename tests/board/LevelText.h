#pragma once

#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/CandyScreen.h"

// A level text of the given size with the given "screen" layers, in the layout of the level
// files: each layer's lines between its tags.
inline std::string level_text(int rows, int cols, int colours,
                              const std::vector<std::pair<std::string, std::string>>& layers,
                              const std::string& extra = "") {
    std::string out = "[row_count]" + std::to_string(rows) + "[row_count]\r\n[column_count]" + std::to_string(cols) +
                      "[column_count]\r\n[color_count]" + std::to_string(colours) + "[color_count]\r\n[screen]\r\n";
    for (const auto& [key, value] : layers) out += "[" + key + "]\r\n" + value + "\r\n[" + key + "]\r\n";
    return out + "[screen]\r\n" + extra;
}

// A "help" section of the given keys.
inline std::string help_text(const std::vector<std::pair<std::string, std::string>>& keys) {
    std::string out = "[help]\r\n";
    for (const auto& [key, value] : keys) out += "[" + key + "]" + value + "[" + key + "]\r\n";
    return out + "[help]\r\n";
}

// Builds a board with rand() seeded first, so that draws repeat.
inline std::unique_ptr<CandyScreen> load(const std::string& level, const std::string& map = "", unsigned seed = 1) {
    std::srand(seed);
    return std::make_unique<CandyScreen>(level, map);
}

// A board whose layers are given row 0 last, as in level files.
inline std::unique_ptr<CandyScreen> board(int rows, int cols, const std::vector<std::pair<std::string, std::string>>& layers,
                                          int colours = 4) {
    return load(level_text(rows, cols, colours, layers));
}

// Every cell playable.
inline std::string full_map(int rows, int cols) {
    std::string out;
    for (int r = 0; r < rows; ++r) out += std::string(static_cast<std::size_t>(cols), '1') + "\n";
    return out;
}
