/*
 * Holds one level's goals and the progress towards them, and turns changes of board cells into
 * counters, score, stars and goal pictures. of_init reads the goals from the level text and the
 * scoring kind from the configuration. of_cal compares a cell before and after a change, raises
 * the progress counters and returns a default score; of_cal_score_by_config may replace that
 * score, and the total moves only when an amount is given to of_add_score. of_entry_slots ties
 * each goal to its counter and picture, and the pass check, the goal list and the remaining
 * amounts all read that one table. The two picture functions repeat the conditions of of_cal and
 * of_cal_big without changing any state.
 */
#include "board/CandyTarget.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/PF.h"
#include "core/TaggedText.h"
#include "platform/Files.h"

namespace {
// Both ends are included. Several callers use this test to guard an array index, so the bounds
// they pass must match the size of the table that follows.
bool in(std::int64_t value, std::int64_t low, std::int64_t high) { return value >= low && value <= high; }

// Looks only at the state after the change. What was lost has to be read from the cell before it,
// as the emptied cell no longer tells.
bool removed(const CandyCell& after) { return after.symbol == SYMBOL_EMPTY; }

// Score sums saturate: a counter written by outside code cannot make them overflow.
std::int64_t add_sat(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    // The builtin reports overflow instead of running into undefined behaviour, and out is used
    // only when it reports none. A sum can overflow only when both operands have the same sign, so
    // the sign of b alone tells which limit was passed.
    if (!__builtin_add_overflow(a, b, &out)) return out;
    return b < 0 ? INT64_MIN : INT64_MAX;
}

std::int64_t mul_sat(std::int64_t a, std::int64_t b) {
    std::int64_t out = 0;
    // An overflowing product has two non-zero factors, so differing signs mean it went below the
    // minimum and equal signs that it went above the maximum.
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    return (a < 0) != (b < 0) ? INT64_MIN : INT64_MAX;
}

// Layers lost between two int fields, in 64 bits (negative when layers were gained).
std::int64_t lost(int before, int after) { return std::int64_t{before} - after; }

// Goal keys of the level text and the counters they set, in reading order.
struct GoalKey {
    const char* key;
    // A pointer to member rather than an address, so that one static table serves all CandyTarget
    // objects; of_init applies it to its own object with this->*.
    std::int64_t CandyTarget::*goal;
};

// Indexed directly by collect_type, whose valid values are 1 to 9; entry 0 only fills the gap.
// Callers check the range before they index.
constexpr const char* collect_pictures[10] = {
    "",
    "target_collect1.png",
    "target_collect2.png",
    "target_collect3.png",
    "target_collect4.png",
    "target_collect5.png",
    "target_collect6.png",
    "target_collect7.png",
    "target_collect8.png",
    "target_collect9.png",
};

// Indexed by bigstone_type from 1 to 8, with entry 0 as a filler in the same way.
constexpr const char* bigstone_pictures[9] = {
    "",
    "target_bigstone_type1.png",
    "target_bigstone_type2.png",
    "target_bigstone_type3.png",
    "target_bigstone_type4.png",
    "target_bigstone_type5.png",
    "target_bigstone_type6.png",
    "target_bigstone_type7.png",
    "target_bigstone_type8.png",
};

// Indexed by the symbol itself, starting at 0. Symbol 8 passes the piece checks elsewhere but has
// no picture here, which is why users of this table also test for 7 or less.
constexpr const char* colour_pictures[8] = {
    "target_f0.png", "target_f1.png", "target_f2.png", "target_f3.png",
    "target_f4.png", "target_f5.png", "target_f6.png", "target_f7.png",
};
}  // namespace

CandyTarget::CandyTarget(const std::string& level_text) { of_init(level_text); }

