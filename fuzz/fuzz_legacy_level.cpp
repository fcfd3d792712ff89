// Older level texts of any bytes: the conversion always gives a 9 x 9 level text that the
// board loader takes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/CandyScreen.h"
#include "core/PF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string older(reinterpret_cast<const char*>(data), size);
    unsigned seed = 0;
    for (std::size_t i = 0; i < size && i < 4; ++i) seed = seed * 256 + data[i];
    std::srand(seed);
    const auto converted = PF::of_trans_fruit_2_text(older);
    if (!converted) return 0;
    if (converted->rfind("[config]\n[row_count]9[row_count]\n[column_count]9[column_count]\n", 0) != 0) {
        __builtin_trap();
    }
    const CandyScreen board(*converted, "");
    if (board.ii_rows != 9 || board.ii_cols != 9) __builtin_trap();
    board.of_create_string();
    return 0;
}
