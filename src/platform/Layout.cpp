/*
 * Turns layout JSON into node trees in two stages. parse() runs the text through JsonValue and
 * then Reader, which checks types, ranges and limits and fills a Description without making a
 * node. build() walks that Description recursively, making each node by its kind and then applying
 * the shared properties. load() and load_timeline() both go through parsed(), which keeps one
 * Description per asset name until the asset root changes or clear_parsed() runs, so repeated
 * loads skip reading and parsing but still return fresh objects.
 */
#include "platform/Layout.h"

#include <cmath>
#include <limits>
#include <map>
#include <unordered_map>

#include "platform/Assets.h"
#include "platform/Button.h"
#include "platform/CheckBox.h"
#include "platform/Files.h"
#include "platform/ImageView.h"
#include "platform/JsonValue.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"

namespace plat::layout {

namespace {

// Serves both directions: Reader looks names up here and kind_name() scans for the kind. The
// transparent comparator std::less<> allows lookups without building a std::string key.
const std::map<std::string, Kind, std::less<>>& kinds() {
    static const std::map<std::string, Kind, std::less<>> table = {
        {"node", Kind::node},           {"panel", Kind::panel},
        {"sprite", Kind::sprite},       {"button", Kind::button},
        {"check_box", Kind::check_box}, {"text", Kind::text},
        {"loading_bar", Kind::loading_bar}, {"scroll_view", Kind::scroll_view},
        {"image_view", Kind::image_view}, {"particle", Kind::particle},
    };
    return table;
}

// Reads one description; the first problem wins.
class Reader {
public:
    // Keeps references only, so the file name and the error must outlive the reader. One reader
    // serves one description, since count_ is never reset.
    Reader(const std::string& file, Error& error) : file_(file), error_(error) {}

    // Always returns false, so a check can report and leave in one statement. Callers return at
    // once on false, which is why a later problem cannot overwrite the first.
    bool fail(int line, const std::string& key, const std::string& message) {
        error_.file = file_;
        error_.line = line;
        error_.key = key;
        error_.message = message;
        return false;
    }

    // Both bounds are inclusive. The test is written as a negated "inside" so that a NaN, for
    // which each comparison is false, is refused too.
    bool number(const JsonValue::Member& m, double lo, double hi, double& out) {
        if (!m.value.is_number()) return fail(m.line, m.key, "expected a number");
        if (!(m.value.number >= lo && m.value.number <= hi)) {
            return fail(m.line, m.key, "out of range (" + trim(lo) + " to " + trim(hi) + ")");
        }
        out = m.value.number;
        return true;
    }
    // Refuses 2.5 but takes 2.0. Callers pass bounds that fit an int, so the cast cannot overflow.
    bool whole(const JsonValue::Member& m, double lo, double hi, int& out) {
        double d = 0;
        if (!number(m, lo, hi, d)) return false;
        if (std::floor(d) != d) return fail(m.line, m.key, "expected a whole number");
        out = static_cast<int>(d);
        return true;
    }
    // One range covers both numbers, and a and b are written only after both have passed, so a bad
    // second number leaves the outputs untouched.
    bool pair(const JsonValue::Member& m, double lo, double hi, float& a, float& b) {
        const JsonValue& v = m.value;
        if (!v.is_array() || v.items.size() != 2 || !v.items[0].is_number() || !v.items[1].is_number()) {
            return fail(m.line, m.key, "expected a list of two numbers");
        }
        for (const auto& i : v.items) {
            if (!(i.number >= lo && i.number <= hi)) return fail(m.line, m.key, "out of range (" + trim(lo) + " to " + trim(hi) + ")");
        }
        a = static_cast<float>(v.items[0].number);
        b = static_cast<float>(v.items[1].number);
        return true;
    }
    bool flag(const JsonValue::Member& m, bool& out) {
        if (!m.value.is_bool()) return fail(m.line, m.key, "expected true or false");
        out = m.value.boolean;
        return true;
    }
    // The limit counts bytes, not characters, so a name of 128 two-byte UTF-8 characters is 256
    // bytes and is refused.
    bool text(const JsonValue::Member& m, std::size_t max, std::string& out) {
        if (!m.value.is_string()) return fail(m.line, m.key, "expected a text");
        if (m.value.text.size() > max) return fail(m.line, m.key, "longer than " + std::to_string(max) + " bytes");
        out = m.value.text;
        return true;
    }

    // Appends nodes in file order, which build() later keeps among siblings of equal z. A failure
    // can leave earlier nodes in the list; parse() empties the whole description in that case.
    bool children(const JsonValue::Member& m, int depth, std::vector<NodeDesc>& out) {
        if (!m.value.is_array()) return fail(m.line, m.key, "expected a list of nodes");
        for (const auto& item : m.value.items) {
            NodeDesc d;
            if (!node(item, depth + 1, d)) return false;
            out.push_back(std::move(d));
        }
        return true;
    }

