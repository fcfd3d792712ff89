/*
 * Holds the level map: the stages, the groups they fall into and the player's progress. of_init
 * builds both lists from the level set's text and has to run before of_load_stage, which lays the
 * stored progress of the current set over the stages; of_save_stage writes the whole list back.
 * List positions count from 0 but level numbers and group ranges from 1, so position i is level i
 * + 1, and many methods convert between the two. The star sums of the groups are computed only in
 * of_refresh_group_info and are as old as its last call.
 */
#include "state/CandyStage.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "core/PF.h"
#include "core/RecordCheck.h"
#include "core/RecordNames.h"
#include "platform/Log.h"
#include "state/CandyManager.h"
#include "state/SafeNumbers.h"

namespace {

// A number as atoi/atol read it (leading blanks, a sign, the leading digits; 0 without any
// digit), or no value when it does not fit in [low, high].
std::optional<std::int64_t> read_number(const std::string& text, std::int64_t low, std::int64_t high) {
    // One position moves over blanks, sign and digits in turn, and whatever follows the digits is
    // ignored: " -12abc" gives -12 and "abc" gives 0.
    std::size_t at = 0;
    while (at < text.size() &&
           (text[at] == ' ' || text[at] == '\t' || text[at] == '\n' || text[at] == '\v' || text[at] == '\f' ||
            text[at] == '\r')) {
        ++at;
    }
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    // Accumulated as a negative number, which reaches the int64 minimum.
    std::int64_t value = 0;
    constexpr std::int64_t min = std::numeric_limits<std::int64_t>::min();
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        const int digit = text[at] - '0';
        // Tests before multiplying, because the overflow itself would be undefined. Division
        // rounds toward zero, which makes the limit exact: at -922337203685477580 a further digit
        // 8 reaches the minimum and is accepted, while a 9 is refused.
        if (value < (min + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // The minimum has no positive counterpart, so 9223372036854775808 is refused without a
        // minus sign and accepted with one.
        if (value == min) return std::nullopt;
        value = -value;
    }
    if (value < low || value > high) return std::nullopt;
    return value;
}

constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kInt64Min = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

const char* bool_text(bool value) { return value ? "true" : "false"; }

// The last line of every progress record this version writes. A reader that predates it skips
// it as a line of fewer than seven fields.
constexpr const char* kEndLine = "end";

// Stricter than read_number: no blanks, no plus sign, at least one digit and nothing after the
// digits. Length is not limited, so a number too large for its field still passes here.
bool is_decimal(const std::string& field) {
    const std::size_t digits = !field.empty() && field[0] == '-' ? 1 : 0;
    if (field.size() == digits) return false;
    for (std::size_t i = digits; i < field.size(); ++i) {
        if (field[i] < '0' || field[i] > '9') return false;
    }
    return true;
}

bool is_flag(const std::string& field) { return field == "true" || field == "false"; }

// Without a game the name is empty, and the record name is then the bare prefix.
std::string current_model() { return g != nullptr ? g->str_model : std::string(); }

}  // namespace

std::string CandyStage::record_name(const std::string& model) { return record_names::progress_prefix + model; }

std::string CandyStage::old_record_name(const std::string& model) { return record_names::progress_old_prefix + model; }

void CandyStage::of_init(const std::string& text, const std::string& source) {
    il_group_index = 0;
    // Until a group is selected, the range 0 to 1 covers just the first stage in
    // of_get_current_group_max_level_opened.
    il_group_first = 0;
    il_group_last = 1;
    // The outer commas let of_is_boss_stage find the first and last entry like the others: "10,20"
    // becomes ",10,20,".
    str_boss = "," + PF::key_format(text, "boss") + ",";

    const std::vector<std::string> stage_lines = PF::spilt(PF::key_format(text, "stage"), "\n");
    stages.clear();
    stages.reserve(stage_lines.size());
    std::int64_t count = 0;
    for (std::size_t i = 0; i < stage_lines.size(); ++i) {
        CandyStagePoint point;
        const std::vector<std::string> fields = PF::spilt(stage_lines[i], ",");
        if (fields.size() >= 2) {
            // Counts valid lines only, so it can differ from the position: a valid, a short and a
            // valid line get the numbers 1, 0 and 2. Progress records refer to stages by this
            // number.
            point.il_index = ++count;
            point.ib_opened = fields[0] == "true";
            point.str_name = fields[1];
        } else {
            // A placeholder keeps the level numbers of the map, but owns no progress line: its
            // number 0 is written out and skipped when read back.
            point.il_index = 0;
            // A single empty line is what an empty stage list looks like, so it is not reported,
            // but it still becomes a placeholder.
            if (!(stage_lines.size() == 1 && stage_lines[i].empty())) {
                plat::log("stage", source + ": stage line " + std::to_string(i + 1) + " has fewer than two fields");
            }
        }
        stages.push_back(std::move(point));
    }
    // The first level is open whatever the text says; otherwise a new player would have no level
    // to start from.
    if (!stages.empty()) stages.front().ib_opened = true;

    const std::vector<std::string> group_lines = PF::spilt(PF::key_format(text, "group"), "\n");
    groups.clear();
    for (std::size_t i = 0; i < group_lines.size(); ++i) {
        const std::vector<std::string> fields = PF::spilt(group_lines[i], ",");
        const std::string where = source + ": group line " + std::to_string(i + 1);
        // Unlike a short stage line, a short group line leaves no placeholder, so the groups after
        // it move up one number.
        if (fields.size() < 3) {
            if (!(group_lines.size() == 1 && group_lines[i].empty())) {
                plat::log("stage", where + " has fewer than three fields");
            }
            continue;
        }
        const auto first = read_number(fields[1], kInt64Min, kInt64Max);
        const auto last = read_number(fields[2], kInt64Min, kInt64Max);
        // With the full 64-bit range allowed, only an overflow gives no value; a field without
        // digits reads as 0 and is accepted.
        if (!first || !last) {
            plat::log("stage", where + " has a number beyond 64 bits");
            continue;
        }
        CandyStageGroup group;
        group.ib_opened = fields[0] == "true";
        group.il_first = *first;
        group.il_last = *last;
        groups.push_back(std::move(group));
    }
    // Needs both lists complete, because it sums the stages of each group and opens groups that
    // contain an open stage.
    of_refresh_group_info();
}

// Returns an empty text when no damage is found, otherwise a description of the first damaged
// line.
std::string CandyStage::progress_damage(const std::string& text) {
    std::vector<std::string> lines = PF::spilt(text, "\n");
    // An older record has no end line; one of this version lacks it only when cut short, and
    // then (but for a cut between two lines) one of its lines is cut too.
    if (lines.back() == kEndLine) lines.pop_back();
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::string> f = PF::spilt(lines[l], ",");
        const std::string where = "damaged: line " + std::to_string(l + 1);
        // Exactly seven is demanded here, while of_load_stage also reads lines with more.
        if (f.size() != 7) return where + " has " + std::to_string(f.size()) + " fields, not 7";
        // Positions count from 0: these five hold numbers, 1 and 5 hold flags, as in
        // "3,true,2,1500,0,false,4".
        for (const std::size_t at : {0, 2, 3, 4, 6}) {
            if (!is_decimal(f[at])) return where + " field " + std::to_string(at + 1) + " is not a number";
        }
        if (!is_flag(f[1]) || !is_flag(f[5])) return where + " has a flag that is neither true nor false";
    }
    return "";
}

