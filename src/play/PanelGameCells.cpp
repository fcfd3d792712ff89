// A cell's redraw: the old piece leaving (at once, after the cell's delay, into its group's
// special, or shrinking for a colour swap), the new piece sprite with its skeleton, group mark,
// overlays and pulses, and the jelly, oil and lock layers.
#include <string>

#include "board/CandyCell.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PUI.h"
#include "platform/Actions.h"
#include "platform/Animation.h"
#include "platform/Log.h"
#include "platform/Skeleton.h"
#include "platform/Sprite.h"
#include "play/EffectGame.h"
#include "play/PanelGame.h"
#include "play/SpriteCandy.h"
#include "play/StepTrace.h"
#include "state/CandyManager.h"

namespace act = plat::action;

namespace {
constexpr const char* batch_back = "batch_back_128.png";
// Pieces of a group fly over every other piece.
constexpr int flight_z_raise = 10000;
// An old special or obstacle waits under the new contents.
constexpr int leaving_z = 2;
constexpr int oil_leaving_z = 3;
constexpr int lock_leaving_z = 4;
constexpr int bug_z = 5000;
// Positions inside a 128-unit piece picture.
constexpr plat::Pt picture_centre{64, 64};
constexpr plat::Pt line_skeleton_at{64, 74};
constexpr plat::Pt coin_at{80, 30};

std::string cell_name(int row, int col) { return std::to_string(row) + "," + std::to_string(col); }

// A frame of the loaded sheets as a child of `parent`.
plat::Sprite* add_frame(plat::Node* parent, const std::string& frame, plat::Pt at, int z) {
    plat::Sprite* s = plat::Sprite::create_with_frame_name(frame);
    s->set_position(at);
    parent->add_child(s, z);
    return s;
}

// Hidden now, shown after d seconds.
void show_after(plat::Node* node, float d) {
    node->set_visible(false);
    node->run_action(act::sequence({act::delay(d), act::show()}));
}

void remove_after(plat::Node* node, double seconds) {
    // The node stays a child of its parent until the action removes it, so callers can clear their
    // table slot at once.
    node->run_action(act::sequence({act::delay(seconds), act::remove_self()}));
}

bool is_colour(std::int64_t kind) { return kind >= SYMBOL_COLOR_0 && kind <= SYMBOL_COLOR_7; }
}  // namespace

// An empty result means nothing is to be drawn. A piece with a skeleton skin gets the batch_back
// picture, since the skeleton supplies its face. Without a target, or with il_target_stone_0 below
// 1, stone1.png is swapped for stone1_none.png.
std::string PanelGame::of_symbol_frame(const CandyCell& cell, const std::string& skin) {
    if (cell.symbol < 0) return {};
    std::string name = cell.of_get_tex_file_symbol(g != nullptr && g->ib_use_line_movie);
    if (name == "stone1.png" && (g == nullptr || g->target == nullptr || g->target->il_target_stone_0 < 1)) {
        name = "stone1_none.png";
    }
    if (name.size() <= 3) return {};
    return skin.empty() ? name : std::string(batch_back);
}

plat::Pt PanelGame::of_cell_centre(int row, int col) const {
    return {(static_cast<float>(col) + 0.5f) * cell_height, (static_cast<float>(row) + 0.5f) * cell_width};
}

// Only candy_sprites is measured. The jelly, oil, lock, wind, covering and big-stone tables are
// indexed after this test too, so they must be at least as large.
bool PanelGame::of_in_tables(int row, int col) const {
    return row >= 0 && col >= 0 && static_cast<std::size_t>(row) < candy_sprites.size() &&
           static_cast<std::size_t>(col) < candy_sprites[static_cast<std::size_t>(row)].size();
}

