#pragma once

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// Asks whether to leave the level for the map (PAUSE_QUIT) or restart it (PAUSE_RESTART), both
// costing a life; close goes back to play (PAUSE_RESUME). While a rush-event gift tier is at
// stake it opens on a warning page, and the first home or retry press only turns to the normal
// page. The listener closes it.
class DialogPauseAskExit : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_gaming_pause_ask_exit.csb";
    static constexpr const char* arrow_file = "vekt_ui_csb/ui_arrow_down.csb";
    static constexpr int end_frame = 40;

    plat::Node* root_node = nullptr;
    // The warning page is showing.
    bool ib_rush_warning = false;

    void of_init_ui() override;
    void on_close();
    void on_home();
    void on_retry();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogPauseAskExit() override = default;

private:
    // On the warning page: turns to the normal page and gives true.
    bool of_leave_warning();

    DialogLayout layout_;
};
