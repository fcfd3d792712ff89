/*
 * Raises progress to the inverse of the rate; with rate 2, a quarter of the time gives half the
 * way.
 */
#pragma once

#include <cmath>

#include "platform/Ease.h"

namespace plat {

// Ends slowly: progress t^(1/rate).
class EaseOut : public Ease {
public:
    EaseOut(Handle<Action> inner, float rate) : Ease(std::move(inner)), rate_(rate) {}

protected:
    // Rate 0 has no inverse and goes straight to the end.
    double ease(double t) const override { return rate_ == 0 ? 1.0 : std::pow(t, 1.0 / static_cast<double>(rate_)); }

private:
    float rate_;
};

}  // namespace plat
