/*
 * Draws the progress of a running rush event and keeps its countdown text fresh. Building the
 * panel sets the rocket, the bar and the scroll position from one rocket level, then starts the
 * clock animation and a timer that re-arms itself. Closing first looks at the running scene to
 * decide whether to go on to the pre-level dialog, through the two functions held in map_seam.
 */
#include "dialogs/DialogRushlv.h"

#include <algorithm>
#include <string>

#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogSound.h"
#include "dialogs/DialogWidget.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/LoadingBar.h"
#include "platform/ScrollView.h"
#include "platform/Scene.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"

DialogRushlv::MapSeam DialogRushlv::map_seam;

void DialogRushlv::of_init_ui() {
    root_node = PUI::of_create_dialog(this, layout_file, 0, g != nullptr ? g->scale : 1.0f, 40);
    const DialogLayout layout(root_node, layout_file);
    auto* scroll = dialog_widget<plat::ScrollView>(layout, "scrollview_rushlv");
    if (scroll != nullptr) scroll->set_scroll_bar_enabled(false);
    plat::Node* background = layout.find("rushlv_background");
    layout.bind("button_ok", [this] { on_close(); });
    label_time = dialog_widget<plat::Label>(layout, "label_time");

    const CandyRushLv* rush = g != nullptr ? g->rush_lv : nullptr;
    if (rush != nullptr && rush->of_is_doing()) {
        const int r = rush->of_get_rocket_lv();
        plat::Node* logo = layout.find("sp_rocket_logo");
        auto* bar = dialog_widget<plat::LoadingBar>(layout, "rocket_bar");
        // Starting values for a level that matches no module, such as 0: the rocket waits at the
        // start height and the bar is empty.
        if (logo != nullptr) logo->set_y(logo_start_y);
        if (bar != nullptr) bar->set_percent(0);
        float rocket_y = 0;
        for (int i = 1; i <= modules && background != nullptr; ++i) {
            plat::Node* module = layout.find("node_module" + std::to_string(i), background);
            if (module == nullptr) continue;
            layout.show("sp_module", i != r, module);
            layout.show("sp_module_clicked", i == r, module);
            if (i != r) continue;
            rocket_y = module->y();
            if (logo != nullptr) logo->set_y(rocket_y);
            // Ends the bar in the middle of the module's tenth: level 3 gives 25, level 10 gives
            // 95.
            if (bar != nullptr) bar->set_percent(static_cast<float>(10 * r - 5));
        }
        if (scroll != nullptr) {
            // The rocket's module centred where the content allows.
            const float view = scroll->content_size().height;
            const float inner = scroll->inner_size().height;
            // Keeps the content from scrolling past either end. With a view of 600 and content of
            // 2000, a module at 900 gives -600; one at 1900 would give -1600 and is held at -1400;
            // one at 100 would give 200 and is held at 0.
            scroll->set_inner_position({0, std::min(0.0f, std::max(view / 2 - rocket_y, view - inner))});
        }
    }
    DialogLayout::play_timeline(layout.find("sp_clock_pointer"), cursor_file, true);
    of_timing();
}

void DialogRushlv::of_timing() {
    // Re-armed before the refresh, so the timer runs on even when there is no label or event to
    // show.
    DialogLayout::after(this, 0.2, [this] { of_timing(); });
    of_refresh();
}

void DialogRushlv::of_refresh() {
    if (label_time != nullptr && g != nullptr && g->rush_lv != nullptr) {
        label_time->set_text(g->rush_lv->of_get_time_left_string());
    }
}

void DialogRushlv::on_close() {
    plat::Node* map = PUI::of_find_by_name(plat::Director::instance().running_scene(), "MapLayer");
    const bool over_map = map != nullptr && map_seam.is_stage_map && map_seam.is_stage_map(map) &&
                          PUI::of_find_by_name(map, "DialogSelect_current") == nullptr;
    // The pre-level dialog opens only over a level that did start.
    if (over_map && g != nullptr && g->stage != nullptr &&
        g->of_start(static_cast<int>(g->stage->of_get_cureent_index())) == 1 && map_seam.open_select) {
        map_seam.open_select(map);
    }
    // The panel closes whether or not a level was started above.
    of_close_dialog();
    dialog_sound(click_sound);
}
