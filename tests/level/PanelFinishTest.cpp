// The result panel over a level handed over directly: the order of offers and the one result
// with its bookkeeping, the win and lose dialogs, their delayed calls on a hand-run clock, the
// goal marks and the buttons' reports to the level scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "dialogs/DialogRate.h"
#include "dialogs/DialogSevenDayGift.h"
#include "level/GiftVideoState.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "platform/Audio.h"
#include "platform/Label.h"
#include "platform/Sprite.h"
#include "platform/Trace.h"
#include "LogCapture.h"
#include "play/PanelFixture.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyMagic.h"
#include "state/CandyStage.h"
#include "state/CandyStageGroup.h"
#include "state/CandyTask.h"

namespace {

// The day lies inside a month, so today - 1 is a proper day number for yesterday.
constexpr std::int64_t today = 20240310;
// The host's clock is held at one value, so no result depends on when the test is run.
constexpr std::int64_t clock = 1'700'000'000;

// Drives the result panel without playing a level: finish() sets up an ended level, result()
// creates the panel, and the clock is then run by hand. What the panel did is read back from the
// trace, the recorded host calls, the audio calls, the record files and the dialog's nodes.
class PanelFinishTest : public PanelTest {
protected:
    // The screen size is a constructor argument so that the fixtures further down can ask for a
    // small or a wide one. The host's answers are defined before the model is loaded. A video is
    // reported as not ready, so no offer appears unless a test turns it on.
    explicit PanelFinishTest(plat::Extent visible = {480, 800}) : PanelTest(visible) {
        plat::Trace::reset();
        plat::Trace::set_on(true);
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
        java.define("of_get_today_number", "()J", plat::JavaValue(today));
        java.define("of_get_yesterday_number", "()J", plat::JavaValue(today - 1));
        java.define("of_get_current_time_seconds", "()J", plat::JavaValue(clock));
        video_ready(false);
        manager.of_init_model("001");
    }
    // Tracing is shared by the whole program, so it is switched off again for the tests that
    // follow.
    ~PanelFinishTest() override { plat::Trace::set_on(false); }

    void video_ready(bool ready) { java.define("of_vedio_can_play", "()J", plat::JavaValue(std::int64_t{ready ? 1 : 0})); }

    // A level scene over level `level` with `goals` goals of five pieces, reached when `won`,
    // with `stars` stars; its start sequence stopped, as at the end of a level.
    void finish(std::int64_t level, bool won, std::int64_t stars = 1, int goals = 1) {
        // Writes one goal entry for each goal, so two goals give target_s0 and target_s1, both
        // asking for 5 pieces.
        std::string extra;
        for (int i = 0; i < goals; ++i) {
            const std::string key = "target_s" + std::to_string(i);
            extra += "[" + key + "]5[" + key + "]\r\n";
        }
        // Levels are counted from 1 here, while the start call takes an index from 0: level 11
        // starts as 10.
        ASSERT_TRUE(LevelBuildProbe::start(manager, map_level({"111", "111", "111", "111"}, extra), "", level - 1));
        manager.str_tag = LayerStageMap::play_tag;
        build();
        // Without this the scene's opening steps would run on during the test's clock and mix with
        // the panel's own.
        layer->stop_all_actions();
        // Past the sound throttle of the last click.
        headless.run_for(0.1);
        // Six counters are listed, so goals must not exceed 6 when the level is won.
        std::int64_t* reached[] = {&manager.target->il_real_s0, &manager.target->il_real_s1,
                                   &manager.target->il_real_s2, &manager.target->il_real_s3,
                                   &manager.target->il_real_s4, &manager.target->il_real_s5};
        // A lost level leaves the counters alone; a won one sets them to 5, exactly the number
        // asked for.
        for (int i = 0; i < goals && won; ++i) *reached[i] = 5;
        manager.target->il_stars = stars;
        manager.target->il_score = 4321;
        // Shown on purpose, so that a test can see the result hide it.
        layer->panel_game->board_node->set_visible(true);
        // Sounds counted later are then those made after this setup.
        plat::Audio::instance().clear_calls();
    }
    // Creating the panel already runs the first pass of the sequence, so offers or a dialog may be
    // up when this returns. A test calls of_init_ui itself only to go on after an offer. The panel
    // is also stored in the layer, which is where the buttons' reports find it.
    PanelFinish& result() {
        layer->panel_finish = new PanelFinish(layer);
        return *layer->panel_finish;
    }

