/*
 * Sells a booster in packs of three. The name taken from g->str_tag at build time selects the
 * price, picture, title and the count to raise. Each purchase changes count and coins in g->magic,
 * saves, tracks, tells the listener and plays an effect, and the dialog stays open for the next
 * one.
 */
#include "dialogs/DialogBuyMagic.h"

#include "core/PF.h"
#include "core/PFJava.h"
#include "core/PUI.h"
#include "dialogs/DialogBuyCoin1.h"
#include "dialogs/DialogDiscount.h"
#include "platform/Actions.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/SafeNumbers.h"

namespace {
// Completes node names such as "sprite_magic_hammer" and "sp_title_hammer". A booster missing here
// would not have its picture and title hidden when another one is sold.
constexpr const char* kBoosters[] = {"hammer", "same", "bomb", "beforebombbomb", "beforelineline", "beforesame"};
}  // namespace

DialogBuyMagic* DialogBuyMagic::make(plat::Layer* parent, int z, DialogListener* listener) {
    return DialogPub::make<DialogBuyMagic>(parent, z, listener);
}

void DialogBuyMagic::of_init_ui() {
    // Copied at once because str_tag is shared: on_buy_magic itself overwrites it before opening
    // the coin shop, and later purchases still need the name.
    str_magic_name = g->str_tag;
    il_price_one = g->magic->of_get_magic(str_magic_name).il_price;
    // The price covers the whole pack and is not multiplied by the count: at a price of 300, three
    // uses cost 300, not 900.
    il_price_total = il_price_one;
    il_buy_count = 3;

    plat::Node* root = PUI::of_create_dialog(this, layout_file, 0, g->scale, 40);
    layout_ = DialogLayout(root, layout_file);
    // Everything is hidden first, so that just the chosen booster's picture and title show after
    // the two calls below.
    for (const char* name : kBoosters) {
        layout_.show(std::string("sprite_magic_") + name, false);
        layout_.show(std::string("sp_title_") + name, false);
    }
    if (plat::Node* sun = layout_.find("sp_sunlight_back")) {
        sun->run_action(plat::action::repeat_forever(plat::action::rotate_by(10, 360)));
    }
    layout_.bind("button_close", [this] { on_close(); });
    layout_.bind("button_buy", [this] { on_buy_magic(); });
    layout_.show("sprite_magic_" + str_magic_name, true);
    layout_.show("sp_title_" + str_magic_name, true);
    layout_.set_text("label_coins", PF::tostring(il_price_total));
}

void DialogBuyMagic::on_buy_magic() {
    CandyMagic& magic = *g->magic;
    const int id = CandyMagic::of_get_magic_itemid(str_magic_name);
    // Coins equal to the price are enough; past this check the deduction below cannot go under
    // zero.
    if (magic.pub_money1 < il_price_total) {
        PFJava::of_toast("Not enough coins.");
        if (g->is_tiny_screen()) {
            DialogPub::make<DialogDiscount>(this, 9, nullptr);
        } else {
            // BEFORESAME itself still belongs to the "buy_before_magic" group; only higher ids get
            // "buy_magic".
            g->str_tag = id > MagicItemId::BEFORESAME ? "buy_magic" : "buy_before_magic";
            DialogBuyCoin1::make(this, 9, nullptr);
        }
        return;
    }

    // A reference into the economy's own record, so raising il_count below changes what of_save
    // stores.
    CandyMagicOne& booster = magic.of_get_magic(str_magic_name);
    // In-level boosters report the level being played.
    const std::string level =
        id > MagicItemId::BEFORESAME ? PF::tostring(g->il_level) : AnalyticsPayload::of_last_finish_level();
    // Sent before the count changes, with the same sat_add as the assignment, so report and stored
    // count agree: 2 held give amount 3 and balance 5.
    AnalyticsPayload::economy(level)
        .change(AnalyticsChange::BOOSTER_COINS)
        .add(AnalyticsKey::ITEM, id)
        .add(AnalyticsKey::AMOUNT, il_buy_count)
        .add(AnalyticsKey::BALANCE, sat_add(booster.il_count, il_buy_count))
        .add(AnalyticsKey::OUT, 0)
        .send(AnalyticsEvent::BOOSTERS);
    booster.il_count = sat_add(booster.il_count, il_buy_count);
    AnalyticsPayload::economy(level)
        .change(AnalyticsChange::BOOSTER_COINS)
        .add(AnalyticsKey::ITEM, 1)
        .add(AnalyticsKey::AMOUNT, il_price_total)
        .add(AnalyticsKey::BALANCE, magic.pub_money1 - il_price_total)
        .add(AnalyticsKey::OUT, 1)
        .send(AnalyticsEvent::COINS);
    magic.pub_money1 -= il_price_total;
    // Comes after both the count and the coins have changed; a save between them would store the
    // boosters without the payment.
    magic.of_save();
    g->play_sound("music/sound_buy_magic.mp3");

    g->of_track_tool(302, static_cast<int>(il_buy_count), static_cast<int>(il_price_total), str_magic_name);
    g->track->of_track_coin_use(str_magic_name, il_buy_count, il_price_total);
    g->of_track_total_count(TrackCountKind::COINUSED);
    PFJava::of_static_call_umeng_use("coinuse_adjust", il_buy_count, il_price_total);
    PFJava::of_static_call_umeng_use("buy_" + str_magic_name, il_buy_count, il_price_total);
    // The sender is null here, unlike in on_close, so a listener must not use it for MAGIC_BOUGHT.
    // It must also leave the dialog alive, because the effect below still works on it.
    if (listener != nullptr) listener->doDialogAction(nullptr, DialogAction::MAGIC_BOUGHT);
    of_show_buy_effect();
}

void DialogBuyMagic::of_show_buy_effect() {
    plat::Node* sprite = PUI::of_find_by_name(this, "sprite_magic_" + str_magic_name);
    if (sprite != nullptr) {
        // A quick second purchase replaces the effect under the picture.
        if (plat::Node* old = PUI::of_find_by_name(this, effect_below_name)) old->remove_from_parent(true);
        // The effects become children of the picture, so half its size is its centre: 100 by 80
        // gives (50, 40).
        const plat::Extent size = sprite->content_size();
        plat::Node* below =
            PUI::of_create_movie_by_csb_once(sprite, effect_below, size.width / 2, size.height / 2, -1, 1);
        // The removal above searches for this name at the next purchase.
        below->set_name(effect_below_name);
        PUI::of_create_movie_by_csb_once(sprite, effect_above, size.width / 2, size.height / 2, 1, 1);
    }
    if (plat::Node* count = PUI::of_find_by_name(this, "sp_count")) {
        // No displacement, so the count hops by 20 and lands where it started.
        count->run_action(plat::action::jump_by(0.3, {0, 0}, 20, 1));
    }
}

void DialogBuyMagic::on_close() {
    g->play_sound("music/sound_button_clicked.mp3");
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::MAGIC_SHOP_CLOSE);
}
