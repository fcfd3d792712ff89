/*
 * Turns the state of the running game, read through the global g, into track lines and hands them
 * to the Java side. of_start_level copies the level's number, set and version into the tracker and
 * clears the per-level fields; later events read those copies, so it has to run before the other
 * events of a level. Boosters then collect in str_magic_all until the next start. Events are built
 * from the common lines of of_get_pub_string followed by their own.
 */
#include "state/CandyQuiroTrack.h"

#include "board/CandyTarget.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "core/RecordCheck.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

namespace {
constexpr const char* kTag = "tracker";
constexpr const char* kMaxKey = "il_max_level";
constexpr const char* kLastKey = "il_last_level";
constexpr const char* kModelKey = "is_last_model";
constexpr const char* kVersionKey = "is_last_level_version";

// The rush event's activity text: "treasure_" + the uncapped rocket level + "," while it runs.
std::string rush_activity() {
    // The level is not capped here: rocket level 12 gives "treasure_12,", although the rocket
    // picture stops at 10.
    if (g == nullptr || g->rush_lv == nullptr || !g->rush_lv->of_is_doing()) return "";
    return "treasure_" + std::to_string(g->rush_lv->level_succ_continue_count) + ",";
}

std::int64_t moves_used() { return g != nullptr ? g->il_moves_used : 0; }

std::int64_t owned(const CandyMagic& magic, const std::string& name) {
    // Looked up with find because the map is const and a name without an entry has to count as 0.
    const auto found = magic.map_magic.find(name);
    return found == magic.map_magic.end() ? 0 : found->second.il_count;
}
}  // namespace

void CandyQuiroTrack::of_load_track_info() {
    const CheckedRecord stored = read_checked_record(kTag, record, old_record, {kMaxKey, kLastKey, kModelKey, kVersionKey},
                                                     {kMaxKey, kLastKey});
    // Only a failed read stops here. With any other status all four fields are overwritten from
    // the text.
    if (stored.status == plat::ReadStatus::failed) return;  // keep what the tracker holds
    il_max_level = PF::read_long(PF::key(stored.text, kMaxKey));
    il_last_level = PF::read_long(PF::key(stored.text, kLastKey));
    is_last_model = PF::key_format(stored.text, kModelKey);
    is_last_level_version = PF::key_format(stored.text, kVersionKey);
}

void CandyQuiroTrack::of_save_track_info() {
    // The keys written here have to match the list of_load_track_info asks for; a new key belongs
    // in both places.
    PF::save_string(record, PF::create_key(kMaxKey, il_max_level) + PF::create_key(kLastKey, il_last_level) +
                                PF::create_key(kModelKey, is_last_model) +
                                PF::create_key(kVersionKey, is_last_level_version));
}

void CandyQuiroTrack::of_start_level() {
    if (g != nullptr) {
        // The maximum only rises, and only in set "001": replaying level 12 after level 40 leaves
        // il_max_level at 40 while il_last_level becomes 12.
        if (g->str_model == "001" && g->il_level > il_max_level) il_max_level = g->il_level;
        il_last_level = g->il_level;
        is_last_model = g->str_model;
        is_last_level_version = g->str_level_version;
    }
    // Has to follow the copying above, since the context text is built from the copied fields and
    // not from g. Without g the previous level's values go out again.
    PFJava::of_satcic_quiro_set_level(of_get_level_context());
    of_save_track_info();
    il_time_used = 0;
    str_magic_all.clear();
    str_magic_use = "false";
    // Fixed here for the level: a rocket level that changes later shows in the events only after
    // of_reset_activity_info or the next start.
    str_activity = rush_activity();
}

void CandyQuiroTrack::of_reset_activity_info() { str_activity = rush_activity(); }

void CandyQuiroTrack::of_add_magic_used(const std::string& name) {
    str_magic_all += name + ",";
    str_magic_use = "true";
    // The commas on both sides make this a whole-name match: ",bomb," is found as its own entry
    // and not inside "beforebombbomb".
    if (std::string(listed_names).find("," + name + ",") != std::string::npos) of_track_magic_use(name);
}

std::string CandyQuiroTrack::of_get_level_context() const {
    return std::to_string(il_last_level) + "," + is_last_model + "," + is_last_level_version + ",";
}