void CandyStage::of_load_stage() {
    const std::string model = current_model();
    const std::string name = record_name(model);
    // Missing or unreadable: the stages keep the level set's state; an unreadable record is
    // logged and kept aside by the first save.
    const CheckedRecord stored = read_checked_record("stage", name, old_record_name(model), progress_damage);
    const std::string& text = stored.text;
    // The shortest stage line of_save_stage writes has 19 characters, so a text this short, such
    // as the end line alone, holds no progress. Returning here also skips the opening of stages at
    // the end.
    if (text.size() <= 9) return;

    // Lines name their stage by its number among the valid stage lines.
    std::vector<std::size_t> index_of(stages.size() + 1, stages.size());
    // Maps a stage number to its list position, with stages.size() meaning that no stage has it.
    // Stages numbered 1, 0 and 2 give 1 to position 0, 2 to position 2, and 3 to none.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const std::int64_t n = stages[i].il_index;
        if (n >= 1 && static_cast<std::uint64_t>(n) <= stages.size()) index_of[static_cast<std::size_t>(n)] = i;
    }

    const std::vector<std::string> lines = PF::spilt(text, "\n");
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const std::vector<std::string> f = PF::spilt(lines[l], ",");
        // Passes over the end line, which has a single field.
        if (f.size() < 7) continue;
        const auto n = read_number(f[0], kInt32Min, kInt32Max);
        // Drops the lines of placeholders, numbered 0, and numbers beyond the present map. The
        // check also keeps the index into index_of in bounds.
        if (!n || *n < 1 || static_cast<std::uint64_t>(*n) > stages.size()) continue;
        const std::size_t at = index_of[static_cast<std::size_t>(*n)];
        if (at >= stages.size()) continue;
        // Held to their ranges (logged): stars 0 to 3, score and plays never negative.
        const std::string line = name + " line " + std::to_string(l + 1);
        CandyStagePoint& point = stages[at];
        // The record can open a stage but not close one: "false" leaves a stage open that the
        // level set opens.
        if (f[1] == "true") point.ib_opened = true;
        point.il_stars = read_logged("stage", line, "stars", f[2], 0, 3);
        point.il_score = read_logged("stage", line, "score", f[3], 0);
        point.il_reserved = read_logged("stage", line, "field 5", f[4], kInt32Min, kInt32Max);
        if (f[5] == "true") point.ib_reserved = true;
        point.il_play_count = read_logged("stage", line, "plays", f[6], 0, kInt32Max);
    }

    // A score of at least 1 counts as passed and opens the next stage, whatever its own line says.
    // A level added to the map behind the last passed one is opened this way.
    for (std::size_t i = 1; i < stages.size(); ++i) {
        if (stages[i - 1].il_score >= 1) stages[i].ib_opened = true;
    }
}

