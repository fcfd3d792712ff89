/*
 * Checks the rules of CandyMagic that depend on time: regaining and spending lives, unlimited
 * lives, the prize wheel and discount clocks, push delays and the daily sign-in. The fixture's now
 * is the clock that the game reads, and the tests set stored times relative to it, so no real time
 * passes. Results are read from the fields, from the events sent to the fake Java side and from
 * the records folder. One life takes 900 s to come back, and regaining stops at 5.
 */
#include <gtest/gtest.h>

#include <optional>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "platform/Director.h"

namespace {

using plat::JavaValue;

class LivesTest : public EconomyTest {
protected:
    // Fixes the last finished level, which is why the events below carry G:12.
    LivesTest() { dir.write(CandyMagic::last_finish_record, "12"); }
    std::string stored() const { return dir.read(CandyMagic::record); }
    // Any content counts as a save, so a test that looks at several cases has to empty the record
    // before each one.
    bool saved() const { return !stored().empty(); }
};

TEST_F(LivesTest, RefillAddsWholeIntervalsAndKeepsTheRest) {
    struct Case {
        std::int64_t lives;
        std::int64_t waited;
        std::int64_t lives_after;
        std::int64_t clock_after;  // relative to now
        const char* event;         // "" when none
    };
    // Whole intervals turn into lives and the remainder stays on the clock: 1000 s give one life
    // and leave 100 s. Once the lives are full the remainder is dropped and the clock stands at
    // now. The event reports the intervals passed, not the lives gained, so 4 lives after 2000 s
    // send C:2 although only one life fits.
    const Case cases[] = {
        {3, 1000, 4, -100, "U:u7;M:0;G:12; E:8; C:1;A:4;O:0"},
        {4, 2000, 5, 0, "U:u7;M:0;G:12; E:8; C:2;A:5;O:0"},
        {0, 899, 0, -899, ""},
        {0, 900 * 3 + 5, 3, -5, "U:u7;M:0;G:12; E:8; C:3;A:3;O:0"},
        {1, 900 * 100, 5, 0, "U:u7;M:0;G:12; E:8; C:100;A:5;O:0"},
        {2, -50, 2, 0, ""},  // the clock went back: the interval restarts now
    };
    for (const auto& c : cases) {
        // The same CandyMagic, record and call list serve all rows, so whatever the row before
        // left behind is cleared or overwritten here.
        dir.write(CandyMagic::record, "");
        java.registry().clear_calls();
        CandyMagic& m = magic();
        m.pub_life = c.lives;
        m.last_life_second = now - c.waited;
        // The return value tells whether lives were gained; moving the clock alone does not count.
        EXPECT_EQ(m.of_cal_life(), c.lives_after > c.lives) << c.waited;
        EXPECT_EQ(m.pub_life, c.lives_after) << c.waited;
        EXPECT_EQ(m.last_life_second, now + c.clock_after) << c.waited;
        const auto sent = events("T0P");
        // A null character at the start is the empty text, meaning that the row expects neither an
        // event nor a save.
        if (*c.event == 0) {
            EXPECT_TRUE(sent.empty()) << c.waited;
            EXPECT_FALSE(saved()) << c.waited;
        } else {
            EXPECT_EQ(sent, std::vector<std::string>{c.event}) << c.waited;
            EXPECT_EQ(PF::key(stored(), "pub_life"), std::to_string(c.lives_after)) << c.waited;
        }
    }
}

// While the lives are full the clock follows now, so time spent at the maximum cannot be credited
// once a life is used.
TEST_F(LivesTest, FullLivesOnlyMoveTheClock) {
    magic().last_life_second = 5;
    EXPECT_FALSE(magic().of_cal_life());
    EXPECT_EQ(magic().last_life_second, now);
    EXPECT_TRUE(events("T0P").empty());
    EXPECT_FALSE(saved());
}

// The distance from INT64_MIN to now does not fit in 64 bits. It has to stop at the largest value,
// which then fills the lives like any long wait.
TEST_F(LivesTest, ExtremeClocksSaturate) {
    magic().pub_life = 0;
    magic().last_life_second = INT64_MIN;
    EXPECT_TRUE(magic().of_cal_life());
    EXPECT_EQ(magic().pub_life, 5);
    EXPECT_EQ(magic().last_life_second, now);
}

// With full lives the old clock value is meaningless, so the first life spent starts a fresh
// interval and the countdown begins at 15:00.
TEST_F(LivesTest, SpendingFromFullStartsTheInterval) {
    magic().last_life_second = 0;
    EXPECT_EQ(magic().of_use_life_do(), 1);
    EXPECT_EQ(magic().pub_life, 4);
    EXPECT_EQ(magic().last_life_second, now);
    EXPECT_EQ(events("T0P"), std::vector<std::string>{"U:u7;M:0;G:12;E:7;C:1;A:4;O:1"});
    EXPECT_EQ(PF::key(stored(), "pub_life"), "4");
    EXPECT_EQ(magic().of_get_life_second_string(), "15:00");
}

// Unlimited play works even with no life in stock: the call still returns 1, takes nothing and
// sends no event, but it does save. 3725 s are 1 h, 2 min and 5 s.
TEST_F(LivesTest, NothingIsSpentDuringUnlimitedLives) {
    magic().pub_life = 0;
    magic().last_life_second = now;
    magic().life_free_second = now + 3725;
    EXPECT_EQ(magic().of_use_life_do(), 1);
    EXPECT_EQ(magic().pub_life, 0);
    EXPECT_TRUE(events("T0P").empty());
    EXPECT_TRUE(saved());
    EXPECT_TRUE(magic().is_life_free_time());
    EXPECT_EQ(magic().of_get_life_second_string(), "1:02:05");
}

TEST_F(LivesTest, UnlimitedLivesEndExactlyAtTheirEndSecond) {
    // The end second itself is still free, so a life is taken only from one second later.
    const std::pair<std::int64_t, bool> ends[] = {{-1, false}, {0, true}, {1, true}};  // end - now, still free
    for (const auto& [end, free] : ends) {
        magic().pub_life = 3;
        magic().last_life_second = now;  // no life regained meanwhile
        magic().life_free_second = now + end;
        EXPECT_EQ(magic().is_life_free_time(), free) << end;
        magic().of_use_life_do();
        EXPECT_EQ(magic().pub_life, free ? 3 : 2) << end;
    }
}

TEST_F(LivesTest, LivesNeverGoBelowZero) {
    magic().pub_life = 0;
    magic().last_life_second = now;
    magic().of_use_life_do();
    EXPECT_EQ(magic().pub_life, 0);
    EXPECT_EQ(events("T0P"), std::vector<std::string>{"U:u7;M:0;G:12;E:7;C:1;A:-1;O:1"});
}

// A running period is extended from its own end: 600 + 2 * 3600 = 7800. One that has ended starts
// again from now, giving 7200.
TEST_F(LivesTest, UnlimitedLivesStartOrExtend) {
    start_rush();
    magic().pub_life = 2;
    magic().life_free_second = now + 600;
    magic().of_add_life_free(2);
    EXPECT_EQ(magic().life_free_second, now + 7800);
    // Granting unlimited lives also fills the stock up to 5, but a larger stock is left as it is,
    // as the 9 further down shows.
    EXPECT_EQ(magic().pub_life, 5);
    EXPECT_EQ(events("T0P"), std::vector<std::string>{"U:u7;M:1;G:12; E:13; C:2H;A:5;O:0"});
    EXPECT_FALSE(saved());  // the caller saves

    magic().life_free_second = now - 10;
    magic().of_add_life_free(2);
    EXPECT_EQ(magic().life_free_second, now + 7200);
    magic().pub_life = 9;
    magic().of_add_life_free(0);
    EXPECT_EQ(magic().pub_life, 9);
    // So many hours overflow when turned into seconds, so the end time must stop at INT64_MAX
    // instead of wrapping into the past.
    magic().of_add_life_free(INT64_MAX / 1000);
    EXPECT_EQ(magic().life_free_second, INT64_MAX);
}

TEST_F(LivesTest, TimerText) {
    struct Case {
        std::int64_t lives;
        std::int64_t clock;                    // relative to now
        std::optional<std::int64_t> free_left;  // none: unlimited lives never ran
        const char* text;
    };
    // The text counts down to the next life: a clock 775 s old leaves 125 s, or "2:05", and an
    // overdue life shows "0:00". Unlimited time replaces this countdown through its end second;
    // one second later the life timer is back with "15:00".
    const Case cases[] = {
        {3, 125 - 900, std::nullopt, "2:05"}, {5, 0, std::nullopt, "F"}, {3, -2000, std::nullopt, "0:00"},
        {3, 0, 3725, "1:02:05"},              {0, 0, 1, "0:01"},         {3, 0, -1, "15:00"},
        {3, 0, 0, "0:00"},  // unlimited lives end right now
    };
    for (const auto& c : cases) {
        magic().pub_life = c.lives;
        magic().last_life_second = now + c.clock;
        magic().life_free_second = c.free_left ? now + *c.free_left : 0;
        EXPECT_EQ(magic().of_get_life_second_string(), c.text) << c.lives << " " << c.clock;
    }
}

// The wheel is ready again 7200 s after its last use. The discount is open from its start through
// second 3600, and a start in the future counts as closed.
TEST_F(LivesTest, PrizeWheelAndDiscountWindow) {
    magic().last_tiger_second = now - 7199;
    EXPECT_FALSE(magic().is_tiger_enabeld());
    EXPECT_EQ(magic().of_get_tiger_second_string(), "0:01");
    magic().last_tiger_second = now - 7200;
    EXPECT_TRUE(magic().is_tiger_enabeld());
    EXPECT_EQ(magic().of_get_tiger_second_string(), "0:00");
    magic().last_tiger_second = INT64_MIN;
    EXPECT_TRUE(magic().is_tiger_enabeld());

    const std::pair<std::int64_t, bool> windows[] = {{0, true}, {3600, true}, {3601, false}, {-1, false}};
    for (const auto& [since, open] : windows) {
        magic().last_discount_second = now - since;
        EXPECT_EQ(magic().is_discount_enabled(), open) << since;
    }
    magic().last_discount_second = now - 3600 + 125;
    EXPECT_EQ(magic().of_get_discount_second_string(), "2:05");
    magic().last_discount_second = now - 4000;
    EXPECT_EQ(magic().of_get_discount_second_string(), "0:00");
    // All of these are questions, so asking them must not write the record.
    EXPECT_FALSE(saved());
}

TEST_F(LivesTest, OfferClocks) {
    struct Case {
        bool tiger, start, end;
        std::int64_t discount_before;  // relative to now
        std::int64_t tiger_after;      // relative to now; 1 means unchanged
        std::int64_t discount_after;   // relative to now
        bool saves;
    };
    // A discount clock that is a week old (604800 s) starts again by itself, one second less does
    // not. The end flag sets it to 3601 s ago, the first second outside the window, and the start
    // flag wins if both are given. A row that moves no clock saves nothing.
    const Case cases[] = {
        {false, false, false, -604799, 1, -604799, false},
        {false, false, false, -604800, 1, 0, true},
        {true, false, false, -10, 0, -10, true},
        {false, true, false, -10, 1, 0, true},
        {false, false, true, -10, 1, -3601, true},
        {false, true, true, -10, 1, 0, true},
        {true, false, true, -10, 0, -3601, true},
    };
    for (const auto& c : cases) {
        dir.write(CandyMagic::record, "");
        // An arbitrary value that no clock operation would produce, so an untouched wheel clock
        // can be recognised.
        magic().last_tiger_second = 77;
        magic().last_discount_second = now + c.discount_before;
        magic().of_cal_other_second(c.tiger, c.start, c.end);
        EXPECT_EQ(magic().last_tiger_second, c.tiger_after == 1 ? 77 : now + c.tiger_after);
        EXPECT_EQ(magic().last_discount_second, now + c.discount_after);
        EXPECT_EQ(saved(), c.saves) << c.tiger << c.start << c.end << " " << c.discount_before;
    }
}

TEST_F(LivesTest, NotificationDelays) {
    struct Case {
        std::int64_t lives;
        std::int64_t wait;  // seconds to the next life: last_life_second = now + wait - 900
        std::int64_t first;
    };
    // The first delay runs until all lives are back: with 3 lives and 300 s to the next it is 300
    // + 900 = 1200, and with none it is 900 + 4 * 900 = 4500. Full or surplus lives give a fixed
    // 43200 s, which is 12 hours.
    const Case cases[] = {
        {4, 899, 899}, {3, 300, 1200}, {0, 900, 4500}, {5, 100, 43200}, {7, 100, 43200},
        {4, 5000, 900},  // the clock stands ahead: the wait is at most one interval
        {4, -70, 0},     // overdue
    };
    for (const auto& c : cases) {
        java.registry().clear_calls();
        magic().pub_life = c.lives;
        magic().last_life_second = now + c.wait - 900;
        // These two give the other delays: 7200 - 100 = 7100 for the wheel and 604800 - 604900 =
        // -100 for the discount. The overdue one is passed on as a negative number, without being
        // raised to 0.
        magic().last_tiger_second = now - 100;
        magic().last_discount_second = now - 604900;
        magic().of_send_push_second();
        const auto sent = calls_of("of_save_push_time");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].args, (Args{c.first, std::int64_t{7100}, std::int64_t{-100}})) << c.lives << " " << c.wait;
    }
}

