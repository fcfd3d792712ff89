/*
 * Plays a level scene to its end by repeating one step, which makes at most one tap or lets the
 * runner tick and then looks at the scene afresh. A step first checks for the end and for errors,
 * then serves whatever stands in front of the board (result offer, goal panel, continue offer),
 * and touches the board only when none of these took the step. Time marks and counters kept
 * between steps tell a new offer from one already answered.
 */
#include "driver/LevelPlayer.h"

#include "board/CandyScreen.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogAskGoon.h"
#include "driver/AutoPlay.h"
#include "core/PFJava.h"
#include "level/LayerGame.h"
#include "level/PanelFinish.h"
#include "platform/Director.h"
#include "platform/Node.h"
#include "platform/Widget.h"
#include "play/PanelGame.h"
#include "state/CandyMagic.h"
#include "state/CandyMagicOne.h"
#include "state/CandyManager.h"

namespace {
// Microseconds of the director's clock, like the other time constants here.
constexpr std::int64_t end_pause = 3'000'000;
// Game time from the hand-over for the result dialog to stand, past its offers.
constexpr std::int64_t result_patience = 60'000'000;

// The result panel's offers: the node's name, its video buttons in order and its way out.
struct ResultOffer {
    const char* node;
    const char* videos[2];
    const char* leave;
};
// Tried in this order, as are the video buttons within an entry; a nullptr slot is skipped.
constexpr ResultOffer result_offers[] = {
    {PanelFinish::gift_name, {"button_play", nullptr}, "button_close"},
    {PanelFinish::hard_name, {"button_goon_video2", "button_goon_video1"}, "button_goon"},
};
// Game time an open continue offer may go without a button to answer it.
constexpr std::int64_t offer_patience = 30'000'000;

std::int64_t now() { return plat::Director::instance().clock().micros(); }

// The widget of that name under `root` when it takes a tap now; the walk stays in that subtree.
plat::Widget* usable(plat::Node* root, const char* name) {
    plat::Node* node = root != nullptr ? PUI::of_find_by_name(root, name) : nullptr;
    auto* widget = node != nullptr ? node->as<plat::Widget>() : nullptr;
    // A missing node, one that is no widget and one that takes no tap now give the same null, so
    // callers test only for that.
    return widget != nullptr && widget->usable() && node->visible_in_tree() ? widget : nullptr;
}

void tap(const plat::Node& node) {
    const plat::Extent size = node.content_size();
    // The touch begins and ends at the node's centre in world coordinates: a node of 100 by 60 is
    // touched at its local point (50, 30).
    const plat::Pt at = node.to_world({size.width / 2, size.height / 2});
    plat::Director::instance().touch_began(at);
    plat::Director::instance().touch_ended(at);
}
}  // namespace

LevelPlayer::Result LevelPlayer::play() {
    Result result;
    start_ = now();
    // Openers counted before play starts form the baseline, so they are not taken for a loss in
    // this run.
    asked_ = runner_.offers_asked();
    while (step(result)) {
    }
    result.bonus_specials = runner_.bonus_specials();
    result.seconds = static_cast<double>(now() - start_) / 1e6;
    return result;
}

