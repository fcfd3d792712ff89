/*
 * Tests the settings dialog and the rating dialog it opens. Presses on the switches must change
 * the manager's settings, the playing music and the stored records together, with the matching
 * button of each pair visible afterwards. The rating dialog is tried alone first, then as a child
 * of the settings, where it must block touches until it closes.
 */
#include "dialogs/DialogSetting.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "dialogs/DialogRate.h"

namespace {

class DialogRateTest : public DialogTest {
protected:
    DialogRate* open() { return keep(DialogPub::make<DialogRate>(opener, 999, nullptr)); }
};

TEST_F(DialogRateTest, LikeItStoresTheAnswerEvenWithoutTheJavaMethod) {
    // The round without the Java method has to come first, since a method once defined stays
    // defined for the rest of the test.
    for (const bool method : {false, true}) {
        // Emptied so that the second round proves its own write and does not read the first
        // round's answer.
        headless.folder().write(DialogRate::rate_record, "");
        if (method) java.define("of_rate", "()V", plat::JavaValue());
        DialogRate* rate = open();
        press(rate, "button_like_it");
        EXPECT_EQ(headless.folder().read(DialogRate::rate_record), "true");
        const auto rates = calls_of("of_rate");
        // A call to a missing method may still be recorded, so the answered flag is what tells the
        // two rounds apart.
        EXPECT_EQ(!rates.empty() && rates.back().answered, method);
        EXPECT_TRUE(rate->is_closed());
        // Leaves a gap between the presses of the two rounds, as both clicks must be heard for the
        // total of 2.
        headless.run_for(0.1);
    }
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 2);
}

TEST_F(DialogRateTest, CloseWritesNothing) {
    DialogRate* rate = open();
    press(rate, "button_close");
    EXPECT_TRUE(rate->is_closed());
    // No record at all may appear, not even an empty one, so that closing cannot be taken for an
    // answer.
    EXPECT_EQ(headless.folder().entries(), std::vector<std::string>{});
}

class DialogSettingTest : public DialogTest {
protected:
    DialogSetting* open() { return keep(DialogPub::make<DialogSetting>(opener, 999, nullptr)); }
};

TEST_F(DialogSettingTest, SwitchesShowTheSettings) {
    // All four combinations are built, so a button tied to the wrong setting shows up where the
    // two values differ.
    for (const bool sound : {true, false}) {
        for (const bool music : {true, false}) {
            manager.ib_sound = sound;
            manager.ib_music = music;
            DialogSetting* setting = open();
            EXPECT_EQ(setting->button_sound->visible(), sound);
            EXPECT_EQ(setting->button_sound2->visible(), !sound);
            EXPECT_EQ(setting->button_music->visible(), music);
            EXPECT_EQ(setting->button_music2->visible(), !music);
            setting->of_close_dialog();
        }
    }
}

TEST_F(DialogSettingTest, MusicSwitchPlaysTheMapMusicAndStoresLikeThePause) {
    DialogSetting* setting = open();
    press(setting, "button_music");
    EXPECT_FALSE(manager.ib_music);
    EXPECT_FALSE(plat::Audio::instance().music_playing());
    EXPECT_EQ(headless.folder().read(CandyManager::music_record), "false");
    EXPECT_TRUE(setting->button_music2->visible());
    press(setting, "button_music2");
    EXPECT_TRUE(manager.ib_music);
    // Here the switch starts the menu music, where the same switch in the pause dialog starts the
    // level music.
    EXPECT_EQ(plat::Audio::instance().music_file(), "music/music_menu.mp3");
    EXPECT_TRUE(plat::Audio::instance().music_looping());
    EXPECT_EQ(headless.folder().read(CandyManager::music_record), "true");

    press(setting, "button_sound");
    EXPECT_FALSE(manager.ib_sound);
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "false");
    EXPECT_TRUE(setting->button_sound2->visible());
    press(setting, "button_sound2");
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "true");
}

TEST_F(DialogSettingTest, RateOpensTheRatingOverTheSettings) {
    DialogSetting* setting = open();
    press(setting, "button_rate");
    DialogRate* rate = nullptr;
    for (plat::Node* child : setting->children()) {
        // The rating has no listener to announce it, so it is found by type among the children.
        if (auto* r = child->as<DialogRate>()) rate = keep(r);
    }
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->local_z_order(), 999);
    EXPECT_EQ(rate->listener, nullptr);
    EXPECT_EQ(rate->parent_layer, setting);
    press(setting, "button_sound");  // the rating's touch block lies over the settings
    EXPECT_TRUE(manager.ib_sound);
    press(rate, "button_close");
    // Closing the rating must leave its parent open, and the settings' own close button must work
    // again once the block is gone.
    ASSERT_FALSE(setting->is_closed());
    press(setting, "button_close");
    EXPECT_TRUE(setting->is_closed());
}

}  // namespace