// Fixes today and yesterday, because the sign-in compares stored dates with these two numbers and
// does no calendar arithmetic of its own.
class SignInTest : public LivesTest {
protected:
    SignInTest() {
        java.define("of_get_today_number", "()J", JavaValue(std::int64_t{20240310}));
        java.define("of_get_yesterday_number", "()J", JavaValue(std::int64_t{20240309}));
    }
    void sign(const std::string& date, const std::string& count) {
        dir.write(CandyMagic::signed_record, "[date]" + date + "[date]\r\n[count]" + count + "[count]\r\n");
    }
};

TEST_F(SignInTest, DayToOffer) {
    struct Case {
        const char* record;
        int day;
    };
    // A record from yesterday offers its count plus one, and from day 7 it goes back to 1. Today's
    // date gives -1, meaning already signed, and a gap of more than a day starts over. Counts that
    // are missing, negative or too large to increase also lead to day 1.
    const Case cases[] = {
        {"", 1},
        {"[date]1[dat", 1},  // 11 characters, no date: another day
        {"[date]20240309[date][count]3[count]", 4},
        {"[date]20240309[date][count]6[count]", 7},
        {"[date]20240309[date][count]7[count]", 1},
        {"[date]20240309[date][count]9223372036854775807[count]", 1},
        {"[date]20240309[date][count]-9[count]", 1},
        {"[date]20240309[date]", 1},
        {"[date]20240310[date][count]3[count]", -1},
        {"[date]20240301[date][count]3[count]", 1},
        {"[date]x[date][count]3[count]", 1},
    };
    for (const auto& c : cases) {
        dir.write(CandyMagic::signed_record, c.record);
        EXPECT_EQ(magic().of_everyday_signed_count(), c.day) << c.record;
    }
}

