#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"
#include "platform/ScrollView.h"
#include "state/AnalyticsPayload.h"

// The coin shop: store coin packs and bundles, 30 free coins for a rewarded video, and the
// three one-product sales. The opener sets the hand-over tag (where the shop is opened from, or
// a sale text) just before make(); the shop takes and clears it while it builds.
class DialogBuyCoin1 : public DialogPub {
public:
    static constexpr const char* layout_regular = "vekt_ui_csb/dialog_shop_coin.csb";
    static constexpr const char* layout_show_more = "vekt_ui_csb/node_shop_show_more.csb";
    static constexpr const char* layout_show_more_later = "vekt_ui_csb/node_shop_show_more_later.csb";
    static constexpr const char* layout_add_coin = "vekt_ui_csb/effect_ui_addcoin_shop.csb";
    static constexpr const char* particle_coin = "particle/play_effect_particle_coin_impact.plist";
    static constexpr const char* variant_regular = "buy_coin";
    static constexpr int free_coins = 30;

    // The free coins a finished video earns: the coin event, the credit and the economy's save.
    // Shared by the shop's video button and the map's.
    static void of_credit_video_coins();
    // Builds the shop for the current tag and adds it to parent at z; null for a null parent.
    static DialogBuyCoin1* make(plat::Layer* parent, int z, DialogListener* listener);
    // May open one sale over parent at z 999: at most five a run below a chance of 1, only by
    // the draw, and only once the eleventh level is open. Draws rand() twice.
    static void of_show_sale_dialog(plat::Layer* parent, DialogListener* listener, float chance);
    // The sale variant's product index, or -1 for a text that names no sale.
    static int of_sale_index(const std::string& variant);
    // The first bundle's bought flag: the record (or its legacy name when empty) is "true".
    static bool of_package0_bought();

    // "buy_coin", "discount_1", "discount_2" or "discount_3".
    std::string str_variant;
    // Product index of the last buy press.
    std::int32_t ii_buy_index = -1;
    plat::Node* root = nullptr;
    // Java-clock second at which the opening finished.
    std::int64_t il_open_second = 0;
    // The player scrolled the offers or pressed a buy button.
    bool ib_touched = false;
    // The tag as received; after a purchase outside a level, the variant.
    std::string str_source;
    // Coins at the last buy press, narrowed to 32 bits.
    std::int32_t ii_coins_before = 0;
    // The short and the long offer list of the regular shop (null for a sale).
    plat::Node* node_show_more = nullptr;
    plat::Node* node_show_more_later = nullptr;

    void of_init_ui() override;

    // ---- Opening, lists and closing.
    void on_show_more();
    void on_close();
    void on_scroll(plat::ScrollView* view, plat::ScrollView::Event event);

    // ---- Purchases and free coins.
    void on_buy(int index);
    // The purchase poll, every 0.1 s until the store answered.
    void on_buy_end();
    void on_video();
    // The video poll, every 0.1 s while the video plays.
    void on_video_waiting();
    void of_show_add_coin_award(int coins);
    void of_create_coin_particle();
    void of_show_coin_change();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogBuyCoin1() override = default;

private:
    bool is_regular() const { return str_variant == variant_regular; }
    // Opened from inside a level ("goon_coin" or "buy_magic").
    bool is_in_level() const;
    // The level of the shop's purchase events: the current level from inside a level, else the
    // stored last finished level.
    std::string level_part() const;
    // The shop-opened payload: user, rush flag, F (1 only for "buy_magic"), G and S.
    AnalyticsPayload open_payload() const;
    // Binds a list's buy buttons (with the product indices in order) and its free-coins button.
    void wire_list(plat::Node* list, std::span<const int> prices, std::span<const int> packages);
    // "node_package0" and "node_package1" of a list by the bundle record.
    void show_package_nodes(plat::Node* list, bool bought) const;
    void show_video_nodes(plat::Node* list, bool ready) const;
    // The running level map's layer "MapLayer" (its coin bar lies under it); null over any other
    // scene.
    static plat::Node* map_layer();

    DialogLayout layout_;
};
