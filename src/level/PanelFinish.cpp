// The result panel: the offers' decisions, the win and lose dialogs, the goal marks, the
// delayed stars, rating, sale and seven-day calls, the bookkeeping of a result and the buttons.
#include "level/PanelFinish.h"

#include <cstddef>
#include <string>

#include "board/CandyTarget.h"
#include "board/CandyTargetSingle.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogLayout.h"
#include "dialogs/DialogRate.h"
#include "dialogs/DialogSevenDayGift.h"
#include "level/GiftVideoState.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelUp.h"
#include "platform/Audio.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStage.h"
#include "state/CandyTask.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "result";
constexpr const char* click_sound = "music/sound_button_clicked.mp3";
// Wider than 480 / 799 (width / height): the win dialog is drawn at 0.8 of the scale.
constexpr float wide_ratio = 0.6007509f;
constexpr float wide_factor = 0.8f;
constexpr int fireworks = 5;

struct StarShow {
    const char* node;
    const char* sound;
    double at;
};
// Ordered by star count: entry i is shown from i + 1 stars on, at its own delay in seconds, so the
// stars appear one after another.
constexpr StarShow star_shows[] = {
    {"xx1", "music/sound_progress_star.mp3", 0.5},
    {"xx2", "music/sound_progress_star2.mp3", 0.8},
    {"xx3", "music/sound_progress_star3.mp3", 1.1},
};

// The stored text of a record, or of its legacy name when that is empty.
std::string read_with_legacy(const char* record, const char* legacy) {
    // The legacy record is only read, never rewritten here; the first save under the new name
    // takes over from then on.
    std::string text = PF::read_string(record);
    if (text.empty()) text = PF::read_string(legacy);
    return text;
}

// A failed write is logged and not reported to the caller, so storage trouble cannot stop the
// result from being shown.
void save_logged(const std::string& record, const std::string& text) {
    if (!PF::save_string(record, text)) plat::log(kTag, "record " + record + " not saved; the result goes on");
}

// The background music of the result, played once, while music is on.
void play_result_music(const char* file) {
    if (g->ib_music) plat::Audio::instance().play_music(file, false);
}

// Decides between win and loss for the whole panel. Without a target the level counts as not
// passed.
bool level_passed() { return g->target != nullptr && g->target->is_passed(); }

// Sends the video offer of the placement, with a video ready; false (nothing sent) without one.
bool offer_video(VideoPlacement placement) {
    // The offer event is sent only when a video can play, so callers must test their other
    // conditions first to avoid reporting an offer that is not shown.
    if (!PFJava::of_vedio_can_play()) return false;
    AnalyticsPayload::send_video_offer(placement);
    return true;
}
}  // namespace

// Runs once per result, so the finish count and the ad interval are updated here and not in
// of_init_ui, which can run again after an offer.
PanelFinish::PanelFinish(LayerGame* layer) : layer_game(layer) {
    ++g->ii_finish_count;
    if (level_passed()) {
        PFJava::of_ad_interval_success();
    } else {
        PFJava::of_ad_interval_failed();
    }
    of_init_ui();
}

// Either an offer or the result dialog comes out of one run. An offer returns early and leaves
// dialog_node null, so a later call can continue, and the offered flags make that call pass the
// same offer by.
void PanelFinish::of_init_ui() {
    step_trace::entry("PanelFinish::of_init_ui");
    // Once a dialog exists, a further call does nothing, which keeps the result from being counted
    // or rewarded twice.
    if (dialog_node != nullptr) return;
    g->of_level_progress_save(2);
    AnalyticsPayload::of_set_page(VideoPlacement::PACKAGE_REWARD_FINISH);
    // The order of the tests matters: offer_video sends its event as a side effect and must come
    // last. The flag is set before the return so that the gift is offered once per panel.
    if (!ib_gift_offered && PanelDown::ii_video_played == GiftVideoState::OFFERED &&
        offer_video(VideoPlacement::PACKAGE_REWARD)) {
        ib_gift_offered = true;
        of_ad_gift_show();
        g->of_track_function("n_video_packageRewardFinish_button");
        return;
    }
    // The board and the top bar are hidden, not deleted; the level layer still owns them.
    if (PanelGame* panel = layer_game->panel_game; panel != nullptr && panel->board_node) {
        panel->board_node->set_visible(false);
    }
    if (PanelUp* up = layer_game->panel_up; up != nullptr && up->root_node != nullptr) up->root_node->set_visible(false);
    const bool won = level_passed();
    if (!won) {
        of_init_fail();
        play_result_music("music/music_fail.mp3");
        if (g->track != nullptr) g->track->of_track_fail();
    } else {
        // Stored before the offer below can return, so the passed level is kept even if the player
        // goes no further. A repeated call finds it stored and writes nothing.
        of_save_passed_level();
        AnalyticsPayload::of_set_page(VideoPlacement::SPECIAL_LEVEL);
        // Needs at least 4 counted failures on this level: with 3 the win dialog follows directly.
        if (!ib_hard_offered && g->ii_count_fail_times_current_level >= 4 &&
            offer_video(VideoPlacement::SPECIAL_LEVEL)) {
            ib_hard_offered = true;
            of_ad_hard_show();
            g->of_track_function("n_video_specialLevel_button");
            return;
        }
        of_init_succ();
        play_result_music("music/music_succ.mp3");
        PFJava::of_static_call_submit_score(0, g->il_level, false);
        if (g->track != nullptr) g->track->of_track_succ();
        // The delayed call needs only the layer, so it captures that pointer and not this panel.
        LayerGame* layer = layer_game;
        DialogLayout::after(dialog_node, 1, [layer] { layer->of_play_yuanhua(fireworks); });
    }
    // Reached only when no offer returned earlier, so waiting on an offer does not count the
    // result.
    of_count_result();
    PFJava::of_add_lumtar_level();
    DialogLayout::after(dialog_node, 2, [this] { of_sevenday_gift_show(); });
    // Comes last because target_panel is looked up while the dialog is built. If the dialog failed
    // to load, the goals are skipped.
    of_init_target();
}

