/*
 * Shows the scrolling level map and starts levels from it. init puts closed leaves over the
 * screen, and half a second later of_init builds the map behind them in a fixed order: background,
 * scroll view and menus, then level positions, then the marker, whose placing scrolls the map and
 * has the nearby buttons built. Scrolling builds further buttons. A tap goes through on_button to
 * the pre-level dialog, whose answer comes back in doDialogAction and leads to the game scene.
 * buttons and button_y share the stage list's zero-based index, and a null button means not built
 * yet.
 */
#include "scenes/LayerStageMap.h"

#include <algorithm>
#include <cmath>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSelect.h"
#include "dialogs/DialogSevenDayGift.h"
#include "dialogs/DialogSound.h"
#include "level/LayerGame.h"
#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/KeyListener.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Menu.h"
#include "platform/MenuItem.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "platform/TouchPanel.h"
#include "scenes/Leaves.h"
#include "scenes/PanelCoinPub.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"
#include "state/SafeNumbers.h"

namespace {
constexpr double build_delay = 0.5;
constexpr double post_delay = 0.1;
constexpr double sale_delay = 1.0;
constexpr double game_delay = 1.1;
constexpr double video_poll = 0.1;
constexpr double leaves_remove_delay = 3.0;
// Three points on one leaves timeline: frames 0 to 35 close them, 40 is held while the map is
// built, and 45 to the end opens them.
constexpr int leaves_cover_frame = 40;
constexpr int leaves_open_frame = 45;
constexpr int leaves_close_frame = 35;
constexpr float lazy_margin = 50;
constexpr float band_base = 950;
constexpr int free_coins = 30;
constexpr const char* leaf_sound = "music/sound_ui_leaf_open.mp3";
// A level at (200, 300) has its resting marker at (198, 335); a walk starts and ends 55 above the
// level positions, here at (198, 355).
const plat::Pt marker_offset{-2, 35};
const plat::Pt walk_offset{-2, 55};

plat::Pt add(plat::Pt a, plat::Pt b) { return {a.x + b.x, a.y + b.y}; }

// The level button's item shows its normal picture while enabled and its disabled picture
// otherwise; the selected picture rides along, hidden.
void show_state(plat::MenuItem* item, bool enabled) {
    item->set_enabled(enabled);
    if (item->sprite() == nullptr) return;
    item->sprite()->set_visible(enabled);
    if (plat::Node* locked = item->child_named("disabled")) locked->set_visible(!enabled);
}

// Buttons are built on demand, so the slot passed in can be empty.
void set_button_state(plat::MenuItem* item, bool enabled) {
    if (item != nullptr) show_state(item, enabled);
}

void send_button_event(int item) {
    AnalyticsPayload().add(AnalyticsKey::ITEM, item).send(AnalyticsEvent::BUTTON);
}
}  // namespace

plat::Scene* LayerStageMap::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerStageMap* layer = plat::make<LayerStageMap>()) scene->add_child(layer, 0, "MapLayer");
    scene->set_name("LayerStageMap");
    return scene;
}

// Spreads the template over the given number of levels. The first stretch is used once; the rest
// of the template repeats, one band_height higher each time round. With 103 template points and a
// first stretch of, say, 13, the repeat is 90: index 103 gives k = 1 and template point 13, raised
// by one band. Too few points return an empty list, which of_init_buttons takes as a sign to leave
// the levels where they are.
std::vector<plat::Pt> LayerStageMap::of_positions(const std::vector<plat::Pt>& points, std::size_t stages) {
    std::vector<plat::Pt> out;
    if (points.size() < template_positions) return out;
    const std::size_t repeat = template_positions - first_stretch;
    out.reserve(stages);
    for (std::size_t i = 0; i < stages; ++i) {
        if (i < first_stretch) {
            out.push_back(points[i]);
            continue;
        }
        const std::size_t k = (i - first_stretch) / repeat;
        const plat::Pt p = points[first_stretch + (i - first_stretch) % repeat];
        out.push_back({p.x, p.y + band_height * static_cast<float>(k)});
    }
    return out;
}

