// The scripted new pieces of the spawners: seven queue keys of row, column and codes.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "board/CandyScreenLoader.h"
#include "board/LevelFormat.h"
#include "core/PF.h"

namespace {
namespace lf = level_format;

// Turns the text of scripted queues into a list of piece codes for each named cell.
// of_load_data_new walks the lines, has of_load_data_new_replace_repeat write out
// REPEAT(count:body) in place, and passes each field after row and column to of_decode_new_token.
// Expansion has to come before the split at commas, because a repeated body may hold commas of its
// own. A line whose expansion is refused is reported to the screen and skipped, while the others
// still load.
int move_stone_code(char token) {
    switch (token) {
        case 'J': return 11;
        case 'K': return 1102;
        case 'O': return 1103;
        case 'P': return 1104;
        case 'Q': return 1105;
        case 'R': return 1131;
        case 'S': return 1132;
        case 'T': return 1133;
        case 'U': return 1134;
        case 'V': return 1135;
        case 'W': return 1140;
        case 'X': return 12;
        case 'Y': return 13;
        default: return -1;
    }
}
}  // namespace

int CandyScreenLoader::of_decode_new_token(const std::string& token) const {
    // Drawn before the token is looked at, so ii_colors must not be zero even for a token with a
    // fixed code, and each call uses up a rand() value.
    const int colour = std::rand() % screen->ii_colors;
    if (token == "*") return colour;
    if (token.size() == 1) {
        // A single character outside the table, such as a digit, gives -1 and goes on to the
        // number read at the end.
        const int code = move_stone_code(token[0]);
        if (code >= 0) return code;
    }
    if (token == "T1") return 9010 + colour;
    if (token == "T2") return 9020 + colour;
    if (token == "T4") return 9040 + colour;
    if (token == "T5") return 9050 + colour;
    if (token == "T6") return 9060 + colour;
    if (token == "T11") return 9110 + colour;
    if (token == "T12") return 9120 + colour;
    if (token == "TA") return (std::rand() % 2 == 0 ? 9010 : 9020) + colour;
    if (token == "TB") {
        static const int specials[] = {9010, 9020, 9060, 9040};
        return specials[std::rand() % 4] + colour;
    }
    if (token == "TC") {
        static const int specials[] = {9010, 9020, 9060, 9040, 9050};
        return specials[std::rand() % 5] + colour;
    }
    if (!token.empty() && token[0] == 'B') {
        // With colour 3, "B12" gives 8000 + 300 + 12 = 8312. The clamp keeps the moves inside the
        // last two digits, and "B2" counts as 5.
        const std::int64_t moves = std::clamp<std::int64_t>(PF::read_long(token.substr(1)), 5, 30);
        return 8000 + 100 * colour + static_cast<int>(moves);
    }
    return PF::read_long_int(token);
}

bool CandyScreenLoader::of_load_data_new_replace_repeat(std::string& line, std::string* why) {
    auto refuse = [&](const char* reason) {
        if (why != nullptr) *why = reason;
        return false;
    };
    std::size_t at = line.find("REPEAT");
    if (at != std::string::npos && line.size() > lf::max_queue_line) return refuse("line longer than 65536 characters");
    while (at != std::string::npos) {
        const std::size_t open = line.find('(', at);
        if (open == std::string::npos) return refuse("REPEAT without \"(\"");
        const std::size_t close = line.find(')', open);
        if (close == std::string::npos) return refuse("REPEAT without \")\"");

        const auto parts = PF::spilt(line.substr(open + 1, close - open - 1), ":");
        std::int64_t count = 0;
        // Anything but two parts leaves the count at 0, which removes the REPEAT from the line and
        // keeps parts[1] from being read.
        if (parts.size() == 2) count = PF::read_long(parts[0]);
        if (count > lf::max_repeat) return refuse("REPEAT count above 1000");
        std::string expansion;
        if (count >= 1) {
            // Checked before building, so that no expansion grows past the limit.
            const std::size_t grown = line.size() - (close - at + 1) + static_cast<std::size_t>(count) * (parts[1].size() + 1);
            if (grown > lf::max_queue_line) return refuse("REPEAT expands past 65536 characters");
            expansion.reserve(static_cast<std::size_t>(count) * (parts[1].size() + 1));
            // The comma follows each copy, so "2,3,REPEAT(3:5,*)" becomes "2,3,5,*,5,*,5,*,".
            for (std::int64_t i = 0; i < count; ++i) expansion += parts[1] + ",";
        }
        line.replace(at, close - at + 1, expansion);
        // Each expansion takes one ")" away and adds none, so the scan ends.
        at = line.find("REPEAT", at + 1);
    }
    return true;
}

void CandyScreenLoader::of_load_data_new(std::string text, CandyScreen::Queues& queues, const std::string& key) {
    if (static_cast<int>(text.size()) < lf::key("new_cell_data").min_length) return;
    PF::replaceall(text, "\r\n", "\n");
    for (std::string& line : PF::spilt(text, "\n")) {
        // The expansion edits the line in place and can fail after an earlier REPEAT is already
        // replaced, so the error report needs this copy.
        const std::string original = line;
        std::string why;
        if (!of_load_data_new_replace_repeat(line, &why)) {
            screen->of_load_error(key, original, why);
            continue;
        }
        const auto fields = PF::spilt(line, ",");
        if (fields.size() < 3) continue;
        const std::int64_t row = PF::read_long(fields[0]);
        const std::int64_t col = PF::read_long(fields[1]);
        if (!inside(row, col)) continue;
        std::vector<int> codes;
        codes.reserve(fields.size() - 2);
        for (std::size_t i = 2; i < fields.size(); ++i) codes.push_back(of_decode_new_token(fields[i]));
        // A later line for the same cell replaces the earlier queue.
        queues[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = std::move(codes);
    }
}
