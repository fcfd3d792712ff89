#include "core/Natives.h"

#include "core/PendingBuyResults.h"
#include "platform/Director.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
CandyMagic* economy() { return g != nullptr ? g->magic : nullptr; }
}  // namespace

void native_buy_item_ok(const std::string& text) {
    if (PendingBuyResults::is_product_id(text)) {
        PendingBuyResults::instance().of_append(text);
        // Credits every stored line not yet credited, this one included, in their order.
        plat::Director::instance().post([] {
            if (CandyMagic* magic = economy()) PendingBuyResults::instance().of_apply(*magic);
        });
        return;
    }
    // Video results and other texts only set a state or count an event: nothing to keep.
    plat::Director::instance().post([text] {
        if (CandyMagic* magic = economy()) magic->of_buy_succ(text);
    });
}

void native_buy_item_fail() {
    plat::Director::instance().post([] {
        if (CandyMagic* magic = economy()) magic->of_buy_fail();
    });
}

void native_show_gdpr() {
    plat::Director::instance().post([] {
        if (CandyMagic* magic = economy()) magic->of_show_gdpr();
    });
}

void native_no_show_gdpr() {
    plat::Director::instance().post([] {
        if (CandyMagic* magic = economy()) magic->of_no_show_gdpr();
    });
}
