#pragma once

#include <deque>
#include <string>

#include "core/StepChain.h"
#include "platform/Layer.h"

namespace plat {
class Scene;
}

// The home scene's layer, the first scene of every run: the start-up, the home layout, the
// preload of sounds and sprite sheets behind a progress bar, the shared skeleton data, the
// placements handed to the Java side, the consent poll, then a pulsing play button that pushes
// the level map over the home scene.
class LayerMenu : public plat::Layer {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/gaming_menu.csb";
    static constexpr const char* preload_file = "config/zindo_preload";
    static constexpr const char* video_config_file = "config/video_config";
    static constexpr const char* menu_music = "music/music_menu.mp3";
    // Screens wider than this (width / height) show the wide background and scale by height.
    static constexpr float wide_ratio = 0.6007509f;
    static constexpr float tall_ratio = 1.9f;

    // A new scene holding one initialised home layer; the scene alone when the layer's init
    // fails. The caller runs it or replaces the running scene with it.
    static plat::Scene* createScene();

    bool init() override;

    // The loader: the lists, one step, the end of loading and the ready state.
    void of_init_buf_list();
    void of_load_buf();
    void of_load_buf_end();
    void init_post();
    // The placements of "config/video_config" to the Java side.
    void of_load_video_config();
    // The consent poll, every 0.1 s while the consent state is unknown.
    void on_gdpr_wait();
    // The play button: the leaves close, 1 s later the level map is pushed.
    void on_play_post();
    void on_play();
    // The back key (from the end of loading on).
    void onKey(int code);

    float sound_total = 0;
    float picture_total = 0;
    std::deque<std::string> sound_list;
    std::deque<std::string> picture_list;
    plat::Node* node_root = nullptr;

private:
    StepChain steps_;
};
