/*
 * Runs one level on screen, from the goal panel to the way back to the map or into a rebuilt
 * scene. The start is a chain of delayed steps on the layer: level choice or leaves, goal panel,
 * pre-level pieces, then of_start, which opens play and the one-second tick. Dialogs answer
 * through doDialogAction, which resumes, retries or leaves. Moves, time and goals live in the
 * manager g, which must hold a running level beforehand; ib_playing gates touches, the pause and
 * the countdown. do_close stops the pending steps and has the panels freed, at once or after the
 * leaves close.
 */
#include "level/LayerGame.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <utility>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "board/CandyTargetSingle.h"
#include "core/DialogPub.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogPause.h"
#include "dialogs/DialogPauseAskExit.h"
#include "dialogs/DialogSelect.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "level/PanelUp.h"
#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/KeyListener.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/ParticleBatch.h"
#include "platform/ParticleSystem.h"
#include "platform/Scene.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Timeline.h"
#include "platform/TouchListener.h"
#include "platform/Widget.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "platform/TextureCache.h"
#include "scenes/LayerStageMap.h"
#include "scenes/Leaves.h"
#include "state/CandyMagic.h"
#include "state/CandyMagicOne.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"
#include "state/CandyStagePoint.h"

namespace {
// Frames of the leaves' timeline: 0 to 35 closes them, 40 is held while they cover the screen, and
// 45 to the last frame opens them again.
constexpr int leaves_cover_frame = 40;
constexpr int leaves_close_frame = 35;
constexpr int leaves_open_frame = 45;
// The goal panel's own timeline: it opens up to frame 30, and closing plays from frame 40 to the
// end.
constexpr int target_open_end = 30;
constexpr int target_close_frame = 40;
// Values written to CandyCell::tool. random_line returns 1 or 2 directly, so tool_row and tool_col
// must keep those two numbers.
constexpr int tool_row = 1;
constexpr int tool_col = 2;
constexpr int tool_bomb = 4;
constexpr int tool_same = 5;
// The symbol a tool_same piece gets in of_place_tool, in place of one of the colours from
// random_colour.
constexpr int symbol_colourless = 8;

// 1 or 2 at random: a row or a column line.
int random_line() { return std::rand() % 2 + 1; }

constexpr const char* gift_box_file = "vekt_ui_csb/effect_ui_node_ad_gift_box.csb";
constexpr const char* gift_box_name = "csbnode_effect_node_ad_gift_box";
// The start gift's box opens and its piece starts to fly this long after it shows.
constexpr double gift_open_seconds = 1.8;

// A node of the start gift's box; a missing one is logged and skipped.
plat::Node* find_in(plat::Node* box, const char* name) {
    plat::Node* node = PUI::of_find_by_name(box, name);
    if (node == nullptr) plat::log("level", std::string("no node ") + name + " in the start gift's box");
    return node;
}

// A colour from 0 to ii_colors - 1. A level without colours gives 0, since a remainder by zero is
// undefined.
int random_colour() {
    const int colours = g->screen->ii_colors;
    return colours > 0 ? std::rand() % colours : 0;
}
}  // namespace

// When make yields no layer, as for an init that refuses to build, the caller still gets a scene,
// only an empty one.
plat::Scene* LayerGame::createScene() {
    plat::Scene* scene = plat::make<plat::Scene>();
    if (LayerGame* layer = plat::make<LayerGame>()) scene->add_child(layer);
    return scene;
}

// The nodes go first and the panel objects after them, the same order as in do_close_deal. After
// that method ran the pointers are null, and deleting null does nothing.
LayerGame::~LayerGame() {
    remove_all_children(true);
    delete panel_finish;
    delete panel_up;
    delete panel_down;
    delete panel_game;
}

// Calls a member function once after the delay, as an action of this layer. That ties each waiting
// step to the layer: stop_all_actions in do_close cancels the whole start chain and the tick, so
// none of them runs on panels already deleted.
void LayerGame::of_after(double seconds, void (LayerGame::*fn)()) {
    run_action(plat::action::sequence({plat::action::delay(seconds), plat::action::call([this, fn] { (this->*fn)(); })}));
}

