/*
 * Builds the level's top bar and keeps it current. The constructor looks up the nodes once, and
 * one that isn't found stays null, so the refreshing code tests before use. of_refresh_base copies
 * score, moves and seconds into the labels and compares the score with il_last_score to spot stars
 * just reached. Goal counts take another path: of_play_target_add sends a sprite from the board to
 * a goal slot, and its landing calls of_refresh_target, which lowers that slot's own count. The
 * girl's animation follows the moves and seconds left until success locks it.
 */
#include "level/PanelUp.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "board/CandyTargetSingle.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "level/LayerGame.h"
#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "platform/LoadingBar.h"
#include "platform/Log.h"
#include "platform/ParticleSystem.h"
#include "platform/ProgressTimer.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "platform/Timeline.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
constexpr const char* star_movie = "vekt_ui_csb/ui_effect_star.csb";

// The node of that name under root, or null with a log line.
plat::Node* find(plat::Node* root, const std::string& name) {
    plat::Node* node = root != nullptr ? PUI::of_find_by_name(root, name) : nullptr;
    if (node == nullptr && root != nullptr) plat::log("level", "no node " + name + " in the top bar");
    return node;
}

plat::Label* find_label(plat::Node* root, const std::string& name) {
    plat::Node* node = find(root, name);
    return node != nullptr ? node->as<plat::Label>() : nullptr;
}

void set_text(plat::Label* label, std::int64_t value) {
    if (label != nullptr) label->set_text(PF::tostring(value));
}

float distance(plat::Pt a, plat::Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

float random_unit() { return static_cast<float>(std::rand() % 10000) / 10000.0f; }
}  // namespace

// The nodes must exist before the first refresh fills them. il_last_score is still 0 then, so a
// bar built over a score already past a star threshold plays that star's effect at once.
PanelUp::PanelUp(LayerGame* owner) : layer_game(owner) {
    of_init();
    of_refresh_base();
}

void PanelUp::of_init() {
    root_node = plat::layout::load(layout_file);
    if (root_node == nullptr) return;
    const plat::Extent visible = plat::Director::instance().visible_size();
    root_node->set_position(0, visible.height - 256 * g->scale);
    layer_game->add_child(root_node, 0);
    root_node->set_scale(g->scale_x);
    of_init_girl();
    panel_target = find(root_node, "panel_target");
    label_level = find_label(root_node, "label_level");
    label_score = find_label(root_node, "label_score");
    label_moves = find_label(root_node, "label_moves");
    label_time = find_label(root_node, "label_time");
    set_text(label_level, g->il_level);
    set_text(label_score, g->target->il_score);
    const bool moves = g->il_moves_total >= 1;
    for (const auto& [name, shown] : {std::pair{"label_moves", moves}, std::pair{"sp_move_title", moves},
                                      std::pair{"label_time", !moves}, std::pair{"sp_time_title", !moves}}) {
        if (plat::Node* node = find(root_node, name)) node->set_visible(shown);
    }
    // The layout's own scale is kept as the resting size for of_play_moves_left_alert; reading it
    // later could catch the label in the middle of a pulse.
    if (label_moves != nullptr) {
        moves_label_scale[0] = label_moves->scale_x();
        moves_label_scale[1] = label_moves->scale_y();
    }
    of_init_ring();
    of_init_target();
}

void PanelUp::of_init_girl() {
    plat::Node* role = find(root_node, "node_role");
    if (role == nullptr) return;
    girl = plat::Skeleton::create("spine/cat/cat/cat.json", "spine/cat/cat/cat.atlas", 1);
    girl->set_position(0, 0);
    girl->set_scale(0.27f);
    girl->set_animation(0, "idle", true);
    role->add_child(girl, 0);
}

