#pragma once

#include <cstdint>
#include <vector>

#include "board/CellPoint.h"
#include "core/DialogListener.h"
#include "platform/Layer.h"

namespace plat {
class KeyListener;
class ParticleBatch;
class Scene;
class Sprite;
class TouchListener;
struct Touch;
}  // namespace plat

class PanelDown;
class PanelFinish;
class PanelGame;
class PanelUp;

// The level scene's layer: it owns the board panel and the top and bottom bars of the level the
// manager has just started, forwards board touches, runs the start sequence and the one-second
// timer, receives the result of every dialog opened inside the level and leaves the level, back
// to the map or into a new level scene.
class LayerGame : public plat::Layer, public DialogListener {
public:
    static constexpr const char* leaves_name = "csb_leaves_loading_gaming";
    static constexpr const char* target_file = "vekt_ui_csb/gaming_target.csb";

    // A new scene holding one initialised level layer; the scene alone when init fails.
    static plat::Scene* createScene();

    // Deletes what do_close_deal left: the panels' nodes go first, so nothing runs on a
    // deleted panel.
    ~LayerGame() override;

    // False (with a log line) when no level is running or the engine layer fails.
    bool init() override;

    // Touch-began: false only while the taught booster waits to be selected.
    bool onTouchBegan(const plat::Touch& touch);
    void onTouchMoved(const plat::Touch& touch);
    void onTouchEnded(const plat::Touch& touch);
    // Key release: Back and Backspace pause while play runs.
    void onKey(int code);

    void doDialogAction(DialogPub* from, DialogAction action) override;

    // Opens the pause dialog when of_can_touch_button() holds.
    void do_pause();
    // Playing, the board idle, a move or second left, no tutorial.
    bool of_can_touch_button() const;
    // Leaves the level: a new level scene at once (rebuild) or the map after the leaves.
    void do_close(bool rebuild);
    // Removes the children with clean-up, then deletes the result panel, the top bar, the
    // bottom bar and the board panel.
    void do_close_deal();
    void do_close_post();
    void of_clear_memory();

    // ---- Start sequence and timer.

    void of_show_competiton_start();
    void of_show_target_pre_loading_disappear();
    void of_show_target();
    void of_show_target_end();
    void of_start_pre();
    // The start gift won in the pre-level dialog: one line or bomb piece on a free cell, shown
    // by the gift box whose picture flies onto the cell; true when a gift was due and had a cell.
    bool of_start_pre_deal_ad_gift();
    // The gift box opens: its movie and sound.
    void of_start_pre_deal_ad_gift_post();
    void of_start();
    void of_timing();
    void on_tap_continue();
    // Adds the bonus per special for each cell, in order, that lies on the board and can take
    // one; the vector ends empty.
    void do_finish_succ_score(std::vector<CellPoint>& cells);

    // ---- Scene messages: each starts its movies, sounds and skeletons and returns at once.

    // The bonus-time banner; its tap-to-continue button shows while moves are not negative.
    void of_play_msg_bonus_time();
    // The level-complete movie and the three jumping animals (made once, restarted).
    void of_play_msg_win_complete();
    // A praise word after a big first pass: none once won, at most one in two whole seconds.
    void of_play_msg_rand();
    // The shuffle's word.
    void of_play_msg_no_match();
    // The word of a level lost for want of any move.
    void of_play_msg_fail_no_way();
    // `count` fireworks, one every 0.6 s; nothing for a count of 0 or less.
    void of_play_yuanhua(int count);
    void of_play_yuanhua_do1(float x, float y, int i);
    void of_play_yuanhua_do2(float x, float y, int i);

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

private:
    // One life, the failure, the tracker code, the rush failure, the level-end event and the
    // cleared level-in-progress record, while the abandoned board still exists.
    void of_abandon(int track_code);
    void of_goon_done();
    // A start piece of `kind` written into the cell and redrawn.
    void of_place_tool(const CellPoint& cell, int kind);
    // After `seconds`, `fn` on this layer (stopped with the layer's actions).
    void of_after(double seconds, void (LayerGame::*fn)());
};
