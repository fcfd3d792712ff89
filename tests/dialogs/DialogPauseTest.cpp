/*
 * Drives the pause dialog and the ask-exit dialog through button presses and checks what reaches
 * the outside: the listener's reports, Java calls, stored records, sounds and tracker events. A
 * test sets the manager's fields and the fake Java methods first, because the dialogs read them
 * while they are built, then opens a dialog, presses a button and compares. The fixture's one
 * listener gathers the reports and can run a hook in the middle of a report, which is how the
 * order of side effects is tested. Tests that loop over rows clear the recorded calls or reports
 * before a round wherever they count them from zero.
 */
#include "dialogs/DialogPause.h"

#include <gtest/gtest.h>

#include "LevelDialogFixture.h"
#include "dialogs/DialogPauseAskExit.h"
#include "dialogs/DialogSound.h"
#include "platform/Audio.h"
#include "platform/Button.h"
#include "state/CandyQuiroTrack.h"

namespace {

class DialogPauseTest : public LevelDialogTest {
protected:
    // Builds a dialog over the opener with the fixture's listener, then runs one frame before
    // handing it back, so a test looks at a dialog that has already been through a tick.
    template <class T>
    T* open(int z) {
        T* d = keep(DialogPub::make<T>(opener, z, &listener));
        headless.tick();
        return d;
    }
    // Presses a button away from the last click, so the click can be heard.
    void press_apart(plat::Node* under, const std::string& name) {
        headless.run_for(0.1);
        press(under, name);
    }
    TimedListener listener;
};

TEST_F(DialogPauseTest, EachBuildCountsAPause) {
    // The first dialog is closed before the second is built and the count still reaches 2, so
    // closing must not take a pause back.
    open<DialogPause>(100)->of_close_dialog();
    open<DialogPause>(100);
    EXPECT_EQ(manager.ii_pause_count, 2);
}

TEST_F(DialogPauseTest, TheNativeAdOnlyWhenBothChecksSayYes) {
    struct Row {
        const char* name;
        int full;      // -1: the method is missing
        int can_play;  // -1: the method is missing
        bool shown;
    };
    // Only the exact answer 1 from both methods shows the ad. The row with 2 guards against a test
    // for non-zero, and the last row leaves both methods undefined, which must count as a no.
    for (const Row& row : {Row{"both", 1, 1, true}, Row{"only with full", 1, 0, false}, Row{"only can play", 0, 1, false},
                           Row{"other answers", 2, 1, false}, Row{"methods missing", -1, -1, false}}) {
        SCOPED_TRACE(row.name);
        java.registry().clear_calls();
        // Definitions outlive a round, so both are removed first; otherwise the "methods missing"
        // row would still get the answers of the row before it.
        java.undefine("of_oriad_can_play_with_full", "()J");
        java.undefine("of_oriad_can_play", "()J");
        if (row.full >= 0) java.define("of_oriad_can_play_with_full", "()J", plat::JavaValue(std::int64_t{row.full}));
        if (row.can_play >= 0) java.define("of_oriad_can_play", "()J", plat::JavaValue(std::int64_t{row.can_play}));
        open<DialogPause>(100)->of_close_dialog();
        const auto plays = calls_of("of_oriad_play");
        ASSERT_EQ(plays.size(), row.shown ? 1u : 0u);
        // The left edge is 210 - 180 = 30 inside the layout plus (480 - 420) / 2 = 30 for the
        // layout, giving 60. The bottom is 90 - 60 = 30 plus (800 - 460) / 2 = 170, giving 200.
        // The size is passed on unchanged.
        if (row.shown) {
            // "sp_oriad": 360 x 120 centred at (210, 90) in the 420 x 460 layout, itself centred on
            // the 480 x 800 screen.
            EXPECT_EQ(plays[0].args, (std::vector<plat::JavaArg>{std::int64_t{60}, std::int64_t{200}, std::int64_t{360},
                                                                 std::int64_t{120}}));
        }
    }
}

TEST_F(DialogPauseTest, SwitchesActAtOnceAndAreStored) {
    auto& audio = plat::Audio::instance();
    // Set before the build, since the dialog picks the visible button of each pair from these
    // values.
    manager.ib_music = true;
    manager.ib_sound = true;
    DialogPause* d = open<DialogPause>(100);
    EXPECT_TRUE(d->button_sound->visible());
    EXPECT_FALSE(d->button_sound2->visible());

    // Sound off: that press is not heard.
    int clicks = sounds(click_sound);
    // The setting has to change before the click is played; in the other order this press would
    // still be heard and the count below would rise.
    press_apart(d, "button_sound");
    EXPECT_FALSE(manager.ib_sound);
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "false");
    EXPECT_EQ(sounds(click_sound), clicks);
    EXPECT_FALSE(d->button_sound->visible());
    EXPECT_TRUE(d->button_sound2->visible());
    // Sound on: heard.
    press_apart(d, "button_sound2");
    EXPECT_TRUE(manager.ib_sound);
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "true");
    EXPECT_EQ(sounds(click_sound), clicks + 1);

    // Music off stops the background music; on plays the level music in a loop.
    audio.play_music("music/music_gaming.mp3", true);
    press_apart(d, "button_music");
    EXPECT_FALSE(manager.ib_music);
    EXPECT_FALSE(audio.music_playing());
    EXPECT_EQ(headless.folder().read(CandyManager::music_record), "false");
    EXPECT_TRUE(d->button_music2->visible());
    press_apart(d, "button_music2");
    EXPECT_TRUE(manager.ib_music);
    EXPECT_EQ(audio.music_file(), "music/music_gaming.mp3");
    EXPECT_TRUE(audio.music_looping());
    EXPECT_TRUE(audio.music_playing());
    EXPECT_EQ(headless.folder().read(CandyManager::music_record), "true");
    EXPECT_TRUE(d->button_music->visible());
    EXPECT_FALSE(d->button_music2->visible());
}

