/*
 * Runs the host's play and autoplay commands through run_host and judges them by exit status,
 * printed output and error text, without touching game objects directly. Long outputs are pinned
 * in golden files: a test collects its text, then expect_golden compares it with the stored file
 * or, in update mode, overwrites that file. Levels come from the asset folder, the benchmark
 * folder or a TempFolder filled by the test. Exit status 0 means the run went through, 1 that the
 * level failed to load or play, and 2 that the arguments were refused.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "HostRun.h"
#include "board/ClearFixture.h"
#include "driver/PlainLevel.h"
#include "support/TempFolder.h"

namespace {

const std::string assets = TEST_ASSET_ROOT;
// Plain concatenation, so the asset root has to end in a slash. It also has to stay below assets,
// as constants in one file are initialised in order.
const std::string golden_folder = assets + "../tests/driver/golden/";

// Only the variable's presence counts: an empty value or 0 switches updating on as well.
bool update_golden() { return std::getenv("GAME_UPDATE_GOLDEN") != nullptr; }

// In update mode nothing is compared, so a test passes whatever its text is. Binary mode keeps
// line ends as the host printed them.
void expect_golden(const std::string& name, const std::string& text) {
    const std::string path = golden_folder + name;
    if (update_golden()) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        return;
    }
    EXPECT_EQ(text, read_file(path)) << "rerun with GAME_UPDATE_GOLDEN=1 to accept a change to " << name;
}

// The last line that is not empty, without its newline: "a\nb\n\n" gives "b". Text that is empty
// or only newlines gives "".
std::string last_line(const std::string& text) {
    const std::size_t end = text.find_last_not_of('\n');
    if (end == std::string::npos) return "";
    const std::size_t start = text.rfind('\n', end);
    return text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
}

// Plain groups, a line + line, taps on a gap and off the board, and a refused tap, with each
// move's steps and board.
TEST(HostPlay, GoldenOutput) {
    const HostRun run = run_host(assets, "play screen/lv_012 --taps '2,5 3,6 4,6 3,6 0,0 20,3 4,9 2,2' --board --trace");
    // Has to stop the test here: in update mode a failed run would otherwise replace the golden
    // text.
    ASSERT_EQ(run.status, 0) << run.err;
    expect_golden("play_lv_012.txt", run.out);
}

// Every authored level, every benchmark board and a few seeded plain boards end with a result,
// and each signature line is the pinned one: a change that alters play shows as a changed
// signature.
TEST(HostPlay, AutoplaySignatures) {
    std::string signatures;
    // Uses EXPECT rather than ASSERT, so one bad board does not hide the results of those after
    // it.
    auto sign = [&](const std::string& folder, const std::string& name) {
        const HostRun run = run_host(folder, "autoplay " + name + " --seed 1");
        EXPECT_EQ(run.status, 0) << name << ": " << run.err;
        const std::string line = last_line(run.out);
        EXPECT_EQ(line.rfind("signature: ", 0), 0u) << name;
        // Exit status 0 is not enough, since a run cut short by its tap cap also exits with 0.
        EXPECT_EQ(line.find("stopped"), std::string::npos) << name << " did not reach a result";
        signatures += line + "\n";
    };
    for (int n = 1; n <= 12; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "lv_%03d", n);
        sign(assets, std::string("screen/") + name);
    }
    const std::string boards = assets + "../bench/boards/";
    std::vector<std::string> board_names;
    for (const auto& entry : std::filesystem::directory_iterator(boards)) {
        if (entry.path().extension() == ".txt") board_names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified, while the golden file depends on the order of its lines.
    std::sort(board_names.begin(), board_names.end());
    for (const std::string& name : board_names) sign(boards, name);
    TempFolder plain;
    // The seed here only shapes the board and its name, as in plain_9x9_5_1; the game itself is
    // still played with seed 1.
    const struct {
        int rows, cols, colours;
        unsigned seed;
    } plain_boards[] = {{9, 9, 5, 1}, {9, 9, 5, 2}, {9, 9, 4, 3}, {12, 8, 6, 4}, {15, 15, 5, 5}, {20, 20, 5, 6}};
    for (const auto& b : plain_boards) {
        const std::string name = "plain_" + std::to_string(b.rows) + "x" + std::to_string(b.cols) + "_" +
                                 std::to_string(b.colours) + "_" + std::to_string(b.seed);
        plain.write(name, plain_level_text(b.rows, b.cols, b.colours, 40, b.seed));
        sign(plain.path(), name);
    }
    expect_golden("autoplay_signatures.txt", signatures);
}

TEST(HostPlay, SameSeedSameGame) {
    const HostRun a = run_host(assets, "autoplay screen/lv_005 --seed 7");
    const HostRun b = run_host(assets, "autoplay screen/lv_005 --seed 7");
    EXPECT_EQ(a.status, 0);
    EXPECT_EQ(a.out, b.out);
}

// While a tutorial runs the automatic player taps inside its region, though a larger group lies
// outside. The goal is out of reach: a level without goals is won by its opening pass.
TEST(HostPlay, TutorialFirstTapIsAnAllowedCell) {
    TempFolder folder;
    std::filesystem::create_directories(folder.path() + "screen");
    const std::string help = "[help]\r\n[help_png_begin]help_region_one.png[help_png_begin]\r\n"
                             "[help_screen]\r\n000\r\n011\r\n011\r\n000\r\n[help_screen]\r\n[help]\r\n";
    // Rows are written top first but taps count from the bottom. The four 3s at the bottom are the
    // larger group; the three 1s reach into the region at 2,1 and 2,2, hence the expected tap 2,1.
    folder.write("screen/taught", clear_fixture::level({"0 1 2", "2 1 1", "3 0 2", "3 3 3"}, {}, 4,
                                                       "[moves_total]5[moves_total]\r\n[target_s0]100000[target_s0]\r\n" +
                                                           help));
    const HostRun run = run_host(folder.path(), "autoplay screen/taught --max-taps 1");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("tutorial: help_region_one.png"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("move 1: tap 2,1 "), std::string::npos) << run.out;
}

TEST(HostPlay, RefusesBadArguments) {
    for (const char* args :
         {"play screen/lv_001", "play --taps 1,1", "play screen/lv_001 --taps ''", "play screen/lv_001 --taps 1",
          "play screen/lv_001 --taps 1,x", "play screen/lv_001 --taps 1,2,3", "play screen/lv_001 --taps 99999999,1",
          "play screen/lv_001 --taps 1,1 --max-passes 0", "play screen/lv_001 --taps 1,1 --seed -1",
          "play screen/lv_001 --taps 1,1 --seed 4294967296", "play screen/lv_001 --taps 1,1 --bogus",
          "play screen/lv_001 screen/lv_002 --taps 1,1", "autoplay screen/lv_001 --max-taps 0",
          "autoplay screen/lv_001 --max-taps 1x", "autoplay", "autoplay screen/lv_001 --taps 1,1"}) {
        const HostRun run = run_host(assets, args);
        EXPECT_EQ(run.status, 2) << args;
        EXPECT_FALSE(run.err.empty()) << args;
    }
    // These command lines are well formed and fail on the level name, so the status is 1 instead
    // of 2.
    EXPECT_EQ(run_host(assets, "play screen/no_such_level --taps 1,1").status, 1);
    EXPECT_EQ(run_host(assets, "autoplay ../secrets").status, 1);
    // Taps off the board are game events, not errors.
    EXPECT_EQ(run_host(assets, "play screen/lv_001 --taps '-5,-5 1000000,2'").status, 0);
}

TEST(HostPlay, LevelOutsideItsLimits) {
    TempFolder folder;
    folder.write("long", clear_fixture::level({"0 1 2", "3 1 1", "2 0 3", "0 0 1"}, {}, 4,
                                              "[moves_total]10000[moves_total]\r\n"));
    const HostRun run = run_host(folder.path(), "autoplay long");
    EXPECT_EQ(run.status, 1);
    // The message has to name the key at fault, so that a level's author can find it.
    EXPECT_NE(run.err.find("moves_total"), std::string::npos) << run.err;
}

// A cap of one pass lets plain groups through and stops the first combination.
TEST(HostPlay, DidNotSettle) {
    const HostRun run = run_host(assets, "play screen/lv_001 --taps '4,0 3,3 3,4 3,3' --max-passes 1");
    EXPECT_EQ(run.status, 1);
    // Moves are numbered from 1, so a 4 here also shows that the first three taps were moves that
    // settled within the single pass.
    EXPECT_NE(run.err.find("move 4 did not settle"), std::string::npos) << run.err;
}

}  // namespace
