// The break effect of a cleared cell: what the change between its two records shows, layer by
// layer, with the goals read when it plays.
#include <algorithm>
#include <cstdint>
#include <string>

#include "board/CandyCell.h"
#include "board/CandyCellClear.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace {
// Below this a break effect plays at once.
constexpr float min_effect_delay = 0.0001f;
// Break particles keep a sixth (debris, jelly) or a third (pieces) during a run of bursts.
constexpr int debris_cut = 6;
constexpr int piece_cut = 3;
// The big-stone node's shake runs under this tag, so a new hit replaces it.
constexpr int bigstone_shake_tag = 10000;

// The goals the break effects look at: count and progress.
struct Goal {
    // Both numbers stay 0 when goal() finds no target record. open() is then false and a test for
    // count < 1 holds, so the effects play as they do in a level without that goal.
    std::int64_t count = 0;
    std::int64_t progress = 0;
    // A goal still to be reached.
    bool open() const { return count >= 1 && progress < count; }
};

enum class GoalKey { lock, oil, movestone, chocolate, stone_0, stone_1, stone_10, firefly };

// The target record is read at the moment of the call, so an effect that waited out its delay sees
// the progress made meanwhile, not the progress at the time of the hit.
Goal goal(GoalKey key) {
    if (g == nullptr || g->target == nullptr) return {};
    const CandyTarget& t = *g->target;
    switch (key) {
        case GoalKey::lock: return {t.il_target_lock, t.il_real_lock};
        case GoalKey::oil: return {t.il_target_oil, t.il_real_oil};
        case GoalKey::movestone: return {t.il_target_movestone, t.il_real_movestone};
        case GoalKey::chocolate: return {t.il_target_chocolate, t.il_real_chocolate};
        case GoalKey::stone_0: return {t.il_target_stone_0, t.il_real_stone_0};
        case GoalKey::stone_1: return {t.il_target_stone_1, t.il_real_stone_1};
        case GoalKey::stone_10: return {t.il_target_stone_10, t.il_real_stone_10};
        case GoalKey::firefly: return {t.il_target_firefly, t.il_real_firefly};
    }
    return {};
}

// "From above t": a hit that takes the value from above t to t or below.
bool crossed(int before, int after, int t) { return before > t && after <= t; }

// The number that passes here goes into frame and movie names, as in particle_f3.png. The -1 of an
// uncoloured plain stone fails the test.
bool is_colour(int v) { return v >= 0 && v <= 7; }

bool has_reason(const CandyCellClear& clear, ClearReason reason) {
    return std::find(clear.reasons.begin(), clear.reasons.end(), reason) != clear.reasons.end();
}
}  // namespace

void EffectGame::of_play_effect_clearing(CellPoint cell, CandyCell& before, CandyCell& after, CandyCellClear clear) {
    step_trace::entry("of_play_effect_clearing", cell, clear.effect_delay);
    // Zero and negative delays also go this way, and the effect then starts inside the caller's
    // own call.
    if (clear.effect_delay < min_effect_delay) {
        of_play_effect_clearing_post(cell, before, after, std::move(clear));
        return;
    }
    // Read into a local first: the order in which the two arguments of run_later are evaluated is
    // not fixed, and the lambda moves clear away.
    const double delay = clear.effect_delay;
    // before and after are references to the caller's records, which may have changed or gone once
    // the delay is over, so the lambda holds its own copies.
    run_later(delay, [this, cell, b = before, a = after, c = std::move(clear)] { of_play_effect_clearing_post(cell, b, a, c); });
}

