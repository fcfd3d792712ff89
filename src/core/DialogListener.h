#pragma once

#include <cstdint>

class DialogPub;

// The choice a dialog (or a panel reporting for one) hands to its listener.
enum class DialogAction : std::int32_t {
    SELECT_PLAY = 0,
    SELECT_CLOSE = 1,
    COIN_SHOP_CLOSE = 2,
    RESERVED_3 = 3,
    LIFE_SHOP_CLOSE = 4,
    FINISH_RETRY = 5,
    FINISH_MENU = 6,
    FINISH_NEXT = 7,
    PAUSE_RESUME = 8,
    PAUSE_QUIT = 9,
    PAUSE_RESTART = 10,
    PAUSE_ASK_EXIT = 11,
    MAGIC_SHOP_CLOSE = 12,
    MAGIC_BOUGHT = 13,
    GOON_REFUSE = 14,
    GOON_15 = 15,
    GOON_16 = 16,
    GOON_17 = 17,
    GOON_18 = 18,
    GOON_DONE = 19,
    GOON_20 = 20,
    THANKS_GETIT = 21,
    THANKS_GETIT_2 = 22,
    RATE_CLOSE = 23,
    DIALOG_EXIT = 24,
    BUY_LIFE_COINS = 25,
    FREE_ITEM_IN = 26,
    FREE_ITEM_OUT = 27,
    AWARD_BOX_CLOSE = 28,
};

// Receives a dialog's result, once per user choice, on the engine thread. `from` is the
// reporting dialog, or null when a panel or scene reports for itself; the listener closes a
// non-null sender and then acts on the code. Listeners are never deleted through this
// interface.
class DialogListener {
public:
    virtual void doDialogAction(DialogPub* from, DialogAction action) = 0;

protected:
    ~DialogListener() = default;
};
