#pragma once

// The level start's own steps, which the manager keeps to itself, for the programs that start
// a level from its texts instead of from the level list: fuzz targets and benchmarks.
#include <cstdint>
#include <string>

#include "state/CandyManager.h"

struct LevelBuildProbe {
    static bool read(const CandyManager& manager, std::int64_t index, std::string& level, std::string& map) {
        return manager.of_read_level_texts(index, level, map);
    }
    // The checks and the building step, with no best score; nothing of the manager changes.
    static bool build(const CandyManager& manager, const std::string& level, const std::string& map,
                      CandyManager::LevelParts& out) {
        return manager.of_build_level(level, map, 0, out);
    }
    // Makes the built parts the running level, as level index + 1.
    static void install(CandyManager& manager, CandyManager::LevelParts& parts, std::int64_t index) {
        manager.of_install_level(parts, index, 0);
    }
    // Both steps: true when the level runs; the manager is unchanged when the texts are refused.
    static bool start(CandyManager& manager, const std::string& level, const std::string& map, std::int64_t index = 0) {
        CandyManager::LevelParts parts;
        if (!build(manager, level, map, parts)) return false;
        install(manager, parts, index);
        return true;
    }
};
