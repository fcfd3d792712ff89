#pragma once

#include "platform/Pt.h"

namespace plat {

// The one pointer's touch, in world points.
struct Touch {
    int id = 0;
    Pt location;
    Pt start;
    Pt previous;
};

}  // namespace plat
