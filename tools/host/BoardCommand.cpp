// host board ASSET [--map ASSET] [--seed N] [--frame NAME]... [--screen] [--legend]: loads a
// level and its map file into a board and prints it.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostAssets.h"
#include "HostCommand.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "host/BoardText.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"

namespace {
constexpr const char* usage_text = "ASSET [--map ASSET] [--seed N] [--frame NAME]... [--screen] [--legend]";

int usage() {
    std::fprintf(stderr, "usage: host board %s\n", usage_text);
    return 2;
}

// Accepts one to ten digits and nothing else, so signs and spaces are refused. The length test
// bounds what read_long gets, and the last comparison does the rest: 4294967295 passes, while
// 4294967296 also has ten digits but is refused.
bool is_number(const std::string& text) {
    if (text.empty() || text.size() > 10) return false;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return PF::read_long(text) <= 4294967295LL;
}

// Returns 2 for bad arguments, 1 when a file cannot be read or the board reports a load error, and
// 0 otherwise.
int run(const std::vector<std::string>& args) {
    std::string level_asset;
    std::string map_asset;
    bool map_given = false;
    unsigned seed = 1;
    bool screen = false;
    bool legend = false;
    std::vector<std::string> frames;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool has_value = i + 1 < args.size();
        if (a == "--map" && has_value) {
            map_asset = args[++i];
            map_given = true;
        } else if (a == "--seed" && has_value) {
            if (!is_number(args[i + 1])) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 4294967295\n");
                return 2;
            }
            seed = static_cast<unsigned>(PF::read_long(args[++i]));
        } else if (a == "--frame" && has_value) {
            frames.push_back(args[++i]);
        } else if (a == "--screen") {
            screen = true;
        } else if (a == "--legend") {
            legend = true;
        } else if (a.rfind("--", 0) == 0 || !level_asset.empty()) {
            std::fprintf(stderr, "error: unexpected argument %s\n", a.c_str());
            return usage();
        } else {
            level_asset = a;
        }
    }
    if (level_asset.empty()) return usage();

    std::string level;
    if (!host_read_level(level_asset, level)) return 1;
    std::string map;
    // A map named on the command line must be readable. The default map may be missing, and only a
    // failed read of it ends the command.
    if (map_given) {
        if (!host_read_asset(map_asset, map)) return 1;
    } else {
        // The level start's map file, when there is one.
        auto& files = plat::Files::instance();
        const plat::ReadResult result = files.read(files.full_path(level_asset + "_standard1.tmx"));
        if (result.status == plat::ReadStatus::failed) {
            std::fprintf(stderr, "error: map file of \"%s\" could not be read\n", level_asset.c_str());
            return 1;
        }
        map = result.text;
        // Set only when the map was really read, so the heading names no map for a level without
        // one.
        if (result.status == plat::ReadStatus::read) map_asset = level_asset + "_standard1.tmx";
    }

    // board_text looks up the tutorial picture in this cache, so the names have to be added before
    // the board is printed.
    for (const std::string& name : frames) plat::SpriteFrameCache::shared().add(name);
    // Seeded right before the board is built, so rand() calls made while building start from the
    // given seed.
    std::srand(seed);
    const CandyScreen board(level, map);

    std::printf("level %s%s%s, seed %u\n", level_asset.c_str(), map_asset.empty() ? "" : " with map ",
                map_asset.c_str(), seed);
    std::fputs(board_text(board, level).c_str(), stdout);
    if (screen) std::fputs(board.of_create_string().c_str(), stdout);
    if (legend) std::fputs(("\n" + board_legend()).c_str(), stdout);
    // The board is printed first, so whatever was loaded can be inspected next to the error.
    if (!board.str_load_error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", level_asset.c_str(), board.str_load_error.c_str());
        return 1;
    }
    return 0;
}

HostCommand::Registration registration({"board", usage_text, run});
}  // namespace
