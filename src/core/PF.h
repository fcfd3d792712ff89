#pragma once

#include <cstdint>
#include <optional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Files.h"

// Static text, record and matrix helpers shared by every subsystem.
class PF {
public:
    PF() = default;
    ~PF() = default;

    // ---- Tagged text: pairs "[key]value[key]" CR LF.

    // Value of the first pair with this key; "" when the tag is missing or occurs once.
    static std::string key(const std::string& text, const std::string& key);
    // key(), then format_string() on the value.
    static std::string key_format(const std::string& text, const std::string& key);
    // CR LF to LF, tabs and spaces removed, blank lines collapsed, one leading and one
    // trailing LF removed.
    static void format_string(std::string& text);
    // Replaces every occurrence, resuming after each inserted replacement; an empty search
    // text changes nothing.
    static void replaceall(std::string& text, const std::string& search, const std::string& replacement);
    // Pieces between separators, the rest always last; an empty separator gives one piece per
    // character.
    static std::vector<std::string> spilt(const std::string& text, const std::string& separator);

    // The value as a default-formatted text stream writes it (floats: six significant digits).
    template <class T>
    static std::string tostring(const T& value) {
        static_assert(!std::is_same_v<T, bool>, "write \"true\" or \"false\" as text");
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // "[key]" value "[key]" CR LF.
    template <class T>
    static std::string create_key(const std::string& key, const T& value) {
        const std::string tag = "[" + key + "]";
        return tag + tostring(value) + tag + "\r\n";
    }

    // name "=" value CR LF.
    template <class T>
    static std::string create_track_line(const std::string& name, const T& value) {
        return name + "=" + tostring(value) + "\r\n";
    }

    // ---- Stored records: one whole file per record in the writable folder.

    // Atomic replace; false (and the old record kept) when the name is refused or a step fails.
    // A record its reader found unreadable is first kept aside as NAME + ".unreadable"; when that
    // move fails, the save is refused. Every failed save is noted for take_failed_saves.
    static bool save_string(const std::string& name, const std::string& text);
    // The record's text, or "" when missing, unreadable or refused.
    static std::string read_string(const std::string& name);
    // The same under an explicit folder; the name may be a relative path of plain names.
    static bool save_string(const std::string& folder, const std::string& name, const std::string& text);
    static std::string read_string(const std::string& folder, const std::string& name);
    // Like read_string, but tells a missing record from one that could not be read; a failed
    // read of a record in the writable folder is retried twice at once.
    static plat::ReadResult read_record(const std::string& name);
    static plat::ReadResult read_record(const std::string& folder, const std::string& name);

    // ---- Matrices: indexed [row][column], row 0 at the bottom.

    template <class T>
    static std::vector<std::vector<T>> create_matrix(int rows, int columns, const T& value) {
        const int r = rows < 0 ? 0 : rows;
        const int c = columns < 0 ? 0 : columns;
        return std::vector<std::vector<T>>(static_cast<std::size_t>(r),
                                           std::vector<T>(static_cast<std::size_t>(c), value));
    }
    // Layer text to a rows x columns matrix: the last non-empty line is row 0.
    static std::vector<std::vector<int>> parse_matrix(const std::string& text, const std::string& separator,
                                                      int rows, int columns, int initial);
    static std::vector<std::vector<std::string>> parse_matrix_string(const std::string& text,
                                                                     const std::string& separator, int rows,
                                                                     int columns, const std::string& initial);
    // Top row first, cells joined by the separator, rows by CR LF.
    static std::string create_string(const std::vector<std::vector<int>>& matrix, const std::string& separator);
    // The csv data of one layer of a TMX map, normalised; "" when absent.
    static std::string key_tmx_matrix(const std::string& map, const std::string& name);
    // A cell's text as a decimal integer: blanks, sign, digits; 0 without a number; saturates
    // at the 32-bit range.
    static int read_int(const std::string& text);
    // A number of outside text as atol reads it: leading blanks, an optional sign, the digits
    // that follow; 0 without digits; saturates at the 64-bit range instead of overflowing.
    static std::int64_t read_long(const std::string& text);
    // read_long held to the 32-bit range, for int fields.
    static int read_long_int(const std::string& text);

    // ---- Random picks.

    // k distinct indices of 0..n-1 in drawing order, or all of them in order when k >= n.
    static std::vector<int> of_get_rand_postions(int n, int k);

    // ---- Older level texts.

    // Converts "screen_fruit_2/" + name into the current level format and stores it as the
    // record name. False, storing nothing, for a name that is not plain or a star score that
    // is negative or above 10^12; false when the save fails.
    static bool of_trans_fruit_2_screen(const std::string& name);
    // The conversion itself (draws two rand() values for the star scores); nullopt when the
    // star score is refused.
    static std::optional<std::string> of_trans_fruit_2_text(const std::string& older);
};
