#pragma once

#include <string>

#include "core/DialogPub.h"
#include "dialogs/DialogLayout.h"

// The free booster offer after repeated failures of a level: one in-level booster drawn at
// random, one free use of it for the level for a rewarded video. When the video ends it reports
// FREE_ITEM_IN; the listener closes it. The tag holds the mode ("in") and stays unchanged.
class DialogFreeItem : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_free_item.csb";
    static constexpr const char* mode_in = "in";

    static DialogFreeItem* make(plat::Layer* parent, int z, DialogListener* listener);

    std::string str_magic_name;
    std::string str_mode;

    void of_init_ui() override;
    void on_close();
    void on_video();
    // The video poll, every 0.1 s while the video plays.
    void on_video_waiting();

    const DialogLayout& layout() const { return layout_; }

protected:
    ~DialogFreeItem() override = default;

private:
    DialogLayout layout_;
};
