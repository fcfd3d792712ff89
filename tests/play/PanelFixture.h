#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "FakeJava.h"
#include "ManagerGuard.h"
#include "host/NodeText.h"
#include "host/PreloadSheets.h"
#include "board/CandyScreen.h"
#include "driver/LevelBuildProbe.h"
#include "level/LayerGame.h"
#include "platform/Files.h"
#include "platform/Scene.h"
#include "play/PanelGame.h"
#include "state/CandyManager.h"
#include "platform/Headless.h"

// A level text with the given map rows (top row first, one map value a character), four
// colours, 20 moves and extra keys.
inline std::string map_level(const std::vector<std::string>& rows, const std::string& extra = "") {
    std::string map;
    for (const auto& row : rows) map += row + "\r\n";
    const std::size_t cols = rows.empty() ? 0 : rows.front().size();
    return "[row_count]" + std::to_string(rows.size()) + "[row_count]\r\n[column_count]" + std::to_string(cols) +
           "[column_count]\r\n[color_count]4[color_count]\r\n[moves_total]20[moves_total]\r\n" + extra +
           "[screen]\r\n[map]\r\n" + map + "[map]\r\n[screen]\r\n";
}

// The screen side over a running level: the headless director on a phone's screen with the
// home loader's sprite sheets and piece skeleton, a fresh manager made current after its start-up, the fake Java
// side and a temporary developer folder. Levels start from their texts; build() runs a level
// scene whose init builds the board panel.
class PanelTest : public ::testing::Test {
protected:
    explicit PanelTest(plat::Extent visible = {480, 800}) : headless(visible) {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-developer-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        developer = pattern + "/";
        previous_developer_ = plat::Files::instance().developer_dir();
        plat::Files::instance().set_developer_dir(developer);
        load_preload_sheets();
        manager.of_init_app_data();
        load_symbol_skeleton(manager);
    }
    ~PanelTest() override {
        // The scene and its panel go before the manager they read.
        headless.director().run(plat::make<plat::Scene>());
        headless.tick();
        plat::Files::instance().set_developer_dir(previous_developer_);
        std::error_code ec;
        std::filesystem::remove_all(developer, ec);
    }

    // Another visible size, taken into the manager's scales as the home scene's start-up does.
    void set_screen(plat::Extent visible) {
        headless.director().configure({visible, visible, plat::testing::Headless::epoch});
        manager.of_init_app_data();
    }

    // Starts the level of these map rows; the test fails when it is refused.
    void start(const std::vector<std::string>& rows, const std::string& extra = "") {
        ASSERT_TRUE(LevelBuildProbe::start(manager, map_level(rows, extra), "", 0));
    }
    CandyScreen& screen() { return *manager.screen; }
    // The cell at (row, col), row 0 at the bottom.
    CandyCell& cell(int row, int col) { return *manager.screen->cells[row][col]; }

    // Runs a new level scene over the running level and returns its board panel.
    PanelGame& build() {
        plat::Scene* scene = LayerGame::createScene();
        headless.start(scene);
        layer = scene->children().empty() ? nullptr : scene->children().front()->as<LayerGame>();
        if (layer == nullptr || layer->panel_game == nullptr) {
            ADD_FAILURE() << "no level layer";
            std::abort();
        }
        return *layer->panel_game;
    }

    // The file's text, "" when missing.
    static std::string read_file(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    std::string developer;
    LayerGame* layer = nullptr;
    // Last, so that the scene goes first.
    plat::testing::Headless headless;

private:
    std::string previous_developer_;
};

// Compares a text with tests/play/golden/NAME.txt; GAME_UPDATE_GOLDEN=1 rewrites it.
inline void expect_golden(const std::string& name, const std::string& text) {
    const std::string path = std::string(TEST_ASSET_ROOT) + "../tests/play/golden/" + name + ".txt";
    if (std::getenv("GAME_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return;
    }
    std::ifstream in(path, std::ios::binary);
    const std::string expected(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(text, expected) << name << ": rerun with GAME_UPDATE_GOLDEN=1 to accept a change";
}