// Builds the panels, the listeners and the hidden board, then enters the start sequence. The
// manager, its screen and its goals are checked first because later steps use them without asking
// again; stage, track, magic and rush_lv may be null and are tested where they are used.
bool LayerGame::init() {
    if (g == nullptr || g->screen == nullptr || g->target == nullptr) {
        plat::log("level", "level scene without a running level not built");
        return false;
    }
    if (!plat::Layer::init()) return false;
    if (g->track != nullptr) g->track->il_time_used = 0;
    // Assumed until the map's tag is found in str_tag further down; it decides whether the level
    // choice dialog is shown.
    ib_not_from_map = true;

    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_sprite_by_position(this, visible.width / 2, visible.height / 2, visible.width, visible.height,
                                      "background/back_game0.jpg", -1);
    ib_started = false;
    ib_start_pre_done = false;
    ib_playing = false;
    ib_tap_continue = false;
    panel_game = new PanelGame(this);
    panel_up = new PanelUp(this);
    panel_down = new PanelDown(this);
    panel_finish = nullptr;
    target_panel = nullptr;
    il_last_word_time = 0;

    sprite_corner = plat::Sprite::create("pic/pic_128.png");
    sprite_corner->set_anchor_point({0, 0});
    sprite_corner->set_position(0, 0);
    sprite_corner->set_scale(g->scale_x);
    add_child(sprite_corner, 6);
    particle_batch = plat::ParticleBatch::create("tex/particle_tex.png");
    particle_batch->set_position(0, 0);
    particle_batch->set_scale(g->scale);
    add_child(particle_batch, 1001);

    touch_listener = plat::TouchListener::attach(this);
    touch_listener->swallow = true;
    touch_listener->on_began = [this](const plat::Touch& touch) { return onTouchBegan(touch); };
    touch_listener->on_moved = [this](const plat::Touch& touch) { onTouchMoved(touch); };
    touch_listener->on_ended = [this](const plat::Touch& touch) { onTouchEnded(touch); };
    key_listener = plat::KeyListener::attach(this);
    key_listener->on_released = [this](int code) { onKey(code); };

    PFJava::of_static_call_pubfun_void("of_resume_game");
    g->play_music("music/music_gaming.mp3");
    // The tag is cleared as it is read, so that it counts for this scene alone and a rebuilt scene
    // does not take itself for one opened from the map. The flag has to be settled before
    // of_show_competiton_start, which branches on it.
    if (g->str_tag == LayerStageMap::play_tag) {
        g->str_tag.clear();
        ib_not_from_map = false;
    }
    // Board and panels stay hidden until of_show_target_pre_loading_disappear shows them as the
    // leaves open. A panel without a root node is passed over.
    if (panel_game->board_node) panel_game->board_node->set_visible(false);
    if (panel_up->root_node != nullptr) panel_up->root_node->set_visible(false);
    if (panel_down->root_node != nullptr) panel_down->root_node->set_visible(false);
    of_show_competiton_start();
    // Deferred by a moment so that init has returned before unused textures are dropped.
    of_after(0.01, &LayerGame::of_clear_memory);
    if (g->track != nullptr) {
        g->track->of_track_start();
        g->track->str_page = "gaming";
    }
    // Looked up only after the panels are built, so that their nodes can be found too. It stays
    // hidden until of_play_msg_bonus_time shows it.
    if (plat::Node* button = PUI::of_find_by_name(this, "button_tap_continue")) {
        if (auto* widget = button->as<plat::Widget>()) widget->add_click_listener([this](plat::Widget*) { on_tap_continue(); });
        button->set_visible(false);
    }
    return true;
}

// Returning true claims the touch, and with swallow set nothing below receives it. Before of_start
// and while ib_playing is false the touch is therefore taken without any effect on the board.
bool LayerGame::onTouchBegan(const plat::Touch& touch) {
    if (!ib_started || !ib_playing) return true;
    CandyScreen& screen = *g->screen;
    if (!screen.str_helping_magic.empty() && g->magic != nullptr) {
        CandyMagicOne& magic = g->magic->of_get_magic(screen.str_helping_magic);
        // Both counts are added: 0 in stock and 1 gained in play still makes the booster usable.
        // With a sum of 0 the help ends and the touch goes on as an ordinary one. In stock but not
        // selected, the touch is refused and left to other listeners.
        if (magic.il_count + magic.il_count_gaming < 1) {
            screen.str_helping_magic.clear();
            panel_game->of_help_end();
        } else if (!magic.ib_selected) {
            return false;
        }
    }
    panel_game->do_touch_apptype_2(touch, false);
    return true;
}

void LayerGame::onTouchMoved(const plat::Touch&) {}

void LayerGame::onTouchEnded(const plat::Touch&) {}

void LayerGame::onKey(int code) {
    if ((code == plat::key::back || code == plat::key::backspace) && ib_playing) do_pause();
}

// Whether the board is at rest enough for a button to act: play is on, nothing is moving or
// decided, and no help is showing. do_pause relies on it.
bool LayerGame::of_can_touch_button() const {
    if (!ib_playing || panel_game == nullptr) return false;
    if (panel_game->ib_busy || panel_game->ib_won || panel_game->ib_time_over) return false;
    // A total below 1 means the level has no such limit. With 20 moves in total and 0 left the
    // answer is false; with a total of 0 the moves are ignored and the time is tested the same
    // way.
    if (g->il_moves_total >= 1 && g->il_moves_left < 1) return false;
    if (g->il_time_total >= 1 && g->il_time_left < 1) return false;
    return !g->screen->ib_help;
}

void LayerGame::do_pause() {
    if (!of_can_touch_button()) return;
    // Cleared before the dialog opens, which freezes the countdown and the board touches.
    // PAUSE_RESUME sets it again.
    ib_playing = false;
    DialogPub::make<DialogPause>(this, 100, this);
    g->play_sound("music/sound_button_clicked.mp3");
    PFJava::of_static_call_pubfun_void("of_pause_game");
    // Keeps what was left at the pause, in moves when the level has a move total and in seconds
    // otherwise.
    g->il_left_snapshot = g->il_moves_total >= 1 ? g->il_moves_left : g->il_time_left;
}

