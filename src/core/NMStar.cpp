/*
 * Builds number labels from a fixed table of digit pictures. of_create_number asks of_kind for the
 * table row, makes an empty label from it, scales it to the wanted glyph box and adds it to the
 * parent.
 */
#include "core/NMStar.h"

#include <array>
#include <string_view>

#include "platform/Label.h"
#include "platform/Log.h"

namespace {
struct KindRow {
    std::string_view kind;
    const char* picture;
    int width;
    int height;
    // Character of the first glyph; codes run on from it, so with '+' (43) the digit '0' (48) is
    // the sixth glyph.
    char first;
};

constexpr std::array<KindRow, 8> kind_rows{{
    {"number_time", "pic_number/number_time.png", 61, 79, '0'},
    {"number_combo", "pic_number/number_combo.png", 48, 70, '0'},
    {"number_score", "pic_number/number_score.png", 17, 21, '0'},
    {"number_score_adding", "pic_number/number_score_adding.png", 22, 32, '+'},
    {"number_finish_level", "pic_number/number_finish_level.png", 37, 47, '0'},
    {"number_finish_score", "pic_number/number_finish_score.png", 24, 29, '0'},
    {"number_stage_a_level", "pic_number/number_stage_a_level.png", 28, 35, '0'},
    {"number_stage_a_group", "pic_number/number_stage_a_group.png", 31, 39, '0'},
}};

// Zero-based index of "number_score_adding"; it must move along when rows are inserted or
// reordered.
constexpr std::size_t fallback_row = 3;
}  // namespace

PUI::CharMap NMStar::of_kind(const std::string& kind) {
    const KindRow* found = &kind_rows[fallback_row];
    for (const KindRow& row : kind_rows) {
        if (row.kind == kind) found = &row;
    }
    return {found->picture, found->width, found->height, found->first, 0};
}

plat::Label* NMStar::of_create_number(const std::string& kind, plat::Node* parent, float x, float y, float width,
                                      float height, int z) {
    if (!parent) {
        plat::log("pui", "NMStar::of_create_number: null node, nothing done");
        return nullptr;
    }
    const PUI::CharMap map = of_kind(kind);
    plat::Label* label = PUI::of_create_char_map(map, "", "NMStar::of_create_number");
    if (!label) return nullptr;
    // The axes scale separately: "number_time" at width 30.5 and height 79 gets 0.5 and 1.
    label->set_scale(width / static_cast<float>(map.glyph_width), height / static_cast<float>(map.glyph_height));
    label->set_position(x, y);
    label->set_anchor_point({0.5f, 0.5f});
    parent->add_child(label, z);
    return label;
}
