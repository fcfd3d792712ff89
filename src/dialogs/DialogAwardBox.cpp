/*
 * Turns the award text held in the manager's tag into one count per award kind, builds a hidden
 * tile for each kind with a positive count, and plays a timed reveal over them. The parsed counts
 * pass through the setters into `award_entries`, from which `shown_types`, `award_positions` and
 * `award_nodes` are filled; the last three share one index. `ii_play_stage` ties the reveal to the
 * taps: 0 while balls are being launched, 1 when a tap may dismiss, 2 once closing is scheduled.
 * `of_init_ui` must run before any other step, because it creates the nodes they use.
 */
#include "dialogs/DialogAwardBox.h"

#include <algorithm>
#include <limits>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogAwardBoxAD.h"
#include "dialogs/DialogLayout.h"
#include "platform/Actions.h"
#include "platform/Label.h"
#include "platform/Layout.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStarBox.h"

namespace {
// The enum value doubles as a position in the parsed counts, in `award_box_kinds` and in the
// setter table, so all of them must keep the same order.
std::size_t index_of(AwardBoxType type) { return static_cast<std::size_t>(type); }
}  // namespace

DialogAwardBox::AwardCounts DialogAwardBox::of_parse_award(const std::string& text) {
    AwardCounts counts{};
    for (const std::string& item : PF::spilt(text, ";")) {
        if (item.empty()) continue;
        const std::vector<std::string> fields = PF::spilt(item, ",");
        if (fields.size() != 2) continue;
        // Clamping happens in 64 bits before the cast, so a count read as 3000000000 becomes
        // 2147483647 instead of wrapping to a negative number.
        const std::int64_t count = std::clamp<std::int64_t>(PF::read_long(fields[1]), 0,
                                                            std::numeric_limits<std::int32_t>::max());
        for (const AwardBoxKind& kind : award_box_kinds) {
            // Writing even a zero count makes the optional non-empty, which keeps "named with 0"
            // apart from "not named".
            if (fields[0] == kind.award_name) counts[index_of(kind.type)] = static_cast<std::int32_t>(count);
        }
    }
    return counts;
}

DialogAwardBox* DialogAwardBox::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogAwardBox>(parent, z, listener);
}

// Creates the entry on first use, so even reading a count through it adds a map entry for that
// kind. The map owns the entries by pointer, and the returned reference is never to a missing one.
AwardBoxEntry& DialogAwardBox::entry(AwardBoxType type) {
    std::unique_ptr<AwardBoxEntry>& slot = award_entries[type];
    if (!slot) {
        slot = std::make_unique<AwardBoxEntry>();
        slot->name = std::string(award_box_kinds[index_of(type)].tile_name);
    }
    return *slot;
}

void DialogAwardBox::of_set_award(AwardBoxType type, int count) { entry(type).count = count; }

void DialogAwardBox::of_set_award_coin_big(int count) { of_set_award(AwardBoxType::COIN_BIG, count); }
void DialogAwardBox::of_set_award_coin_normal(int count) { of_set_award(AwardBoxType::COIN_NORMAL, count); }
void DialogAwardBox::of_set_award_coin_little(int count) { of_set_award(AwardBoxType::COIN_LITTLE, count); }
void DialogAwardBox::of_set_award_life_unlimited(int count) { of_set_award(AwardBoxType::LIFE_UNLIMITED, count); }
void DialogAwardBox::of_set_award_beforebombbomb(int count) { of_set_award(AwardBoxType::BEFORE_BOMB_BOMB, count); }
void DialogAwardBox::of_set_award_beforelineline(int count) { of_set_award(AwardBoxType::BEFORE_LINE_LINE, count); }
void DialogAwardBox::of_set_award_beforesame(int count) { of_set_award(AwardBoxType::BEFORE_SAME, count); }
void DialogAwardBox::of_set_award_hammer(int count) { of_set_award(AwardBoxType::HAMMER, count); }
void DialogAwardBox::of_set_award_bome(int count) { of_set_award(AwardBoxType::BOMB, count); }
void DialogAwardBox::of_set_award_same(int count) { of_set_award(AwardBoxType::SAME, count); }