// The layout's bar supplies position, rotation and stars, while the score is drawn by a radial
// timer created here. The bar itself is set to 0 and stays in front of the ring, as the node the
// stars hang under.
void PanelUp::of_init_ring() {
    plat::Node* bar_node = find(root_node, "progress_score");
    if (bar_node == nullptr) return;
    if (auto* bar = bar_node->as<plat::LoadingBar>()) bar->set_percent(0);
    for (int k = 0; k < 3; ++k) star_nodes[k] = find(bar_node, "sp_star" + PF::tostring(k + 1));
    score_ring = plat::ProgressTimer::create(plat::Sprite::create("vekt_ui_csb/pic_ui1/vekt_csb6_up_bar.png"));
    score_ring->set_type(plat::ProgressTimer::Type::radial);
    score_ring->set_position(bar_node->position());
    score_ring->set_reverse(true);
    score_ring->set_midpoint({0.5f, 0.5f});
    score_ring->set_percentage(100);
    score_ring->set_rotation(bar_node->rotation());
    if (plat::Node* parent = bar_node->parent()) {
        parent->add_child(score_ring, 1);
        bar_node->set_local_z_order(2);
    }
    ring_start = 13.333333f;
    ring_slope = 40.97222f;
    if (g->target->il_score_star[2] >= 1) {
        for (plat::Node* star : star_nodes) {
            if (star != nullptr) star->set_visible(true);
        }
    }
}

void PanelUp::of_refresh_base() {
    step_trace::entry("PanelUp::of_refresh_base");
    const std::int64_t score = g->target->il_score;
    set_text(label_score, score);
    set_text(label_moves, g->il_moves_left);
    set_text(label_time, g->il_time_left);
    const std::int64_t s3 = g->target->il_score_star[2];
    // The third threshold is the divisor, so the ring is left alone when it is below 1. A score of
    // 5000 against 10000 gives 13.33 + 40.97 * 0.5, about 33.8 percent; reaching the third star
    // gives about 54.3, and the cap applies from a little above 2.1 times the threshold.
    if (s3 >= 1 && score_ring != nullptr) {
        const double ratio = static_cast<double>(score) / static_cast<double>(s3);
        score_ring->set_percentage(static_cast<float>(std::min(ring_start + ring_slope * ratio, 100.0)));
    }
    for (int k = 0; k < 3; ++k) {
        const std::int64_t star = g->target->il_score_star[static_cast<std::size_t>(k)];
        plat::Node* node = star_nodes[k];
        // A star fires when its threshold lies above the last score and at or below the new one.
        // Going from 900 to 2100 with thresholds 1000, 2000 and 3000 fires the first two in one
        // call; the next refresh skips them because il_last_score is then 2100.
        if (node == nullptr || node->parent() == nullptr || !(il_last_score < star && star <= score)) continue;
        plat::Node* movie = PUI::of_create_movie_by_csb_once(node->parent(), star_movie, node->position().x,
                                                             node->position().y, 10, 0.28f);
        (void)movie;
        // The particles follow 0.39 seconds after the movie starts. The action runs on the star
        // node itself, so the captured node is also the target that the action manager retains.
        node->run_action(plat::action::sequence({plat::action::delay(0.39), plat::action::call([this, node] {
                                                     const plat::Extent size = node->content_size();
                                                     of_play_particles(node, size.width / 2, size.height / 2, 1);
                                                 })}));
        g->play_sound("music/sound_progress_star.mp3");
    }
    il_last_score = score;
}

void PanelUp::of_play_particles(plat::Node* parent, float x, float y, int z) {
    plat::ParticleSystem* system = plat::ParticleSystem::create(star_particles);
    system->set_position(x, y);
    system->set_auto_remove(true);
    parent->add_child(system, z);
}