// Takes the answers of the dialogs this layer opens and also its own SELECT_PLAY. from may be
// null, as in the start from the map. The dialog is closed before the action runs, because some
// actions delete the layer's children or open the next dialog.
void LayerGame::doDialogAction(DialogPub* from, DialogAction action) {
    if (from != nullptr) from->of_close_dialog();
    PFJava::of_oriad_hide();
    PFJava::of_static_call_pubfun_void("of_resume_game");
    switch (action) {
        case DialogAction::SELECT_PLAY:
            // Coming from the map the leaves already cover the screen, so they open after 1 s.
            // Otherwise they first have to close over the scene, and the opening step waits 2 s.
            if (!ib_not_from_map) {
                of_after(1, &LayerGame::of_show_target_pre_loading_disappear);
            } else {
                Leaves::make(this, leaves_name, 2000).timeline->play(0, leaves_close_frame, false);
                g->play_sound("music/sound_ui_leaf_open.mp3");
                of_after(2, &LayerGame::of_show_target_pre_loading_disappear);
            }
            break;
        case DialogAction::SELECT_CLOSE:
        case DialogAction::FINISH_MENU:
            do_close(false);
            break;
        case DialogAction::FINISH_RETRY:
        case DialogAction::FINISH_NEXT: {
            const bool next = action == DialogAction::FINISH_NEXT;
            // The manager keeps the old level when the start fails: a new scene would replay a
            // finished board, so the player goes back to the map.
            if ((next ? g->of_next() : g->of_retry()) == -1) {
                plat::log("level", next ? "next level did not start" : "retry did not start");
                do_close(false);
                break;
            }
            // Set only when the next level really started, and before do_close, which leaves this
            // scene.
            if (next && g->stage != nullptr && g->stage->ib_new_stage_opened) g->stage->ib_next_pressed = true;
            do_close(true);
            break;
        }
        case DialogAction::PAUSE_RESUME:
            ib_playing = true;
            if (panel_game->board_node) panel_game->board_node->set_visible(true);
            break;
        case DialogAction::PAUSE_QUIT:
            // With false, do_close only schedules the teardown for 1 s later, so the panels still
            // exist when of_abandon uses panel_game.
            do_close(false);
            of_abandon(104);
            break;
        case DialogAction::PAUSE_RESTART:
            // Has to come before do_close(true), which deletes panel_game at once, and before
            // of_retry, so that the reports and the saved progress are taken while the abandoned
            // attempt is still the current one.
            of_abandon(105);
            if (g->of_retry() == -1) {
                plat::log("level", "retry did not start");
                do_close(false);
                break;
            }
            do_close(true);
            break;
        case DialogAction::PAUSE_ASK_EXIT:
            DialogPub::make<DialogPauseAskExit>(this, 999, this);
            break;
        // Closing the shop resumes play, while a purchase or a free item only refreshes the lower
        // panel and leaves ib_playing as it was.
        case DialogAction::MAGIC_SHOP_CLOSE:
            ib_playing = true;
            panel_down->of_refresh();
            panel_up->of_refresh_base();
            break;
        case DialogAction::MAGIC_BOUGHT:
        case DialogAction::FREE_ITEM_IN:
            panel_down->of_refresh();
            break;
        case DialogAction::GOON_REFUSE:
            // The rush event counts a failure only while it runs and the level is new, the same
            // condition as in of_abandon.
            if (g->rush_lv != nullptr && g->rush_lv->of_is_doing() && g->ib_level_new) g->rush_lv->of_fail();
            run_action(plat::action::sequence(
                {plat::action::delay(0.1), plat::action::call([this] { panel_game->do_finish_dialog_show(); })}));
            break;
        case DialogAction::GOON_DONE:
            of_goon_done();
            break;
        default:
            break;
    }
}

// Settles a level given up from the pause dialog: it uses the life, reports the failure, fails the
// rush event where it applies and saves the progress. track_code is 104 for quitting and 105 for
// restarting.
void LayerGame::of_abandon(int track_code) {
    if (g->magic != nullptr) g->magic->of_use_life_do();
    PFJava::of_static_call_umeng_fail(g->il_level);
    g->of_track_level(track_code, 0);
    if (g->rush_lv != nullptr && g->rush_lv->of_is_doing() && g->ib_level_new) g->rush_lv->of_fail();
    if (panel_game != nullptr) panel_game->of_game_end_call_PemuAnalysis();
    g->of_level_progress_save(2);
}

// Continues a lost level with more moves or time and reopens play. The two blocks test the totals
// separately, so a level with both limits gets both extensions.
void LayerGame::of_goon_done() {
    // Copied on entry, so that the test for the bomb offer sees the tag as it was before the calls
    // in between.
    const std::string tag = g->str_tag;
    panel_up->of_play_add_5step();
    if (g->il_moves_total > 0) {
        g->il_moves_left += 5;
        ib_playing = true;
        panel_game->ib_busy = false;
        panel_up->of_refresh_base();
        panel_up->of_play_girl_xingfen();
    }
    if (g->il_time_total > 0) {
        // Adds 21 seconds but never goes beyond the level's total: with a total of 60, 0 left
        // becomes 21 and 50 left becomes 60; with a total of 15, 0 left becomes 15.
        g->il_time_left = std::min(g->il_time_total, g->il_time_left + 21);
        ib_playing = true;
        panel_game->ib_busy = false;
        // Without this reset of_can_touch_button would go on refusing, even with time on the clock
        // again.
        panel_game->ib_time_over = false;
        panel_up->of_play_girl_xingfen();
    }
    panel_game->do_goon_deal_data();
    if (tag != "goon_bomb") return;
    for (const CellPoint& p : g->screen->of_get_finish_succ_tool_create(1)) {
        // Must precede the indexing: a point off the board would reach outside the cell array.
        if (!g->screen->is_on_board(p.row, p.col)) continue;
        CandyCell* cell = g->screen->cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
        cell->tool = tool_bomb;
        cell->bomb_state = 1;
        panel_game->of_init_symbol_single(p.row, p.col);
        panel_game->effect_game->of_play_movie_tool_create(p.row, p.col);
        panel_game->do_finish_down_reset_combine_flag();
        g->play_sound("music/sound_create.mp3");
    }
}

