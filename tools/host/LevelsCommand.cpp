// host levels [MODEL]: a level set from the assets with the progress stored in the records
// folder: each level, each group, and the level to play next.
#include <cstdio>
#include <string>

#include "HostAssets.h"
#include "HostCommand.h"
#include "platform/Files.h"
#include "state/CandyManager.h"
#include "state/CandyStage.h"

namespace {

// Bad arguments return 2 and an asset that can't be read returns 1; both leave before g or the
// stage is touched.
int run(const std::vector<std::string>& args) {
    if (args.size() > 1) {
        std::fprintf(stderr, "usage: host levels [MODEL]\n");
        return 2;
    }
    const std::string model = args.empty() ? "001" : args[0];
    // The model names an asset and a record.
    if (model.size() > 32 || !plat::Files::is_plain_name(model)) {
        std::fprintf(stderr, "error: level set name \"%s\" is not a short plain name\n", host_printable(model).c_str());
        return 2;
    }
    // The checked name becomes part of the asset path: without an argument the path is
    // "screen/stages_001".
    const std::string asset = "screen/stages_" + model;
    std::string text;
    if (!host_read_asset(asset, text)) return 1;

    // The manager is given the model before the stage is filled, so code that asks g for the
    // current level set during the load finds this one.
    g->str_model = model;
    CandyStage stage;
    // The listing relies on all four calls and their order: the asset's text first, then the
    // stored progress, the maximum index and the group figures that build on it.
    stage.of_init(text, asset);
    stage.of_load_stage();
    stage.of_set_max_stage_index();
    stage.of_refresh_group_info();

    std::printf("level set %s: %zu levels, %zu groups, progress record %s\n", model.c_str(), stage.stages.size(),
                stage.groups.size(), CandyStage::record_name(model).c_str());
    std::printf("%6s  %-24s %-6s %5s %10s %6s  %s\n", "level", "file", "open", "stars", "score", "plays", "boss");
    for (std::size_t i = 0; i < stage.stages.size(); ++i) {
        const CandyStagePoint& p = stage.stages[i];
        // Levels count from 1 and the vector from 0: stages[0] is printed as level 1, and
        // of_is_boss_stage is asked about 1 as well.
        const auto level = static_cast<std::int64_t>(i + 1);
        std::printf("%6lld  %-24s %-6s %5lld %10lld %6lld  %s\n", static_cast<long long>(level),
                    host_printable(p.str_name).c_str(), p.ib_opened ? "yes" : "no", static_cast<long long>(p.il_stars),
                    static_cast<long long>(p.il_score), static_cast<long long>(p.il_play_count),
                    stage.of_is_boss_stage(level) ? "boss" : "");
    }
    for (std::size_t i = 0; i < stage.groups.size(); ++i) {
        const CandyStageGroup& group = stage.groups[i];
        // Only the group's own number is shifted by one; il_first and il_last are printed as they
        // are stored.
        std::printf("group %zu: levels %lld-%lld, %s, stars %lld of %lld\n", i + 1,
                    static_cast<long long>(group.il_first), static_cast<long long>(group.il_last),
                    group.ib_opened ? "open" : "locked", static_cast<long long>(group.il_star_sum),
                    static_cast<long long>(group.il_star_max));
    }
    std::printf("stars: %lld\n", static_cast<long long>(stage.of_get_star_count_all()));
    // of_get_cureent_index counts from 0, so an index of 4 is shown as level 5.
    std::printf("next: level %lld\n", static_cast<long long>(stage.of_get_cureent_index() + 1));
    return 0;
}

HostCommand::Registration registration({"levels", "[MODEL]", run});
}  // namespace
