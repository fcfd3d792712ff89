#pragma once

#include <string>

#include "core/PUI.h"

namespace plat {
class Label;
class Node;
}  // namespace plat

// Number labels of the level and result screens, drawn from the digit pictures under
// "pic_number/" and sized to a given glyph box.
class NMStar {
public:
    // The character map of a kind; an unknown kind is "number_score_adding".
    static PUI::CharMap of_kind(const std::string& kind);
    // The kind's character map with empty text, scaled so one glyph fills width x height,
    // centred at (x, y) and added to the parent at z; null (and nothing added) for a null
    // parent or a picture that cannot be had.
    static plat::Label* of_create_number(const std::string& kind, plat::Node* parent, float x, float y, float width,
                                         float height, int z);
};
