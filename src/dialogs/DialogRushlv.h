#pragma once

#include <functional>

#include "core/DialogPub.h"

namespace plat {
class Label;
}

// The 48-hour rush event's panel: a rocket on a track of ten modules (one per level won in a
// row), a progress bar and the time left, counted down every 0.2 s. Its one button closes it;
// closed over the level map with no pre-level dialog open, it starts the current stage's level
// and opens its pre-level dialog. It reports no code.
class DialogRushlv : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/sprint_activity/panel_sprint.csb";
    static constexpr const char* cursor_file = "vekt_ui_csb/sprint_activity/sprint_cursor.csb";
    static constexpr int modules = 10;
    static constexpr float logo_start_y = 12;

    // Seam to the level map and the pre-level dialog, which are built elsewhere: whether the
    // node named "MapLayer" is the level map, and opening the pre-level dialog over it (at z 998,
    // the map as listener). Until they are set no node counts as the map, so closing only
    // closes.
    struct MapSeam {
        std::function<bool(plat::Node* map)> is_stage_map;
        std::function<void(plat::Node* map)> open_select;
    };
    static MapSeam map_seam;

    void of_init_ui() override;
    void on_close();
    void of_timing();
    void of_refresh();

    plat::Node* root_node = nullptr;

protected:
    ~DialogRushlv() override = default;

private:
    // Looked up once, so a layout without it logs once.
    plat::Label* label_time = nullptr;
};
