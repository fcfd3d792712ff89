// TMX layer extraction on any bytes, for the layers a level reads.
#include <cstdint>
#include <string>

#include "core/PF.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string map(reinterpret_cast<const char*>(data), size);
    for (const char* name : {"map", "jelly", "symbol", "color2", "lock", ""}) {
        const std::string csv = PF::key_tmx_matrix(map, name);
        if (csv.size() > map.size()) __builtin_trap();
        PF::parse_matrix(csv, ",", 9, 9, 0);
    }
    return 0;
}
