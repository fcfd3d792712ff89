/*
 * Follows PFJava::of_vedio_play from the country query through the usage counts to the Java video
 * call. The fixture supplies a page, a level and a temporary folder, and the tests compare the
 * full ordered list of Java calls with the video state and the stored first-play record. English,
 * which is also the fallback country, sends the counts; France sends none.
 */
#include <gtest/gtest.h>

#include "FakeJava.h"
#include "ManagerGuard.h"
#include "TempFolder.h"
#include "core/PFJava.h"
#include "state/CandyMagic.h"
#include "state/CandyManager.h"

namespace {

using plat::JavaArg;
using plat::JavaValue;
using Args = std::vector<JavaArg>;
using Call = std::pair<std::string, Args>;

class VideoPlayTest : public ::testing::Test {
protected:
    // These two values give the counter names: page "lifeReward" becomes "vv_lifeReward" and level
    // 14 becomes "vv_st14".
    VideoPlayTest() {
        manager.il_level = 14;
        PFJava::str_cur_page = "lifeReward";
    }
    ~VideoPlayTest() override { PFJava::str_cur_page.clear(); }

    // Reduces the log to names and arguments, so one comparison checks order, content and the
    // absence of extra calls.
    std::vector<Call> seen() const {
        std::vector<Call> out;
        for (const auto& call : java.calls()) out.push_back({call.name, call.args});
        return out;
    }

    TempFolder dir;
    FakeJava java;
    CandyManager manager;
    // Refers to manager and so must be declared after it; members are destroyed in reverse order,
    // which ends the guard first.
    ManagerGuard guard{manager};
};

TEST_F(VideoPlayTest, FirstPlayInEnglishCountsThePageAndTheLevel) {
    std::int64_t state_when_played = -1;
    // Reads the state from inside the Java call, proving that PLAYING is set before the video
    // starts and not after it returns.
    java.define("of_vedio_play", "()V", [&](const Args&) {
        state_when_played = manager.magic->il_video_state;
        return std::optional<JavaValue>(JavaValue());
    });
    PFJava::of_vedio_play();
    EXPECT_EQ(state_when_played, VideoPlayState::PLAYING);
    EXPECT_EQ(seen(), (std::vector<Call>{
                          {"of_get_country", {}},
                          {"of_umeng_use", {std::string("vv_lifeReward"), std::int64_t{1}, std::int64_t{1}}},
                          {"of_umeng_use", {std::string("vv_st14"), std::int64_t{1}, std::int64_t{1}}},
                          {"of_vedio_play", {}},
                      }));
    EXPECT_EQ(dir.read("ib_first_video_play"), "true");

    java.registry().clear_calls();
    // Back to IDLE, so that PLAYING below must come from the second play. That play omits
    // "vv_st14", as the first-play record now exists.
    manager.magic->il_video_state = VideoPlayState::IDLE;
    PFJava::of_vedio_play();
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    EXPECT_EQ(seen(), (std::vector<Call>{
                          {"of_get_country", {}},
                          {"of_umeng_use", {std::string("vv_lifeReward"), std::int64_t{1}, std::int64_t{1}}},
                          {"of_vedio_play", {}},
                      }));
}

TEST_F(VideoPlayTest, OtherCountriesSendNothingAndLeaveTheRecord) {
    java.define("of_get_country", "()Ljava/lang/String;", JavaValue(std::string("fr")));
    PFJava::of_vedio_play();
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    EXPECT_EQ(seen(), (std::vector<Call>{{"of_get_country", {}}, {"of_vedio_play", {}}}));
    // No first-play record is written either.
    EXPECT_TRUE(dir.entries().empty());
}

TEST_F(VideoPlayTest, MissingVideoMethodLeavesTheStatePlaying) {
    PFJava::of_vedio_play();
    EXPECT_EQ(manager.magic->il_video_state, VideoPlayState::PLAYING);
    EXPECT_FALSE(java.calls().back().answered);
}

}  // namespace