void DialogAwardBox::of_award_by_string(const std::string& text) {
    using Setter = void (DialogAwardBox::*)(int);
    // Position k must hold the setter of the kind whose enum value is k, since the loop below uses
    // the same k for the counts. A new kind needs its setter at the matching place here.
    static constexpr std::array<Setter, 10> setters = {
        &DialogAwardBox::of_set_award_coin_big,       &DialogAwardBox::of_set_award_coin_normal,
        &DialogAwardBox::of_set_award_coin_little,    &DialogAwardBox::of_set_award_life_unlimited,
        &DialogAwardBox::of_set_award_beforebombbomb, &DialogAwardBox::of_set_award_beforelineline,
        &DialogAwardBox::of_set_award_beforesame,     &DialogAwardBox::of_set_award_hammer,
        &DialogAwardBox::of_set_award_bome,           &DialogAwardBox::of_set_award_same,
    };
    const AwardCounts counts = of_parse_award(text);
    for (std::size_t k = 0; k < counts.size(); ++k) {
        // Tests whether the kind was named, not whether its count is non-zero: a named 0 is still
        // passed on and overwrites an earlier count.
        if (counts[k]) (this->*setters[k])(*counts[k]);
    }
}

void DialogAwardBox::of_init_ui() {
    // The dialog keeps its own copy because `on_close` puts the text back into the shared tag for
    // the video offer, and other dialogs may have used the tag by then.
    str_award = g != nullptr ? g->str_tag : "";
    of_award_by_string(str_award);
    const float scale = g != nullptr ? g->scale : 1.0f;
    root_node = PUI::of_create_dialog(this, layout_file, 0, scale, 80);
    if (g != nullptr) g->of_set_ui_by_country(root_node);
    const DialogLayout layout(root_node, layout_file);

    shown_types.clear();
    for (const AwardBoxKind& kind : award_box_kinds) {
        // Going through the kinds table rather than the text makes the tile order independent of
        // the order in which the text names its awards.
        if (entry(kind.type).count > 0) shown_types.push_back(kind.type);
    }
    // If nine kinds have positive counts, the first eight in table order get tiles and the ninth
    // stays undisplayed, though its entry remains.
    ii_award_count = std::min<std::int32_t>(static_cast<std::int32_t>(shown_types.size()), max_shown);

    layout.bind("button_for_touch", [this] { on_touch(); });
    const bool gold =
        g != nullptr && g->star_box != nullptr && g->star_box->of_get_cur_box_lv() == StarBoxKind::GOLD;
    layout.show("node_box_gold", gold);
    layout.show("node_box_silver", !gold);

    ii_play_stage = 0;
    award_positions.clear();
    award_nodes.clear();
    // The balls get a parent of their own so that one call can hide all those in flight; z 1 puts
    // them above the tiles, which are added at z 0.
    ball_layer = plat::make<plat::Node>();
    root_node->add_child(ball_layer, 1);

    const int n = ii_award_count;
    for (int i = 0; i < n; ++i) {
        const AwardBoxType type = shown_types[static_cast<std::size_t>(i)];
        // The layout has a set of markers per award count: with three awards the names are
        // "pos31", "pos32" and "pos33". A marker that is not found places its tile at the default
        // point.
        plat::Node* pos = layout.find("pos" + std::to_string(n) + std::to_string(i + 1));
        const plat::Pt at = pos != nullptr ? pos->position() : plat::Pt{};
        award_positions.push_back(at);
        plat::Node* tile = plat::layout::load(tile_file);
        tile->set_visible(false);
        tile->set_position(at);
        root_node->add_child(tile, 0);
        award_nodes.push_back(tile);
        const DialogLayout tile_layout(tile, tile_file);
        for (const AwardBoxKind& kind : award_box_kinds) {
            // The tile layout carries a picture for each kind, so showing one means hiding the
            // others.
            tile_layout.show(std::string(kind.tile_name), kind.type == type);
        }
        std::string count = std::to_string(entry(type).count);
        if (type == AwardBoxType::LIFE_UNLIMITED) count += "h";
        tile_layout.set_text("label_count", count);
    }

    // With three awards the balls start at 1.5, 1.7 and 1.9 s and stage 1 begins at 2.1 s. Each
    // ball needs another second to land and reveal its tile.
    std::vector<plat::Action*> reveal{plat::action::delay(1.5)};
    for (int i = 0; i < n; ++i) {
        reveal.push_back(plat::action::call([this, i] { of_create_lightball(i); }));
        reveal.push_back(plat::action::delay(0.2));
    }
    reveal.push_back(plat::action::call([this] { of_set_play_stage(1); }));
    // The tag lets `on_touch` stop the launches that are still to come without touching other
    // actions on the root.
    root_node->run_action(plat::action::sequence(reveal), reveal_tag);

    const std::int32_t hours = entry(AwardBoxType::LIFE_UNLIMITED).count;
    // Only a positive number of unlimited-life hours is reported; 2 hours go out as "2H", next to
    // the life count held at this moment.
    if (hours > 0) {
        const std::int64_t lives = g != nullptr && g->magic != nullptr ? g->magic->pub_life : 0;
        AnalyticsPayload::economy()
            .change(AnalyticsChange::CHEST)
            .add(AnalyticsKey::AMOUNT, std::to_string(hours) + "H")
            .add(AnalyticsKey::BALANCE, lives)
            .add(AnalyticsKey::OUT, 0)
            .send(AnalyticsEvent::LIVES);
    }
}