std::string CandyQuiroTrack::of_get_magic_left() const {
    if (g == nullptr || g->magic == nullptr) return "life,0;";
    const CandyMagic& magic = *g->magic;
    std::string text = "life," + std::to_string(magic.pub_life) + ";";
    // The order is fixed and items not owned are still listed. With 5 lives and 2 hammers the text
    // is "life,5;same,0;bomb,0;hammer,2;beforelineline,0;beforebombbomb,0;beforesame,0;".
    for (const char* name : {"same", "bomb", "hammer", "beforelineline", "beforebombbomb", "beforesame"}) {
        text += std::string(name) + "," + std::to_string(owned(magic, name)) + ";";
    }
    return text;
}

std::string CandyQuiroTrack::of_get_pub_string(const std::string& event) const {
    const std::int64_t coins = g != nullptr && g->magic != nullptr ? g->magic->pub_money1 : 0;
    // Level, set and version are the copies made at the level start, whereas coins, lives and item
    // counts are read at the moment of the event.
    return PF::create_track_line("u_event", event) + PF::create_track_line("u_level", il_last_level) +
           PF::create_track_line("u_model", is_last_model) +
           PF::create_track_line("u_resource_ver", is_last_level_version) +
           PF::create_track_line("u_activity", str_activity) + PF::create_track_line("u_coin_left", coins) +
           PF::create_track_line("u_page", str_page) + PF::create_track_line("u_props_status", of_get_magic_left());
}

std::string CandyQuiroTrack::end_lines() const {
    return PF::create_track_line("u_move_used", moves_used()) + PF::create_track_line("u_time_used", il_time_used) +
           PF::create_track_line("u_magic_use", str_magic_use) + PF::create_track_line("u_magic_all", str_magic_all);
}

void CandyQuiroTrack::of_track_magic_use(const std::string& name) {
    // One event goes out per use, so the used count is the constant 1.
    PFJava::of_satcic_quiro_track(of_get_pub_string("level_use_magic") + PF::create_track_line("u_move_used", moves_used()) +
                                  PF::create_track_line("u_time_used", il_time_used) +
                                  PF::create_track_line("u_props_name", name) + PF::create_track_line("u_props_used", 1));
}

void CandyQuiroTrack::of_track_coin_use(const std::string& name, std::int64_t quantity, std::int64_t coins) {
    // The coins left in the common lines are read during this call, so whether they include the
    // spending depends on calling before or after the coins are taken.
    PFJava::of_satcic_quiro_track(of_get_pub_string("level_use_coin") + PF::create_track_line("u_coin_used", coins) +
                                  PF::create_track_line("u_props_name", name) +
                                  PF::create_track_line("u_props_added", quantity));
}

void CandyQuiroTrack::of_track_gift_code_use(const std::string& name) {
    // A code used between levels still carries the last started level in its common lines.
    PFJava::of_satcic_quiro_track(of_get_pub_string("gift_code_use") + PF::create_track_line("u_props_name", name) +
                                  PF::create_track_line("u_props_used", 1));
}

void CandyQuiroTrack::of_track_start() { PFJava::of_satcic_quiro_track(of_get_pub_string("level_start")); }

void CandyQuiroTrack::of_track_succ() {
    // Before any level has started there are no goals: stars and score are 0.
    const CandyTarget* target = g != nullptr ? g->target : nullptr;
    // Carries the values of end_lines too, but with moves left, stars and score between them, so
    // the lines are spelled out here.
    PFJava::of_satcic_quiro_track(
        of_get_pub_string("level_succ") + PF::create_track_line("u_move_used", moves_used()) +
        PF::create_track_line("u_move_left", g != nullptr ? g->il_moves_left : 0) +
        PF::create_track_line("u_time_used", il_time_used) +
        PF::create_track_line("u_stars_count", target != nullptr ? target->il_stars : 0) +
        PF::create_track_line("u_score", target != nullptr ? target->il_score : 0) +
        PF::create_track_line("u_magic_use", str_magic_use) + PF::create_track_line("u_magic_all", str_magic_all));
}

void CandyQuiroTrack::of_track_fail() { PFJava::of_satcic_quiro_track(of_get_pub_string("level_fail") + end_lines()); }

void CandyQuiroTrack::of_track_pause_retry() {
    // Has to be sent before of_start_level runs for the new attempt, because that call clears the
    // time and the boosters reported here.
    PFJava::of_satcic_quiro_track(of_get_pub_string("level_retry") + end_lines());
}

void CandyQuiroTrack::of_track_pause_exit() {
    PFJava::of_satcic_quiro_track(of_get_pub_string("level_exit") + end_lines());
}
