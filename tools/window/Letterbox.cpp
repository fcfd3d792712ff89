/*
 * Centres the design picture in a window and maps window points back into it, with a scale of 0
 * marking a picture that cannot be shown and contains no point.
 */
#include "Letterbox.h"

#include <algorithm>

namespace window {

Letterbox Letterbox::fit(plat::Extent window, plat::Extent design) {
    Letterbox box;
    box.design = design;
    if (!(design.width > 0) || !(design.height > 0) || !(window.width > 0) || !(window.height > 0)) {
        box.scale = 0;  // nothing shown, no point inside
        return box;
    }
    // The tighter side decides: a 480x800 design in a 960x1000 window gets scale 1.25, x 180 and y
    // 0.
    box.scale = std::min(window.width / design.width, window.height / design.height);
    box.x = (window.width - design.width * box.scale) / 2;
    box.y = (window.height - design.height * box.scale) / 2;
    return box;
}

std::optional<plat::Pt> Letterbox::to_design(plat::Pt p) const {
    if (!(scale > 0)) return std::nullopt;
    const float dx = (p.x - x) / scale;
    const float dy = (p.y - y) / scale;
    if (!(dx >= 0 && dx <= design.width && dy >= 0 && dy <= design.height)) return std::nullopt;
    return plat::Pt{dx, design.height - dy};
}

}  // namespace window
