/*
 * Checks the application's launch, its moves to the background and back, and the start hook that
 * replaces the application object. The fixture runs one GameApplication on the headless platform,
 * and its tests read the outcome from the shared Director and Audio instances. A scene switch
 * lands at a tick, so the launch test ticks before it looks for the running scene. The last two
 * tests use no fixture: one calls the start hook directly, the other builds the home scene by
 * itself.
 */
#include "core/GameApplication.h"

#include <gtest/gtest.h>

#include "FakeJava.h"
#include "platform/Headless.h"
#include "LogCapture.h"
#include "ManagerGuard.h"
#include "platform/Audio.h"
#include "platform/Clock.h"
#include "platform/Director.h"
#include "platform/Scene.h"
#include "platform/StartHook.h"
#include "scenes/LayerMenu.h"
#include "state/CandyManager.h"

namespace {
using plat::Director;

class GameApplicationTest : public ::testing::Test {
protected:
    LogCapture log;
    plat::testing::Headless headless;
    FakeJava java;
    CandyManager manager;
    ManagerGuard guard{manager};
    // Declared last, so it is built after the platform, the Java side and the manager, and
    // destroyed before them.
    GameApplication app;
};

TEST_F(GameApplicationTest, LaunchSetsUpTheViewAndRunsTheHomeSceneFirst) {
    ASSERT_EQ(Director::instance().view(), nullptr);
    ASSERT_TRUE(app.launch());
    ASSERT_NE(Director::instance().view(), nullptr);
    EXPECT_EQ(Director::instance().view()->title, "My Game");
    EXPECT_EQ(Director::instance().projection(), Director::Projection::two_d);
    // The expected value takes the same float-to-microseconds conversion, so rounding cannot make
    // the two sides differ.
    EXPECT_EQ(Director::instance().frame_interval_micros(), plat::Clock::to_micros(0.016666668f));
    EXPECT_EQ(Director::instance().frame_buffer_attrs(), (plat::FrameBufferAttrs{8, 8, 8, 8, 24, 8, 0}));

    EXPECT_EQ(Director::instance().running_scene(), nullptr);  // switches land at the next tick
    headless.tick();
    plat::Scene* scene = Director::instance().running_scene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_NE(scene->children()[0]->as<LayerMenu>(), nullptr);
    EXPECT_TRUE(scene->children()[0]->running());
}

TEST_F(GameApplicationTest, LaunchKeepsAViewAlreadyAttached) {
    Director::instance().set_view({"attached"});
    ASSERT_TRUE(app.launch());
    EXPECT_EQ(Director::instance().view()->title, "attached");
}

TEST_F(GameApplicationTest, BackgroundStopsTheLoopAndPausesTheMusic) {
    ASSERT_TRUE(app.launch());
    headless.tick();
    plat::Audio::instance().play_music("music/music_menu.mp3");
    const std::uint64_t frames = Director::instance().frames();

    app.did_enter_background();
    EXPECT_FALSE(Director::instance().loop_running());
    EXPECT_TRUE(plat::Audio::instance().music_paused());
    headless.tick();
    EXPECT_EQ(Director::instance().frames(), frames);  // a stopped loop ticks nothing
}

TEST_F(GameApplicationTest, ForegroundRestartsTheLoopAndResumesMusicOnlyWhenSwitchedOn) {
    for (bool music : {true, false}) {
        SCOPED_TRACE(music ? "music on" : "music off");
        manager.ib_music = music;
        // Music starts in both rounds whatever the switch says, so with it off the track must stay
        // paused after the return.
        plat::Audio::instance().play_music("music/music_menu.mp3");
        app.did_enter_background();
        app.will_enter_foreground();
        EXPECT_TRUE(Director::instance().loop_running());
        EXPECT_EQ(plat::Audio::instance().music_playing(), music);
        EXPECT_EQ(plat::Audio::instance().music_paused(), !music);
    }
}

TEST(GameApplicationStartHook, LogsOnceAndReplacesTheApplicationObject) {
    LogCapture log;
    const int before = GameApplication::live_objects();
    plat::app_start_hook(nullptr);
    std::size_t main_lines = 0;
    // rfind from position 0 can match only at the start, so lines that merely contain the prefix
    // further on are not counted.
    for (const std::string& line : log.lines()) main_lines += line.rfind("main: ", 0) == 0 ? 1 : 0;
    EXPECT_EQ(main_lines, 1u);
    GameApplication* first = GameApplication::current();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(plat::Application::instance(), first);

    plat::app_start_hook(nullptr);
    GameApplication* second = GameApplication::current();
    // Not compared with first: the replacement could sit at the same address, so the live count
    // below is what shows the swap.
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(plat::Application::instance(), second);
    // With no application beforehand the two calls leave one object; otherwise each call swaps one
    // for another and the total stays as it was.
    EXPECT_EQ(GameApplication::live_objects(), before == 0 ? 1 : before);
}

TEST(LayerMenuScene, CreateSceneHoldsOneInitialisedHomeLayer) {
    plat::testing::Headless headless;
    CandyManager manager;
    ManagerGuard guard{manager};
    plat::Scene* scene = LayerMenu::createScene();
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->children().size(), 1u);
    EXPECT_NE(scene->children()[0]->as<LayerMenu>(), nullptr);
    headless.start(scene);
    EXPECT_EQ(headless.scene(), scene);
}
}  // namespace
