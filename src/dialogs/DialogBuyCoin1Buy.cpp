// The coin shop's buying side: the buy press, the purchase poll, the coin award and the free
// coins for a video. Purchases are credited by the economy; the shop only reacts to its state.
#include <cstdint>

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "platform/Actions.h"
#include "platform/Layout.h"
#include "platform/ParticleSystem.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"
#include "state/SafeNumbers.h"

namespace {
constexpr double kPoll = 0.1;

// Looks the row up anew on each call and returns null for an index outside the table, including
// the initial -1 of `ii_buy_index`.
const BuyPoint* product(int index) {
    const auto& rows = g->magic->buy_points;
    if (index < 0 || static_cast<std::size_t>(index) >= rows.size()) return nullptr;
    return &rows[static_cast<std::size_t>(index)];
}

// An index without a product gives an empty text, so events can still be sent.
std::string product_id(int index) {
    const BuyPoint* row = product(index);
    return row != nullptr ? row->product_id : "";
}

// The play counts of the leading run of opened stages, summed in 32 bits (wrapping).
std::int32_t leading_play_count() {
    // Summed unsigned because signed overflow would be undefined; a total of 2147483648 comes out
    // as -2147483648 after the cast.
    std::uint32_t sum = 0;
    if (g->stage == nullptr) return 0;
    for (const CandyStagePoint& point : g->stage->stages) {
        // Only the unbroken run from the start counts: play counts 3 and 2, then an unopened
        // stage, then 7 give 5.
        if (!point.ib_opened) break;
        sum += static_cast<std::uint32_t>(point.il_play_count);
    }
    return static_cast<std::int32_t>(sum);
}
}  // namespace

std::string DialogBuyCoin1::level_part() const {
    return is_in_level() ? PF::tostring(g->il_level) : AnalyticsPayload::of_last_finish_level();
}

void DialogBuyCoin1::on_buy(int index) {
    ib_touched = true;
    CandyMagic& magic = *g->magic;
    ++magic.pub_static_count_open_buy;
    // Saved before the purchase starts, so the press is counted even if `of_buy` refuses it or the
    // game ends while the store is open.
    magic.of_save();
    ii_buy_index = index;
    g->of_track_buy(TrackBuyCode::CLICK, index);
    // The baseline for `on_buy_end`, which reports the coins gained as the difference from it; it
    // has to be taken before `of_buy` can change the balance.
    ii_coins_before = static_cast<std::int32_t>(magic.pub_money1);
    AnalyticsPayload()
        .rush()
        .add(AnalyticsKey::IN_LEVEL, is_in_level() ? 1 : 0)
        .add(AnalyticsKey::LEVEL, level_part())
        .add(AnalyticsKey::SOURCE, str_source)
        .add(AnalyticsKey::ITEM, product_id(index))
        .send(AnalyticsEvent::PURCHASE_CLICK);
    // On refusal the buttons stay enabled and no poll is started, so the player can press again.
    if (!magic.of_buy(index)) return;
    // No button, the close button included, works while the store has not answered.
    PUI::of_set_buttons_disabled(this);
    DialogLayout::after(this, kPoll, [this] { on_buy_end(); });
    g->play_sound("music/sound_button_buy.mp3");
}

// Reschedules itself until the shared state is SUCC or FAIL. It then reads `ii_buy_index` and
// `ii_coins_before` from the press, which cannot be replaced meanwhile because the buttons are
// disabled.
void DialogBuyCoin1::on_buy_end() {
    CandyMagic& magic = *g->magic;
    // No time-out: the shop waits for the store's answer as long as it is open.
    if (magic.ii_buy_state != BuyState::SUCC && magic.ii_buy_state != BuyState::FAIL) {
        DialogLayout::after(this, kPoll, [this] { on_buy_end(); });
        return;
    }
    // Done before the result is looked at, so a failed purchase also gives the player working
    // buttons again.
    PUI::of_set_buttons_enabled(this);
    if (magic.ii_buy_state == BuyState::FAIL) return;

    g->play_sound("music/sound_award.mp3");
    g->of_track_buy(TrackBuyCode::SUCC, ii_buy_index);
    if (is_regular()) {
        // The purchase may have been the first bundle itself, so the record is read again and both
        // lists switch to the other package node if it is now bought.
        const bool bought = of_package0_bought();
        if (node_show_more_later != nullptr) show_package_nodes(node_show_more_later, bought);
        if (node_show_more != nullptr) show_package_nodes(node_show_more, bought);
        const BuyPoint* row = product(ii_buy_index);
        of_show_add_coin_award(row != nullptr ? static_cast<std::int32_t>(row->coins) : 0);
        layout_.set_text("label_coin_count_pub", PF::tostring(magic.pub_money1), this);
    }

    const int group_max = g->stage != nullptr ? g->stage->of_get_current_group_max_level_opened() : 1;
    const std::int64_t stars = g->stage != nullptr ? g->stage->of_get_star_count_all() : 0;
    // Must come before the events below, which then name the shop variant as the source, for
    // instance "buy_coin" in place of the map's tag. In-level sources are kept, since
    // `is_in_level` relies on them.
    if (!is_in_level()) str_source = str_variant;
    const std::string level = level_part();
    // The in-level pair closes the payload with its own ";".
    AnalyticsPayload::economy(level)
        .add(AnalyticsKey::SOURCE, str_source)
        .add(AnalyticsKey::ITEM, product_id(ii_buy_index))
        .add(AnalyticsKey::BALANCE, ii_coins_before)
        .add(AnalyticsKey::AMOUNT, group_max)
        .add(AnalyticsKey::EXTRA, leading_play_count())
        .add(AnalyticsKey::CHANGE, stars)
        .add(AnalyticsKey::IN_LEVEL, is_in_level() ? "1;" : "0;")
        .send(AnalyticsEvent::PURCHASE_DONE);
    // The amount is what the coins grew by since the press, every product credited meanwhile;
    // the balance is the coins before.
    AnalyticsPayload::economy(level)
        .change(AnalyticsChange::STORE_COINS)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::AMOUNT, magic.pub_money1 - ii_coins_before)
        .add(AnalyticsKey::BALANCE, ii_coins_before)
        .add(AnalyticsKey::OUT, 0)
        .send(AnalyticsEvent::COINS);
    // Each sale is a single purchase.
    if (!is_regular()) on_close();
}

