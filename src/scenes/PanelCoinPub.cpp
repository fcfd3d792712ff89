/*
 * Shows the coin, life, rush and star chest state held in g on a bar added to a layer, and opens
 * the matching dialogs from its buttons. Setup binds the buttons, then starts a timer that keeps
 * re-reading g, so a change made elsewhere appears without a call to the bar. The chest is outside
 * that timer: it is redrawn at setup and after a chest is opened. Most lookups go by node name and
 * skip a node that is absent. Opening a chest grants its award first, then shows the dialog and
 * counts the chest.
 */
#include "scenes/PanelCoinPub.h"

#include <algorithm>

#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogAwardBox.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogBuyLife.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogRushlv.h"
#include "dialogs/DialogSetting.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/ParticleSystem.h"
#include "platform/Timeline.h"
#include "scenes/LayerStageMap.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/CandyStarBox.h"

namespace {
// Both delays are in seconds.
constexpr double refresh_every = 0.2;
constexpr double particle_delay = 1.16;

void send_button_event(int item) { AnalyticsPayload().add(AnalyticsKey::ITEM, item).send(AnalyticsEvent::BUTTON); }

bool rush_running() { return g != nullptr && g->rush_lv != nullptr && g->rush_lv->of_is_doing(); }

// Plays a layout's timeline on the node once from frame 0, its running actions stopped first.
void replay(plat::Node* node, const char* file) {
    if (node == nullptr) return;
    node->stop_all_actions();
    DialogLayout::play_timeline(node, file);
}
}  // namespace

// Gives null without a parent. The parent is also kept in parent_layer, since several dialogs open
// on it rather than on the bar.
PanelCoinPub* PanelCoinPub::make(plat::Layer* parent, int z, DialogListener* listener) {
    if (parent == nullptr) return nullptr;
    PanelCoinPub* bar = plat::make<PanelCoinPub>();
    if (bar == nullptr) return nullptr;
    bar->listener = listener;
    bar->parent_layer = parent;
    parent->add_child(bar, z);
    return bar;
}

bool PanelCoinPub::init() {
    of_init_ui();
    return true;
}

// Null when the bar sits on a layer other than the map. The coin and life dialogs take this result
// as their listener, so there they have none.
LayerStageMap* PanelCoinPub::map() const {
    return parent_layer != nullptr ? parent_layer->as<LayerStageMap>() : nullptr;
}

void PanelCoinPub::of_init_ui() {
    node_root = plat::layout::load(layout_file);
    const DialogLayout layout(node_root, layout_file);
    // Stays hidden until of_show_add_coin_award() fills in its amount.
    layout.show("node_add_coin", false);
    const plat::Extent visible = plat::Director::instance().visible_size();
    const float s = g != nullptr ? g->scale_x : 1;
    // The layout is placed from the top of the visible area, with the offset scaled like the
    // layout: a height of 1136 at scale 1 gives y = 336, or 306 on a narrow screen. The height
    // test keeps the ratio from dividing by zero.
    float y = visible.height - 800 * s;
    if (visible.height > 0 && visible.width / visible.height < narrow_ratio) y = visible.height - 830 * s;
    node_root->set_position(0, y);
    node_root->set_scale(s);
    add_child(node_root);

    layout.bind("button_coin_frame", [this] { on_add_coin1(); });
    layout.bind("button_add_coin_pub", [this] { on_add_coin1(); });
    layout.bind("button_life_frame", [this] { on_add_life(); });
    layout.bind("button_add_life_pub", [this] { on_add_life(); });
    layout.bind("button_setting", [this] { on_setting(); });
    layout.bind("button_rushlv_activity", [this] { of_show_rushlv_dialog(); });
    layout.show("button_rushlv_activity", rush_running());
    of_refresh();
    // Starts the repeating refresh. Call it once per bar, as each further call would add another
    // chain of timers.
    of_timing();
    for (int i = 1; i <= 3; ++i) {
        // For i = 2 this pairs the tag "discount_2" with "button_test_dis2". The lambda copies the
        // tag because the local is gone by the time the button is pressed.
        const std::string tag = "discount_" + PF::tostring(i);
        const std::string name = "button_test_dis" + PF::tostring(i);
        layout.bind(name, [this, tag] { of_test(tag); });
        layout.show(name, false);
    }
    if (rush_running()) g->rush_lv->of_set_png(node_root, "sp_rocket_icon");
    of_refresh_starbox(layout.find("node_star_box"));
    layout.bind("chest_btn", [this] { on_award_box(); });
}