    // Picks the traced calls that begin with the offer prefix, in the order they were made. The
    // trace grows until it is cleared, so a loop over cases has to clear it first.
    static std::vector<std::string> offers() {
        std::vector<std::string> out;
        for (const auto& e : plat::Trace::entries()) {
            if (e.text.rfind("PanelFinish::of_ad_", 0) == 0) out.push_back(e.text);
        }
        return out;
    }
    int children_named(const std::string& name) const {
        int n = 0;
        for (const plat::Node* c : layer->children()) n += c->name() == name ? 1 : 0;
        return n;
    }
    template <class T>
    int dialogs_of() const {
        int n = 0;
        for (plat::Node* c : layer->children()) n += c->as<T>() != nullptr ? 1 : 0;
        return n;
    }
    // Counts win and lose dialogs together: 0 while an offer holds the sequence up, 1 once it has
    // ended.
    int results() const { return children_named("dialog_game_succ") + children_named("dialog_game_fail"); }
    LogCapture log;
    std::string record(const std::string& name) { return headless.folder().read(name); }
    // Removing a file that is not there is no error, so this can be called before a first write.
    void forget(const std::string& name) { std::filesystem::remove(headless.folder().path() + "/" + name); }
    // The record holds the text, or is missing for an empty text.
    void store(const std::string& name, const std::string& text) {
        forget(name);
        if (!text.empty()) {
            EXPECT_TRUE(PF::save_string(name, text)) << name;
        }
    }
    // Counts the plays of one effect since finish() last cleared the audio calls.
    static int sounds(const std::string& file) {
        int n = 0;
        for (const std::string& f : plat::Audio::instance().files_of("effect")) n += f == file ? 1 : 0;
        return n;
    }
    // A missing node counts as not shown, so a false result alone does not tell a hidden node from
    // an absent one.
    bool shown(const std::string& name) const {
        const plat::Node* node = PUI::of_find_by_name(layer->panel_finish->dialog_node, name);
        return node != nullptr && node->visible();
    }
    std::string label(const std::string& name) const {
        plat::Node* node = PUI::of_find_by_name(layer->panel_finish->dialog_node, name);
        // A missing node, or one that is not a label, reads as "?", which then differs from the
        // text a test expects.
        return node != nullptr && node->as<plat::Label>() != nullptr ? node->as<plat::Label>()->text() : "?";
    }
    // The seven-day record of a day claimed `days_ago` days ago with that count.
    void seven_day_claimed(std::int64_t count, std::int64_t lastday) {
        // lastday is the day number itself, not a distance in days. Both values go into one record
        // under the dialog's own keys, the same form the dialog reads.
        ASSERT_TRUE(PF::save_string(DialogSevenDayGift::record, PF::create_key(DialogSevenDayGift::count_key, count) +
                                                                    PF::create_key(DialogSevenDayGift::lastday_key, lastday)));
    }
};

// ---- The result sequence: offers first, then one result and its bookkeeping, once.

struct SequenceCase {
    // One ending of a level and the offers it should bring, in order. An empty list means the
    // result dialog comes at once.
    const char* name;
    bool won;
    bool gift_offered;
    bool video;
    // Losses in a row on this level before the present ending; 4 is the least that brings the
    // hard-level offer after a win, and 3 brings none.
    std::int32_t fails;
    std::vector<std::string> offers;
};

TEST_F(PanelFinishTest, OffersComeFirstThenOneResultWithItsBookkeepingOnce) {
    const std::vector<SequenceCase> cases = {
        {"lost", false, false, true, 0, {}},
        {"won", true, false, true, 0, {}},
        {"lost, gift box offered", false, true, true, 0, {"PanelFinish::of_ad_gift_show()"}},
        {"lost, gift box offered, no video", false, true, false, 0, {}},
        {"lost four times, lost again", false, false, true, 4, {}},
        {"won after four losses", true, false, true, 4, {"PanelFinish::of_ad_hard_show()"}},
        {"won after three losses", true, false, true, 3, {}},
        {"won after four losses, no video", true, false, false, 4, {}},
        {"won after four losses, gift box offered", true, true, true, 4,
         {"PanelFinish::of_ad_gift_show()", "PanelFinish::of_ad_hard_show()"}},
    };
    for (const SequenceCase& c : cases) {
        SCOPED_TRACE(c.name);
        plat::Trace::clear();
        // Both records are removed for each case, since an 11 left by an earlier win would hide
        // whether this one wrote it.
        forget(record_names::last_finish);
        forget(PanelFinish::passed_record);
        // Level 11 with three stars sets off the whole bookkeeping at once: the seven-day gift
        // needs a level above 10, and a win with three stars pays a coin.
        finish(11, c.won, 3);
        video_ready(c.video);
        PanelDown::ii_video_played = c.gift_offered ? GiftVideoState::OFFERED : GiftVideoState::NOT_OFFERED;
        manager.ii_count_fail_times_current_level = c.fails;
        const std::int64_t coins = manager.magic->pub_money1;
        // A copy of the task counters, so that each case checks what it added and not the totals.
        const CandyTask before = *manager.task;

        PanelFinish& panel = result();
        // Each offer's way out runs the sequence again.
        for (std::size_t i = 0; i < c.offers.size(); ++i) {
            EXPECT_EQ(results(), 0);
            EXPECT_EQ(manager.task->today_real_play, before.today_real_play);
            EXPECT_EQ(record(record_names::last_finish), "");
            // A win stores its highest passed level before the hard-level offer.
            const bool hard = c.offers[i] == "PanelFinish::of_ad_hard_show()";
            EXPECT_EQ(record(PanelFinish::passed_record), hard ? "11" : "");
            panel.of_init_ui();
        }
        EXPECT_EQ(offers(), c.offers);
        EXPECT_EQ(java.events("T0R").size(), c.offers.size());
        ASSERT_EQ(results(), 1);
        EXPECT_EQ(children_named(c.won ? "dialog_game_succ" : "dialog_game_fail"), 1);
        // The flag is raised only when an offer was really made, so a gift box without a video
        // leaves it false.
        EXPECT_EQ(panel.ib_gift_offered, c.gift_offered && c.video);
        EXPECT_EQ(panel.ib_hard_offered, c.won && c.fails >= 4 && c.video);
        EXPECT_EQ(record(record_names::last_finish), "11");
        EXPECT_EQ(record(PanelFinish::passed_record), c.won ? "11" : "");

        // A late call (an offer's reward after its close) builds nothing, counts nothing twice.
        forget(record_names::last_finish);
        // The last-finish record was just removed, so if this extra call ran the bookkeeping again
        // the file would come back.
        panel.of_init_ui();
        // Three seconds take in the seven-day dialog, which opens at 2 s after a win or a loss.
        headless.run_for(3);
        EXPECT_EQ(results(), 1);
        EXPECT_EQ(record(record_names::last_finish), "");
        EXPECT_EQ(manager.task->today_real_play, before.today_real_play + 1);
        EXPECT_EQ(manager.task->today_real_succ, before.today_real_succ + (c.won ? 1 : 0));
        EXPECT_EQ(manager.task->today_real_3star, before.today_real_3star + (c.won ? 1 : 0));
        // The one coin is the pay for three stars; a loss pays nothing.
        EXPECT_EQ(manager.magic->pub_money1, coins + (c.won ? 1 : 0));
        EXPECT_EQ(dialogs_of<DialogSevenDayGift>(), 1);
        EXPECT_EQ(java.calls_of("of_add_lumtar_level").size(), 1u);
        EXPECT_EQ(manager.ii_finish_count, 1);
        EXPECT_EQ(plat::Audio::instance().music_file(), c.won ? "music/music_succ.mp3" : "music/music_fail.mp3");
        EXPECT_FALSE(plat::Audio::instance().music_looping());
        EXPECT_FALSE(layer->panel_game->board_node->visible());
        // The manager and the recorded calls live on through the loop, so both are emptied for the
        // next case.
        manager.ii_finish_count = 0;
        java.registry().clear_calls();
    }
}

TEST_F(PanelFinishTest, TheOfferEventsCarryTheirPlacementsAndThePagesAreSet) {
    finish(11, true);
    video_ready(true);
    PanelDown::ii_video_played = GiftVideoState::OFFERED;
    manager.ii_count_fail_times_current_level = 4;
    PanelFinish& panel = result();
    // The first pass, inside result(), made the gift offer; this second one makes the hard-level
    // offer. No third pass follows, so the result dialog is not reached here.
    panel.of_init_ui();
    EXPECT_EQ(java.events("T0R"), (std::vector<std::string>{"U:u7;M:0;I:packageReward;R:1;E:1;S:1",
                                                            "U:u7;M:0;I:specialLevel;R:1;E:1;S:1"}));
    std::vector<std::string> pages;
    for (const auto& call : java.calls_of("of_set_page")) pages.push_back(std::get<std::string>(call.args[0]));
    EXPECT_EQ(pages, (std::vector<std::string>{"packageRewardFinish", "packageRewardFinish", "specialLevel"}));
    // Two passes through the sequence still give one call each, as the steps before the hard-level
    // offer must not repeat.
    EXPECT_EQ(java.calls_of("of_ad_interval_success").size(), 1u);
    EXPECT_EQ(java.calls_of("of_firebase_level_up_log").size(), 1u);
}

TEST_F(PanelFinishTest, TheHighestPassedLevelIsRaisedOnlyAndABadRecordIsHeldToItsRange) {
    struct Case {
        const char* stored;
        const char* legacy;
        const char* after;
        // Whether the level-up log is sent, which happens only when the stored level goes up.
        bool raised;
        // Whether the stored text is a number outside the accepted range. Plain junk is not
        // logged; it just loses to 11.
        bool logged;
    };
    // The level passed is 11 in each case. A stored 12 stays, a 9 under the legacy name gives way
    // to 11 under the new one, and a legacy 12 leaves the new record empty. The negative value is
    // replaced, while the oversized one counts as higher than 11 and its text is left as it was.
    const std::vector<Case> cases = {
        {"", "", "11", true, false},
        {"12", "", "12", false, false},
        // Read under the legacy name when the new one is empty; written under the new one only.
        {"", "12", "", false, false},
        {"", "9", "11", true, false},
        {"junk", "", "11", true, false},
        {"-5", "", "11", true, true},
        {"99999999999999999999", "", "99999999999999999999", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored + std::string("|") + c.legacy);
        store(PanelFinish::passed_record, c.stored);
        store(PanelFinish::passed_old_record, c.legacy);
        finish(11, true);
        // Emptied after the setup, so that the calls counted below come from the panel alone.
        java.registry().clear_calls();
        log.clear();
        result();
        EXPECT_EQ(record(PanelFinish::passed_record), c.after);
        // The legacy record is read but not rewritten, whatever the outcome.
        EXPECT_EQ(record(PanelFinish::passed_old_record), c.legacy);
        EXPECT_EQ(java.calls_of("of_firebase_level_up_log").size(), c.raised ? 1u : 0u);
        EXPECT_EQ(log.contains("out of range"), c.logged);
    }
}

// ---- The win dialog.

TEST_F(PanelFinishTest, StarsShowOneByOneWithTheirSoundsAndThreeStarsPayOneCoinAtOnce) {
    for (std::int64_t stars = 1; stars <= 3; ++stars) {
        SCOPED_TRACE(stars);
        finish(3, true, stars);
        const std::int64_t coins = manager.magic->pub_money1;
        result();
        EXPECT_EQ(manager.magic->pub_money1, coins + (stars == 3 ? 1 : 0));
        // The coin is already in the saved record, so it is not lost if the player leaves before
        // the stars have shown.
        EXPECT_EQ(PF::read_long(PF::key(record(CandyMagic::record), "pub_money1")), coins + (stars == 3 ? 1 : 0));
        const char* names[] = {"xx1", "xx2", "xx3"};
        const char* files[] = {"music/sound_progress_star.mp3", "music/sound_progress_star2.mp3",
                               "music/sound_progress_star3.mp3"};
        // Seconds after the dialog opens at which the stars are due, 0.3 s apart.
        const double at[] = {0.5, 0.8, 1.1};
        double now = 0;
        for (int i = 0; i < 3; ++i) {
            // Stops 0.05 s before the star is due, looks, then goes 0.1 s on and looks again. For
            // the second star that is 0.8 - 0.05 - 0.55 = 0.2 s more, to 0.75 s and then 0.85 s.
            headless.run_for(at[i] - 0.05 - now);
            EXPECT_FALSE(shown(names[i])) << names[i];
            headless.run_for(0.1);
            now = at[i] + 0.05;
            // A star beyond the number earned stays hidden, makes no sound and gets no particles.
            EXPECT_EQ(shown(names[i]), i < stars) << names[i];
            EXPECT_EQ(sounds(files[i]), i < stars ? 1 : 0) << files[i];
            plat::Node* star = PUI::of_find_by_name(layer->panel_finish->dialog_node, names[i]);
            EXPECT_EQ(star->child_named("ui_stars_par") != nullptr, i < stars) << names[i];
        }
        headless.run_for(2);
        EXPECT_EQ(layer->panel_finish->dialog_node->parent(), layer);
        java.registry().clear_calls();
    }
}

TEST_F(PanelFinishTest, TheNextButtonHidesOnTheLastLevelAndOnAGroupsLastLevelWithoutTheStars) {
    struct Case {
        const char* name;
        std::int64_t level;
        // Stars the player must own to go past the group: 1000 is out of reach in this test and 0
        // is met by any total.
        std::int64_t star_need;
        bool next;
    };
    const std::vector<Case> cases = {
        {"inside a group", 3, 1000, true},
        {"a group's last level, stars missing", 6, 1000, false},
        {"a group's last level, stars enough", 6, 0, true},
        {"the last level", static_cast<std::int64_t>(manager.stage->stages.size()), 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(manager.stage->groups.empty());
        // Group 0 is made to end at level 6, which puts level 3 inside it and level 6 at its end.
        manager.stage->groups[0].il_last = 6;
        manager.stage->groups[0].il_star_need = c.star_need;
        finish(c.level, true);
        result();
        EXPECT_EQ(shown("button_next"), c.next);
        EXPECT_TRUE(shown("button_retry") && shown("button_home"));
        EXPECT_EQ(label("label_level"), std::to_string(c.level));
        EXPECT_EQ(label("label_score"), "4321");
        EXPECT_EQ(layer->panel_finish->target_panel, PUI::of_find_by_name(layer->panel_finish->dialog_node, "panel_target"));
    }
}

TEST_F(PanelFinishTest, TheRatingPromptComesAtLevelFifteenUnlessExactlyTrueIsStored) {
    struct Case {
        std::int64_t level;
        const char* stored;
        // The same answer under the older record name, which also silences the prompt.
        const char* legacy;
        bool prompt;
    };
    // Only the exact text "true" counts as rated, under either name, so "True" still brings the
    // prompt. Level 14 brings none even with nothing stored.
    const std::vector<Case> cases = {
        {15, "", "", true},   {15, "true", "", false}, {15, "True", "", true},
        {15, "", "true", false}, {14, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + c.stored + "|" + c.legacy);
        store(DialogRate::rate_record, c.stored);
        store(PanelFinish::rate_old_record, c.legacy);
        finish(c.level, true);
        result();
        // The prompt is delayed: it is absent at 0.15 s and there at 0.25 s.
        headless.run_for(0.15);
        EXPECT_EQ(dialogs_of<DialogRate>(), 0);
        headless.run_for(0.1);
        ASSERT_EQ(dialogs_of<DialogRate>(), c.prompt ? 1 : 0);
        if (c.prompt) {
            for (plat::Node* child : layer->children()) {
                if (auto* rate = child->as<DialogRate>()) {
                    EXPECT_EQ(rate->local_z_order(), 999);
                    // The dialog has no listener; it is given the level scene as its parent layer
                    // instead.
                    EXPECT_EQ(rate->listener, nullptr);
                    EXPECT_EQ(rate->parent_layer, layer);
                }
            }
        }
    }
}

TEST_F(PanelFinishTest, TheSevenDayGiftOpensTwoSecondsLaterAfterLevelTenOnDaysOneToSeven) {
    struct Case {
        const char* name;
        std::int64_t level;
        // A negative value marks a claim made today, which is stored with a count of 3.
        std::int64_t count;  // claimed yesterday with this count; 0: never claimed
        bool opens;
    };
    std::vector<Case> cases = {
        {"level 10, day 1", 10, 0, false},
        {"level 11, day 8", 11, 7, false},
        {"level 11, claimed today", 11, -1, false},
    };
    // The day offered is the count claimed up to yesterday plus one: count 0 is day 1 and count 6
    // is day 7. A count of 7 would be day 8, the case above that opens nothing.
    for (std::int64_t day = 1; day <= 7; ++day) cases.push_back({"level 11, a day from 1 to 7", 11, day - 1, true});
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " count " + std::to_string(c.count));
        // A record left by the case before would otherwise change which day this one is.
        forget(DialogSevenDayGift::record);
        if (c.count > 0) seven_day_claimed(c.count, today - 1);
        if (c.count < 0) seven_day_claimed(3, today);
        finish(c.level, true);
        result();
        // The look at 1.95 s and the one at 2.05 s enclose the 2 s delay.
        headless.run_for(1.95);
        EXPECT_EQ(dialogs_of<DialogSevenDayGift>(), 0);
        headless.run_for(0.1);
        EXPECT_EQ(dialogs_of<DialogSevenDayGift>(), c.opens ? 1 : 0);
    }
}

