#pragma once

#include <string>

#include "platform/Box.h"
#include "platform/Node.h"

namespace plat {
class Label;
class MenuItem;
class ParticleSystem;
class Sprite;
class Texture;
}  // namespace plat

// Static helpers over the scene tree: finding widgets by name, loading layouts with their
// timelines as dialogs or movies, placed and scaled sprites, menu items, sprite sheets, button
// switches, particle calming and scaling, and the native ad's placement. A null parent, menu
// or node makes a helper do nothing and return null, with a log line.
class PUI {
public:
    // Depth first, pre-order, the root itself first; null when absent or for a null root.
    static plat::Node* of_find_by_name(plat::Node* root, const std::string& name);
    // Buttons and menus of the tree switched off or on; their own children are not visited.
    static void of_set_buttons_disabled(plat::Node* root);
    static void of_set_buttons_enabled(plat::Node* root);
    // Each particle system under the node (not the node itself): at most 3 particles, hidden.
    static void of_remove_particles(plat::Node* root);

    // Language hooks: texts stay as the layouts hold them.
    static void of_translate_by_language(plat::Node* root, const std::string& language);
    static bool of_translate_by_language_button(plat::Node* node, const std::string& language);
    static bool of_translate_by_language_sprite(plat::Node* node, const std::string& language);
    static bool of_translate_by_language_imageview(plat::Node* node, const std::string& language);
    static void of_set_ui_button_effect(plat::Node* button, const std::string& name);

    // A layout centred in the visible area (or hanging from its top), its timeline played once
    // from frame 0 to `end` (the whole timeline for end < 0). Returns the root.
    static plat::Node* of_create_dialog(plat::Node* parent, const std::string& file, int z, float scale, int end);
    static plat::Node* of_create_topdialog(plat::Node* parent, const std::string& file, int z, float scale, int end);
    // Layout movies at (x, y): played once and kept, played once and removed at the last
    // frame, or looped.
    static plat::Node* of_create_movie_by_csb_retain(plat::Node* parent, const std::string& file, float x, float y,
                                                     int z, float scale);
    static plat::Node* of_create_movie_by_csb_once(plat::Node* parent, const std::string& file, float x, float y,
                                                   int z, float scale);
    static plat::Node* of_create_movie_by_csb_repeatforever(plat::Node* parent, const std::string& file, float x,
                                                            float y, int z, float scale);

    // Sprites covering a rectangle, at a point scaled to a size (a side of 0 or less keeps scale
    // 1), or at a point.
    static plat::Sprite* of_create_sprite_by_rect(plat::Node* parent, plat::Box rect, const std::string& file, int z);
    static plat::Sprite* of_create_sprite_by_rect_frame(plat::Node* parent, plat::Box rect, const std::string& frame,
                                                        int z);
    static plat::Sprite* of_create_sprite_by_position(plat::Node* parent, float x, float y, float width, float height,
                                                      const std::string& file, int z);
    static plat::Sprite* of_create_sprite_by_position_frame(plat::Node* parent, float x, float y, float width,
                                                            float height, const std::string& frame, int z);
    static plat::Sprite* of_create_sprite_by_position(plat::Node* parent, float x, float y, const std::string& file,
                                                      int z);
    static plat::Sprite* of_create_sprite_by_position_frame(plat::Node* parent, float x, float y,
                                                            const std::string& frame, int z);

    // Places an item in a menu, scaled to width x height like a sprite by position.
    static plat::MenuItem* of_set_menuitemimage(plat::Node* menu, float x, float y, float width, float height, int z,
                                                plat::MenuItem* item);
    static plat::MenuItem* of_set_menuitemimage(plat::Node* menu, float x, float y, int z, plat::MenuItem* item);

    // Loads the sheet name + ".plist" into the sprite-frame cache.
    static void of_add_cache(const std::string& name);
    // Reads a picture file's bytes and adds them to the texture cache under its name (pictures
    // are stored plainly); the texture, or null.
    static plat::Texture* of_get_texture_decode(const std::string& file);

    // Multiplies the emitter's sizes, speeds, gravity, position and spread by f; an end size of
    // -1 (as the start size) stays -1.
    static void of_scale_particle(plat::ParticleSystem* system, float f);
    // The native ad over the node's world rectangle, through the Java side.
    static void of_show_ad_ori(plat::Node* node, plat::Node* other);

    // ---- Number labels (PUINumbers.cpp). Each factory adds its label to the parent at z and
    // returns it; a null parent or a digit picture that cannot be had adds nothing and gives
    // null, with a log line.

    // A character map: one picture of glyphs side by side, the first standing for `first`.
    struct CharMap {
        std::string picture;
        int glyph_width = 0;
        int glyph_height = 0;
        char first = '0';
        float kerning = 0;
    };
    // The character map of a font of create_number: "number/" + font + ".png"; an unknown
    // font is "number_text".
    static CharMap of_number_font(const std::string& font);
    // The character map of a kind of of_create_number; an unknown kind is "target_gaming".
    static CharMap of_number_kind(const std::string& kind);

    // The font's character map centred at (x, y), with extra kerning between glyphs.
    static plat::Label* create_number(const std::string& font, plat::Node* parent, float x, float y, int z,
                                      const std::string& text, float kerning);
    // The kind's character map centred at (x, y), scaled.
    static plat::Label* of_create_number(const std::string& kind, plat::Node* parent, float x, float y, float scale,
                                         int z, const std::string& text);
    // As above with empty text and scale 1.
    static plat::Label* of_create_number(const std::string& kind, plat::Node* parent, float x, float y, int z);
    // A text label of "fonts/font_normal.ttf" at the given size showing "0", centred at (x, y);
    // only the font "font_normal" exists: any other gives null. The fifth value is not used.
    static plat::Label* of_create_number(const std::string& font, plat::Node* parent, float x, float y, float unused,
                                         int size, int z);
    // Bitmap-font labels at (x, y), scaled, anchor left as made.
    static plat::Label* of_create_number_magic(plat::Node* parent, float x, float y, float scale, int z,
                                               const std::string& text);
    static plat::Label* of_create_number_level(plat::Node* parent, float x, float y, float scale, int z,
                                               const std::string& text);
    static plat::Label* of_create_number_target(plat::Node* parent, float x, float y, float scale, int z,
                                                const std::string& text);
    static plat::Label* of_create_number_level_little(plat::Node* parent, float x, float y, float scale, int z,
                                                      const std::string& text);
    // The timer-bomb counter: "number/number_pub.png", 30 x 42 glyphs from "0", kerning -1.
    static plat::Label* of_create_number_bomb_timer(plat::Node* parent, float x, float y, float scale, int z,
                                                    const std::string& text);
    // A character map of the table entry, or null (logged) when its picture cannot be had.
    static plat::Label* of_create_char_map(const CharMap& map, const std::string& text, const char* caller);
};
