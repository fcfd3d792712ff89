// The economy record on any bytes: a record judged damaged keeps the defaults and is kept aside
// by the first save; one judged sound reads back its values; what is saved reads back whole.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PF.h"
#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"
#include "state/SafeNumbers.h"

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
    if (!PF::save_string(CandyMagic::record, std::string(reinterpret_cast<const char*>(data), size))) std::abort();
    const std::string text = PF::read_string(CandyMagic::record);  // up to a NUL

    CandyMagic loaded;
    loaded.of_load();
    const std::string damage = text.empty() ? "" : loaded.of_record_damage(text);
    if (loaded.ib_load_failed != !damage.empty()) __builtin_trap();
    if (!damage.empty()) {
        // Defaults in memory, the record untouched until the first save keeps it aside.
        if (loaded.pub_money1 != 1000 || PF::read_string(CandyMagic::record) != text) __builtin_trap();
        if (!loaded.of_save()) __builtin_trap();
        if (PF::read_string(std::string(CandyMagic::record) + ".unreadable") != text) __builtin_trap();
    } else if (!text.empty()) {
        // A record judged sound reads back its values, counts held to 0 and above.
        if (loaded.pub_money1 != read_checked(PF::key(text, "pub_money1"), 0).value) __builtin_trap();
        if (loaded.pub_life != read_checked(PF::key(text, "pub_life"), 0).value) __builtin_trap();
        for (const auto& [name, one] : loaded.map_magic) {
            if (one.il_count != read_checked(PF::key(text, name), 0).value) __builtin_trap();
        }
    }
    if (!loaded.of_save()) __builtin_trap();
    CandyMagic again;
    again.of_load();
    if (again.ib_load_failed || !same(loaded, again)) __builtin_trap();
    if (again.of_save_text() != loaded.of_save_text()) __builtin_trap();
    return 0;
}
