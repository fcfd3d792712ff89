// Conversion of level texts of the older format into the current level format.
#include <cstdint>
#include <cstdlib>

#include "core/PF.h"
#include "core/RecordNames.h"
#include "platform/Files.h"
#include "platform/Log.h"

namespace {
// Upper limit for the star score. With it the two derived scores, at most about 2.1 times as
// large, stay far inside the range of int64 and are held exactly enough by a double.
constexpr std::int64_t max_star_score = 1000000000000;  // 10^12

// Reads from the whole older text, whatever section the tag stands in. A missing or unclosed tag
// gives an empty string, so a missing value ends up as an empty pair in the output.
std::string value_of(const std::string& older, const std::string& key) { return PF::key_format(older, key); }

// Writes the form that PF::key reads back: the same tag opens and closes the value, as in
// "[moves_total]25[moves_total]".
std::string pair_line(const std::string& key, const std::string& value) {
    return "[" + key + "]" + value + "[" + key + "]\n";
}

// The line breaks around the value are dropped again when the block is read through
// PF::key_format.
std::string layer_block(const std::string& key, const std::string& value) {
    return "[" + key + "]\n" + value + "\n[" + key + "]\n";
}

// The leading decimal number of a value: sign and digits; -1 when it is negative or too large.
std::int64_t star_score(const std::string& text) {
    // No blanks are skipped here, as key_format has already taken out spaces and tabs. Text
    // without digits gives 0, "+50" gives 50 and "12x" gives 12.
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    std::int64_t value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Tested after each digit, so value is at most 10^12 before the next multiplication and
        // can't overflow however long the number is.
        if (value > max_star_score) return -1;
    }
    // "-0" passes as 0; "-5" is refused.
    if (negative && value > 0) return -1;
    return value;
}
}  // namespace

// Builds the new text section by section: config, radio, target, screen. The star score is checked
// first, so a refused level yields nullopt and no partial text. A level without that score counts
// as 0 and is converted. Values other than the star scores and the symbol and tool layers are
// copied unchanged under their new keys.
std::optional<std::string> PF::of_trans_fruit_2_text(const std::string& older) {
    const std::int64_t s = star_score(value_of(older, "target_score_for_stars"));
    if (s < 0) return std::nullopt;

    std::string out = "[config]\n";
    out += "[row_count]9[row_count]\n";
    out += "[column_count]9[column_count]\n";
    for (const char* key : {"color_count", "moves_total", "time_total"}) out += pair_line(key, value_of(older, key));
    out += "[config]\n\n[radio]\n";
    // Pairs of older key and new key; the value itself is carried over as it is.
    const std::pair<const char*, const char*> ratios[] = {
        {"radio_symbol_10", "radio_chocolate_1"}, {"radio_symbol_11", "radio_move_stone_1"},
        {"radio_symbol_12", "radio_fruit_12"},    {"radio_symbol_13", "radio_fruit_13"},
        {"radio_tool_8", "radio_bomb_timer_20"},
    };
    for (auto [from, to] : ratios) out += pair_line(to, value_of(older, from));
    out += "[radio]\n\n[target]\n";
    out += pair_line("target_score", value_of(older, "target_score"));
    const std::pair<const char*, const char*> goals[] = {
        {"target_c0", "target_s0"}, {"target_c1", "target_s1"},   {"target_c2", "target_s2"},
        {"target_c3", "target_s3"}, {"target_c4", "target_s4"},   {"target_c5", "target_s5"},
        {"target_c12", "target_s12"}, {"target_c13", "target_s13"},
    };
    for (auto [from, to] : goals) out += pair_line(to, value_of(older, from));

    const int r1 = std::rand();
    const int r2 = std::rand();
    // The factor runs from 1.3 to 1.498 in steps of 0.002, as the remainder is 0 to 99. A score of
    // 1000 with remainder 0 gives 1300.
    const double star2 = ((r1 % 100) * 0.2 / 100 + 1.3) * static_cast<double>(s);
    // The factor runs from 1.7 to 2.096, above the largest one for star2, so the third score is
    // not below the second. Both depend on std::rand, so converting the same level twice can give
    // different scores.
    const double star3 = ((r2 % 100) * 0.4 / 100 + 1.7) * static_cast<double>(s);
    out += pair_line("target_score_star1", tostring(s));
    out += pair_line("target_score_star2", tostring(static_cast<std::int64_t>(star2)));
    out += pair_line("target_score_star3", tostring(static_cast<std::int64_t>(star3)));
    out += "[clean_jelly]true[clean_jelly]\n";
    out += "[target]\n\n[screen]\n";

    std::string symbol = value_of(older, "symbol");
    // The codes are replaced as plain text. The replacements are letters, so no later step of the
    // loop can match what an earlier one wrote.
    for (auto [from, to] : {std::pair{"7", "A"}, {"8", "B"}, {"9", "C"}, {"10", "H"}, {"11", "J"}, {"12", "X"},
                            {"13", "Y"}}) {
        replaceall(symbol, from, to);
    }
    std::string tool = value_of(older, "tool");
    // The order matters: 8 must become 10 before 6 becomes 8. The other way round, a 6 would turn
    // into 8 and then into 10.
    for (auto [from, to] : {std::pair{"8", "10"}, {"7", "9"}, {"6", "8"}}) replaceall(tool, from, to);
    const std::string timer = value_of(older, "timer");

    out += layer_block("map", value_of(older, "map"));
    out += layer_block("new", value_of(older, "array_create_new"));
    out += layer_block("from", value_of(older, "array_from"));
    out += layer_block("exit", value_of(older, "array_exit")) + "\n";
    out += layer_block("jelly", value_of(older, "jelly"));
    out += layer_block("symbol", symbol);
    out += layer_block("tool", tool);
    out += layer_block("timer", timer);
    // The loader reads a timer bomb's count from "bomb_timer"; "timer" is kept for older readers.
    out += layer_block("bomb_timer", timer);
    out += layer_block("lock", value_of(older, "lock"));
    out += "[screen]\n";
    return out;
}

// Reads the level from the assets, converts it and stores the result as a record under the same
// name. Both name checks come before the read and the write, so a refused name touches no file.
bool PF::of_trans_fruit_2_screen(const std::string& name) {
    if (!plat::Files::is_plain_name(name)) {
        plat::log("convert", "refused level name \"" + name + "\"");
        return false;
    }
    // A converted level stored under a record's name would replace a player's record.
    if (record_names::is_record_name(name)) {
        plat::log("convert", "refused level name \"" + name + "\": one of the game's records uses it; nothing stored");
        return false;
    }
    const std::string asset = "screen_fruit_2/" + name;
    auto& files = plat::Files::instance();
    const plat::ReadResult older = files.read(files.full_path(asset));
    // A failed read is logged but does not end the conversion. Empty text has a star score of 0,
    // which is accepted, so a level with empty values is stored.
    if (older.status != plat::ReadStatus::read) plat::log("convert", asset + " is missing or unreadable; converting empty text");
    const auto converted = of_trans_fruit_2_text(older.text);
    if (!converted) {
        plat::log("convert", asset + ": target_score_for_stars is negative or above 10^12; nothing stored");
        return false;
    }
    if (!save_string(name, *converted)) {
        plat::log("convert", "could not store the converted " + asset);
        return false;
    }
    return true;
}
