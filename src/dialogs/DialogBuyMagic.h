#pragma once

#include <cstdint>
#include <string>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// The booster shop: three uses of the booster named by the hand-over tag for its price, as
// often as the player likes. Reports each purchase (MAGIC_BOUGHT) and its closing
// (MAGIC_SHOP_CLOSE); the listener closes it. Short of coins it shows a toast and opens the
// coin shop, or on the tiny screen the discount sale, over itself.
class DialogBuyMagic : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_shop_tool.csb";
    static constexpr const char* effect_below = "vekt_effect_csb/effect_daoju/csbeffect_daoju_buy_below.csb";
    static constexpr const char* effect_above = "vekt_effect_csb/effect_daoju/csbeffect_daoju_buy_above.csb";
    static constexpr const char* effect_below_name = "node_csbeffect_magic_buy_below";

    // The tag must hold the booster's name; it stays unchanged.
    static DialogBuyMagic* make(plat::Layer* parent, int z, DialogListener* listener);

    std::string str_magic_name;
    std::int64_t il_price_one = 0;
    std::int64_t il_buy_count = 3;
    std::int64_t il_price_total = 0;

    void of_init_ui() override;
    void on_close();
    void on_buy_magic();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogBuyMagic() override = default;

private:
    void of_show_buy_effect();

    DialogLayout layout_;
};
