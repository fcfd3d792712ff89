#pragma once

#include <string>

#include "platform/Box.h"
#include "platform/Handle.h"
#include "platform/Texture.h"

namespace plat {

// A named picture frame of a loaded texture sheet: the sheet's texture and the frame's
// rectangle in it, in pixels.
struct SpriteFrame {
    std::string name;
    Handle<Texture> texture;
    Box rect;
};

}  // namespace plat
