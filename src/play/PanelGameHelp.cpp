// The tutorial overlay: a dark mask with holes over the cells the player is asked to tap and
// over the taught booster's slot, the page frame with the help picture, and the pointing hands.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/CandyScreen.h"
#include "core/PF.h"
#include "platform/Actions.h"
#include "platform/ClippingNode.h"
#include "platform/DrawNode.h"
#include "platform/Sprite.h"
#include "play/PanelGame.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
constexpr const char* layer_picture = "pic/pic_128.png";
constexpr const char* cover_picture = "tex/black_tex.png";
constexpr const char* page_frame = "help_page_frame.png";
constexpr const char* cell_hand = "help_hand.png";
constexpr const char* slot_hand = "help_hand1.png";
constexpr const char* picture_folder = "vekt_ui_csb/pic/";
constexpr int help_mask_z = 10;
constexpr int help_layer_z = 11;
// The slot's hole reaches this far past its edges.
constexpr float slot_margin = 10;
// Help picture names carry their name for the event from this position on.
constexpr std::size_t event_name_start = 10;
constexpr plat::Rgba white{255, 255, 255, 255};

// The name the help event reports for a picture, or none when no event goes: the name must be
// longer than 10 characters with a "." past position 10. It runs from position 10 to the first
// ".", and is empty when that "." comes earlier.
std::optional<std::string> help_event_name(const std::string& picture) {
    const std::size_t last_dot = picture.rfind('.');
    if (picture.size() <= event_name_start || last_dot == std::string::npos || last_dot <= event_name_start) {
        return std::nullopt;
    }
    const std::size_t first_dot = picture.find('.');
    if (first_dot <= event_name_start) return std::string();
    return picture.substr(event_name_start, first_dot - event_name_start);
}

// The tutorial matrix may be of another size than the board: only cells inside both count.
bool in_help_region(const CandyScreen& screen, int row, int col) {
    return screen.is_on_board(row, col) && static_cast<std::size_t>(row) < screen.help_screen.size() &&
           static_cast<std::size_t>(col) < screen.help_screen[static_cast<std::size_t>(row)].size();
}

