#include "PreloadSheets.h"

#include <string>

#include "core/LayerSplash.h"
#include "core/PF.h"
#include "core/PUI.h"
#include "platform/Assets.h"
#include "platform/SkeletonData.h"
#include "state/CandyManager.h"

int load_preload_sheets() {
    std::string config;
    plat::read_asset(LayerSplash::preload_file, config);
    int count = 0;
    for (const std::string& sheet : PF::spilt(PF::key_format(config, "picture"), "\n")) {
        if (sheet.empty()) continue;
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
