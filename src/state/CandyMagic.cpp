// The economy's record, award texts and boosters.
#include "state/CandyMagic.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "core/PF.h"
#include "core/PFJava.h"
#include "platform/Log.h"
#include "state/AnalyticsPayload.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "economy";

// The integer keys of the record in their order, with the field each one fills.
struct IntKey {
    // Reading and saving both walk these tables, so a key's name and its field are paired in one
    // place and a new integer field needs only a row here.
    const char* key;
    std::int64_t CandyMagic::*field;
};
constexpr IntKey kHeadKeys[] = {
    {"pub_money1", &CandyMagic::pub_money1},
    {"pub_money2", &CandyMagic::pub_money2},
    {"pub_life", &CandyMagic::pub_life},
    {"last_life_second", &CandyMagic::last_life_second},
    {"last_tiger_second", &CandyMagic::last_tiger_second},
    {"last_discount_second", &CandyMagic::last_discount_second},
    {"life_free_second", &CandyMagic::life_free_second},
};
// Kept apart from the head keys because the float total is written between the two groups.
constexpr IntKey kTailKeys[] = {
    {"pub_can_goon_times", &CandyMagic::pub_can_goon_times},
    {"pub_statis_count_open_coin", &CandyMagic::pub_statis_count_open_coin},
    {"pub_static_count_open_buy", &CandyMagic::pub_static_count_open_buy},
    {"pub_buy_result_seq", &CandyMagic::pub_buy_result_seq},
};
// Written by later versions only: its absence is no sign of damage.
constexpr const char* kNewerKey = "pub_buy_result_seq";

// The six boosters that awards and packages grant.
constexpr const char* kGrantable[] = {"hammer", "bomb", "same", "beforelineline", "beforebombbomb", "beforesame"};

// A key counts as present only when its bracketed tag occurs twice, around the value:
// "[pub_life]5[pub_life]" passes, a text cut off after the 5 does not. An empty value between two
// tags is still present. The brackets keep a key from matching inside a longer one.
bool has_key(const std::string& text, const std::string& key) {
    const std::string tag = "[" + key + "]";
    const std::size_t open = text.find(tag);
    return open != std::string::npos && text.find(tag, open + tag.size()) != std::string::npos;
}

// atof's reading of the value, held to the float range.
float read_total(const std::string& value) {
    // strtod gives 0 for text without a number, but it also accepts "nan" and "inf", hence the
    // checks that follow.
    const double read = std::strtod(value.c_str(), nullptr);
    if (std::isnan(read)) {
        plat::log(kTag, "pub_money_buyed_total = " + log_text(value) + " is not a number, read as 0");
        return 0;
    }
    // Checked while still a double, because converting a value beyond the float range is
    // undefined. Infinity ends up here too and becomes the largest float of its sign.
    if (read > FLT_MAX || read < -FLT_MAX) {
        plat::log(kTag, "pub_money_buyed_total = " + log_text(value) + " is out of range, clamped");
        return read > 0 ? FLT_MAX : -FLT_MAX;
    }
    return static_cast<float>(read);
}
}  // namespace

CandyMagic::CandyMagic() {
    struct Booster {
        const char* name;
        std::int64_t price;
        std::int64_t price_select;
    };
    constexpr Booster kBoosters[] = {
        {"hammer", 1200, 8000},          {"exchange", 65, 15000},
        {"reset", 80, 15000},            {"bomb", 1500, 15000},
        {"same", 1500, 15000},           {"beforelineline", 1000, 10000},
        {"beforesame", 1000, 10000},     {"beforebombbomb", 1200, 12000},
    };
    // The map sorts by name, so the order of the rows above has no effect. Each booster's two
    // picture arguments get the same file, "magic_hammer.png" for the first row.
    for (const Booster& b : kBoosters) {
        const std::string png = std::string("magic_") + b.name + ".png";
        map_magic.emplace(b.name, CandyMagicOne(b.name, png, png, "magic_lock.png", b.price, b.price_select, 999));
    }

    const std::string prefix = "731904.com.grendoly.solvarinth.free.";
    struct Product {
        const char* key;
        const char* pack;
        float price;
        std::int64_t coins;
    };
    const Product kProducts[] = {
        {"buy0099", "1000coins.99", 0.99f, 1000},         {"buy0499", "5500coins.499", 4.99f, 5500},
        {"buy0999", "12000coins.999", 9.99f, 12000},      {"buy1999", "25000coins.1999", 19.99f, 25000},
        {"buy4999", "70000coins.4999", 49.99f, 70000},    {"buy9999", "150000coins.9999", 99.99f, 150000},
        {"buypackage0", "coinspack1.199", 1.99f, 2000},   {"buypackage1", "coinspack2.399", 3.99f, 2000},
        {"buypackage2", "coinspack3.799", 7.99f, 3000},   {"buypackage3", "coinspack4.1499", 14.99f, 5000},
        {"buypackage4", "coinspack5.2499", 24.99f, 8000}, {"buydiscount1", "salespack1.499", 4.99f, 10000},
        // The id ends in 1699 while the price is 19.99; the price is what is added up and reported.
        {"buydiscount2", "salespack2.1699", 19.99f, 50000}, {"buydiscount3", "salespack3.4999", 49.99f, 160000},
    };
    // The row order becomes the product index used by the shops, so a row inserted in the middle
    // would shift the products after it. Lives and the continue grant start at 0 for every
    // product.
    for (const Product& p : kProducts) buy_points.push_back(BuyPoint{p.key, prefix + p.pack, p.price, p.coins, 0, 0});
}

