// Lives, their refill clock, unlimited lives, the offer clocks, notification delays and the
// seven-day sign-in of the economy.
#include <algorithm>

#include "core/PF.h"
#include "core/PFJava.h"
#include "platform/Log.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "economy";
constexpr std::int64_t kTinyScreenDate = 20000101;

std::int64_t now() { return PFJava::of_get_time_seconds(); }

bool tiny_screen() { return g != nullptr && g->is_tiny_screen(); }

// On a tiny screen today and yesterday are the same constant, so of_everyday_signed_count depends
// on testing today first.
std::int64_t today() { return tiny_screen() ? kTinyScreenDate : PFJava::of_get_today_number(); }
std::int64_t yesterday() { return tiny_screen() ? kTinyScreenDate : PFJava::of_get_yesterday_number(); }

// The older record is read only while the new one is empty. Sign-ins are written to the new name
// alone, so the first one saved supersedes the old text.
std::string read_signed_record() {
    std::string text = PF::read_string(CandyMagic::signed_record);
    if (text.empty()) text = PF::read_string(CandyMagic::signed_old_record);
    return text;
}
}  // namespace

// Reports only and changes no state. Callers pass the balance as it will stand after their change,
// because some of them send before updating pub_life.
void CandyMagic::send_lives_event(AnalyticsChange change, const std::string& amount, std::int64_t lives,
                                  int out) const {
    AnalyticsPayload::economy()
        .change(change)
        .add(AnalyticsKey::AMOUNT, amount)
        .add(AnalyticsKey::BALANCE, lives)
        .add(AnalyticsKey::OUT, out)
        .send(AnalyticsEvent::LIVES);
}

// Credits the lives earned since last_life_second in whole intervals and returns true only when it
// added some. With an interval of 600 and 1500 seconds waited, n is 2 and the remainder 300, so
// below the maximum the clock moves to t - 300 and the next life is 300 seconds away.
bool CandyMagic::of_cal_life() {
    const std::int64_t t = now();
    // At or above the maximum the clock is held at the present, so time spent full never counts
    // towards a later life. Lives beyond the maximum are left as they are.
    if (pub_life >= pub_life_max) {
        last_life_second = t;
        return false;
    }
    if (t < last_life_second) last_life_second = t;  // the clock went back: the interval restarts
    // Also keeps a zero interval from reaching the division and the remainder below.
    if (pub_life_second <= 0) return false;
    const std::int64_t waited = sat_sub(t, last_life_second);
    const std::int64_t n = waited / pub_life_second;
    if (n <= 0) return false;
    send_lives_event(AnalyticsChange::LIFE_REGAINED, PF::tostring(n), std::min(pub_life_max, sat_add(pub_life, n)), 0);
    pub_life = sat_add(pub_life, n);
    if (pub_life < pub_life_max) {
        // The part of an interval already waited still counts.
        last_life_second = sat_sub(t, waited % pub_life_second);
    } else {
        pub_life = pub_life_max;
        last_life_second = t;
    }
    of_save();
    return true;
}

int CandyMagic::of_use_life_do() {
    // Settles earned lives first. With full lives this also moves the refill clock to now, so the
    // interval for the life spent here starts at its use.
    of_cal_life();
    // The final second of unlimited time is still free, matching the inclusive test in
    // is_life_free_time.
    if (now() > life_free_second) {
        send_lives_event(AnalyticsChange::LIFE_USED, "1", sat_sub(pub_life, 1), 1);
        pub_life = sat_sub(pub_life, 1);
    }
    if (pub_life < 0) pub_life = 0;
    of_save();
    return 1;
}

bool CandyMagic::is_life_free_time() const { return life_free_second >= now(); }

void CandyMagic::of_add_life_free(std::int64_t hours) {
    // Extends from the later of now and the current end: with one hour left, adding 2 gives three
    // hours, while an expired period restarts from now. Nothing is saved here; of_buy_succ calls
    // of_save after its grants.
    life_free_second = sat_add(std::max(now(), life_free_second), sat_mul(hours, 3600));
    if (pub_life < pub_life_max) pub_life = pub_life_max;
    send_lives_event(AnalyticsChange::FREE_LIFE_HOURS, PF::tostring(hours) + "H", pub_life, 0);
}

// Unlimited time takes precedence over "F" for full lives, and that over the wait for the next
// life. No life is credited here, so an overdue interval reads as zero until of_cal_life runs.
std::string CandyMagic::of_get_life_second_string() const {
    const std::int64_t t = now();
    const std::int64_t free_left = sat_sub(life_free_second, t);
    if (now() <= life_free_second) return time_text(std::max<std::int64_t>(free_left, 0));
    if (pub_life >= pub_life_max) return "F";
    const std::int64_t next = sat_sub(sat_add(last_life_second, pub_life_second), t);
    return time_text(std::max<std::int64_t>(next, 0));
}