LayerStageMap::ButtonFrames LayerStageMap::of_button_frames(std::int64_t stars, bool opened, bool boss) {
    // Clamped because the count goes into a file name, and the names run from star0 to star3.
    const std::int64_t s = std::clamp<std::int64_t>(stars, 0, 3);
    const std::string suffix = boss ? "_boss" : "";
    ButtonFrames frames;
    if (opened) {
        frames.normal = "m_button_star" + PF::tostring(s) + "_0" + suffix + ".png";
        frames.selected = "m_button_star" + PF::tostring(s) + "_1" + suffix + ".png";
    } else {
        frames.normal = frames.selected = "m_button_lock" + suffix + ".png";
    }
    // Without the boss suffix even on a boss level, so a locked boss looks like the other locked
    // levels.
    frames.disabled = "m_button_lock.png";
    return frames;
}

bool LayerStageMap::init() {
    if (!plat::Layer::init()) return false;
    // il_level counts from 1, the index from 0; -1 stands for no level and makes of_init_girl_move
    // stop at once.
    ii_marker_index = g != nullptr ? static_cast<std::int32_t>(g->il_level - 1) : -1;
    ib_marker_moving = false;
    if (g != nullptr) {
        ++g->ii_map_open_count;
        g->of_set_test_data();
    }
    plat::KeyListener* keys = plat::KeyListener::attach(this);
    keys->on_released = [this](int code) { onKey(code); };
    if (g != nullptr) g->str_tag.clear();

    // The rush panel closed over this map opens the pre-level dialog on it.
    DialogRushlv::map_seam.is_stage_map = [](plat::Node* map) { return map->as<LayerStageMap>() != nullptr; };
    // Both seam functions get the map as an argument and capture nothing, so they do not depend on
    // this layer staying alive.
    DialogRushlv::map_seam.open_select = [](plat::Node* map) {
        if (auto* stage_map = map->as<LayerStageMap>()) DialogSelect::make(stage_map, 998, stage_map);
    };

    const Leaves leaves = Leaves::make(this, "csb_leaves_loading", 2000);
    // The leaves stay at the covering frame until of_init finds them by name and opens them, so
    // the map is not seen half built.
    leaves.timeline->pause_at(leaves_cover_frame);

    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_sprite_by_position(this, visible.width / 2, visible.height / 2, visible.width, visible.height,
                                      back_picture, -1);
    DialogLayout::after(this, build_delay, [this] { of_init(); });

    if (g != nullptr) {
        g->of_track_function("n_event_longmap");
        if (g->track != nullptr) g->track->str_page = "longmap";
        g->play_music("music/music_menu.mp3");
    }
    PFJava::of_satcic_track_new_set_page("LayerLongMap");
    return true;
}

void LayerStageMap::of_init() {
    if (plat::Node* leaves = child_named("csb_leaves_loading")) {
        plat::Timeline* timeline = plat::layout::load_timeline(Leaves::file);
        // Has to precede the new actions: called after them, it would cancel both the opening and
        // the removal 3 s later.
        leaves->stop_all_actions();
        leaves->run_action(timeline);
        timeline->play(leaves_open_frame, timeline->last_frame(), false);
        leaves->run_action(plat::action::sequence({plat::action::delay(leaves_remove_delay), plat::action::remove_self()}));
        dialog_sound(leaf_sound);
    }
    const std::size_t stages = g != nullptr && g->stage != nullptr ? g->stage->stages.size() : 0;
    if (stages == 0) plat::log("map", "the level list is empty: no level buttons");
    // Both arrays get their full size first, because of_init_buttons writes button_y by index and
    // of_init_girl takes its range from buttons.
    buttons.assign(stages, nullptr);
    button_y.assign(stages, 0);
    of_init_background();
    of_init_buttons();
    of_init_girl();

    PanelCoinPub* bar = PanelCoinPub::make(this, 99, nullptr);
    if (bar != nullptr) bar->set_name("panel_coin");

    DialogLayout::after(this, post_delay, [this] { of_init_post(); });
    const DialogLayout layout(this, map_file);
    layout.bind("button_free_coin", [this] { on_video(); });
    if (plat::Node* holder = layout.find("node_free_coin")) {
        plat::Skeleton* icon = plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        icon->set_animation(0, "act_open", false);
        icon->add_animation(0, "act_normal", true, 0);
        icon->set_scale(0.55f);
        holder->add_child(icon);
    }
    on_update_freeicon_button();

    effect_repeat0 = PUI::of_find_by_name(this, "node_effect_repeat0");
    effect_repeat1 = PUI::of_find_by_name(this, "node_effect_repeat1");

    layout.bind("button_sevenday", [this] { on_show_sevenday_dialog(); });
    if (plat::Node* holder = layout.find("node_sevenday")) {
        plat::Skeleton* icon = plat::Skeleton::create("spine/weeklyicon.json", "spine/weeklyicon.atlas", 1);
        icon->add_animation(0, "animation2", true, 0);
        icon->set_scale(0.55f);
        holder->add_child(icon);
    }
    on_update_sevenday_button();
    // Read by of_init_post_dialog about 1.1 s from now; if it is set by then, the sale dialog
    // stays away.
    ib_sale_blocked = false;
}