void PanelCoinPub::of_refresh_coin() {
    if (auto* label = PUI::of_find_by_name(node_root, "label_coin_count_pub")) {
        if (auto* text = label->as<plat::Label>(); text != nullptr && g != nullptr && g->magic != nullptr) {
            text->set_text(PF::tostring(g->magic->pub_money1));
        }
    }
}

void PanelCoinPub::of_refresh() {
    of_refresh_coin();
    if (g == nullptr || g->magic == nullptr) return;
    CandyMagic& magic = *g->magic;
    // Brings the lives up to date before the labels below read them.
    magic.of_cal_life();
    const auto set_label = [this](const char* name, const std::string& text) {
        if (plat::Node* node = PUI::of_find_by_name(node_root, name)) {
            if (auto* label = node->as<plat::Label>()) label->set_text(text);
        }
    };
    // During free life time the label shows "T" in place of the number of lives.
    set_label("label_life_count_pub", magic.is_life_free_time() ? std::string("T") : PF::tostring(magic.pub_life));
    set_label("label_life_time_pub", magic.of_get_life_second_string());
    // Checked at every refresh, so the button appears or goes as the rush starts or ends while the
    // bar is on screen.
    if (plat::Node* rush = PUI::of_find_by_name(node_root, "button_rushlv_activity")) rush->set_visible(rush_running());
    if (g->rush_lv != nullptr) set_label("label_rushlv_time_left", g->rush_lv->of_get_time_left_string());
}

void PanelCoinPub::of_timing() {
    // Arms the next run 0.2 seconds ahead, about five refreshes a second. The delay is attached to
    // the bar itself.
    DialogLayout::after(this, refresh_every, [this] { of_timing(); });
    of_refresh();
}

void PanelCoinPub::on_add_coin1() {
    if (g == nullptr) return;
    // Set before the dialog is created, as of_test() does with its discount tag.
    g->str_tag = "main_coin";
    LayerStageMap* stage_map = map();
    DialogBuyCoin1::make(parent_layer, 98, stage_map);
    // Only the map has this flag, so it is left alone when the bar is on another layer.
    if (stage_map != nullptr) stage_map->ib_sale_blocked = true;
    if (g->magic != nullptr) {
        ++g->magic->pub_statis_count_open_coin;
        // Saves at once so that the new count is stored.
        g->magic->of_save();
    }
    dialog_sound(click_sound);
    send_button_event(2);
}

void PanelCoinPub::on_add_life() {
    // Lives count as full when the time string is "F" or free life time is running. Then only a
    // tip plays; otherwise, also when g is missing, the dialog to buy lives opens.
    const bool full = g != nullptr && g->magic != nullptr &&
                      (g->magic->of_get_life_second_string() == "F" || g->magic->is_life_free_time());
    if (full) {
        replay(PUI::of_find_by_name(node_root, "node_lifefull_tip"), life_full_timeline);
    } else {
        DialogPub::make<DialogBuyLife>(parent_layer, 998, map());
    }
    dialog_sound(click_sound);
    send_button_event(1);
}

void PanelCoinPub::on_setting() {
    dialog_sound(click_sound);
    DialogPub::make<DialogSetting>(this, 999, nullptr);
    send_button_event(3);
}

void PanelCoinPub::of_show_rushlv_dialog() {
    DialogPub::make<DialogRushlv>(parent_layer, 900, nullptr);
    dialog_sound(click_sound);
}

void PanelCoinPub::of_test(const std::string& tag) {
    if (g != nullptr) g->str_tag = tag;
    set_visible(false);
    DialogBuyCoin1::make(parent_layer, 999, map());
}