// Leaves the level. With rebuild a fresh scene for the level now held by the manager replaces this
// one at once; without it the leaves close first and do_close_post goes to the map.
void LayerGame::do_close(bool rebuild) {
    // Input is cut off first, so that no touch or key starts anything during the second the leaves
    // need. The pointers are nulled because the listeners are not used again.
    if (touch_listener != nullptr) touch_listener->detach();
    if (key_listener != nullptr) key_listener->detach();
    touch_listener = nullptr;
    key_listener = nullptr;
    PUI::of_set_buttons_disabled(this);
    // Has to run before the of_after below, which is an action of this layer too and would be
    // cancelled with the rest, leaving the player behind closed leaves.
    stop_all_actions();
    if (panel_finish != nullptr && panel_finish->dialog_node != nullptr) panel_finish->dialog_node->set_visible(false);
    if (rebuild) {
        do_close_deal();
        plat::Director::instance().replace(LayerGame::createScene());
        return;
    }
    Leaves::make(this, leaves_name, 2000).timeline->play(0, leaves_close_frame, false);
    of_after(1, &LayerGame::do_close_post);
    g->play_sound("music/sound_ui_leaf_open.mp3");
}

// Empties the layer ahead of the scene change. The non-owning node pointers are nulled as well,
// since their nodes went with the children; of_play_yuanhua_do2 tests particle_batch for that
// reason.
void LayerGame::do_close_deal() {
    remove_all_children(true);
    stop_all_actions();
    stop_update();
    // Deleted and nulled one by one, so that the destructor deletes only what is left.
    delete std::exchange(panel_finish, nullptr);
    delete std::exchange(panel_up, nullptr);
    delete std::exchange(panel_down, nullptr);
    delete std::exchange(panel_game, nullptr);
    target_panel = nullptr;
    sprite_corner = nullptr;
    particle_batch = nullptr;
}

// Runs 1 s after do_close(false), when the leaves have played their closing frames, so the change
// of scene happens behind them.
void LayerGame::do_close_post() {
    do_close_deal();
    if (g->stage != nullptr) g->stage->ib_from_menu = false;
    plat::Director::instance().replace(LayerStageMap::createScene());
    g->play_music("music/music_menu.mp3");
}

void LayerGame::of_clear_memory() { plat::TextureCache::instance().drop_unused(); }

// ---- Start sequence and timer.

void LayerGame::of_show_competiton_start() {
    // From the map the level is already chosen: the leaves are put up covering the screen, where
    // the map's movie left off, and the dialog's answer is given directly. Otherwise DialogSelect
    // asks, and its answer arrives in doDialogAction.
    if (!ib_not_from_map) {
        Leaves::make(this, leaves_name, 1000).timeline->pause_at(leaves_cover_frame);
        doDialogAction(nullptr, DialogAction::SELECT_PLAY);
        return;
    }
    // More than three failures, so from the fourth on, the dialog is told through str_tag that
    // this is a hard level.
    if (g->ii_count_fail_times_current_level > 3) g->str_tag = DialogSelect::hard_level_tag;
    DialogSelect::make(this, 900, this);
}

void LayerGame::of_show_target_pre_loading_disappear() {
    // The leaves are found by the name that both start paths give them. Their running timeline is
    // stopped before a newly loaded one plays the opening, and the node removes itself after 3 s.
    if (plat::Node* leaves = PUI::of_find_by_name(this, leaves_name)) {
        plat::Timeline* timeline = plat::layout::load_timeline(Leaves::file);
        leaves->stop_all_actions();
        leaves->run_action(timeline);
        timeline->play(leaves_open_frame, timeline->last_frame(), false);
        leaves->run_action(plat::action::sequence({plat::action::delay(3), plat::action::remove_self()}));
    }
    g->play_sound("music/sound_ui_leaf_close.mp3");
    // Levels count from 1 and the list from 0: level 12 is entry 11. A level outside the list is
    // not counted.
    if (g->stage != nullptr && g->il_level >= 1 &&
        static_cast<std::size_t>(g->il_level) <= g->stage->stages.size()) {
        ++g->stage->stages[static_cast<std::size_t>(g->il_level - 1)].il_play_count;
        g->stage->of_save_stage();
    }
    if (panel_game->board_node) panel_game->board_node->set_visible(true);
    if (panel_up->root_node != nullptr) panel_up->root_node->set_visible(true);
    if (panel_down->root_node != nullptr) panel_down->root_node->set_visible(true);
    of_after(0.8, &LayerGame::of_show_target);
}

// Shows the goals and which limit applies, then closes after 3 s or on the button. Either way
// of_show_target_end carries the start on.
void LayerGame::of_show_target() {
    target_panel = PUI::of_create_dialog(this, target_file, 999, g->scale, target_open_end);
    // Without the panel the chain would stop here, so the next step is called directly and the
    // level still starts.
    if (target_panel == nullptr) {
        plat::log("level", "no goal panel");
        of_start_pre();
        return;
    }
    if (auto* button = PUI::of_find_by_name(target_panel, "button_target")) {
        if (auto* widget = button->as<plat::Widget>()) widget->add_click_listener([this](plat::Widget*) { of_show_target_end(); });
    }
    // Armed before the contents are filled in, so that a layout without panel_target, which
    // returns early below, still moves on to play.
    of_after(3, &LayerGame::of_show_target_end);
    g->play_sound("music/sound_msg_in.mp3");
    const bool moves = g->il_moves_total > 0;
    if (plat::Node* hidden = PUI::of_find_by_name(target_panel, moves ? "sprite_label_time" : "sprite_label_move")) {
        hidden->set_visible(false);
    }
    plat::Node* panel = PUI::of_find_by_name(target_panel, "panel_target");
    if (panel == nullptr) {
        plat::log("level", "no node panel_target");
        return;
    }
    const float w = panel->content_size().width;
    const float h = panel->content_size().height;
    const std::size_t n = g->target->targets.size();
    // Icons stand a third of the width apart, centred as a group. With w = 600, three goals start
    // at 100 and stand at 100, 300 and 500; two stand at 200 and 400; one stands at 300.
    const float first = n == 3 ? w / 2 - w / 3 : n == 2 ? w / 2 - w / 6 : w / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const CandyTargetSingle& goal = *g->target->targets[i];
        const float x = first + static_cast<float>(i) * w / 3;
        plat::Sprite* icon = plat::Sprite::create_with_frame_name(goal.str_image);
        icon->set_position(x, h / 2);
        icon->set_scale(0.33f);
        panel->add_child(icon, 1);
        // A goal without a target number is shown as 0.
        const std::string count = goal.target != nullptr ? PF::tostring(*goal.target) : "0";
        plat::Label* label = PUI::of_create_number_target(panel, x + 25, h / 2 - 20, 0.5f, 3, count);
        // The score goal is text only: its icon is hidden and the number is moved to the middle
        // and enlarged to twice the size.
        if (goal.str_image == "target_score.png") {
            icon->set_visible(false);
            if (label != nullptr) {
                label->set_position(w / 2, h / 2 - 22);
                label->set_scale(2);
            }
        }
    }
}