void PanelUp::of_init_target() {
    if (panel_target == nullptr) return;
    const float w = panel_target->content_size().width;
    const float h = panel_target->content_size().height;
    const std::size_t n = g->target->targets.size();
    // Slots stand a quarter of the width plus 10 apart, centred as a row. With w = 400, d is 110:
    // one goal sits at 200, two at 145 and 255, three at 90, 200 and 310, four at 35, 145, 255 and
    // 365.
    const float d = w * 0.25f + 10;
    const float first = n > 3 ? w / 2 - 1.5f * d : n == 3 ? w / 2 - d : n == 2 ? w / 2 - d / 2 : w / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const std::string& picture = g->target->targets[i]->str_image;
        const float x = first + d * static_cast<float>(i);
        PanelUpGoalSlot slot;
        slot.icon = plat::Sprite::create_with_frame_name(picture);
        slot.icon->set_position(x, h / 2);
        slot.icon->set_scale(h * 0.65f / 128);
        // Matches names such as target_f0.png to target_f5.png, 13 characters long with the digit
        // at index 8. target_f12.png has 14 and fails the length test, so it is not lowered by 4.
        const bool colour = picture.size() == 13 && picture.rfind("target_f", 0) == 0 && picture[8] >= '0' &&
                            picture[8] <= '5';
        if (colour) slot.icon->set_y(h / 2 - 4);
        panel_target->add_child(slot.icon);
        slot.tick = plat::Sprite::create_with_frame_name("target_back_right.png");
        slot.tick->set_position(x + 0.23f * h, h / 2 - 0.3f * h);
        slot.tick->set_visible(false);
        slot.tick->set_scale(0.7f);
        panel_target->add_child(slot.tick, 4);
        slot.count_label = PUI::of_create_number_target(panel_target, x + 0.33f * h, h / 2 - 0.32f * h, 0.5f, 3, "");
        // A score goal shows a number in place of an icon. The hidden sprite stays in the slot
        // because its position still tells of_refresh_target where to put the particles.
        if (picture == "target_score.png") {
            slot.icon->set_visible(false);
            if (slot.count_label != nullptr) {
                slot.count_label->set_position(x, h / 2 - 0.15f * h);
                slot.count_label->set_scale(2);
            }
            slot.tick->set_position(x, h / 2 - 0.2f * h);
        }
        goal_slots.push_back(slot);
    }
    of_refresh_target(true, "");
}

// Slot i belongs to target i, so nothing is done while the two lists differ in length. Piece goals
// show a count that falls by one per landing, whereas the tick follows the real progress. A score
// goal needs no flight, so it is checked even when play is false.
void PanelUp::of_refresh_target(bool play, const std::string& picture) {
    if (goal_slots.size() != g->target->targets.size()) return;
    for (std::size_t i = 0; i < goal_slots.size(); ++i) {
        PanelUpGoalSlot& slot = goal_slots[i];
        const CandyTargetSingle& goal_entry = *g->target->targets[i];
        const std::int64_t goal = goal_entry.target != nullptr ? *goal_entry.target : 0;
        const std::int64_t progress = goal_entry.progress != nullptr ? *goal_entry.progress : 0;
        const auto celebrate = [&] {
            if (root_node == nullptr) return;
            const plat::Pt at = root_node->to_local(slot.icon->parent()->to_world(slot.icon->position()));
            of_play_particles(root_node, at.x, at.y, 8);
        };
        if (goal_entry.str_image == "target_score.png") {
            if (slot.count_label != nullptr) slot.count_label->set_text(PF::tostring(goal));
            if (progress >= goal && !slot.tick->visible()) {
                celebrate();
                slot.tick->set_visible(true);
            }
            continue;
        }
        if (!play) continue;
        std::int64_t r = slot.il_remaining;
        // The first call seeds the count from what is left, for example 10 - 3 = 7. Later calls
        // ignore progress here and take one off for a matching picture, so 7 becomes 6 when a
        // sprite lands, even if progress has moved further meanwhile.
        if (r == -1) {
            r = goal - progress;
        } else if (goal_entry.str_image == picture) {
            g->play_sound("music/sound_target_collect.mp3");
            r -= 1;
        }
        slot.il_remaining = r;
        if (slot.count_label != nullptr) slot.count_label->set_text(PF::tostring(r));
        // Progress, not the displayed count, decides between tick and number, so the tick may
        // appear while sprites are still flying. Testing the tick before showing it keeps the
        // celebration from repeating on later calls.
        if (progress < goal) {
            slot.tick->set_visible(false);
            if (slot.count_label != nullptr) slot.count_label->set_visible(true);
        } else {
            if (!slot.tick->visible()) {
                celebrate();
                g->play_sound("music/sound_target_full.mp3");
            }
            slot.tick->set_visible(true);
            if (slot.count_label != nullptr) slot.count_label->set_visible(false);
        }
    }
}

