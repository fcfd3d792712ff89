/*
 * Creates the three kinds of label and works out their content size from the text length alone,
 * without reading glyph shapes. Each factory sets the kind and metrics before set_text(), because
 * that call measures at once.
 */
#include "platform/Label.h"

#include <algorithm>
#include <cmath>

#include "platform/TextureCache.h"

namespace plat {

Label::Label() { set_anchor_point({0.5f, 0.5f}); }

Label* Label::create_with_char_map(const std::string& text, const std::string& picture, int gw, int gh, char first) {
    Label* l = make<Label>();
    l->kind_ = Kind::char_map;
    l->font_ = picture;
    l->glyph_w_ = std::max(0, gw);
    l->glyph_h_ = std::max(0, gh);
    l->first_ = first;
    l->texture_ = TextureCache::instance().load(picture);
    l->set_text(text);
    return l;
}

Label* Label::create_with_bmfont(const std::string& font, const std::string& text) {
    Label* l = make<Label>();
    l->kind_ = Kind::bitmap_font;
    l->font_ = font;
    l->font_size_ = bitmap_line_height;
    l->set_text(text);
    return l;
}

Label* Label::create_with_ttf(const std::string& text, const std::string& font, float size) {
    Label* l = make<Label>();
    l->kind_ = Kind::true_type;
    l->font_ = font;
    // A NaN, infinite, zero or negative size falls back to 12, which keeps the measured size
    // finite.
    l->font_size_ = std::isfinite(size) && size > 0 ? size : 12;
    l->set_text(text);
    return l;
}

void Label::set_text(const std::string& text) {
    text_ = text;
    measure();
}

void Label::set_kerning(float k) {
    kerning_ = std::isfinite(k) ? k : 0;
    measure();
}

void Label::measure() {
    // Counts bytes, so a character of several UTF-8 bytes widens the label several times.
    const float n = static_cast<float>(text_.size());
    const float gaps = n > 1 ? (n - 1) * kerning_ : 0;
    if (kind_ == Kind::char_map) {
        // "120" in 16 x 24 glyphs with kerning -2 is 3 * 16 - 2 * 2 = 44 wide and 24 high.
        // Strongly negative kerning stops at zero width.
        set_content_size({std::max(0.0f, n * static_cast<float>(glyph_w_) + gaps), static_cast<float>(glyph_h_)});
    } else {
        set_content_size({std::max(0.0f, n * font_size_ / 2 + gaps), font_size_});
    }
}

}  // namespace plat
