/*
 * Raises the inner action's progress to a fixed power; with rate 2, half the time gives 0.25 of
 * the way.
 */
#pragma once

#include <cmath>

#include "platform/Ease.h"

namespace plat {

// Starts slowly: progress t^rate.
class EaseIn : public Ease {
public:
    EaseIn(Handle<Action> inner, float rate) : Ease(std::move(inner)), rate_(rate) {}

protected:
    double ease(double t) const override { return std::pow(t, static_cast<double>(rate_)); }

private:
    float rate_;
};

}  // namespace plat
