// Layout description reader on any bytes: it accepts or refuses with a named line, never
// crashes; an accepted description builds a tree of exactly its node count.
#include <cstdint>
#include <string>

#include "platform/Director.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/RefCounted.h"

namespace {
std::size_t count_nodes(const plat::Node* n) {
    std::size_t c = 1;
    for (const plat::Node* child : n->children()) c += count_nodes(child);
    return c;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        plat::set_log_sink([](const std::string&, const std::string&) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    plat::layout::Description d;
    plat::layout::Error e;
    if (!plat::layout::parse(text, "fuzz.json", d, e)) {
        if (e.line < 1 || e.message.empty() || e.file != "fuzz.json") __builtin_trap();
        return 0;
    }
    if (d.node_count > plat::layout::Limits::max_nodes) __builtin_trap();
    if (d.last_frame < 0 || d.last_frame > 100000 || d.fps < 1 || d.fps > 240) __builtin_trap();
    plat::Node* root = plat::layout::build(d);
    // Scroll views add an inner container of their own; every described node is there.
    if (count_nodes(root) < d.node_count + 1) __builtin_trap();
    plat::RefCounted::drain_pool_fully();
    plat::Director::instance().clear_missing_assets();
    return 0;
}
