// The coin shop's opening, offer lists, closing and the sale pop-up.
#include "dialogs/DialogBuyCoin1.h"

#include <cstdlib>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {
// One row per sale: the text that selects it through the hand-over tag, the layout to load, and
// the product index its buy button passes to `on_buy`.
struct Sale {
    const char* variant;
    const char* layout;
    int index;
};
constexpr Sale kSales[] = {
    {"discount_1", "vekt_ui_csb/dialog_shop_discount_1.csb", 11},
    {"discount_2", "vekt_ui_csb/dialog_shop_discount_2.csb", 12},
    {"discount_3", "vekt_ui_csb/dialog_shop_discount_3.csb", 13},
};

// A null result is what makes the shop open as the regular one, so unknown and empty tags both
// lead there.
const Sale* find_sale(const std::string& variant) {
    for (const Sale& sale : kSales) {
        if (variant == sale.variant) return &sale;
    }
    return nullptr;
}

// Buy buttons of the two lists: "button_buy_price" + n and "button_buy_package" + n, each
// with the product index of its row.
constexpr int kShortPrices[] = {0, 1};
// The position is the number in the button's name and the value is the product:
// "button_buy_package0" buys product 6.
constexpr int kShortPackages[] = {6, 7, 8};
// The long list repeats the short list's products at the same positions and continues them, so a
// button number means the same product in both.
constexpr int kLongPrices[] = {0, 1, 2, 3, 4, 5};
constexpr int kLongPackages[] = {6, 7, 8, 9, 10};

// A draw of rand() in [0, 1) with four decimals, compared as a float.
float draw() { return static_cast<float>(static_cast<double>(std::rand() % 10000) / 10000.0); }
}  // namespace

DialogBuyCoin1* DialogBuyCoin1::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogBuyCoin1>(parent, z, listener);
}

int DialogBuyCoin1::of_sale_index(const std::string& variant) {
    const Sale* sale = find_sale(variant);
    return sale != nullptr ? sale->index : -1;
}

// Depends on the current `str_source`, which a purchase outside a level replaces with the variant;
// neither in-level text is a variant, so the answer does not change.
bool DialogBuyCoin1::is_in_level() const { return str_source == "goon_coin" || str_source == "buy_magic"; }

// The two in-level sources fill different fields: "goon_coin" sends IN_LEVEL 0 with the current
// level, "buy_magic" sends IN_LEVEL 1 with level 0, and other sources send 0 for both.
AnalyticsPayload DialogBuyCoin1::open_payload() const {
    AnalyticsPayload payload;
    payload.rush()
        .add(AnalyticsKey::IN_LEVEL, str_source == "buy_magic" ? 1 : 0)
        .add(AnalyticsKey::LEVEL, str_source == "goon_coin" ? g->il_level : 0)
        .add(AnalyticsKey::SOURCE, str_source);
    return payload;
}

