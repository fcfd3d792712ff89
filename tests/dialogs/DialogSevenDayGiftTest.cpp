/*
 * Tests the seven-day gift dialog from the rule that turns a saved claim into a day number to the
 * boosters it grants. The dialog tests run with fixed Java dates, put a claim record in the
 * headless folder where the day matters, open the dialog and read back the record, booster counts,
 * visible nodes and events. The record has to be in place before the dialog opens, because the day
 * offered is worked out from it. Booster counts and recorded Java calls outlast a dialog, so the
 * table tests reset what they compare before each row.
 */
#include "dialogs/DialogSevenDayGift.h"

#include <gtest/gtest.h>

#include "DialogFixture.h"
#include "platform/SpriteFrameCache.h"
#include "platform/Sprite.h"

namespace {

constexpr std::int64_t kToday = 20240315;
// Yesterday comes as a date of its own because these numbers cannot be stepped back by
// subtraction: 20240301 - 1 gives 20240300, which is no day. Comparing them does work, as a later
// date is a larger number.
constexpr std::int64_t kYesterday = 20240314;

// Each value stands between two copies of its tag. The values are passed as text so that a row can
// hold one too large for 64 bits.
std::string saved(const std::string& count, const std::string& last) {
    return "[sevenday_count]" + count + "[sevenday_count]\r\n[sevenday_lastday]" + last + "[sevenday_lastday]\r\n";
}

TEST(SevenDayNumberTest, RuleTable) {
    struct Case {
        std::string text;
        std::int64_t today, yesterday, day;
    };
    // Day 0 means there is nothing to claim. A number too large for 64 bits acts like a missing
    // one: the oversized count restarts at 1, and the same text as last day gives 1, not the 0 of
    // a future date. The largest 64-bit count stays as it is, where adding 1 would overflow.
    const std::vector<Case> cases = {
        {"", kToday, kYesterday, 1},
        {saved("1", "20240315"), kToday, kYesterday, 0},   // claimed today
        {saved("3", "20240314"), kToday, kYesterday, 4},   // yesterday: the next day
        {saved("0", "20240314"), kToday, kYesterday, 1},   // a count below 1 starts at 1
        {saved("-5", "20240314"), kToday, kYesterday, 1},
        {saved("5", "20240313"), kToday, kYesterday, 1},   // a day missed
        {saved("7", "20240314"), kToday, kYesterday, 8},   // no opener offers 8
        {saved("7", "20240313"), kToday, kYesterday, 1},
        {saved("2", "20990101"), kToday, kYesterday, 0},   // a claim in the future
        {saved("2", "20240314"), 0, 0, 0},                 // no Java dates: a record always gives 0
        {"", 0, 0, 1},
        {"[sevenday_lastday]20240314[sevenday_lastday]\r\n", kToday, kYesterday, 1},
        {saved("99999999999999999999", "20240314"), kToday, kYesterday, 1},
        {saved("9223372036854775807", "20240314"), kToday, kYesterday, 9223372036854775807},
        {saved("3", "99999999999999999999"), kToday, kYesterday, 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DialogSevenDayGift::of_seven_day_number(c.text, c.today, c.yesterday), c.day) << c.text;
    }
}

class DialogSevenDayGiftTest : public DialogTest {
protected:
    DialogSevenDayGiftTest() {
        java.define("of_get_today_number", "()J", plat::JavaValue(kToday));
        java.define("of_get_yesterday_number", "()J", plat::JavaValue(kYesterday));
        manager.str_model = "001";
        for (const char* frame : {"magic_beforelineline.png", "magic_beforesame.png", "magic_beforebombbomb.png",
                                  "magic_hammer.png", "magic_same.png", "magic_bomb.png"}) {
            plat::SpriteFrameCache::shared().add(frame);
        }
    }
    DialogSevenDayGift* open() { return keep(DialogSevenDayGift::make(opener, 999, nullptr)); }
    void claimed(const std::string& count, const std::string& last) {
        headless.folder().write(DialogSevenDayGift::record, saved(count, last));
    }
    std::vector<plat::Sprite*> pictures() {
        std::vector<plat::Sprite*> out;
        plat::Node* panel = find(opener, "panel_award");
        if (panel == nullptr) return out;
        for (plat::Node* child : panel->children()) out.push_back(child->as<plat::Sprite>());
        return out;
    }
};

TEST_F(DialogSevenDayGiftTest, RecordNamesAndTheTinyScreen) {
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 1);
    headless.folder().write(DialogSevenDayGift::old_record, saved("2", "20240314"));
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 3);  // legacy only
    // The closing tag of the last day is cut off, so the record has no readable date and gives 1.
    // The legacy record still in the folder would give 3, so this also shows that an existing
    // current record wins even when damaged.
    headless.folder().write(DialogSevenDayGift::record, "[sevenday_count]2[sevenday_count]\r\n[sevenday_lastday]2024");
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 1);  // torn
    EXPECT_TRUE(log.contains(DialogSevenDayGift::record));

    manager.visible_size = {200, 300};
    // On a screen this small today is the fixed day 20000101 whatever Java says, so a claim of
    // that day counts as made today and gives 0.
    claimed("1", "20000101");
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 0);
    EXPECT_EQ(DialogSevenDayGift::of_today(), 20000101);
}