// Both the button and the 3 s timer lead here. The first call takes the panel out of target_panel,
// so the second finds null and returns.
void LayerGame::of_show_target_end() {
    if (target_panel == nullptr) return;
    plat::Node* panel = std::exchange(target_panel, nullptr);
    plat::Timeline* timeline = plat::layout::load_timeline(target_file);
    panel->stop_all_actions();
    panel->run_action(timeline);
    // The callback holds the local pointer because target_panel is already null. It is set before
    // play, so the panel is removed when its closing movie ends; the start goes on meanwhile.
    timeline->on_last_frame = [panel] { panel->remove_from_parent(true); };
    timeline->play(target_close_frame, timeline->last_frame(), false);
    of_start_pre();
}

// Puts the chosen boosters, the rush event's pieces and the start gift on the board, then
// schedules of_start. The guard lets it run once, since each run would use up boosters and place
// pieces again.
void LayerGame::of_start_pre() {
    if (ib_start_pre_done) return;
    ib_start_pre_done = true;
    std::vector<int> kinds;
    if (g->magic != nullptr) {
        for (const char* name : {"beforebombbomb", "beforesame", "beforelineline"}) {
            CandyMagicOne& magic = g->magic->of_get_magic(name);
            if (!magic.ib_selected) continue;
            // The choice is taken back before the use is tried, so a refused booster does not stay
            // selected.
            magic.ib_selected = false;
            // A refused use places nothing: the piece is paid for by the use.
            if (g->magic->of_use_magic(name) != 1) {
                plat::log("level", std::string("pre-level booster not used: ") + name);
                continue;
            }
            const std::string booster = name;
            if (booster == "beforebombbomb") {
                // A booster can stand for several pieces: bombbomb gives two bombs, same gives one
                // piece and lineline two lines, each with its own direction. With all three used,
                // kinds holds five entries.
                kinds.insert(kinds.end(), {tool_bomb, tool_bomb});
            } else if (booster == "beforesame") {
                kinds.push_back(tool_same);
            } else {
                kinds.push_back(random_line());
                kinds.push_back(random_line());
            }
            g->of_track_tool(301, 1, 1, booster);
            if (g->track != nullptr) g->track->of_add_magic_used(booster);
            g->of_track_total_count(TrackCountKind::MAGICUSED);
        }
    }
    CandyScreen& screen = *g->screen;
    if (g->rush_lv != nullptr && g->rush_lv->of_is_doing()) {
        const int tier = g->rush_lv->of_get_gift();
        // Tiers count from 1, so tier 3 reads awards[2]. A tier of 0 gives nothing, and one beyond
        // the list is only logged.
        if (tier > 0 && static_cast<std::size_t>(tier) <= g->rush_lv->awards.size()) {
            // No board takes more pieces than it has cells.
            const std::size_t cap = static_cast<std::size_t>(std::max(0, screen.ii_rows) * std::max(0, screen.ii_cols));
            for (const auto& [name, count] : g->rush_lv->awards[static_cast<std::size_t>(tier - 1)]) {
                for (std::int32_t i = 0; i < count && kinds.size() < cap; ++i) {
                    if (name == "beforebomb") kinds.push_back(tool_bomb);
                    else if (name == "beforesame") kinds.push_back(tool_same);
                    else if (name == "beforeline") kinds.push_back(random_line());
                    else break;
                }
            }
            if (tier <= 5 && g->track != nullptr) g->track->of_add_magic_used("treasure" + PF::tostring(tier));
        } else if (tier > 0) {
            plat::log("level", "rush tier without awards: " + PF::tostring(tier));
        }
    }
    if (!kinds.empty()) g->play_sound("music/sound_beginning_reward.mp3");
    const std::vector<CellPoint> cells = screen.of_get_finish_succ_tool_create(static_cast<int>(kinds.size()));
    // Runs to the shorter of the two lists: five pieces and four free cells place the first four,
    // and the fifth is dropped.
    for (std::size_t i = 0; i < cells.size() && i < kinds.size(); ++i) {
        if (screen.is_on_board(cells[i].row, cells[i].col)) of_place_tool(cells[i], kinds[i]);
    }
    // The ready-go movie belongs to levels with a time limit.
    if (g->il_time_total > 0) {
        const plat::Extent visible = plat::Director::instance().visible_size();
        PUI::of_create_movie_by_csb_once(this, "vekt_ui_csb/effect_ui_word_readygo.csb", visible.width / 2,
                                         visible.height / 2, 999, g->scale);
        g->play_sound("music/sound_readygo.mp3");
    }
    panel_game->do_finish_down_reset_combine_flag();
    // The gift is handled last, so its cell is chosen with the other pieces already on the board.
    // Its movie puts the piece down at 2.5 s (1.8 to open, 0.2 to grow, 0.5 to fly), within the
    // 3.5 s wait; without a gift play opens after 0.5 s.
    of_after(of_start_pre_deal_ad_gift() ? 3.5 : 0.5, &LayerGame::of_start);
}