// Sets goals, star thresholds and the scoring kind, but leaves the progress counters, the score
// and the stars reached as they are. The jelly goal is only cleared, with no key read for it, so a
// jelly goal has to be set after this call or it is lost.
void CandyTarget::of_init(const std::string& level_text) {
    il_target_jelly = 0;

    static const GoalKey keys[] = {
        {"target_score", &CandyTarget::il_target_score},
        {"target_s0", &CandyTarget::il_target_s0},
        {"target_s1", &CandyTarget::il_target_s1},
        {"target_s2", &CandyTarget::il_target_s2},
        {"target_s3", &CandyTarget::il_target_s3},
        {"target_s4", &CandyTarget::il_target_s4},
        {"target_s5", &CandyTarget::il_target_s5},
        {"target_s6", &CandyTarget::il_target_s6},
        {"target_s7", &CandyTarget::il_target_s7},
        {"target_s12", &CandyTarget::il_target_s12},
        {"target_s13", &CandyTarget::il_target_s13},
        {"target_line", &CandyTarget::il_target_line},
        {"target_bomb", &CandyTarget::il_target_bomb},
        {"target_same", &CandyTarget::il_target_same},
        {"target_line_line", &CandyTarget::il_target_line_line},
        {"target_bomb_bomb", &CandyTarget::il_target_bomb_bomb},
        {"target_bomb_line", &CandyTarget::il_target_bomb_line},
        {"target_same_same", &CandyTarget::il_target_same_same},
        {"target_same_line", &CandyTarget::il_target_same_line},
        {"target_same_bomb", &CandyTarget::il_target_same_bomb},
        {"target_stone_0", &CandyTarget::il_target_stone_0},
        {"target_stone_color", &CandyTarget::il_target_stone_color},
        {"target_stone_1", &CandyTarget::il_target_stone_1},
        {"target_stone_10", &CandyTarget::il_target_stone_10},
        {"target_stone_20", &CandyTarget::il_target_stone_20},
        {"target_movestone", &CandyTarget::il_target_movestone},
        {"target_chocolate", &CandyTarget::il_target_chocolate},
        {"target_lock", &CandyTarget::il_target_lock},
        {"target_oil", &CandyTarget::il_target_oil},
        {"target_firefly", &CandyTarget::il_target_firefly},
        {"target_hard_move_stone", &CandyTarget::il_target_hard_move_stone},
        {"target_bottle", &CandyTarget::il_target_bottle},
        {"target_hardstone1", &CandyTarget::il_target_hardstone1},
    };
    const TaggedText level(level_text);
    for (const GoalKey& k : keys) this->*k.goal = PF::read_long(level.key(k.key));
    for (int i = 0; i < 3; ++i) {
        il_score_star[i] = PF::read_long(level.key("target_score_star" + std::to_string(i + 1)));
    }
    // The type number doubles as the array index, so element 0 is not written.
    for (int t = 1; t <= 8; ++t) {
        il_target_bigstone[t] = PF::read_long(level.key("target_bigstone_type" + std::to_string(t)));
    }

    // Only star 3 is read as given; stars 1 and 2 are fixed fractions of it. Any int64 times
    // 0.4 or 0.7 lies well inside the int64 range, so the truncating conversion is defined.
    const double star3 = static_cast<double>(il_score_star[2]);
    // With a star 3 threshold of 1001 the products are 400.4 and 700.7, which truncate to 400 and
    // 700. These replace whatever the loop above read for stars 1 and 2.
    il_score_star[0] = static_cast<std::int64_t>(0.4 * star3);
    il_score_star[1] = static_cast<std::int64_t>(0.7 * star3);

    // The configuration is read again at every level start; without it the default scoring.
    plat::Files& files = plat::Files::instance();
    // An empty path skips the read and leaves an empty configuration text, which goes through the
    // same key lookup as a real one.
    const std::string path = files.full_path("config/zindo_config");
    const std::string config = path.empty() ? std::string() : files.read_text(path);
    // Only the value 2 selects the second scoring; every other number falls back to 1, so
    // il_score_type is 1 or 2 after of_init.
    il_score_type = PF::read_long(PF::key(config, "game_score_type")) == 2 ? 2 : 1;
}

