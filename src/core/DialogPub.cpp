#include "core/DialogPub.h"

#include "core/PUI.h"
#include "state/CandyManager.h"

DialogPub::~DialogPub() {
    // A dialog that left with its scene without closing still gives its count back, or the
    // map's back key would stay dead for the rest of the run.
    if (ib_counted && !ib_closed) count_closed();
}

bool DialogPub::init() {
    if (!plat::Layer::init()) return false;
    listener = nullptr;
    if (g != nullptr) {
        if (g->ii_dialog_count < 0) g->ii_dialog_count = 0;
        ++g->ii_dialog_count;
        ib_counted = true;
    }
    of_init_ui();
    if (g != nullptr && g->is_tiny_screen()) {
        if (plat::Node* back = PUI::of_find_by_name(this, "sprite_dialog_back")) back->remove_from_parent(true);
    }
    return true;
}

void DialogPub::of_close_dialog() {
    if (ib_closed) return;
    ib_closed = true;
    // The parent's reference goes through the frame's release pool: the listener usually closes
    // the dialog from inside the dialog's own handler, which goes on running on it.
    if (parent() != nullptr) {
        remove_from_parent(true);
    } else {
        cleanup();
    }
    if (ib_counted) count_closed();
}

void DialogPub::count_closed() {
    // No lower bound: the next init() repairs a negative count.
    if (g != nullptr) --g->ii_dialog_count;
}
