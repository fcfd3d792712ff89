#pragma once

#include <cstdint>

#include "platform/Layer.h"

namespace plat {
class KeyListener;
class ParticleBatch;
class Scene;
class Sprite;
class TouchListener;
}  // namespace plat

class PanelDown;
class PanelFinish;
class PanelGame;
class PanelUp;

// The level scene's layer: it owns the board panel and the top and bottom bars of the level
// the manager has just started. For now it only builds them; touches, the start sequence, the
// timer and the dialog results come with the level scene's own work.
class LayerGame : public plat::Layer {
public:
    // A new scene holding one initialised level layer; the scene alone when init fails.
    static plat::Scene* createScene();

    // Removes its children with clean-up, then deletes the panels, the board panel last.
    ~LayerGame() override;

    // The layer, the flags, then PanelGame(this), PanelUp(this) and PanelDown(this).
    bool init() override;

    plat::TouchListener* touch_listener = nullptr;
    plat::KeyListener* key_listener = nullptr;
    // The goal panel while it is shown.
    plat::Node* target_panel = nullptr;
    bool ib_start_pre_done = false;
    bool ib_playing = false;
    bool ib_started = false;
    // Owned.
    PanelGame* panel_game = nullptr;
    PanelUp* panel_up = nullptr;
    PanelDown* panel_down = nullptr;
    // The result panel, null until the level ends.
    PanelFinish* panel_finish = nullptr;
    plat::Sprite* sprite_corner = nullptr;
    std::int64_t il_last_word_time = 0;
    plat::ParticleBatch* particle_batch = nullptr;
    // Opened by a retry or a next level rather than by the level map.
    bool ib_not_from_map = false;
    bool ib_tap_continue = false;

    // ---- Call of the board panel's clear pass: a praise word; notes its call in the step
    // trace and shows nothing until the scene messages' work.
    void of_play_msg_rand();
};