// Redraws one cell from its current state: the cell must already be changed, while the sprite
// tables still hold what was on screen. A caller sets redraw_delay beforehand to hold the change
// back by that many seconds.
void PanelGame::of_init_symbol_single(int row, int col) {
    step_trace::entry("of_init_symbol_single", row, col);
    CandyScreen& screen = *g->screen;
    if (!screen.is_on_board(row, col) || !of_in_tables(row, col)) return;
    CandyCell* cell = screen.cells[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cell == nullptr || cell->map_state != 1) return;
    // The member itself is corrected, because of_init_symbol_single_piece reads it again.
    if (redraw_delay < 0) redraw_delay = 0;
    const float d = redraw_delay;
    const auto r = static_cast<std::size_t>(row);
    const auto c = static_cast<std::size_t>(col);
    const plat::Pt P = of_cell_centre(row, col);

    // 1. Jelly: the old one goes (after the break effect when none is left), the new one shows.
    if (plat::Sprite*& jelly = jelly_sprites[r][c]; jelly != nullptr) {
        if (cell->jelly <= 0) {
            remove_after(jelly, d + 0.2);
        } else {
            jelly->remove_from_parent();
        }
        // The slot is cleared even while the old jelly waits for its removal, so the next redraw
        // cannot find a sprite that is already on its way out.
        jelly = nullptr;
    }
    if (cell->jelly > 0) {
        plat::Sprite* jelly = add_frame(layer_effect_top, "jelly" + std::to_string(cell->jelly) + ".png", P, -2);
        jelly->set_scale(piece_scale_x, piece_scale_y);
        jelly_sprites[r][c] = jelly;
    }

    // 2. The old piece sprite leaves.
    bool grow_in = false;
    if (SpriteCandy*& old = candy_sprites[r][c]; old != nullptr) {
        // The kind stored on the sprite tells what was drawn; the cell already holds its new
        // contents.
        const std::int64_t k = old->ii_kind;
        if (ib_color2_animate && cell->symbol >= 0 && cell->color2 >= 0) {
            // The old piece shrinks between 0.2 and 0.4 seconds; the new one waits 0.4 and then
            // grows, so the two do not overlap.
            old->run_action(act::sequence({act::delay(0.2), act::scale_to(0.2, 0), act::remove_self()}));
            grow_in = true;
        } else if (k == cell->symbol) {
            old->remove_from_parent();
        } else if (is_colour(k)) {
            const CellPoint q = screen.combine_point[r][c];
            // A combine_point off the board means the piece joins no special. It then shrinks away
            // after d, except that a cell now holding a line special drops its old piece at once.
            if (!screen.is_on_board(q.row, q.col)) {
                if (cell->tool == TOOL_LINE_ROW || cell->tool == TOOL_LINE_COL) {
                    old->remove_from_parent();
                } else {
                    old->run_action(act::sequence({act::delay(d), act::scale_to(0.3, 0), act::remove_self()}));
                }
            } else {
                // The piece joins the special made at Q: a hop away from Q, then the flight in.
                if (cell->tool == TOOL_NONE) {
                    const plat::Extent size = old->content_size();
                    add_frame(old, "effect_box_outline.png", {size.width / 2, size.height / 2}, 1);
                }
                old->set_local_z_order(old->local_z_order() + flight_z_raise);
                const float hop = 0.16f * cell_width;
                // The hop grows with the distance from Q: one column to its right moves the piece
                // 0.16 of a cell width to the right, two columns 0.32. In Q's own cell both
                // offsets are 0.
                const plat::Pt away{P.x + hop * static_cast<float>(col - q.col),
                                    P.y + hop * static_cast<float>(row - q.row)};
                // Takes 0.1 + 0.01 + 0.2 = 0.31 seconds and starts at once, whatever d is. A clear
                // pass that made a special waits at least 0.35 seconds before do_down, so a change
                // to these times must be checked against that wait.
                old->run_action(act::sequence(
                    {act::spawn({act::ease_out(act::move_to(0.1, away)), act::scale_to(0.1, piece_scale_x)}),
                     act::delay(0.01),
                     act::spawn({act::ease_in(act::move_to(0.2, of_cell_centre(q.row, q.col))),
                                 act::scale_to(0.2, 0.9f * piece_scale_x)}),
                     act::remove_self()}));
            }
        } else if (d <= 0.0001f) {
            // With practically no delay the old contents are taken away within this call, so they
            // do not linger under the new ones.
            old->remove_from_parent();
        } else {
            old->set_local_z_order(leaving_z);
            remove_after(old, d);
        }
        // `old` is a reference to the table slot. Clearing it leaves the sprite to its running
        // action and keeps the slot null when no new piece is drawn.
        old = nullptr;
    }

    // 3. The new piece.
    of_init_symbol_single_piece(row, col, *cell, grow_in);

    // 4. Oil and lock: the old ones go after the break effect, the new ones show after d.
    const int z = 100 * row + 3 * col;
    struct Layer {
        Table<plat::Sprite*>& table;
        int level;
        const char* stem;
        int leaving;
    };
    for (const Layer& layer : {Layer{oil_sprites, cell->oil_level, "oil", oil_leaving_z},
                               Layer{lock_sprites, cell->lock_level, "lock", lock_leaving_z}}) {
        if (plat::Sprite*& old = layer.table[r][c]; old != nullptr) {
            old->set_local_z_order(layer.leaving);
            remove_after(old, d + 0.1);
            old = nullptr;
        }
        if (layer.level > 0) {
            // One above the piece of the same cell and two below the next column's: at row 2,
            // column 3 the piece has 209, oil and lock 210, and column 4 starts at 212.
            plat::Sprite* s = add_frame(layer_symbol_clip, layer.stem + std::to_string(layer.level) + ".png", P, z + 1);
            s->set_scale(piece_scale_x, piece_scale_y);
            show_after(s, d);
            layer.table[r][c] = s;
        }
    }

    // 5. Wind, z-orders, covering and big stone.
    of_reset_wind_single(row, col);
    of_reset_zorder();
    of_covering_ui_refresh(row, col, false);
    of_bigstone_ui_refresh(row, col, false);
}

