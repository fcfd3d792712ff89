#pragma once

#include <algorithm>

#include "platform/Handle.h"
#include "platform/Node.h"

namespace plat {

// Shows its children only where its stencil (a node tree of its own, not a child) is drawn,
// or only outside it when inverted. The stand-in records the mask settings.
class ClippingNode : public Node {
public:
    static ClippingNode* create(Node* stencil = nullptr) {
        ClippingNode* c = make<ClippingNode>();
        c->set_stencil(stencil);
        return c;
    }

    Node* stencil() const { return stencil_.get(); }
    void set_stencil(Node* stencil) { stencil_ = stencil; }
    bool inverted() const { return inverted_; }
    void set_inverted(bool on) { inverted_ = on; }
    // Stencil pixels with alpha above this count (0 to 1).
    float alpha_threshold() const { return alpha_threshold_; }
    void set_alpha_threshold(float a) { alpha_threshold_ = std::clamp(a, 0.0f, 1.0f); }

private:
    Handle<Node> stencil_;
    bool inverted_ = false;
    float alpha_threshold_ = 1;
};

}  // namespace plat
