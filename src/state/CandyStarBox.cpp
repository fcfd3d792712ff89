/*
 * Keeps the count of opened star chests and derives from it the unspent stars and the kind of the
 * next chest, whose award text is then drawn from the configured lists. of_load_info has to run
 * first, as it fills both the count and the four award settings. The kind must be read before
 * of_opened_box moves the count on. Random picks use the shared rand() sequence, so asking twice
 * for an award can give two different texts.
 */
#include "state/CandyStarBox.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <vector>

#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Assets.h"
#include "platform/Log.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"
#include "state/SafeNumbers.h"

namespace {
constexpr const char* kTag = "starbox";
constexpr const char* kCountKey = "il_box_opened_count";

// Turns a block with one entry per line into the one-line form that pick_award splits again: the
// lines "a,1" and "b,2" become "a,1;b,2".
std::string join_lines(const std::string& lines) {
    std::string out;
    const std::vector<std::string> pieces = PF::spilt(lines, "\n");
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0) out += ";";
        out += pieces[i];
    }
    return out;
}

// The fixed entries and up to rand_count distinct picks of the random entries. A pick on an
// emptied list draws nothing, so at most one rand() per entry is taken.
std::string pick_award(const StarBoxAward& award) {
    std::string text = award.fixed_award;
    std::vector<std::string> list = PF::spilt(award.rand_award, ";");
    // The list size as upper bound keeps the modulo below from dividing by zero: with 5 picks
    // asked and 3 entries, three rounds run and the last still finds one entry.
    const std::int64_t repeats = std::min<std::int64_t>(award.rand_count, static_cast<std::int64_t>(list.size()));
    for (std::int64_t i = 0; i < repeats; ++i) {
        const std::size_t at = static_cast<std::size_t>(std::rand()) % list.size();
        text += ";" + list[at];
        // The erase works on a local split copy, so the configured list stays whole for the next
        // chest.
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(at));
    }
    return text;
}

bool is_coin(const std::string& name) { return name == "coin_normal" || name == "coin_little" || name == "coin_big"; }

// Silver and gold chests: each coin count v of 10 or more becomes v - v/10 + rand() % (2 * (v/10)),
// computed in 64 bits from v held to the 32-bit range. Entries without a count are dropped and
// every entry ends with ";".
std::string rescale_coins(const std::string& text) {
    std::string out;
    for (const std::string& piece : PF::spilt(text, ";")) {
        const std::vector<std::string> fields = PF::spilt(piece, ",");
        if (fields.size() < 2) continue;
        std::string count = fields[1];
        if (is_coin(fields[0])) {
            const std::int64_t v = PF::read_long_int(count);
            if (v >= 10) {
                const std::int64_t tenth = v / 10;
                // For v = 25 the tenth is 2, so the result runs from 23 to 26; the test for 10 or
                // more keeps the divisor at 2 or above.
                count = std::to_string(v - tenth + static_cast<std::int64_t>(std::rand()) % (2 * tenth));
            }
        }
        out += fields[0] + "," + count + ";";
    }
    return out;
}
}  // namespace

void CandyStarBox::of_load_info() {
    const CheckedRecord stored = read_checked_record(kTag, record, old_record, {kCountKey}, {kCountKey});
    // Any other status leaves the count as it is, 0 on a new object.
    if (stored.status == plat::ReadStatus::read) il_box_opened_count = PF::read_long(PF::key(stored.text, kCountKey));

    std::string config;
    plat::read_asset(config_asset, config);  // a missing file is logged and gives empty awards
    of_load_box_award_info(PF::key_format(config, "first_box"), first_box.fixed_award, first_box.rand_award,
                           first_box.rand_count);
    of_load_box_award_info(PF::key_format(config, "second_box"), second_box.fixed_award, second_box.rand_award,
                           second_box.rand_count);
    of_load_box_award_info(PF::key_format(config, "silver_box"), silver_box.fixed_award, silver_box.rand_award,
                           silver_box.rand_count);
    of_load_box_award_info(PF::key_format(config, "gold_box"), gold_box.fixed_award, gold_box.rand_award,
                           gold_box.rand_count);
}

void CandyStarBox::of_load_box_award_info(const std::string& section, std::string& fixed, std::string& rand,
                                          std::int32_t& count) {
    const std::string fixed_lines = join_lines(PF::key_format(section, "fixed_award"));
    // Appends to what is already there, with ";" only between two non-empty parts, so a second
    // load would double the entries, while the count below is replaced.
    fixed += fixed.empty() || fixed_lines.empty() ? fixed_lines : ";" + fixed_lines;
    const std::string rand_lines = join_lines(PF::key_format(section, "rand_award"));
    rand += rand.empty() || rand_lines.empty() ? rand_lines : ";" + rand_lines;
    count = static_cast<std::int32_t>(read_logged(kTag, config_asset, "rand_count", PF::key(section, "rand_count"), 0,
                                                  std::numeric_limits<std::int32_t>::max()));
}

void CandyStarBox::of_save_info() { PF::save_string(record, PF::create_key(kCountKey, il_box_opened_count)); }

int CandyStarBox::of_get_not_used_star() const {
    if (g == nullptr || g->stage == nullptr) return 0;
    std::int64_t stars = 0;
    for (const CandyStagePoint& point : g->stage->stages) stars = sat_add(stars, point.il_stars);
    // With 47 best stars, 20 per chest and 2 chests opened, 47 - 40 leaves 7. The result is
    // negative when the opened chests cost more than the stars now in the list.
    const std::int64_t left = sat_sub(stars, sat_mul(il_star_per_box, il_box_opened_count));
    return static_cast<int>(std::clamp<std::int64_t>(left, std::numeric_limits<std::int32_t>::min(),
                                                     std::numeric_limits<std::int32_t>::max()));
}

// Counts 2, 5 and 8 give gold, 3 and 4 give silver. Adding 3 before the second remainder brings a
// negative count into the range 0 to 2 as well.
StarBoxKind::Value CandyStarBox::of_get_cur_box_lv() const {
    const std::int64_t n = il_box_opened_count;
    if (n == 0) return StarBoxKind::FIRST;
    if (n == 1) return StarBoxKind::SECOND;
    // (n + 1) a multiple of 3, without overflowing at the top of the range.
    return (n % 3 + 3) % 3 == 2 ? StarBoxKind::GOLD : StarBoxKind::SILVER;
}

std::string CandyStarBox::of_get_box_award(int kind) const {
    switch (kind) {
        case StarBoxKind::FIRST: return pick_award(first_box);
        case StarBoxKind::SECOND: return pick_award(second_box);
        case StarBoxKind::SILVER: return rescale_coins(pick_award(silver_box));
        case StarBoxKind::GOLD: return rescale_coins(pick_award(gold_box));
        default: return "";
    }
}

void CandyStarBox::of_opened_box() {
    // Taken before the increment because the kind follows from the count: for the third chest the
    // count is 2 and gives gold, whereas 3 would give silver.
    ii_last_box_lv = of_get_cur_box_lv();
    il_box_opened_count = sat_add(il_box_opened_count, 1);
    of_save_info();
}
