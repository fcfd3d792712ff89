#pragma once

#include "core/DialogListener.h"
#include "platform/Layer.h"
#include "platform/Log.h"

// The base of every dialog: a layer that knows the layer that opened it and the listener that
// receives its result, and keeps the manager's count of open dialogs. A dialog counts itself
// open in init() and closed in of_close_dialog() (once, however often that is called) or, when
// it left with its scene unclosed, in its destructor. A dialog that never ran init() (the
// map's coin bar) is never counted.
class DialogPub : public plat::Layer {
public:
    // The layer that opened the dialog; not owned.
    plat::Layer* parent_layer = nullptr;
    // Receives the result; may be null. Not owned: it must be the opener or one of its
    // ancestors, so it outlives the dialog. Cleared by init(), set by the creator afterwards,
    // so of_init_ui() never sees it.
    DialogListener* listener = nullptr;

    // The engine layer's init, then the dialog is counted open, builds its layout with
    // of_init_ui() and, on the tiny screen, drops its dimmed backdrop "sprite_dialog_back".
    // False only when the engine layer's init fails; nothing is counted then.
    bool init() override;
    // Builds the dialog's layout and binds its buttons.
    virtual void of_init_ui() = 0;
    // Removes the dialog from its parent at once (its actions and listeners stop) and counts it
    // closed. The object stays alive to the end of the frame, so a handler running on it may
    // finish. A second call does nothing.
    void of_close_dialog();

    bool is_closed() const { return ib_closed; }
    bool is_counted() const { return ib_counted; }

    // The creation protocol: construct, init (destroyed, and null returned, when it fails),
    // then the listener and the opener are stored and the dialog is added to the opener at z.
    // Null, with a log line, for a null opener.
    template <class T, class... Args>
    static T* make(plat::Layer* parent, int z, DialogListener* listener, Args&&... args) {
        if (parent == nullptr) {
            plat::log("dialog", "dialog without an opener not created");
            return nullptr;
        }
        T* dialog = plat::make<T>(std::forward<Args>(args)...);
        if (dialog == nullptr) return nullptr;
        dialog->listener = listener;
        dialog->parent_layer = parent;
        parent->add_child(dialog, z);
        return dialog;
    }

protected:
    ~DialogPub() override;

private:
    void count_closed();

    bool ib_counted = false;
    bool ib_closed = false;
};
