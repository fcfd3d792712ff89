#pragma once

#include "platform/Node.h"

namespace plat {

// The root of a screen's tree; the director runs one at a time. Its content size is the
// visible size when it is made; anchor (0, 0).
class Scene : public Node {
public:
    Scene();
};

}  // namespace plat