void LayerStageMap::of_init_background() {
    map_node_ = plat::layout::load(map_file);
    map_node_->set_position(0, 0);
    map_node_->set_anchor_point({0, 0});
    const float s = g != nullptr ? g->scale : 1;
    map_node_->set_scale(s);
    add_child(map_node_, 1, "lay1");
    of_init_background_spine();
    const DialogLayout layout(map_node_, map_file);
    DialogLayout::play_timeline(layout.find("layer_background"), background_timeline_file, true);
    plat::Node* scroll = layout.find("scrollview_map");
    scroll_view = scroll != nullptr ? scroll->as<plat::ScrollView>() : nullptr;
    if (scroll_view != nullptr) {
        const plat::Extent visible = plat::Director::instance().visible_size();
        // The scroll view lies inside the scaled map node, so the screen height is divided by that
        // scale: 2400 at scale 2.25 gives about 1067. A scale of 0 falls back to the undivided
        // height.
        scroll_view->set_content_size({480, s != 0 ? visible.height / s : visible.height});
        scroll_view->on_event = [this](plat::ScrollView* sender, plat::ScrollView::Event event) { onScroll(sender, event); };
        scroll_view->set_scroll_bar_enabled(false);
    }
    plat::Node* holder = layout.find("node_level_buttons");
    if (holder == nullptr) holder = map_node_;
    menu_buttons = plat::Menu::create();
    menu_buttons->set_position(0, 0);
    holder->add_child(menu_buttons);
    menu_marker = plat::Menu::create();
    menu_marker->set_position(0, 0);
    holder->add_child(menu_marker, 1);
    node_marker = plat::make<plat::Node>();
    holder->add_child(node_marker, 1);
}

void LayerStageMap::of_init_background_spine() {
    plat::Node* background = PUI::of_find_by_name(map_node_, "node_background");
    if (background == nullptr || g == nullptr) return;
    const auto& skeletons = g->longmap_skeletons;
    const auto add_skeleton = [](plat::Node* under, plat::SkeletonData* data) {
        if (under == nullptr || data == nullptr) return;
        plat::Skeleton* skeleton = plat::Skeleton::create(data);
        skeleton->set_position(0, 0);
        skeleton->set_animation(0, "animation", true);
        under->add_child(skeleton, 0);
    };
    const auto& children = background->children();
    // The first child is left out here, and "background_0" gets entry 0 after the loop. The
    // skeleton data comes from LayerMenu::of_load_buf; if the list is shorter than nine, the
    // places without an entry stay bare.
    for (std::size_t c = 1; c < children.size(); ++c) {
        for (std::size_t j = 0; j <= 7; ++j) {
            if (j + 1 >= skeletons.size()) continue;
            add_skeleton(PUI::of_find_by_name(children[c], "sp_longmap" + PF::tostring(static_cast<int>(j))),
                         skeletons[j + 1]);
        }
    }
    if (!skeletons.empty()) add_skeleton(background->child_named("background_0"), skeletons[0]);
}