TEST_F(SignInTest, OlderRecordIsReadWhenTheNewOneIsEmpty) {
    dir.write(CandyMagic::signed_old_record, "[date]20240309[date][count]2[count]");
    EXPECT_EQ(magic().of_everyday_signed_count(), 3);
}

TEST_F(SignInTest, GrantsByDayAndOnlyOncePerDay) {
    struct Case {
        const char* count_before;  // signed yesterday with this count
        int day;
        std::int64_t coins;
        std::int64_t lives;
    };
    // The row with count 7 comes first because it leads to day 1; the rest follow in order of the
    // day granted.
    const Case cases[] = {{"7", 1, 0, 2}, {"1", 2, 2, 2}, {"2", 3, 3, 3}, {"3", 4, 3, 6},
                          {"4", 5, 3, 9}, {"5", 6, 4, 12}, {"6", 7, 5, 15}};
    for (const auto& c : cases) {
        sign("20240309", c.count_before);
        // A new object for each row starts at 1000 coins and 5 lives, so the rewards of earlier
        // rows do not add up.
        CandyMagic m;
        EXPECT_EQ(m.of_everyday_signed_do(), c.day);
        EXPECT_EQ(m.pub_money1, 1000 + c.coins) << c.day;
        EXPECT_EQ(m.pub_life, 5 + c.lives) << c.day;  // may go above the maximum
        EXPECT_EQ(dir.read(CandyMagic::signed_record),
                  "[date]20240310[date]\r\n[count]" + std::to_string(c.day) + "[count]\r\n");
        EXPECT_EQ(PF::key(stored(), "pub_money1"), std::to_string(1000 + c.coins));
        // The first call has stored today's date, so the second finds the day taken and must leave
        // the coins unchanged.
        EXPECT_EQ(m.of_everyday_signed_do(), -1);
        EXPECT_EQ(m.pub_money1, 1000 + c.coins);
    }
}

