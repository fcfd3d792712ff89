#include "core/LayerSplash.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "FakeJava.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "platform/Clock.h"
#include "platform/Files.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "platform/Sprite.h"
#include "platform/SpriteFrameCache.h"
#include "scenes/LayerMenu.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {
// The splash scene over a copy of the project's assets whose preload configuration each test
// writes (or removes), with its own manager and a quiet Java side.
class Splash : public ::testing::Test {
protected:
    Splash() {
        std::filesystem::copy(TEST_ASSET_ROOT, assets_, std::filesystem::copy_options::recursive);
        plat::Files::instance().set_asset_root(assets_ + "/");
    }
    ~Splash() override {
        std::error_code ec;
        std::filesystem::remove_all(assets_, ec);
    }

    void write_config(const std::string& text) { write_asset(LayerSplash::preload_file, text); }
    void remove_config() {
        std::filesystem::remove(assets_ + "/" + LayerSplash::preload_file);
        h.allow_missing(LayerSplash::preload_file);
    }
    void write_asset(const std::string& name, const std::string& text) {
        const std::filesystem::path file = assets_ + "/" + name;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    }

    LayerSplash* splash_of(plat::Scene* scene) const {
        if (!scene || scene->children().empty()) return nullptr;
        return dynamic_cast<LayerSplash*>(scene->children().front());
    }
    bool home_runs() const {
        plat::Scene* scene = h.scene();
        return scene && !scene->children().empty() && dynamic_cast<LayerMenu*>(scene->children().front());
    }

    // Makes and runs the splash scene; its timeline starts at `begin_`, when it is made.
    void start() {
        begin_ = now();
        scene_ = LayerSplash::createScene();
        h.start(scene_);
    }
    double now() const { return plat::Clock::instance().now(); }
    // Ticks until `seconds` have passed since the splash was made.
    void advance_to(double seconds) {
        while (now() - begin_ < seconds - 1e-9) h.tick();
    }
    // Ticks until the home scene runs; the seconds from the splash's start to the tick that
    // switched to it (scene switches happen at the start of a tick), or -1 after 30 s.
    double seconds_to_home() {
        while (now() - begin_ < 30) {
            const double before = now() - begin_;
            h.tick();
            if (home_runs()) return before;
        }
        return -1;
    }
    double frame() const { return plat::Director::instance().frame_interval(); }

    plat::testing::Headless h;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    std::string assets_ = h.folder().path() + "assets";
    plat::Scene* scene_ = nullptr;
    double begin_ = 0;
};

// The home scene appears at `expected` seconds: not a frame sooner, at most a frame later.
void expect_home_at(double got, double expected, double frame) {
    EXPECT_GE(got, expected - 1e-9);
    EXPECT_LE(got, expected + frame + 1e-9);
}
}  // namespace

TEST_F(Splash, MissingOrEmptyConfigurationEndsAfterOneAndAHalfSeconds) {
    struct Case {
        const char* what;
        bool present;
        const char* text;
    } cases[] = {
        {"missing file", false, ""},
        {"empty file", true, ""},
        {"no sections", true, "[other]\r\nx\r\n[other]\r\n"},
        {"empty sections", true, "[sound]\r\n[sound]\r\n[picture]\r\n\r\n[picture]\r\n"},
        {"a section tag once", true, "[sound]\r\nsound_a.mp3\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.present) {
            write_config(c.text);
        } else {
            remove_config();
        }
        start();
        LayerSplash* splash = splash_of(scene_);
        ASSERT_NE(splash, nullptr);
        EXPECT_TRUE(splash->sound_list.empty());
        EXPECT_TRUE(splash->picture_list.empty());
        advance_to(1.5 - frame());
        EXPECT_FALSE(home_runs());
        expect_home_at(seconds_to_home(), 1.5, frame());
    }
}