void LayerStageMap::of_init_buttons() {
    if (marker_item != nullptr) {
        marker_item->remove_from_parent();
        marker_item = nullptr;
    }
    // This layout is not added to the scene; its children's positions are read, and their child
    // order is the level order.
    plat::Node* position_template = plat::layout::load(position_file);
    std::vector<plat::Pt> points;
    if (plat::Node* holder = PUI::of_find_by_name(position_template, "node_level_buttons_position")) {
        for (const plat::Node* child : holder->children()) points.push_back(child->position());
    }
    if (g == nullptr || g->stage == nullptr) return;
    auto& stages = g->stage->stages;
    const std::vector<plat::Pt> positions = of_positions(points, stages.size());
    if (positions.empty()) {
        plat::log("map", std::string(position_file) + " has " + PF::tostring(static_cast<int>(points.size())) +
                             " positions, fewer than 103: levels keep their default place");
        return;
    }
    // The start value gives even a short map an inner height of at least 1400. With the highest
    // level at 5200, "sp_coming_soon" goes to 5300 and the inner height becomes 5600.
    float top = 1000;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        stages[i].pos = positions[i];
        button_y[i] = positions[i].y;
        top = std::max(top, positions[i].y);
    }
    if (plat::Node* soon = PUI::of_find_by_name(map_node_, "sp_coming_soon")) soon->set_y(top + 100);
    if (scroll_view != nullptr) scroll_view->set_inner_size({scroll_view->inner_size().width, top + 400});
}

plat::Label* LayerStageMap::of_create_number_level(plat::Node* node, float x, float y, float scale, int z,
                                                   const std::string& text) {
    plat::Label* label = plat::Label::create_with_bmfont(level_font, text);
    label->set_scale(scale);
    label->set_position(x, y);
    node->add_child(label, z);
    return label;
}

// Builds or rebuilds the button of one zero-based index. An index outside the stage list or the
// slot array is ignored, and an old button leaves the menu first, so a level does not end up with
// two.
void LayerStageMap::of_init_buttons_single(int index) {
    if (g == nullptr || g->stage == nullptr || index < 0) return;
    const auto i = static_cast<std::size_t>(index);
    if (i >= g->stage->stages.size() || i >= buttons.size()) return;
    if (buttons[i] != nullptr) {
        buttons[i]->remove_from_parent();
        buttons[i] = nullptr;
    }
    const CandyStagePoint& stage = g->stage->stages[i];
    // The commas on both sides keep level 5 from matching inside 15: ",5," is not found in ",15,".
    // The list itself therefore needs a comma at both ends.
    const bool boss = g->stage->str_boss.find("," + PF::tostring(index + 1) + ",") != std::string::npos;
    const ButtonFrames frames = of_button_frames(stage.il_stars, stage.ib_opened, boss);
    const std::string number = PF::tostring(index + 1);
    plat::Sprite* normal = plat::Sprite::create_with_frame_name(frames.normal);
    plat::Sprite* selected = plat::Sprite::create_with_frame_name(frames.selected);
    plat::Sprite* disabled = plat::Sprite::create_with_frame_name(frames.disabled);
    // The number goes on the normal and selected pictures; the lock picture stays without one.
    of_create_number_level(normal, 36, 44, 0.45f, 1, number);
    of_create_number_level(selected, 36, 44, 0.45f, 1, number);
    plat::MenuItem* item = plat::MenuItem::create_with_sprite(normal, [this, index](plat::MenuItem*) { on_button(index); });
    item->set_name("level_" + number);
    for (plat::Sprite* other : {selected, disabled}) {
        other->set_anchor_point({0, 0});
        other->set_position(0, 0);
        other->set_visible(false);
    }
    item->add_child(selected, 0, "selected");
    item->add_child(disabled, 0, "disabled");
    item->set_position(stage.pos);
    menu_buttons->add_child(item);
    buttons[i] = item;
    show_state(item, stage.ib_opened);
}