TEST_F(PanelFinishTest, FireworksStartOneSecondAfterTheWinDialogAndNoneAfterALoss) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won);
        plat::Trace::clear();
        finish(3, won);
        result();
        headless.run_for(0.95);
        int fireworks = 0;
        // This scan must find nothing at 0.95 s, which is why the second scan can add to the same
        // counter without counting an entry twice.
        for (const auto& e : plat::Trace::entries()) fireworks += e.text == "of_play_yuanhua(5)" ? 1 : 0;
        EXPECT_EQ(fireworks, 0);
        headless.run_for(0.1);
        for (const auto& e : plat::Trace::entries()) fireworks += e.text == "of_play_yuanhua(5)" ? 1 : 0;
        EXPECT_EQ(fireworks, won ? 1 : 0);
        // The score is also submitted once for a win and not for a loss.
        EXPECT_EQ(java.calls_of("of_google_submit_without_login").size(), won ? 1u : 0u);
        java.registry().clear_calls();
    }
}

TEST_F(PanelFinishTest, GoalMarksSitRightOfTheirIconsByTheCountOfGoals) {
    // The goal panel is 360 x 100: a step of 110, icons from the centre outward.
    struct Case {
        int goals;
        float first_x;
    };
    // One goal sits at the middle, 360 / 2 = 180, and each further goal moves the first icon left
    // by half a step, 55: 125, 70, 15. A fifth would give -40, but the row is held at the start
    // used for four.
    for (const Case& c : std::vector<Case>{{1, 180}, {2, 125}, {3, 70}, {4, 15}, {5, 15}}) {
        for (const bool won : {true, false}) {
            SCOPED_TRACE(std::to_string(c.goals) + (won ? " won" : " lost"));
            finish(3, won, 1, c.goals);
            result();
            plat::Node* panel = layer->panel_finish->target_panel;
            ASSERT_NE(panel, nullptr);
            std::vector<const plat::Sprite*> icons;
            std::vector<const plat::Sprite*> marks;
            for (const plat::Node* child : panel->children()) {
                const auto* sprite = child->as<plat::Sprite>();
                if (sprite == nullptr) continue;
                (child->local_z_order() == 4 ? marks : icons).push_back(sprite);
            }
            ASSERT_EQ(icons.size(), static_cast<std::size_t>(c.goals));
            ASSERT_EQ(marks.size(), static_cast<std::size_t>(c.goals));
            for (int i = 0; i < c.goals; ++i) {
                const float x = c.first_x + 110.0f * static_cast<float>(i);
                EXPECT_FLOAT_EQ(icons[i]->position().x, x);
                EXPECT_FLOAT_EQ(icons[i]->position().y, 50);
                // The picture is 128 wide and is drawn 70 wide.
                EXPECT_FLOAT_EQ(icons[i]->scale_x(), 70.0f / 128);
                EXPECT_EQ(icons[i]->frame_name(), "target_f" + std::to_string(i) + ".png");
                // The mark lies 33 to the right of its icon and 33 below it: 50 - 33 = 17.
                EXPECT_FLOAT_EQ(marks[i]->position().x, x + 33);
                EXPECT_FLOAT_EQ(marks[i]->position().y, 17);
                EXPECT_FLOAT_EQ(marks[i]->scale_x(), 0.8f);
                // The mark follows the goal itself: reached goals get the right mark, the
                // untouched ones of a lost level the fail mark.
                EXPECT_EQ(marks[i]->frame_name(), won ? "target_back_right.png" : "target_back_fail.png");
            }
        }
    }
}

