// A lost level: its tracking, failure count and record, what follows each reason, the continue
// offer with the free booster offer of a third failure, and the board's part of a continue.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "PlayFixture.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "core/RecordNames.h"
#include "dialogs/DialogAskGoon.h"
#include "dialogs/DialogFreeItem.h"
#include "platform/Files.h"
#include "state/AnalyticsPayload.h"
#include "support/LogCapture.h"

namespace {

// Rows run from the top down, with cells parted by spaces, so the last string is row 0.
const std::vector<std::string> pair_board = {"1 2 1", "2 3 2", "1 0 1", "3 0 3"};
const char* const unreached_goal = "[moves_total]20[moves_total]\n[target_s1]50[target_s1]";

// The helpers read what a loss leaves behind: the calls recorded by the fake Java side and the
// direct children of the level layer. Recorded calls pile up over a test, so a test that plays
// several rounds clears them before the step it checks.
class PanelGoonTest : public PlayTest {
protected:
    // The codes of the usage records sent so far, in order.
    std::vector<std::int32_t> tracker_codes() const {
        std::vector<std::int32_t> out;
        for (const auto& call : java.calls_of("of_static_track_new_all_event")) {
            out.push_back(std::get<std::int32_t>(call.args[0]));
        }
        return out;
    }
    std::vector<std::string> tracked_functions() const {
        std::vector<std::string> out;
        for (const auto& call : java.calls_of("of_static_track_new_all_event")) {
            // The code is tested first because only the records of code 201 are read for a
            // function name, which is their last argument.
            if (std::get<std::int32_t>(call.args[0]) == 201) out.push_back(std::get<std::string>(call.args.back()));
        }
        return out;
    }
    // Children of the level layer with this name, and the z of the last.
    int named(const std::string& name, int* z = nullptr) const {
        int n = 0;
        for (const plat::Node* child : layer->children()) {
            if (child->name() != name) continue;
            ++n;
            // Without a match z keeps the caller's value, so callers start it at 0.
            if (z != nullptr) *z = child->local_z_order();
        }
        return n;
    }
    int free_item_offers() const {
        int n = 0;
        // Counts by type instead of by name: the cast gives null for a child of another class.
        for (const plat::Node* child : layer->children()) n += child->as<DialogFreeItem>() != nullptr ? 1 : 0;
        return n;
    }
};

TEST_F(PanelGoonTest, EveryLossIsTrackedCountedStoredAndFollowedOnItsDelay) {
    struct Case {
        GameFailReason reason;
        std::vector<std::int32_t> tracks;
        bool reaction;
        const char* next;  // the step scheduled, with its delay
    };
    // The first four reasons send a code of their own and then the shared 173. An escaped bug
    // sends neither code and shows no reaction, yet it is still counted, stored and reported as a
    // failure. Only the loss without a way goes straight to the result dialog, after 3 s; the
    // others lead to the continue offer.
    const Case cases[] = {
        {FAIL_MOVES_OUT, {174, 173}, true, "+0.300 do_finish_fail_ask_goon"},
        {FAIL_TIME_OUT, {175, 173}, true, "+0.300 do_finish_fail_ask_goon"},
        {FAIL_NO_WAY, {171, 173}, true, "+3.000 do_finish_dialog_show"},
        {FAIL_BOMB_TIMER, {172, 173}, true, "+1.000 do_finish_fail_ask_goon"},
        {FAIL_BUG_ESCAPE, {}, false, "+1.000 do_finish_fail_ask_goon"},
    };
    int failures = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        PanelGame& p = play(pair_board);
        // Set again after play() has started the level, so each round begins from a known count;
        // the five rounds take it from 0 to 5.
        manager.ii_count_fail_times_current_level = failures;
        // Removes the calls of earlier rounds and of this level's start, so the lists below hold
        // only what the loss itself sent.
        java.registry().clear_calls();
        p.do_finish_fail(c.reason);
        ++failures;
        EXPECT_EQ(tracker_codes(), c.tracks);
        EXPECT_EQ(java.calls_of("of_umeng_fail").size(), 1u);
        EXPECT_EQ(has("of_play_girl_fail_general()"), c.reaction);
        EXPECT_EQ(has("of_play_msg_fail_no_way()"), c.reason == FAIL_NO_WAY);
        EXPECT_EQ(manager.ii_count_fail_times_current_level, failures);
        EXPECT_EQ(PF::read_string(record_names::fail_count), std::to_string(failures));
        // Lines with "+" are scheduled steps, so an equal list also means that the loss scheduled
        // nothing else.
        EXPECT_EQ(texts({"+"}), std::vector<std::string>{c.next});
    }
}