// Builds the missing buttons near the view and keeps the two effect bands around it. The inner
// position is negative once scrolled, so -y0 is the view's lower edge: with a height of 1000 and
// y0 = -3000, slots with a y between 2950 and 4050 are filled. Buttons already built are kept, so
// scrolling back does not build them again.
void LayerStageMap::of_init_button_current_page() {
    if (scroll_view == nullptr) return;
    const float v = scroll_view->content_size().height;
    const float y0 = scroll_view->inner_position().y;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i] == nullptr && button_y[i] > -y0 - lazy_margin && button_y[i] < v - y0 + lazy_margin) {
            of_init_buttons_single(static_cast<int>(i));
        }
    }
    if (effect_repeat0 == nullptr || effect_repeat1 == nullptr) return;
    const float b = -y0;
    const float t = v - y0;
    const auto covers = [b, t](const plat::Node* band) { return band->y() <= b && t <= band->y() + band_height; };
    if (!covers(effect_repeat0) && t > band_base && !covers(effect_repeat1)) {
        // trunc, not floor: a view starting less than one band height under 950 gives 0 instead of
        // -1, so the lower band stays at 950. With a band height of 1000 and b = 3000, k is 2 and
        // the bands go to 2950 and 3950.
        const float k = std::trunc((b - band_base) / band_height);
        const float n = band_base + band_height * k;
        // When the view straddles both bands, neither covers it alone; the threshold of 100 keeps
        // bands that are already in place from being set again.
        if (std::fabs(n - effect_repeat0->y()) > 100) {
            effect_repeat0->set_y(n);
            effect_repeat1->set_y(n + band_height);
        }
    }
}

void LayerStageMap::onScroll(plat::ScrollView*, plat::ScrollView::Event) { of_init_button_current_page(); }

void LayerStageMap::of_init_girl() {
    if (g == nullptr || g->stage == nullptr || buttons.empty()) {
        plat::log("map", "no levels: no marker");
        return;
    }
    const auto last = static_cast<std::int64_t>(buttons.size()) - 1;
    // The marker goes to the level after the last passed one, but no further than the last opened
    // one: opened 12 and passed 10 give 11. The clamp holds the result inside the button slots.
    const std::int64_t d64 =
        std::clamp<std::int64_t>(std::min(g->stage->of_get_opened_index_max(), g->stage->of_get_passed_index_max() + 1),
                                 0, last);
    const int d = static_cast<int>(d64);
    if (buttons[static_cast<std::size_t>(d)] == nullptr) of_init_buttons_single(d);
    if (d >= 1) of_init_buttons_single(d - 1);
    const plat::Pt p = g->stage->stages[static_cast<std::size_t>(d)].pos;
    const plat::Pt at = add(p, marker_offset);

    marker_item = plat::MenuItem::create_with_sprite(plat::Sprite::create_with_frame_name("batch_back_128.png"),
                                                     [this, d](plat::MenuItem*) { on_button(d); });
    marker_item->set_name("marker");
    marker_item->set_position(at);
    marker_item->set_scale(0.6f);
    menu_marker->add_child(marker_item, 6);

    marker_skeleton = plat::Skeleton::create("spine/cat/cat/cat.json", "spine/cat/cat/cat.atlas", 1);
    marker_skeleton->set_animation(0, "idle_map", true);
    marker_skeleton->set_position(at);
    marker_skeleton->set_scale(0.15f);
    marker_skeleton->set_anchor_point({0.5f, 0});
    node_marker->add_child(marker_skeleton, 6);
    marker_skeleton->run_action(plat::action::repeat_forever(
        plat::action::sequence({plat::action::move_by(1.5, {0, 10}), plat::action::move_by(1.5, {0, -10})})));

    if (scroll_view != nullptr) {
        const plat::Extent view = scroll_view->content_size();
        const plat::Extent inner = scroll_view->inner_size();
        // Centres the marker's level, held at the map's ends. With a view 1000 high and an inner
        // height of 5600, a level at y 3000 gives -2500; one at y 200 would give 300 and is held
        // at 0. The other limit is 1000 - 5600 = -4600.
        scroll_view->set_inner_position({std::max(std::min(view.width / 2 - p.x, 0.0f), view.width - inner.width),
                                         std::min(std::max(view.height / 2 - p.y, view.height - inner.height), 0.0f)});
    }
    // Has to follow the scrolling, since the inner position decides which buttons are built.
    of_init_button_current_page();

    if (d >= 1 && g->stage->ib_new_stage_opened) {
        // Taken back at once so that the walk plays a single time for a newly opened level.
        g->stage->ib_new_stage_opened = false;
        ib_marker_moving = true;
        // Shown locked until the marker arrives; of_init_girl_move switches it on.
        set_button_state(buttons[static_cast<std::size_t>(d)], false);
        const plat::Pt from = add(g->stage->stages[static_cast<std::size_t>(d - 1)].pos, walk_offset);
        marker_item->set_position(from);
        marker_skeleton->set_position(from);
        ii_marker_index = d;
        of_init_girl_move();
    }
}

