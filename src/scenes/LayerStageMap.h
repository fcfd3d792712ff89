#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/DialogListener.h"
#include "platform/Layer.h"
#include "platform/Pt.h"
#include "platform/ScrollView.h"

namespace plat {
class Label;
class Menu;
class MenuItem;
class Scene;
class Skeleton;
}  // namespace plat

// The level map: a tall scrolling picture with one button per level (made lazily near the
// visible part), the player's marker at the next level to play, the coin bar and the map's
// offers. A level's button opens its pre-level dialog; play replaces the map with the level
// scene. Built anew each time it is shown.
class LayerStageMap : public plat::Layer, public DialogListener {
public:
    static constexpr const char* map_file = "vekt_ui_csb/longmap/longmap_bk.csb";
    static constexpr const char* background_timeline_file = "vekt_ui_csb/longmap/layer_longmap_background.csb";
    static constexpr const char* position_file = "vekt_ui_csb/longmap/node_longmap_position.csb";
    static constexpr const char* back_picture = "background/back_game0.jpg";
    static constexpr const char* level_font = "fnt/longmap_level.fnt";
    static constexpr const char* play_tag = "LayerStageMap_open_LayerGame";
    // Template positions: 0 to 10 once, then 11 to 102 again in every band of this height.
    static constexpr std::size_t template_positions = 103;
    static constexpr std::size_t first_stretch = 11;
    static constexpr float band_height = 7510;

    static plat::Scene* createScene();

    bool init() override;
    void of_init();
    void of_init_background();
    void of_init_background_spine();
    void of_init_buttons();
    void of_init_buttons_single(int index);
    plat::Label* of_create_number_level(plat::Node* node, float x, float y, float scale, int z,
                                        const std::string& text);
    void of_init_button_current_page();
    void onScroll(plat::ScrollView* sender, plat::ScrollView::Event event);
    void of_init_girl();
    void of_init_girl_move();
    void of_init_girl_move_end();
    void on_button(int index);
    void doDialogAction(DialogPub* from, DialogAction action) override;
    void of_start_game_do();
    void onKey(int code);

    // The offers.
    void on_update_freeicon_button();
    void on_video();
    void on_video_waiting();
    void on_update_sevenday_button();
    void on_show_sevenday_dialog();
    void of_init_post();
    void of_init_post_dialog();

    // The position of every one of `stages` levels from the template's positions; empty when the
    // template has fewer than 103.
    static std::vector<plat::Pt> of_positions(const std::vector<plat::Pt>& template_points, std::size_t stages);
    // The button's normal, selected and disabled frames.
    struct ButtonFrames {
        std::string normal;
        std::string selected;
        std::string disabled;
    };
    static ButtonFrames of_button_frames(std::int64_t stars, bool opened, bool boss);

    plat::ScrollView* scroll_view = nullptr;
    plat::Node* effect_repeat0 = nullptr;
    plat::Node* effect_repeat1 = nullptr;
    plat::Menu* menu_buttons = nullptr;
    plat::Menu* menu_marker = nullptr;
    plat::Node* node_marker = nullptr;
    std::vector<plat::MenuItem*> buttons;
    plat::MenuItem* marker_item = nullptr;
    plat::Skeleton* marker_skeleton = nullptr;
    std::vector<float> button_y;
    bool ib_marker_moving = false;
    std::int32_t ii_marker_index = 0;
    bool ib_sale_blocked = false;

private:
    // The map layout "lay1", once built.
    plat::Node* map_node_ = nullptr;
};
