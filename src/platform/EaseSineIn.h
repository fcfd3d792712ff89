#pragma once

#include <cmath>
#include <numbers>

#include "platform/Ease.h"

namespace plat {

// Starts slowly along a quarter sine: progress 1 - cos(t * pi / 2).
class EaseSineIn : public Ease {
public:
    explicit EaseSineIn(Handle<Action> inner) : Ease(std::move(inner)) {}

protected:
    double ease(double t) const override { return 1.0 - std::cos(t * std::numbers::pi / 2); }
};

}  // namespace plat
