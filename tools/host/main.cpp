// The headless host: runs the library's model from the command line on an asset folder.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "HostCommand.h"
#include "platform/Files.h"

std::vector<HostCommand>& HostCommand::all() {
    static std::vector<HostCommand> commands;
    return commands;
}

namespace {
int usage() {
    std::fprintf(stderr, "usage: host [--assets DIR] COMMAND ARGS...\ncommands:\n");
    for (const auto& c : HostCommand::all()) std::fprintf(stderr, "  %s %s\n", c.name, c.usage);
    return 2;
}
}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::size_t at = 0;
    while (at < args.size() && args[at].rfind("--", 0) == 0) {
        if (args[at] == "--assets" && at + 1 < args.size()) {
            plat::Files::instance().set_asset_root(args[at + 1]);
            at += 2;
        } else {
            std::fprintf(stderr, "unknown option %s\n", args[at].c_str());
            return usage();
        }
    }
    if (at >= args.size()) return usage();
    const std::string name = args[at];
    const std::vector<std::string> rest(args.begin() + static_cast<std::ptrdiff_t>(at + 1), args.end());
    for (const auto& c : HostCommand::all()) {
        if (name == c.name) return c.run(rest);
    }
    std::fprintf(stderr, "unknown command %s\n", name.c_str());
    return usage();
}
