// host layout FILE: a layout description's tree and timeline, or its error.
#include <cstdio>
#include <string>

#include "HostAssets.h"
#include "HostCommand.h"
#include "platform/Layout.h"

namespace {
// Prints a node before its children, one line each, and leaves out whatever has its usual value,
// so a short line means a plain node.
void print_node(const plat::layout::NodeDesc& n, int depth) {
    // The "%*s" with an empty string writes depth * 2 spaces: depth 1 gives two, depth 2 gives
    // four.
    std::printf("%*s%s \"%s\"", depth * 2, "", plat::layout::kind_name(n.kind), n.name.c_str());
    // Position and size are optional values: one that was not given prints nothing, while a given
    // (0, 0) is printed.
    if (n.position) std::printf(" at (%g, %g)", n.position->x, n.position->y);
    if (n.size) std::printf(" size %g x %g", n.size->width, n.size->height);
    if (n.z != 0) std::printf(" z %d", n.z);
    if (!n.picture.empty()) std::printf(" picture %s", n.picture.c_str());
    if (!n.frame.empty()) std::printf(" frame %s", n.frame.c_str());
    if (!n.text.empty()) std::printf(" text \"%s\"", n.text.c_str());
    if (n.percent) std::printf(" %g%%", *n.percent);
    // The flag must be present and true, so a missing flag and an explicit false look the same
    // here.
    if (n.touch && *n.touch) std::printf(" touch");
    if (!n.enabled) std::printf(" disabled");
    if (!n.visible) std::printf(" hidden");
    std::printf("\n");
    for (const auto& c : n.children) print_node(c, depth + 1);
}

int run(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: host layout FILE (a layout asset, read from FILE.json)\n");
        return 2;
    }
    // The argument goes without its ending: "a/b" reads "a/b.json". The same name goes to the
    // parser with the text.
    const std::string file = args[0] + ".json";
    std::string text;
    if (!host_read_asset(file, text)) return 1;
    plat::layout::Description d;
    plat::layout::Error e;
    if (!plat::layout::parse(text, file, d, e)) {
        std::printf("error: %s\n", e.text().c_str());
        return 1;
    }
    std::printf("root \"%s\" size %g x %g, %zu nodes\n", d.name.c_str(), d.size.width, d.size.height, d.node_count);
    // The root has its own line above, so its children start at depth 1.
    for (const auto& c : d.children) print_node(c, 1);
    std::printf("timeline: last frame %d at %d frames per second\n", d.last_frame, d.fps);
    return 0;
}

HostCommand::Registration registration({"layout", "FILE", run});
}  // namespace
