#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/Extent.h"

namespace window {

// window_host's command line.
struct WindowOptions {
    std::string assets;
    std::string records;
    std::optional<unsigned> seed;
    plat::Extent size{480, 800};
    float scale = 1;
    std::string script;
    std::string shot_dir;
    std::optional<long> frames;

    static constexpr int max_side = 8192;
    static const char* usage();
    // False with a message naming the option on anything unknown, missing or out of range.
    static bool parse(const std::vector<std::string>& args, WindowOptions& out, std::string& error);
};

}  // namespace window
