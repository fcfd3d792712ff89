#pragma once

#include <array>

#include "core/DialogPub.h"

namespace plat {
class Button;
class CheckBox;
class Node;
}  // namespace plat

// The privacy consent dialog: four check boxes, each with a text button that toggles it. The
// fourth must be ticked first; it unlocks the other three and the two answers. Finish consents
// only when all four are ticked, agree consents at once, the link opens the policy. The answer
// goes to the Java side; the dialog reports no code and closes itself. Its record is written
// when it is built, so it is not offered again, whatever the player answers.
class DialogGDPR : public DialogPub {
public:
    static constexpr const char* layout_file = "vekt_ui_csb/dialog_gdpr.csb";
    static constexpr const char* shown_record = "bshowed_gdpr";

    void of_init_ui() override;
    void checkBox1_Callback(plat::CheckBox* box, bool checked);
    void checkBox2_Callback(plat::CheckBox* box, bool checked);
    void checkBox3_Callback(plat::CheckBox* box, bool checked);
    void checkBox4_Callback(plat::CheckBox* box, bool checked);
    void on_choose1();
    void on_choose2();
    void on_choose3();
    void on_choose4();
    void on_finish();
    void on_agreen();
    void on_url();

    plat::Node* root_node = nullptr;
    plat::Button* button_finish = nullptr;
    plat::Button* button_agree = nullptr;
    plat::CheckBox* checkbox_1 = nullptr;
    plat::CheckBox* checkbox_2 = nullptr;
    plat::CheckBox* checkbox_3 = nullptr;
    plat::CheckBox* checkbox_4 = nullptr;
    plat::Button* button_choose_1 = nullptr;
    plat::Button* button_choose_2 = nullptr;
    plat::Button* button_choose_3 = nullptr;
    plat::Button* button_choose_4 = nullptr;

protected:
    ~DialogGDPR() override = default;

private:
    void of_unlock();
    void of_toggle(plat::CheckBox* box);
};
