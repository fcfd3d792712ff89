#pragma once

#include "core/DialogPub.h"

// Asks for a five-star rating. "Like it" remembers that the player agreed, then calls the Java
// side's rating; close just closes. Reports nothing and closes itself.
class DialogRate : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_5star_rate.csb";
    static constexpr const char* rate_record = "vekt_pingjia_rate_5star";

    void of_init_ui() override;
    void on_close();
    void on_likeit();

protected:
    ~DialogRate() override = default;
};
