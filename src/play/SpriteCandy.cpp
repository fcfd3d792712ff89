/*
 * Makes a board piece's sprite and moves it with action sequences. do_down_path turns down_path
 * into timed steps, the two slides share run_slide, and do_jump builds a short sequence of its
 * own; they start through run_movement, so one movement holds the sprite at a time. Flags go up
 * when a movement starts, and end calls inside the sequence lower them. The path, spawner cell and
 * hidden rows must be set before do_down_path, which reads them while building the steps.
 */
#include "play/SpriteCandy.h"

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/Actions.h"
#include "platform/Director.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/SpriteFrameCache.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"

namespace {
// The landing dips this part of a cell below the cell's centre, then bounces back.
constexpr float landing_dip = 0.12f;
constexpr double bounce_seconds = 0.2;
// Goods wait after their bounce before idling again.
constexpr double goods_settle_seconds = 0.8;
}  // namespace

// The picture name stays empty and the kind -1, so the caller has to fill in both before the first
// fall: do_down_path chooses scaling by the one and goods animations by the other.
SpriteCandy* SpriteCandy::createWithSpriteFrameName(const std::string& frame, PanelGame* panel) {
    // A missing frame makes no piece: the placeholder would hide the missing asset.
    const plat::SpriteFrame* found = plat::SpriteFrameCache::shared().find(frame);
    if (found == nullptr) {
        plat::log("SpriteCandy", "no sprite frame \"" + frame + "\": no piece sprite made");
        plat::Director::instance().note_missing_asset(frame);
        return nullptr;
    }
    SpriteCandy* sprite = plat::make<SpriteCandy>();
    if (sprite == nullptr) return nullptr;
    sprite->of_clear_down_info();
    sprite->str_picture.clear();
    sprite->ii_kind = -1;
    sprite->panel_game = panel;
    sprite->init_from_region(found);
    return sprite;
}

// Resets the bookkeeping alone. An action already running goes on, and its end calls still lower
// the flags later.
void SpriteCandy::of_clear_down_info() {
    down_path.clear();
    ii_path_row = -1;
    ii_path_col = -1;
    ii_hidden_rows = 0;
    ib_falling = false;
    ib_moving = false;
    ib_jumping = false;
}

plat::Pt SpriteCandy::centre(const CellPoint& cell) const {
    const float size = panel_game != nullptr ? panel_game->cell_width : 0;
    // Rows count upwards and half a cell leads to the centre: with cells of 70, row 0 and column 2
    // give (175, 35). Without a panel the size is 0 and the result is the origin.
    return {(static_cast<float>(cell.col) + 0.5f) * size, (static_cast<float>(cell.row) + 0.5f) * size};
}

void SpriteCandy::run_movement(plat::Action* sequence) {
    stop_action_by_tag(move_tag);
    run_action(sequence, move_tag);
}