TEST_F(PanelFinishTest, EachDialogSetsUpItsChestAndTheWinDialogItsRocket) {
    for (const bool won : {true, false}) {
        SCOPED_TRACE(won);
        plat::Trace::clear();
        finish(3, won);
        result();
        std::vector<std::string> setups;
        for (const auto& e : plat::Trace::entries()) {
            const bool setup = e.text.rfind("PanelFinish::of_init_rocket", 0) == 0 ||
                               e.text.rfind("PanelFinish::of_init_chest", 0) == 0;
            if (setup) setups.push_back(e.text);
        }
        // A win sets up the rocket before the chest; a loss sets up its chest and no rocket.
        const std::vector<std::string> expected =
            won ? std::vector<std::string>{"PanelFinish::of_init_rocket()", "PanelFinish::of_init_chest_succ()"}
                : std::vector<std::string>{"PanelFinish::of_init_chest_fail()"};
        EXPECT_EQ(setups, expected);
    }
}

// ---- The lose dialog.

class PanelFinishSmallScreenTest : public PanelFinishTest {
protected:
    // At 360 x 600 the scene's scale falls below 1, which the test needs to see the scale carried
    // over to the dialog.
    PanelFinishSmallScreenTest() : PanelFinishTest({360, 600}) {}
};

TEST_F(PanelFinishSmallScreenTest, TheLoseDialogKeepsItsScaleAndCentreAndHidesItsStars) {
    finish(3, false);
    // At a scale of 1 the checks below would pass even if the dialog ignored the scale, so the
    // test stops here in that case.
    ASSERT_LT(manager.scale, 1.0f);
    result();
    plat::Node* dialog = layer->panel_finish->dialog_node;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->name(), "dialog_game_fail");
    EXPECT_EQ(dialog->local_z_order(), PanelFinish::dialog_z);
    EXPECT_FLOAT_EQ(dialog->scale_x(), manager.scale);
    // The dialog is placed by its left edge, so centring it must use the scaled width.
    EXPECT_FLOAT_EQ(dialog->position().x, (360 - dialog->content_size().width * manager.scale) / 2);
    for (const char* star : {"xx1", "xx2", "xx3"}) EXPECT_FALSE(shown(star)) << star;
    // The lose dialog has no next button at all, while the win dialog has one and hides it when it
    // does not apply.
    EXPECT_EQ(PUI::of_find_by_name(dialog, "button_next"), nullptr);
    EXPECT_EQ(label("label_level"), "3");
    EXPECT_EQ(label("label_score"), "4321");
    // Beside the seven-day call at 2 s: the opening timeline to frame 40, then the second one
    // played whole, to frame 60.
    headless.run_for(0.8);
    // Two actions are the waiting seven-day call and the second timeline. At 1.1 s the timeline
    // has ended and the call alone is left.
    EXPECT_EQ(dialog->running_action_count(), 2u);
    headless.run_for(0.3);
    EXPECT_EQ(dialog->running_action_count(), 1u);
}