// B is the cell before the change and A the cell after it. The numbered steps test different
// layers one after the other, so one change can show several of them; within step 4 only the
// branch of the old symbol runs.
void EffectGame::of_play_effect_clearing_post(CellPoint cell, CandyCell B, CandyCell A, CandyCellClear clear) {
    const int row = cell.row;
    const int col = cell.col;
    if (panel_game == nullptr || !on_board(row, col)) return;
    // of_play_particle_other tells only kind 2 apart, so the 3 that some steps pass plays the same
    // debris description as 1.
    auto debris = [&](const std::string& frame, int kind = 1) { of_play_particle_other(row, col, frame, kind); };

    // 1. Jelly.
    if (B.jelly > 0 && A.jelly < B.jelly) of_play_particle_jelly_paopao(row, col);

    // 2. Lock.
    if (B.lock_level > 0 && A.lock_level < B.lock_level) {
        // This looks at the level before the hit, the next test at the level after it. A lock
        // going from 2 to 1 bursts here only, from 1 to 0 below only, and from 2 to 0 in one hit
        // in both places.
        if (B.lock_level > 1) {
            debris("particle_lock2.png");
            debris("particle_lock1.png");
        }
        // With a lock goal of 10 and progress 9 the goal is open and the last level goes without
        // debris; at 10 of 10, or with no goal, the debris plays. The sound plays in both cases.
        if (A.lock_level == 0 && !goal(GoalKey::lock).open()) {
            debris("particle_lock1.png");
            debris("particle_lock2.png");
        }
        play_sound("music/sound_clear_lock.mp3");
    }

    // 3. Oil.
    if (B.oil_level > 0 && A.oil_level < B.oil_level) {
        if (B.oil_level > 1) debris("particle_oil2.png", 3);
        // The last oil layer follows the same rule as the lock: no debris while its goal is still
        // open, but the sound is heard.
        if (A.oil_level == 0 && !goal(GoalKey::oil).open()) debris("particle_oil1.png", 3);
        play_sound("music/sound_clear_oil.mp3");
    }

    // 4. By the piece kind before the hits.
    if (B.symbol == SYMBOL_MOVE_STONE && A.move_stone_level < B.move_stone_level) {
        if (B.move_stone_type == MOVE_STONE) {
            if (B.move_stone_level == 2) debris("particle_move_stone2.png");
            if (A.move_stone_level == 0 && !goal(GoalKey::movestone).open()) debris("particle_move_stone1.png");
            play_sound("music/sound_clear_move_stone.mp3");
        } else if (B.move_stone_type == MOVE_HARD) {
            // A hit may take several levels, and each one lost throws its own frame. From 5 to 3
            // the thresholds 4 and 3 are crossed, which gives frames 5 and 4.
            for (int t = 4; t >= 0; --t) {
                if (crossed(B.move_stone_level, A.move_stone_level, t)) {
                    debris("particle_hard_move_stone" + std::to_string(t + 1) + ".png", 2);
                }
            }
            play_sound("music/sound_clear_move_stone.mp3");
        }
    } else if (B.symbol == SYMBOL_CHOCOLATE && A.chocolate_level < B.chocolate_level) {
        if (B.chocolate_level == 2) debris("particle_chocolate1.png");
        // This tests whether a chocolate goal exists, not whether it is open: even a goal already
        // reached keeps the last level free of debris. Without one, a hit from 2 to 0 plays the
        // burst twice.
        if (A.chocolate_level == 0 && goal(GoalKey::chocolate).count < 1) debris("particle_chocolate1.png");
        play_sound("music/sound_clear_chocolate.mp3");
    } else if (B.symbol == SYMBOL_STONE && A.stone_level < B.stone_level) {
        const int b = B.stone_level;
        const int a = A.stone_level;
        // The sound played after the branches. A branch may empty it to end silently or put
        // another file in its place, so each new stone kind gets the stone sound unless it changes
        // this.
        std::string closing = "music/sound_clear_stone.mp3";
        if (B.stone_type == STONE_OIL) {
            closing.clear();
            // With a stone_1 goal set, reached or not, this branch shows nothing and makes no
            // sound, since the closing sound is already emptied.
            if (goal(GoalKey::stone_1).count < 1) {
                debris("particle_stone_oil.png");
                play_sound("music/sound_clear_stoneoil.mp3");
            }
        } else if (B.stone_type == STONE_PLAIN && B.stone_color == -1) {
            // Level 5 has its own test and the loop covers the levels below it. A hit from 5 to 2
            // plays frame 5 here, then crosses 3 and 2 for frames 4 and 3.
            if (b == 5) debris("particle_stone5.png");
            for (int t = 3; t >= 1; --t) {
                if (crossed(b, a, t)) debris("particle_stone" + std::to_string(t + 1) + ".png");
            }
            if (crossed(b, a, 0)) {
                debris("particle_stone1.png");
                // This sound comes on top of the closing one, so the last level of a stone plays
                // two sounds when a stone_0 goal is set.
                if (goal(GoalKey::stone_0).count >= 1) play_sound("music/sound_clear_stone1.mp3");
            }
        } else if (B.stone_type == STONE_PLAIN && is_colour(B.stone_color)) {
            const std::string c = std::to_string(B.stone_color);
            // The three tests together cover the thresholds 0 to 4. A hit from 3 to 1 crosses 1
            // and 2, giving one shared burst and one leaf burst; a hit from 5 to 0 gives the
            // coloured burst, the shared one and three leaf bursts.
            if (crossed(b, a, 0)) debris("particle_stone_color" + c + ".png");
            if (crossed(b, a, 1)) debris("particle_stone_color_pub.png");
            for (int t = 2; t <= 4; ++t) {
                if (crossed(b, a, t)) debris("particle_stone_color" + c + "_leaf.png", 2);
            }
        } else if (B.stone_type >= STONE_PIE_10 && B.stone_type <= STONE_PIE_13) {
            // Every hit above level 1 looks the same, however many slices it takes. The thrown
            // slice appears only for a hit on level 1 in a level without a stone_10 goal.
            if (b > 1) {
                debris("particle_stone3.png");
                debris("particle_stone4.png", 3);
            } else if (b == 1 && goal(GoalKey::stone_10).count < 1) {
                // The last slice is thrown off the board.
                const plat::Pt at = centre(row, col);
                plat::Sprite* slice = PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y,
                                                                              "target_stone_10.png", 0);
                slice->set_scale(piece_scale());
                // create_throw ends with the removal of the sprite, so nothing needs to keep the
                // pointer.
                slice->run_action(create_throw(at));
            }
        } else if (B.is_stone_20_23()) {
            // Here the frame number equals the threshold, unlike the plain stones. From 6 to 5
            // only frame 5 plays, from 5 to 4 frame 4, and from 1 to 0 there is no debris, just
            // the closing sound.
            if (b == 6) debris("particle_stone5.png");
            for (int t = 4; t >= 1; --t) {
                if (crossed(b, a, t)) debris("particle_stone" + std::to_string(t) + ".png");
            }
        } else if (B.is_firefly()) {
            const Goal fireflies = goal(GoalKey::firefly);
            const plat::Pt at = centre(row, col);
            // This is stricter than a goal that is no longer open: with a goal of 3, progress 3
            // shows no flying sprite and progress 4 does.
            if (fireflies.count == 0 || fireflies.progress > fireflies.count) {
                plat::Sprite* fly = PUI::of_create_sprite_by_position_frame(panel_game->layer_effect_top, at.x, at.y,
                                                                            "target_firefly_0.png", 1);
                fly->set_scale(piece_scale());
                // The wing loop never ends by itself. It runs beside the flight below, whose final
                // removal of the sprite stops it too.
                fly->run_action(plat::action::repeat_forever(plat::action::animate(plat::Animation::create(
                    {"target_firefly_0.png", "target_firefly_1.png", "target_firefly_2.png"}, 0.02))));
                fly->run_action(plat::action::sequence({plat::action::delay(0.5),
                                                        plat::action::jump_to(4, {200, 800}, 100, 1),
                                                        plat::action::remove_self()}));
            }
            if (A.symbol < 0) {
                PUI::of_create_movie_by_csb_once(panel_game->layer_effect_top,
                                                 "vekt_ui_csb/symbol/node_firfly_box_throw.csb", at.x, at.y, 9,
                                                 piece_scale());
            }
            closing = "music/sound_firefly.mp3";
        } else if (B.is_mushroom()) {
            // One burst at most, chosen by the level before the hit: a mushroom going from 2 to 0
            // shows just the first frame.
            if (b == 2) debris("particle_mushroom2.png", 2);
            if (b == 1) debris("particle_mushroom1.png", 2);
        } else if (B.stone_type == STONE_HARD) {
            // Level 5 stands for the threshold 4 that the loop leaves out. A hit from 4 to 2
            // crosses 3 and 2 and plays frames 4 and 3.
            if (b == 5) debris("particle_hardstone5.png");
            for (int t = 3; t >= 0; --t) {
                if (crossed(b, a, t)) debris("particle_hardstone" + std::to_string(t + 1) + ".png");
            }
        }
        if (!closing.empty()) play_sound(closing);
    }

    // 5. Big stone: its node shakes from the cell's corner.
    if (B.is_bigstone() && B.ib_bigstone_anchor == 1 && A.bigstone_hp < B.bigstone_hp) {
        // Only the anchor cell's record gets this far, so a stone covering several cells shakes
        // once. The table is checked against its own size because it may be smaller than the
        // board.
        const auto& table = panel_game->bigstone_nodes;
        plat::Node* node = static_cast<std::size_t>(row) < table.size() && static_cast<std::size_t>(col) < table[row].size()
                               ? table[row][col]
                               : nullptr;
        if (node != nullptr) {
            const float cell_size = panel_game->cell_width;
            // The order matters. The shake is made of relative moves that add up to nothing only
            // when it runs to its end; one cut short leaves the node off its place. Stopping it
            // and resetting the position first keeps repeated hits from making the node drift.
            node->stop_action_by_tag(bigstone_shake_tag);
            node->set_position(static_cast<float>(col) * cell_size, static_cast<float>(row) * cell_size);
            // One repeat of four moves, each 0.3 / 1 / 4 = 0.075 s long, with a tenth of a cell as
            // amplitude.
            node->run_action(create_shake(0.3f, 0.1f * cell_size, 1), bigstone_shake_tag);
            play_sound("music/sound_clear_stone.mp3");
        }
    }

    // 6. A colour piece gone. Lines, bombs, same-colour, fish and wheel show their action instead.
    if (is_colour(B.symbol) && A.symbol < 0) {
        if (B.tool == TOOL_TIMER_BOMB || B.tool == TOOL_EGG || B.tool == TOOL_LUCK) play_sound("music/sound_clear_stone.mp3");
        const int t = B.tool;
        if (t != TOOL_LINE_ROW && t != TOOL_LINE_COL && t != TOOL_BOMB && t != TOOL_SAME && t != TOOL_FISH &&
            t != TOOL_WHEEL) {
            of_play_movie_box_exp(row, col, B.symbol);
        }
    }

    // 7. A same-colour piece gone, unless it was one of a same + same pair or a pie burst.
    if (B.symbol == SYMBOL_COLORLESS && B.tool == TOOL_SAME && A.symbol < 0 && !has_reason(clear, REASON_SAME_SAME) &&
        !has_reason(clear, REASON_PIE_BOMB)) {
        // The symbol of such a piece carries no colour, so the movie is picked by tool_color. A
        // value outside 0 to 7 would name no movie and is logged instead.
        if (is_colour(B.tool_color)) {
            const plat::Pt at = centre(row, col);
            PUI::of_create_movie_by_csb_once(panel_game->layer_effect_top,
                                             "vekt_effect_csb/effect_same_single_" + std::to_string(B.tool_color) + ".csb",
                                             at.x, at.y, 99, 1.5f * piece_scale());
        } else {
            plat::log("effect", "same-colour piece of colour " + PF::tostring(B.tool_color) + ": no end movie");
        }
    }

    // 8. Goods collected.
    if ((B.symbol == SYMBOL_GOODS_12 || B.symbol == SYMBOL_GOODS_13) && A.symbol < 0) {
        play_sound("music/sound_clear_fruit.mp3");
    }
}

