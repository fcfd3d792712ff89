// Number labels: character maps cut from digit pictures, bitmap-font labels and the one
// true-type number label, each with its fixed picture, glyph size, kerning and anchoring.
#include <array>
#include <string_view>

#include "core/PUI.h"
#include "platform/Label.h"
#include "platform/Log.h"
#include "platform/TextureCache.h"

using plat::Label;
using plat::Node;

namespace {
// One digit picture: the font name doubles as the file name under "number/", and the size is that
// of a single glyph. There is no kerning here because create_number takes it from its caller.
struct FontRow {
    std::string_view font;
    int width;
    int height;
};

// Glyph sizes of the digit pictures under "number/", all starting at "0".
constexpr std::array<FontRow, 13> font_rows{{
    {"up_number_time", 20, 27},
    {"number_up_move", 16, 21},
    {"up_number_level", 13, 16},
    {"up_number_moves", 43, 52},
    {"up_number_score", 15, 18},
    {"up_number_target", 12, 15},
    {"select_number_coin", 12, 13},
    {"number_finish_best", 14, 18},
    {"select_number_level", 25, 29},
    {"number_target_level", 25, 30},
    {"number_stage_a_group", 12, 13},
    {"down_number_magic_count", 19, 21},
    {"target_dialog_number_target", 18, 21},
}};

// Used for a font name that font_rows does not hold. It has no row of its own, so a change of this
// picture means changing the two sizes below with it.
constexpr const char* default_font = "number_text";
constexpr int default_font_width = 33;
constexpr int default_font_height = 35;

// Unlike a FontRow, this holds the whole picture path, since the kind's name differs from the
// file's, and a fixed kerning that goes with the glyph width.
struct KindRow {
    std::string_view kind;
    const char* picture;
    int width;
    int height;
    float kerning;
};

// The first row is also the fallback of of_number_kind, so the order matters. Negative kerning
// draws the digits closer: for "price", 26 wide with -5, neighbouring digits start 21 apart before
// scaling.
constexpr std::array<KindRow, 3> kind_rows{{
    {"target_gaming", "number/number_target.png", 14, 17, -1},
    {"stage_map", "number/number_map_level.png", 14, 15, -3},
    {"price", "number/number_price.png", 26, 33, -5},
}};

constexpr const char* magic_font = "vekt_ui_csb/map/fnt/fnt_life2.fnt";
constexpr const char* target_font = "vekt_ui_csb/fnt/fnt_target.fnt";
constexpr const char* level_little_font = "number/fnt_level.fnt";
// The name callers pass; the path below is what gets opened. The two are compared and used
// separately, so a new file needs no change at the callers.
constexpr const char* normal_font_name = "font_normal";
constexpr const char* normal_font_file = "fonts/font_normal.ttf";
// Bitmap-font labels are made with this text and then given their own.
constexpr const char* bitmap_placeholder = "as_text";

// True means the caller must stop and return null. The factories ask before making a label, so
// none is created without a parent to take it; `caller` serves the log line only.
bool refuse_parent(const Node* parent, const char* caller) {
    if (parent) return false;
    plat::log("pui", std::string(caller) + ": null node, nothing done");
    return true;
}

// Shared body of the bitmap-font factories, which differ only in font file and logged name. An
// empty `text` is passed on as well, so the placeholder does not stay on show. Neither kerning nor
// anchor is set here.
Label* bitmap_label(const char* font, Node* parent, float x, float y, float scale, int z, const std::string& text,
                    const char* caller) {
    if (refuse_parent(parent, caller)) return nullptr;
    Label* label = Label::create_with_bmfont(font, bitmap_placeholder);
    label->set_scale(scale);
    label->set_text(text);
    parent->add_child(label, z);
    label->set_position(x, y);
    return label;
}
}  // namespace

// Exact, case-sensitive match. "up_number_time" gives "number/up_number_time.png" with 20 x 27
// glyphs; a name without a row gives "number/number_text.png" with 33 x 35, and no log line tells
// of the switch.
PUI::CharMap PUI::of_number_font(const std::string& font) {
    for (const FontRow& row : font_rows) {
        if (row.font == font) return {"number/" + font + ".png", row.width, row.height, '0', 0};
    }
    return {std::string("number/") + default_font + ".png", default_font_width, default_font_height, '0', 0};
}

// "stage_map" gives 14 x 15 glyphs with kerning -3. A kind without a row takes the values of row
// 0, again without a log line.
PUI::CharMap PUI::of_number_kind(const std::string& kind) {
    for (const KindRow& row : kind_rows) {
        if (row.kind == kind) return {row.picture, row.width, row.height, '0', row.kerning};
    }
    const KindRow& fallback = kind_rows[0];
    return {fallback.picture, fallback.width, fallback.height, '0', fallback.kerning};
}