// The record holds the highest passed level and only grows. With 40 stored, replaying level 12
// changes nothing, while passing 41 stores 41 and sends the level-up event.
void PanelFinish::of_save_passed_level() {
    const std::string text = read_with_legacy(passed_record, passed_old_record);
    const std::int64_t passed = read_logged(kTag, passed_record, "level", text, 0, max_passed_level);
    if (passed >= g->il_level) return;
    save_logged(passed_record, PF::tostring(g->il_level));
    PFJava::of_firebase_level_up_log(PF::tostring(g->il_level));
}

// The counters are nested: every result adds a play, a pass also adds a success, and a pass with
// three stars adds to the third. A three-star win therefore raises all three, with a save after
// each.
void PanelFinish::of_count_result() {
    if (CandyTask* task = g->task; task != nullptr) {
        ++task->today_real_play;
        task->of_save();
        if (level_passed()) {
            ++task->today_real_succ;
            task->of_save();
            if (g->target->il_stars == 3) {
                ++task->today_real_3star;
                task->of_save();
            }
        }
    }
    // Written even when there is no task object.
    save_logged(record_names::last_finish, PF::tostring(g->il_level));
}

void PanelFinish::of_init_succ() {
    const plat::Extent visible = plat::Director::instance().visible_size();
    float scale = g->scale;
    // The height test guards the division. A 768 by 1024 view has ratio 0.75 and gets the smaller
    // dialog; 720 by 1280 has 0.5625 and keeps the full scale.
    if (visible.height > 0 && visible.width / visible.height > wide_ratio) scale *= wide_factor;
    dialog_node = PUI::of_create_dialog(layer_game, succ_file, dialog_z, scale, succ_frames);
    if (dialog_node == nullptr) return;
    const DialogLayout layout(dialog_node, succ_file);
    of_init_rocket(dialog_node);
    of_init_chest_succ(dialog_node);
    layout.bind("button_retry", [this] { on_retry(); });
    layout.bind("button_next", [this] { on_next(); });
    layout.bind("button_home", [this] { on_menu(); });
    // With no stage data, or when the next level cannot be opened yet, the button is hidden
    // although its handler is bound.
    if (g->stage == nullptr || !g->stage->of_can_open_next(g->il_level)) layout.show("button_next", false);
    // Hides the three stars, so it runs before the delayed calls that reveal them.
    of_init_labels();

    const std::int64_t stars = g->target->il_stars;
    for (std::size_t i = 0; i < std::size(star_shows); ++i) {
        // With 2 stars, entries 0 and 1 are scheduled at 0.5 and 0.8 seconds, and entry 2 ends the
        // loop since 2 is less than 3.
        if (stars < static_cast<std::int64_t>(i) + 1) break;
        plat::Node* star = layout.find(star_shows[i].node);
        if (star == nullptr) continue;
        const std::string sound = star_shows[i].sound;
        DialogLayout::after(dialog_node, star_shows[i].at, [this, star, sound] { of_play_star_show(star, sound); });
    }
    // One coin for a three-star win, added with saturation so a full balance cannot wrap round. A
    // failed save is only logged.
    if (stars >= 3) {
        g->magic->pub_money1 = sat_add(g->magic->pub_money1, 1);
        if (!g->magic->of_save()) plat::log(kTag, "the three-star coin was not stored");
    }
    // Anything but the exact text "true" counts as not rated, an empty record included, so the
    // dialog can return each time this level is won.
    if (g->il_level == rate_level && read_with_legacy(DialogRate::rate_record, rate_old_record) != "true") {
        DialogLayout::after(dialog_node, 0.2, [this] { of_rate(); });
    }
    DialogLayout::after(layer_game, 1, [this] { of_show_coin_buy(); });
}