// An entry is a picture name, or a name and a part separated by a semicolon. Entries without an
// open goal are dropped; the returned list holds the bare names of those that took off, in input
// order. It is empty when there is no board layer or the slots do not match the targets.
std::vector<std::string> PanelUp::of_play_target_add(std::vector<std::string> pictures, int row, int col) {
    std::vector<std::string> done;
    PanelGame* panel = layer_game->panel_game;
    if (goal_slots.size() != g->target->targets.size() || panel == nullptr || panel->layer_top == nullptr) return done;
    plat::Node* top = panel->layer_top;
    const float cell = panel->cell_width;
    const plat::Pt start{(static_cast<float>(col) + 0.5f) * cell, (static_cast<float>(row) + 0.5f) * cell};
    for (std::string text : pictures) {
        std::string part;
        if (text.find(';') != std::string::npos) {
            const std::vector<std::string> parts = PF::spilt(text, ";");
            if (parts.size() >= 2) {
                text = parts[0];
                part = parts[1];
            }
        }
        std::size_t index = goal_slots.size();
        for (std::size_t i = 0; i < goal_slots.size(); ++i) {
            const CandyTargetSingle& e = *g->target->targets[i];
            const std::int64_t goal = e.target != nullptr ? *e.target : 0;
            const std::int64_t progress = e.progress != nullptr ? *e.progress : 0;
            // The first slot with this picture wins. A goal met exactly still takes the flight, so
            // with a goal of 10 a progress of 10 flies and 11 does not.
            if (e.str_image == text && progress <= goal) {
                index = i;
                break;
            }
        }
        if (index == goal_slots.size()) continue;
        const PanelUpGoalSlot& slot = goal_slots[index];
        const plat::Pt end = top->to_local(slot.icon->parent()->to_world(slot.icon->position()));
        plat::Sprite* sprite = plat::Sprite::create_with_frame_name(text);
        sprite->set_position(start);
        sprite->set_scale(panel->piece_scale_x, panel->piece_scale_y);
        top->add_child(sprite, 1999);
        // Flight time grows with distance: 480 units take about 1.1 seconds. It is measured from
        // the cell's centre, even when a branch below moves the sprite's starting point.
        float t = distance(start, end) * 0.0022916668f;
        float side = random_unit() < 0.5f ? 1.0f : -1.0f;
        // A big stone piece leaves from its own part of the stone: part "2" places the sprite over
        // the node sp_collect2. If the stone or that node is not found, it keeps the cell's
        // centre.
        if (text.rfind("target_bigstone_type", 0) == 0 && !part.empty() && g->screen != nullptr &&
            g->screen->is_on_board(row, col)) {
            plat::Node* stone = panel->bigstone_nodes.size() > static_cast<std::size_t>(row) &&
                                        panel->bigstone_nodes[static_cast<std::size_t>(row)].size() >
                                            static_cast<std::size_t>(col)
                                    ? panel->bigstone_nodes[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]
                                    : nullptr;
            if (plat::Node* from = stone != nullptr ? PUI::of_find_by_name(stone, "sp_collect" + part) : nullptr) {
                sprite->set_position(top->to_local(from->parent()->to_world(from->position())));
                sprite->set_scale(panel->piece_scale_x);
            }
        }
        if (text == "target_firefly.png") {
            side = 1;
            t *= 1.3f;
        }
        const float r1 = random_unit();
        const float r2 = random_unit();
        const float r3 = random_unit();
        const float r4 = random_unit();
        // The curve dips below the cell and leans 30 to 60 units to one side, then climbs. From
        // (180, 36) to a slot at y = 900, with side 1 and the random values at 0, the control
        // points are (210, -164) and about (210, 570).
        const float dx = side * (30 + 30 * r1);
        const plat::Pt c1{start.x + dx, start.y - 200 - 60 * r3};
        const plat::Pt c2{start.x + dx + 10 * r2, start.y + 0.618f * (end.y - start.y) + 60 * r4};
        const float e = slot.icon->scale_x() * g->scale / g->scale_x;
        const float ps = panel->piece_scale_x;
        std::vector<plat::Action*> steps;
        if (text == "target_jelly1.png") {
            steps = {plat::action::rotate_to(0.2, 30), plat::action::scale_to(0.1, 2 * ps),
                     plat::action::spawn({plat::action::scale_to(0.2, 1.5f * ps), plat::action::rotate_to(0.2, 0)}),
                     plat::action::delay(0.3)};
        } else if (text == "target_stone1.png") {
            steps = {plat::action::scale_to(0.15, 0.3f * ps), plat::action::scale_to(0.15, ps)};
        } else if (text == "target_firefly.png") {
            sprite->set_scale(0.01f * ps);
            steps = {plat::action::scale_to(0.3, ps), plat::action::jump_by(0.2, {0, 0.3f * cell}, 0.1f * cell, 1)};
        } else if (text == "target_stone_20.png" || text == "target_stone_10.png") {
            // Half a cell right and up is the corner shared by four cells, so the enlarged sprite
            // is centred on the block that has this cell at its lower left.
            sprite->set_position(start.x + cell / 2, start.y + cell / 2);
            sprite->set_scale(2 * ps);
            steps = {plat::action::scale_to(0.2, 3 * ps), plat::action::scale_to(0.3, 2 * ps), plat::action::delay(0.3)};
            g->play_sound("music/sound_clear_fruit.mp3");
        }
        // Both parts of the spawn last t: the scaling takes 0.4 t to swell to 1.8 e and 0.6 t to
        // settle at e, so the sprite arrives at its landing size.
        steps.push_back(plat::action::spawn(
            {plat::action::ease_sine_in(plat::action::bezier_to(t, c1, c2, end)),
             plat::action::sequence({plat::action::scale_to(0.4 * t, 1.8f * e), plat::action::scale_to(0.6 * t, e)})}));
        // The count changes on landing, so this has to follow the flight. text is captured by
        // value because the loop variable is gone by then. Removal comes last, leaving the sprite
        // on the slot for 0.1 seconds.
        steps.push_back(plat::action::call([this, text] { of_refresh_target(true, text); }));
        steps.push_back(plat::action::delay(0.1));
        steps.push_back(plat::action::remove_self());
        sprite->run_action(plat::action::sequence(steps));
        if (text == "target_f12.png") g->play_sound("music/sound_clear_f12.mp3");
        if (text == "target_f13.png") g->play_sound("music/sound_clear_f13.mp3");
        done.push_back(text);
    }
    return done;
}