// Raises the progress counters for one changed cell and returns its default score without adding
// it to il_score. One call can advance several goals at once, for example when a piece is removed
// and the jelly under it goes too. Each call counts afresh, so passing the same change twice
// counts it twice. The picture list in of_get_target_play_imgs_symbol tests the same conditions,
// and the two must be changed together.
std::int64_t CandyTarget::of_cal(const CandyCell& before, const CandyCell& after) {
    // 1. Jelly.
    if (before.jelly >= 1 && after.jelly == 0) ++il_real_jelly;

    // 2. The piece, by its kind before the clear.
    if (removed(after)) {
        const int kind = before.symbol;
        if (in(kind, 0, 8)) {
            const int tool = before.tool;
            // Pieces with a tool from 1 to 7 do not count towards their colour. Symbol 8 enters
            // this branch as well but has no colour counter, hence the separate check before the
            // table is indexed.
            if (!in(tool, 1, 7)) {
                static std::int64_t CandyTarget::*const colours[8] = {
                    &CandyTarget::il_real_s0, &CandyTarget::il_real_s1, &CandyTarget::il_real_s2,
                    &CandyTarget::il_real_s3, &CandyTarget::il_real_s4, &CandyTarget::il_real_s5,
                    &CandyTarget::il_real_s6, &CandyTarget::il_real_s7,
                };
                if (kind <= 7) ++(this->*colours[kind]);
            }
            if (tool == TOOL_LINE_ROW || tool == TOOL_LINE_COL) ++il_real_line;
            if (tool == TOOL_BOMB) ++il_real_bomb;
            if (tool == TOOL_SAME) ++il_real_same;
        } else if (kind == SYMBOL_STONE) {
            // Only stone types that count once on removal are listed. Big stones and fireflies
            // reach the default here, because step 4 counts their lost hit points and levels
            // instead.
            switch (before.stone_type) {
                case STONE_PLAIN:
                    // The conditional picks the counter itself, not a copy, so the increment lands
                    // in the member: a stone_color of 0 or more goes to the coloured counter, a
                    // negative one to the plain counter.
                    ++(before.stone_color >= 0 ? il_real_stone_color : il_real_stone_0);
                    break;
                case STONE_OIL:
                    ++il_real_stone_1;
                    break;
                case STONE_PIE_10:
                    ++il_real_stone_10;
                    break;
                case STONE_BLOCK_20:
                    ++il_real_stone_20;
                    break;
                case STONE_HARD:
                    ++il_real_hardstone1;
                    break;
                default:
                    break;
            }
        } else if (kind == SYMBOL_CHOCOLATE) {
            ++il_real_chocolate;
        } else if (kind == SYMBOL_MOVE_STONE) {
            switch (before.move_stone_type) {
                case MOVE_STONE:
                    ++il_real_movestone;
                    break;
                case MOVE_HARD:
                    ++il_real_hard_move_stone;
                    break;
                case MOVE_BOTTLE:
                    ++il_real_bottle;
                    break;
                default:
                    break;
            }
        } else if (kind == SYMBOL_GOODS_12) {
            ++il_real_s12;
        } else if (kind == SYMBOL_GOODS_13) {
            ++il_real_s13;
        }
    }

    // 3. Lock and oil: a cell counts once, when its last layer goes.
    if (before.lock_level >= 1 && after.lock_level <= 0) ++il_real_lock;
    if (before.oil_level >= 1 && after.oil_level <= 0) ++il_real_oil;

    // 4. Hit points and charge of fixed obstacles, whether removed or not.
    if (before.symbol == SYMBOL_STONE) {
        // Only the cell whose anchor flag is 1 reports lost hit points; other cells of a big stone
        // change neither counter nor score. The type range guards the array index. Hit points
        // going from 5 to 3 add 2 to the goal of that type.
        if (before.stone_type == STONE_BIG && in(before.bigstone_type, 1, 8) && before.ib_bigstone_anchor == 1 &&
            after.bigstone_hp < before.bigstone_hp) {
            il_real_bigstone[static_cast<std::size_t>(before.bigstone_type)] +=
                std::int64_t{before.bigstone_hp} - after.bigstone_hp;
        }
        // Counts levels, not stones: a drop from 3 to 1 adds 2. A level that rises or stays adds
        // nothing, so the counter never goes down here.
        if (before.stone_type == STONE_FIREFLY && after.stone_level < before.stone_level) {
            il_real_firefly += std::int64_t{before.stone_level} - after.stone_level;
        }
    }

    // 5. Collect kind.
    if (in(before.collect_type, 1, 9) && after.collect_type <= 0) {
        ++il_real_collect[static_cast<std::size_t>(before.collect_type)];
    }

    // The default score, summed over what changed.
    std::int64_t score = 0;
    // Any loss of jelly scores a flat 1000, while the jelly goal above needs the last layer gone.
    // Going from 2 to 1 therefore scores without counting, and going from 1 to 0 does both.
    if (before.jelly >= 1 && after.jelly < before.jelly) score = add_sat(score, 1000);
    // The difference is signed, so a gained layer takes 100 off the score. It is computed in 64
    // bits, and even the widest int difference times 100 stays far inside that range, so this
    // product needs no saturation.
    score = add_sat(score, 100 * lost(before.lock_level, after.lock_level));
    score = add_sat(score, 100 * lost(before.oil_level, after.oil_level));
    // The tool bonus and the pass bonus are added together: a removed line piece with
    // il_clear_passes at 3 gives 500 + 60 = 560, and a piece without a listed tool gives just the
    // 60.
    if (in(before.symbol, 0, 8) && removed(after)) {
        switch (before.tool) {
            case TOOL_LINE_ROW:
            case TOOL_LINE_COL:
                score = add_sat(score, 500);
                break;
            case TOOL_BOMB:
            // Scores like a bomb, although only TOOL_BOMB itself advances the bomb goal above.
            case TOOL_TIMER_BOMB:
                score = add_sat(score, 1000);
                break;
            case TOOL_SAME:
                score = add_sat(score, 1500);
                break;
            default:
                break;
        }
        score = add_sat(score, mul_sat(20, il_clear_passes));
    }
    if (before.symbol == SYMBOL_STONE) {
        const std::int64_t layers = lost(before.stone_level, after.stone_level);
        score = add_sat(score, 100 * layers);
        // Fireflies get a second 100 per level on top of the general stone score, so a drop from 3
        // to 1 gives 200 + 200 = 400. The check for a positive loss keeps a gained level from
        // being charged twice.
        if (before.stone_type == STONE_FIREFLY && layers > 0) score = add_sat(score, 100 * layers);
        if (before.stone_type == STONE_BIG && in(before.bigstone_type, 1, 8) && before.ib_bigstone_anchor == 1 &&
            after.bigstone_hp < before.bigstone_hp) {
            score = add_sat(score, 100 * lost(before.bigstone_hp, after.bigstone_hp));
        }
    }
    if (before.symbol == SYMBOL_CHOCOLATE) {
        // Signed like the lock and oil terms: growing from level 1 to 2 contributes -200.
        score = add_sat(score, 200 * lost(before.chocolate_level, after.chocolate_level));
    }
    if (before.symbol == SYMBOL_MOVE_STONE) {
        score = add_sat(score, 100 * lost(before.move_stone_level, after.move_stone_level));
    }
    return score;
}

