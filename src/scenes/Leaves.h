#pragma once

#include <string>

namespace plat {
class Node;
class Timeline;
}  // namespace plat

// The leaves transition of the home scene, the map and the level scene: its layout scaled by
// the screen's two scales, centred in the visible area and added to the parent at z.
struct Leaves {
    static constexpr const char* file = "csb_symbol_spine1/spine_loading/csb_leaves_loading.csb";

    plat::Node* node = nullptr;
    // The timeline, running on the node, not yet played.
    plat::Timeline* timeline = nullptr;

    static Leaves make(plat::Node* parent, const std::string& name, int z);
};