TEST_F(DialogPauseTest, ASwitchThatCannotBeStoredStillSwitches) {
    DialogPause* d = open<DialogPause>(100);
    // Makes the write of the sound record fail once. The switch must still take effect in memory,
    // with the failure only logged and the record left empty.
    plat::Files::instance().fail_next(CandyManager::sound_record);
    press_apart(d, "button_sound");
    EXPECT_FALSE(manager.ib_sound);
    EXPECT_TRUE(log.contains("record vekt_shezhi_ib_sound not saved"));
    EXPECT_EQ(headless.folder().read(CandyManager::sound_record), "");
}

TEST_F(DialogPauseTest, ResumeHomeAndRetryReportAfterTheAdPause) {
    std::vector<std::size_t> pauses_before_report;
    // Runs inside the report, so it notes how many ad pauses had been called by that moment. Calls
    // are not cleared between the presses, hence 1, 2, 3: one more before each report. A pause
    // called after the report would give 0, 1, 2.
    listener.on_report = [&](DialogAction) { pauses_before_report.push_back(calls_of("of_ad_interval_pause").size()); };
    for (const char* button : {"button_close", "button_home", "button_retry"}) {
        DialogPause* d = open<DialogPause>(100);
        const int clicks = sounds(click_sound);
        press_apart(d, button);
        EXPECT_EQ(sounds(click_sound), clicks + 1) << button;
    }
    // Home and retry give the same code here; the choice between quitting and restarting is made
    // later, in the ask-exit dialog.
    EXPECT_EQ(listener.actions(), (std::vector<DialogAction>{DialogAction::PAUSE_RESUME, DialogAction::PAUSE_ASK_EXIT,
                                                             DialogAction::PAUSE_ASK_EXIT}));
    EXPECT_EQ(pauses_before_report, (std::vector<std::size_t>{1, 2, 3}));
    for (const auto& r : listener.reports) EXPECT_NE(r.from, nullptr);
}

