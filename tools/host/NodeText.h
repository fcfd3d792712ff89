#pragma once

#include <string>

namespace plat {
class Node;
}

// The live scene tree as readable text, for the host and for golden tests of what a screen
// built. A node's line: what it shows (a sprite's frame or picture, "clip" with its stencil's
// size, "particles", "layer", else "node" and its name), then anchor, position, z, scale,
// rotation and its running actions, e.g.
//   map_cell_2.png a0.5,0.5 p25.5556,25.5556 z1 s0.399306 r0
//   node effect_exit_out a0,0 p76.6667,-4.5098 z2 s0.399306 r0 [timeline 0-40 loop]
std::string node_line(const plat::Node& node);

// The node's children, one line each in draw order.
std::string children_text(const plat::Node& node);

// The node and its subtree, two spaces of indent a level; a clipping node's stencil follows its
// line, marked "stencil:".
std::string tree_text(const plat::Node& node);
