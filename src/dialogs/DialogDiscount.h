#pragma once

#include <cstdint>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// The tiny screen's one-product sale, in place of the coin shop: it sells the economy's
// discount product, waits for the store's answer and closes itself 1 s after it. Built through
// DialogPub::make.
class DialogDiscount : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_buy_discount.csb";

    std::int64_t il_buy_index = 0;

    void of_init_ui() override;
    void on_buy();
    // The purchase poll, every 0.1 s until the store answered.
    void on_buy_end();
    void on_close();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogDiscount() override = default;

private:
    DialogLayout layout_;
};