bool LevelPlayer::step(Result& result) {
    LayerGame* layer = runner_.layer();
    if (layer == nullptr || layer->panel_game == nullptr) {
        result.error = "the level scene is gone";
        return false;
    }
    const std::int64_t t = now();
    // Marked once, at the first step that sees the result panel; result_patience runs from here.
    if (layer->panel_finish != nullptr && handed_at_ < 0) handed_at_ = t;
    if (layer->panel_finish != nullptr && end_at_ < 0) {
        // Both cases end the run in this same step, because the check below finds t equal to
        // end_at_. A dialog that is standing gives three more seconds: seen at 10 s, it ends the
        // run at the first step from 13 s on.
        if (options_.stop_at_result || t - handed_at_ >= result_patience) {
            end_at_ = t;
        } else if (layer->panel_finish->dialog_node != nullptr) {
            end_at_ = t + end_pause;
        }
    }
    if (end_at_ >= 0 && t >= end_at_) {
        result.ended = true;
        result.won = layer->panel_game->ib_won;
        result.fail = runner_.fail_reason();
        return false;
    }
    // Tested after the end, so a level that ends in the same step as the time runs out still
    // counts as ended.
    if (static_cast<double>(t - start_) > options_.max_seconds * 1e6) {
        result.error = "no end within " + PF::tostring(options_.max_seconds) + " simulated seconds";
        return false;
    }
    if (runner_.outcome() == PlayRunner::NOT_SETTLED) {
        result.error = "a move did not settle within " + PF::tostring(runner_.pass_cap()) + " passes";
        return false;
    }

    // The panel is there but its dialog is not, so an offer may stand before it. The tick runs
    // whether or not a button was tapped, or the scene would not move on.
    if (layer->panel_finish != nullptr && layer->panel_finish->dialog_node == nullptr) {
        answer_result_offer(*layer);
        runner_.tick();
        return true;
    }
    if (layer->target_panel != nullptr) {
        if (plat::Widget* button = usable(layer->target_panel, "button_target")) {
            if (on_event) on_event("tap button_target");
            tap(*button);
            runner_.tick();
            return true;
        }
    }
    plat::Node* offer = layer->child_named(DialogAskGoon::node_name);
    if (offer != nullptr && offer->as<DialogAskGoon>() != nullptr && !offer->as<DialogAskGoon>()->is_closed()) {
        // Kept up to date while the offer is open, so the opener that led to this offer is not
        // later taken for one that opened nothing.
        asked_ = runner_.offers_asked();
        if (answer_offer(*offer)) {
            // An answer restarts the patience. Once an offer is taken the patience no longer
            // applies, since the wait is then for the dialog and not for a button.
            offer_since_ = t;
        } else if (!offer_taken_ && t - offer_since_ > offer_patience) {
            result.error = "the continue offer shows no button to answer it";
            return false;
        }
        runner_.tick();
        return true;
    }
    // A continue opener that left no offer open: the loss is the level's end.
    if (end_at_ < 0 && runner_.offers_asked() > asked_) {
        asked_ = runner_.offers_asked();
        if (offer == nullptr) end_at_ = t + end_pause;
    }
    // After a taken offer the runner resumes only when the layer plays again and the panel is no
    // longer busy. Clearing the flag makes this happen once.
    if (continuing_ && layer->ib_playing && !layer->panel_game->ib_busy) {
        continuing_ = false;
        runner_.resume();
    }
    if (end_at_ < 0 && runner_.outcome() == PlayRunner::PLAYING && runner_.ready()) {
        const CandyScreen& board = runner_.board();
        if (!board.str_helping_magic.empty() && g->magic != nullptr) {
            const CandyMagicOne& booster = g->magic->of_get_magic(board.str_helping_magic);
            // Either count may supply the booster. With none owned, the step falls through to the
            // automatic pick.
            if (booster.il_count + booster.il_count_gaming >= 1) {
                tap_taught_booster();
                return true;
            }
        }
        const CellPoint pick = auto_pick_tap(runner_, board);
        // The runner is ready and the level is still playing, so waiting would not bring a tap;
        // this is an error and not a tick.
        if (pick.row < 0) {
            result.error = "no tap accepted";
            return false;
        }
        const PlayRunner::Report& report = runner_.tap(pick.row, pick.col);
        if (on_move && report.kind != PlayRunner::Report::IGNORED) on_move(report);
        return true;
    }
    runner_.tick();
    return true;
}

