/*
 * Builds and changes parts of the node tree: it loads animated layouts, places sprites and menu
 * items, finds nodes by name and switches buttons. The creating methods share one path: refuse a
 * null parent, load, set scale and position, add to the parent, and return the new node, or null
 * when refused. Layouts go through one helper that also starts their timeline. The methods that
 * work on a whole tree call themselves for the children and accept a null root.
 */
#include "core/PUI.h"

#include <cmath>
#include <functional>

#include "core/PFJava.h"
#include "platform/Actions.h"
#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/Director.h"
#include "platform/Handle.h"
#include "platform/ImageView.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "platform/TextureCache.h"
#include "platform/Timeline.h"

using plat::Handle;
using plat::Node;

namespace {
// Returns true when the caller has to stop. `what` is the calling method's name, which makes the
// log line traceable.
bool refuse_null(const void* p, const char* what) {
    if (p) return false;
    plat::log("pui", std::string(what) + ": null node, nothing done");
    return true;
}

void switch_buttons(Node* n, bool on) {
    if (!n) return;
    // A button or menu ends the descent, so nodes below it are not switched themselves.
    if (auto* b = n->as<plat::Button>()) {
        b->set_enabled(on);
        return;
    }
    if (auto* m = n->as<plat::Menu>()) {
        m->set_enabled(on);
        return;
    }
    // Works on a copy of the child list, held through handles, so a change to the children during
    // the calls can't upset the loop.
    for (auto& child : std::vector<Handle<Node>>(n->children().begin(), n->children().end())) {
        switch_buttons(child.get(), on);
    }
}

// What happens at the last frame: the layout stays, is removed from its parent, or plays again
// from the start.
enum class Play { once_keep, once_remove, loop };

// Loads a layout with its timeline, places it, adds it and plays frames 0..end.
// `place` gives the root's position from its content size.
Node* movie(Node* parent, const std::string& file, const std::function<plat::Pt(plat::Extent)>& place, int z,
            float scale, Play play, int end) {
    Node* root = plat::layout::load(file);
    plat::Timeline* timeline = plat::layout::load_timeline(file);
    root->set_scale(scale);
    // The content size is passed without the scale, so a `place` that depends on the size has to
    // multiply by the scale itself.
    root->set_position(place(root->content_size()));
    parent->add_child(root, z);
    root->run_action(timeline);
    // A negative end means the whole timeline. With 60 as the last frame, -1 plays 0 to 60, 30
    // plays 0 to 30, and 90 is logged and cut to 60.
    int to = end < 0 ? timeline->last_frame() : end;
    if (to > timeline->last_frame()) {
        plat::log("pui", "\"" + file + "\": end frame " + std::to_string(end) + " past the last frame " +
                             std::to_string(timeline->last_frame()) + ", played to the last");
        to = timeline->last_frame();
    }
    // Set before play so that the callback is in place when the last frame comes. It removes the
    // root itself, so a pointer to it kept by the caller should not be used after that.
    if (play == Play::once_remove) {
        timeline->on_last_frame = [root] { root->remove_from_parent(true); };
    }
    timeline->play(0, to, play == Play::loop);
    return root;
}

// By position with a size: a side of 0 or less (or a picture side of 0) keeps scale 1.
float side_scale(float want, float have) { return want > 0 && have > 0 ? want / have : 1.0f; }
// By rectangle: the rectangle's side over the picture's; a picture side of 0 keeps scale 1.
float cover_scale(float want, float have) { return have > 0 ? want / have : 1.0f; }

plat::Sprite* place_sprite(Node* parent, plat::Sprite* s, int z) {
    parent->add_child(s, z);
    return s;
}
}  // namespace

// Looks at the node itself first, then goes through each child's whole subtree in order. With
// duplicate names the first one on that path is returned, even if another lies closer to the root.
Node* PUI::of_find_by_name(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->name() == name) return root;
    for (Node* child : root->children()) {
        if (Node* found = of_find_by_name(child, name)) return found;
    }
    return nullptr;
}

void PUI::of_set_buttons_disabled(Node* root) { switch_buttons(root, false); }
void PUI::of_set_buttons_enabled(Node* root) { switch_buttons(root, true); }

// Hides the particle systems below the root; a root that is one itself is not changed.
void PUI::of_remove_particles(Node* root) {
    if (!root) return;
    for (auto& child : std::vector<Handle<Node>>(root->children().begin(), root->children().end())) {
        if (auto* p = child->as<plat::ParticleSystem>()) {
            // Lowers the count to 3 at most; a smaller count is left alone. The nodes below a
            // particle system are not visited.
            if (p->total_particles() > 3) p->set_total_particles(3);
            p->set_visible(false);
        } else {
            of_remove_particles(child.get());
        }
    }
}

void PUI::of_translate_by_language(Node* root, const std::string& language) {
    if (!root) return;
    of_translate_by_language_button(root, language);
    of_translate_by_language_sprite(root, language);
    of_translate_by_language_imageview(root, language);
    for (Node* child : root->children()) of_translate_by_language(child, language);
}