void CandyStage::of_save_stage() {
    std::string text;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const CandyStagePoint& p = stages[i];
        // The line break goes between stages, not after them; the one before the end line is added
        // below.
        if (i > 0) text += "\n";
        text += PF::tostring(p.il_index) + "," + bool_text(p.ib_opened) + "," + PF::tostring(p.il_stars) + "," +
                PF::tostring(p.il_score) + "," + PF::tostring(p.il_reserved) + "," + bool_text(p.ib_reserved) + "," +
                PF::tostring(p.il_play_count);
    }
    text += stages.empty() ? kEndLine : std::string("\n") + kEndLine;
    // The name comes from the set current at the time of saving. It has to be the set these stages
    // belong to, or the progress lands in another set's record.
    const std::string name = record_name(current_model());
    if (!PF::save_string(name, text)) plat::log("stage", "progress not saved: " + name);
}

void CandyStage::of_refresh_group_info() {
    const auto size = static_cast<std::int64_t>(stages.size());
    // The sums restart from 0, so the call can be repeated. ib_opened is only ever switched on
    // here, never off.
    for (CandyStageGroup& group : groups) {
        group.il_star_sum = 0;
        group.il_star_max = 0;
        // Only the part of first - 1 .. last - 1 that lies inside the list.
        const std::int64_t from = group.il_first <= 0 ? 0 : group.il_first - 1;
        // For a group from 5 to 8 in a list of 6 stages, positions 4 and 5 remain and the maximum
        // is 6 stars. Testing for 0 or less before subtracting avoids an overflow at the smallest
        // 64-bit number.
        const std::int64_t to = group.il_last <= 0 ? -1 : std::min(group.il_last - 1, size - 1);
        for (std::int64_t i = from; i <= to; ++i) {
            const CandyStagePoint& point = stages[static_cast<std::size_t>(i)];
            group.il_star_sum += point.il_stars;
            group.il_star_max += 3;
            if (point.ib_opened) group.ib_opened = true;
        }
    }
}

// Called for its side effect of updating il_max_stage_index; the result is dropped.
void CandyStage::of_set_max_stage_index() { of_get_max_index(); }

std::int64_t CandyStage::of_get_max_index() {
    il_max_stage_index = 0;
    // Stops at the first closed stage: with positions 0 to 2 and 4 open the result is 2, where
    // of_get_opened_index_max gives 4.
    for (std::size_t i = 0; i < stages.size() && stages[i].ib_opened; ++i) {
        il_max_stage_index = static_cast<std::int64_t>(i);
    }
    return il_max_stage_index;
}

std::int64_t CandyStage::first_group_of(std::int64_t level) const {
    for (std::size_t i = 0; i < groups.size(); ++i) {
        // Both ends belong to the group. If ranges overlap, the first group wins.
        if (groups[i].il_first <= level && level <= groups[i].il_last) return static_cast<std::int64_t>(i);
    }
    return -1;
}

// Tells whether the stage at this position may be opened; it changes nothing. Position 0 is
// refused, as it has no stage before it.
bool CandyStage::of_can_open_next(std::int64_t index) const {
    if (index <= 0 || index >= static_cast<std::int64_t>(stages.size())) return false;
    if (stages[static_cast<std::size_t>(index)].ib_opened) return true;
    if (groups.empty()) return true;
    // Read as a level number, the position names the level before the one to open. With a group
    // from 1 to 10, position 10 is level 11, and level 10 ends the group, so its star requirement
    // applies; position 9 passes freely.
    const std::int64_t g_at = first_group_of(index);
    if (g_at < 0) return true;
    const CandyStageGroup& group = groups[static_cast<std::size_t>(g_at)];
    if (index != group.il_last) return true;
    // Counts the stars of the whole map, not just those of the group.
    return of_get_star_count_all() >= group.il_star_need;
}

// Takes a position from 0 and returns true only when the stage was closed until now. It does not
// ask of_can_open_next, so a caller who wants the star requirement kept has to do that first.
bool CandyStage::of_open_level(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= stages.size()) return false;
    CandyStagePoint& point = stages[static_cast<std::size_t>(index)];
    if (point.ib_opened) return false;
    point.ib_opened = true;
    of_save_stage();
    return true;
}

