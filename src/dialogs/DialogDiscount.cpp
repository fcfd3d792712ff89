/*
 * Runs the sale in two steps: on_buy starts the purchase through g->magic, then on_buy_end polls
 * ii_buy_state until it is SUCC or FAIL and schedules the closing. The product index is read once
 * at build time, so the badge shown and the product bought agree.
 */
#include "dialogs/DialogDiscount.h"

#include <string>

#include "core/PUI.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

void DialogDiscount::of_init_ui() {
    plat::Node* root = PUI::of_create_dialog(this, layout_file, 0, g->scale, 40);
    layout_ = DialogLayout(root, layout_file);
    layout_.bind("button_close", [this] { on_close(); });
    // Whichever of the six is pressed, on_buy uses il_buy_index; the button's number plays no
    // part.
    for (int i = 0; i < 6; ++i) layout_.bind("button_buy_price" + std::to_string(i), [this] { on_buy(); });
    il_buy_index = g->magic->of_get_discount_index();
    // Index 12 shows node_discount2, so the badges cover indexes 10 to 15.
    for (int i = 0; i < 6; ++i) layout_.show("node_discount" + std::to_string(i), false);
    // The product's badge: the first sale row is 10.
    layout_.show("node_discount" + std::to_string(il_buy_index - 10), true);
}

void DialogDiscount::on_buy() {
    if (g->magic->of_buy(static_cast<int>(il_buy_index))) {
        // Prevents a second purchase during the poll. When of_buy returns false the buttons stay
        // on for another try.
        PUI::of_set_buttons_disabled(this);
        DialogLayout::after(this, 0.1, [this] { on_buy_end(); });
    }
    g->play_sound("music/sound_button_buy.mp3");
}

void DialogDiscount::on_buy_end() {
    CandyMagic& magic = *g->magic;
    if (magic.ii_buy_state != BuyState::SUCC && magic.ii_buy_state != BuyState::FAIL) {
        DialogLayout::after(this, 0.1, [this] { on_buy_end(); });
        return;
    }
    if (magic.ii_buy_state == BuyState::SUCC) {
        g->play_sound("music/sound_coin.mp3");
        magic.of_cal_other_second(false, false, true);
    }
    // The buttons stay off until the dialog is gone.
    DialogLayout::after(this, 1.0, [this] { on_close(); });
}

void DialogDiscount::on_close() {
    if (listener != nullptr) listener->doDialogAction(this, DialogAction::COIN_SHOP_CLOSE);
    of_close_dialog();
    g->play_sound("music/sound_button_clicked.mp3");
}
