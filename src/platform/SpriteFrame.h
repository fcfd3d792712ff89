#pragma once

#include <string>

namespace plat {

// A named picture frame of a loaded texture sheet.
struct SpriteFrame {
    std::string name;
};

}  // namespace plat
