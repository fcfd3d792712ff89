#pragma once

#include <cstdint>
#include <string>

#include "platform/Handle.h"
#include "platform/Node.h"

class LayerGame;

// The level scene's bottom bar: three booster slots that arm a booster for the next board tap,
// the pause button and the in-level gift box. A plain object owned by the level scene; its
// nodes belong to the scene's tree.
class PanelDown {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/gaming_down.csb";
    static constexpr const char* gift_file = "vekt_ui_csb/ui_advertising_target/dialog_advertising_gift.csb";
    static constexpr const char* gift_name = "nodecsb_dialog_ad_gift";
    static constexpr std::int64_t gift_coins = 30;

    // Builds the bar on the owner's layer, then refreshes it.
    explicit PanelDown(LayerGame* owner);

    // Each slot's counts and selected mark, "hammer", "same", "bomb".
    void of_refresh();
    // A tap on a booster slot: arm, disarm or the booster shop.
    void on_magic(const std::string& name);
    void on_pause();
    void on_clicked_gift_box();
    void of_ad_gift_show();
    void of_ad_gift_close();
    void on_video_box_ad();
    void on_video_box_ad_waiting();

    // GiftVideoState of the current level's gift box.
    static std::int32_t ii_video_played;

    LayerGame* layer_game = nullptr;
    // The layout's root; null when the layout is missing.
    plat::Node* root_node = nullptr;

private:
    void of_init();
    void of_init_menu_one(const std::string& name);
    // Enables or disables a button of the offer dialog or the bar.
    static void of_set_enabled(plat::Node* root, const std::string& name, bool on);

    // The offer this bar opened; the result panel's offer has the same name.
    plat::Handle<plat::Node> gift_offer;
    // The user id and rush flag of the video just started, for its reward event.
    std::string str_video_user;
    std::string str_video_rush;
};