void CandyStage::of_refresh_group_selected_by_level(int level) {
    // Runs through all groups, so the last match wins if ranges overlap, unlike in first_group_of.
    // A level in no group leaves the earlier selection in place.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].il_first <= level && level <= groups[i].il_last) {
            il_group_index = static_cast<std::int64_t>(i);
            il_group_first = groups[i].il_first;
            il_group_last = groups[i].il_last;
        }
    }
}

int CandyStage::of_get_current_group_by_level(int level) const {
    const std::int64_t at = first_group_of(level);
    // A level outside all groups is reported as group 1, whereas the text form below is empty for
    // it.
    return at < 0 ? 1 : static_cast<int>(std::min<std::int64_t>(at + 1, kInt32Max));
}

std::string CandyStage::of_get_game_group_string_by_level(int level) const {
    const std::int64_t at = first_group_of(level);
    return at < 0 ? std::string() : PF::tostring(at + 1);
}

std::string CandyStage::of_get_game_level_string_by_level(int level) const {
    const std::int64_t at = first_group_of(level);
    // Without a group the level keeps its own number; in a group from 11 to 20, level 13 becomes
    // "3".
    if (at < 0) return PF::tostring(level);
    // level >= il_first, so the difference is exact in unsigned 64 bits even for a far first.
    const std::uint64_t within =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(level)) -
        static_cast<std::uint64_t>(groups[static_cast<std::size_t>(at)].il_first) + 1u;
    return PF::tostring(within);
}

std::string CandyStage::of_get_game_back_tex_by_level(int level) const {
    const std::int64_t at = first_group_of(level);
    // The picture number counts from 0: a level in the second group uses back_game1.jpg. A level
    // in no group shares back_game0.jpg with the first.
    return "background/back_game" + PF::tostring(at < 0 ? 0 : at) + ".jpg";
}

std::string CandyStage::of_get_game_back_tex() const {
    // Depends on the group last selected by of_refresh_group_selected_by_level, not on a level.
    // The check matters when there are no groups, as the index is then still 0.
    if (il_group_index >= 0 && static_cast<std::uint64_t>(il_group_index) < groups.size()) {
        return groups[static_cast<std::size_t>(il_group_index)].str_back_tex;
    }
    return "pic_background/background_game1.png";
}

std::string CandyStage::of_get_game_title_tex() const {
    if (il_group_index >= 0 && static_cast<std::uint64_t>(il_group_index) < groups.size()) {
        return groups[static_cast<std::size_t>(il_group_index)].str_title_tex;
    }
    return "title_group1.png";
}

int CandyStage::of_get_current_group_max_level_opened() const {
    int best = 1;
    const auto size = static_cast<std::int64_t>(stages.size());
    const std::int64_t from = il_group_first <= 0 ? 0 : il_group_first - 1;
    const std::int64_t to = il_group_last <= 0 ? -1 : std::min(il_group_last - 1, size - 1);
    for (std::int64_t i = from; i <= to; ++i) {
        // Closed stages in between do not end the search, so the highest open level of the
        // selected group wins. The result is a level number, and 1 when none is open.
        if (stages[static_cast<std::size_t>(i)].ib_opened) best = static_cast<int>(std::min(i + 1, kInt32Max));
    }
    return best;
}

std::int64_t CandyStage::of_get_star_count_all() const {
    std::int64_t sum = 0;
    for (const CandyStagePoint& point : stages) sum += point.il_stars;
    return sum;
}

std::int64_t CandyStage::of_get_opened_index_max() const {
    std::int64_t last = 0;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].ib_opened) last = static_cast<std::int64_t>(i);
    }
    return last;
}

std::int64_t CandyStage::of_get_passed_index_max() const {
    // Starting at -1 means nothing passed, which lets of_get_cureent_index add 1 and arrive at the
    // first stage.
    std::int64_t last = -1;
    for (std::size_t i = 0; i < stages.size(); ++i) {
        if (stages[i].ib_opened && stages[i].il_score >= 1) last = static_cast<std::int64_t>(i);
    }
    return last;
}

std::int64_t CandyStage::of_get_cureent_index() const {
    // The stage after the last passed one, held to the end of the list: with 3 stages all passed
    // it is 2. An empty list gives -1, so check the result before using it as an index.
    return std::min(of_get_passed_index_max() + 1, static_cast<std::int64_t>(stages.size()) - 1);
}

bool CandyStage::of_is_boss_stage(std::int64_t level) const {
    // The commas around the number keep level 1 from matching the entry 10.
    return str_boss.find("," + PF::tostring(level) + ",") != std::string::npos;
}
