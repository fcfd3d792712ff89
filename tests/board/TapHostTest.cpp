/*
 * Runs the host program as a child process and judges it by its exit status and standard output.
 * Some tests use the authored levels in the asset folder, others write a small level into a
 * temporary folder first. A status of 0 means the taps were played, 1 that a well-formed request
 * failed, and 2 that the arguments were refused.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "ClearFixture.h"
#include "support/TempFolder.h"

namespace {

const std::string assets = TEST_ASSET_ROOT;
// Joined without a separator, so the asset root has to end in a slash.
const std::string golden_folder = assets + "../tests/board/golden/";

std::string read_file(const std::string& path) {
    // Binary mode keeps line ends as they are for an exact comparison. A file that cannot be
    // opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

struct HostRun {
    // Stays -1 when the host could not be started or did not exit normally, which matches none of
    // the expected statuses.
    int status = -1;
    std::string out;
};

// Runs the host on an asset folder; its standard output is kept, its errors dropped.
HostRun run_host(const std::string& folder, const std::string& args) {
    // The command goes through a shell, so callers quote arguments that hold spaces, and the
    // folder path must not need quoting.
    const std::string command = std::string(HOST_BINARY) + " --assets " + folder + " " + args + " 2> /dev/null";
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
    // Closing the pipe also waits for the child. Its output has been read to the end by now, so it
    // cannot be stuck on a full pipe.
    const int status = pclose(pipe);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A group with a special and a splash, a second group, a lone special, a gap and a tap off
// the board. GAME_UPDATE_GOLDEN=1 rewrites the expected text.
TEST(HostTap, GoldenOutput) {
    const HostRun run = run_host(assets, "tap screen/lv_012 --taps '5,8 8,1 5,8 5,4 0,0 20,3'");
    // Stops here on failure, so a failed run can never overwrite the expected text.
    ASSERT_EQ(run.status, 0);
    const std::string path = golden_folder + "tap_lv_012.txt";
    if (std::getenv("GAME_UPDATE_GOLDEN") != nullptr) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << run.out;
        return;
    }
    EXPECT_EQ(run.out, read_file(path)) << "rerun with GAME_UPDATE_GOLDEN=1 to accept a change";
}

TEST(HostTap, EveryAuthoredLevel) {
    for (int n = 1; n <= 12; ++n) {
        char name[16];
        std::snprintf(name, sizeof name, "lv_%03d", n);
        const HostRun run = run_host(assets, std::string("tap screen/") + name + " --taps '0,0 3,3 4,2 2,4'");
        EXPECT_EQ(run.status, 0) << name;
        EXPECT_NE(run.out.find("hint:"), std::string::npos) << name;
    }
}

TEST(HostTap, RefusesBadArguments) {
    for (const char* args : {"tap screen/lv_001", "tap --taps 1,1", "tap screen/lv_001 --taps ''",
                             "tap screen/lv_001 --taps 1", "tap screen/lv_001 --taps 1,x", "tap screen/lv_001 --taps 1,2,3",
                             "tap screen/lv_001 --taps '1,2 ,3'", "tap screen/lv_001 --taps 99999999,1",
                             "tap screen/lv_001 --taps 1,1 --max-passes 0", "tap screen/lv_001 --taps 1,1 --max-passes x",
                             "tap screen/lv_001 --taps 1,1 --seed -1", "tap screen/lv_001 --taps 1,1 --bogus"}) {
        EXPECT_EQ(run_host(assets, args).status, 2) << args;
    }
    EXPECT_EQ(run_host(assets, "tap screen/no_such_level --taps 1,1").status, 1);
    // Cells off the board are still valid arguments. Size is limited too: 1000000 is accepted
    // while 99999999 above is refused.
    EXPECT_EQ(run_host(assets, "tap screen/lv_001 --taps '-5,-5 1000000,2'").status, 0);
}

// Goods on an exit leave in an automatic pass, which a cap of one pass does not allow.
TEST(HostTap, StopsAtThePassCap) {
    TempFolder folder;
    folder.write("goods", clear_fixture::level({"1 2 1", "2 1 2", "0 0 1", "2 x 2"}, {{"exit", "0,1"}}));
    HostRun run = run_host(folder.path(), "tap goods --taps 1,0 --max-passes 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("did not settle"), std::string::npos);
    // The level needs one automatic pass, yet a cap of one was reported as not settled. The cap
    // therefore has to be larger than the number of passes needed.
    run = run_host(folder.path(), "tap goods --taps 1,0 --max-passes 2");
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("settled after 1 automatic pass\n"), std::string::npos) << run.out;
}

// A combination marks its cells and lists the actions it queues.
TEST(HostTap, Combination) {
    TempFolder folder;
    folder.write("combo", clear_fixture::level({"1 2 3 1", "3 1 2 3", "2 0- 0B 2", "1 2 3 1"}));
    const HostRun run = run_host(folder.path(), "tap combo --taps 1,1");
    EXPECT_EQ(run.status, 0);
    // The row line at (1,1) is tapped and the bomb to its right is the partner. Both queued
    // actions start from the tapped cell, not from the partner.
    EXPECT_NE(run.out.find("move: bomb + line (4), partner (1,2)\nmarked 9 cells\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("  bomb and line rows (6) at (1,1), colour 0, stage 2\n"
                           "  bomb and line columns (7) at (1,1), colour 0, stage 2\n"),
              std::string::npos)
        << run.out;
}

}  // namespace