// Takes the score from of_cal in place and returns the same value. Under scoring kind 1 it stays
// untouched. Under kind 2 the incoming value is discarded altogether: a removed piece of symbol 0
// to 7 gets a new score and every other change gets 0, so jelly, locks and stones earn nothing
// there. The progress counters are not affected either way.
std::int64_t CandyTarget::of_cal_score_by_config(const CandyCell& before, const CandyCell& after,
                                                 std::int64_t& score) const {
    if (il_score_type != 2) return score;
    if (in(before.symbol, 0, 7) && removed(after)) {
        // The cascade bonus grows by 50 per cascade and reaches its cap of 400 at the eighth.
        // Three cascades give 150, so a plain piece scores 250 and one with a tool from 1 to 10
        // scores 450.
        const std::int64_t cascade = std::min<std::int64_t>(mul_sat(50, il_cascades), 400);
        score = add_sat(cascade, in(before.tool, 1, 10) ? 300 : 100);
    } else {
        score = 0;
    }
    return score;
}

// The one place here that changes il_score. The amount may be negative; the best score and the
// stars only ever rise.
void CandyTarget::of_add_score(std::int64_t n) {
    il_score = add_sat(il_score, n);
    if (il_score > il_score_best) il_score_best = il_score;
    // Stars once reached stay, also when a negative amount takes the score back below them.
    for (std::int64_t star = 1; star <= 3; ++star) {
        // All three thresholds are tested on each call, so one large amount can earn several
        // stars: with thresholds 400, 700 and 1001, going from 300 to 750 gives two at once. A
        // threshold of 0 is already met by a score of 0.
        if (il_score >= il_score_star[static_cast<std::size_t>(star - 1)]) il_stars = std::max(il_stars, star);
    }
}