    // Checks the limits before descending, so hostile or accidental nesting ends the recursion
    // early. The root passes depth 0 and children() adds one, so top-level nodes have depth 1,
    // depth 64 is accepted and 65 refused.
    bool node(const JsonValue& v, int depth, NodeDesc& d) {
        d.line = v.line;
        if (!v.is_object()) return fail(v.line, "children", "expected a node object");
        if (depth > Limits::max_nesting) return fail(v.line, "children", "nested deeper than 64 nodes");
        // The count runs over the whole description, not per parent: node 10000 passes and node
        // 10001 fails.
        if (++count_ > Limits::max_nodes) return fail(v.line, "children", "more than 10000 nodes");
        // The kind is settled before any other member is read, so it may stand anywhere in the
        // object, and a missing or unknown kind is reported ahead of other mistakes.
        const JsonValue* kind = v.find("kind");
        if (!kind) return fail(v.line, "kind", "missing");
        if (!kind->is_string()) return fail(kind->line, "kind", "expected a text");
        auto k = kinds().find(kind->text);
        // Only the first 40 bytes of an unknown kind are quoted, which keeps the message short.
        if (k == kinds().end()) return fail(kind->line, "kind", "unknown kind \"" + kind->text.substr(0, 40) + "\"");
        d.kind = k->second;
        for (const auto& m : v.members) {
            if (!member(m, depth, d)) return false;
        }
        return true;
    }

    // Accepts the same keys for every kind: "checked" on a sprite is validated and stored, then
    // simply not used by make_kind(). In the "&& (field = value, true)" form the assignment runs
    // only when the check succeeded, so an optional field stays unset on failure.
    bool member(const JsonValue::Member& m, int depth, NodeDesc& d) {
        const std::string& key = m.key;
        float a = 0, b = 0;
        double x = 0;
        if (key == "kind") return true;
        if (key == "name") return text(m, Limits::max_name, d.name);
        if (key == "position") return pair(m, -1e6, 1e6, a, b) && (d.position = Pt{a, b}, true);
        if (key == "anchor") return pair(m, -1000, 1000, a, b) && (d.anchor = Pt{a, b}, true);
        if (key == "size") return pair(m, 0, 1e6, a, b) && (d.size = Extent{a, b}, true);
        if (key == "inner_size") return pair(m, 0, 1e6, a, b) && (d.inner_size = Extent{a, b}, true);
        // A single number scales both axes alike: 2 gives the same result as [2, 2]. Negative
        // factors are allowed.
        if (key == "scale") {
            if (m.value.is_number()) {
                if (!number(m, -1000, 1000, x)) return false;
                d.scale = Pt{static_cast<float>(x), static_cast<float>(x)};
                return true;
            }
            return pair(m, -1000, 1000, a, b) && (d.scale = Pt{a, b}, true);
        }
        if (key == "rotation") return number(m, -1e6, 1e6, x) && (d.rotation = static_cast<float>(x), true);
        if (key == "opacity") return whole(m, 0, 255, d.opacity);
        if (key == "z") {
            return whole(m, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), d.z);
        }
        if (key == "visible") return flag(m, d.visible);
        if (key == "enabled") return flag(m, d.enabled);
        if (key == "checked") return flag(m, d.checked);
        // Kept apart from a plain flag because "not given" matters: build_node() then leaves the
        // widget's own touch setting alone.
        if (key == "touch") {
            bool t = false;
            return flag(m, t) && (d.touch = t, true);
        }
        if (key == "picture") return text(m, Limits::max_file_name, d.picture);
        if (key == "frame") return text(m, Limits::max_file_name, d.frame);
        if (key == "particle") return text(m, Limits::max_file_name, d.particle);
        if (key == "font") return text(m, Limits::max_file_name, d.font);
        if (key == "text") return text(m, Limits::max_text, d.text);
        if (key == "font_size") return number(m, 0, 1000, x) && (d.font_size = static_cast<float>(x), true);
        if (key == "percent") return number(m, 0, 100, x) && (d.percent = static_cast<float>(x), true);
        if (key == "children") return children(m, depth, d.children);
        return fail(m.line, key, "unknown key");
    }

    // Either key may be left out, in which case Description's defaults of frame 0 and 60 fps
    // remain. The lower bound of 1 keeps a zero rate from reaching Timeline.
    bool timeline(const JsonValue::Member& m, Description& out) {
        if (!m.value.is_object()) return fail(m.line, m.key, "expected an object");
        for (const auto& t : m.value.members) {
            if (t.key == "last_frame") {
                if (!whole(t, 0, 100000, out.last_frame)) return false;
            } else if (t.key == "fps") {
                if (!whole(t, 1, 240, out.fps)) return false;
            } else {
                return fail(t.line, t.key, "unknown key");
            }
        }
        return true;
    }

