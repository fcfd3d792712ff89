// host economy [--award TEXT] [--deliver TEXT]...: the economy and rush event stored in the
// records folder, after applying award texts and purchase results in the order given.
#include <cstdio>
#include <string>
#include <vector>

#include "HostCommand.h"
#include "core/PF.h"
#include "core/PFJava.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"
#include "state/SafeNumbers.h"

namespace {
// One step of the command line: `award` is true for --award and false for --deliver. Keeping both
// kinds in one list preserves their mixed order.
struct Step {
    bool award;
    std::string text;
};

int usage() {
    std::fprintf(stderr, "usage: host economy [--award TEXT] [--deliver TEXT]...\n");
    return 2;
}

// std::int64_t may be long or long long depending on the platform, while %lld needs exactly long
// long.
long long ll(std::int64_t v) { return static_cast<long long>(v); }

void print(CandyMagic& magic, CandyRushLv& rush) {
    const std::int64_t now = PFJava::of_get_time_seconds();
    std::printf("coins: %lld\n", ll(magic.pub_money1));
    std::printf("lives: %lld of %lld, timer %s\n", ll(magic.pub_life), ll(magic.pub_life_max),
                magic.of_get_life_second_string().c_str());
    if (magic.is_life_free_time()) {
        std::printf("unlimited lives: until %lld\n", ll(magic.life_free_second));
    } else {
        std::printf("unlimited lives: none\n");
    }
    std::printf("boosters:");
    for (const auto& [name, one] : magic.map_magic) {
        // Entries without a name of their own are skipped; the printed name is the key of the map.
        if (!one.name.empty()) std::printf(" %s %lld", name.c_str(), ll(one.il_count));
    }
    std::printf("\n");
    std::printf("spent: %s dollars\n", PF::tostring(magic.pub_money_buyed_total).c_str());
    std::printf("purchase state: %d\n", magic.ii_buy_state);
    // An end time of 0 stands for an event that has not been started yet, so no window is printed.
    if (rush.time_end == 0) {
        std::printf("rush window: never ran\n");
    } else {
        // The running test comes first; the clock then only separates the other two cases. For a
        // window from 1000 to 2000 that is not running, 2500 gives "over" and 500 gives "not
        // started".
        const std::string state = rush.of_is_doing() ? "running, " + rush.of_get_time_left_string() + " left"
                                  : now > rush.time_end ? "over"
                                                        : "not started";
        std::printf("rush window: %lld to %lld, %s\n", ll(rush.time_begin), ll(rush.time_end), state.c_str());
    }
    std::printf("rocket: %d, tier %d\n", rush.of_get_rocket_lv(), rush.of_get_gift());
}

// Reads all arguments before touching the economy, so a mistake in the last one leaves the earlier
// steps unapplied too.
int run(const std::vector<std::string>& args) {
    std::vector<Step> steps;
    // Arguments are taken in pairs of option and value. With an odd number the last option has no
    // value, and the usage text is shown.
    for (std::size_t i = 0; i < args.size(); i += 2) {
        if (i + 1 >= args.size()) return usage();
        if (args[i] == "--award") {
            steps.push_back({true, args[i + 1]});
        } else if (args[i] == "--deliver") {
            steps.push_back({false, args[i + 1]});
        } else {
            return usage();
        }
    }
    CandyMagic& magic = *g->magic;
    CandyRushLv& rush = *g->rush_lv;
    // Loaded before the steps, because they build on the stored amounts. After a failed load
    // nothing is applied, so no award is added to a state that was not read.
    magic.of_load();
    if (magic.ib_load_failed) {
        std::fprintf(stderr, "error: the economy record could not be read; nothing applied\n");
        return 1;
    }
    rush.of_load_config();
    // Each step is announced before it is applied, so anything printed while applying it follows
    // its own heading.
    for (const Step& step : steps) {
        if (step.award) {
            std::printf("award \"%s\"\n", log_text(step.text).c_str());
            magic.of_award_by_string(step.text);
        } else {
            std::printf("deliver \"%s\"\n", log_text(step.text).c_str());
            magic.of_buy_succ(step.text);
        }
    }
    // Printed once after the last step, so the figures show the combined effect and not the result
    // of each step.
    print(magic, rush);
    return 0;
}

HostCommand::Registration registration({"economy", "[--award TEXT] [--deliver TEXT]...", run});
}  // namespace