// The cache is asked first, so a picture already held there is enough and the file test runs only
// on a miss. The map's kerning is not applied here, and the label has no parent yet: both are left
// to the caller.
Label* PUI::of_create_char_map(const CharMap& map, const std::string& text, const char* caller) {
    plat::TextureCache& cache = plat::TextureCache::instance();
    if (!cache.find(map.picture) && !cache.picture_exists(map.picture)) {
        plat::log("pui", std::string(caller) + ": no digit picture \"" + map.picture + "\", no label");
        return nullptr;
    }
    return Label::create_with_char_map(text, map.picture, map.glyph_width, map.glyph_height, map.first);
}

Label* PUI::create_number(const std::string& font, Node* parent, float x, float y, int z, const std::string& text,
                          float kerning) {
    if (refuse_parent(parent, "create_number")) return nullptr;
    // An unknown font has already become the default one by now, so null means that the picture
    // finally chosen cannot be had.
    Label* label = of_create_char_map(of_number_font(font), "", "create_number");
    if (!label) return nullptr;
    label->set_position(x, y);
    label->set_anchor_point({0.5f, 0.5f});
    // The caller's kerning is used as it is; the map's own value, 0 for every font, is not read.
    label->set_kerning(kerning);
    parent->add_child(label, z);
    label->set_text(text);
    return label;
}

// The kind decides picture, glyph size and kerning together; the caller chooses only place, scale
// and text. The kerning has to be set here because of_create_char_map leaves it out.
Label* PUI::of_create_number(const std::string& kind, Node* parent, float x, float y, float scale, int z,
                             const std::string& text) {
    if (refuse_parent(parent, "of_create_number")) return nullptr;
    const CharMap map = of_number_kind(kind);
    Label* label = of_create_char_map(map, "", "of_create_number");
    if (!label) return nullptr;
    label->set_kerning(map.kerning);
    label->set_position(x, y);
    label->set_anchor_point({0.5f, 0.5f});
    parent->add_child(label, z);
    label->set_text(text);
    label->set_scale(scale);
    return label;
}

Label* PUI::of_create_number(const std::string& kind, Node* parent, float x, float y, int z) {
    return of_create_number(kind, parent, x, y, 1.0f, z, "");
}

// The type of the last argument tells this overload from the character-map one with as many
// arguments: an int picks this one, a string the other. The font is tested before the parent, so a
// wrong font with a null parent logs only the font.
Label* PUI::of_create_number(const std::string& font, Node* parent, float x, float y, float /*unused*/, int size,
                             int z) {
    if (font != normal_font_name) {
        plat::log("pui", "of_create_number: no font \"" + font + "\", no label");
        return nullptr;
    }
    if (refuse_parent(parent, "of_create_number")) return nullptr;
    Label* label = Label::create_with_ttf("0", normal_font_file, static_cast<float>(size));
    label->set_anchor_point({0.5f, 0.5f});
    label->set_position(x, y);
    parent->add_child(label, z);
    return label;
}

// The method's own name goes along so that a log line about a null parent points at the factory
// that was called.
Label* PUI::of_create_number_magic(Node* parent, float x, float y, float scale, int z, const std::string& text) {
    return bitmap_label(magic_font, parent, x, y, scale, z, text, "of_create_number_magic");
}

Label* PUI::of_create_number_level(Node* parent, float x, float y, float scale, int z, const std::string& text) {
    return bitmap_label(target_font, parent, x, y, scale, z, text, "of_create_number_level");
}

Label* PUI::of_create_number_target(Node* parent, float x, float y, float scale, int z, const std::string& text) {
    return bitmap_label(target_font, parent, x, y, scale, z, text, "of_create_number_target");
}

Label* PUI::of_create_number_level_little(Node* parent, float x, float y, float scale, int z,
                                          const std::string& text) {
    return bitmap_label(level_little_font, parent, x, y, scale, z, text, "of_create_number_level_little");
}

// This picture is in neither table, so its map is written out in place. The -1 inside the map has
// no effect by itself, hence the set_kerning call with the same value. The anchor stays as made,
// unlike in create_number.
Label* PUI::of_create_number_bomb_timer(Node* parent, float x, float y, float scale, int z, const std::string& text) {
    if (refuse_parent(parent, "of_create_number_bomb_timer")) return nullptr;
    Label* label = of_create_char_map({"number/number_pub.png", 30, 42, '0', -1}, "", "of_create_number_bomb_timer");
    if (!label) return nullptr;
    label->set_kerning(-1);
    label->set_scale(scale);
    label->set_text(text);
    parent->add_child(label, z);
    label->set_position(x, y);
    return label;
}
