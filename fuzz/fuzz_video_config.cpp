// The placement reader and the preload-section reader on any bytes: every line kept has a
// name without blanks, tabs or line feeds (a lone CR stays: only CR LF is a line break), and a
// text read twice gives the same lines.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/ConfigSections.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    for (const char* section : {"video_names", "ad_names"}) {
        const PlacementRead read = read_placements(text, section, "config/video_config");
        for (const PlacementLine& line : read.lines) {
            if (line.name.find_first_of(" \t\n") != std::string::npos) __builtin_trap();
        }
        const PlacementRead again = read_placements(text, section, "config/video_config");
        if (again.lines.size() != read.lines.size() || again.skipped.size() != read.skipped.size()) std::abort();
        for (std::size_t i = 0; i < read.lines.size(); ++i) {
            const PlacementLine& a = read.lines[i];
            const PlacementLine& b = again.lines[i];
            if (a.name != b.name || a.values[0] != b.values[0] || a.values[1] != b.values[1] ||
                a.values[2] != b.values[2]) {
                std::abort();
            }
        }
    }
    for (const std::string& line : config_lines(text, "sound")) {
        if (line.empty() || line.find_first_of(" \t\n") != std::string::npos) __builtin_trap();
    }
    return 0;
}
