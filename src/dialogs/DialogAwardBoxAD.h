#pragma once

#include <string>

#include "core/DialogPub.h"

// The offer to grant a chest's awards again for a rewarded video. A rewarded video grants the
// award text a second time and shows the chest again without a listener, so the offer is not
// repeated; a cancelled video leaves the offer open.
class DialogAwardBoxAD : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/ui_awardbox/dialog_awardbox_ad.csb";

    static DialogAwardBoxAD* make(plat::Layer* parent, int z, DialogListener* listener);

    void of_init_ui() override;
    void on_close();
    void on_video();
    void on_video_waiting();

    plat::Node* root_node = nullptr;
    std::string str_award;

protected:
    ~DialogAwardBoxAD() override = default;
};