TEST_F(SignInTest, ASignInThatCannotBeRecordedGrantsNothing) {
    // The read of the record and then its write fail.
    fail_every_read(CandyMagic::signed_record);
    plat::Files::instance().fail_next(CandyMagic::signed_record);
    // The reward depends on the date being stored first. If it were granted although the write
    // failed, the same day could be claimed over and over.
    EXPECT_EQ(magic().of_everyday_signed_do(), -1);
    EXPECT_EQ(magic().pub_life, 5);
    EXPECT_EQ(dir.read(CandyMagic::signed_record), "");
    EXPECT_FALSE(saved());
    EXPECT_TRUE(log.contains("no sign-in reward granted"));
    EXPECT_EQ(magic().of_everyday_signed_do(), 1);  // offered again, granted once
    EXPECT_EQ(magic().pub_life, 7);
}

// On this screen size the date is a constant and Java is not asked for it. The second question
// therefore meets the same date and answers -1.
TEST_F(SignInTest, TinyScreenUsesAFixedDate) {
    manager.visible_size = {240, 320};
    EXPECT_EQ(magic().of_everyday_signed_do(), 1);
    EXPECT_EQ(PF::key(dir.read(CandyMagic::signed_record), "date"), "20000101");
    EXPECT_EQ(magic().of_everyday_signed_count(), -1);
    EXPECT_TRUE(calls_of("of_get_today_number").empty());
}