// Plays the coin award over the shop. The node is created once and found again by its name, so a
// second award replays the same node with a new number.
void DialogBuyCoin1::of_show_add_coin_award(int coins) {
    plat::Node* award = PUI::of_find_by_name(root, "addcoin");
    if (award == nullptr) {
        award = plat::layout::load(layout_add_coin);
        award->set_name("addcoin");
        root->add_child(award, 900);
        award->set_position(0, 0);
    }
    layout_.set_text("label_coin", PF::tostring(coins), award);
    DialogLayout::play_timeline(award, layout_add_coin);
    if (plat::Node* frame = layout_.find("sp_coin_frame", this)) {
        // Timed against the award animation: the particles burst at 1.16 s and the coin label is
        // refreshed at 1.66 s. Without the coin frame both steps are skipped.
        frame->run_action(plat::action::sequence({
            plat::action::delay(1.16),
            plat::action::call([this] { of_create_coin_particle(); }),
            plat::action::delay(0.5),
            plat::action::call([this] { of_show_coin_change(); }),
        }));
    }
    g->play_sound("music/sound_coin_add.mp3");
}

void DialogBuyCoin1::of_create_coin_particle() {
    plat::Node* frame = layout_.find("sp_coin_frame", this);
    if (frame == nullptr) return;
    plat::ParticleSystem* particle = plat::ParticleSystem::create(particle_coin);
    particle->set_position(22, 0);
    // The particle node cleans itself up when finished, so repeated awards do not pile up under
    // the frame.
    particle->set_auto_remove(true);
    frame->add_child(particle);
}

// Reads the balance when it runs rather than when the award began, so the label includes any coins
// credited in between.
void DialogBuyCoin1::of_show_coin_change() {
    layout_.set_text("label_coin_count_pub", PF::tostring(g->magic->pub_money1), this);
}

// Does nothing further when no video is ready. Otherwise the poll is scheduled before playback is
// requested, with its first check 0.1 s later.
void DialogBuyCoin1::on_video() {
    AnalyticsPayload::of_set_page(VideoPlacement::FREE_COINS);
    if (!PFJava::of_vedio_can_play()) return;
    AnalyticsPayload::send_video_start(VideoPlacement::FREE_COINS);
    g->of_track_function("n_video_freeCoins");
    DialogLayout::after(this, kPoll, [this] { on_video_waiting(); });
    PFJava::of_vedio_play();
}

void DialogBuyCoin1::of_credit_video_coins() {
    CandyMagic& magic = *g->magic;
    // Always the stored last finished level, the balance after the grant.
    AnalyticsPayload::economy()
        .change(AnalyticsChange::VIDEO_COINS)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::AMOUNT, free_coins)
        .add(AnalyticsKey::BALANCE, sat_add(magic.pub_money1, free_coins))
        .add(AnalyticsKey::OUT, 0)
        .send(AnalyticsEvent::COINS);
    magic.pub_money1 = sat_add(magic.pub_money1, free_coins);
    magic.of_save();
}

// Polls only while the video plays. Success pays the coins and then hides the free-coin node; any
// other end pays nothing.
void DialogBuyCoin1::on_video_waiting() {
    CandyMagic& magic = *g->magic;
    if (magic.il_video_state == VideoPlayState::PLAYING) {
        DialogLayout::after(this, kPoll, [this] { on_video_waiting(); });
        return;
    }
    if (magic.il_video_state == VideoPlayState::SUCC) {
        of_credit_video_coins();
        of_show_add_coin_award(free_coins);
        layout_.show("node_video_freecoin", false, this);
    }
    // Reset after the result is used, so one finished video cannot be credited twice.
    magic.il_video_state = VideoPlayState::IDLE;
}
