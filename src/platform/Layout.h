#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Extent.h"
#include "platform/Pt.h"

namespace plat {

class Node;
class Timeline;

// Layout descriptions: our JSON form of the UI editor's layout files (see FORMATS.md). A
// layout asset "a/b.csb" is read from "a/b.csb.json" under the asset root.
namespace layout {

enum class Kind { node, panel, sprite, button, check_box, text, loading_bar, scroll_view, image_view, particle };

struct Limits {
    static constexpr std::size_t max_bytes = 1024 * 1024;
    static constexpr int max_nesting = 64;
    static constexpr std::size_t max_nodes = 10000;
    static constexpr std::size_t max_name = 128;
    static constexpr std::size_t max_file_name = 200;
    static constexpr std::size_t max_text = 4096;
};

struct NodeDesc {
    Kind kind = Kind::node;
    std::string name;
    std::optional<Pt> position;
    std::optional<Pt> anchor;
    std::optional<Extent> size;
    std::optional<Pt> scale;
    float rotation = 0;
    int opacity = 255;
    bool visible = true;
    int z = 0;
    std::string picture;
    std::string frame;
    std::string text;
    std::string font;
    float font_size = 0;
    std::optional<float> percent;
    std::optional<Extent> inner_size;
    std::optional<bool> touch;
    bool enabled = true;
    bool checked = false;
    std::string particle;
    std::vector<NodeDesc> children;
    int line = 0;
};

struct Description {
    std::string name;
    Extent size;
    std::vector<NodeDesc> children;
    int last_frame = 0;
    int fps = 60;
    std::size_t node_count = 0;
};

struct Error {
    std::string file;
    int line = 0;
    std::string key;
    std::string message;
    // "file:line: "key": message".
    std::string text() const;
};

const char* kind_name(Kind kind);

// Reads a description; pure (no nodes, no log). False with the error filled in.
bool parse(std::string_view text, const std::string& file, Description& out, Error& error);
// A fresh made tree (in the release pool) of the description's real kinds.
Node* build(const Description& description);
// The parsed description of the layout asset, read and parsed at its first use and kept by name
// while the asset root stays; null (logged, listed) when it cannot be read, which is tried
// again at the next call.
const Description* parsed(const std::string& file);
// Forgets every parsed description (a director reset does).
void clear_parsed();
// A fresh tree of the layout asset's parsed description, never null: a missing or broken
// description gives an empty root (logged, listed in Director::missing_assets()).
Node* load(const std::string& file);
// The layout asset's timeline (a made action; empty for a missing or broken description).
Timeline* load_timeline(const std::string& file);

}  // namespace layout
}  // namespace plat
