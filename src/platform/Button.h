#pragma once

#include <string>

#include "platform/Widget.h"

namespace plat {

// A push button: touch-enabled from the start; on_click fires on release inside. Shows a
// picture (its content size) and an optional title.
class Button : public Widget {
public:
    Button();
    static Button* create(const std::string& picture = "");

    const std::string& picture() const { return picture_; }
    void set_picture(const std::string& picture);
    const std::string& title() const { return title_; }
    void set_title(const std::string& title) { title_ = title; }
    bool pressed_down() const { return down_; }

protected:
    void pressed(const Touch&) override { down_ = true; }
    void released(const Touch& touch, bool inside) override;
    void cancelled(const Touch&) override { down_ = false; }

private:
    std::string picture_;
    std::string title_;
    bool down_ = false;
};

}  // namespace plat
