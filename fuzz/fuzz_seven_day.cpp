// The seven-day record on any bytes: read from the records folder it gives day 1 when it is
// damaged or missing and 0 or 1 without the Java dates; its rule over the bytes with real dates
// gives a day from 0 up, and 1 for any text that names no claim of yesterday.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "FuzzScratch.h"
#include "core/PF.h"
#include "dialogs/DialogSevenDayGift.h"
#include "platform/Files.h"

namespace {
const std::string& scratch() { return fuzz_scratch("sevenday"); }
constexpr std::int64_t kToday = 20240315;
constexpr std::int64_t kYesterday = 20240314;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    plat::Files::instance().set_writable_dir(scratch());
    fuzz_empty(scratch());
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (!PF::save_string(DialogSevenDayGift::record, text)) std::abort();

    // No Java side here: both dates are 0.
    const std::int64_t stored = DialogSevenDayGift::of_get_seven_day_number();
    if (stored != 0 && stored != 1) __builtin_trap();

    const std::int64_t day = DialogSevenDayGift::of_seven_day_number(text, kToday, kYesterday);
    if (day < 0) __builtin_trap();
    if (day > 1 && PF::read_long(PF::key(text, DialogSevenDayGift::lastday_key)) != kYesterday) __builtin_trap();
    return 0;
}
