#pragma once

#include <functional>
#include <string>

#include "PanelFixture.h"
#include "host/NodeText.h"
#include "platform/Director.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"

// A started board panel whose cells are redrawn by hand, read back from the node tree with the
// director ticking at 1 ms.
class CellViewTest : public PanelTest {
protected:
    static constexpr double tick_seconds = 0.001;

    // The piece sprite of a cell, or null.
    SpriteCandy* sprite_at(PanelGame& panel, int r, int c) { return panel.candy_sprites[r][c]; }

    // Redraws a cell with the given delay, as the clear pass does.
    static void redraw(PanelGame& panel, int r, int c, float delay) {
        panel.redraw_delay = delay;
        panel.of_init_symbol_single(r, c);
        panel.redraw_delay = 0;
    }

    void tick() { plat::Director::instance().tick(tick_seconds); }
    void run(double seconds) {
        for (double t = 0; t < seconds - tick_seconds / 2; t += tick_seconds) tick();
    }
    // Seconds of 1 ms ticks until `done` holds (0 when it holds already); `max` when it never does.
    double until(const std::function<bool()>& done, double max = 3) {
        double t = 0;
        while (!done() && t < max) {
            tick();
            t += tick_seconds;
        }
        return t;
    }

    // The first direct child of the node showing that frame, or null.
    static const plat::Sprite* child_frame(const plat::Node* node, const std::string& frame) {
        for (const plat::Node* child : node->children()) {
            const auto* s = child->as<plat::Sprite>();
            if (s != nullptr && s->frame_name() == frame) return s;
        }
        return nullptr;
    }
    static const plat::Skeleton* skeleton(const plat::Node* node, const std::string& name) {
        const plat::Node* child = node != nullptr ? node->child_named(name) : nullptr;
        return child != nullptr ? child->as<plat::Skeleton>() : nullptr;
    }
    // "skin: animation[ loop], then ..." of a skeleton.
    static std::string tracks(const plat::Skeleton& s) {
        std::string out = s.skin() + ":";
        if (const auto* e = s.current()) out += " " + e->animation + (e->loop ? " loop" : "");
        for (const auto& e : s.queue()) out += ", then " + e.animation + (e.loop ? " loop" : "");
        return out;
    }
};