TEST_F(DialogSevenDayGiftTest, ClaimWritesTheRecordThenTheSameDayGivesZero) {
    DialogSevenDayGift* gift = open();
    EXPECT_EQ(gift->il_day, 1);
    press(gift->root_node, "button_getit_one");
    // Read before a frame has run: the record is written in the press itself, while the dialog
    // closes between 2.05 and 2.15 seconds later. Until then it is open with the gift already
    // claimed.
    EXPECT_EQ(headless.folder().read(DialogSevenDayGift::record),
              "[sevenday_count]1[sevenday_count]\r\n[sevenday_lastday]20240315[sevenday_lastday]\r\n");
    EXPECT_EQ(DialogSevenDayGift::of_get_seven_day_number(), 0);
    headless.run_for(2.05);
    EXPECT_FALSE(gift->is_closed());
    headless.run_for(0.1);
    EXPECT_TRUE(gift->is_closed());
}

TEST_F(DialogSevenDayGiftTest, BoxesOfTheDay) {
    claimed("3", "20240314");
    DialogSevenDayGift* gift = open();
    ASSERT_EQ(gift->il_day, 4);
    for (int i = 1; i <= 7; ++i) {
        plat::Node* box = find(gift->root_node, "node_box" + std::to_string(i));
        EXPECT_EQ(shown(box, "node_effect"), i == 4) << i;
        EXPECT_EQ(shown(box, "sp_checked"), i == 4) << i;
        // Today's box keeps its lock beside the check mark, so boxes 4 to 7 show one and 1 to 3 do
        // not.
        EXPECT_EQ(shown(box, "sp_lock"), i >= 4) << i;
        EXPECT_EQ(box->local_z_order(), i == 4 ? 999 : 0) << i;
    }
    plat::Node* effect = find(find(gift->root_node, "node_box4"), "node_effect");
    // The burst is a child added to the effect node between 0.75 and 0.85 seconds after opening,
    // so the node is still empty here.
    headless.run_for(0.75);
    EXPECT_TRUE(effect->children().empty());
    headless.run_for(0.1);
    EXPECT_EQ(effect->children().size(), 1u);  // the box-open burst
}