TEST_F(PanelGoonTest, AFailedWriteOfTheFailureCountIsLoggedAndPlayGoesOn) {
    PanelGame& p = play(pair_board);
    ASSERT_TRUE(PF::save_string(record_names::fail_count, "4"));
    manager.ii_count_fail_times_current_level = 4;
    // Must come after the save above, which would otherwise be the write that fails. Record and
    // memory both start at 4, so the lost write shows as a stored 4 beside a count of 5.
    plat::Files::instance().fail_next(record_names::fail_count);
    LogCapture log;
    p.do_finish_fail(FAIL_MOVES_OUT);
    EXPECT_TRUE(log.contains("not stored")) << ::testing::PrintToString(log.lines());
    EXPECT_EQ(PF::read_string(record_names::fail_count), "4");
    EXPECT_EQ(manager.ii_count_fail_times_current_level, 5);
    // The offer is due 0.3 s after the loss, well within the limit of 1 s; the 0 is the reason as
    // the trace writes it.
    ASSERT_TRUE(run_until("do_finish_fail_ask_goon(0)", 1));
    EXPECT_EQ(named(DialogAskGoon::node_name), 1);
}

TEST_F(PanelGoonTest, TheOfferCarriesItsReasonAndOpensOnce) {
    struct Case {
        GameFailReason reason;
        const char* tag;
    };
    for (const Case c : {Case{FAIL_MOVES_OUT, "fail_moves_out"}, Case{FAIL_TIME_OUT, "fail_time_out"},
                         Case{FAIL_BOMB_TIMER, "fail_bomb_timer"}, Case{FAIL_BUG_ESCAPE, "fail_bug_escape"}}) {
        SCOPED_TRACE(c.tag);
        PanelGame& p = play(pair_board);
        manager.ii_goon_count = 1;
        // Called directly, without do_finish_fail, so neither its delay nor its failure count
        // plays a part here.
        p.do_finish_fail_ask_goon(c.reason);
        int z = 0;
        EXPECT_EQ(named(DialogAskGoon::node_name, &z), 1);
        EXPECT_EQ(z, 998);
        EXPECT_EQ(manager.ii_goon_count, 2);
        EXPECT_EQ(manager.str_tag, c.tag);
        // A second loss while the offer is open opens none and counts nothing.
        manager.str_tag = "kept";
        // Getting past the check for an open offer would replace "kept" with "fail_moves_out" and
        // raise the count to 3.
        p.do_finish_fail_ask_goon(FAIL_MOVES_OUT);
        EXPECT_EQ(named(DialogAskGoon::node_name), 1);
        EXPECT_EQ(manager.ii_goon_count, 2);
        EXPECT_EQ(manager.str_tag, "kept");
    }
}

// The third failure in a row of a level above 20 with a video ready adds the free booster offer
// over the continue offer; level 20, a fourth failure or no video do not.
TEST_F(PanelGoonTest, TheThirdFailureOfALevelAbove20WithAVideoOffersAFreeBooster) {
    java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
    struct Case {
        std::int64_t level;
        std::int32_t failures;
        std::int64_t video;
        bool page;
        bool offer;
    };
    // The page depends on the third failure alone: it is set at level 20 and without a video too.
    // The offer needs all three conditions, and each row after the first breaks one of them.
    const Case cases[] = {
        {21, 3, 1, true, true},
        {20, 3, 1, true, false},
        {21, 4, 1, false, false},
        {21, 2, 1, false, false},
        {21, 3, 0, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.level) + " " + std::to_string(c.failures) + " " + std::to_string(c.video));
        PanelGame& p = play(pair_board);
        // Defined anew in each round, before the loss asks for it; 1 means that a video is ready
        // and 0 that none is.
        java.define("of_vedio_can_play", "()J", plat::JavaValue(c.video));
        manager.il_level = c.level;
        manager.ii_count_fail_times_current_level = c.failures;
        java.registry().clear_calls();
        p.do_finish_fail_ask_goon(FAIL_MOVES_OUT);
        EXPECT_EQ(named(DialogAskGoon::node_name), 1);
        bool page = false;
        for (const auto& call : java.calls_of("of_set_page")) {
            // One matching call is enough; other pages may be set as well.
            page = page || std::get<std::string>(call.args[0]) == "propsLevelFail";
        }
        EXPECT_EQ(page, c.page);
        EXPECT_EQ(free_item_offers(), c.offer ? 1 : 0);
        int z = 0;
        for (const plat::Node* child : layer->children()) {
            if (child->as<DialogFreeItem>() != nullptr) z = child->local_z_order();
        }
        const std::vector<std::string> offered = java.events("T0R");
        const std::vector<std::string> functions = tracked_functions();
        const bool tracked =
            std::find(functions.begin(), functions.end(), "n_video_propsLevelFail_button") != functions.end();
        EXPECT_EQ(tracked, c.offer);
        if (c.offer) {
            // One above the continue offer's 998, so the booster offer is drawn over it.
            EXPECT_EQ(z, 999);
            // The booster offer opens second and leaves its own tag over the "fail_moves_out" of
            // the continue offer.
            EXPECT_EQ(manager.str_tag, "in");
            // of_rush_flag() supplies the value of M together with its separator, which is why
            // "I:" follows it directly. The search allows other events with the same id.
            EXPECT_NE(std::find(offered.begin(), offered.end(),
                                "U:u7;M:" + AnalyticsPayload::of_rush_flag() + "I:propsLevelFail;R:1;E:1;S:1"),
                      offered.end());
        } else {
            EXPECT_EQ(manager.str_tag, "fail_moves_out");
        }
    }
}