float SpriteCandy::do_down_path(bool short_fall) {
    if (down_path.size() < 2 || panel_game == nullptr) return 0.1f;
    namespace act = plat::action;
    ib_falling = true;
    ib_moving = true;
    ib_jumping = false;

    const float cell = panel_game->cell_width;
    // The two 1.2 factors below multiply: a new piece in a short fall during play moves at
    // 685.7143 * 1.44, about 987 units a second.
    float speed = panel_game->ib_won ? won_fall_speed : fall_speed;
    if (short_fall) speed *= 1.2f;
    if (ii_hidden_rows >= 1) speed *= 1.2f;
    if (is_goods()) of_play_bear_animation("down1", false);
    if (str_picture != "move_stone1.png" && str_picture != "move_stone2.png") {
        set_scale(panel_game->piece_scale_x, panel_game->piece_scale_y);
    }
    const float dip = landing_dip * cell;

    std::vector<plat::Action*> steps;
    const std::size_t last = down_path.size() - 2;
    for (std::size_t i = 0; i + 1 < down_path.size(); ++i) {
        const CellPoint& cur = down_path[i];
        const CellPoint& next = down_path[i + 1];
        plat::Pt target = centre(next);
        // The last leg aims below the centre; the closing jump_by rises by the same dip and leaves
        // the piece centred.
        if (i == last) target.y -= dip;
        plat::Pt start = centre(cur);
        const bool entering = i == 0 && ii_hidden_rows >= 1;
        if (entering) {
            // A new piece starts ii_hidden_rows + 1 rows above the spawner's centre. With cells of
            // 70, spawner row 8 and one hidden row, y is 10.5 * 70 = 735, against 595 for the
            // spawner itself.
            start = {(static_cast<float>(ii_path_col) + 0.5f) * cell,
                     (static_cast<float>(ii_path_row + ii_hidden_rows) + 1.5f) * cell};
        }
        const int cols_apart = std::abs(next.col - cur.col);
        const int drop = cur.row - next.row;
        // A step over several columns, or to the next column without going one row down, is no
        // plain fall. The piece is placed two rows above the target cell's centre and drops in
        // from there.
        const bool portal = cols_apart > 1 || (cols_apart == 1 && drop != 1);
        if (portal && !entering) start = {target.x, (static_cast<float>(next.row) + 2.5f) * cell};
        const bool diagonal = cols_apart == 1 && std::abs(drop) == 1;
        // A diagonal step takes the time of one straight cell, not that of its longer distance, so
        // it keeps pace with straight falls.
        const double seconds = diagonal ? cell / speed : std::hypot(target.x - start.x, target.y - start.y) / speed;
        if (entering) {
            // Hidden behind the board's edge until it has come down its hidden rows.
            set_visible(false);
            set_position(start);
            steps.push_back(act::spawn({act::move_to(seconds, target),
                                        act::sequence({act::delay(cell * ii_hidden_rows / speed), act::show()})}));
        } else if (portal) {
            steps.push_back(act::sequence({act::place(start), act::move_to(seconds, target)}));
        } else {
            steps.push_back(act::move_to(seconds, target));
        }
    }
    // The flags drop at the low point, before the bounce, so the play loop does not wait for the
    // bounce or for the goods to settle.
    steps.push_back(act::call([this] { down_end(); }));
    steps.push_back(act::call([this] { down_end_2(); }));
    steps.push_back(act::call([this] { of_play_land(); }));
    if (is_goods()) steps.push_back(act::call([this] { of_play_bear_animation("down2", false); }));
    steps.push_back(act::jump_by(bounce_seconds, {0, dip}, dip, 1));
    if (is_goods()) {
        steps.push_back(act::delay(goods_settle_seconds));
        steps.push_back(act::call([this] { of_play_bear_animation("idle", true); }));
    }
    run_movement(act::sequence(steps));
    return 0.1f;
}

void SpriteCandy::run_slide(PanelGame* panel, float duration, std::vector<plat::Action*> steps) {
    namespace act = plat::action;
    ib_falling = true;
    ib_moving = true;
    ib_jumping = false;
    steps.push_back(act::call([this] { down_end(); }));
    steps.push_back(act::call([this] { down_end_2(); }));
    run_movement(act::sequence(steps));
    const float scale = panel != nullptr ? panel->piece_scale_x : scale_x();
    // The pulse has a tag of its own and runs beside the move for twice `duration`. With 0.2 s,
    // do_move's single leg is over halfway through the pulse, while the two legs of
    // do_move_without_exchange fill its 0.4 s.
    stop_action_by_tag(pulse_tag);
    run_action(act::sequence({act::scale_to(duration, 1.2f * scale), act::scale_to(duration, scale)}), pulse_tag);
}

int SpriteCandy::do_move(PanelGame* panel, float duration, plat::Pt target) {
    namespace act = plat::action;
    if (panel == nullptr) panel = panel_game;
    const float sx = panel != nullptr ? panel->piece_scale_x : scale_x();
    const float sy = panel != nullptr ? panel->piece_scale_y : scale_y();
    run_slide(panel, duration, {act::move_to(duration, target), act::scale_to(0, sx, sy)});
    return 1;
}

int SpriteCandy::do_move_without_exchange(PanelGame* panel, float duration, plat::Pt first, plat::Pt second) {
    namespace act = plat::action;
    run_slide(panel != nullptr ? panel : panel_game, duration,
              {act::move_to(duration, first), act::move_to(duration, second)});
    return 1;
}

int SpriteCandy::do_jump(plat::Pt target, float) {
    namespace act = plat::action;
    ib_jumping = true;
    ib_falling = false;
    ib_moving = false;
    if (panel_game != nullptr) set_scale(panel_game->piece_scale_x, panel_game->piece_scale_y);
    run_movement(act::sequence({act::move_to(jump_seconds, target), act::call([this] { jump_end(); })}));
    return 1;
}

void SpriteCandy::of_play_bear_animation(const std::string& name, bool loop) {
    auto* bear = child_named("spine_bear") != nullptr ? child_named("spine_bear")->as<plat::Skeleton>() : nullptr;
    if (bear == nullptr) return;
    bear->set_animation(0, "f" + std::to_string(ii_kind) + "_" + name, loop);
}

void SpriteCandy::of_play_land() {
    const char* sound = std::rand() % 2 != 0 ? "music/sound_land1.mp3" : "music/sound_land2.mp3";
    if (g != nullptr) g->play_sound(sound);
}

void SpriteCandy::down_end() { ib_falling = false; }

void SpriteCandy::down_end_2() { ib_moving = false; }

void SpriteCandy::jump_end() { ib_jumping = false; }
