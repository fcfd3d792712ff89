/*
 * Holds the state of a partly shown sprite: which sprite, sweep or bar, direction, midpoint and
 * percentage. The setters only store their values for whoever draws it.
 */
#pragma once

#include <algorithm>
#include <cmath>

#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Sprite.h"

namespace plat {

// Shows part of a sprite: a radial sweep or a bar, up to a percentage (0 to 100, clamped).
class ProgressTimer : public Node {
public:
    enum class Type { radial, bar };

    // The sprite is held by a Handle, not added as a child. Its size is copied once, so a later
    // change of the sprite's size is not followed; a null sprite leaves the default size.
    static ProgressTimer* create(Sprite* sprite) {
        ProgressTimer* p = make<ProgressTimer>();
        p->sprite_ = sprite;
        p->set_anchor_point({0.5f, 0.5f});
        if (sprite) p->set_content_size(sprite->content_size());
        return p;
    }

    Sprite* sprite() const { return sprite_.get(); }
    Type type() const { return type_; }
    void set_type(Type t) { type_ = t; }
    bool reverse() const { return reverse_; }
    void set_reverse(bool on) { reverse_ = on; }
    Pt midpoint() const { return midpoint_; }
    void set_midpoint(Pt p) { midpoint_ = p; }
    Pt bar_change_rate() const { return bar_rate_; }
    void set_bar_change_rate(Pt p) { bar_rate_ = p; }
    float percentage() const { return percent_; }
    // 150 becomes 100 and -5 becomes 0. NaN would pass through std::clamp unchanged, so non-finite
    // values are caught first and give 0.
    void set_percentage(float p) { percent_ = std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f; }

private:
    Handle<Sprite> sprite_;
    Type type_ = Type::radial;
    bool reverse_ = false;
    Pt midpoint_{0.5f, 0.5f};
    Pt bar_rate_{1, 1};
    float percent_ = 0;
};

}  // namespace plat
