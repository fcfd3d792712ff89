// The runner over the real level scene: its start up to play, its taps through the scene's touch
// entry and the report of each move, read from the step trace.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "board/ClearFixture.h"
#include "core/Natives.h"
#include "driver/AutoPlay.h"
#include "driver/LevelPlayer.h"
#include "driver/PlayRunner.h"
#include "dialogs/DialogAskGoon.h"
#include "state/CandyMagic.h"
#include "level/GiftVideoState.h"
#include "level/LayerGame.h"
#include "level/PanelDown.h"
#include "level/PanelFinish.h"
#include "play/PanelFixture.h"

namespace {

class PlayRunnerTest : public PanelTest {
protected:
    // A level of these rows (top row first, a colour a cell), 4 colours, extra keys, a goal far
    // out of reach.
    static std::string level(const std::vector<std::string>& rows, const std::string& extra) {
        return clear_fixture::level(rows, {}, 4, extra + "[target_s0]100000[target_s0]\r\n");
    }
};

TEST_F(PlayRunnerTest, StartsOnTheSceneAndPlaysAMoveUntilTheBoardIsReady) {
    PlayRunner runner;
    ASSERT_TRUE(runner.start_texts(level({"0 1 2 3", "0 1 2 3", "2 3 0 1", "2 3 0 1"}, "[moves_total]5[moves_total]\r\n"),
                                   ""))
        << runner.error();
    ASSERT_NE(runner.layer(), nullptr);
    EXPECT_TRUE(runner.layer()->ib_playing && runner.ready());
    EXPECT_EQ(runner.outcome(), PlayRunner::PLAYING);
    EXPECT_EQ(runner.pass_cap(), 20 * 16);

    const PlayRunner::Report& r = runner.tap(3, 0);
    EXPECT_EQ(r.kind, PlayRunner::Report::MOVE);
    EXPECT_EQ(r.action, ACTION_NORMAL);
    EXPECT_EQ(r.number, 1);
    EXPECT_GE(r.passes, 1);
    EXPECT_EQ(r.cleared, 2);
    EXPECT_EQ(r.moves_left, 4);
    EXPECT_GT(r.ticks, 10);
    EXPECT_NEAR(r.seconds, static_cast<double>(r.ticks) / 60, 0.01);
    EXPECT_EQ(r.outcome, PlayRunner::PLAYING);
    EXPECT_FALSE(runner.panel()->ib_busy);
}

TEST_F(PlayRunnerTest, TapsThatPlayNoMove) {
    PlayRunner runner;
    ASSERT_TRUE(runner.start_texts(level({"0 1 2 3", "0 1 2 3", "2 3 0 1", "3 2 1 0"}, "[moves_total]5[moves_total]\r\n"),
                                   ""));
    struct Case {
        int row, col;
        PlayRunner::Report::Kind kind;
        std::string why;
    };
    const std::vector<Case> cases = {
        {-1, 0, PlayRunner::Report::IGNORED, "off the board"},
        {0, 4, PlayRunner::Report::IGNORED, "off the board"},
        {0, 0, PlayRunner::Report::REFUSED, ""},
    };
    for (const Case& c : cases) {
        const PlayRunner::Report& r = runner.tap(c.row, c.col);
        EXPECT_EQ(r.kind, c.kind) << c.row << "," << c.col;
        EXPECT_EQ(std::string(r.why), c.why) << c.row << "," << c.col;
        EXPECT_EQ(r.number, 0);
        EXPECT_EQ(r.moves_left, 5);
        EXPECT_FALSE(runner.panel()->ib_busy);
    }
    EXPECT_FALSE(runner.can_accept(0, 0));
    EXPECT_TRUE(runner.can_accept(3, 0));
    EXPECT_FALSE(runner.can_accept(9, 9));
}

TEST_F(PlayRunnerTest, TheLastMoveLosesAndLaterTapsFindTheLevelOver) {
    PlayRunner runner;
    ASSERT_TRUE(runner.start_texts(level({"0 1 2 3", "0 1 2 3", "2 3 0 1", "2 3 0 1"}, "[moves_total]1[moves_total]\r\n"),
                                   ""));
    const PlayRunner::Report& r = runner.tap(3, 0);
    EXPECT_EQ(r.kind, PlayRunner::Report::MOVE);
    EXPECT_EQ(r.outcome, PlayRunner::LOST);
    EXPECT_EQ(r.fail, FAIL_MOVES_OUT);
    EXPECT_STREQ(PlayRunner::outcome_text(r.outcome, r.fail), "lost: moves used up");
    EXPECT_EQ(runner.tap(3, 1).kind, PlayRunner::Report::OVER);
    EXPECT_FALSE(runner.can_accept(3, 1));
}

// One pass lets a plain pair through and stops a line + line, whose lines clear in a second pass.
TEST_F(PlayRunnerTest, AMoveOverItsPassCapDoesNotSettle) {
    PlayRunner::Options options;
    options.pass_cap = 1;
    PlayRunner runner(options);
    ASSERT_TRUE(runner.start_texts(
        level({"0 1 2 3", "0 1 2 3", "2 3 0- 1", "2 3 0| 1"}, "[moves_total]5[moves_total]\r\n"), ""));
    EXPECT_EQ(runner.tap(3, 0).outcome, PlayRunner::PLAYING);
    const PlayRunner::Report& r = runner.tap(0, 2);
    EXPECT_EQ(r.action, ACTION_LINE_LINE);
    EXPECT_EQ(r.outcome, PlayRunner::NOT_SETTLED);
    EXPECT_EQ(runner.tap(3, 1).kind, PlayRunner::Report::OVER);
}

// "screen/lv_002" teaches the hammer: the runner arms no booster, so the teaching goes before the
// first tap and the automatic player's taps are moves.
TEST_F(PlayRunnerTest, ATaughtBoosterIsSwitchedOffBeforeTheFirstTap) {
    manager.of_init_model("001");
    PlayRunner runner;
    ASSERT_TRUE(runner.start_level(1)) << runner.error();
    EXPECT_EQ(runner.board().str_helping_magic, "");
    EXPECT_FALSE(runner.board().ib_help);
    const CellPoint p = auto_pick_tap(runner, runner.board());
    ASSERT_GE(p.row, 0);
    EXPECT_EQ(runner.tap(p.row, p.col).kind, PlayRunner::Report::MOVE);
}

// A lost level's continue offer showing the rush warning first: the player closes it twice, the
// refusal leads to the hand-over and the level ends there.
TEST_F(PlayRunnerTest, TheAutomaticPlayerClosesAnOfferTwiceWhenTheRushWarningShows) {
    PlayRunner::Options options;
    options.wait_for_play = false;
    PlayRunner runner(options);
    ASSERT_TRUE(runner.start_texts(level({"0 1 2 3", "0 1 2 3", "2 3 0 1", "2 3 0 1"}, "[moves_total]1[moves_total]\r\n"),
                                   ""));
    ASSERT_TRUE(runner.wait_ready(30));
    manager.str_tag = "fail_moves_out";
    DialogAskGoon* offer = DialogAskGoon::make(runner.layer(), 998, runner.layer());
    ASSERT_NE(offer, nullptr);
    offer->ib_rush_warning = true;
    std::vector<std::string> events;
    LevelPlayer::Options play;
    play.continues = 1;
    play.stop_at_result = true;
    play.max_seconds = 60;
    manager.magic->pub_money1 = 0;
    LevelPlayer player(runner, play);
    player.on_event = [&](const std::string& line) { events.push_back(line); };
    const LevelPlayer::Result result = player.play();
    EXPECT_TRUE(result.ended) << result.error;
    EXPECT_FALSE(result.won);
    EXPECT_EQ(events, (std::vector<std::string>{"continue offer 1 (fail_moves_out, 900 coins, 0 held): button_close",
                                                "continue offer 1 (fail_moves_out, 900 coins, 0 held): button_close"}));
    EXPECT_NE(runner.layer()->panel_finish, nullptr);
}

// The result's real offers before its dialog: the gift box offered again (a lost level) and the
// hard-level bonus (a won level after four failures in a row). The player presses the video button
// while a video is ready and the offer's way out once the video ended without reward or no video
// is ready; the videos answer through the app's entry, and the level ends 3 s after the dialog.
TEST_F(PlayRunnerTest, TheAutomaticPlayerAnswersTheResultOffersThroughTheirButtons) {
    struct Case {
        const char* name;
        bool hard;           // the hard-level offer on a won level, else the gift box on a lost one
        const char* answer;  // what the video answers; none: no video ready once the offer stands
        std::vector<std::string> events;
        bool granted;  // the offer's 30 coins paid (once)
    };
    const std::string gift = std::string("result offer ") + PanelFinish::gift_name + ": ";
    const std::string hard = std::string("result offer ") + PanelFinish::hard_name + ": ";
    // The lost level's continue offer comes first and is refused.
    const std::string refused = "continue offer 1 (fail_moves_out, 900 coins, 0 held): button_close";
    const std::vector<Case> cases = {
        {"gift box, video rewarded", false, "VIDEO_PLAY_SUCC", {refused, gift + "button_play"}, true},
        {"gift box, no video", false, nullptr, {refused, gift + "button_close"}, false},
        {"hard level, a video without reward", true, "VIDEO_PLAY_CANCEL",
         {hard + "button_goon_video1", hard + "button_goon"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayRunner::Options options;
        options.wait_for_play = false;
        PlayRunner runner(options);
        ASSERT_TRUE(runner.start_texts(
            c.hard ? clear_fixture::level({"0 0 0 0", "0 0 0 0", "0 0 0 0", "0 0 0 0"}, {}, 4,
                                          "[moves_total]1[moves_total]\r\n[target_s0]2[target_s0]\r\n")
                   : level({"0 1 2 3", "0 1 2 3", "2 3 0 1", "2 3 0 1"}, "[moves_total]1[moves_total]\r\n"),
            ""));
        ASSERT_TRUE(runner.wait_ready(30));
        LayerGame& layer = *runner.layer();
        manager.magic->pub_money1 = 0;
        if (c.hard) {
            manager.ii_count_fail_times_current_level = 4;
        } else {
            PanelDown::ii_video_played = GiftVideoState::OFFERED;
        }
        // A video is ready when the result offers it; without an answer it is gone once the offer stands.
        java.define("of_vedio_can_play", "()J", [&layer, &c](const std::vector<plat::JavaArg>&) {
            const PanelFinish* finish = layer.panel_finish;
            const bool offered = finish != nullptr && (finish->gift_offer || finish->hard_offer);
            return std::optional<plat::JavaValue>(std::int64_t{c.answer != nullptr || !offered ? 1 : 0});
        });
        java.define("of_vedio_play", "()V", [&c](const std::vector<plat::JavaArg>&) {
            native_buy_item_ok(c.answer);
            return std::optional<plat::JavaValue>();
        });
        const std::size_t grants_before = java.events("T0G").size();
        std::vector<std::string> events;
        LevelPlayer::Options play;
        play.max_seconds = 120;
        LevelPlayer player(runner, play);
        player.on_event = [&](const std::string& line) { events.push_back(line); };
        const LevelPlayer::Result result = player.play();
        EXPECT_TRUE(result.ended) << result.error;
        EXPECT_EQ(result.won, c.hard);
        EXPECT_EQ(events, c.events);
        ASSERT_NE(layer.panel_finish, nullptr);
        EXPECT_NE(layer.panel_finish->dialog_node, nullptr);
        EXPECT_FALSE(layer.panel_finish->gift_offer || layer.panel_finish->hard_offer);
        const std::vector<std::string> payloads = java.events("T0G");
        const std::vector<std::string> grants(payloads.begin() + static_cast<std::ptrdiff_t>(grants_before),
                                              payloads.end());
        EXPECT_EQ(grants.size(), c.granted ? 1u : 0u);
        for (const std::string& grant : grants) EXPECT_NE(grant.find(";C:30;"), std::string::npos) << grant;
    }
}

}  // namespace
