/*
 * Collects shapes in a list that callers read back through shapes(); each draw call appends one
 * entry, and the list grows until clear() empties it.
 */
#pragma once

#include <vector>

#include "platform/Node.h"
#include "platform/Rgba.h"

namespace plat {

// Plain shapes in the node's space, recorded in drawing order.
class DrawNode : public Node {
public:
    enum class Kind { rect, solid_rect, dot, line, polygon };
    struct Shape {
        Kind kind;
        // Two points for rect, solid_rect and line, kept in the order given; one for a dot; the
        // caller's whole list for a polygon.
        std::vector<Pt> points;
        Rgba color;
        // Set by draw_dot alone; the other kinds keep 0.
        float radius = 0;
    };

    static DrawNode* create() { return make<DrawNode>(); }

    void draw_rect(Pt from, Pt to, Rgba color) { shapes_.push_back({Kind::rect, {from, to}, color}); }
    void draw_solid_rect(Pt from, Pt to, Rgba color) { shapes_.push_back({Kind::solid_rect, {from, to}, color}); }
    void draw_dot(Pt at, float radius, Rgba color) { shapes_.push_back({Kind::dot, {at}, color, radius}); }
    void draw_line(Pt from, Pt to, Rgba color) { shapes_.push_back({Kind::line, {from, to}, color}); }
    void draw_polygon(std::vector<Pt> points, Rgba fill) { shapes_.push_back({Kind::polygon, std::move(points), fill}); }
    void clear() { shapes_.clear(); }
    const std::vector<Shape>& shapes() const { return shapes_; }

private:
    std::vector<Shape> shapes_;
};

}  // namespace plat