// Launches the ball for tile i. The reveal is chained to the end of the jump, so the tile appears
// when the ball arrives, and the ball removes itself last, after its callback has run.
void DialogAwardBox::of_create_lightball(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= award_positions.size()) return;
    const float scale = (g != nullptr ? g->scale : 1.0f) * 0.5f;
    plat::Node* ball = PUI::of_create_movie_by_csb_repeatforever(ball_layer, ball_file, 240, 280, 9, scale);
    if (ball == nullptr) return;
    ball->run_action(plat::action::sequence({
        plat::action::jump_to(1.0, award_positions[static_cast<std::size_t>(i)], 200, 1),
        plat::action::call([this, i] { of_show_award_node(i); }),
        plat::action::remove_self(),
    }));
}

void DialogAwardBox::of_show_award_node(int i) {
    if (i < 0 || static_cast<std::size_t>(i) >= award_nodes.size()) return;
    award_nodes[static_cast<std::size_t>(i)]->set_visible(true);
}

void DialogAwardBox::of_set_play_stage(int stage) { ii_play_stage = stage; }

// The first tap during stage 0 skips to the end of the reveal, and a tap in stage 1 dismisses.
// Stage 2 ignores taps, so `on_close` is scheduled only once.
void DialogAwardBox::on_touch() {
    if (ii_play_stage == 0) {
        root_node->stop_action_by_tag(reveal_tag);
        // Stopping the sequence does not recall balls already launched, so their layer is hidden.
        // A late landing merely shows a tile that is visible already.
        ball_layer->set_visible(false);
        for (plat::Node* tile : award_nodes) tile->set_visible(true);
        ii_play_stage = 1;
    } else if (ii_play_stage == 1) {
        for (plat::Node* tile : award_nodes) {
            tile->run_action(plat::action::spawn({plat::action::move_by(0.5, {0, 150}), plat::action::fade_out(0.5)}));
        }
        // The tiles move and fade for 0.5 s; the 0.8 s delay leaves 0.3 s after that before
        // closing.
        DialogLayout::after(root_node, 0.8, [this] { on_close(); });
        ii_play_stage = 2;
    }
}

// Without a listener, as when the box is shown again after a video, the dialog has to close
// itself. With one, closing is left to the listener.
void DialogAwardBox::on_close() {
    if (listener == nullptr) {
        of_close_dialog();
        return;
    }
    AnalyticsPayload::of_set_page(VideoPlacement::CHEST_DOUBLE);
    if (PFJava::of_vedio_can_play()) {
        AnalyticsPayload::send_video_offer(VideoPlacement::CHEST_DOUBLE);
        // The tag must be filled before the offer is made, since the offer reads its award text
        // from there while it builds.
        if (g != nullptr) g->str_tag = str_award;
        DialogAwardBoxAD::make(parent_layer, 999, nullptr);
    }
    // Comes last because the listener closes this dialog in response, and the offer above still
    // needs `parent_layer` and `str_award`.
    listener->doDialogAction(this, DialogAction::AWARD_BOX_CLOSE);
}