TEST_F(Splash, EachSoundAndSheetAddsItsStep) {
    write_asset("tex/second.plist.json",
                R"({"texture": "tex/particle_tex.png", "frames": {"second_frame.png": [0, 0, 8, 8]}})");
    write_config(
        "[sound]\r\na.mp3\r\n\r\nb.mp3\r\n  \r\nc.mp3\r\n[sound]\r\n"
        "[picture]\r\n\r\ntex/second\r\ntex/particle_tex\r\n\r\n[picture]\r\n");
    start();
    LayerSplash* splash = splash_of(scene_);
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(std::vector<std::string>(splash->sound_list.begin(), splash->sound_list.end()),
              (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
    EXPECT_EQ(std::vector<std::string>(splash->picture_list.begin(), splash->picture_list.end()),
              (std::vector<std::string>{"tex/second", "tex/particle_tex"}));
    EXPECT_FALSE(plat::SpriteFrameCache::shared().find("second_frame.png"));

    // Sounds first: after the first second and the three sound steps no sheet is loaded yet.
    advance_to(1 + 3 * 0.03 - frame());
    EXPECT_FALSE(plat::SpriteFrameCache::shared().find("second_frame.png"));
    EXPECT_EQ(splash->sound_list.size(), 0u);
    EXPECT_EQ(splash->picture_list.size(), 2u);
    advance_to(1 + 3 * 0.03 + frame());
    EXPECT_TRUE(plat::SpriteFrameCache::shared().find("second_frame.png"));
    EXPECT_EQ(splash->picture_list.size(), 1u);
    expect_home_at(seconds_to_home(), 1 + 3 * 0.03 + 2 * 0.2 + 0.5, frame());
}

TEST_F(Splash, ShippedConfigurationTimesItsListsAndEndsAtHome) {
    start();
    LayerSplash* splash = splash_of(scene_);
    ASSERT_NE(splash, nullptr);
    const double sounds = static_cast<double>(splash->sound_list.size());
    const double sheets = static_cast<double>(splash->picture_list.size());
    EXPECT_GT(sounds, 0);
    EXPECT_GT(sheets, 0);
    expect_home_at(seconds_to_home(), 1 + 0.03 * sounds + 0.2 * sheets + 0.5, frame());
    EXPECT_TRUE(splash_of(h.scene()) == nullptr);
}

TEST_F(Splash, BackgroundFillsTheVisibleSizeAndTheSheetIsLoaded) {
    plat::Director::instance().set_visible_size({360, 640});
    start();
    LayerSplash* splash = splash_of(scene_);
    ASSERT_NE(splash, nullptr);
    ASSERT_NE(splash->background, nullptr);
    EXPECT_EQ(splash->background->parent(), splash);
    EXPECT_EQ(splash->background->local_z_order(), 0);
    const plat::Box box = splash->background->bounding_box();
    EXPECT_NEAR(box.min_x(), 0, 1e-3);
    EXPECT_NEAR(box.min_y(), 0, 1e-3);
    EXPECT_NEAR(box.max_x(), 360, 1e-3);
    EXPECT_NEAR(box.max_y(), 640, 1e-3);
    EXPECT_TRUE(plat::SpriteFrameCache::shared().find("particle_star.png"));
}

TEST_F(Splash, EconomyIsLoadedOnceAtTheStartThenByTheHomeScenesStartUp) {
    {
        CandyMagic stored;
        stored.pub_money1 = 1234;
        ASSERT_TRUE(stored.of_save());
    }
    write_config("");
    start();
    EXPECT_EQ(manager.magic->pub_money1, 1234);
    manager.magic->pub_money1 = 55;
    // The splash itself loads nothing more while it runs...
    advance_to(1.5 - 2 * frame());
    EXPECT_EQ(manager.magic->pub_money1, 55);
    // ...and the home scene it opens runs the manager's start-up, which reads the record again.
    EXPECT_GT(seconds_to_home(), 0);
    EXPECT_EQ(manager.magic->pub_money1, 1234);
}

TEST_F(Splash, MissingSheetIsLoggedAndTheSplashStillEnds) {
    write_config("[picture]\r\ntex/absent\r\n[picture]\r\n");
    h.allow_missing("tex/absent.plist.json");
    LogCapture log;
    start();
    expect_home_at(seconds_to_home(), 1 + 0.2 + 0.5, frame());
    EXPECT_TRUE(log.contains("tex/absent"));
}
