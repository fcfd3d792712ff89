/*
 * Tests the consent dialog through its buttons and check boxes, with the Java side faked.
 * Everything but box four, its text button and the link is locked until box four is ticked. The
 * dialog's answer is read from the names of the Java calls it made, and its shown record from the
 * headless folder.
 */
#include "dialogs/DialogGDPR.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/CheckBox.h"

namespace {

// Adds the consent calls to the common dialog fixture, with helpers to open the dialog and read
// its answers.
class DialogGDPRTest : public DialogTest {
protected:
    DialogGDPRTest() {
        // Defined as calls without arguments or result, so the fake Java side can take them and
        // list their names.
        for (const char* name : {"of_agree_gdpr", "of_no_agree_gdpr", "of_open_gdpr_url"}) {
            java.define(name, "()V", plat::JavaValue());
        }
    }
    DialogGDPR* open() { return keep(DialogPub::make<DialogGDPR>(opener, 998, nullptr)); }
    // Keeps the call order and drops Java calls without "gdpr" in their name, such as the
    // fixture's user id and clock. Opening the link counts as well, so a test that presses it
    // finds it in this list.
    std::vector<std::string> answers() const {
        std::vector<std::string> out;
        for (const std::string& name : java.call_names()) {
            if (name.find("gdpr") != std::string::npos) out.push_back(name);
        }
        return out;
    }
    bool usable(DialogGDPR* d, const std::string& name) { return find(d, name)->as<plat::Widget>()->usable(); }
};

TEST_F(DialogGDPRTest, LockedUntilBoxFour) {
    // The second round unlocks through the text beside the box, which must act just like the box.
    for (const bool by_text : {false, true}) {
        DialogGDPR* gdpr = open();
        EXPECT_EQ(headless.folder().read(DialogGDPR::shown_record), "true");  // at build, before any answer
        for (const char* name : {"checkbox_1", "checkbox_2", "checkbox_3", "button_choose_1", "button_choose_2",
                                 "button_choose_3", "button_finish", "button_agree"}) {
            EXPECT_FALSE(usable(gdpr, name)) << name;
        }
        // Both buttons exist but are locked, so these presses must neither close the dialog nor
        // send an answer.
        press(gdpr, "button_finish");
        press(gdpr, "button_agree");
        EXPECT_FALSE(gdpr->is_closed());
        EXPECT_TRUE(answers().empty());

        press(gdpr, by_text ? "button_choose_4" : "checkbox_4");
        EXPECT_TRUE(gdpr->checkbox_4->checked());
        EXPECT_FALSE(usable(gdpr, "checkbox_4"));
        EXPECT_FALSE(usable(gdpr, "button_choose_4"));
        for (const char* name : {"checkbox_1", "checkbox_2", "checkbox_3", "button_choose_1", "button_choose_2",
                                 "button_choose_3", "button_finish", "button_agree"}) {
            EXPECT_TRUE(usable(gdpr, name)) << name;
        }
        gdpr->on_choose4();  // a second unlock is harmless
        EXPECT_TRUE(usable(gdpr, "button_finish"));
        gdpr->of_close_dialog();
    }
}

TEST_F(DialogGDPRTest, Answers) {
    struct Case {
        std::vector<std::string> presses;
        std::string answer;
    };
    // Finish agrees only if boxes 1 to 3 are all ticked; a box and its text toggle the same state.
    // In the third case box 3 is ticked and then cleared through its text, which turns the answer
    // into a refusal. The agree button needs no ticks beyond the unlock.
    const std::vector<Case> cases = {
        {{"checkbox_4", "button_finish"}, "of_no_agree_gdpr"},
        {{"checkbox_4", "checkbox_1", "button_choose_2", "checkbox_3", "button_finish"}, "of_agree_gdpr"},
        {{"checkbox_4", "checkbox_1", "checkbox_2", "checkbox_3", "button_choose_3", "button_finish"},
         "of_no_agree_gdpr"},
        {{"button_choose_4", "button_agree"}, "of_agree_gdpr"},
    };
    for (const Case& c : cases) {
        // Without this the answers of earlier cases would still be in the list, and each case
        // expects exactly one.
        java.registry().clear_calls();
        DialogGDPR* gdpr = open();
        for (const std::string& name : c.presses) press(gdpr, name);
        EXPECT_EQ(answers(), std::vector<std::string>{c.answer}) << c.presses.size();
        EXPECT_TRUE(gdpr->is_closed());
    }
}

// The link is the one button that works before and after the unlock, and it never counts as an
// answer.
TEST_F(DialogGDPRTest, LinkInBothStatesKeepsTheDialog) {
    DialogGDPR* gdpr = open();
    press(gdpr, "button_link");
    press(gdpr, "button_choose_4");
    press(gdpr, "button_link");
    EXPECT_EQ(answers(), (std::vector<std::string>{"of_open_gdpr_url", "of_open_gdpr_url"}));
    EXPECT_FALSE(gdpr->is_closed());
}

TEST_F(DialogGDPRTest, UnansweredIsNotOfferedAgain) {
    // Starts from "false" so that the "true" read below must come from building the dialog;
    // closing it unanswered sends nothing to Java.
    headless.folder().write(DialogGDPR::shown_record, "false");
    open()->of_close_dialog();
    EXPECT_EQ(headless.folder().read(DialogGDPR::shown_record), "true");
    EXPECT_TRUE(answers().empty());
}

}  // namespace