void PanelUp::of_play_moves_left_alert() {
    step_trace::entry("of_play_moves_left_alert");
    if (label_moves != nullptr) {
        // A second alert may arrive during a pulse. Stopping the old one can leave the label at an
        // in-between scale, so the new pulse returns to the stored scale, not the current one.
        label_moves->stop_all_actions();
        label_moves->run_action(plat::action::sequence(
            {plat::action::scale_to(0.3, 1.3f * moves_label_scale[0], 1.3f * moves_label_scale[1]),
             plat::action::scale_to(0.3, moves_label_scale[0], moves_label_scale[1])}));
    }
    of_play_girl_dangerous();
    g->play_sound("music/sound_warn_move.mp3");
}

// Starts no flight itself: it redraws the cell, plays effect and sound, and returns how long a
// flight from the moves label takes at 480 units per second, so 960 units give 2 seconds. Without
// the label, start equals end and the result is 0.
float PanelUp::of_play_moves_left_arrow(int row, int col) {
    PanelGame* panel = layer_game->panel_game;
    if (panel == nullptr || panel->layer_effect_top == nullptr) return 0;
    const float cell = panel->cell_width;
    const plat::Pt end{(static_cast<float>(col) + 0.5f) * cell, (static_cast<float>(row) + 0.5f) * cell};
    plat::Pt start = end;
    if (label_moves != nullptr && label_moves->parent() != nullptr) {
        const plat::Pt at{label_moves->position().x, label_moves->position().y - 20};
        start = panel->layer_effect_top->to_local(label_moves->parent()->to_world(at));
    }
    panel->of_init_symbol_single(row, col);
    panel->effect_game->of_play_movie_tool_create(row, col);
    g->play_sound("music/sound_bonus_create.mp3");
    return distance(start, end) / 480;
}

