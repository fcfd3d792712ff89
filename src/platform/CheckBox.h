#pragma once

#include <functional>

#include "platform/Widget.h"

namespace plat {

// A check box: touch-enabled; a release inside toggles it and reports the new state.
class CheckBox : public Widget {
public:
    CheckBox();
    static CheckBox* create();

    bool checked() const { return checked_; }
    // Set by code: no report.
    void set_checked(bool on) { checked_ = on; }

    std::function<void(CheckBox*, bool checked)> on_toggle;

protected:
    void released(const Touch& touch, bool inside) override;

private:
    bool checked_ = false;
};

}  // namespace plat
