#pragma once

#include <string>

#include "platform/Handle.h"
#include "platform/Node.h"
#include "platform/Texture.h"

namespace plat {

// Text on screen: a character map (glyphs cut from one digit picture), a bitmap font or a
// true-type font. Fonts are names only; the content size is the character map's exact size, or
// for fonts an estimate of half the line height per character. Anchor (0.5, 0.5).
class Label : public Node {
public:
    enum class Kind { char_map, bitmap_font, true_type };
    static constexpr float bitmap_line_height = 32;

    Label();

    // Glyphs of glyph_width x glyph_height from `picture`, the first standing for `first`.
    static Label* create_with_char_map(const std::string& text, const std::string& picture, int glyph_width,
                                       int glyph_height, char first);
    static Label* create_with_bmfont(const std::string& font, const std::string& text);
    static Label* create_with_ttf(const std::string& text, const std::string& font, float size);

    Kind kind() const { return kind_; }
    const std::string& text() const { return text_; }
    void set_text(const std::string& text);
    // The font file, or the character map's picture.
    const std::string& font() const { return font_; }
    float font_size() const { return font_size_; }
    int glyph_width() const { return glyph_w_; }
    int glyph_height() const { return glyph_h_; }
    char first_char() const { return first_; }
    Texture* texture() const { return texture_.get(); }
    // Extra space between characters (may be negative).
    float kerning() const { return kerning_; }
    void set_kerning(float k);

private:
    void measure();

    Kind kind_ = Kind::true_type;
    std::string text_;
    std::string font_;
    float font_size_ = 0;
    int glyph_w_ = 0;
    int glyph_h_ = 0;
    char first_ = '0';
    float kerning_ = 0;
    Handle<Texture> texture_;
};

}  // namespace plat
