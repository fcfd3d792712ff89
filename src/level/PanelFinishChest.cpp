// The result dialogs' star chest and rush rocket. The chest shows the chest record; on a win the
// stars it added fly one by one into the chest's bar. The rocket rises on a first pass while the
// rush event runs, with a plane movie and a level-up burst.
#include <algorithm>
#include <string>
#include <vector>

#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogLayout.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "platform/Actions.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "play/StepTrace.h"
#include "scenes/PanelCoinPub.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"

namespace {
// All in seconds. Star k (from 0) launches at 1.2 + 0.25k and lands 0.6 later. With three stars
// the last lands at 2.3 and the final chest refresh runs at 1.2 + 3 × 0.25 + 0.5 = 2.45. Keep
// flight_gap + refresh_after above flight_seconds, or a late landing would write its count over
// the refreshed chest.
constexpr double flight_start = 1.2;
constexpr double flight_seconds = 0.6;
constexpr double flight_gap = 0.25;
constexpr double refresh_after = 0.5;
constexpr double plane_delay = 0.7;

// The null test comes first, so a true result also allows g->rush_lv to be dereferenced, as
// of_init_rocket does.
bool rush_running() { return g->rush_lv != nullptr && g->rush_lv->of_is_doing(); }

// Gives null for a null root as well as for a missing name, so a lookup below an absent node needs
// no test of its own.
template <class T>
T* find_as(plat::Node* root, const char* name) {
    plat::Node* node = root != nullptr ? PUI::of_find_by_name(root, name) : nullptr;
    return node != nullptr ? node->as<T>() : nullptr;
}

// The node's position in the dialog's own space.
plat::Pt in_dialog(plat::Node* dialog, plat::Node* node) {
    plat::Node* parent = node->parent();
    // A node's position is in its parent's space, so for a deeper node it goes through world
    // space; a direct child's is already the dialog's.
    return parent == nullptr || parent == dialog ? node->position() : dialog->to_local(parent->to_world(node->position()));
}

// Percent and count of the chest bar for `value` stars toward a chest of `per`.
void show_bar(plat::LoadingBar* bar, plat::Label* label, std::int64_t value, std::int64_t per) {
    // Multiplies before the integer division: 7 of 20 gives 700 / 20 = 35, where 7 / 20 first
    // would give 0. A chest size of zero or less shows an empty bar instead of dividing.
    if (bar != nullptr) bar->set_percent(per > 0 ? static_cast<float>(value * 100 / per) : 0);
    if (label != nullptr) label->set_text(PF::tostring(value) + "/" + PF::tostring(per));
}
}  // namespace

void PanelFinish::of_init_rocket(plat::Node* dialog) {
    step_trace::entry("PanelFinish::of_init_rocket");
    const DialogLayout layout(dialog, "result dialog");
    plat::Node* rocket = layout.find("node_rushlv");
    if (rocket == nullptr) return;
    rocket->set_visible(rush_running());
    if (!rush_running()) return;
    CandyRushLv& rush = *g->rush_lv;
    plat::Node* plane = layout.find("node_rushlv_plane", rocket);
    plat::Node* change = layout.find("node_rushlv_change", rocket);
    auto* icon = find_as<plat::Sprite>(change, "rushlv_icon");
    auto* burst = find_as<plat::ParticleSystem>(change, "effect_rushlv_up");
    // A replayed level earns no rise: the current picture is set at once, and neither the pass nor
    // the movie follows.
    if (!g->ib_level_new) {
        rush.of_set_png_sprite(icon);
        return;
    }
    // Read before of_pass_level, which may change it: the icon keeps this older picture until the
    // burst swaps it.
    const int old = rush.of_get_rocket_lv();
    rush.of_pass_level(static_cast<int>(g->il_level));
    // The pass is already counted here; what follows is show only: plane movie, then burst and new
    // picture.
    DialogLayout::after(change, plane_delay, [this, plane, burst, icon] { of_show_plane_fly(plane, burst, icon); });
    rush.of_set_png_sprite(icon, CandyRushLv::rocket_picture(old));
}