// Without a calendar today reads as 0. An empty record must not be mistaken for that date, so the
// first sign-in still succeeds, and the 0 it stores then blocks a second one.
TEST_F(SignInTest, MissingCalendarGivesDateZero) {
    java.undefine("of_get_today_number", "()J");
    java.undefine("of_get_yesterday_number", "()J");
    EXPECT_EQ(magic().of_everyday_signed_do(), 1);
    EXPECT_EQ(PF::key(dir.read(CandyMagic::signed_record), "date"), "0");
    EXPECT_EQ(magic().of_everyday_signed_count(), -1);
}

TEST_F(LivesTest, LastFinishedLevelIsCopiedAsStored) {
    const std::pair<std::string, std::string> table[] = {{"12abc", "12abc"}, {"", "0"}, {" 7", " 7"}};
    for (const auto& [text, shown] : table) {
        dir.write(CandyMagic::last_finish_record, text);
        EXPECT_EQ(CandyMagic::of_last_finish_level(), shown) << text;
    }
    // An empty newer record counts as missing, so the older one supplies the level, and the event
    // sent below carries G:40.
    dir.write(CandyMagic::last_finish_record, "");
    dir.write(CandyMagic::last_finish_old_record, "40");
    java.registry().clear_calls();
    magic().of_add_life_free(1);
    EXPECT_EQ(events("T0P"), std::vector<std::string>{"U:u7;M:0;G:40; E:13; C:1H;A:5;O:0"});
}

// Every clock operation at the ends of the clock's range and with the stored clocks at theirs:
// the sanitizer build shows any overflow.
TEST_F(LivesTest, ExtremeClocksAndStoredValues) {
    const std::int64_t clocks[] = {INT64_MIN, -5, 0, INT64_MAX};
    const std::int64_t values[] = {INT64_MIN, 0, INT64_MAX};
    for (std::int64_t clock : clocks) {
        for (std::int64_t value : values) {
            now = clock;
            // A new object for each of the twelve combinations, so limits applied to one do not
            // soften the values of the next.
            CandyMagic m;
            m.pub_life = value;
            m.last_life_second = value;
            m.last_tiger_second = value;
            m.last_discount_second = value;
            m.life_free_second = value;
            // The questions come first because the later calls change the fields; in this order
            // they meet the raw extreme values. Their results are ignored, as reaching the end
            // without an overflow is what counts.
            m.of_get_life_second_string();
            m.is_life_free_time();
            m.is_tiger_enabeld();
            m.is_discount_enabled();
            m.of_get_tiger_second_string();
            m.of_get_discount_second_string();
            m.of_send_push_second();
            m.of_cal_life();
            m.of_use_life_do();
            // Holds even when the stock started at INT64_MIN: the two calls before this must have
            // brought it back to at least 0.
            EXPECT_GE(m.pub_life, 0);
            m.of_add_life_free(INT64_MAX);
            m.of_add_life_free(INT64_MIN);
            m.of_cal_other_second(false, false, false);
            m.of_cal_other_second(false, false, true);
            // The rush event keeps its own begin and end times, so its calculations are put
            // through the same extremes.
            rush().time_begin = value;
            rush().time_end = value;
            rush().of_need_start(20);
            rush().of_get_time_left_string();
            rush().of_start_treasure();
            rush().of_pass_level(1);
        }
    }
}

TEST_F(LivesTest, ContinuePriceIsFixed) {
    // The argument has no influence on the price, not even when it is negative or the largest int.
    for (int n : {0, 1, 3, -1, INT32_MAX}) EXPECT_EQ(magic().of_cal_price_for_goon(n), 70);
}

// A clock that cannot be read gives 0, which lies before the stored time. This is handled like a
// clock set back: no life is gained and the interval starts again at 0.
TEST_F(LivesTest, MissingClockReadsZero) {
    java.undefine("of_get_current_time_seconds", "()J");
    magic().pub_life = 3;
    magic().last_life_second = 1'000'000;
    EXPECT_FALSE(magic().of_cal_life());
    EXPECT_EQ(magic().last_life_second, 0);
}

}  // namespace
