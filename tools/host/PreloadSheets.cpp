#include "PreloadSheets.h"

#include <string>

#include "core/LayerSplash.h"
#include "core/ConfigSections.h"
#include "core/PUI.h"
#include "platform/Assets.h"
#include "platform/SkeletonData.h"
#include "state/CandyManager.h"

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

void load_symbol_skeleton(CandyManager& manager) {
    if (manager.skeleton_symbol_tool != nullptr) return;
    plat::SkeletonData* data = plat::SkeletonData::load("spine/symbol_tool.json", "spine/symbol_tool.atlas", 1);
    data->retain();
    manager.skeleton_symbol_tool = data;
}