bool PUI::of_translate_by_language_button(Node* node, const std::string&) {
    return node && node->as<plat::Button>() != nullptr;
}
bool PUI::of_translate_by_language_sprite(Node* node, const std::string&) {
    return node && node->as<plat::Sprite>() != nullptr;
}
bool PUI::of_translate_by_language_imageview(Node* node, const std::string&) {
    return node && node->as<plat::ImageView>() != nullptr;
}
void PUI::of_set_ui_button_effect(Node*, const std::string&) {}

Node* PUI::of_create_dialog(Node* parent, const std::string& file, int z, float scale, int end) {
    if (refuse_null(parent, "of_create_dialog")) return nullptr;
    // Centre the scaled layout: the root's anchor is its lower-left corner.
    const plat::Extent v = plat::Director::instance().visible_size();
    auto centre = [&](plat::Extent c) {
        // Half of what the scaled layout leaves free: a layout 400 wide at scale 1.5 in a view
        // 1000 wide starts at (1000 - 600) / 2 = 200. A layout larger than the view gets a
        // negative position and sticks out equally on both sides.
        return plat::Pt{(v.width - c.width * scale) / 2, (v.height - c.height * scale) / 2};
    };
    return movie(parent, file, centre, z, scale, Play::once_keep, end);
}

Node* PUI::of_create_topdialog(Node* parent, const std::string& file, int z, float scale, int end) {
    if (refuse_null(parent, "of_create_topdialog")) return nullptr;
    const plat::Extent v = plat::Director::instance().visible_size();
    // Centred across; the lower edge sits one scaled height below the top of the view, so the
    // upper edges meet.
    auto top = [&](plat::Extent c) { return plat::Pt{(v.width - c.width * scale) / 2, v.height - c.height * scale}; };
    return movie(parent, file, top, z, scale, Play::once_keep, end);
}

// Plays once to the last frame and leaves the layout in the tree, so the caller decides when it
// goes.
Node* PUI::of_create_movie_by_csb_retain(Node* parent, const std::string& file, float x, float y, int z, float scale) {
    if (refuse_null(parent, "of_create_movie_by_csb_retain")) return nullptr;
    return movie(parent, file, [x, y](plat::Extent) { return plat::Pt{x, y}; }, z, scale, Play::once_keep, -1);
}

// The returned node leaves its parent at the last frame; use the pointer only until then.
Node* PUI::of_create_movie_by_csb_once(Node* parent, const std::string& file, float x, float y, int z, float scale) {
    if (refuse_null(parent, "of_create_movie_by_csb_once")) return nullptr;
    return movie(parent, file, [x, y](plat::Extent) { return plat::Pt{x, y}; }, z, scale, Play::once_remove, -1);
}

// Repeats until something else removes the node or stops its timeline.
Node* PUI::of_create_movie_by_csb_repeatforever(Node* parent, const std::string& file, float x, float y, int z,
                                                float scale) {
    if (refuse_null(parent, "of_create_movie_by_csb_repeatforever")) return nullptr;
    return movie(parent, file, [x, y](plat::Extent) { return plat::Pt{x, y}; }, z, scale, Play::loop, -1);
}

// Stretches the picture to fill the rectangle. Width and height are scaled separately, so the
// proportions change when the shapes differ.
plat::Sprite* PUI::of_create_sprite_by_rect(Node* parent, plat::Box rect, const std::string& file, int z) {
    if (refuse_null(parent, "of_create_sprite_by_rect")) return nullptr;
    plat::Sprite* s = plat::Sprite::create(file);
    const plat::Extent pic = s->texture()->size();
    s->set_position(rect.centre());
    s->set_scale(cover_scale(rect.size.width, pic.width), cover_scale(rect.size.height, pic.height));
    return place_sprite(parent, s, z);
}

plat::Sprite* PUI::of_create_sprite_by_rect_frame(Node* parent, plat::Box rect, const std::string& frame, int z) {
    if (refuse_null(parent, "of_create_sprite_by_rect_frame")) return nullptr;
    plat::Sprite* s = plat::Sprite::create_with_frame_name(frame);
    // Takes the sprite's own size, not the texture's: a frame is usually a part of a larger sheet,
    // and the sheet's size would give too small a scale.
    const plat::Extent c = s->content_size();
    s->set_position(rect.centre());
    s->set_scale(cover_scale(rect.size.width, c.width), cover_scale(rect.size.height, c.height));
    return place_sprite(parent, s, z);
}

// The width and height are the wanted size on screen before any scale of the parent. Each is
// handled by itself: with width 0 and height 80, a picture of 40 x 40 keeps its width and gets
// twice its height.
plat::Sprite* PUI::of_create_sprite_by_position(Node* parent, float x, float y, float width, float height,
                                                const std::string& file, int z) {
    if (refuse_null(parent, "of_create_sprite_by_position")) return nullptr;
    plat::Sprite* s = plat::Sprite::create(file);
    const plat::Extent c = s->content_size();
    s->set_scale(side_scale(width, c.width), side_scale(height, c.height));
    s->set_position(x, y);
    return place_sprite(parent, s, z);
}

