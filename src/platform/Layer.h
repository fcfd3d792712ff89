#pragma once

#include "platform/Node.h"

namespace plat {

// A full-screen node that game screens and dialogs derive from. Its constructor already sets
// everything a layer needs (visible size, anchor (0, 0)), so a layer whose init() never ran is
// still usable.
class Layer : public Node {
public:
    Layer();
};

}  // namespace plat