void PanelFinish::of_init_fail() {
    dialog_node = PUI::of_create_dialog(layer_game, fail_file, dialog_z, g->scale, fail_frames);
    if (dialog_node == nullptr) return;
    of_init_chest_fail(dialog_node);
    // The scale is set again to the same value: the dialog stays centred as it was placed.
    dialog_node->set_scale(g->scale);
    plat::Timeline* timeline = plat::layout::load_timeline(fail_file);
    // The timeline has to be attached to the dialog before it is played; it runs once, without
    // looping.
    dialog_node->run_action(timeline);
    timeline->play(0, false);
    const DialogLayout layout(dialog_node, fail_file);
    layout.bind("button_retry", [this] { on_retry(); });
    layout.bind("button_home", [this] { on_menu(); });
    of_init_labels();
}

// Shared by both dialogs, so the file name passed on must match the one just loaded. The stars are
// hidden in either case, and only the win dialog schedules them to appear.
void PanelFinish::of_init_labels() {
    const DialogLayout layout(dialog_node, level_passed() ? succ_file : fail_file);
    target_panel = layout.find("panel_target");
    layout.set_text("label_level", PF::tostring(g->il_level));
    layout.set_text("label_score", PF::tostring(g->target->il_score));
    for (const StarShow& s : star_shows) layout.show(s.node, false);
}

// Places one icon per goal in a row centred for up to four goals, each with a mark for met or
// missed.
void PanelFinish::of_init_target() {
    if (target_panel == nullptr) return;
    const float w = target_panel->content_size().width;
    const float h = target_panel->content_size().height;
    const std::size_t n = g->target->targets.size();
    const float step = w * 0.25f + 20;
    // With a width of 400 the step is 120. One goal sits at 200, two at 140 and 260, three at 80,
    // 200 and 320, four at 20, 140, 260 and 380.
    const float x0 = n <= 1 ? w * 0.5f : n == 2 ? w * 0.5f - 0.5f * step : n == 3 ? w * 0.5f - step : w * 0.5f - 1.5f * step;
    for (std::size_t i = 0; i < n; ++i) {
        const CandyTargetSingle& goal = *g->target->targets[i];
        const float x = x0 + step * static_cast<float>(i);
        plat::Sprite* icon = plat::Sprite::create_with_frame_name(goal.str_image);
        icon->set_position(x, h * 0.5f);
        icon->set_scale(h * 0.7f / 128);
        target_panel->add_child(icon);
        // Goals point at their counters. A missing pointer reads as 0, so a goal without a wanted
        // amount compares 0 with 0 and gets the right mark.
        const std::int64_t progress = goal.progress != nullptr ? *goal.progress : 0;
        const std::int64_t wanted = goal.target != nullptr ? *goal.target : 0;
        plat::Sprite* mark = plat::Sprite::create_with_frame_name(progress < wanted ? "target_back_fail.png"
                                                                                   : "target_back_right.png");
        mark->set_position(x + h * 0.33f, h * 0.5f - h * 0.33f);
        mark->set_scale(0.8f);
        target_panel->add_child(mark, 4);
    }
}

// The effect is a child of the star and uses the star's own size, so it stays centred on it
// whatever the dialog's scale.
void PanelFinish::of_play_star_show(plat::Node* star, const std::string& sound) {
    star->set_visible(true);
    const plat::Extent size = star->content_size();
    PUI::of_create_movie_by_csb_once(star, stars_file, size.width / 2, size.height / 2, 0, 1);
    g->play_sound(sound);
}

// No listener is passed, so closing this dialog reports nothing to the level layer.
void PanelFinish::of_rate() { DialogPub::make<DialogRate>(layer_game, 999, nullptr); }

void PanelFinish::of_show_coin_buy() { DialogBuyCoin1::of_show_sale_dialog(layer_game, nullptr, 0.1f); }

void PanelFinish::of_sevenday_gift_show() {
    const std::int64_t day = DialogSevenDayGift::of_get_seven_day_number();
    // Both limits apply: the day must lie in 1 to 7 and the level above 10, so level 10 shows
    // nothing and level 11 can.
    if (day >= 1 && day <= 7 && g->il_level > 10) DialogSevenDayGift::make(layer_game, 999, nullptr);
}

// The level scene deletes this panel inside the report: each handler keeps what it needs in
// locals and reports last.
void PanelFinish::on_retry() {
    LayerGame* layer = layer_game;
    AnalyticsPayload::send_one(AnalyticsEvent::RESULT_BUTTON, "5");
    g->play_sound(click_sound);
    layer->doDialogAction(nullptr, DialogAction::FINISH_RETRY);
}

void PanelFinish::on_next() {
    LayerGame* layer = layer_game;
    AnalyticsPayload::send_one(AnalyticsEvent::RESULT_BUTTON, "6");
    g->play_sound(click_sound);
    layer->doDialogAction(nullptr, DialogAction::FINISH_NEXT);
}

void PanelFinish::on_menu() {
    LayerGame* layer = layer_game;
    AnalyticsPayload::send_one(AnalyticsEvent::RESULT_BUTTON, "7");
    g->play_sound(click_sound);
    layer->doDialogAction(nullptr, DialogAction::FINISH_MENU);
    // Runs after the report and so may use only the global state; touching a member here would
    // read a deleted panel.
    g->of_track_function("n_event_finish_close_button");
}