void LayerStageMap::of_init_girl_move() {
    if (g == nullptr || g->stage == nullptr || ii_marker_index < 0 ||
        static_cast<std::size_t>(ii_marker_index) >= buttons.size()) {
        // Without this the flag would stay set and on_button would go on ignoring taps.
        ib_marker_moving = false;
        return;
    }
    const auto i = static_cast<std::size_t>(ii_marker_index);
    if (buttons[i] == nullptr) of_init_buttons_single(ii_marker_index);
    const plat::Pt target = add(g->stage->stages[i].pos, walk_offset);
    // Item and skeleton walk as two equal sequences of 1.6 s. Both switch the button on at
    // arrival, which changes nothing the second time; the `last` one alone reports the end, after
    // which taps count again. The size check runs on arrival, not when the walk is made.
    const auto walk = [this, target, i](bool last) {
        return plat::action::sequence({plat::action::move_to(1, target), plat::action::call([this, i] {
                                           if (i < buttons.size()) set_button_state(buttons[i], true);
                                       }),
                                       plat::action::delay(0.6), plat::action::call([this, last] {
                                           if (last) of_init_girl_move_end();
                                       })});
    };
    marker_item->run_action(walk(true));
    marker_skeleton->run_action(walk(false));
}

void LayerStageMap::of_init_girl_move_end() { ib_marker_moving = false; }

void LayerStageMap::on_button(int index) {
    if (ib_marker_moving || g == nullptr) return;
    // Switching the menus off and on drops the touch they are tracking.
    menu_buttons->set_enabled(false);
    menu_marker->set_enabled(false);
    menu_buttons->set_enabled(true);
    menu_marker->set_enabled(true);
    // The index counts from 0. The sound and the event below follow whether or not the level
    // started.
    if (g->of_start(index) == 1) {
        DialogSelect::make(this, 998, this);
    } else {
        plat::log("map", "level " + PF::tostring(index + 1) + " did not start: no pre-level dialog");
    }
    dialog_sound(click_sound);
    send_button_event(4);
}

void LayerStageMap::doDialogAction(DialogPub* from, DialogAction action) {
    switch (action) {
        case DialogAction::SELECT_PLAY: {
            if (from != nullptr) from->of_close_dialog();
            const Leaves leaves = Leaves::make(this, "csb_leaves_loading", 2000);
            leaves.timeline->play(0, leaves_close_frame, false);
            // The leaves are centred and scaled: the blocker spans the visible area in their space.
            const plat::Extent visible = plat::Director::instance().visible_size();
            const plat::Pt low = leaves.node->to_local({0, 0});
            const plat::Pt high = leaves.node->to_local({visible.width, visible.height});
            // Takes the touches during the 1.1 s until the game scene replaces the map.
            plat::TouchPanel* blocker = plat::TouchPanel::create();
            blocker->set_name("leaves_blocker");
            blocker->set_position(std::min(low.x, high.x), std::min(low.y, high.y));
            blocker->set_content_size({std::fabs(high.x - low.x), std::fabs(high.y - low.y)});
            blocker->set_touch_enabled(true);
            leaves.node->add_child(blocker);
            DialogLayout::after(this, game_delay, [this] { of_start_game_do(); });
            break;
        }
        case DialogAction::SELECT_CLOSE:
            if (from != nullptr) from->of_close_dialog();
            break;
        case DialogAction::COIN_SHOP_CLOSE:
            ib_sale_blocked = false;
            break;
        default:
            break;
    }
}