// ---- Record.

void CandyMagic::of_load() {
    // Cleared first, so that a later successful load removes the mark of an earlier failure.
    ib_load_failed = false;
    plat::ReadResult stored = PF::read_record(str_save_key);
    std::string source = str_save_key;
    // The old record is tried only when the new one was read and is empty. After a failed read the
    // new record may well hold data, and falling back would bring old values over it.
    if (stored.status != plat::ReadStatus::failed && stored.text.empty()) {
        stored = PF::read_record(str_save_key_old);
        source = str_save_key_old;
    }
    if (stored.status == plat::ReadStatus::failed) {
        // Taking the first-launch branch here would overwrite purchases with the defaults.
        ib_load_failed = true;
        plat::log(kTag, "record " + source + " unreadable; defaults kept in memory, nothing written");
        return;
    }
    // Values taken from the old record are not copied at once; the next of_save writes them under
    // the new key.
    if (stored.text.size() > 19) {
        read_fields(stored.text);
        return;
    }
    const std::int64_t now = PFJava::of_get_time_seconds();
    last_tiger_second = now;
    // Puts the discount clock one second further back than the window is long: 3601 s before now
    // against a window of 3600 s, so a first launch does not begin inside a window.
    last_discount_second = sat_sub(now, discount_window + 1);
    of_save();
}

// Missing keys do not stop the read; their names are gathered and logged as one line at the end.
void CandyMagic::read_fields(const std::string& text) {
    std::string missing;
    const auto read_int = [&](const IntKey& k) {
        // The cast to a string makes this compare the characters; two bare char pointers would
        // compare addresses.
        if (!has_key(text, k.key) && std::string(k.key) != kNewerKey) missing += std::string(" ") + k.key;
        this->*k.field = read_logged(kTag, str_save_key, k.key, PF::key(text, k.key));
    };
    for (const IntKey& k : kHeadKeys) read_int(k);
    if (!has_key(text, "pub_money_buyed_total")) missing += " pub_money_buyed_total";
    pub_money_buyed_total = read_total(PF::key(text, "pub_money_buyed_total"));
    for (const IntKey& k : kTailKeys) read_int(k);
    for (auto& [key, one] : map_magic) {
        if (one.name.empty()) continue;
        if (!has_key(text, one.name)) missing += " " + one.name;
        one.of_load(text);
    }
    if (!missing.empty()) plat::log(kTag, "record lacks" + missing + "; read as 0");
}

// Goes through the same tables as read_fields and the boosters in map order, so equal values give
// the same text.
std::string CandyMagic::of_save_text() const {
    std::string text;
    for (const IntKey& k : kHeadKeys) text += PF::create_key(k.key, this->*k.field);
    text += PF::create_key("pub_money_buyed_total", pub_money_buyed_total);
    for (const IntKey& k : kTailKeys) text += PF::create_key(k.key, this->*k.field);
    // A record made for an unknown name has no name of its own; nothing could read it back.
    for (const auto& [key, one] : map_magic) {
        if (!one.name.empty()) text += one.of_get_save_string();
    }
    return text;
}

bool CandyMagic::of_save() {
    // The record is written whole, so after a failed write the next successful save also stores
    // the changes that were missed.
    if (PF::save_string(str_save_key, of_save_text())) return true;
    plat::log(kTag, "record " + str_save_key + " not saved; the values stay in memory");
    return false;
}

// ---- Awards.

