/*
 * Stores a bar's percentage, direction and picture name for others to read; setting them draws and
 * loads nothing here.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/Widget.h"

namespace plat {

// A progress bar of a layout: a picture shown up to a percentage (0 to 100, clamped).
class LoadingBar : public Widget {
public:
    enum class Direction { left, right };

    static LoadingBar* create(const std::string& picture = "") {
        LoadingBar* b = make<LoadingBar>();
        b->picture_ = picture;
        return b;
    }

    float percent() const { return percent_; }
    // std::clamp would let a NaN through, so non-finite values are caught first. 150 becomes 100,
    // but infinity becomes 0.
    void set_percent(float p) { percent_ = std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f; }
    Direction direction() const { return direction_; }
    void set_direction(Direction d) { direction_ = d; }
    const std::string& picture() const { return picture_; }
    void set_picture(const std::string& picture) { picture_ = picture; }

private:
    // A bar starts full until a percentage is set.
    float percent_ = 100;
    Direction direction_ = Direction::left;
    std::string picture_;
};

}  // namespace plat
