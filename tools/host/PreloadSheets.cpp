/*
 * Feeds the "picture" lines of the preload file to PUI::of_add_cache one by one; the count follows
 * the lines, not the outcome of each load.
 */
#include "PreloadSheets.h"

#include <string>

#include "core/LayerSplash.h"
#include "core/ConfigSections.h"
#include "core/PUI.h"
#include "platform/Assets.h"

int load_preload_sheets() {
    std::string config;
    plat::read_asset(LayerSplash::preload_file, config);
    int count = 0;
    for (const std::string& sheet : config_lines(config, "picture")) {
        PUI::of_add_cache(sheet);
        ++count;
    }
    return count;
}
