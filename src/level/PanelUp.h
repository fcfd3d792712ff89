#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "level/PanelUpGoalSlot.h"

namespace plat {
class Label;
class Node;
class ProgressTimer;
class Skeleton;
}  // namespace plat

class LayerGame;

// The level scene's top bar: level, score, moves or seconds, the score ring with its three
// stars, the goal slots and the character. A plain object owned by the level scene; its nodes
// belong to the scene's tree.
class PanelUp {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/gaming_up.csb";
    static constexpr const char* star_particles = "particle/particle_target_ok.plist";

    // Builds the bar on the owner's layer, then refreshes it.
    explicit PanelUp(LayerGame* owner);

    // Score, moves and seconds; the ring and the stars newly reached.
    void of_refresh_base();
    // Goal counts and ticks; `play` counts down the slot of `picture` by one.
    void of_refresh_target(bool play, const std::string& picture);
    // Flights of collected goal pieces from cell (row, col) to their slots; returns the
    // pictures handled.
    std::vector<std::string> of_play_target_add(std::vector<std::string> pictures, int row, int col);
    void of_play_moves_left_alert();
    // Redraws the cell as a new special; returns the flight time from the moves label.
    float of_play_moves_left_arrow(int row, int col);
    // The plus-five count-up on the moves or time label after a continue.
    void of_play_add_5step();
    void of_play_girl_succ();
    void of_play_girl_daxiao();
    void of_play_girl_yaotou();
    void of_play_girl_jingtan();
    void of_play_girl_xingfen();
    void of_play_girl_dangerous();
    void of_play_girl_fail_general();

    LayerGame* layer_game = nullptr;
    // The layout's root; null when the layout is missing.
    plat::Node* root_node = nullptr;
    plat::Skeleton* girl = nullptr;
    plat::Node* panel_target = nullptr;
    plat::ProgressTimer* score_ring = nullptr;
    plat::Node* star_nodes[3] = {nullptr, nullptr, nullptr};
    float ring_start = 13.333333f;
    float ring_slope = 40.97222f;
    std::int64_t il_last_score = 0;
    std::vector<PanelUpGoalSlot> goal_slots;
    plat::Label* label_level = nullptr;
    plat::Label* label_moves = nullptr;
    plat::Label* label_time = nullptr;
    plat::Label* label_score = nullptr;
    float moves_label_scale[2] = {1, 1};
    bool ib_succ_played = false;

private:
    void of_init();
    void of_init_girl();
    void of_init_ring();
    void of_init_target();
    // The reactions, then the resting animations; nothing once won or after the success.
    void of_play_girl(std::vector<std::string> animations);
    void of_play_girl_happy();
    // Particles that remove themselves, at `at` in `parent`.
    void of_play_particles(plat::Node* parent, float x, float y, int z);
};
