/*
 * Runs the home scene in a headless director from its creation through the loading steps to the
 * tap on Play, and checks times, sounds, Java calls and dialogs on the way. A test first puts its
 * configuration files in an overlay, defines the Java methods it expects and stores records, and
 * then starts the scene, so that the scene finds them in place. From there the test steps time
 * itself, which lets it check a loading time to within one frame. The manager outlives a scene, so
 * tests with several rows reset what the previous row left in it.
 */
#include "scenes/LayerMenu.h"

#include <gtest/gtest.h>

#include <string>

#include "SceneFixture.h"
#include "core/Natives.h"
#include "core/PF.h"
#include "dialogs/DialogGDPR.h"
#include "platform/Button.h"
#include "platform/Clock.h"
#include "platform/KeyListener.h"
#include "platform/LoadingBar.h"
#include "platform/SkeletonData.h"
#include "scenes/LayerStageMap.h"
#include "state/CandyMagic.h"

namespace {
double now() { return static_cast<double>(plat::Clock::instance().micros()) / 1e6; }

class LayerMenuTest : public SceneTest {
protected:
    explicit LayerMenuTest(plat::Extent visible = {480, 800}) : SceneTest(visible) {}

    // The home scene built now and entered at the next frame; returns the time of its init.
    double start_home() {
        const double at = now();
        headless.start(LayerMenu::createScene());
        return at;
    }
    LayerMenu* home() const { return headless.scene()->children().front()->as<LayerMenu>(); }
    bool play_shown() const { return shown("button_play"); }
    // A failed ASSERT in a helper leaves only the helper, so the test goes on with Play still
    // hidden after the ten seconds are over.
    void finish_loading() { ASSERT_TRUE(headless.run_until([this] { return play_shown(); }, 10)); }
};

TEST_F(LayerMenuTest, LoaderStepsSoundsThenSheetsThenSkeletonsAndShowsPlayOnTime) {
    struct Case {
        int sounds;
        int sheets;
        const char* extra;  // blank and blank-only lines, CR LF
    };
    // The time wanted is 0.03 seconds a sound, 0.2 a sheet and 0.5 at the end: 7 sounds and 3
    // sheets give 0.21 + 0.6 + 0.5 = 1.31 seconds. The blank lines come after each name and must
    // add neither a step nor time.
    for (const Case c : {Case{0, 0, ""}, Case{4, 0, "\n  \n"}, Case{0, 2, "\r\n\t\r\n"}, Case{7, 3, " \n\n"}}) {
        SCOPED_TRACE(std::to_string(c.sounds) + " sounds, " + std::to_string(c.sheets) + " sheets");
        AssetOverlay assets;
        std::string text = "[sound]\n";
        for (int i = 0; i < c.sounds; ++i) text += "sound_" + std::to_string(i) + ".mp3\n" + c.extra;
        text += "[sound]\n[picture]\n";
        // Two sheet names take turns, so with three sheets the first name comes twice, and the
        // repeat still costs its own 0.2 seconds.
        for (int i = 0; i < c.sheets; ++i) text += std::string(i % 2 ? "tex/map_tex" : "tex/particle_tex") + "\n" + c.extra;
        text += "[picture]\n";
        assets.put("config/zindo_preload", text);
        plat::Audio::instance().reset();
        // The manager's references from the previous row go, so this row's loading shows.
        for (plat::SkeletonData* data : manager.longmap_skeletons) data->release();
        manager.longmap_skeletons.clear();

        const double init = start_home();
        auto* bar = find("loadingbar_percent")->as<plat::LoadingBar>();
        ASSERT_NE(bar, nullptr);
        EXPECT_FLOAT_EQ(bar->percent(), 0);
        float last_percent = 0;
        while (!play_shown() && now() - init < 10) {
            EXPECT_GE(bar->percent(), last_percent);
            last_percent = bar->percent();
            // The skeletons may be there only once the time of the sounds and sheets has passed,
            // which fixes them as the last stage.
            EXPECT_TRUE(manager.longmap_skeletons.empty() || now() - init > 0.03 * c.sounds + 0.2 * c.sheets - 1e-6);
            headless.tick();
        }
        const double expected = 0.03 * c.sounds + 0.2 * c.sheets + 0.5;
        EXPECT_GE(now() - init, expected - 1e-6);
        EXPECT_LE(now() - init, expected + headless.director().frame_interval() + 1e-6);
        EXPECT_FLOAT_EQ(bar->percent(), c.sounds + c.sheets > 0 ? 100 : 0);
        EXPECT_EQ(plat::Audio::instance().preloaded().size(), static_cast<std::size_t>(c.sounds));
        ASSERT_EQ(manager.longmap_skeletons.size(), 9u);
        EXPECT_EQ(manager.longmap_skeletons[8]->json_file(), "spine/longmap/longmap8.json");
        EXPECT_EQ(manager.loading_animations, (std::vector<std::string>{"rabbitcheering", "rabbitsmile", "rocket", "toy"}));
        ASSERT_NE(manager.skeleton_symbol_bomb, nullptr);
        ASSERT_NE(manager.skeleton_symbol_tool, nullptr);
        EXPECT_EQ(plat::Audio::instance().music_file(), LayerMenu::menu_music);
        headless.director().reset();
    }
}

TEST_F(LayerMenuTest, MissingConfigurationShowsPlayAfterHalfASecond) {
    AssetOverlay assets;
    assets.remove("config/zindo_preload");
    assets.remove("config/video_config");
    headless.allow_missing("config/zindo_preload");
    headless.allow_missing("config/video_config");
    const double init = start_home();
    finish_loading();
    // Without the list there are no steps, so only the closing half second remains.
    EXPECT_NEAR(now() - init, 0.5, headless.director().frame_interval() + 1e-6);
    EXPECT_EQ(java_calls("of_write_video_info"), 0);
}

TEST_F(LayerMenuTest, RefusedPreloadNamesAreSkippedButCounted) {
    AssetOverlay assets;
    assets.put("config/zindo_preload", "[sound]\n../up.mp3\nok.mp3\n[sound]\n[picture]\n/abs\n[picture]\n");
    const double init = start_home();
    finish_loading();
    // The two refused names, one with .. and one absolute, still take their steps: 2 x 0.03 + 0.2
    // + 0.5 = 0.76 seconds, while only ok.mp3 reaches the audio.
    EXPECT_GE(now() - init, 0.03 * 2 + 0.2 + 0.5 - 1e-6);
    EXPECT_EQ(plat::Audio::instance().preloaded(), (std::vector<std::string>{"music/ok.mp3"}));
    EXPECT_TRUE(log.contains("\"music/../up.mp3\" is not a plain asset path"));
}

TEST_F(LayerMenuTest, PlacementsGoToTheJavaSide) {
    java.define("of_write_video_info", "(Ljava/lang/String;III)V", plat::JavaValue{});
    java.define("of_write_interstitial_info", "(Ljava/lang/String;III)V", plat::JavaValue{});
    AssetOverlay assets;
    // The rows try the reader's edges. Missing numbers become 0, as for short; 2147483648 is one
    // more than a signed 32-bit number holds, so big is dropped and logged; " 2 " loses its
    // blanks, "-60x" is read up to the x, and a fifth field is ignored.
    assets.put("config/video_config",
               "[video_names]\r\nfreeCoins,1,30,0\r\n\r\nshort\r\nbig,1,2147483648,0\r\n[video_names]\n"
               "[ad_names]\nlevelEnd, 2 ,-60x,3,9\n[ad_names]\n");
    start_home();
    const auto videos = java.calls_of("of_write_video_info");
    ASSERT_EQ(videos.size(), 2u);
    EXPECT_EQ(plat::to_text(videos[0]).find("(\"freeCoins\", 1I, 30I, 0I)") != std::string::npos, true)
        << plat::to_text(videos[0]);
    EXPECT_NE(plat::to_text(videos[1]).find("(\"short\", 0I, 0I, 0I)"), std::string::npos) << plat::to_text(videos[1]);
    // The line number in the message skips blank lines: freeCoins is 1, short is 2 and big is 3.
    EXPECT_TRUE(log.contains("config/video_config: section \"video_names\" line 3: a number does not fit 32 bits"))
       ;
    const auto ads = java.calls_of("of_write_interstitial_info");
    ASSERT_EQ(ads.size(), 1u);
    EXPECT_NE(plat::to_text(ads[0]).find("(\"levelEnd\", 2I, -60I, 3I)"), std::string::npos) << plat::to_text(ads[0]);
}

class LayerMenuScreen : public LayerMenuTest, public ::testing::WithParamInterface<plat::Extent> {
protected:
    LayerMenuScreen() : LayerMenuTest(GetParam()) {}
};

TEST_P(LayerMenuScreen, WideScreensScaleByHeightAndCentre) {
    const plat::Extent size = GetParam();
    start_home();
    const plat::Node* root = home()->node_root;
    // The limit lies just above 480 / 800 = 0.6, so 480 x 800 is normal and 481 x 800, at 0.60125,
    // is wide.
    const bool wide = size.width / size.height > 0.6007509f;
    EXPECT_EQ(shown("sp_back_fat"), wide);
    EXPECT_EQ(shown("sp_back_normal"), !wide);
    if (wide) {
        EXPECT_FLOAT_EQ(root->scale(), manager.scale_y);
        EXPECT_FLOAT_EQ(root->x(), (size.width - 480 * manager.scale_y) / 2);
    } else {
        EXPECT_FLOAT_EQ(root->scale(), manager.scale_x);
        EXPECT_FLOAT_EQ(root->x(), 0);
    }
    const plat::Node* up = find("node_up");
    // On very tall screens the upper group stops at 1.9 times the width: 1080 x 2400 has a ratio
    // of 2.22, so the top is 2052, while 1080 x 1920 keeps its full 1920.
    const float top = size.height / size.width > 1.9f ? 1.9f * size.width : size.height;
    EXPECT_NEAR(up->to_world({0, 0}).y, top, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(Screens, LayerMenuScreen,
                         ::testing::Values(plat::Extent{480, 800}, plat::Extent{481, 800}, plat::Extent{1080, 2400},
                                           plat::Extent{1080, 1920}));

TEST_F(LayerMenuTest, ConsentAnswersBeforeTheFirstFrameAndLater) {
    java.define("of_loadad", "()V", plat::JavaValue{});
    struct Case {
        const char* stored;  // "bshowed_gdpr"; null for none
        bool show;           // showGDPR, else noshowGDPR
        bool early;          // before the first frame
        bool dialog;
    };
    // Only the exact text "true" counts as shown before: "TRUE", an empty record and no record
    // lead to the dialog when consent is asked for.
    for (const Case c : {Case{"true", true, true, false}, Case{"true", true, false, false}, Case{"TRUE", true, true, true},
                         Case{"", true, false, true}, Case{nullptr, true, true, true}, Case{nullptr, false, true, false}}) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "(none)") + (c.show ? " show" : " noshow") +
                     (c.early ? " early" : " late"));
        java.registry().clear_calls();
        headless.folder().write(DialogGDPR::shown_record, "");
        if (c.stored != nullptr) PF::save_string(DialogGDPR::shown_record, c.stored);
        if (c.stored == nullptr) std::filesystem::remove(headless.folder().path() + DialogGDPR::shown_record);
        plat::Scene* scene = LayerMenu::createScene();
        // Earlier rows left an answer in the manager, so createScene has to set the state back. An
        // early answer must therefore come after it, or it would be wiped.
        EXPECT_EQ(manager.magic->ii_gdpr_state, GdprState::UNKNOWN);
        if (c.early) c.show ? native_show_gdpr() : native_no_show_gdpr();
        headless.start(scene);
        headless.run_for(0.5);
        if (!c.early) {
            EXPECT_EQ(find("dialog_gdpr"), nullptr);  // no answer yet
        }
        if (!c.early) c.show ? native_show_gdpr() : native_no_show_gdpr();
        headless.run_for(0.3);
        plat::Node* dialog = nullptr;
        for (plat::Node* child : home()->children()) dialog = child->as<DialogGDPR>() ? child : dialog;
        EXPECT_EQ(dialog != nullptr, c.dialog);
        if (dialog != nullptr) {
            EXPECT_EQ(dialog->local_z_order(), 998);
            EXPECT_EQ(dialog->as<DialogGDPR>()->listener, nullptr);
            EXPECT_EQ(manager.ii_dialog_count, 1);
            // Shown once: the next start does not offer it again.
            EXPECT_EQ(PF::read_string(DialogGDPR::shown_record), "true");
        }
        // The ads load here only when the dialog was already shown in an earlier run. With the
        // dialog open the player has not answered yet, and the noshow answer makes no such call.
        EXPECT_EQ(java_calls("of_loadad"), c.show && !c.dialog ? 1 : 0);
        headless.director().reset();
        // The manager is kept from row to row and the next dialog expects a count of exactly 1, so
        // the count is set back by hand.
        manager.ii_dialog_count = 0;
    }
}

