#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

// The keys of a level file's "screen" and "help" sections: how each value is written and
// below which length it counts as absent. The loader and its tests read this one table.
namespace level_format {

enum class Form {
    // One line per board row; cells are single characters or separated by `separator`.
    grid,
    // One value per column on a single line.
    row,
    // Lines of comma-separated fields naming cells.
    lines,
    // Lines of a row, a column and new-piece codes, with the REPEAT form.
    queue,
    // A plain text value.
    text,
};

struct Key {
    std::string_view name;
    // "screen" or "help".
    std::string_view section;
    Form form;
    // Between cells of a grid or row ("" = one character per cell).
    std::string_view separator;
    // What a cell missing from a grid line reads as.
    std::string_view missing;
    // A value shorter than this counts as absent.
    int min_length;
    // Lines shorter than this are skipped (lines and queue forms).
    int min_line;
};

// In the order the loader reads and applies the screen section.
inline constexpr Key keys[] = {
    {"map", "screen", Form::grid, "", "0", 0, 0},
    {"map_top_half", "screen", Form::row, "", "0", 0, 0},
    {"jelly", "screen", Form::grid, "", "0", 0, 0},
    {"new", "screen", Form::lines, ",", "", 3, 3},
    {"from", "screen", Form::lines, ",", "", 3, 3},
    {"exit", "screen", Form::lines, ",", "", 3, 3},
    {"bar", "screen", Form::lines, ",", "", 3, 3},
    {"road", "screen", Form::lines, ",", "", 3, 3},
    {"symbol", "screen", Form::grid, ",", "*", 0, 0},
    {"tool", "screen", Form::grid, ",", "0", 0, 0},
    // Moves of the timer bombs the tool layer places.
    {"bomb_timer", "screen", Form::grid, ",", "0", 0, 0},
    {"color2", "screen", Form::grid, ",", "-1", 0, 0},
    {"lock", "screen", Form::grid, "", "0", 0, 0},
    {"oil", "screen", Form::grid, "", "0", 0, 0},
    {"coin", "screen", Form::grid, "", "0", 0, 0},
    {"wind", "screen", Form::grid, "", "0", 0, 0},
    {"stone_0_color", "screen", Form::grid, "", "Z", 3, 0},
    {"firefly", "screen", Form::grid, "", "0", 3, 0},
    {"mushroom", "screen", Form::grid, "", "0", 3, 0},
    {"hardstone", "screen", Form::grid, "", "0", 3, 0},
    {"hard_move_stone", "screen", Form::grid, "", "0", 3, 0},
    {"havechocolate", "screen", Form::grid, "", "0", 10, 0},
    {"havetool", "screen", Form::grid, "", "0", 10, 0},
    {"haveobstacle", "screen", Form::grid, "", "0", 10, 0},
    {"collect_type", "screen", Form::grid, "", "0", 10, 0},
    {"lotus", "screen", Form::grid, "", "0", 3, 0},
    {"bigstone", "screen", Form::grid, "", "0", 10, 0},
    {"covering", "screen", Form::lines, ",", "", 3, 7},
    {"new_cell_data", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_5", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_10", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_15", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_20", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_25", "screen", Form::queue, ",", "", 5, 0},
    {"new_cell_data_step_30", "screen", Form::queue, ",", "", 5, 0},

    {"help_png_begin", "help", Form::text, "", "", 0, 0},
    {"help_png_before", "help", Form::text, "", "", 0, 0},
    {"help_screen", "help", Form::grid, "", "0", 0, 0},
    {"help_points", "help", Form::lines, ",", "", 0, 3},
    {"helping_magic_gaming", "help", Form::text, "", "", 0, 0},
    {"helping_magic_gaming_points", "help", Form::lines, ",", "", 0, 0},
};

// Reached only for a name missing from the table, which stops the compilation.
inline const Key& not_a_level_key() { return keys[0]; }

// The entry of a key, looked up while compiling.
consteval const Key& key(std::string_view name) {
    for (const Key& k : keys) {
        if (k.name == name) return k;
    }
    return not_a_level_key();
}

// The seven new-cell queue keys, in the order of the board's queue fields.
inline constexpr std::string_view queue_keys[] = {
    "new_cell_data",         "new_cell_data_step_5",  "new_cell_data_step_10", "new_cell_data_step_15",
    "new_cell_data_step_20", "new_cell_data_step_25", "new_cell_data_step_30",
};

// Numbers of the symbol layer: a cell's text is one of these, a letter standing for one, a
// colour or kind up to 99, or "*" for a random colour. Other numbers give a random colour.
enum LevelSymbolCode : std::int32_t {
    CODE_STONE_1 = 901,
    CODE_STONE_5 = 905,
    CODE_OIL_STONE = 910,
    CODE_PIE = 921,
    CODE_BLOCK = 931,
    CODE_CHOCOLATE_1 = 1001,
    CODE_CHOCOLATE_2 = 1002,
    CODE_MOVE_STONE_1 = 1101,
    CODE_MOVE_STONE_5 = 1105,
    // Written "1120" it means a random colour; any other spelling ("01120") is the bug.
    CODE_BUG = 1120,
    CODE_BOTTLE = 1140,
};

// Largest board the loader accepts, in rows and in columns: cells hold positions up to 20.
inline constexpr int max_rows = 20;
inline constexpr int max_cols = 20;
// Limits on the REPEAT form of the queues.
inline constexpr long long max_repeat = 1000;
inline constexpr std::size_t max_queue_line = 65536;
// Boosters a tutorial may teach; a piece of this text counts as found.
inline constexpr std::string_view boosters = "hammer,bomb,same,reset,exchange";

}  // namespace level_format