    // Unlike a node, the root has no kind and refuses node keys such as "position" as unknown.
    bool root(const JsonValue& v, Description& out) {
        if (!v.is_object()) return fail(v.line, "", "expected a layout object");
        float a = 0, b = 0;
        for (const auto& m : v.members) {
            bool ok = true;
            if (m.key == "name") {
                ok = text(m, Limits::max_name, out.name);
            } else if (m.key == "size") {
                ok = pair(m, 0, 1e6, a, b) && (out.size = Extent{a, b}, true);
            } else if (m.key == "children") {
                ok = children(m, 0, out.children);
            } else if (m.key == "timeline") {
                ok = timeline(m, out);
            } else {
                ok = fail(m.line, m.key, "unknown key");
            }
            if (!ok) return false;
        }
        // Includes nested nodes at all depths but not the root itself.
        out.node_count = count_;
        return true;
    }

private:
    // Shortens a bound for messages. std::to_string(1e6) gives "1000000.000000"; the zeros go
    // first, then the point, leaving "1000000". The point stops the loop, so zeros of the whole
    // part survive.
    static std::string trim(double d) {
        std::string s = std::to_string(d);
        while (!s.empty() && s.back() == '0') s.pop_back();
        if (!s.empty() && s.back() == '.') s.pop_back();
        return s;
    }

    const std::string& file_;
    Error& error_;
    std::size_t count_ = 0;
};

// Used when a description gives no anchor: containers hang from their corner, everything else from
// its centre.
Pt default_anchor(Kind k) {
    switch (k) {
        case Kind::node:
        case Kind::panel:
        case Kind::scroll_view: return {0, 0};
        default: return {0.5f, 0.5f};
    }
}

// Makes the node and sets only what is special to its kind; build_node() adds the properties
// shared by all kinds.
Node* make_kind(const NodeDesc& d) {
    switch (d.kind) {
        case Kind::node: return make<Node>();
        case Kind::panel: {
            TouchPanel* p = TouchPanel::create();
            p->set_picture(d.picture);
            return p;
        }
        case Kind::sprite:
            // A frame name wins over a picture when both are given; the image view below follows
            // the same order.
            if (!d.frame.empty()) return Sprite::create_with_frame_name(d.frame);
            if (!d.picture.empty()) return Sprite::create(d.picture);
            return Sprite::create();
        case Kind::button: {
            Button* b = Button::create(d.picture);
            b->set_title(d.text);
            return b;
        }
        case Kind::check_box: {
            CheckBox* c = CheckBox::create();
            c->set_checked(d.checked);
            return c;
        }
        case Kind::text: {
            // The font's ending picks the label type: "a.fnt" is a bitmap font, while "a.FNT" or
            // an empty name goes to the TTF branch. There a missing or zero size becomes 20.
            const bool bitmap = d.font.size() > 4 && d.font.compare(d.font.size() - 4, 4, ".fnt") == 0;
            if (bitmap) return Label::create_with_bmfont(d.font, d.text);
            return Label::create_with_ttf(d.text, d.font, d.font_size > 0 ? d.font_size : 20);
        }
        case Kind::loading_bar: {
            LoadingBar* l = LoadingBar::create(d.picture);
            // Without a percent the bar keeps its initial 100.
            if (d.percent) l->set_percent(*d.percent);
            return l;
        }
        case Kind::scroll_view: return ScrollView::create();
        case Kind::image_view: {
            ImageView* v = ImageView::create();
            if (!d.frame.empty()) {
                v->load_picture(d.frame, true);
            } else if (!d.picture.empty()) {
                v->load_picture(d.picture);
            }
            return v;
        }
        case Kind::particle: return ParticleSystem::create(d.particle);
    }
    return make<Node>();
}

// Builds a node and its subtree. The properties come after make_kind(), so an explicit size
// replaces one the factory took from a picture.
Node* build_node(const NodeDesc& d) {
    Node* n = make_kind(d);
    n->set_name(d.name);
    // The anchor is set for every node, given or not, so the defaults of this format override
    // those of the node classes.
    n->set_anchor_point(d.anchor.value_or(default_anchor(d.kind)));
    if (d.size) n->set_content_size(*d.size);
    if (d.position) n->set_position(*d.position);
    if (d.scale) n->set_scale(d.scale->x, d.scale->y);
    n->set_rotation(d.rotation);
    n->set_opacity(d.opacity);
    n->set_visible(d.visible);
    if (auto* w = n->as<Widget>()) {
        w->set_enabled(d.enabled);
        if (d.touch) w->set_touch_enabled(*d.touch);
    }
    Node* holder = n;
    // Children of a scroll view belong in its inner node, so that is where the loop below adds
    // them.
    if (auto* s = n->as<ScrollView>()) {
        if (d.inner_size) s->set_inner_size(*d.inner_size);
        holder = s->inner();
    }
    // add_child() places a node after siblings of equal z, so adding in file order makes later
    // entries end up on top.
    for (const auto& c : d.children) holder->add_child(build_node(c), c.z);
    return n;
}

// Parsed descriptions by asset name, for the asset root they were read under.
struct ParsedCache {
    std::string root;
    std::unordered_map<std::string, Description> by_name;
};

// Created at first use and shared by parsed() and clear_parsed().
ParsedCache& parsed_cache() {
    static ParsedCache cache;
    return cache;
}

// Reports a parse failure here, because parse() itself neither logs nor touches the list of bad
// assets.
bool read_description(const std::string& file, Description& out) {
    const std::string name = file + ".json";
    std::string text;
    if (!read_asset(name, text)) return false;
    Error error;
    if (!parse(text, name, out, error)) {
        report_bad_asset(name, error.line, error.key, error.message);
        return false;
    }
    return true;
}

}  // namespace