// The real label is hidden while a copy in its place counts up. v is read once at the call, so v =
// 3 shows 4, 5, 6, 7 and 8, one every 0.1 seconds; the label then reappears with whatever text it
// has by that time.
void PanelUp::of_play_add_5step() {
    step_trace::entry("of_play_add_5step");
    plat::Label* shown = g->il_moves_total >= 1 ? label_moves : label_time;
    if (shown == nullptr || shown->parent() == nullptr) return;
    const std::int64_t v = g->il_moves_total >= 1 ? g->il_moves_left : g->il_time_left;
    shown->set_visible(false);
    plat::Label* count = plat::Label::create_with_bmfont(shown->font(), PF::tostring(v));
    count->set_position(shown->position());
    count->set_scale(shown->scale_x(), shown->scale_y());
    shown->parent()->add_child(count, 0);
    of_play_particles(shown->parent(), shown->position().x, shown->position().y, 8);
    std::vector<plat::Action*> steps;
    for (std::int64_t k = 1; k <= 5; ++k) {
        steps.push_back(plat::action::call([count, v, k] { count->set_text(PF::tostring(v + k)); }));
        steps.push_back(plat::action::delay(0.1));
    }
    // The sequence runs on the copy, which does not hold the real label, so the handle keeps the
    // label valid until the callback. Showing it before remove_self avoids a gap with no number.
    plat::Handle<plat::Label> label(shown);
    steps.push_back(plat::action::call([label] { label->set_visible(true); }));
    steps.push_back(plat::action::remove_self());
    count->run_action(plat::action::sequence(steps));
    g->play_sound("music/sound_add_moves.mp3");
}

// Appends the resting part to the reaction and loops the last animation. With at most 4 moves or
// 10 seconds left, happy becomes happy, fear_down, fear_loop; otherwise happy, idle. An empty list
// gives the resting part alone.
void PanelUp::of_play_girl(std::vector<std::string> animations) {
    if (girl == nullptr || ib_succ_played) return;
    if (layer_game->panel_game != nullptr && layer_game->panel_game->ib_won) return;
    const bool fear = (g->il_moves_total >= 1 && g->il_moves_left <= 4) || (g->il_time_total >= 1 && g->il_time_left <= 10);
    if (fear) {
        animations.insert(animations.end(), {"fear_down", "fear_loop"});
    } else {
        animations.push_back("idle");
    }
    if (animations.size() == 1) {
        girl->set_animation(0, animations.front(), true);
        return;
    }
    girl->set_animation(0, animations.front(), false);
    for (std::size_t i = 1; i + 1 < animations.size(); ++i) girl->add_animation(0, animations[i], false);
    girl->add_animation(0, animations.back(), true);
}

void PanelUp::of_play_girl_dangerous() { of_play_girl({}); }

void PanelUp::of_play_girl_happy() {
    if (g->il_moves_left >= 5) of_play_girl({"happy"});
}

void PanelUp::of_play_girl_daxiao() {
    step_trace::entry("of_play_girl_daxiao");
    of_play_girl_happy();
}
void PanelUp::of_play_girl_yaotou() {
    step_trace::entry("of_play_girl_yaotou");
    of_play_girl_happy();
}
void PanelUp::of_play_girl_jingtan() {
    step_trace::entry("of_play_girl_jingtan");
    of_play_girl_happy();
}
void PanelUp::of_play_girl_xingfen() {
    step_trace::entry("of_play_girl_xingfen");
    of_play_girl_happy();
}

void PanelUp::of_play_girl_succ() {
    step_trace::entry("of_play_girl_succ");
    if (ib_succ_played || girl == nullptr) return;
    // From here on of_play_girl returns early, so later reactions cannot replace the success
    // animation, and a second call to this method plays nothing.
    ib_succ_played = true;
    girl->set_animation(0, "happy", false);
    girl->add_animation(0, "happy", false);
    girl->add_animation(0, "idle", true);
}

void PanelUp::of_play_girl_fail_general() { step_trace::entry("of_play_girl_fail_general"); }
