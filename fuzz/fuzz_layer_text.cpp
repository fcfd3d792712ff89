// Layer readers on any bytes: the first two bytes choose the size, the third the separator.
#include <cstdint>
#include <string>

#include "core/PF.h"

// Reads one text as numbers and as strings, traps unless both grids have exactly the requested
// shape, then writes the numbers out and reads them back unchanged.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3) return 0;
    // Sizes run from 0 to 23; a byte of 24 gives 0, so grids without cells are tried too.
    const int rows = data[0] % 24;
    const int columns = data[1] % 24;
    const std::string separator = data[2] % 2 == 0 ? "," : "";
    const std::string text(reinterpret_cast<const char*>(data + 3), size - 3);

    const auto numbers = PF::parse_matrix(text, separator, rows, columns, -1);
    const auto cells = PF::parse_matrix_string(text, separator, rows, columns, "*");
    if (numbers.size() != static_cast<std::size_t>(rows) || cells.size() != static_cast<std::size_t>(rows)) {
        __builtin_trap();
    }
    for (int r = 0; r < rows; ++r) {
        if (numbers[r].size() != static_cast<std::size_t>(columns) || cells[r].size() != static_cast<std::size_t>(columns)) {
            __builtin_trap();
        }
    }
    // The round trip uses a comma even when the first read had an empty separator.
    if (rows > 0 && columns > 0 && PF::parse_matrix(PF::create_string(numbers, ","), ",", rows, columns, 0) != numbers) {
        __builtin_trap();
    }
    return 0;
}