// Counts a combined action, and for some of them the single goals as well: bomb with line also
// advances both the bomb and the line goal, and same with bomb also advances the bomb goal. The
// result is true for every action, including those that count nothing. of_get_target_play_imgs_big
// lists one picture per counter raised here, so both switches have to stay in step.
bool CandyTarget::of_cal_big(ClearAction action) {
    switch (action) {
        case ACTION_LINE_LINE:
            ++il_real_line_line;
            break;
        case ACTION_BOMB_BOMB:
            ++il_real_bomb_bomb;
            break;
        case ACTION_BOMB_LINE:
            ++il_real_bomb_line;
            ++il_real_bomb;
            ++il_real_line;
            break;
        case ACTION_SAME_LINE:
            ++il_real_same_line;
            break;
        case ACTION_SAME_BOMB:
            ++il_real_same_bomb;
            ++il_real_bomb;
            break;
        case ACTION_SAME_SAME:
            ++il_real_same_same;
            break;
        default:
            break;
    }
    return true;
}

// The order of the rows is the order of the goal list and of the remaining amounts. The slots
// point into this object, so progress made later shows through them, and they must not be used
// after the object is gone. The array size has to match the number of rows: with a row removed and
// the size kept, the last slot would have no counters, yet the loops below dereference every slot.
std::array<CandyTarget::Slot, 51> CandyTarget::of_entry_slots() const {
    return {{
        {&il_target_score, &il_score, "target_score.png"},
        {&il_target_jelly, &il_real_jelly, "target_jelly1.png"},
        {&il_target_s0, &il_real_s0, colour_pictures[0]},
        {&il_target_s1, &il_real_s1, colour_pictures[1]},
        {&il_target_s2, &il_real_s2, colour_pictures[2]},
        {&il_target_s3, &il_real_s3, colour_pictures[3]},
        {&il_target_s4, &il_real_s4, colour_pictures[4]},
        {&il_target_s5, &il_real_s5, colour_pictures[5]},
        {&il_target_s6, &il_real_s6, colour_pictures[6]},
        {&il_target_s7, &il_real_s7, colour_pictures[7]},
        {&il_target_s12, &il_real_s12, "target_f12.png"},
        {&il_target_s13, &il_real_s13, "target_f13.png"},
        {&il_target_line, &il_real_line, "target_line.png"},
        {&il_target_bomb, &il_real_bomb, "target_bomb.png"},
        {&il_target_same, &il_real_same, "target_same.png"},
        {&il_target_line_line, &il_real_line_line, "target_line_line.png"},
        {&il_target_bomb_bomb, &il_real_bomb_bomb, "target_bomb_bomb.png"},
        {&il_target_bomb_line, &il_real_bomb_line, "target_bomb_line.png"},
        {&il_target_same_same, &il_real_same_same, "target_same_same.png"},
        {&il_target_same_line, &il_real_same_line, "target_same_line.png"},
        {&il_target_same_bomb, &il_real_same_bomb, "target_same_bomb.png"},
        {&il_target_stone_0, &il_real_stone_0, "target_stone1.png"},
        {&il_target_stone_color, &il_real_stone_color, "target_stone_color_1.png"},
        {&il_target_stone_1, &il_real_stone_1, "target_stone_oil.png"},
        {&il_target_stone_10, &il_real_stone_10, "target_stone_10.png"},
        {&il_target_stone_20, &il_real_stone_20, "target_stone_20.png"},
        {&il_target_movestone, &il_real_movestone, "target_move_stone1.png"},
        {&il_target_chocolate, &il_real_chocolate, "target_chocolate1.png"},
        {&il_target_lock, &il_real_lock, "target_lock1.png"},
        {&il_target_oil, &il_real_oil, "target_oil1.png"},
        {&il_target_firefly, &il_real_firefly, "target_firefly.png"},
        {&il_target_hard_move_stone, &il_real_hard_move_stone, "target_hard_move_stone.png"},
        // The bottle's entry comes before the hard stone's.
        {&il_target_bottle, &il_real_bottle, "target_bottle.png"},
        {&il_target_hardstone1, &il_real_hardstone1, "target_hardstone1.png"},
        {&il_target_collect[1], &il_real_collect[1], collect_pictures[1]},
        {&il_target_collect[2], &il_real_collect[2], collect_pictures[2]},
        {&il_target_collect[3], &il_real_collect[3], collect_pictures[3]},
        {&il_target_collect[4], &il_real_collect[4], collect_pictures[4]},
        {&il_target_collect[5], &il_real_collect[5], collect_pictures[5]},
        {&il_target_collect[6], &il_real_collect[6], collect_pictures[6]},
        {&il_target_collect[7], &il_real_collect[7], collect_pictures[7]},
        {&il_target_collect[8], &il_real_collect[8], collect_pictures[8]},
        {&il_target_collect[9], &il_real_collect[9], collect_pictures[9]},
        {&il_target_bigstone[1], &il_real_bigstone[1], bigstone_pictures[1]},
        {&il_target_bigstone[2], &il_real_bigstone[2], bigstone_pictures[2]},
        {&il_target_bigstone[3], &il_real_bigstone[3], bigstone_pictures[3]},
        {&il_target_bigstone[4], &il_real_bigstone[4], bigstone_pictures[4]},
        {&il_target_bigstone[5], &il_real_bigstone[5], bigstone_pictures[5]},
        {&il_target_bigstone[6], &il_real_bigstone[6], bigstone_pictures[6]},
        {&il_target_bigstone[7], &il_real_bigstone[7], bigstone_pictures[7]},
        {&il_target_bigstone[8], &il_real_bigstone[8], bigstone_pictures[8]},
    }};
}