class PanelFinishWideScreenTest : public PanelFinishTest {
protected:
    // 600 x 800 is wider for its height than the usual 480 x 800, and that brings in the extra
    // reduction for the win dialog.
    PanelFinishWideScreenTest() : PanelFinishTest({600, 800}) {}
};

TEST_F(PanelFinishWideScreenTest, AWideScreenDrawsTheWinDialogAtEightTenthsOfTheScale) {
    finish(3, true);
    result();
    EXPECT_FLOAT_EQ(layer->panel_finish->dialog_node->scale_x(), manager.scale * 0.8f);
}

// ---- The buttons.

TEST_F(PanelFinishTest, EachButtonSendsItsValueClicksAndReportsToTheLevelScene) {
    struct Case {
        const char* button;
        const char* value;
    };
    for (const Case& c : std::vector<Case>{{"button_retry", "5"}, {"button_next", "6"}, {"button_home", "7"}}) {
        SCOPED_TRACE(c.button);
        finish(3, true);
        // Index 3 is level 4, which has to be open for the next button on level 3 to start it.
        manager.stage->stages[3].ib_opened = true;
        result();
        plat::Node* button = PUI::of_find_by_name(layer->panel_finish->dialog_node, c.button);
        ASSERT_NE(button, nullptr);
        // Kept only to compare addresses later; the scene it points to may be gone after the tap,
        // so it is not read through.
        const plat::Scene* before = headless.scene();
        java.registry().clear_calls();
        // The scene deletes the panel inside the report.
        headless.tap_on(button);
        headless.tick();
        std::vector<std::string> values;
        for (const auto& call : java.calls_of("of_PemuAnalysis_one_log")) {
            EXPECT_EQ(std::get<std::string>(call.args[0]), "T0T");
            values.push_back(std::get<std::string>(call.args[1]));
        }
        // One press sends one value; a second entry would mean the button reported twice.
        EXPECT_EQ(values, std::vector<std::string>{c.value});
        EXPECT_EQ(sounds("music/sound_button_clicked.mp3"), 1);
        const std::string which = c.button;
        if (which == "button_home") {
            // Home goes through a transition before the map stands, so the clock is run past it,
            // while retry and next have already changed the scene after a single tick.
            headless.run_for(1.1);
            EXPECT_EQ(headless.scene()->children().front()->as<LayerStageMap>() != nullptr, true);
            bool tracked = false;
            for (const auto& call : java.calls_of("of_static_track_new_all_event")) {
                tracked = tracked || std::get<std::string>(call.args.back()) == "n_event_finish_close_button";
            }
            EXPECT_TRUE(tracked);
        } else {
            EXPECT_NE(headless.scene(), before);
            // From level 3, next leads to 4, and retry stays on 3.
            EXPECT_EQ(manager.il_level, which == "button_next" ? 4 : 3);
        }
    }
}