TEST_F(LayerMenuTest, UnansweredConsentKeepsPolling) {
    start_home();
    headless.run_for(3);
    EXPECT_EQ(manager.magic->ii_gdpr_state, GdprState::UNKNOWN);
    native_show_gdpr();
    headless.run_for(0.2);
    EXPECT_NE(find("dialog_gdpr"), nullptr);
}

TEST_F(LayerMenuTest, BackKeyOnlyOnceLoadedAndPlayPushesTheMapOnce) {
    java.define("of_exit", "()V", plat::JavaValue{});
    start_home();
    headless.key_up(plat::key::back);
    EXPECT_EQ(java_calls("of_exit"), 0);
    finish_loading();
    headless.key_up(plat::key::back);
    headless.key_up(plat::key::backspace);
    EXPECT_EQ(java_calls("of_exit"), 2);

    tap("button_play");
    // The second tap falls while the leaves close and must do nothing: the scene count goes to 2
    // and not 3, and T0F is sent once.
    tap("button_play");
    EXPECT_NE(find("csb_leaves_loading_gaming"), nullptr);
    headless.run_for(0.9);
    EXPECT_EQ(headless.director().scene_count(), 1u);
    headless.run_for(0.2);
    EXPECT_EQ(headless.director().scene_count(), 2u);
    EXPECT_EQ(headless.scene()->name(), "LayerStageMap");
    EXPECT_EQ(sounds("music/sound_button_clicked.mp3") >= 1, true);
    // The home key listener is dead below the map; the map's own answers while no dialog is open.
    headless.key_up(plat::key::back);
    EXPECT_EQ(java_calls("of_exit"), 3);
    ASSERT_EQ(java.events("T0F").size(), 1u);
    EXPECT_EQ(java.events("T0F")[0], "U:u7;A:" + std::to_string(manager.magic->pub_money1) + ";C:;D:0;E:0");
}

TEST_F(LayerMenuTest, HomePlayEventWithTheJavaSidesPartnerLevelAndStoredProgress) {
    // Both values are in place before the scene starts. They come out as D, from the Java method
    // returning a long, and as C, from the stored record; without them the event has D:0 and an
    // empty C.
    java.define("of_get_lumtar_level", "()J", plat::JavaValue(std::int64_t{42}));
    PF::save_string("passed_lv", "7");
    start_home();
    finish_loading();
    tap("button_play");
    headless.run_for(1.1);
    ASSERT_EQ(java.events("T0F").size(), 1u);
    EXPECT_EQ(java.events("T0F")[0], "U:u7;A:" + std::to_string(manager.magic->pub_money1) + ";C:7;D:42;E:0");
}
}  // namespace
