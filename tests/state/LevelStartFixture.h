#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "EconomyFixture.h"
#include "board/CandyScreen.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "platform/Files.h"
#include "platform/SpriteFrameCache.h"
#include "state/CandyStage.h"

// A level text of rows x cols playable cells of random colours, with the given moves and extra
// keys (goals, sections) after the board.
inline std::string small_level(int rows, int cols, int colours, const std::string& extra = "[moves_total]20[moves_total]",
                               const std::string& screen_extra = "") {
    std::string map;
    for (int r = 0; r < rows; ++r) map += std::string(static_cast<std::size_t>(cols), '1') + "\r\n";
    return "[row_count]" + std::to_string(rows) + "[row_count]\r\n[column_count]" + std::to_string(cols) +
           "[column_count]\r\n[color_count]" + std::to_string(colours) + "[color_count]\r\n" + extra +
           "\r\n[screen]\r\n[map]\r\n" + map + "[map]\r\n" + screen_extra + "[screen]\r\n";
}

// The level start over a temporary asset root, records folder and developer folder, with the
// fake Java side and a phone-sized screen.
class LevelStartTest : public EconomyTest {
protected:
    LevelStartTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-developer-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        developer = pattern + "/";
        previous_developer_ = plat::Files::instance().developer_dir();
        plat::Files::instance().set_developer_dir(developer);
        manager.visible_size = plat::Extent{480, 800};
        plat::SpriteFrameCache::shared().remove_all();
    }
    ~LevelStartTest() override {
        plat::SpriteFrameCache::shared().remove_all();
        plat::Files::instance().set_developer_dir(previous_developer_);
        std::error_code ec;
        std::filesystem::remove_all(developer, ec);
    }

    // The level set "screen/stages_" + model of the given stage lines.
    void write_set(const std::vector<std::string>& lines, const std::string& model = "001",
                   const std::string& rest = "") {
        std::string stage;
        for (std::size_t i = 0; i < lines.size(); ++i) stage += (i == 0 ? "" : "\r\n") + lines[i];
        assets.write("screen/stages_" + model, "[stage]\r\n" + stage + "\r\n[stage]\r\n" + rest);
    }
    // Level files "screen/l1" ... and a set naming them in order, selected.
    void set_of(const std::vector<std::string>& texts, const std::string& model = "001") {
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            const std::string name = "screen/l" + std::to_string(i + 1);
            assets.write(name, texts[i]);
            lines.push_back(std::string(i == 0 ? "true," : "false,") + name);
        }
        write_set(lines, model);
        manager.of_init_model(model);
    }
    void write_developer(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = developer + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }
    void set_user_flag(const std::string& flag) {
        java.define("of_get_user_flag", "()Ljava/lang/String;", plat::JavaValue(flag));
    }

    AssetFolder assets;
    std::string developer;

private:
    std::string previous_developer_;
};
