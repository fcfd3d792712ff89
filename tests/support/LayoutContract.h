#pragma once

// What a layout test asks of a layout: nodes found by name, each of the kind its code uses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/PUI.h"
#include "platform/Button.h"
#include "platform/Handle.h"
#include "platform/Layout.h"
#include "platform/CheckBox.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/Node.h"
#include "platform/ParticleSystem.h"
#include "platform/ScrollView.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"

namespace layout_contract {

enum class Kind { node, button, check_box, label, bar, scroll, sprite, panel, particle, absent };

// Whether n is of that kind; `absent` asks for no node.
inline bool is(plat::Node* n, Kind kind) {
    if (kind == Kind::absent) return n == nullptr;
    if (n == nullptr) return false;
    switch (kind) {
        case Kind::node: return true;
        case Kind::button: return n->as<plat::Button>() != nullptr;
        case Kind::check_box: return n->as<plat::CheckBox>() != nullptr;
        case Kind::label: return n->as<plat::Label>() != nullptr;
        case Kind::bar: return n->as<plat::LoadingBar>() != nullptr;
        case Kind::scroll: return n->as<plat::ScrollView>() != nullptr;
        case Kind::sprite: return n->as<plat::Sprite>() != nullptr;
        case Kind::panel: return n->as<plat::TouchPanel>() != nullptr;
        case Kind::particle: return n->as<plat::ParticleSystem>() != nullptr;
        case Kind::absent: break;
    }
    return false;
}

// A node by name, looked up under the named node when `under` is given.
struct Want {
    std::string name;
    Kind kind;
    std::string under = "";
};

// The marks a booster slot "node_magic_" + booster holds, as the bottom bar draws them.
inline void want_booster_slot(std::vector<Want>& w, const std::string& slot) {
    w.push_back({slot, Kind::node});
    for (const char* mark : {"node_magic_normal", "node_magic_selected", "sp_selected"}) w.push_back({mark, Kind::node, slot});
    for (const char* mark : {"magic_gaming_icon", "sp_magic_add", "sp_magic_count_frame", "sp_lock", "sp_free"}) {
        w.push_back({mark, Kind::sprite, slot});
    }
    w.push_back({"label_magic_count", Kind::label, slot});
    w.push_back({"button_magic_for_touch", Kind::button, slot});
}

// Each wanted node of the layout's root, of its kind.
inline void expect_names(plat::Node* root, const std::string& file, const std::vector<Want>& wants) {
    for (const Want& want : wants) {
        plat::Node* under = want.under.empty() ? root : PUI::of_find_by_name(root, want.under);
        ASSERT_NE(under, nullptr) << file << ": " << want.under;
        EXPECT_TRUE(is(PUI::of_find_by_name(under, want.name), want.kind)) << file << ": " << want.name;
    }
}

// A layout file, the last frame its code plays (at least) and the nodes it must hold.
struct Contract {
    std::string file;
    int frame;
    std::vector<Want> names;
};

// The layout loads without a placeholder, its timeline reaches the frame and it holds the names;
// returns the loaded root (null when it did not load).
inline plat::Handle<plat::Node> expect_contract(const Contract& c) {
    EXPECT_NE(plat::layout::parsed(c.file), nullptr) << c.file;
    if (plat::layout::parsed(c.file) == nullptr) return {};
    plat::Handle<plat::Node> root{plat::layout::load(c.file)};
    plat::Handle<plat::Timeline> timeline{plat::layout::load_timeline(c.file)};
    EXPECT_GE(timeline->last_frame(), c.frame) << c.file;
    expect_names(root.get(), c.file, c.names);
    return root;
}

}  // namespace layout_contract