// A start request wins over an end request. With neither, the discount restarts by itself once
// discount_restart seconds have passed since its last start.
void CandyMagic::of_cal_other_second(bool tiger, bool discount_start, bool discount_end) {
    const std::int64_t t = now();
    bool changed = false;
    if (tiger) {
        last_tiger_second = t;
        changed = true;
    }
    if (discount_start) {
        last_discount_second = t;
        changed = true;
    } else if (discount_end) {
        // Backdates the start to one second past the window, so is_discount_enabled turns false at
        // once while the restart wait still counts from a valid time.
        last_discount_second = sat_sub(t, discount_window + 1);
        changed = true;
    } else if (sat_sub(t, last_discount_second) > discount_restart - 1) {
        last_discount_second = t;
        changed = true;
    }
    if (changed) of_save();
}

bool CandyMagic::is_tiger_enabeld() const { return sat_sub(now(), last_tiger_second) > tiger_wait - 1; }

bool CandyMagic::is_discount_enabled() const {
    const std::int64_t since = sat_sub(now(), last_discount_second);
    // A start lying in the future, as after the clock was set back, counts as not running. Both
    // ends of the window are included.
    return since >= 0 && since <= discount_window;
}

std::string CandyMagic::of_get_tiger_second_string() const {
    const std::int64_t left = sat_sub(sat_add(last_tiger_second, tiger_wait), now());
    return time_text(std::max<std::int64_t>(left, 0));
}

std::string CandyMagic::of_get_discount_second_string() const {
    const std::int64_t left = sat_sub(sat_add(last_discount_second, discount_window), now());
    return time_text(std::max<std::int64_t>(left, 0));
}

// Hands over delays in seconds from now, not points in time. The tiger and discount delays go
// negative once their moment has passed.
void CandyMagic::of_send_push_second() const {
    const std::int64_t t = now();
    const std::int64_t missing = sat_sub(pub_life_max, pub_life);
    std::int64_t lives_delay = push_full_delay;
    if (missing >= 1) {
        // The wait for the next life, then a full interval for each further missing one.
        const std::int64_t next = std::clamp<std::int64_t>(sat_sub(sat_add(pub_life_second, last_life_second), t), 0,
                                                           std::max<std::int64_t>(pub_life_second, 0));
        lives_delay = sat_add(sat_mul(missing - 1, pub_life_second), next);
    }
    const std::int64_t tiger_delay = sat_add(sat_sub(last_tiger_second, t), tiger_wait);
    const std::int64_t discount_delay = sat_add(sat_sub(last_discount_second, t), discount_restart);
    PFJava::of_save_push_time(lives_delay, tiger_delay, discount_delay);
}

// Returns -1 when today is already signed, otherwise the day from 1 to 7 that a sign-in now would
// grant. It writes nothing, so it can be asked repeatedly.
int CandyMagic::of_everyday_signed_count() const {
    const std::string text = read_signed_record();
    if (text.size() <= 9) return 1;
    const std::int64_t date = read_logged(kTag, signed_record, "date", PF::key(text, "date"));
    // A missing count reads 0: day 1 follows.
    const std::int64_t count = sat_add(read_logged(kTag, signed_record, "count", PF::key(text, "count")), 1);
    if (date == today()) return -1;
    if (date == yesterday()) {
        if (count < 1) {
            plat::log(kTag, std::string(signed_record) + ": day count below 1; the sign-in restarts at day 1");
            return 1;
        }
        // The record holds the last day granted: 3 from yesterday gives 4, and 7 gives 8, which
        // wraps to day 1.
        return count <= 7 ? static_cast<int>(count) : 1;
    }
    return 1;
}

int CandyMagic::of_everyday_signed_do() {
    const int day = of_everyday_signed_count();
    if (day == -1) return -1;
    // Written before the grant: a kill in between loses the grant rather than doubling it. For
    // the same reason a sign-in that could not be recorded grants nothing (it would be offered
    // again at once).
    if (!PF::save_string(signed_record, PF::create_key("date", today()) + PF::create_key("count", day))) {
        plat::log(kTag, std::string("record ") + signed_record + " not saved; no sign-in reward granted");
        return -1;
    }
    struct Grant {
        std::int64_t coins;
        std::int64_t lives;
    };
    // Indexed by day - 1 as coins, then lives: day 1 gives no coins and 2 lives, day 7 gives 5
    // coins and 15 lives.
    constexpr Grant kGrants[] = {{0, 2}, {2, 2}, {3, 3}, {3, 6}, {3, 9}, {4, 12}, {5, 15}};
    if (day >= 1 && day <= 7) {
        const Grant& grant = kGrants[day - 1];
        pub_money1 = sat_add(pub_money1, grant.coins);
        pub_life = sat_add(pub_life, grant.lives);  // may go above the maximum
    }
    of_save();
    return day;
}

int CandyMagic::of_cal_price_for_goon(int /*continues*/) const { return static_cast<int>(goon_price); }