// Builds the sprite and hangs the parts on it as children, so they move, scale and vanish with it.
// The slot in candy_sprites must be free by now: it is overwritten without a look at an old
// sprite.
void PanelGame::of_init_symbol_single_piece(int row, int col, CandyCell& cell, bool grow_in) {
    const float d = redraw_delay;
    const std::string skin = cell.symbol >= 0 ? cell.of_get_spine_symbol_face() : std::string();
    const std::string name = of_symbol_frame(cell, skin);
    // An empty cell ends here, and its slot stays null.
    if (name.empty()) return;

    // The sprite, at the cell's centre at the piece scale.
    SpriteCandy* sprite = SpriteCandy::createWithSpriteFrameName(name, this);
    if (sprite == nullptr) {
        plat::log("PanelGame", "cell " + cell_name(row, col) + " shows no piece: frame \"" + name + "\" is missing");
        return;
    }
    sprite->str_picture = name;
    // Read on the next redraw to choose how this sprite leaves.
    sprite->ii_kind = cell.symbol;
    sprite->set_position(of_cell_centre(row, col));
    sprite->set_scale(piece_scale_x, piece_scale_y);
    layer_symbol_clip->add_child(sprite, 1);
    const plat::Extent size = sprite->content_size();
    const plat::Pt centre{size.width / 2, size.height / 2};

    // The group mark's node.
    plat::Node* flag = plat::make<plat::Node>();
    flag->set_position(centre);
    sprite->add_child(flag, 0, "combine_flag_node");
    // Only a plain piece gets the coloured mark; a special keeps an empty node under the same
    // name.
    if (const int colour = cell.of_get_color_without_tool(); colour >= 0 && cell.tool == TOOL_NONE) {
        add_frame(flag, "combinecolor" + std::to_string(colour) + ".png", {0, 0}, 0);
    }

    // Its place in the table.
    sprite->set_local_z_order(100 * row + 3 * col);
    candy_sprites[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = sprite;

    // The special's skeleton: a bomb has its own, the others share the manager's.
    if (!skin.empty()) {
        plat::Skeleton* skeleton = nullptr;
        if (cell.tool == TOOL_BOMB) {
            skeleton = plat::Skeleton::create("spine/face_bomb.json", "spine/face_bomb.atlas", 1);
            skeleton->set_scale(1.1f);
        } else if (g->skeleton_symbol_tool != nullptr) {
            skeleton = plat::Skeleton::create(g->skeleton_symbol_tool);
        } else if (!ib_symbol_tool_missing_logged) {
            // The flag limits the message to one per panel, as this branch can be reached for each
            // special drawn.
            ib_symbol_tool_missing_logged = true;
            plat::log("PanelGame", "no piece skeleton loaded: specials show without their faces");
        }
        if (skeleton != nullptr) {
            const bool line = cell.tool == TOOL_LINE_ROW || cell.tool == TOOL_LINE_COL;
            skeleton->set_position(line ? line_skeleton_at : picture_centre);
            sprite->add_child(skeleton, 0, "spine_symbol");
            skeleton->set_skin(skin);
            // The create animation plays once and the normal one is queued behind it, looping.
            skeleton->set_animation(0, "create", false);
            skeleton->add_animation(0, "normal", true);
        }
    }

    // What the kind carries.
    switch (cell.symbol) {
    case SYMBOL_STONE:
        // The sprite is already in candy_sprites here, which matters for block stones: their other
        // cells are drawn through the anchor's table entry.
        of_init_symbol_single_stone_other1(row, col, &cell, sprite);
        break;
    case SYMBOL_CHOCOLATE:
        if (effect_game != nullptr) effect_game->of_play_chocolate_create(sprite, cell.chocolate_level);
        break;
    case SYMBOL_MOVE_STONE:
        if (cell.move_stone_type == MOVE_BUG && cell.move_stone_level == 1) {
            PUI::of_create_movie_by_csb_repeatforever(sprite, "vekt_ui_csb/ui_virus/error_normal.csb", picture_centre.x,
                                                      picture_centre.y, 1, 1);
            // Replaces the row and column order set above, so the bug's movie covers neighbouring
            // pieces.
            sprite->set_local_z_order(bug_z);
        }
        break;
    case SYMBOL_GOODS_12:
    case SYMBOL_GOODS_13: {
        plat::Skeleton* bear = plat::Skeleton::create("spine/bear.json", "spine/bear.atlas", 1);
        bear->set_position(picture_centre);
        sprite->add_child(bear, 0, "spine_bear");
        bear->set_animation(0, "f" + std::to_string(cell.symbol) + "_idle", true);
        break;
    }
    default:
        break;
    }

    // The extra's overlay; a timer bomb's number sits in its frame and shows at once.
    if (const std::string overlay = cell.of_get_tex_file_tool(); overlay.size() > 3) {
        if (cell.tool == TOOL_TIMER_BOMB) add_frame(sprite, "bomb_timer_frame.png", centre, 1);
        add_frame(sprite, overlay, centre, 1);
    }
    const bool line_tool = cell.tool == TOOL_LINE_ROW || cell.tool == TOOL_LINE_COL;
    if (g->ib_use_line_movie && is_colour(cell.symbol) && line_tool) {
        plat::Sprite* movie = add_frame(sprite, "symbol_line0.png", centre, 2);
        // The same four frames serve both directions; a column special gets them with a quarter
        // turn.
        if (cell.tool == TOOL_LINE_COL) movie->set_rotation(90);
        std::vector<std::string> frames;
        for (int i = 0; i < 4; ++i) frames.push_back("symbol_line" + std::to_string(i) + ".png");
        movie->run_action(act::repeat_forever(act::animate(plat::Animation::create(frames, 0.1))));
    }
    if (cell.coin_level == 1 || cell.coin_level == 2) {
        add_frame(sprite, "coin" + std::to_string(cell.coin_level) + ".png", coin_at, 3)->set_scale(1.3f);
    }
    if (cell.collect_type > 0) {
        add_frame(sprite, "target_collect" + std::to_string(cell.collect_type) + ".png",
                  {centre.x + 32, centre.y + 32}, 0)
            ->set_scale(0.5f);
    }
    if (cell.color2 >= 0 && cell.color2 <= 7) add_frame(sprite, "change.png", picture_centre, 4);
    if (grow_in) {
        // Must come after the piece scale set above, which it overrides until the growth restores
        // it.
        sprite->set_scale(0);
        sprite->run_action(act::sequence({act::delay(0.4), act::scale_to(0.2, piece_scale_x, piece_scale_y)}));
    }
    if (cell.ib_activated) {
        // One pulse lasts a second, opacity 160 and back to 255, and repeats until the sprite
        // goes.
        sprite->run_action(act::repeat_forever(act::sequence({act::fade_to(0.5, 160), act::fade_to(0.5, 255)})));
    }
    // Hides the whole sprite with its children until the old piece has had its d seconds. A timer
    // bomb skips this, so its number stays readable throughout the delay.
    if (cell.tool != TOOL_TIMER_BOMB) show_after(sprite, d);
}