TEST_F(DialogSevenDayGiftTest, AwardByDayPlainAndDoubled) {
    manager.magic->of_get_magic("hammer").il_count = 4;
    manager.magic->of_get_magic("bomb").il_count = 0;
    headless.folder().write(CandyMagic::last_finish_record, "12");
    struct Case {
        std::string count;
        bool doubled;
        std::vector<std::string> events;
        std::int64_t hammers, bombs;
    };
    // C is the amount granted and A the count owned afterwards, with one event for each booster.
    // Day 7 doubled, from 4 hammers and no bombs, gives C:2;A:6 and C:2;A:2. G:12 repeats the
    // finish record written above.
    const std::vector<Case> cases = {
        {"3", false, {"U:u7;M:0;G:12;E:9;I:1004;C:1;A:5;O:0"}, 5, 0},
        {"3", true, {"U:u7;M:0;G:12;E:9;I:1004;C:2;A:6;O:0"}, 6, 0},
        {"6", false, {"U:u7;M:0;G:12;E:9;I:1004;C:1;A:5;O:0", "U:u7;M:0;G:12;E:9;I:1005;C:1;A:1;O:0"}, 5, 1},
        {"6", true, {"U:u7;M:0;G:12;E:9;I:1004;C:2;A:6;O:0", "U:u7;M:0;G:12;E:9;I:1005;C:2;A:2;O:0"}, 6, 2},
    };
    for (const Case& c : cases) {
        manager.magic->of_get_magic("hammer").il_count = 4;
        manager.magic->of_get_magic("bomb").il_count = 0;
        java.registry().clear_calls();
        claimed(c.count, "20240314");
        DialogSevenDayGift* gift = open();
        // Called directly, so neither a button nor a video takes part and the flag alone decides
        // between single and double.
        gift->of_award_do(c.doubled);
        EXPECT_EQ(events("T0H"), c.events) << c.count << c.doubled;
        EXPECT_EQ(manager.magic->of_get_magic("hammer").il_count, c.hammers);
        EXPECT_EQ(manager.magic->of_get_magic("bomb").il_count, c.bombs);
        EXPECT_NE(headless.folder().read(CandyMagic::record).find("[hammer]" + std::to_string(c.hammers) + "[hammer]"),
                  std::string::npos);
        EXPECT_FALSE(shown(gift->root_node, "panel_pub"));
        gift->of_close_dialog();
    }
    EXPECT_EQ(DialogSevenDayGift::of_award_text(1, false), "beforelineline,1");
    EXPECT_EQ(DialogSevenDayGift::of_award_text(2, true), "beforesame,2");
    EXPECT_EQ(DialogSevenDayGift::of_award_text(5, false), "same,1");
}

TEST_F(DialogSevenDayGiftTest, DoubledDaySevenShowsFourPicturesCentred) {
    claimed("6", "20240314");
    DialogSevenDayGift* gift = open();
    ASSERT_EQ(gift->il_day, 7);
    gift->of_award_do(true);
    // This local name hides the fixture's shown() for the rest of the test.
    const std::vector<plat::Sprite*> shown = pictures();
    ASSERT_EQ(shown.size(), 4u);
    const std::vector<std::string> frames = {"magic_bomb.png", "magic_hammer.png", "magic_bomb.png", "magic_hammer.png"};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(shown[k]->frame_name(), frames[k]);
        // Four pictures span three steps of 100, so the first starts 150 left of the centre at
        // 150: x is 0, 100, 200 and 300.
        EXPECT_FLOAT_EQ(shown[k]->x(), 150 - 150 + 100 * static_cast<float>(k));  // w 300: step 100, x0 0
        EXPECT_FLOAT_EQ(shown[k]->y(), 60);
        EXPECT_EQ(shown[k]->local_z_order(), 9);
    }
}

TEST_F(DialogSevenDayGiftTest, ButtonsOffered) {
    struct Case {
        bool video;
        float spent;
        std::string model;
        bool two;
    };
    // The double button needs all three conditions, and each row after the first breaks exactly
    // one: something spent, another model, no video ready.
    for (const Case& c : std::vector<Case>{{true, 0, "001", true},
                                           {true, 0.99f, "001", false},
                                           {true, 0, "002", false},
                                           {false, 0, "001", false}}) {
        video_ready(c.video);
        manager.magic->pub_money_buyed_total = c.spent;
        manager.str_model = c.model;
        java.registry().clear_calls();
        DialogSevenDayGift* gift = open();
        EXPECT_EQ(shown(gift->root_node, "node_button_two_pos"), c.two);
        EXPECT_EQ(shown(gift->root_node, "node_button_one_pos"), !c.two);
        // The T0R event follows the video alone, so it is sent in the second and third rows too,
        // where doubling is not offered.
        EXPECT_EQ(events("T0R").size(), c.video ? 1u : 0u);
        EXPECT_EQ(PFJava::str_cur_page, "dailyBonus");
        gift->of_close_dialog();
    }
}