void CandyMagic::of_award_by_string(const std::string& text) {
    // Entries stand alone: one of the wrong shape is passed over and the rest are still granted.
    // With 3 lives and a maximum of 5, "hammer,2;life_one,4" adds two hammers and ends at 5 lives,
    // as min(3 + 4, 5) is 5.
    for (const std::string& entry : PF::spilt(text, ";")) {
        if (entry.empty()) continue;
        const std::vector<std::string> pieces = PF::spilt(entry, ",");
        if (pieces.size() != 2) continue;
        const std::string& name = pieces[0];
        const CheckedNumber read = read_checked(pieces[1]);
        if (!read.in_range) {
            plat::log(kTag, "award entry " + log_text(entry) + " has a count beyond 64 bits; skipped");
            continue;
        }
        // A negative count grants nothing, so an award cannot take coins, lives or boosters away.
        const std::int64_t count = read.value < 0 ? 0 : read.value;
        if (name == "coin_big" || name == "coin_little" || name == "coin_normal") {
            pub_money1 = sat_add(pub_money1, count);
        } else if (name == "life_unlimited") {
            // The count is in hours here. of_add_life_free leaves the saving to its caller, which
            // the single save after the loop covers.
            of_add_life_free(count);
        } else if (name == "life_one") {
            // Lives above the maximum (a sign-in grant) are kept, never cut.
            pub_life = std::max(pub_life, std::min(sat_add(pub_life, count), pub_life_max));
        } else {
            // Only listed names reach of_get_magic, which would otherwise create a map entry for
            // any unknown name. "exchange" and "reset" are not listed and grant nothing.
            for (const char* booster : kGrantable) {
                if (name == booster) {
                    CandyMagicOne& one = of_get_magic(name);
                    one.il_count = sat_add(one.il_count, count);
                }
            }
        }
    }
    of_save();
}

// ---- Boosters.

CandyMagicOne& CandyMagic::of_get_magic(const std::string& name) { return map_magic.try_emplace(name).first->second; }

int CandyMagic::of_get_magic_itemid(const std::string& name) {
    if (name == "beforelineline") return MagicItemId::BEFORELINELINE;
    if (name == "beforebombbomb") return MagicItemId::BEFOREBOMBBOMB;
    if (name == "beforesame") return MagicItemId::BEFORESAME;
    if (name == "hammer") return MagicItemId::HAMMER;
    if (name == "bomb") return MagicItemId::BOMB;
    if (name == "same") return MagicItemId::SAME;
    // Names without an id, such as "exchange" and "reset", give 0, and their use events carry that
    // 0 as the item.
    return 0;
}

void CandyMagic::of_set_level_config(const std::string& level_text) {
    std::string select = PF::key_format(level_text, "magic_select");
    if (select.empty()) select = "beforelineline,beforesame,beforebombbomb";
    std::string gaming = PF::key_format(level_text, "magic_gaming");
    if (gaming.empty()) gaming = "hammer,exchange,reset,bomb,same";
    for (auto& [key, one] : map_magic) {
        // The map outlives a level, so the free uses, the use count and the selection marks must
        // be cleared here or they would carry over. The owned count, il_count, is left alone.
        one.il_count_gaming = 0;
        one.il_used = 0;
        one.ib_checked = false;
        one.node.reset();
        one.ib_selected = false;
        // A plain search in the list text: "same" is found inside "beforesame".
        one.ib_select_enabled = select.find(one.name) != std::string::npos;
        one.ib_gaming_enabled = gaming.find(one.name) != std::string::npos;
    }
}

int CandyMagic::of_use_magic(const std::string& name) {
    // Looks the name up with find rather than of_get_magic, so an unknown name is refused without
    // adding an entry.
    const auto found = map_magic.find(name);
    if (found == map_magic.end()) return 0;
    CandyMagicOne& one = found->second;
    // The limit comes before both stocks, since free and owned uses count towards it alike.
    if (one.il_used >= one.il_max_use) {
        PFJava::of_toast("You can only use " + PF::tostring(one.il_max_use) + " times per game .");
        return 0;
    }
    // A free use leaves the owned count as it is and sends no BOOSTERS event, but it still raises
    // il_used and reaches the use call at the end.
    if (one.il_count_gaming >= 1) {
        --one.il_count_gaming;
    } else {
        if (one.il_count < 1) return 0;
        const std::string level = g != nullptr ? PF::tostring(g->il_level) : "0";
        // Sent before the owned count drops, so the balance is worked out ahead: with 3 owned the
        // event reports an amount of 1 and a balance of 2. The level is the one being played, not
        // the last finished one.
        AnalyticsPayload::economy(level)
            .change(AnalyticsChange::BOOSTER_USED)
            .add(AnalyticsKey::ITEM, of_get_magic_itemid(name))
            .add(AnalyticsKey::AMOUNT, 1)
            .add(AnalyticsKey::BALANCE, one.il_count - 1)
            .add(AnalyticsKey::OUT, 1)
            .send(AnalyticsEvent::BOOSTERS);
        --one.il_count;
    }
    ++one.il_used;
    of_save();
    PFJava::of_static_call_umeng_use(name, 1, one.il_price);
    return 1;
}

bool CandyMagic::is_have_doing_tool_wait_touch() const {
    for (const auto& [key, one] : map_magic) {
        // Looks at ib_selected alone; a booster with only ib_checked set does not count.
        if (one.ib_selected) return true;
    }
    return false;
}

// ---- Analytics helpers.

std::string CandyMagic::of_payload_head(const std::string& level) { return AnalyticsPayload::economy(level).text(); }

std::string CandyMagic::of_last_finish_level() { return AnalyticsPayload::of_last_finish_level(); }