void DialogBuyCoin1::of_init_ui() {
    str_source = g->str_tag;
    std::string tag = str_source;
    // Cleared at once so that a later opening without a tag of its own does not inherit this one.
    g->str_tag = "";

    // Sent while `str_source` still holds the received tag, so the event names the opener even
    // when the variant falls back to the regular shop.
    open_payload().send(AnalyticsEvent::SHOP_OPEN);

    const Sale* sale = find_sale(tag);
    if (sale == nullptr) {
        tag = variant_regular;
        g->of_track_function("n_buycoins_dialog");
    }
    str_variant = tag;

    if (sale == nullptr) {
        root = PUI::of_create_topdialog(this, layout_regular, 0, g->scale_x, 120);
        layout_ = DialogLayout(root, layout_regular);
        AnalyticsPayload::of_set_page(VideoPlacement::FREE_COINS);
        // Asked once and reused, so both lists, the tracking and the offer event agree on whether
        // a video was ready.
        const bool video = PFJava::of_vedio_can_play();
        if (video) g->of_track_function("n_video_freeCoins_button");
        if (plat::Node* found = layout_.find("scrollview_panel", this)) {
            if (auto* view = found->as<plat::ScrollView>()) {
                view->on_event = [this](plat::ScrollView* v, plat::ScrollView::Event e) { on_scroll(v, e); };
            }
        }
        // The layout hangs from the top edge; stretched to the screen's height.
        root->set_scale_y(g->scale_y);
        root->set_position(0, 0);
        const bool bought = of_package0_bought();
        // Both lists are optional in the layout.
        node_show_more = PUI::of_find_by_name(root, "node_show_more");
        if (node_show_more != nullptr) {
            node_show_more->set_y(node_show_more->y() - 800);
            DialogLayout::play_timeline(node_show_more, layout_show_more);
        }
        node_show_more_later = PUI::of_find_by_name(root, "node_show_more_later");
        // The long list is wired below but stays hidden until `on_show_more` swaps it in.
        if (node_show_more_later != nullptr) node_show_more_later->set_visible(false);
        if (node_show_more != nullptr) {
            wire_list(node_show_more, kShortPrices, 2, kShortPackages, 3);
            // Each of the two holders has its own "button_show_more", and only one holder is
            // visible at a time depending on the video, so both are bound.
            for (const char* holder : {"node_video_freecoin", "node_no_video_freecoin"}) {
                if (plat::Node* node = layout_.find(holder, node_show_more)) {
                    layout_.bind("button_show_more", [this] { on_show_more(); }, node);
                }
            }
            show_package_nodes(node_show_more, bought);
            show_video_nodes(node_show_more, video);
        }
        if (node_show_more_later != nullptr) {
            wire_list(node_show_more_later, kLongPrices, 6, kLongPackages, 5);
            show_package_nodes(node_show_more_later, bought);
            show_video_nodes(node_show_more_later, video);
        }
        if (video) AnalyticsPayload::send_video_offer(VideoPlacement::FREE_COINS);
        if (plat::Node* frame = layout_.find("sp_coin_frame")) {
            layout_.set_text("label_coin_count_pub", PF::tostring(g->magic->pub_money1), frame);
        }
        g->of_track_function("n_buycoins_dialog");
        // The shop shows its own coin count, so the map's bar is hidden while the regular shop is
        // open; `on_close` shows it again.
        if (plat::Node* map = map_layer()) {
            if (plat::Node* bar = PUI::of_find_by_name(map, "panel_coin")) bar->set_visible(false);
        }
    } else {
        root = PUI::of_create_dialog(this, sale->layout, 0, g->scale_x, 80);
        layout_ = DialogLayout(root, sale->layout);
        g->of_set_ui_by_country(root);
        const int index = sale->index;
        layout_.bind("button_buy_discount", [this, index] { on_buy(index); });
        g->of_track_buy(401, index);
    }

    layout_.bind("button_close", [this] { on_close(); });
    // Starts the quick-close clock only after the building is done, so loading time does not count
    // as time spent in the shop.
    il_open_second = PFJava::of_get_time_seconds();
    ib_touched = false;
}

// The old record is read only when the new one is empty: a new record of "false" is final even if
// the old one says "true".
bool DialogBuyCoin1::of_package0_bought() {
    std::string text = PF::read_string(CandyMagic::package0_record);
    if (text.empty()) text = PF::read_string(CandyMagic::package0_old_record);
    return text == "true";
}

// The loop counter builds the button name while the array supplies the product. The index is
// captured by value, as the loop variable is gone when the button is pressed.
void DialogBuyCoin1::wire_list(plat::Node* list, const int* prices, int price_count, const int* packages,
                               int package_count) {
    for (int i = 0; i < price_count; ++i) {
        const int index = prices[i];
        layout_.bind("button_buy_price" + std::to_string(i), [this, index] { on_buy(index); }, list);
    }
    for (int i = 0; i < package_count; ++i) {
        const int index = packages[i];
        layout_.bind("button_buy_package" + std::to_string(i), [this, index] { on_buy(index); }, list);
    }
    layout_.bind("button_video_free", [this] { on_video(); }, list);
}

// Exactly one of the two nodes is visible: the first bundle until it is bought, the other one
// afterwards.
void DialogBuyCoin1::show_package_nodes(plat::Node* list, bool bought) const {
    layout_.show("node_package0", !bought, list);
    layout_.show("node_package1", bought, list);
}

void DialogBuyCoin1::show_video_nodes(plat::Node* list, bool ready) const {
    layout_.show("node_video_freecoin", ready, list);
    layout_.show("node_no_video_freecoin", !ready, list);
}

