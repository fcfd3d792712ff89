// Store products, purchase results and the other texts the Java side reports to the economy.
#include <cmath>

#include "core/PF.h"
#include "core/PFJava.h"
#include "platform/Log.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "store";

constexpr const char* kAdEvents[] = {"wakeUp", "purchaseCancel", "levelPass", "backToMap"};

bool is_ad_event(const std::string& text) {
    for (const char* event : kAdEvents) {
        if (text == event) return true;
    }
    return false;
}

// Bundles: unlimited-life hours and an amount of each of the six boosters.
struct Package {
    const char* key;
    std::int64_t hours;
    std::int64_t amount;
};
constexpr Package kPackages[] = {
    {"buypackage0", 2, 1}, {"buypackage1", 2, 1}, {"buypackage2", 4, 3}, {"buypackage3", 6, 5}, {"buypackage4", 8, 10},
};
// Granted in this order...
constexpr const char* kPackageGrantOrder[] = {"bomb", "same", "hammer", "beforelineline", "beforebombbomb", "beforesame"};
// ...and reported in this one.
constexpr const char* kPackageEventOrder[] = {"hammer", "bomb", "same", "beforelineline", "beforebombbomb", "beforesame"};

// Sale packs: unlimited-life hours and two pre-level boosters.
struct Discount {
    const char* key;
    std::int64_t hours;
    std::int64_t bombs;
    std::int64_t lines;
};
constexpr Discount kDiscounts[] = {
    {"buydiscount1", 6, 2, 1}, {"buydiscount2", 6, 5, 5}, {"buydiscount3", 12, 10, 10},
};

std::string current_level() { return g != nullptr ? PF::tostring(g->il_level) : "0"; }
}  // namespace

bool CandyMagic::of_buy(int index) {
    ii_buy_state = BuyState::IDLE;
    str_buy_pending_id.clear();
    if (index < 0 || static_cast<std::size_t>(index) >= buy_points.size()) return false;
    ii_buy_state = BuyState::PENDING;
    str_buy_pending_id = buy_points[static_cast<std::size_t>(index)].product_id;
    PFJava::of_buy(str_buy_pending_id);
    return true;
}

// The text carries no delivery id, so a store that reports one purchase twice gets it credited
// twice: the Java side acknowledges each purchase and reports it once.
void CandyMagic::of_buy_succ(const std::string& text) {
    if (text == "VIDEO_PLAY_CANCEL") {
        il_video_state = VideoPlayState::CANCEL;
        return;
    }
    if (text == "VIDEO_PLAY_SUCC") {
        il_video_state = VideoPlayState::SUCC;
        return;
    }

    const bool ad_event = is_ad_event(text);
    if (PFJava::of_get_country() == "en" && ad_event) {
        PFJava::of_static_call_umeng_use("ss_" + text, 1, 1);
        std::string first = PF::read_string(first_interval_record);
        if (first.empty()) first = PF::read_string(first_interval_old_record);
        if (first != "true") {
            PFJava::of_static_call_umeng_use("ss_st" + current_level(), 1, 1);
            if (!PF::save_string(first_interval_record, "true")) {
                plat::log(kTag, std::string("record ") + first_interval_record + " not saved");
            }
        }
    }

    std::string key;
    bool credited = false;
    for (std::size_t i = 0; i < buy_points.size(); ++i) {
        const BuyPoint& row = buy_points[i];
        if (row.product_id != text) continue;
        credited = true;
        key = row.key;
        if (row.coins >= 1) pub_money1 = sat_add(pub_money1, row.coins);
        if (row.lives >= 1) pub_life = sat_add(pub_life, row.lives);
        if (row.goon >= 1) pub_can_goon_times = 1;
        pub_money_buyed_total += row.price;
        const auto cents = static_cast<std::int64_t>(std::lround(static_cast<double>(row.price) * 100.0));
        const auto index = static_cast<std::int64_t>(i);
        PFJava::of_static_call_umeng_pay(cents, index, index);
    }

    if (!credited) {
        // Ad events are counted; nothing is credited, and the waiting shop keeps waiting for
        // its own answer.
        if (ad_event) {
            of_save_buy_log(text);
        } else {
            plat::log(kTag, "result text matches no product; nothing credited: \"" + log_text(text) + "\"");
        }
        return;
    }

    for (const Package& p : kPackages) {
        if (key != p.key) continue;
        of_add_life_free(p.hours);
        for (const char* name : kPackageGrantOrder) {
            CandyMagicOne& one = of_get_magic(name);
            one.il_count = sat_add(one.il_count, p.amount);
        }
        if (key == "buypackage0" && !PF::save_string(package0_record, "true")) {
            plat::log(kTag, std::string("record ") + package0_record + " not saved");
        }
        const std::string level = AnalyticsPayload::of_last_finish_level();
        for (const char* name : kPackageEventOrder) {
            AnalyticsPayload::economy(level)
                .change(AnalyticsChange::STORE_BOOSTERS)
                .add(AnalyticsKey::ITEM, of_get_magic_itemid(name))
                .add(AnalyticsKey::AMOUNT, p.amount)
                .add(AnalyticsKey::BALANCE, of_get_magic(name).il_count)
                .add(AnalyticsKey::OUT, 0)
                .send(AnalyticsEvent::BOOSTERS);
        }
    }
    for (const Discount& d : kDiscounts) {
        if (key != d.key) continue;
        CandyMagicOne& bombs = of_get_magic("beforebombbomb");
        bombs.il_count = sat_add(bombs.il_count, d.bombs);
        CandyMagicOne& lines = of_get_magic("beforelineline");
        lines.il_count = sat_add(lines.il_count, d.lines);
        of_add_life_free(d.hours);
    }

    // A failed save is logged by of_save; the credit stays in memory and the next save writes
    // it, so the shop still reports success rather than inviting a second purchase.
    of_save();
    of_save_buy_log(text);
    // A shop waiting for another product keeps waiting for its own answer.
    const bool other_pending =
        ii_buy_state == BuyState::PENDING && !str_buy_pending_id.empty() && str_buy_pending_id != text;
    if (!other_pending) {
        ii_buy_state = BuyState::SUCC;
        str_buy_pending_id.clear();
    }
}

void CandyMagic::of_buy_fail() {
    ii_buy_state = BuyState::FAIL;
    str_buy_pending_id.clear();
}

void CandyMagic::of_show_gdpr() { ii_gdpr_state = GdprState::SHOW; }

void CandyMagic::of_no_show_gdpr() { ii_gdpr_state = GdprState::NO_SHOW; }

bool CandyMagic::is_buy_log_name(const std::string& text) const {
    if (is_ad_event(text)) return true;
    for (const BuyPoint& row : buy_points) {
        if (row.product_id == text) return true;
    }
    return false;
}

void CandyMagic::of_save_buy_log(const std::string& text) {
    // The count's record is named by the text, so only names known to be ours are used.
    if (!is_buy_log_name(text)) {
        plat::log(kTag, "no purchase count kept under \"" + log_text(text) + "\"");
        return;
    }
    const plat::ReadResult stored = PF::read_record(text);
    if (stored.status == plat::ReadStatus::failed) {
        plat::log(kTag, "purchase count " + text + " unreadable; left as it is");
        return;
    }
    const std::int64_t count =
        stored.text.empty() ? 1 : sat_add(read_logged(kTag, text, "count", stored.text), 1);
    if (!PF::save_string(text, PF::tostring(count))) plat::log(kTag, "purchase count " + text + " not saved");
}

int CandyMagic::of_get_discount_index() const { return 10; }
