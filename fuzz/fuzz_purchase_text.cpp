// Purchase result texts on any bytes. The first byte picks the product a shop waits for (or
// none); the rest is the text the Java side reports. At most one row is credited, and the
// folder afterwards holds only the economy, purchase counts under allowed names and the two
// flag records.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/PFJava.h"
#include "FuzzScratch.h"
#include "platform/Files.h"
#include "platform/JavaRegistry.h"
#include "platform/Log.h"
#include "state/CandyMagic.h"

namespace {
const std::string& scratch() { return fuzz_scratch("purchase"); }

// The writable folder, emptied before each input.
void fresh_folder() {
    plat::Files::instance().set_writable_dir(scratch());
    fuzz_empty(scratch());
}

plat::JavaRegistry& java() {
    static plat::JavaRegistry* registry = [] {
        auto* r = new plat::JavaRegistry();
        r->define(PFJava::class_path, "of_get_country", "()Ljava/lang/String;", plat::JavaValue(std::string("en")));
        r->define(PFJava::class_path, "of_get_current_time_seconds", "()J", plat::JavaValue(std::int64_t{1000000}));
        plat::install_java_side(r);
        return r;
    }();
    return *registry;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fresh_folder();
    java().clear_calls();
    const std::string input(reinterpret_cast<const char*>(data), size);
    const int pending = input.empty() ? -1 : static_cast<unsigned char>(input[0]) % 16 - 1;
    const std::string text = input.empty() ? "" : input.substr(1);

    CandyMagic magic;
    const bool waiting = magic.of_buy(pending);
    const CandyMagic before = magic;
    magic.of_buy_succ(text);

    int credits = 0;
    for (const auto& call : java().calls()) credits += call.name == "of_umeng_pay" ? 1 : 0;
    if (credits > 1) __builtin_trap();
    if (magic.pub_money1 < before.pub_money1 || magic.pub_life < before.pub_life) __builtin_trap();
    for (const auto& [name, one] : before.map_magic) {
        if (magic.map_magic.at(name).il_count < one.il_count) __builtin_trap();
    }
    if (credits == 0 && magic.pub_money1 != before.pub_money1) __builtin_trap();
    if (credits == 0 && magic.ii_buy_state != before.ii_buy_state) __builtin_trap();
    if (waiting && credits == 1 && text != magic.buy_points[static_cast<std::size_t>(pending)].product_id &&
        magic.ii_buy_state != 9) {
        __builtin_trap();  // another product's answer leaves the shop waiting
    }
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(scratch(), ec)) {
        const std::string name = entry.path().filename().string();
        if (name != CandyMagic::record && name != CandyMagic::package0_record &&
            name != CandyMagic::first_interval_record && !magic.is_buy_log_name(name)) {
            __builtin_trap();
        }
    }
    return 0;
}