// A goal below 1 counts as not set, so a level without any goals passes at once. Every goal that
// is set must be met, the score goal included.
bool CandyTarget::is_passed() const {
    // This goal has no row in of_entry_slots and is therefore tested on its own; for the same
    // reason it does not appear in the goal list.
    if (il_target_s8 >= 1 && il_real_s8 < il_target_s8) return false;
    for (const Slot& s : of_entry_slots()) {
        if (*s.goal >= 1 && *s.progress < *s.goal) return false;
    }
    return true;
}

// Lists only the goals that are set, in table order. The entries point at the live counters of
// this object, so they must not outlive it.
std::vector<std::unique_ptr<CandyTargetSingle>> CandyTarget::of_get_target_list() const {
    std::vector<std::unique_ptr<CandyTargetSingle>> out;
    for (const Slot& s : of_entry_slots()) {
        if (*s.goal < 1) continue;
        auto entry = std::make_unique<CandyTargetSingle>();
        entry->str_image = s.picture;
        entry->target = s.goal;
        entry->progress = s.progress;
        // A snapshot, unlike the two pointers above: it keeps its value when progress moves on,
        // and a fresh list is needed to see the change.
        entry->ib_done = *s.progress >= *s.goal;
        out.push_back(std::move(entry));
    }
    return out;
}

