// Older level texts of any bytes: the conversion always gives a 9 x 9 level text that the
// board loader, the goals and the ratio tables take.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "board/CandyRadio.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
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
    const CandyTarget goals(*converted);
    goals.of_cal_target_left_all();
    for (const char* section : {"radio", "radio_egg", "radio_egg_good"}) {
        const CandyRadio table(PF::key(*converted, section));
        delete table.of_create_cell_by_new(board.ii_colors, true, true);
    }
    return 0;
}
