// host convert NAME [--seed N]: converts the older level "screen_fruit_2/" + NAME into the current
// level format, stores it as the record NAME and prints the board loaded from the stored text.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "HostCommand.h"
#include "board/CandyScreen.h"
#include "core/PF.h"
#include "core/RecordNames.h"
#include "host/BoardText.h"
#include "platform/Files.h"

namespace {
constexpr const char* usage_text = "NAME [--seed N]";

int usage() {
    std::fprintf(stderr, "usage: host convert %s\n", usage_text);
    return 2;
}

// Returns 2 for arguments refused before any file is looked at, 1 when the older level is missing,
// not converted or loads with an error, and 0 otherwise.
int run(const std::vector<std::string>& args) {
    std::string name;
    unsigned seed = 1;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--seed" && i + 1 < args.size()) {
            const std::string& v = args[++i];
            // At most nine digits are accepted, so the largest seed, 999999999, fits into unsigned
            // without a further range test.
            if (v.empty() || v.size() > 9 || v.find_first_not_of("0123456789") != std::string::npos) {
                std::fprintf(stderr, "error: --seed needs a whole number from 0 to 999999999\n");
                return 2;
            }
            seed = static_cast<unsigned>(PF::read_long(v));
        } else if (a.rfind("--", 0) == 0 || !name.empty()) {
            std::fprintf(stderr, "error: unexpected argument %s\n", a.c_str());
            return usage();
        } else {
            name = a;
        }
    }
    if (name.empty()) return usage();
    // The name becomes part of a path and also the name of the record, so it is checked before
    // either use.
    if (!plat::Files::is_plain_name(name)) {
        std::fprintf(stderr, "error: level name \"%s\" is not a plain name\n", name.c_str());
        return 2;
    }
    // The converted text is stored under this same name, so a name the game keeps its own data in
    // has to be refused before converting.
    if (record_names::is_record_name(name)) {
        std::fprintf(stderr, "error: level name \"%s\" is a name the game's records use; nothing stored\n",
                     name.c_str());
        return 2;
    }
    auto& files = plat::Files::instance();
    // Checked separately so that a missing level gets its own message, with the folder searched,
    // instead of the general conversion error.
    if (!files.exists(files.full_path("screen_fruit_2/" + name))) {
        std::fprintf(stderr, "error: older level \"screen_fruit_2/%s\" not found under %s\n", name.c_str(),
                     files.asset_root().c_str());
        return 1;
    }
    std::srand(seed);
    if (!PF::of_trans_fruit_2_screen(name)) {
        std::fprintf(stderr, "error: screen_fruit_2/%s was not converted\n", name.c_str());
        return 1;
    }
    // The text is read back from the record, so the lines below describe what was stored and not
    // an intermediate result.
    const std::string stored = PF::read_string(name);
    // Seeded a second time so that building the board does not depend on how many random numbers
    // the conversion used.
    std::srand(seed);
    // The empty second argument means that no map text is given for this board.
    const CandyScreen board(stored, "");
    std::printf("converted screen_fruit_2/%s into the record %s (%zu characters), seed %u\n", name.c_str(),
                name.c_str(), stored.size(), seed);
    std::printf("limits: moves %s, seconds %s; stars %s / %s / %s\n", PF::key(stored, "moves_total").c_str(),
                PF::key(stored, "time_total").c_str(), PF::key(stored, "target_score_star1").c_str(),
                PF::key(stored, "target_score_star2").c_str(), PF::key(stored, "target_score_star3").c_str());
    std::fputs(board_text(board, stored).c_str(), stdout);
    // A load error ends the command with 1, but the record has been stored by then and stays.
    if (!board.str_load_error.empty()) {
        std::fprintf(stderr, "error: %s: %s\n", name.c_str(), board.str_load_error.c_str());
        return 1;
    }
    return 0;
}

HostCommand::Registration registration({"convert", usage_text, run});
}  // namespace