int& help_mark(CandyScreen& screen, int row, int col) {
    return screen.help_screen[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// The record of the booster the level teaches, or null when none is taught.
CandyMagicOne* taught_booster(const CandyScreen& screen) {
    if (screen.str_helping_magic.empty() || g->magic == nullptr) return nullptr;
    return &g->magic->of_get_magic(screen.str_helping_magic);
}

// The taught booster's slot when it is in the running scene. The record can still hold the slot
// of a dialog that has closed: its points lead nowhere on this screen.
plat::Node* taught_slot(const CandyMagicOne* booster) {
    if (booster == nullptr || !booster->node || !booster->node->running()) return nullptr;
    return booster->node.get();
}

// A point of one node's space in another's, through world space.
plat::Pt convert(const plat::Node& from, plat::Pt at, const plat::Node& to) { return to.to_local(from.to_world(at)); }

// A cell's centre in any board layer.
plat::Pt cell_centre(int row, int col, float width, float height) {
    return {(static_cast<float>(col) + 0.5f) * width, (static_cast<float>(row) + 0.5f) * height};
}

void draw_box(plat::DrawNode& stencil, plat::Pt from, plat::Pt to) {
    stencil.draw_polygon({from, {to.x, from.y}, to, {from.x, to.y}}, white);
}

plat::Sprite* add_hand(plat::Node& parent, const char* frame, plat::Pt at) {
    plat::Sprite* hand = plat::Sprite::create_with_frame_name(frame);
    hand->set_anchor_point({0, 1});
    hand->set_position(at);
    parent.add_child(hand, 1);
    return hand;
}
}  // namespace

void PanelGame::of_create_help() {
    CandyScreen& screen = *g->screen;
    if (!screen.ib_help) return;

    if (const auto name = help_event_name(screen.str_help_png_begin)) {
        AnalyticsPayload().add(AnalyticsKey::ITEM, *name).send(AnalyticsEvent::HELP_SHOWN);
    }

    const int top_row = of_create_help_black_cell();
    if (layer_help != nullptr) layer_help->remove_from_parent();
    layer_help = of_init_back_create_batch_new(layer_picture, help_layer_z, true);
    of_create_help_hand();

    // The frame's bottom sits 0.7 cell above the centre of the highest tutorial row; the help
    // picture shows through it.
    plat::Sprite* frame = plat::Sprite::create_with_frame_name(page_frame);
    frame->set_anchor_point({0.5f, 0});
    frame->set_position(230, (static_cast<float>(top_row) + 0.5f) * cell_width + 0.7f * cell_height);
    layer_help->add_child(frame, 2);
    PF::replaceall(screen.str_help_png_begin, picture_folder, "");
    plat::Sprite* picture = plat::Sprite::create_with_frame_name(screen.str_help_png_begin);
    picture->set_position(frame->bounding_box().centre());
    layer_help->add_child(picture, 1);

    // The page hand points at the rightmost tutorial cell of the lowest tutorial row.
    for (int r = 0; r < screen.ii_rows; ++r) {
        int col = -1;
        for (int c = 0; c < screen.ii_cols; ++c) {
            if (in_help_region(screen, r, c) && help_mark(screen, r, c) == 1) col = c;
        }
        if (col < 0) continue;
        const plat::Pt centre = cell_centre(r, col, cell_width, cell_height);
        plat::Sprite* hand = add_hand(*frame, slot_hand, convert(*layer_symbol_clip, centre, *frame));
        hand->run_action(plat::action::repeat_forever(plat::action::sequence(
            {plat::action::move_by(0.3, {-0.1f * cell_width, 0.2f * cell_height}),
             plat::action::move_by(0.6, {0.1f * cell_width, -0.2f * cell_height})})));
        break;
    }
}

int PanelGame::of_create_help_black_cell() {
    CandyScreen& screen = *g->screen;
    if (help_mask != nullptr) help_mask->remove_from_parent();

    plat::DrawNode* stencil = plat::DrawNode::create();
    plat::ClippingNode* mask = plat::ClippingNode::create(stencil);
    mask->set_inverted(true);
    mask->set_content_size(g->visible_size);
    mask->set_anchor_point({0, 0});
    mask->set_position(board_origin);
    board_node->add_child(mask, help_mask_z);
    help_mask = mask;

    // The taught booster's button shows through with a margin; once armed, its cells do too.
    CandyMagicOne* booster = taught_booster(screen);
    if (const plat::Node* slot = taught_slot(booster)) {
        const plat::Extent size = slot->content_size();
        const plat::Pt corners[] = {{-slot_margin, -slot_margin},
                                    {size.width + slot_margin, -slot_margin},
                                    {size.width + slot_margin, size.height + slot_margin},
                                    {-slot_margin, size.height + slot_margin}};
        std::vector<plat::Pt> hole;
        for (const plat::Pt& corner : corners) hole.push_back(convert(*slot, corner, *mask));
        stencil->draw_polygon(std::move(hole), white);
        if (booster->ib_selected) {
            for (const CellPoint& p : screen.helping_magic_points) {
                if (in_help_region(screen, p.row, p.col)) help_mark(screen, p.row, p.col) = 1;
            }
        }
    }

    // While a booster is taught, the cells are shown once: the next mask shows only what the
    // booster's state marks again.
    const bool teaching = !screen.str_helping_magic.empty();
    int top_row = -1;
    for (int r = 0; r < screen.ii_rows; ++r) {
        for (int c = 0; c < screen.ii_cols; ++c) {
            if (!in_help_region(screen, r, c) || help_mark(screen, r, c) != 1) continue;
            const plat::Pt from{static_cast<float>(c) * cell_width, static_cast<float>(r) * cell_height};
            draw_box(*stencil, from, {from.x + cell_width, from.y + cell_height});
            if (teaching) help_mark(screen, r, c) = 0;
            top_row = r;
        }
    }

    // The cover spans the screen's width and twice its height, centred on it.
    const plat::Extent visible = g->visible_size;
    const plat::Pt from = mask->to_local({0, -0.5f * visible.height});
    const plat::Pt to = mask->to_local({visible.width, 1.5f * visible.height});
    plat::Sprite* cover = plat::Sprite::create(cover_picture);
    const plat::Extent picture = cover->content_size();
    cover->set_anchor_point({0, 0});
    cover->set_position(from);
    cover->set_scale(picture.width > 0 ? (to.x - from.x) / picture.width : 1,
                     picture.height > 0 ? (to.y - from.y) / picture.height : 1);
    mask->add_child(cover, 1);
    return top_row;
}

void PanelGame::of_create_help_hand() {
    const CandyScreen& screen = *g->screen;
    if (screen.str_helping_magic.empty()) return;
    if (layer_help == nullptr) layer_help = of_init_back_create_batch_new(layer_picture, help_layer_z, true);
    const CandyMagicOne* booster = taught_booster(screen);
    const plat::Node* slot = taught_slot(booster);
    if (slot == nullptr) return;

    plat::Sprite* hand = nullptr;
    if (booster->ib_selected) {
        // The next cell to use the booster on: the first that is not the one already chosen.
        std::vector<CellPoint> points;
        for (const CellPoint& p : screen.helping_magic_points) {
            if (screen.is_on_board(p.row, p.col)) points.push_back(p);
        }
        auto target = points.begin();
        if (!selected_cells.empty()) {
            const CellPoint chosen = selected_cells.front();
            target = std::find_if(points.begin(), points.end(), [&](const CellPoint& p) {
                return p.row != chosen.row || p.col != chosen.col;
            });
        }
        if (target == points.end()) return;
        hand = add_hand(*layer_help, cell_hand, cell_centre(target->row, target->col, cell_width, cell_height));
    } else {
        const plat::Extent size = slot->content_size();
        hand = add_hand(*layer_help, slot_hand, convert(*slot, {0.4f * size.width, 0.5f * size.height}, *layer_help));
    }
    hand->run_action(plat::action::repeat_forever(plat::action::jump_to(1, hand->position(), -10, 1)));
}

void PanelGame::of_help_end() {
    CandyScreen& screen = *g->screen;
    screen.ib_help = false;
    if (help_mask != nullptr) {
        help_mask->remove_from_parent();
        help_mask = nullptr;
    }
    if (layer_help != nullptr) {
        layer_help->run_action(plat::action::sequence({plat::action::fade_out(0.1), plat::action::remove_self()}));
        layer_help = nullptr;
    }
    if (!screen.str_helping_magic.empty()) {
        of_create_help_black_cell();
        of_create_help_hand();
    }
}
