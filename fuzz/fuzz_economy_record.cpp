// The economy record on any bytes: loading never fails, and what is saved then reads back with
// every value kept.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PF.h"
#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"

namespace {
const std::string& scratch() { return fuzz_scratch("economy"); }

// The writable folder, emptied before each input.
void fresh_folder() {
    plat::Files::instance().set_writable_dir(scratch());
    fuzz_empty(scratch());
}

bool same(const CandyMagic& a, const CandyMagic& b) {
    if (a.pub_money1 != b.pub_money1 || a.pub_money2 != b.pub_money2 || a.pub_life != b.pub_life ||
        a.last_life_second != b.last_life_second || a.last_tiger_second != b.last_tiger_second ||
        a.last_discount_second != b.last_discount_second || a.life_free_second != b.life_free_second ||
        a.pub_can_goon_times != b.pub_can_goon_times || a.pub_statis_count_open_coin != b.pub_statis_count_open_coin ||
        a.pub_static_count_open_buy != b.pub_static_count_open_buy || a.pub_buy_result_seq != b.pub_buy_result_seq) {
        return false;
    }
    // The total is kept to the six digits the record holds.
    if (PF::tostring(a.pub_money_buyed_total) != PF::tostring(b.pub_money_buyed_total)) return false;
    for (const auto& [name, one] : a.map_magic) {
        const auto& other = b.map_magic.at(name);
        if (one.il_count != other.il_count || one.il_count_total_checked != other.il_count_total_checked) return false;
    }
    return true;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folder();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!PF::save_string(CandyMagic::record, text)) std::abort();

    CandyMagic loaded;
    loaded.of_load();
    if (loaded.ib_load_failed) __builtin_trap();
    if (!loaded.of_save()) __builtin_trap();
    CandyMagic again;
    again.of_load();
    if (!same(loaded, again)) __builtin_trap();
    if (again.of_save_text() != loaded.of_save_text()) __builtin_trap();
    return 0;
}
