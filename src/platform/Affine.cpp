/*
 * Works out the two maps that need real arithmetic, a rotation and an inverse, in double before
 * narrowing the results to float.
 */
#include "platform/Affine.h"

#include <cmath>
#include <numbers>

namespace plat {

Affine Affine::rotate_clockwise(float degrees) {
    const double r = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const float cs = static_cast<float>(std::cos(r));
    const float sn = static_cast<float>(std::sin(r));
    // Clockwise with y up: (1, 0) goes to (cos, -sin).
    return {cs, -sn, sn, cs, 0, 0};
}

Affine Affine::inverse() const {
    const double det = static_cast<double>(a) * d - static_cast<double>(b) * c;
    // A map that flattens the plane, such as scale(0, 1), has determinant 0 and would otherwise
    // divide by zero.
    if (det == 0) return identity();
    Affine r;
    r.a = static_cast<float>(d / det);
    r.b = static_cast<float>(-b / det);
    r.c = static_cast<float>(-c / det);
    r.d = static_cast<float>(a / det);
    // The inverse linear part applied to the negated translation: translate(5, 0) gives tx = (0 *
    // 0 - 1 * 5) / 1 = -5.
    r.tx = static_cast<float>((static_cast<double>(c) * ty - static_cast<double>(d) * tx) / det);
    r.ty = static_cast<float>((static_cast<double>(b) * tx - static_cast<double>(a) * ty) / det);
    return r;
}

}  // namespace plat