void EffectGame::of_play_particle_jelly_paopao(int row, int col) {
    if (panel_game == nullptr) return;
    // The divisor is 1 until ii_burst_count reaches 2, the third burst of a run; from then on a
    // system of 60 particles keeps 10. The cell is not checked here, so the caller must pass one
    // on the board.
    burst("particle_clear/particle_jelly_paopao_exp.plist", "particle_jelly_paopao_exp.png", 1.8f * piece_scale(),
          centre(row, col), panel_game->particle_batch, 0, break_divisor(debris_cut), true);
    play_sound("music/sound_clear_jelly.mp3");
}

void EffectGame::of_play_particle_other(int row, int col, const std::string& frame, int kind) {
    if (panel_game == nullptr) return;
    const char* file = kind == 2 ? "particle_clear/particle_zhangaiwu_02.plist" : "particle_clear/particle_zhangaiwu_01.plist";
    burst(file, frame, 1.8f * piece_scale(), centre(row, col), panel_game->particle_batch, 0, break_divisor(debris_cut),
          true);
}

void EffectGame::of_play_movie_box_exp(int row, int col, int color) {
    if (panel_game == nullptr || !on_board(row, col) || !is_colour(color)) return;
    const auto& combine = g->screen->combine_point;
    // The table's own size is tested before it is indexed; a cell outside it counts as having no
    // group and bursts.
    if (static_cast<std::size_t>(row) < combine.size() && static_cast<std::size_t>(col) < combine[row].size()) {
        const CellPoint& p = combine[row][col];
        // Its group turns into a special here in this pass.
        if (on_board(p.row, p.col)) return;
    }
    // Pieces are drawn at z 9, above the debris and jelly that share this batch at z 0.
    burst("particle_clear/particle_symbol.plist", "particle_f" + std::to_string(color) + ".png", 1.75f * piece_scale(),
          centre(row, col), panel_game->particle_batch, 9, break_divisor(piece_cut), true);
}
