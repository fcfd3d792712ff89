#pragma once

#include "platform/Pt.h"

namespace plat {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1;
    float b = 0;
    float c = 0;
    float d = 1;
    float tx = 0;
    float ty = 0;

    static Affine identity() { return {}; }
    static Affine translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static Affine scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    // Clockwise by the given degrees, with y pointing up.
    static Affine rotate_clockwise(float degrees);

    Pt apply(Pt p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // Vector part only (no translation).
    Pt apply_vector(Pt v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    // (this * other)(p) = this(other(p)).
    // Inline: every tree walk composes a transform per node.
    Affine then_inner(const Affine& m) const {
        return {a * m.a + c * m.b, b * m.a + d * m.b, a * m.c + c * m.d, b * m.c + d * m.d, a * m.tx + c * m.ty + tx,
                b * m.tx + d * m.ty + ty};
    }
    // The inverse map; the identity when this one is singular.
    Affine inverse() const;
    bool invertible() const { return a * d - b * c != 0; }

    friend Affine operator*(const Affine& outer, const Affine& inner) { return outer.then_inner(inner); }
    friend bool operator==(const Affine&, const Affine&) = default;
};

}  // namespace plat