// The scene name is checked first, so callers can use a null result to skip their map work when
// the shop is open elsewhere, for example inside a level.
plat::Node* DialogBuyCoin1::map_layer() {
    plat::Scene* scene = plat::Director::instance().running_scene();
    if (scene == nullptr || scene->name() != "LayerStageMap") return nullptr;
    return scene->child_named("MapLayer");
}

void DialogBuyCoin1::on_scroll(plat::ScrollView*, plat::ScrollView::Event event) {
    // Other scroll view events are ignored, so only real scrolling stops a close from counting as
    // quick.
    if (event == plat::ScrollView::Event::scrolling) ib_touched = true;
}

void DialogBuyCoin1::on_show_more() {
    layout_.show("node_show_more_later", true);
    layout_.show("node_show_more", false);
    DialogLayout::play_timeline(PUI::of_find_by_name(root, "node_show_more_later"), layout_show_more_later);
    if (plat::Node* found = layout_.find("scrollview_panel")) {
        if (auto* view = found->as<plat::ScrollView>()) {
            // The long list needs a taller scrolling area than the short one, so the size is set
            // before the position within it.
            view->set_inner_size({480, 1600});
            view->set_inner_position({0, -340});
        }
    }
}

void DialogBuyCoin1::on_close() {
    // A shop closed within 5 s of opening without a scroll or a buy press.
    const std::int64_t now = PFJava::of_get_time_seconds();
    const std::int64_t open = now - il_open_second;
    // A close after exactly 5 s still counts and one after 6 s does not. Buy presses set the same
    // flag, so they are excluded too.
    if (open <= 5 && !ib_touched) {
        open_payload().add(AnalyticsKey::SECONDS, open).send(AnalyticsEvent::SHOP_QUICK_CLOSE);
    }

    if (plat::Node* map = map_layer()) {
        if (plat::Node* bar = PUI::of_find_by_name(map, "panel_coin")) bar->set_visible(true);
        AnalyticsPayload::of_set_page(VideoPlacement::FREE_COINS);
        // Asked again because a video may have been used up, or become ready, while the shop was
        // open; the map's free-coin button follows the new answer.
        const bool video = PFJava::of_vedio_can_play();
        if (plat::Node* free = PUI::of_find_by_name(map, "button_free_coin")) free->set_visible(video);
    }
    // Only the regular shop reports its closing; a sale closes without telling the listener.
    if (listener != nullptr && is_regular()) listener->doDialogAction(this, DialogAction::COIN_SHOP_CLOSE);
    of_close_dialog();
    g->play_sound("music/sound_button_clicked.mp3");
}

void DialogBuyCoin1::of_show_sale_dialog(plat::Layer* parent, DialogListener* listener, float chance) {
    // The limit applies only below a chance of 1, so a caller passing 1 can still open a sale
    // after five have been counted.
    if (chance < 1 && g->ii_sale_dialog_count > 4) return;
    // Draws range from 0 to 0.9999, so a chance of 1 always passes, while a chance of 0.3 passes
    // for draws up to 0.3.
    if (draw() > chance) return;
    if (g->stage == nullptr || g->stage->of_get_opened_index_max() < 10) return;
    const float spent = g->magic->pub_money_buyed_total;
    // A fresh draw, because the first one is already known to be at most `chance` and would skew
    // the choice of variant.
    const float f = draw();
    const char* variant = "discount_3";
    if (spent > 9.0f) {
        variant = "discount_3";
    } else if (spent > 0.1f) {
        variant = f < 0.5f ? "discount_2" : "discount_3";
    } else {
        // With nothing spent, a draw of 0.55 gives discount_1, 0.7 gives discount_2 and 0.85 gives
        // discount_3. Above 0.1 spent the split is half discount_2 and half discount_3, and above
        // 9 it is always discount_3.
        variant = f < 0.6f ? "discount_1" : f < 0.8f ? "discount_2" : "discount_3";
    }
    // The tag has to be in place before `make`, because the shop picks its sale from it while
    // building.
    g->str_tag = variant;
    make(parent, 999, listener);
    ++g->ii_sale_dialog_count;
}
