// host text ASSET KEY...: each key's value of a tagged-text asset, as key_format gives it.
#include <cstdio>

#include "HostAssets.h"
#include "HostCommand.h"
#include "core/PF.h"

namespace {
int run(const std::vector<std::string>& args) {
    if (args.empty()) {
        std::fprintf(stderr, "usage: host text ASSET KEY...\n");
        return 2;
    }
    std::string text;
    if (!host_read_asset(args[0], text)) return 1;
    for (std::size_t i = 1; i < args.size(); ++i) {
        // An empty value and a key the asset lacks both print as absent, and neither changes the
        // exit status of 0.
        const std::string value = PF::key_format(text, args[i]);
        if (value.empty()) {
            std::printf("%s: (absent)\n", args[i].c_str());
        } else if (value.find('\n') == std::string::npos) {
            std::printf("%s: %s\n", args[i].c_str(), value.c_str());
        } else {
            // A value with line breaks starts on the line below its key, so "a\nb" prints as the
            // key followed by "  a" and "  b".
            std::printf("%s:\n", args[i].c_str());
            for (const auto& line : PF::spilt(value, "\n")) std::printf("  %s\n", line.c_str());
        }
    }
    return 0;
}

HostCommand::Registration registration({"text", "ASSET KEY...", run});
}  // namespace
