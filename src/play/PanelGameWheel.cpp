// Wheel endings: once the board has settled, a shooter takes the wheel's place, picks the row or
// column with more plain pieces and turns the pieces its bullets hit into activated specials.
#include <cmath>
#include <string>
#include <vector>

#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/ParticleSystem.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {

// A playable colour piece with no special, lock or oil: what a bullet can turn into a special.
bool is_plain_piece(const CandyCell& cell) {
    // Used to choose the axis and again when a shot lands, since a piece may have changed between
    // the two.
    return cell.map_state == 1 && cell.symbol >= 0 && cell.symbol <= 7 && cell.tool == TOOL_NONE &&
           cell.lock_level == 0 && cell.oil_level == 0;
}

// In C++ the remainder of a negative value is negative or zero, hence the added size: -1 with size
// 9 gives -1, then 8, and the result is 8. The size must not be 0.
int wrap(int value, int size) { return ((value % size) + size) % size; }

}  // namespace

// Starts the ending at the front of tool_needings2 and returns 1, or 0 when none is queued. One
// call takes one entry; the work then goes on in the shooter's sequence, and the last landing
// schedules the do_clear that carries the game on.
int PanelGame::do_tool_need_ending() {
    CandyScreen& screen = *g->screen;
    if (screen.tool_needings2.empty()) return 0;
    ToolNeeding& queued = screen.tool_needings2.front();
    ii_wheel_shots_left = 0;
    const int r0 = queued.point.row;
    const int c0 = queued.point.col;
    const int rows = screen.ii_rows;
    const int cols = screen.ii_cols;

    // 1. The axis: along the row (1) when it holds more plain pieces than the column, else along
    // the column (2).
    if (queued.wheel_direction == 3) queued.wheel_direction = 1;
    if (queued.wheel_direction == 4) queued.wheel_direction = 2;
    int in_row = 0;
    int in_col = 0;
    // The board check sits in the loop condition, so a wheel outside the rows counts 0 and no cell
    // is read.
    for (int c = 0; c < cols && screen.is_on_board(r0, 0); ++c) in_row += is_plain_piece(*screen.cells[r0][c]);
    for (int r = 0; r < rows && screen.is_on_board(0, c0); ++r) in_col += is_plain_piece(*screen.cells[r][c0]);
    // A tie goes to the column: 4 against 3 picks the row, 3 against 3 does not.
    const bool along_row = in_col < in_row;
    queued.wheel_direction = along_row ? 1 : 2;
    const int n = along_row ? in_row : in_col;

    // 2. The targets.
    std::vector<CellPoint> targets;
    if (queued.type == DOING_WHEEL) {
        int added = 0;
        // Takes up to three plain pieces, going left along a row or down a column and round the
        // edge. With 9 columns and the wheel in column 1, the steps give columns 0, 8 and 7.
        for (int k = 1; k <= n && added < 3; ++k) {
            const CellPoint p = along_row ? CellPoint{r0, wrap(c0 - k, cols), 0} : CellPoint{wrap(r0 + k, rows), c0, 0};
            if (screen.is_on_board(p.row, p.col) && is_plain_piece(*screen.cells[p.row][p.col])) {
                targets.push_back(p);
                ++added;
            }
        }
        // The wheel's own cell goes last, because the last target gets its special without a
        // bullet.
        targets.push_back(CellPoint{r0, c0, 0});
    } else if (along_row) {
        // The other wheel types cover the whole line. With 9 columns the order is 7 down to 0,
        // then 8, where the shooter stands. Cells that are not plain are listed too; the landing
        // leaves them as they are but still counts them.
        for (int c = cols - 2; c >= 0; --c) targets.push_back(CellPoint{r0, c, 0});
        targets.push_back(CellPoint{r0, cols - 1, 0});
    } else {
        for (int r = 1; r < rows; ++r) targets.push_back(CellPoint{r, c0, 0});
        targets.push_back(CellPoint{0, c0, 0});
    }
    std::erase_if(targets, [&](const CellPoint& p) { return !screen.is_on_board(p.row, p.col); });

    // A copy is needed: queued refers into the vector, and the erase below would leave it naming
    // the next entry or none. The copy also serves the delayed calls.
    const ToolNeeding action = queued;
    screen.tool_needings2.erase(screen.tool_needings2.begin());
    step_trace::entry("do_tool_need_ending", action.type, action.point, action.wheel_direction, targets);

    plat::Pt at = of_cell_centre(r0, c0);
    if (action.wheel_node != nullptr) {
        at = action.wheel_node->position();
        action.wheel_node->remove_from_parent();
    }
    // With no landing to come, the counter would never run down, so the closing steps of a landing
    // are done here directly.
    if (targets.empty() || layer_effect_top == nullptr) {
        // Nothing to shoot at: the ending is over at once.
        screen.clear->do_clear_auto();
        of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
        return 1;
    }

    // 3. The shooter and its base point.
    const CellPoint base = action.type == DOING_WHEEL ? CellPoint{r0, c0, 0}
                           : along_row                ? CellPoint{r0, cols - 1, 0}
                                                      : CellPoint{0, c0, 0};
    const plat::Pt from = of_cell_centre(base.row, base.col);
    plat::Skeleton* shooter = plat::Skeleton::create("spine/wheel_shoot.json", "spine/wheel_shoot.atlas", 1);
    shooter->set_scale(1.2f * piece_scale_x);
    shooter->set_position(action.type == DOING_WHEEL ? from : at);
    shooter->set_rotation(along_row ? 0.0f : 90.0f);
    layer_effect_top->add_child(shooter);
    // One count for each target, the last one included, as each leads to exactly one landing. It
    // must be set before the shots start to land.
    ii_wheel_shots_left = static_cast<std::int32_t>(targets.size());

    // 4. to 5. One sequence on the shooter: the shots, the last landing, the splash.
    std::vector<plat::Action*> steps;
    // A shooter of the other types appears where the wheel stood and first slides to the end of
    // the line; a DOING_WHEEL one is already in place.
    if (action.type != DOING_WHEEL) steps.push_back(act::move_to(0.2, from));
    CellPoint previous = base;
    for (std::size_t i = 0; i + 1 < targets.size(); ++i) {
        const CellPoint target = targets[i];
        const plat::Pt to = of_cell_centre(target.row, target.col);
        // The captures are copies because the call runs after this method has returned. The
        // shooter is still there, as it removes itself only at the end of this sequence.
        steps.push_back(act::call([this, from, to, target, action, shooter] {
            do_tool_need_wheel_shot_do(from, to, target, action, shooter);
        }));
        // Going on to the left or down keeps the shooter as it is; a jump back, such as from
        // column 0 to column 8, mirrors it. Both branches take 0.2 s, so the shots keep an even
        // pace.
        if (target.row > previous.row || target.col < previous.col) {
            steps.push_back(act::delay(0.2));
        } else {
            steps.push_back(act::scale_by(0.01, -1, 1));
            steps.push_back(act::delay(0.19));
        }
        previous = target;
    }
    const CellPoint last = targets.back();
    // Long lines wait longer before the last cell changes, as their bullets have further to fly.
    // The ending does not depend on it: whichever landing comes last closes it.
    steps.push_back(act::delay(targets.size() < 5 ? 0.3 : 1.0));
    steps.push_back(act::call([this, last, action] {
        do_tool_need_ending_wheel_do(last.row, last.col, action.type, action.wheel_direction);
    }));
    steps.push_back(act::call([this, from] { do_tool_need_wheel_shuihua(from); }));
    steps.push_back(act::remove_self());
    shooter->run_action(act::sequence(steps));
    return 1;
}

