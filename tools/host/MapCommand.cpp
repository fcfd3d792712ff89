// host map ASSET LAYER...: each csv layer of a TMX map, rows labelled, row 0 last.
#include <algorithm>
#include <cstdio>

#include "HostAssets.h"
#include "HostCommand.h"
#include "core/PF.h"

namespace {
// Naming an asset but no layer is accepted: the asset is read, nothing is printed and the result
// is 0.
int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: host map ASSET LAYER...\n");
        return 2;
    }
    std::string text;
    if (!host_read_asset(args[0], text)) return 1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        const std::string data = PF::key_tmx_matrix(text, args[i]);
        // A layer that yields no data is reported and passed over, so the remaining layers are
        // still printed and the exit code stays 0.
        if (data.empty()) {
            std::printf("%s: (absent)\n", args[i].c_str());
            continue;
        }
        const auto lines = PF::spilt(data, "\n");
        const int rows = static_cast<int>(lines.size());
        int columns = 0;
        for (const auto& line : lines) {
            auto cells = PF::spilt(line, ",");
            // A row "1,2,3," splits into four cells, the last one empty; dropping it leaves the
            // true width of 3.
            if (!cells.empty() && cells.back().empty()) cells.pop_back();  // Tiled's trailing comma
            columns = std::max(columns, static_cast<int>(cells.size()));
        }
        // The width is that of the widest row, found in the loop above, and 0 is handed over as
        // the default value.
        const auto matrix = PF::parse_matrix(data, ",", rows, columns, 0);
        std::printf("%s: %d x %d\n", args[i].c_str(), rows, columns);
        // Counts down so that row 0 is printed at the bottom, as on the board.
        for (int r = rows - 1; r >= 0; --r) {
            std::printf("  row %2d:", r);
            for (int value : matrix[static_cast<std::size_t>(r)]) std::printf(" %3d", value);
            std::printf("\n");
        }
    }
    return 0;
}

HostCommand::Registration registration({"map", "ASSET LAYER...", run});
}  // namespace
