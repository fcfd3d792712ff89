#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "HostRun.h"
#include "board/ClearFixture.h"
#include "support/TempFolder.h"

namespace {

const std::string assets = TEST_ASSET_ROOT;
const std::string golden_folder = assets + "../tests/driver/golden/";

void expect_golden(const std::string& name, const std::string& text) {
    const std::string path = golden_folder + name;
    if (std::getenv("GAME_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return;
    }
    EXPECT_EQ(text, read_file(path)) << "rerun with GAME_UPDATE_GOLDEN=1 to accept a change to " << name;
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Every level of the set starts and reaches its end; the same seed plays the same game, and a
// level played alone ends as it does in the run of all levels.
TEST(HostLevel, EveryLevelOfTheSetEnds) {
    const HostRun all = run_host(assets, "level-all");
    ASSERT_EQ(all.status, 0) << all.err;
    const auto lines = lines_of(all.out);
    ASSERT_EQ(lines.size(), 22u) << all.out;
    EXPECT_EQ(lines.back().rfind("21 levels: ", 0), 0u) << lines.back();
    EXPECT_NE(lines.back().find(", 0 did not end"), std::string::npos);
    EXPECT_NE(all.out.find(": won,"), std::string::npos) << "no level is won under the default seed";
    EXPECT_EQ(run_host(assets, "level-all").out, all.out);
    for (int n : {1, 2, 5, 12}) {
        const HostRun one = run_host(assets, "level " + std::to_string(n));
        ASSERT_EQ(one.status, 0) << n << ": " << one.err;
        EXPECT_EQ(lines_of(one.out).back(), lines[static_cast<std::size_t>(n - 1)]) << n;
    }
}

TEST(HostLevel, SeedsAndClockChangeThePlay) {
    const HostRun a = run_host(assets, "level 1 --seed 2");
    const HostRun b = run_host(assets, "level 1 --seed 2");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
    EXPECT_NE(a.out, run_host(assets, "level 1").out);
    EXPECT_EQ(run_host(assets, "--clock 1600000000 level 1").status, 0);
}

// Level 2 teaches the hammer: the player arms it through its slot and taps the cell the hand
// points at; then it plays moves, and the level is won and its bonus played.
TEST(HostLevel, GoldenOutput) {
    const HostRun run = run_host(assets, "level 2");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.err.empty()) << run.err;
    expect_golden("level_002.txt", run.out);
    EXPECT_EQ(run_host(assets, "level 2").out, run.out);
}

// A lost level's result: the lose dialog's labels, no stars, each goal's mark, the chest, and the
// bookkeeping of a loss (a life, the task's play count, the last finished level).
TEST(HostLevel, ALostLevelsResultOutput) {
    const HostRun run = run_host(assets, "level 3");
    ASSERT_EQ(run.status, 0) << run.err;
    expect_golden("level_003.txt", run.out);
    EXPECT_NE(run.out.find("result: dialog_game_fail, level 3,"), std::string::npos) << run.out;
    EXPECT_EQ(run_host(assets, "level 3 --video none").out, run.out);
    // A video ready: the continue offer's video is offered (and not taken); the result offers none.
    const HostRun video = run_host(assets, "level 3 --video cancel");
    ASSERT_EQ(video.status, 0) << video.err;
    EXPECT_NE(video.out.find("  video offer U:host-user;M:0;I:addStep;"), std::string::npos) << video.out;
    EXPECT_EQ(video.out.find("result offer"), std::string::npos) << video.out;
}

// From level 15 the bottom bar offers the gift box during the level; the automatic player leaves it,
// so with a video ready the result offers it again. Its video rewarded pays 30 coins once (the
// event carries the level played), then the win dialog and its three-star coin follow.
TEST(HostLevel, AResultOfferedVideoRewarded) {
    const HostRun run = run_host(assets, "level 15 --video reward");
    ASSERT_EQ(run.status, 0) << run.err;
    expect_golden("level_015_video_reward.txt", run.out);
    EXPECT_NE(run.out.find("  result offer nodecsb_dialog_ad_gift: button_play\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  coin event U:host-user;M:0;G:15;E:3;I:1;C:30;A:1030;O:0\n"), std::string::npos);
    // Without a video the result offers nothing and pays only the three-star coin.
    const HostRun plain = run_host(assets, "level 15");
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(plain.out.find("result offer"), std::string::npos) << plain.out;
    EXPECT_NE(plain.out.find("  coins 1001,"), std::string::npos) << plain.out;
}

// The first K offers the coins pay for are taken through the coin button, each adding five
// moves; later ones are closed, and the refusal costs a life at the result.
TEST(HostLevel, ContinueOffersAreAnsweredThroughTheirButtons) {
    struct Case {
        const char* args;
        std::vector<std::string> lines;
        const char* used;
    };
    const std::vector<Case> cases = {
        {"level 3", {"  continue offer 1 (fail_moves_out, 900 coins, 1000 held): button_close"}, "25 moves used"},
        {"level 3 --continues 2",
         {"  continue offer 1 (fail_moves_out, 900 coins, 1000 held): button_goon",
          "  continue offer 2 (fail_moves_out, 1200 coins, 100 held): button_close"},
         "30 moves used"},
    };
    for (const Case& c : cases) {
        const HostRun run = run_host(assets, c.args);
        ASSERT_EQ(run.status, 0) << c.args << ": " << run.err;
        std::vector<std::string> offers;
        for (const std::string& line : lines_of(run.out)) {
            if (line.rfind("  continue offer", 0) == 0) offers.push_back(line);
        }
        EXPECT_EQ(offers, c.lines) << c.args;
        const std::string result = lines_of(run.out).back();
        EXPECT_EQ(result.rfind("level 3: lost: moves used up, " + std::string(c.used), 0), 0u) << result;
        EXPECT_NE(result.find(", 1 life used, "), std::string::npos) << result;
    }
}

TEST(HostLevel, NoEndWithinTheSecondsIsAnError) {
    const HostRun run = run_host(assets, "level 3 --max-seconds 5");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("no end within 5 simulated seconds"), std::string::npos) << run.err;
}

TEST(HostLevel, LevelOutputHasHeaderMovesAndResult) {
    const HostRun run = run_host(assets, "level 1");
    ASSERT_EQ(run.status, 0);
    const auto lines = lines_of(run.out);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "level 1: screen/lv_001, 20 moves, goals: target_f0.png 0/15");
    EXPECT_EQ(lines[1], "  tap button_target");
    EXPECT_EQ(lines[2].rfind("  move 1: ", 0), 0u) << lines[2];
    EXPECT_EQ(lines.back().rfind("level 1: ", 0), 0u);
}