void PanelGame::do_tool_need_wheel_shot_do(plat::Pt from, plat::Pt to, CellPoint target, ToolNeeding action,
                                           plat::Node* shooter) {
    step_trace::entry("wheel_shot", target);
    if (auto* skeleton = shooter != nullptr ? shooter->as<plat::Skeleton>() : nullptr) {
        skeleton->add_animation(0, "animation", false);
    }
    g->play_sound("music/sound_wheel_shoot.mp3");
    plat::Sprite* bullet = layer_effect_top != nullptr
                               ? PUI::of_create_sprite_by_position_frame(layer_effect_top, from.x, from.y, "wheel_pop.png", 1)
                               : nullptr;
    // Without a bullet the landing is done at once. If it were left out, the counter would stay
    // above 0 and the board would wait for good.
    if (bullet == nullptr) {
        do_tool_need_ending_wheel_do(target.row, target.col, action.type, action.wheel_direction);
        return;
    }
    bullet->set_scale(0.1f);
    // The flight time follows from a speed of 400 units per second: a distance of 200 takes 0.5 s.
    const double seconds = std::hypot(to.x - from.x, to.y - from.y) / 400;
    const int type = action.type;
    const int direction = action.wheel_direction;
    bullet->run_action(act::sequence({act::spawn({act::move_to(seconds, to), act::scale_to(seconds, 0.3f)}),
                                      act::call([this, target, type, direction] {
                                          do_tool_need_ending_wheel_do(target.row, target.col, type, direction);
                                      }),
                                      act::remove_self()}));
}

// Each target ends here, with or without a bullet. A plain piece is turned into a special, and in
// either case the shot is counted off.
void PanelGame::do_tool_need_ending_wheel_do(int row, int col, int type, int direction) {
    step_trace::entry("wheel_landing", row, col);
    CandyScreen& screen = *g->screen;
    if (screen.is_on_board(row, col) && is_plain_piece(*screen.cells[row][col])) {
        CandyCell& cell = *screen.cells[row][col];
        // Along a row the pieces become TOOL_LINE_COL and along a column TOOL_LINE_ROW, so the
        // line special is the opposite of the axis. The fish and bomb wheels replace this choice
        // below.
        int tool = direction == 1 || direction == 3 ? TOOL_LINE_COL : TOOL_LINE_ROW;
        if (type == DOING_WHEEL_FISH) tool = TOOL_FISH;
        if (type == DOING_WHEEL_BOMB) tool = TOOL_BOMB;
        cell.of_create_tool(cell.symbol, tool);
        screen.clear_records[row][col].of_add_reason(REASON_NORMAL);
        cell.ib_activated = true;
        // Redrawn after the tool is set, since the picture has to come from the changed cell.
        of_init_symbol_single(row, col);
        effect_game->of_play_movie_tool_create(row, col);
        g->play_sound("music/sound_create.mp3");
    }
    // With four targets the count goes 3, 2, 1, 0, and only the landing that reaches 0 starts the
    // clear. A landing that finds it at 0 already returns, so the clear is not scheduled twice.
    if (ii_wheel_shots_left <= 0) return;
    if (--ii_wheel_shots_left > 0) return;
    screen.clear->do_clear_auto();
    of_delay_call(0.5, "do_clear", &PanelGame::do_clear, ACTION_NORMAL);
}

void PanelGame::do_tool_need_wheel_shuihua(plat::Pt point) {
    if (layer_effect_top == nullptr) return;
    plat::ParticleSystem* splash = plat::ParticleSystem::create("particle/shuiqiang.plist");
    splash->set_position(point);
    splash->set_scale(piece_scale_x);
    // No pointer to the splash is kept, so it has to take itself away when it has finished.
    splash->set_auto_remove(true);
    layer_effect_top->add_child(splash, 1);
}
