// The host's rewarded videos: ready or not by the mode, and each started video's result
// delivered a few frames later through the activity's native, as the app delivers it.
#include <gtest/gtest.h>

#include <cstdint>

#include "HostJava.h"
#include "ManagerGuard.h"
#include "core/PFJava.h"
#include "platform/Headless.h"
#include "platform/Scene.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {

TEST(HostJavaVideo, EachModeAnswersReadinessAndDeliversItsResultAfterAFewFrames) {
    struct Case {
        const char* mode;
        bool ready;
        std::int64_t result;
    };
    for (const Case& c : {Case{"none", false, VideoPlayState::IDLE}, Case{"reward", true, VideoPlayState::SUCC},
                          Case{"cancel", true, VideoPlayState::CANCEL}}) {
        SCOPED_TRACE(c.mode);
        plat::testing::Headless headless;
        CandyManager manager;
        ManagerGuard guard{manager};
        headless.start(plat::make<plat::Scene>());
        HostJava java;
        HostJava::Video video = HostJava::Video::none;
        ASSERT_TRUE(HostJava::read_video(c.mode, video));
        java.set_video(HostJava::Video::reward);
        java.set_video(video);
        EXPECT_EQ(PFJava::of_vedio_can_play(), c.ready);
        if (!c.ready) continue;
        PFJava::of_vedio_play();
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
        // The delivery waits its frames, then the native's own hand-over to the next frame.
        for (int i = 0; i < HostJava::video_frames; ++i) headless.tick();
        EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
        headless.tick();
        EXPECT_EQ(manager.magic->il_video_state, c.result);
    }
    HostJava::Video video = HostJava::Video::none;
    EXPECT_FALSE(HostJava::read_video("rewarded", video));
}

}  // namespace