// A set naming a missing level and a level that does not start: error lines, status 1, the
// other levels still played.
// The game's assets in `folder` (each top entry linked) but for its own "screen" folder, so that
// a level set of the test's own plays in the game's level scene.
void link_game_assets(const TempFolder& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        const std::string name = entry.path().filename().string();
        if (name != "screen") std::filesystem::create_symlink(entry.path(), folder.path() + name);
    }
    std::filesystem::create_directories(folder.path() + "screen");
}

TEST(HostLevel, BadLevelInTheSet) {
    TempFolder folder;
    link_game_assets(folder);
    folder.write("screen/good", clear_fixture::level({"0 0 1", "1 1 2", "2 2 3", "3 3 0"}, {}, 4,
                                                     "[moves_total]3[moves_total]\r\n[target_s7]9[target_s7]\r\n"));
    folder.write("screen/short", "[moves_total]3");
    folder.write("screen/stages_001",
                 "[stage]\r\ntrue,screen/good\r\ntrue,screen/missing\r\ntrue,screen/short\r\n"
                 "true,../outside\r\n[stage]\r\n");
    const HostRun run = run_host(folder.path(), "level-all");
    EXPECT_EQ(run.status, 1);
    const auto lines = lines_of(run.out);
    ASSERT_EQ(lines.size(), 5u) << run.out;
    EXPECT_NE(lines[0].find("level 1: lost: moves used up"), std::string::npos) << lines[0];
    for (int i = 1; i <= 3; ++i) EXPECT_NE(lines[static_cast<std::size_t>(i)].find("did not start"), std::string::npos);
    EXPECT_EQ(lines[4], "4 levels: 0 won, 1 lost, 3 did not end");
    EXPECT_NE(run.err.find("error: level 2"), std::string::npos) << run.err;
    EXPECT_EQ(run_host(folder.path(), "level 3").status, 1);
    EXPECT_EQ(run_host(folder.path(), "level 9").status, 1);
}

TEST(HostLevel, RefusesBadArguments) {
    for (const char* args : {"level", "level 0", "level -1", "level x", "level 1 2", "level 1 --seed",
                             "level 1 --seed -3", "level 1 --bogus", "level 1 --continues -1",
                             "level 1 --continues 1001", "level 1 --max-seconds 0", "level 1 --max-seconds 1x",
                             "level 1 --video", "level 1 --video maybe", "level-all 3", "level-all --seed x"}) {
        const HostRun run = run_host(assets, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
}

}  // namespace