// Gives one number per entry of of_get_target_list in the same order, so the two can be matched by
// index. Goals already met stay in the result as 0 to keep that match.
std::vector<std::int32_t> CandyTarget::of_cal_target_left_all() const {
    std::vector<std::int32_t> out;
    for (const auto& entry : of_get_target_list()) {
        const std::int64_t goal = *entry->target;
        const std::int64_t progress = *entry->progress;
        if (progress >= goal) {
            out.push_back(0);
            continue;
        }
        // goal > progress, so the difference is positive and below 2^64.
        const std::uint64_t left = static_cast<std::uint64_t>(goal) - static_cast<std::uint64_t>(progress);
        // The cap is applied before narrowing, so a remainder of 3000000000 becomes 2147483647
        // instead of turning negative.
        out.push_back(static_cast<std::int32_t>(std::min<std::uint64_t>(left, INT32_MAX)));
    }
    return out;
}

// One picture for each counter of_cal_big raises for the same action, the combined one first.
// Whether the level sets such a goal is not checked, and other actions give an empty list.
std::vector<std::string> CandyTarget::of_get_target_play_imgs_big(ClearAction action) const {
    switch (action) {
        case ACTION_LINE_LINE:
            return {"target_line_line.png"};
        case ACTION_BOMB_BOMB:
            return {"target_bomb_bomb.png"};
        case ACTION_BOMB_LINE:
            return {"target_bomb_line.png", "target_bomb.png", "target_line.png"};
        case ACTION_SAME_LINE:
            return {"target_same_line.png"};
        case ACTION_SAME_BOMB:
            return {"target_same_bomb.png", "target_bomb.png"};
        case ACTION_SAME_SAME:
            return {"target_same_same.png"};
        default:
            return {};
    }
}