// Home pressed while the result's delayed steps are due (the stars, the fireworks, the seven-day
// gift at 2 s, which opens under the leaves when home came after 1 s): the map follows and no
// dialog of the level stays counted.
TEST_F(PanelFinishTest, HomeBeforeTheDelayedStepsLeavesForTheMapWithNoDialogCounted) {
    // The two presses fall on either side of the 1 s mark. Pressed at 0.1 s, the level is left
    // long before the gift is due; pressed at 1.5 s, it is still there when the 2 s have passed.
    for (const double at : {0.1, 1.5}) {
        SCOPED_TRACE(at);
        // With no claim stored it is day 1, so the gift is really due at 2 s.
        forget(DialogSevenDayGift::record);
        finish(11, true, 3);
        result();
        headless.run_for(at);
        headless.tap_on(PUI::of_find_by_name(layer->panel_finish->dialog_node, "button_home"));
        headless.run_for(0.6);
        // The clock stands at 0.7 s in the first case and at 2.1 s in the second, so only the
        // second has seen the gift open.
        EXPECT_EQ(dialogs_of<DialogSevenDayGift>(), at > 1 ? 1 : 0);
        // Even the early press is now at 3.1 s, past all the delayed steps.
        headless.run_for(2.4);
        ASSERT_NE(headless.scene()->children().front()->as<LayerStageMap>(), nullptr);
        // A count left above zero would mean that a dialog of the departed level was still counted
        // on the map, including the gift opened under the leaves.
        EXPECT_EQ(manager.ii_dialog_count, 0);
    }
}

}  // namespace
