#pragma once

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// The life shop: lives and the time to the next one, a refill to the maximum for 900 coins,
// and one life for a rewarded video. Short of coins it opens the coin shop over itself. Built
// through DialogPub::make; it reports LIFE_SHOP_CLOSE and closes itself.
class DialogBuyLife : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_shop_life.csb";
    static constexpr const char* layout_life = "vekt_ui_csb/effect_ui_life.csb";
    static constexpr const char* layout_life_full = "vekt_ui_csb/effect_ui_life_full.csb";
    static constexpr int refill_price = 900;

    plat::Node* root = nullptr;

    void of_init_ui() override;
    void on_exit();
    // The argument is not used.
    void on_buy(int unused);
    void on_video();
    // Every 0.2 s while the dialog is open: buttons and labels.
    void of_timing();
    void on_video_waiting();
    void on_playfull_life();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogBuyLife() override = default;

private:
    // The buy or the buy-and-video buttons by whether a video is ready; true when one is.
    bool of_refresh_button();

    DialogLayout layout_;
};