TEST_F(DialogPauseTest, QuitPagesAndCodes) {
    enum class Page { normal, warning };
    struct Row {
        const char* name;
        int rocket;  // -1: the event does not run
        Page page;
    };
    struct Press {
        const char* button;
        DialogAction code;
        const char* event;  // the tracker's event, or ""
    };
    const Press presses[] = {{"button_home", DialogAction::PAUSE_QUIT, "level_exit"},
                             {"button_retry", DialogAction::PAUSE_RESTART, "level_retry"},
                             {"button_close", DialogAction::PAUSE_RESUME, ""}};
    // The warning page needs a running event and a rocket count that has earned a gift: a count of
    // 0 still gets the normal page, a count of 3 gets the warning.
    for (const Row& row : {Row{"rush off", -1, Page::normal}, Row{"gift tier 0", 0, Page::normal},
                           Row{"gift tier 2", 3, Page::warning}}) {
        for (const Press& p : presses) {
            SCOPED_TRACE(std::string(row.name) + " " + p.button);
            java.registry().clear_calls();
            listener.reports.clear();
            // Ends the event left over from the round before; rows with a rocket count start it
            // again just below.
            manager.rush_lv->time_begin = manager.rush_lv->time_end = 0;
            if (row.rocket >= 0) rush_running(row.rocket);
            auto* d = open<DialogPauseAskExit>(999);
            const bool warning = row.page == Page::warning;
            EXPECT_EQ(d->ib_rush_warning, warning);
            EXPECT_EQ(shown(d, "node_rushlv"), warning);
            EXPECT_EQ(shown(d, "node_normal"), !warning);
            // On the warning page home and retry need two presses: the first turns to the normal
            // page, the second acts. Close has no tracker event and resumes at the first press on
            // either page.
            const bool turns_page = warning && *p.event != '\0';
            const int clicks = sounds(click_sound);
            press_apart(d, p.button);
            if (turns_page) {
                // Only the page turns: no sound, no report, no tracker event.
                EXPECT_EQ(sounds(click_sound), clicks);
                EXPECT_TRUE(listener.reports.empty());
                EXPECT_TRUE(quiro(p.event).empty());
                EXPECT_FALSE(shown(d, "node_rushlv"));
                EXPECT_TRUE(shown(d, "node_normal"));
                press_apart(d, p.button);
            }
            // The count was taken before the first press, so a turned page and the press after it
            // add one click together, not two.
            EXPECT_EQ(sounds(click_sound), clicks + 1);
            EXPECT_EQ(listener.actions(), std::vector<DialogAction>{p.code});
            // Both events are counted whichever button was pressed, so sending the wrong one, or
            // both, fails too.
            EXPECT_EQ(quiro("level_exit").size(), std::string(p.event) == "level_exit" ? 1u : 0u);
            EXPECT_EQ(quiro("level_retry").size(), std::string(p.event) == "level_retry" ? 1u : 0u);
        }
    }
}

TEST_F(DialogPauseTest, TheQuitEventCarriesTheAbandonedRun) {
    ASSERT_EQ(manager.of_start(0), -1);  // no level list yet
    manager.of_init_model("001");
    ASSERT_EQ(manager.of_start(0), 1);
    for (const char* button : {"button_retry", "button_home"}) {
        SCOPED_TRACE(button);
        java.registry().clear_calls();
        // The hook below resets this to 0 through of_retry while the report is being handled. The
        // event must still say 7, so its data has to be gathered before the listener is told.
        manager.il_moves_used = 7;
        // The level scene spends a life and restarts the level inside its handler.
        listener.on_report = [this](DialogAction) {
            manager.magic->of_use_life_do();
            // An ASSERT inside a lambda leaves only the lambda; the test body goes on and checks
            // the event regardless.
            ASSERT_EQ(manager.of_retry(), 1);
            ASSERT_EQ(manager.il_moves_used, 0);
        };
        auto* d = open<DialogPauseAskExit>(999);
        press_apart(d, button);
        const auto sent = quiro(std::string(button) == "button_retry" ? "level_retry" : "level_exit");
        ASSERT_EQ(sent.size(), 1u);
        // The line end is part of the search text so that 70 or 75 cannot pass for 7.
        EXPECT_NE(sent[0].find("u_move_used=7\r\n"), std::string::npos) << sent[0];
    }
}

}  // namespace