// Works over several steps: one taps the slot button to arm the booster, and a later one, finding
// it selected, taps the board. While the button cannot be used it only ticks. The caller has
// checked that the magic state exists and that a booster is owned.
void LevelPlayer::tap_taught_booster() {
    const CandyScreen& board = runner_.board();
    CandyMagicOne& booster = g->magic->of_get_magic(board.str_helping_magic);
    if (!booster.ib_selected) {
        plat::Widget* button = usable(booster.node.get(), "button_magic_for_touch");
        if (button == nullptr) {
            runner_.tick();
            return;
        }
        if (on_event) on_event("booster " + board.str_helping_magic + " armed");
        tap(*button);
        runner_.tick();
        return;
    }
    // The cell the tutorial's hand points at, else the first the automatic pick takes.
    CellPoint cell = auto_pick_tap(runner_, board);
    for (const CellPoint& p : board.helping_magic_points) {
        if (board.is_on_board(p.row, p.col)) {
            cell = p;
            break;
        }
    }
    if (cell.row < 0) {
        runner_.tick();
        return;
    }
    const PlayRunner::Report& report = runner_.tap(cell.row, cell.col);
    if (on_move && report.kind != PlayRunner::Report::IGNORED) on_move(report);
    // An ignored tap is not reported, but game time must move on before the cell is tried again.
    if (report.kind == PlayRunner::Report::IGNORED) runner_.tick();
}

// True only when a button was tapped in this call; the caller counts its patience on after a
// false. A different node is a new offer and starts with fresh marks.
bool LevelPlayer::answer_offer(plat::Node& node) {
    auto& offer = *node.as<DialogAskGoon>();
    if (offer_ != &node) {
        offer_ = &node;
        offer_taken_ = false;
        offer_since_ = now();
        ++offers_;
    }
    if (offer_taken_ || offer.is_granted()) return false;
    const std::int64_t coins = g->magic != nullptr ? g->magic->pub_money1 : 0;
    // With one continue allowed, 100 coins held and a price of 90, the first offer is taken; the
    // second is closed, because taken_ is then 1.
    const bool take = taken_ < options_.continues && coins >= offer.il_price;
    plat::Widget* button = nullptr;
    if (take) {
        button = usable(&node, "button_goon");
        if (button == nullptr) button = usable(&node, "button_goon_video1");
    } else {
        button = usable(&node, "button_close");
    }
    if (button == nullptr) return false;
    if (on_event) {
        on_event("continue offer " + PF::tostring(offers_) + " (" + g->str_tag + ", " + PF::tostring(offer.il_price) +
                 " coins, " + PF::tostring(coins) + " held): " + (take ? button->name() : std::string("button_close")));
    }
    tap(*button);
    // Closing sets no flag, so the close button can be tapped again if the dialog stays open.
    // Taking sets offer_taken_, which stops a second purchase on the same offer.
    if (take) {
        offer_taken_ = true;
        ++taken_;
        continuing_ = true;
    }
    return true;
}

void LevelPlayer::answer_result_offer(LayerGame& layer) {
    for (const ResultOffer& kind : result_offers) {
        plat::Node* node = layer.child_named(kind.node);
        if (node == nullptr) continue;
        // Another node means another offer, so its count of watched videos starts at zero.
        if (result_offer_.get() != node) {
            result_offer_ = plat::Handle<plat::Node>(node);
            result_videos_ = 0;
        }
        plat::Widget* video = nullptr;
        for (const char* name : kind.videos) {
            if (video == nullptr && name != nullptr) video = usable(node, name);
        }
        // A pending video keeps the video buttons off: the player waits for its end.
        plat::Widget* button = nullptr;
        // If a video can play, its button is tapped first and the count becomes 1. While that
        // button is off, neither branch picks one and the player waits; when it is usable again,
        // the way out is tapped. If no video can play, the way out is tapped at once.
        if (result_videos_ == 0 && PFJava::of_vedio_can_play()) {
            button = video;
        } else if (result_videos_ == 0 || video != nullptr) {
            button = usable(node, kind.leave);
        }
        if (button == nullptr) return;
        if (button == video) ++result_videos_;
        if (on_event) on_event("result offer " + std::string(kind.node) + ": " + button->name());
        tap(*button);
        return;
    }
}
