// The host's exit status tells a failed save, and it refuses texts that are not levels.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>

#include "HostRun.h"
#include "support/TempFolder.h"

namespace {

const std::string assets = TEST_ASSET_ROOT;

// A record that cannot be saved: a folder at its path, unreadable, whose move aside is blocked
// by a folder holding a file at NAME.unreadable.
void block(const TempFolder& records, const std::string& name) {
    std::filesystem::remove(records.path() + name);
    std::filesystem::create_directories(records.path() + name);
    std::filesystem::create_directories(records.path() + name + ".unreadable/x");
}

// Runs the host as on a full disk: no file of it may grow past 512 bytes.
HostRun run_host_on_a_full_disk(const std::string& args) {
    rlimit before{};
    getrlimit(RLIMIT_FSIZE, &before);
    rlimit small = before;
    small.rlim_cur = 512;
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    setrlimit(RLIMIT_FSIZE, &small);
    HostRun run = run_host(assets, args);
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, previous);
    return run;
}

TEST(RecordsHost, ACommandWhoseSaveFailedSaysSoAndExitsOne) {
    TempFolder records;
    const std::string in = "--records '" + records.path() + "' ";
    HostRun run = run_host(assets, in + "economy --award coin_big,5");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out.find("not stored"), std::string::npos);
    const std::string economy = read_file(records.path() + "vekt_daoju_candy_magic_save.100");

    // The economy record no longer fits.
    run = run_host_on_a_full_disk(in + "economy --award coin_big,5");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("coins: 1010\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("not stored: vekt_daoju_candy_magic_save.100\n"), std::string::npos) << run.out;
    EXPECT_EQ(read_file(records.path() + "vekt_daoju_candy_magic_save.100"), economy);

    // An unreadable tracker whose move aside is blocked: the level is played, its save refused.
    block(records, "vekt_tongji_CandyQuiroTrack_savedata");
    run = run_host(assets, in + "level 1");
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.out.find("level 1: won"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("not stored: vekt_tongji_CandyQuiroTrack_savedata\n"), std::string::npos) << run.out;
    EXPECT_TRUE(std::filesystem::is_directory(records.path() + "vekt_tongji_CandyQuiroTrack_savedata"));
}

TEST(RecordsHost, ATextWithoutLevelKeysIsNotALevel) {
    TempFolder folder;
    std::ofstream(folder.path() + "notes") << "[colour]3[colour]\nplain words\n";
    std::ofstream(folder.path() + "some") << "[moves_total]9[moves_total]";
    for (const char* command : {"board", "tap", "play", "autoplay"}) {
        const bool taps = std::string(command) == "tap" || std::string(command) == "play";
        const std::string args = std::string(command) + " notes" + (taps ? " --taps 0,0" : "");
        const HostRun run = run_host(folder.path(), args);
        EXPECT_EQ(run.status, 1) << args;
        EXPECT_NE(run.err.find("not a level: no level keys"), std::string::npos) << args << run.err;
    }
    // Some keys: a board of the defaults.
    const HostRun some = run_host(folder.path(), "board some");
    EXPECT_EQ(some.err.find("not a level"), std::string::npos) << some.err;
}

TEST(RecordsHost, TheConverterRefusesARecordName) {
    TempFolder records;
    const HostRun run = run_host(assets, "--records '" + records.path() + "' convert vekt_daoju_candy_magic_save.100");
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("is a name the game's records use"), std::string::npos) << run.err;
    EXPECT_TRUE(records.entries().empty());
}

}  // namespace