// Names a picture for each step of progress of_cal counts for the same change, whether or not the
// level has that goal. It only reads the two cells, so it can be called before or after of_cal
// with the same result.
std::vector<std::string> CandyTarget::of_get_target_play_imgs_symbol(const CandyCell& before,
                                                                     const CandyCell& after) const {
    std::vector<std::string> out;
    const bool gone = removed(after);
    const int kind = before.symbol;

    if (before.jelly >= 1 && after.jelly == 0) out.emplace_back("target_jelly1.png");
    if (gone && in(kind, 0, 8)) {
        const int tool = before.tool;
        if (kind <= 7 && !in(tool, 1, 7)) out.emplace_back(colour_pictures[kind]);
        if (tool == TOOL_LINE_ROW || tool == TOOL_LINE_COL) out.emplace_back("target_line.png");
        if (tool == TOOL_BOMB) out.emplace_back("target_bomb.png");
        if (tool == TOOL_SAME) out.emplace_back("target_same.png");
    }
    if (gone && kind == SYMBOL_GOODS_12) out.emplace_back("target_f12.png");
    if (gone && kind == SYMBOL_GOODS_13) out.emplace_back("target_f13.png");
    if (gone && kind == SYMBOL_STONE) {
        switch (before.stone_type) {
            case STONE_PLAIN:
                out.emplace_back(before.stone_color >= 0 ? "target_stone_color_1.png" : "target_stone1.png");
                break;
            case STONE_OIL:
                out.emplace_back("target_stone_oil.png");
                break;
            case STONE_PIE_10:
                out.emplace_back("target_stone_10.png");
                break;
            case STONE_BLOCK_20:
                out.emplace_back("target_stone_20.png");
                break;
            case STONE_HARD:
                out.emplace_back("target_hardstone1.png");
                break;
            default:
                break;
        }
    }
    if (gone && kind == SYMBOL_CHOCOLATE) out.emplace_back("target_chocolate1.png");
    if (gone && kind == SYMBOL_MOVE_STONE) {
        switch (before.move_stone_type) {
            case MOVE_STONE:
                out.emplace_back("target_move_stone1.png");
                break;
            case MOVE_HARD:
                out.emplace_back("target_hard_move_stone.png");
                break;
            case MOVE_BOTTLE:
                out.emplace_back("target_bottle.png");
                break;
            default:
                break;
        }
    }
    if (before.lock_level >= 1 && after.lock_level <= 0) out.emplace_back("target_lock1.png");
    if (before.oil_level >= 1 && after.oil_level <= 0) out.emplace_back("target_oil1.png");
    if (kind == SYMBOL_STONE) {
        // A stone's charge and hit points are held to a few hundred, so these lists stay short.
        if (before.stone_type == STONE_FIREFLY) {
            // Adds the picture once per level lost, matching the amount of_cal adds; a level that
            // did not fall leaves the loop empty.
            for (int i = after.stone_level; i < before.stone_level; ++i) out.emplace_back("target_firefly.png");
        }
        if (before.stone_type == STONE_BIG && in(before.bigstone_type, 1, 8) && before.ib_bigstone_anchor == 1) {
            const std::string picture = bigstone_pictures[before.bigstone_type];
            // Each lost hit point gets its own entry, with the hit points left after it behind a
            // semicolon. Going from 5 to 3 yields the endings ;3 and ;4, lowest first.
            for (int i = after.bigstone_hp; i < before.bigstone_hp; ++i) out.push_back(picture + ";" + std::to_string(i));
        }
    }
    if (in(before.collect_type, 1, 9) && after.collect_type <= 0) {
        out.emplace_back(collect_pictures[before.collect_type]);
    }
    return out;
}

// Writes goals and star thresholds as key lines between two [target] marks, without any progress.
// Zero goals are written too.
std::string CandyTarget::of_create_string() const {
    const std::pair<const char*, std::int64_t> pairs[] = {
        {"target_score", il_target_score},
        {"target_s0", il_target_s0},
        {"target_s1", il_target_s1},
        {"target_s2", il_target_s2},
        {"target_s3", il_target_s3},
        {"target_s4", il_target_s4},
        {"target_s5", il_target_s5},
        {"target_s6", il_target_s6},
        {"target_s7", il_target_s7},
        {"target_s8", il_target_s8},
        {"target_s12", il_target_s12},
        {"target_s13", il_target_s13},
        {"target_line", il_target_line},
        {"target_bomb", il_target_bomb},
        {"target_same", il_target_same},
        {"target_line_line", il_target_line_line},
        {"target_bomb_bomb", il_target_bomb_bomb},
        {"target_bomb_line", il_target_bomb_line},
        {"target_same_same", il_target_same_same},
        {"target_same_line", il_target_same_line},
        {"target_same_bomb", il_target_same_bomb},
        {"target_score_star1", il_score_star[0]},
        {"target_score_star2", il_score_star[1]},
        {"target_score_star3", il_score_star[2]},
        {"target_stone_0", il_target_stone_0},
        {"target_stone_1", il_target_stone_1},
        {"target_stone_10", il_target_stone_10},
        {"target_stone_20", il_target_stone_20},
        {"target_movestone", il_target_movestone},
        {"target_chocolate", il_target_chocolate},
        {"target_lock", il_target_lock},
        {"target_oil", il_target_oil},
    };
    std::string out = "\r\n[target]\r\n";
    for (const auto& [key, value] : pairs) out += PF::create_key(key, value);
    out += "\r\n[target]\r\n";
    return out;
}