// A continue on a board with a bug and timer bombs at 3 and 6: the bug vanishes with its movie,
// the bomb at 3 shows 8 and skips the countdown of the end of move after the continue's pass.
TEST_F(PanelGoonTest, AContinueRemovesBugsAndLiftsLowTimerBombs) {
    PanelGame& p = play({"1 2 1 2", "b 3T 2 1", "1 0 3T 3", "3 0 2 1"}, unreached_goal);
    CandyCell& bug = cell(2, 0);
    CandyCell& low = cell(2, 1);
    CandyCell& high = cell(1, 2);
    ASSERT_EQ(bug.symbol, SYMBOL_MOVE_STONE);
    ASSERT_EQ(bug.move_stone_type, MOVE_BUG);
    ASSERT_EQ(low.tool, TOOL_TIMER_BOMB);
    high.bomb_timer = 6;
    // Cleared by hand so that both bombs would count down at the next end of move. Only the lifted
    // one gets the mark back from the continue.
    low.ib_timer_fresh = high.ib_timer_fresh = false;
    p.ii_moves_done = 3;
    // Cleared first, so that the true found below can only come from the continue.
    p.ib_busy = false;
    p.do_goon_deal_data();
    EXPECT_EQ(bug.symbol, SYMBOL_EMPTY);
    EXPECT_EQ(p.candy_sprites[2][0], nullptr);
    EXPECT_EQ(low.bomb_timer, 8);
    EXPECT_TRUE(low.ib_timer_fresh);
    EXPECT_EQ(high.bomb_timer, 6);
    EXPECT_TRUE(p.ib_busy);
    // Only the lifted bomb at (2, 1) plays the creation movie; the pass itself starts half a
    // second later with do_clear.
    EXPECT_EQ(texts({"+", "of_play_movie_tool_create"}),
              (std::vector<std::string>{"of_play_movie_tool_create(2, 1)", "+0.500 do_clear"}));
    const plat::Node* movie = PUI::of_find_by_name(p.layer_effect_top, "jackstraw_die");
    ASSERT_NE(movie, nullptr);
    EXPECT_EQ(movie->local_z_order(), 9);
    // The centre of the bug's cell: column 0 gives 0.5 cell widths and row 2 gives 2.5 cell
    // heights.
    EXPECT_NEAR(movie->x(), 0.5f * p.cell_width, 1e-3);
    EXPECT_NEAR(movie->y(), 2.5f * p.cell_height, 1e-3);
    EXPECT_NEAR(movie->scale_x(), p.piece_scale_x, 1e-6);
    // Waits for the end of the whole pass, since the bombs count down only there: the fresh one
    // stays at 8 and the other goes from 6 to 5.
    ASSERT_TRUE(run_until("do_finish_down()", 10)) << ::testing::PrintToString(texts({"+", "do_"}));
    EXPECT_EQ(low.bomb_timer, 8);
    EXPECT_EQ(high.bomb_timer, 5);
}

TEST_F(PanelGoonTest, AContinueWithNothingToMendStartsNoPass) {
    PanelGame& p = play({"1 2 1", "2 3T 2", "1 0 1"});
    // A bomb at 6 is not low enough to be lifted, and the board has no bug, so the continue finds
    // nothing to change.
    cell(1, 1).bomb_timer = 6;
    p.ib_busy = false;
    p.do_goon_deal_data();
    // With no pass started, nothing would later release the board, so it must not be left busy.
    EXPECT_FALSE(p.ib_busy);
    EXPECT_EQ(cell(1, 1).bomb_timer, 6);
    EXPECT_TRUE(texts({"+"}).empty());
}

}  // namespace
