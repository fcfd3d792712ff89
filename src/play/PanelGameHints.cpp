// Guidance on the board, drawn on the piece sprites only: the group marks that show what a tap
// on each colour piece's group would make, the glow of specials that would combine, and the
// idle hint that wiggles a possible move.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyScreenClear.h"
#include "platform/Actions.h"
#include "platform/ParticleSystem.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {
// Child names on the piece sprite. The glow is added and found again by its names, so both uses
// must share these constants; the flag node is only looked up here, and a sprite without one gets
// no mark.
constexpr const char* flag_node = "combine_flag_node";
constexpr const char* glow_particle = "tool_partical";
constexpr const char* glow_back = "tool_back";
constexpr const char* glow_file = "particle/play_effect_particle_daoju_star.plist";
constexpr plat::Pt picture_centre{64, 64};
constexpr double glow_fade_seconds = 0.2;
// Idle seconds between two hints, and in a tutorial.
constexpr std::uint64_t hint_every = 4;
constexpr std::uint64_t hint_every_tutorial = 2;

// The mark a group of `size` pieces of `colour` shows: what its tap would create.
std::string mark_frame(int size, int colour) {
    // Sizes are tested from the largest down, so each branch needs only its lower bound. Groups
    // below 5 keep the plain colour mark, and 9 to 12 share one kind. Size 8 of colour 3 gives
    // "combinebird3.png".
    const char* kind = "combinecolor";
    if (size >= 13) kind = "combinewheel";
    else if (size >= 9) kind = "combinesame";
    else if (size == 8) kind = "combinebird";
    else if (size == 7) kind = "combinebomb";
    else if (size == 6) kind = "combinecol";
    else if (size == 5) kind = "combinerow";
    return kind + std::to_string(colour) + ".png";
}

// The special a cell holds for the glow: 1 to 7 on a playable piece, else 0.
int glow_tool(const CandyScreen& screen, int row, int col) {
    // Answering 0 off the board lets glows probe all four neighbours of an edge cell without
    // checks of its own.
    if (!screen.is_on_board(row, col)) return 0;
    const int tool = screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)]->of_get_tool();
    return tool >= TOOL_LINE_ROW && tool <= TOOL_WHEEL ? tool : 0;
}

// A special glows when a side neighbour is also a special; diagonals do not count. Two fish alone
// do not make a pair, but a fish beside a bomb lights both.
bool glows(const CandyScreen& screen, int row, int col) {
    const int tool = glow_tool(screen, row, col);
    if (tool == 0) return false;
    static constexpr int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    for (const auto& step : steps) {
        const int other = glow_tool(screen, row + step[0], col + step[1]);
        if (other != 0 && !(tool == TOOL_FISH && other == TOOL_FISH)) return true;
    }
    return false;
}

// The glow's back picture of a special; none for tool 3.
const char* glow_frame(int tool) {
    switch (tool) {
        case TOOL_LINE_ROW: return "light_col.png";
        case TOOL_LINE_COL: return "light_row.png";
        case TOOL_BOMB: return "light_bomb.png";
        case TOOL_SAME: return "light_same.png";
        case TOOL_FISH: return "light_fish.png";
        case TOOL_WHEEL: return "light_wheel.png";
        // Null makes the caller add the star particle without a back picture.
        default: return nullptr;
    }
}
}  // namespace

void PanelGame::do_finish_down_reset_combine_flag() {
    step_trace::entry("do_finish_down_reset_combine_flag");
    const CandyScreen& screen = *g->screen;
    // Group sizes are worked out once for the whole board, and each cell then reads its own from
    // the matrix.
    const CandyScreen::Matrix<int> sizes = screen.of_get_region_count_for_whole_screen();
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            SpriteCandy* sprite = of_in_tables(r, c) ? candy_sprites[r][c] : nullptr;
            if (sprite == nullptr) continue;
            const CandyCell& cell = *screen.cells[r][c];
            const int colour = cell.of_get_color_without_tool();
            // Only plain colour pieces are marked; a cell without a colour or with a special is
            // passed over.
            if (colour < 0 || cell.tool != TOOL_NONE) continue;
            plat::Node* flag = sprite->child_named(flag_node);
            if (flag == nullptr) continue;
            const std::string frame = mark_frame(sizes[r][c], colour);
            // The mark already shown stays: the same picture, without making it again.
            if (flag->children().size() == 1) {
                const auto* shown = flag->children().front()->as<plat::Sprite>();
                if (shown != nullptr && shown->frame_name() == frame) continue;
            }
            // Emptying the node first keeps it at a single child, which the comparison above
            // relies on to recognise the current mark.
            flag->remove_all_children();
            plat::Sprite* mark = plat::Sprite::create_with_frame_name(frame);
            mark->set_position(0, 0);
            flag->add_child(mark, 0);
        }
    }
}

// Brings the glow in line with the board. The named particle child itself records whether a piece
// already glows, so only pieces whose state changed are touched and a running effect is not
// restarted.
void PanelGame::do_finish_down_reset_combo_tool_partical() {
    const CandyScreen& screen = *g->screen;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            SpriteCandy* sprite = of_in_tables(r, c) ? candy_sprites[r][c] : nullptr;
            if (sprite == nullptr) continue;
            const bool glowing = glows(screen, r, c);
            plat::Node* particle = sprite->child_named(glow_particle);
            if (particle != nullptr && !glowing) {
                particle->remove_from_parent();
                // The back is looked up separately because not every special has one.
                if (plat::Node* back = sprite->child_named(glow_back)) back->remove_from_parent();
            } else if (particle == nullptr && glowing) {
                plat::ParticleSystem* stars = plat::ParticleSystem::create(glow_file);
                stars->set_position(picture_centre);
                sprite->add_child(stars, 1, glow_particle);
                if (const char* frame = glow_frame(glow_tool(screen, r, c))) {
                    plat::Sprite* back = plat::Sprite::create_with_frame_name(frame);
                    back->set_position(picture_centre);
                    // Starts invisible so that the fade-in has something to show.
                    back->set_opacity(0);
                    sprite->add_child(back, -1, glow_back);
                    back->run_action(act::fade_in(glow_fade_seconds));
                }
            }
        }
    }
}

// Each call counts as one idle tick, and nothing is counted while the board is busy or the level
// has run out of moves or time.
void PanelGame::do_help_next_points() {
    step_trace::entry("do_help_next_points");
    if (ib_busy) return;
    // A total of 0 means the level has no such limit, so its empty counter must not silence the
    // hints. The time check below works the same way.
    if (g->il_moves_total >= 1 && g->il_moves_left <= 0) return;
    if (g->il_time_total >= 1 && g->il_time_left <= 0) return;
    const CandyScreen& screen = *g->screen;
    ++ii_idle_ticks;
    // The hint comes on the fourth counted tick, or on the second in a tutorial, and the count
    // then starts over even if no move is found.
    if (ii_idle_ticks < (screen.ib_help ? hint_every_tutorial : hint_every)) return;
    ii_idle_ticks = 0;
    for (const CellPoint& p : screen.clear->of_get_help_points()) {
        SpriteCandy* sprite = of_in_tables(p.row, p.col) ? candy_sprites[p.row][p.col] : nullptr;
        if (sprite == nullptr) continue;
        // The turns take 1.2 seconds together and end at angle 0, so the piece is upright again
        // before the next hint.
        sprite->run_action(act::sequence(
            {act::rotate_to(0.2, 30), act::rotate_to(0.4, -30), act::rotate_to(0.4, 30), act::rotate_to(0.2, 0)}));
    }
}