plat::Sprite* PUI::of_create_sprite_by_position_frame(Node* parent, float x, float y, float width, float height,
                                                      const std::string& frame, int z) {
    if (refuse_null(parent, "of_create_sprite_by_position_frame")) return nullptr;
    plat::Sprite* s = plat::Sprite::create_with_frame_name(frame);
    const plat::Extent c = s->content_size();
    s->set_scale(side_scale(width, c.width), side_scale(height, c.height));
    s->set_position(x, y);
    return place_sprite(parent, s, z);
}

// Without a wanted size the sprite's scale is not touched.
plat::Sprite* PUI::of_create_sprite_by_position(Node* parent, float x, float y, const std::string& file, int z) {
    if (refuse_null(parent, "of_create_sprite_by_position")) return nullptr;
    plat::Sprite* s = plat::Sprite::create(file);
    s->set_position(x, y);
    return place_sprite(parent, s, z);
}

plat::Sprite* PUI::of_create_sprite_by_position_frame(Node* parent, float x, float y, const std::string& frame, int z) {
    if (refuse_null(parent, "of_create_sprite_by_position_frame")) return nullptr;
    plat::Sprite* s = plat::Sprite::create_with_frame_name(frame);
    s->set_position(x, y);
    return place_sprite(parent, s, z);
}

plat::MenuItem* PUI::of_set_menuitemimage(Node* menu, float x, float y, float width, float height, int z,
                                          plat::MenuItem* item) {
    // A null item is passed back without a log line, so the result of a failed creation can be
    // handed in directly. This is tested before the menu, so with both null nothing is logged.
    if (!item) return nullptr;
    // When the menu is null the item is neither placed nor added, and the null result does not
    // tell the caller that the item still exists.
    if (refuse_null(menu, "of_set_menuitemimage")) return nullptr;
    const plat::Extent c = item->content_size();
    item->set_position(x, y);
    item->set_scale(side_scale(width, c.width), side_scale(height, c.height));
    menu->add_child(item, z);
    return item;
}

plat::MenuItem* PUI::of_set_menuitemimage(Node* menu, float x, float y, int z, plat::MenuItem* item) {
    if (!item) return nullptr;
    if (refuse_null(menu, "of_set_menuitemimage")) return nullptr;
    item->set_position(x, y);
    menu->add_child(item, z);
    return item;
}

// The name is given without its extension, as ".plist" is added here.
void PUI::of_add_cache(const std::string& name) { plat::SpriteFrameCache::shared().load_sheet(name + ".plist"); }

plat::Texture* PUI::of_get_texture_decode(const std::string& file) {
    // The file name is the key in the cache, so a texture already there is returned without
    // reading the asset again.
    if (plat::Texture* t = plat::TextureCache::instance().find(file)) return t;
    std::string bytes;
    // Nothing is added to the cache on a failed read, so a later call tries again.
    if (!plat::read_asset(file, bytes)) return nullptr;
    return plat::TextureCache::instance().add_encoded(file, bytes);
}

// Multiplies sizes, speeds, gravity and positions by the same factor, so the effect keeps its
// shape at another size. Times and particle counts stay as they are. The settings are changed in
// place, so calls add up: a factor of 2 followed by 3 gives 6.
void PUI::of_scale_particle(plat::ParticleSystem* system, float f) {
    if (refuse_null(system, "of_scale_particle")) return;
    auto& s = system->settings();
    s.start_size *= f;
    s.start_size_var *= f;
    // An end size of exactly -1 is a special value, not a length. Multiplied by 2 it would be -2
    // and no longer be recognised.
    if (s.end_size != -1) s.end_size *= f;
    s.end_size_var *= f;
    s.speed *= f;
    s.speed_var *= f;
    s.gravity = {s.gravity.x * f, s.gravity.y * f};
    // The node's own position is scaled too, so the system moves towards or away from its parent's
    // origin.
    system->set_position(system->x() * f, system->y() * f);
    s.position_var = {s.position_var.x * f, s.position_var.y * f};
}

// Passes the node's place on screen on as a left and lower edge with a width and height in whole
// units.
void PUI::of_show_ad_ori(Node* node, Node*) {
    if (!node) return;
    const plat::Extent c = node->content_size();
    const plat::Pt lo = node->to_world({0, 0});
    // Taking both corners to world coordinates brings in the scale of the node and its ancestors,
    // which the content size alone lacks.
    const plat::Pt hi = node->to_world({c.width, c.height});
    // trunc cuts towards zero, so 10.9 becomes 10 and -0.5 becomes 0. The size comes from the
    // uncut corners: from 10.5 to 20.25 the edge is 10 and the width 9.
    PFJava::of_oriad_play(static_cast<std::int64_t>(std::trunc(lo.x)), static_cast<std::int64_t>(std::trunc(lo.y)),
                          static_cast<std::int64_t>(std::trunc(hi.x - lo.x)),
                          static_cast<std::int64_t>(std::trunc(hi.y - lo.y)));
}