// Turns a cell into a special piece and shows it. The caller must have checked that the point is
// on the board. The cell's data is written first, then the symbol is set up from it.
void LayerGame::of_place_tool(const CellPoint& p, int kind) {
    CandyCell* cell = g->screen->cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
    cell->tool = kind;
    cell->tool_color = random_colour();
    if (kind == tool_same) cell->symbol = symbol_colourless;
    if (kind == tool_bomb) cell->bomb_state = 1;
    panel_game->of_init_symbol_single(p.row, p.col);
    panel_game->effect_game->of_play_movie_tool_create(p.row, p.col);
}

// Gives the one piece won before the level and plays its box. The return value tells of_start_pre
// whether to allow for the movie. Clearing str_start_gift makes the gift count once, even when no
// cell is found for it.
bool LayerGame::of_start_pre_deal_ad_gift() {
    if (g->str_start_gift != "start_gift_one") return false;
    g->str_start_gift.clear();
    CandyScreen& screen = *g->screen;
    const std::vector<CellPoint> cells = screen.of_get_start_game_tool_create(1);
    if (cells.empty()) return false;
    const CellPoint p = cells.front();
    const int r1 = std::rand();
    const int r2 = std::rand();
    // One case in four is a bomb, the rest are split between row and column. r2 = 8 gives a bomb
    // whatever r1 is; r2 = 9 gives a row line with r1 = 7 and a column line with r1 = 6.
    const int kind = r2 % 4 == 0 ? tool_bomb : (r1 % 2 != 0 ? tool_row : tool_col);
    if (!screen.is_on_board(p.row, p.col)) return true;
    CandyCell* cell = screen.cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
    cell->tool = kind;
    // A cell without a symbol gets a colour; an existing symbol is kept. The data is in place from
    // here on, although the cell shows the piece only when the picture lands.
    if (cell->symbol < 0) cell->symbol = random_colour();
    if (kind == tool_bomb) cell->bomb_state = 1;

    // The box stays on screen once its movie has played.
    const plat::Extent visible = plat::Director::instance().visible_size();
    plat::Node* box = PUI::of_create_movie_by_csb_retain(this, gift_box_file, visible.width / 2, visible.height / 2,
                                                         999, g->scale_x * 0.7f);
    // The name is how of_start_pre_deal_ad_gift_post finds the box again when the delay is over.
    box->set_name(gift_box_name);
    plat::Node* lid = find_in(box, "node_gift_box");
    plat::Skeleton* skeleton = nullptr;
    if (lid != nullptr) {
        skeleton = plat::Skeleton::create("spine/ad/lihe.json", "spine/ad/lihe.atlas", 1);
        skeleton->set_position(0, -100);
        lid->add_child(skeleton, 0, "spine_gift");
        skeleton->set_animation(0, "act_normal", false);
    }
    g->play_sound("music/sound_dialog_out.mp3");

    // The piece's picture flies out of the box onto its cell, which then shows the piece.
    plat::Node* icon_parent = find_in(box, "node_pos_icon");
    // Without its own node the picture starts from the box itself, so the flight still ends in
    // showing the piece on the cell.
    if (icon_parent == nullptr) icon_parent = box;
    plat::Sprite* icon = plat::Sprite::create_with_frame_name(kind == tool_bomb ? "target_bomb.png" : "target_line.png");
    icon->set_position(0, 0);
    // Almost invisible at first, so the picture does not show before the box opens.
    icon->set_scale(0.01f);
    icon_parent->add_child(icon);
    namespace act = plat::action;
    // The middle of the cell in board units: column 3 with a cell width of 70 gives x = 245.
    const plat::Pt centre{(static_cast<float>(p.col) + 0.5f) * panel_game->cell_width,
                          (static_cast<float>(p.row) + 0.5f) * panel_game->cell_height};
    // The picture hangs under the box and the cell belongs to the board's layer, so the point goes
    // through world coordinates into the space of the picture's parent, where jump_to moves it.
    const plat::Pt destination = icon_parent->to_local(panel_game->layer_effect_top->to_world(centre));
    icon->run_action(act::sequence({act::delay(gift_open_seconds), act::call([this] { of_start_pre_deal_ad_gift_post(); }),
                                    act::scale_to(0.2, 1.2f),
                                    act::spawn({act::scale_to(0.5, 0.5f), act::jump_to(0.5, destination, 200, 1)}),
                                    act::call([this, p] {
                                        panel_game->of_init_symbol_single(p.row, p.col);
                                        panel_game->effect_game->of_play_movie_tool_create(p.row, p.col);
                                    }),
                                    act::remove_self()}));
    if (skeleton != nullptr) {
        // Starts closing the box with the same delay as the picture's flight. The action sits on
        // lid, the skeleton's parent, so it ends when that node goes.
        lid->run_action(act::sequence(
            {act::delay(gift_open_seconds), act::call([skeleton] { skeleton->set_animation(0, "act_close", false); })}));
    }
    return true;
}

