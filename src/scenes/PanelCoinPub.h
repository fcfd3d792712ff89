#pragma once

#include <string>

#include "core/DialogPub.h"

class LayerStageMap;

// The coin and life bar at the top of the level map: coins, lives and their refill time, the
// settings and rush buttons and the star chest, refreshed every 0.2 s. Built like a dialog but
// never counted as one (its init runs neither the engine layer's nor the dialog base's), and
// without a touch blocker, so the map under it stays usable and its back key alive.
class PanelCoinPub : public DialogPub, public DialogListener {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/gaming_up_coin_pub.csb";
    static constexpr const char* chest_timeline = "vekt_ui_csb/ui_awardbox/awardbox_chest.csb";
    static constexpr const char* chest_hint_timeline = "vekt_ui_csb/ui_awardbox/awardbox_chest_hint.csb";
    static constexpr const char* life_full_timeline = "vekt_ui_csb/effect_ui_life_full.csb";
    static constexpr const char* coin_particle = "particle/play_effect_particle_coin_impact.plist";
    // Screens narrower than this (width / height) hang the bar 30 design units lower.
    static constexpr float narrow_ratio = 0.5622072f;

    // A new bar, initialised, with its opener and listener, added to the parent at z.
    static PanelCoinPub* make(plat::Layer* parent, int z, DialogListener* listener);

    bool init() override;
    void of_init_ui() override;

    void on_add_coin1();
    void on_add_life();
    void on_setting();
    void of_show_rushlv_dialog();
    void of_test(const std::string& tag);
    void on_award_box();

    void of_refresh();
    void of_refresh_coin();
    void of_timing();
    // The chest widget: gold or silver, the open animation, the bar and the stars label.
    static void of_refresh_starbox(plat::Node* widget);
    // The chest widget tapped: a hint while the chest is not full, else its award granted, the
    // reward chest opened on the parent with that listener, the chest counted and the widget
    // refreshed.
    static void of_open_starbox(plat::Node* widget, plat::Layer* parent, DialogListener* listener);
    void of_show_add_coin_award(int coins);
    void of_create_coin_particle();

    void doDialogAction(DialogPub* from, DialogAction action) override;

    // The layer that made the bar, where its shops open; not owned. (The dialog base's own
    // opener and listener stay unset.)
    plat::Layer* parent_layer = nullptr;
    DialogListener* listener = nullptr;
    plat::Node* node_root = nullptr;

protected:
    ~PanelCoinPub() override = default;

private:
    // The map the bar sits on, when its opener is one.
    LayerStageMap* map() const;
};
