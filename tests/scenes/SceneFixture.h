#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "core/PUI.h"
#include "platform/Audio.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Widget.h"
#include "state/CandyManager.h"

// The project's assets seen through a temporary folder in which some files are replaced (or
// left out): every other entry links to the original. Set as the asset root for its life.
class AssetOverlay {
public:
    AssetOverlay() {
        root_ = std::filesystem::temp_directory_path() / ("scene-assets-" + std::to_string(::getpid()) + "-" +
                                                           std::to_string(counter()++));
        std::filesystem::create_directories(root_);
        previous_ = plat::Files::instance().asset_root();
        link_tree(TEST_ASSET_ROOT, root_);
        plat::Files::instance().set_asset_root(root_.string());
    }
    ~AssetOverlay() {
        plat::Files::instance().set_asset_root(previous_);
        std::error_code error;
        std::filesystem::remove_all(root_, error);
    }
    AssetOverlay(const AssetOverlay&) = delete;
    AssetOverlay& operator=(const AssetOverlay&) = delete;

    // Replaces the asset's file by this text.
    void put(const std::string& asset, const std::string& text) {
        remove(asset);
        std::ofstream(root_ / asset, std::ios::binary) << text;
    }
    void remove(const std::string& asset) {
        std::error_code error;
        std::filesystem::remove(root_ / asset, error);
    }

private:
    static int& counter() {
        static int n = 0;
        return n;
    }
    // Directories are made, files are linked; a directory holding a replaced file must be real.
    static void link_tree(const std::filesystem::path& from, const std::filesystem::path& to) {
        for (const auto& entry : std::filesystem::directory_iterator(from)) {
            const auto target = to / entry.path().filename();
            if (entry.is_directory()) {
                std::filesystem::create_directories(target);
                link_tree(entry.path(), target);
            } else {
                std::filesystem::create_symlink(entry.path(), target);
            }
        }
    }

    std::filesystem::path root_;
    std::string previous_;
};

// A headless engine with a fresh manager, the fake Java side answering a user id, and a temp
// records folder; the clock is advanced by hand.
class SceneTest : public ::testing::Test {
protected:
    explicit SceneTest(plat::Extent visible = {480, 800}) : headless(visible) {
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
        java.define("of_get_current_time_seconds", "()J", plat::JavaValue(std::int64_t{1'700'000'000}));
    }
    ~SceneTest() override { headless.director().reset(); }

    plat::Node* find(const std::string& name) const { return PUI::of_find_by_name(headless.scene(), name); }
    bool shown(const std::string& name) const {
        plat::Node* node = find(name);
        return node != nullptr && node->visible_in_tree();
    }
    void tap(const std::string& name) {
        plat::Node* node = find(name);
        ASSERT_NE(node, nullptr) << name;
        headless.tap_on(node);
    }
    int java_calls(const std::string& name) const { return static_cast<int>(java.calls_of(name).size()); }
    int sounds(const std::string& file) const {
        int n = 0;
        for (const auto& call : plat::Audio::instance().calls()) n += call.kind == "effect" && call.file == file ? 1 : 0;
        return n;
    }

    plat::testing::Headless headless;
    LogCapture log;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
};