void LayerGame::of_start_pre_deal_ad_gift_post() {
    step_trace::entry("of_start_pre_deal_ad_gift_post");
    plat::Node* box = PUI::of_find_by_name(this, gift_box_name);
    if (box == nullptr) return;
    if (plat::Node* at = find_in(box, "node_pos_effect")) {
        PUI::of_create_movie_by_csb_once(at, "vekt_effect_csb/effect_lihe.csb", 0, 0, 9, 1);
    }
    g->play_sound("music/sound_gift_boxshow.mp3");
}

// Opens play: touches, pause and countdown work from here on. The guard keeps a second call from
// starting a second tick, which would make the clock run twice as fast.
void LayerGame::of_start() {
    if (ib_started) return;
    ib_playing = ib_started = true;
    panel_game->of_create_help();
    of_after(1, &LayerGame::of_timing);
    if (g->rush_lv != nullptr) g->rush_lv->of_last_start_set(static_cast<int>(g->il_level));
    panel_game->do_clear(ClearAction{0});
    PFJava::of_static_call_umeng_start(g->il_level);
    g->of_track_level(101, 0);
    if (g->track != nullptr) g->track->of_reset_activity_info();
}

// The one-second tick. It arms the next one before anything else, so it runs through pauses and
// past the end of the time until do_close stops the layer's actions.
void LayerGame::of_timing() {
    of_after(1, &LayerGame::of_timing);
    // Counts every tick, paused or not, while the manager's il_time_used below counts only seconds
    // of play.
    if (g->track != nullptr) ++g->track->il_time_used;
    if (ib_playing && g->il_time_total >= 1) {
        --g->il_time_left;
        ++g->il_time_used;
        panel_up->of_refresh_base();
        // Going from 11 to 10 sounds the alarm once, 9 down to 1 sounds a warning each second, and
        // reaching 0 ends play. ib_playing is cleared before do_finish_time, so later ticks do not
        // count below 0.
        if (g->il_time_left < 1) {
            g->il_time_left = 0;
            ib_playing = false;
            panel_game->do_finish_time();
        } else if (g->il_time_left == 10) {
            g->play_sound("music/sound_time_out.mp3");
            panel_up->of_play_girl_dangerous();
        } else if (g->il_time_left < 10) {
            g->play_sound("music/sound_warning.mp3");
        }
    }
    // Tested again because the countdown above may just have ended play; no move is suggested
    // then.
    if (ib_playing) panel_game->do_help_next_points();
}

// Skips the bonus movie after a win: what the remaining time or moves would have earned is added
// in one go, and the finish dialog follows.
void LayerGame::on_tap_continue() {
    ib_tap_continue = true;
    if (plat::Node* button = PUI::of_find_by_name(this, "button_tap_continue")) button->set_visible(false);
    std::int64_t n = 0;
    if (g->il_time_total >= 1 && g->il_time_left >= 1) {
        // One piece per three seconds left, rounded up: 9 s give 3, 10 s give 4. When time is left
        // it takes precedence over the moves.
        n = (g->il_time_left + 2) / 3;
    } else if (g->il_moves_total >= 1 && g->il_moves_left >= 1) {
        n = g->il_moves_left;
    }
    if (n > 0) {
        std::vector<CellPoint> cells = g->screen->of_get_finish_succ_tool_create(static_cast<int>(n));
        if (!cells.empty()) do_finish_succ_score(cells);
    }
    const std::int64_t moves = g->il_moves_left;
    // A flat bonus by moves left, on top of the cells' score: 5 moves give 5000, 6 give 7000, 20
    // give 15000 and 21 or more give 20000. With none left nothing is added.
    const std::int64_t bonus = moves <= 0    ? 0
                               : moves <= 5  ? 5000
                               : moves <= 10 ? 7000
                               : moves <= 15 ? 10000
                               : moves <= 20 ? 15000
                                             : 20000;
    if (bonus > 0) g->target->of_add_score(bonus);
    panel_game->do_finish_dialog_show();
}

// Adds the tool score once for each listed cell that could take a piece, without placing one:
// three cells of which one cannot give twice il_bonus_tool_score. The caller's list is empty
// afterwards.
void LayerGame::do_finish_succ_score(std::vector<CellPoint>& cells) {
    while (!cells.empty()) {
        const CellPoint p = cells.front();
        cells.erase(cells.begin());
        if (!g->screen->is_on_board(p.row, p.col)) continue;
        const CandyCell* cell = g->screen->cells[static_cast<std::size_t>(p.row)][static_cast<std::size_t>(p.col)];
        if (cell != nullptr && cell->can_create_tool()) g->target->of_add_score(g->target->il_bonus_tool_score);
    }
}

void LayerGame::of_play_msg_bonus_time() {
    step_trace::entry("of_play_msg_bonus_time");
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(this, "vekt_effect_csb/effect_game_win_bonustime.csb", visible.width / 2,
                                     visible.height / 2, 999, g->scale_x);
    g->play_sound("music/sound_bonus_time.mp3");
    // With a negative count of moves the button to skip the bonus stays hidden.
    if (g->il_moves_left < 0) return;
    if (plat::Node* button = PUI::of_find_by_name(this, "button_tap_continue")) button->set_visible(true);
}