// Every path grants once: the buttons go off at the grant and the video state is idle after
// the poll.
TEST_F(DialogSevenDayGiftTest, OneGrantWhicheverPath) {
    video_ready(true);
    enum class Step { getit, double_tap, reward, cancel };
    struct Case {
        std::string name;
        std::vector<Step> steps;
        std::int64_t lines;  // day 1: line boosters owned afterwards, from 0
    };
    // In the third row the plain grant of 1 comes while the video plays. The reward that follows
    // adds nothing, but the poll still has to set the state back to idle.
    const std::vector<Case> cases = {
        {"get it", {Step::getit}, 1},
        {"video rewarded", {Step::double_tap, Step::reward}, 2},
        {"get it during the video, then the reward", {Step::double_tap, Step::getit, Step::reward}, 1},
        {"double again after a doubled grant", {Step::double_tap, Step::reward, Step::double_tap, Step::reward}, 2},
        {"get it after a doubled grant", {Step::double_tap, Step::reward, Step::getit}, 2},
        {"cancelled, then get it", {Step::double_tap, Step::cancel, Step::getit}, 1},
    };
    for (const Case& c : cases) {
        headless.folder().write(DialogSevenDayGift::record, "");
        manager.magic->of_get_magic("beforelineline").il_count = 0;
        manager.magic->il_video_state = VideoPlayState::IDLE;
        DialogSevenDayGift* gift = open();
        for (const Step step : c.steps) {
            switch (step) {
                // The handlers are called directly, which gets past a disabled button, so a
                // repeated grant has to be stopped by the dialog's own state.
                case Step::getit: gift->on_getit(); break;
                case Step::double_tap: gift->on_double(); break;
                // Only the state changes here; the grant comes from the dialog's poll during the
                // frames run below.
                case Step::reward: manager.magic->il_video_state = VideoPlayState::SUCC; break;
                case Step::cancel: manager.magic->il_video_state = VideoPlayState::CANCEL; break;
            }
            // A quarter second gives the poll time to see the state. Even four steps take 1
            // second, well inside the 2 seconds a claimed dialog stays open, so the buttons can
            // still be looked up below.
            headless.run_for(0.25);
        }
        EXPECT_EQ(manager.magic->of_get_magic("beforelineline").il_count, c.lines) << c.name;
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE) << c.name;
        EXPECT_FALSE(find(gift->root_node, "button_double")->as<plat::Button>()->enabled()) << c.name;
        EXPECT_FALSE(find(gift->root_node, "button_getit_two")->as<plat::Button>()->enabled()) << c.name;
        gift->of_close_dialog();
    }
}

TEST_F(DialogSevenDayGiftTest, CancelledVideoLeavesTheDialogUsable) {
    video_ready(true);
    DialogSevenDayGift* gift = open();
    press(gift->root_node, "button_double");
    EXPECT_EQ(events("T0O"), std::vector<std::string>{"U:u7;M:0;I:dailyBonus;R:1;S:1"});
    gift->on_double();  // while the video plays: nothing
    EXPECT_EQ(events("T0O").size(), 1u);
    manager.magic->il_video_state = VideoPlayState::CANCEL;
    headless.run_for(0.3);
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::IDLE);
    EXPECT_TRUE(find(gift->root_node, "button_getit_two")->as<plat::Button>()->enabled());
    EXPECT_FALSE(gift->ib_awarded);
    // Longer than the delay after a claim, so a close started by the cancelled video would have
    // happened by now.
    headless.run_for(3.0);
    EXPECT_FALSE(gift->is_closed());
}

}  // namespace