void LayerStageMap::of_start_game_do() {
    // Set before the game scene is made, so the tag is in place when that scene starts up; init
    // clears it when a map is made again.
    if (g != nullptr) g->str_tag = play_tag;
    plat::Director::instance().replace(LayerGame::createScene());
}

void LayerStageMap::onKey(int code) {
    // While a dialog is counted as open, the key is left alone here.
    if ((code == plat::key::back || code == plat::key::backspace) && g != nullptr && g->ii_dialog_count <= 0) {
        PFJava::of_static_call_pubfun_void("of_exit");
    }
}

void LayerStageMap::on_update_freeicon_button() {
    AnalyticsPayload::of_set_page(VideoPlacement::FREE_COINS);
    const bool ready = PFJava::of_vedio_can_play();
    if (plat::Node* button = PUI::of_find_by_name(this, "button_free_coin")) button->set_visible(ready);
    if (ready) {
        AnalyticsPayload::send_video_offer(VideoPlacement::FREE_COINS);
        if (g != nullptr) g->of_track_function("n_video_freeCoins_button");
    }
    dialog_sound(click_sound);
}

void LayerStageMap::on_video() {
    AnalyticsPayload::of_set_page(VideoPlacement::FREE_COINS);
    if (!PFJava::of_vedio_can_play()) return;
    AnalyticsPayload::send_video_start(VideoPlacement::FREE_COINS);
    if (g != nullptr) g->of_track_function("n_video_freeCoins");
    // The first look at the video state comes 0.1 s from here. If it is not PLAYING by then, the
    // polling ends with that look.
    DialogLayout::after(this, video_poll, [this] { on_video_waiting(); });
    PFJava::of_vedio_play();
}

void LayerStageMap::on_video_waiting() {
    if (g == nullptr || g->magic == nullptr) return;
    CandyMagic& magic = *g->magic;
    if (magic.il_video_state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, video_poll, [this] { on_video_waiting(); });
        return;
    }
    if (magic.il_video_state == VideoPlayState::SUCC) {
        // Sent before the coins are added, so the new balance has to be worked out here: 100 coins
        // report 130. Using sat_add in both places keeps the report equal to what is saved.
        AnalyticsPayload::economy()
            .change(AnalyticsChange::VIDEO_COINS)
            .add(AnalyticsKey::ITEM, 1)
            .add(AnalyticsKey::AMOUNT, free_coins)
            .add(AnalyticsKey::BALANCE, sat_add(magic.pub_money1, free_coins))
            .add(AnalyticsKey::OUT, 0)
            .send(AnalyticsEvent::COINS);
        magic.pub_money1 = sat_add(magic.pub_money1, free_coins);
        magic.of_save();
        if (plat::Node* bar = child_named("panel_coin")) {
            if (auto* panel = bar->as<PanelCoinPub>()) panel->of_show_add_coin_award(free_coins);
        }
    }
    // Back to IDLE whatever the outcome, so that one finished video is not paid twice.
    magic.il_video_state = VideoPlayState::IDLE;
    on_update_freeicon_button();
}

void LayerStageMap::on_update_sevenday_button() {
    const std::int64_t day = DialogSevenDayGift::of_get_seven_day_number();
    // Day 7 at level 11 still shows the button; day 8 or level 10 hides it.
    const bool shown = day >= 1 && day <= 7 && g != nullptr && g->il_level >= 11;
    if (plat::Node* button = PUI::of_find_by_name(this, "button_sevenday")) button->set_visible(shown);
}

void LayerStageMap::on_show_sevenday_dialog() {
    if (plat::Node* button = PUI::of_find_by_name(this, "button_sevenday")) button->set_visible(false);
    DialogSevenDayGift::make(this, 999, nullptr);
    dialog_sound(click_sound);
}

void LayerStageMap::of_init_post() {
    DialogLayout::after(this, sale_delay, [this] { of_init_post_dialog(); });
}

void LayerStageMap::of_init_post_dialog() {
    if (!ib_sale_blocked) DialogBuyCoin1::of_show_sale_dialog(this, nullptr, 0.6f);
}