void PanelFinish::of_show_plane_fly(plat::Node* plane, plat::ParticleSystem* burst, plat::Sprite* icon) {
    if (plane == nullptr) {
        plat::log("level", "no rocket plane: the level-up shows at once");
        of_show_rocket_lvup_animation(burst, icon);
        return;
    }
    plat::Timeline* timeline = plat::layout::load_timeline(plane_file);
    // The level-up hangs on the movie's last frame, so the timeline has to play through once,
    // without looping, for the icon to change.
    timeline->on_last_frame = [this, burst, icon] { of_show_rocket_lvup_animation(burst, icon); };
    plane->run_action(timeline);
    timeline->play(0, false);
}

void PanelFinish::of_show_rocket_lvup_animation(plat::ParticleSystem* burst, plat::Sprite* icon) {
    if (burst != nullptr) {
        burst->set_auto_remove(true);
        burst->reset_system();
    }
    if (icon == nullptr) return;
    // With no picture named, the icon takes the one for the rocket's present level, which
    // of_pass_level has already updated.
    g->rush_lv->of_set_png_sprite(icon);
    icon->run_action(plat::action::sequence({plat::action::scale_to(0.5, 1.3f), plat::action::scale_to(0.5, 1.0f)}));
}

void PanelFinish::of_init_chest_succ(plat::Node* dialog) {
    step_trace::entry("PanelFinish::of_init_chest_succ");
    plat::Node* chest = PUI::of_find_by_name(dialog, "stars_reward");
    // The button is looked up below the chest node, not in the whole dialog.
    DialogLayout(dialog, "result dialog").bind("chest_btn", [this] { on_award_box(); }, chest);
    if (g->ii_new_stars >= 1) {
        of_show_box_animation(dialog, chest, g->ii_new_stars);
    } else {
        PanelCoinPub::of_refresh_starbox(chest);
    }
}

void PanelFinish::of_init_chest_fail(plat::Node* dialog) {
    step_trace::entry("PanelFinish::of_init_chest_fail");
    plat::Node* chest = PUI::of_find_by_name(dialog, "stars_reward");
    DialogLayout(dialog, "result dialog").bind("chest_btn", [this] { on_award_box(); }, chest);
    if (chest != nullptr) DialogLayout::play_timeline(chest, PanelCoinPub::chest_timeline, true);
    PanelCoinPub::of_refresh_starbox(chest);
}