void PanelCoinPub::of_refresh_starbox(plat::Node* widget) {
    if (widget == nullptr || g == nullptr || g->star_box == nullptr) return;
    const CandyStarBox& box = *g->star_box;
    // Stars not yet spent on a chest, against the price of one chest in p.
    const std::int64_t n = box.of_get_not_used_star();
    const std::int64_t p = box.il_star_per_box;
    const bool gold = box.of_get_cur_box_lv() == StarBoxKind::GOLD;
    if (plat::Node* node = PUI::of_find_by_name(widget, "sp_box_gold")) node->set_visible(gold);
    if (plat::Node* node = PUI::of_find_by_name(widget, "sp_box_silver")) node->set_visible(!gold);
    // Stops the timeline of an earlier refresh before a new one is run on the same widget.
    widget->stop_all_actions();
    plat::Timeline* timeline = plat::layout::load_timeline(chest_timeline);
    widget->run_action(timeline);
    plat::Node* open = PUI::of_find_by_name(widget, "chest_panel_open");
    // Too few stars hold the chest still on frame 0; enough for a chest show the open panel and
    // loop the timeline.
    if (n < p) {
        if (open != nullptr) open->set_visible(false);
        timeline->pause_at(0);
    } else {
        if (open != nullptr) open->set_visible(true);
        timeline->play(0, true);
    }
    // Stars beyond one chest are not shown: 25 stars at 20 per chest read "20/20" and fill the
    // bar, while 7 read "7/20" and fill 35 percent. The division drops fractions, and a p of zero
    // gives an empty bar.
    const std::int64_t shown = std::min(n, p);
    if (plat::Node* node = PUI::of_find_by_name(widget, "chest_bar2")) {
        if (auto* bar = node->as<plat::LoadingBar>()) bar->set_percent(p > 0 ? static_cast<float>(shown * 100 / p) : 0);
    }
    if (plat::Node* node = PUI::of_find_by_name(widget, "label_star")) {
        if (auto* label = node->as<plat::Label>()) label->set_text(PF::tostring(shown) + "/" + PF::tostring(p));
    }
}

void PanelCoinPub::on_award_box() {
    of_open_starbox(PUI::of_find_by_name(node_root, "node_star_box"), this, this);
}

// The widget may be null: the hint and the redraw are then skipped, but a chest that can be paid
// for is still opened.
void PanelCoinPub::of_open_starbox(plat::Node* widget, plat::Layer* parent, DialogListener* listener) {
    if (g == nullptr || g->star_box == nullptr || g->magic == nullptr) return;
    CandyStarBox& box = *g->star_box;
    if (box.of_get_not_used_star() < box.il_star_per_box) {
        if (widget != nullptr) replay(PUI::of_find_by_name(widget, "node_hint"), chest_hint_timeline);
        return;
    }
    // Granted before the chest is counted and its dialog shown: the award is kept whatever
    // happens to the dialog.
    const std::string award = box.of_get_box_award(box.of_get_cur_box_lv());
    g->magic->of_award_by_string(award);
    g->str_tag = award;
    DialogAwardBox::make(parent, 999, listener);
    // Comes after the award is worked out from the current chest level and before the redraw,
    // which reads the star count again.
    box.of_opened_box();
    of_refresh_starbox(widget);
}

// Only plays the effect for the given amount; the balance in g is not changed here.
void PanelCoinPub::of_show_add_coin_award(int coins) {
    const DialogLayout layout(node_root, layout_file);
    if (plat::Node* holder = layout.find("node_add_coin")) {
        holder->set_visible(true);
        layout.set_text("label_coin", PF::tostring(coins), holder);
    }
    DialogLayout::play_timeline(node_root, layout_file);
    // The delay is attached to the coin frame, and the particles start 1.16 seconds into the
    // effect.
    if (plat::Node* frame = layout.find("button_coin_frame")) {
        DialogLayout::after(frame, particle_delay, [this] { of_create_coin_particle(); });
    }
    dialog_sound("music/sound_coin_add.mp3");
}

void PanelCoinPub::of_create_coin_particle() {
    plat::Node* frame = PUI::of_find_by_name(node_root, "button_coin_frame");
    if (frame == nullptr) return;
    plat::ParticleSystem* particle = plat::ParticleSystem::create(coin_particle);
    // The position is relative to the coin frame, as the particles become its child.
    particle->set_position(22, 0);
    particle->set_auto_remove(true);
    frame->add_child(particle);
}

// Treats every action alike: closes the dialog, then refreshes the labels at once instead of
// waiting for the timer. The award dialog opened by on_award_box() reports here.
void PanelCoinPub::doDialogAction(DialogPub* from, DialogAction) {
    if (from != nullptr) from->of_close_dialog();
    of_refresh();
}
