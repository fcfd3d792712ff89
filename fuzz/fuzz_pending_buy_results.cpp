// The pending purchase record on any bytes: parsing never fails, every kept line is a product
// id under a rising positive number no higher than the mark, and formatting what was kept reads
// back the same.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/PendingBuyResults.h"
#include "platform/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        plat::set_log_sink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    const PendingBuyResults::Parsed parsed = PendingBuyResults::of_parse(text);
    std::int64_t last = 0;
    for (const PendingBuyResults::Line& line : parsed.lines) {
        if (line.seq <= last || line.seq > parsed.mark || !PendingBuyResults::is_product_id(line.text)) std::abort();
        last = line.seq;
    }
    const PendingBuyResults::Parsed again =
        PendingBuyResults::of_parse(PendingBuyResults::of_format(parsed.mark, parsed.lines));
    if (again.mark != parsed.mark || again.lines != parsed.lines) std::abort();
    return 0;
}
