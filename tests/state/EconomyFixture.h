#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "TempFolder.h"
#include "platform/Files.h"
#include "platform/RefCounted.h"
#include "platform/TextureCache.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyRushLv.h"

// A temporary asset root for a test's life: files written into it, the picture list read anew.
class AssetFolder {
public:
    AssetFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "game-assets-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = pattern + "/";
        previous_ = plat::Files::instance().asset_root();
        plat::Files::instance().set_asset_root(path_);
        plat::TextureCache::instance().reset();
    }
    ~AssetFolder() {
        plat::RefCounted::drain_pool_fully();
        plat::Files::instance().set_asset_root(previous_);
        plat::TextureCache::instance().reset();
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;

    void write(const std::string& name, const std::string& text) const {
        const std::filesystem::path file = path_ + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

private:
    std::string path_;
    std::string previous_;
};

// A fresh manager with its economy and rush event, a temp writable folder, the fake Java side
// answering a settable clock and a user id, and the log collected.
class EconomyTest : public ::testing::Test {
protected:
    using Args = std::vector<plat::JavaArg>;

    EconomyTest() {
        java.define("of_get_current_time_seconds", "()J", [this](const Args&) {
            return std::optional<plat::JavaValue>(plat::JavaValue(now));
        });
        java.define("of_get_guid_current", "()Ljava/lang/String;", plat::JavaValue(std::string("u7")));
    }

    CandyMagic& magic() { return *manager.magic; }
    CandyRushLv& rush() { return *manager.rush_lv; }

    // Calls of one Java method, in order.
    std::vector<plat::JavaCall> calls_of(const std::string& name) const { return java.calls_of(name); }
    // Payloads of the analytics events with this id.
    std::vector<std::string> events(const std::string& id) const { return java.events(id); }
    // A running rush window, so payloads carry M:1.
    void start_rush() {
        rush().time_begin = now - 10;
        rush().time_end = now + 1000;
    }

    LogCapture log;
    TempFolder dir;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    std::int64_t now = 1'700'000'000;
};