void PanelFinish::of_show_box_animation(plat::Node* dialog, plat::Node* chest, int new_stars) {
    if (dialog == nullptr || chest == nullptr || g->star_box == nullptr) {
        plat::log("level", "no star chest on the result dialog");
        return;
    }
    const CandyStarBox& box = *g->star_box;
    const std::int64_t not_used = box.of_get_not_used_star();
    const std::int64_t per = box.il_star_per_box;
    const bool gold = box.of_get_cur_box_lv() == StarBoxKind::GOLD;
    const DialogLayout layout(chest, "result dialog");
    layout.show("sp_box_silver", !gold);
    layout.show("sp_box_gold", gold);

    // The open look already counts the new stars; the bar starts from the count before them.
    chest->stop_all_actions();
    plat::Timeline* timeline = plat::layout::load_timeline(PanelCoinPub::chest_timeline);
    chest->run_action(timeline);
    // Counts the stars of this win too, so a chest they fill loops its timeline from the start
    // while the bar is still filling; otherwise the timeline is held at frame 0.
    const bool full = not_used >= per;
    layout.show("chest_panel_open", full);
    if (full) {
        timeline->play(0, true);
    } else {
        timeline->pause_at(0);
    }
    // With 18 unused stars, 3 of them new, and 20 per chest, the bar starts at 15 and the flights
    // count 16, 17, 18. The inner max keeps the upper bound from falling below 0, which std::clamp
    // does not allow.
    const std::int64_t before = std::clamp<std::int64_t>(not_used - new_stars, 0, std::max<std::int64_t>(per, 0));
    auto* bar = find_as<plat::LoadingBar>(chest, "chest_bar2");
    auto* label = find_as<plat::Label>(chest, "label_star");
    show_bar(bar, label, before, per);

    // Levels count from 1 and stages from 0; a level below 1 is held to index 0.
    const std::size_t index = static_cast<std::size_t>(std::max<std::int64_t>(g->il_level - 1, 0));
    const int best = g->stage != nullptr && index < g->stage->stages.size() ? g->stage->stages[index].il_stars : 0;
    plat::Node* goal = layout.find("node_boxstar_target_pos", dialog);
    const plat::Pt target = goal != nullptr ? in_dialog(dialog, goal) : plat::Pt{};

    std::vector<plat::Action*> steps{plat::action::delay(flight_start)};
    for (int k = 0; k < new_stars; ++k) {
        // The new stars are the topmost of the level's stored ones: 3 stored with 2 new flies
        // stars 2 and 3. If no stage entry exists, best is 0 and the numbers fall below 1, which
        // of_star_fly counts without a flight.
        const int star = best - new_stars + 1 + k;
        const int value = static_cast<int>(before) + k + 1;
        steps.push_back(plat::action::call(
            [this, dialog, star, target, bar, label, value] { of_star_fly(dialog, star, target, bar, label, value); }));
        steps.push_back(plat::action::delay(flight_gap));
    }
    steps.push_back(plat::action::delay(refresh_after));
    // Ends on the chest's own state, replacing the counts the flights wrote.
    steps.push_back(plat::action::call([chest] { PanelCoinPub::of_refresh_starbox(chest); }));
    dialog->run_action(plat::action::sequence(steps));
}

void PanelFinish::of_star_fly(plat::Node* dialog, int star, plat::Pt target, plat::LoadingBar* bar,
                              plat::Label* label, int value) {
    // A slot the dialog lacks (or below the first star) skips its flight; the bar still counts
    // the star when it would have landed, so the count keeps rising in order.
    plat::Node* slot = star >= 1 && star <= 3 ? PUI::of_find_by_name(dialog, "node_boxstar" + PF::tostring(star) + "_pos")
                                              : nullptr;
    if (slot == nullptr) {
        plat::log("level", "no star slot " + PF::tostring(star) + " on the result dialog: no flight");
        DialogLayout::after(dialog, flight_seconds, [this, bar, label, value] { of_box_bar_add(bar, label, value); });
        return;
    }
    // Start and target are both in the dialog's space, the one the sprite moves in.
    const plat::Pt from = in_dialog(dialog, slot);
    plat::Sprite* sprite = PUI::of_create_sprite_by_position_frame(dialog, from.x, from.y, "box_star.png", 10);
    // Moving and shrinking run together; the bar counts on landing, and removal comes last because
    // it ends the sprite that runs the sequence.
    sprite->run_action(plat::action::sequence(
        {plat::action::spawn({plat::action::move_to(flight_seconds, target), plat::action::scale_to(flight_seconds, 0.5f)}),
         plat::action::call([this, bar, label, value] { of_box_bar_add(bar, label, value); }),
         plat::action::remove_self()}));
}

void PanelFinish::of_box_bar_add(plat::LoadingBar* bar, plat::Label* label, int value) {
    // The chest size is read again at each landing, and without a star box the bar stays as it is.
    if (g->star_box != nullptr) show_bar(bar, label, value, g->star_box->il_star_per_box);
}

void PanelFinish::on_award_box() {
    // The chest of the one result dialog standing.
    PanelCoinPub::of_open_starbox(PUI::of_find_by_name(layer_game, "stars_reward"), layer_game, layer_game);
}
