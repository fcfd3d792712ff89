/*
 * Checks the audio record: which effects and music count as playing, and the log of calls made.
 * State and log are separate, so a call can be logged without changing what plays.
 */
#include "platform/Audio.h"

#include <gtest/gtest.h>

using plat::Audio;

namespace {
// Audio is one shared instance, so it is reset both before and after each test; the effect ids
// expected below also rely on it.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override { Audio::instance().reset(); }
    void TearDown() override { Audio::instance().reset(); }
    Audio& audio = Audio::instance();
};
}  // namespace

TEST_F(AudioTest, EffectsAreRecordedWithTheirSettings) {
    // Ids count up from 1 after a reset.
    const int a = audio.play_effect("music/a.mp3");
    const int b = audio.play_effect("music/b.mp3", true, 1.5f, -0.5f, 0.25f);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    ASSERT_EQ(audio.playing_effects().size(), 2u);
    const auto& e = audio.playing_effects()[1];
    EXPECT_EQ(e.file, "music/b.mp3");
    EXPECT_TRUE(e.loop);
    EXPECT_FLOAT_EQ(e.pitch, 1.5f);
    EXPECT_FLOAT_EQ(e.pan, -0.5f);
    EXPECT_FLOAT_EQ(e.gain, 0.25f);
    audio.stop_effect(a);
    ASSERT_EQ(audio.playing_effects().size(), 1u);
    EXPECT_EQ(audio.playing_effects()[0].id, b);
    // Stopping an effect takes it off the playing list but not out of the log.
    EXPECT_EQ(audio.files_of("effect"), (std::vector<std::string>{"music/a.mp3", "music/b.mp3"}));
}

TEST_F(AudioTest, MusicPausesResumesAndStops) {
    EXPECT_FALSE(audio.music_playing());
    audio.resume_music();  // nothing paused: no music appears
    EXPECT_FALSE(audio.music_playing());
    audio.play_music("music/menu.mp3");
    EXPECT_TRUE(audio.music_playing());
    EXPECT_TRUE(audio.music_looping());
    audio.pause_music();
    EXPECT_TRUE(audio.music_paused());
    EXPECT_FALSE(audio.music_playing());
    audio.resume_music();
    EXPECT_TRUE(audio.music_playing());
    // Starting new music replaces the current one without a stop call in the log.
    audio.play_music("music/fail.mp3", false);
    EXPECT_EQ(audio.music_file(), "music/fail.mp3");
    EXPECT_FALSE(audio.music_looping());
    audio.stop_music();
    EXPECT_FALSE(audio.music_playing());
    EXPECT_EQ(audio.music_file(), "");
    std::vector<std::string> kinds;
    for (const auto& c : audio.calls()) kinds.push_back(c.kind);
    // The first entry is the resume that had no effect; it is logged all the same.
    EXPECT_EQ(kinds, (std::vector<std::string>{"resume_music", "music", "pause_music", "resume_music", "music",
                                               "stop_music"}));
}

TEST_F(AudioTest, PreloadKeepsEachFileOnce) {
    audio.preload_effect("music/x.mp3");
    audio.preload_effect("music/x.mp3");
    EXPECT_EQ(audio.preloaded().size(), 1u);
    // The second preload is logged but adds no second entry to the preloaded files.
    EXPECT_EQ(audio.files_of("preload").size(), 2u);
    EXPECT_TRUE(audio.playing_effects().empty());
}