namespace {
// Placement of one jumping figure: x_offset is measured from the middle of the screen and, like
// scale, is multiplied by g->scale_x. With a scale of 2 an offset of -150 becomes -300.
struct JumpSkeleton {
    const char* name;
    const char* json;
    const char* atlas;
    float x_offset;
    float scale;
    int z;
};
constexpr JumpSkeleton jump_skeletons[] = {
    {"cat_full_length", "spine/cat/suc_jump/cat_full_length.json", "spine/cat/suc_jump/cat_full_length.atlas", -150,
     0.16f, 1002},
    {"mouse_full_length", "spine/cat/suc_jump/mouse_full_length.json", "spine/cat/suc_jump/mouse_full_length.atlas",
     -80, 0.12f, 1000},
    {"rabbit_full_length", "spine/cat/suc_jump/rabbit_full_length.json",
     "spine/cat/suc_jump/rabbit_full_length.atlas", -160, 0.12f, 1001},
};
}  // namespace

void LayerGame::of_play_msg_win_complete() {
    step_trace::entry("of_play_msg_win_complete");
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(this, "vekt_effect_csb/effect_game_win_complete.csb", visible.width / 2,
                                     visible.height / 2, 999, g->scale_x);
    g->play_sound("music/sound_win_complete.mp3");
    for (const JumpSkeleton& j : jump_skeletons) {
        plat::Skeleton* skeleton = nullptr;
        // A figure from an earlier call is used again and only its animation restarts, so repeated
        // calls do not pile up skeletons.
        if (plat::Node* found = child_named(j.name)) skeleton = found->as<plat::Skeleton>();
        if (skeleton == nullptr) {
            skeleton = plat::Skeleton::create(j.json, j.atlas, 1);
            skeleton->set_name(j.name);
            skeleton->set_anchor_point({0.5f, 0});
            skeleton->set_position(visible.width / 2 + g->scale_x * j.x_offset, visible.height * 0.75f);
            skeleton->set_scale(g->scale_x * j.scale);
            add_child(skeleton, j.z);
        }
        skeleton->set_animation(0, "animation", false);
    }
}

// Shows one of four praise words and makes the girl laugh, but not once the level is won, when the
// win messages have the screen.
void LayerGame::of_play_msg_rand() {
    step_trace::entry("of_play_msg_rand");
    if (panel_game != nullptr && panel_game->ib_won) return;
    const std::int64_t now = PFJava::of_get_time_seconds();
    // Whole seconds are compared, so the gap must be at least 2: after a word at 100, a call at
    // 101 is dropped and one at 102 plays.
    if (!(now - il_last_word_time > 1)) return;
    il_last_word_time = now;
    const std::string file = "vekt_ui_csb/effect_ui_word_combo_" + PF::tostring(std::rand() % 4 + 1) + ".csb";
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(this, file, visible.width / 2, visible.height / 2, 9, g->scale_x);
    g->play_sound("music/sound_combo.mp3");
    if (panel_up != nullptr) panel_up->of_play_girl_daxiao();
}

void LayerGame::of_play_msg_no_match() {
    step_trace::entry("of_play_msg_no_match");
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(this, "vekt_ui_csb/effect_ui_word_noway.csb", visible.width / 2,
                                     visible.height / 2, 9, g->scale);
    g->play_sound("music/sound_shuffle.mp3");
}

void LayerGame::of_play_msg_fail_no_way() {
    step_trace::entry("of_play_msg_fail_no_way");
    const plat::Extent visible = plat::Director::instance().visible_size();
    PUI::of_create_movie_by_csb_once(this, "vekt_ui_csb/effect_ui_word_nomorematch.csb", visible.width / 2,
                                     visible.height / 2, 9, g->scale);
    g->play_sound("music/sound_msg_in.mp3");
}

// Sets off count fireworks, 0.6 s apart. The columns repeat every four at x = 120, 240, 360 and
// 480.
void LayerGame::of_play_yuanhua(int count) {
    step_trace::entry("of_play_yuanhua", count);
    if (count <= 0) return;
    // The batch is scaled by g->scale, so positions inside it are in unscaled units: a visible
    // height of 1280 at scale 2 is 640 here.
    const float height = plat::Director::instance().visible_size().height / g->scale;
    for (int i = 0; i < count; ++i) {
        const float x = static_cast<float>((i % 4 + 1) * 120);
        // Even ones burst at 0.7 of the height, odd ones at random between 0.66 and just under
        // 0.96. For a height of 640 the even ones are at y = 448.
        const float f = i % 2 == 0 ? 0.7f : 0.66f + 0.3f * static_cast<float>(std::rand() % 10000) / 10000.0f;
        of_play_yuanhua_do1(x, height * f, i);
    }
}

// The wait grows with the index: number 0 goes off at once and number 3 after 1.8 s. As actions of
// the layer, those still waiting are dropped by do_close.
void LayerGame::of_play_yuanhua_do1(float x, float y, int i) {
    run_action(plat::action::sequence({plat::action::delay(i * 0.6),
                                       plat::action::call([this, x, y, i] { of_play_yuanhua_do2(x, y, i); })}));
}

void LayerGame::of_play_yuanhua_do2(float x, float y, int i) {
    if (particle_batch == nullptr) return;
    plat::ParticleSystem* system =
        plat::ParticleSystem::create("particle/particle_yuanhua_exp" + PF::tostring(i % 2) + ".plist");
    // The batch's own texture is used, narrowed to the frame's rectangle. When the frame is
    // missing the system gets the whole texture, so a firework still appears.
    if (const plat::SpriteFrame* frame = plat::SpriteFrameCache::shared().find("particle_yuanhua.png")) {
        system->set_texture(particle_batch->texture(), frame->rect);
    } else {
        plat::log("level", "no sprite frame particle_yuanhua.png for the fireworks");
        system->set_texture(particle_batch->texture());
    }
    system->set_position(x, y);
    system->set_scale(2);
    // A finished system takes itself out of the batch; otherwise each burst would leave one behind
    // until the level closes.
    system->set_auto_remove(true);
    particle_batch->add_child(system);
}