// The key part is dropped when no key applies, as for a root that is not an object: "a.json:1:
// expected a layout object".
std::string Error::text() const {
    std::string s = file + ":" + std::to_string(line) + ": ";
    if (!key.empty()) s += "\"" + key + "\": ";
    return s + message;
}

// The returned pointer refers to a key of the static table, so callers may keep it.
const char* kind_name(Kind kind) {
    for (const auto& [name, k] : kinds()) {
        if (k == kind) return name.c_str();
    }
    return "?";
}

// Both outputs are reset first, so results of an earlier call never leak through, and on failure
// the description is empty rather than half filled.
bool parse(std::string_view text, const std::string& file, Description& out, Error& error) {
    out = Description{};
    error = Error{};
    JsonValue root;
    JsonValue::Error json_error;
    JsonValue::Limits limits;
    limits.max_bytes = Limits::max_bytes;
    // Each node level costs two JSON levels, its object and the list around it. With the root
    // object as level 1, a node at depth 64 is level 129 and one at depth 65 is level 131, still
    // within 132, so Reader gets to report the excess nesting itself.
    limits.max_depth = 2 * Limits::max_nesting + 4;
    if (!JsonValue::parse(text, root, json_error, limits)) {
        error = {file, json_error.line, json_error.key, json_error.message};
        return false;
    }
    Reader reader(file, error);
    if (!reader.root(root, out)) {
        out = Description{};
        return false;
    }
    return true;
}

// The root is always a plain node carrying the description's name and size; the description is
// only read and can be built from again.
Node* build(const Description& d) {
    Node* root = make<Node>();
    root->set_name(d.name);
    root->set_content_size(d.size);
    for (const auto& c : d.children) root->add_child(build_node(c), c.z);
    return root;
}

// The returned pointer stays valid while other layouts are added, since unordered_map does not
// move its elements on insertion. It dangles after clear_parsed() or after a call that finds a
// changed asset root, so use it at once and don't store it.
const Description* parsed(const std::string& file) {
    ParsedCache& cache = parsed_cache();
    // The same name can mean another file under another root, so a changed root empties the cache
    // before the lookup.
    if (cache.root != Files::instance().asset_root()) {
        cache.by_name.clear();
        cache.root = Files::instance().asset_root();
    }
    if (auto it = cache.by_name.find(file); it != cache.by_name.end()) return &it->second;
    Description d;
    // A failure returns before anything is stored, which is what makes the next call try again.
    if (!read_description(file, d)) return nullptr;
    return &cache.by_name.emplace(file, std::move(d)).first->second;
}

void clear_parsed() { parsed_cache().by_name.clear(); }

Node* load(const std::string& file) {
    const Description* d = parsed(file);
    if (d == nullptr) {
        log("layout", "\"" + file + "\": empty layout in its place");
        Node* empty = make<Node>();
        return empty;
    }
    return build(*d);
}

// A failed description gives a timeline of zero frames at the default 60 fps, so callers need no
// null check.
Timeline* load_timeline(const std::string& file) {
    const Description* d = parsed(file);
    auto* t = d != nullptr ? new Timeline(d->last_frame, d->fps) : new Timeline(0, Description{}.fps);
    // Hands the reference from new to the release pool; a caller that wants to keep the timeline
    // must retain it.
    t->drop_later();
    return t;
}

}  // namespace plat::layout
