// The host's game command: the default script from launch through level 1 and back to the map,
// and scripts that fail.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TempFolder.h"
#include "driver/HostRun.h"

namespace {
const std::string assets = TEST_ASSET_ROOT;

// Plain substring search: expected texts may leave out what a line begins with, and a final
// newline in them pins the end of the line.
bool has(const std::string& out, const std::string& line) { return out.find(line) != std::string::npos; }

// Name and path are simply joined, so the folder's path must end in a separator. The folder object
// has to outlive the run that reads the script.
std::string script_file(const TempFolder& folder, const std::string& name, const std::string& text) {
    folder.write(name, text);
    return folder.path() + name;
}

// Takes the last such line, as a run may print several. The 7 skips the newline and "coins ", so
// "\ncoins 1030" gives 1030. Without such a line the result is -1, which the caller's check for
// more than 0 rejects.
long long coins_at_end(const std::string& out) {
    const std::size_t at = out.rfind("\ncoins ");
    return at == std::string::npos ? -1 : std::atoll(out.c_str() + at + 7);
}

TEST(HostGame, DefaultScriptRunsFromLaunchThroughLevelOneBackToTheMap) {
    const HostRun run = run_host(assets, "game --seed 3");
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // This loop proves only that the lines occur, not their order. The searches after it check the
    // order from the level's result onwards.
    for (const char* line : {"scene LayerMenu\n", "dialog opened DialogGDPR z 998 parent LayerMenu listener none\n",
                             "dialog closed DialogGDPR\n", "tap button_play at 240,260\n", "scene LayerStageMap\n",
                             "dialog opened PanelCoinPub z 99 parent LayerStageMap listener none (not counted)\n",
                             "tap level 1 at ",
                             "dialog opened DialogSelect z 998 parent LayerStageMap listener LayerStageMap\n",
                             "scene LayerGame\n", " tap button_target\n", " move 1 at ", " level result: won, score ",
                             "levels 21, opened 2, passed 1, stars ", "  bshowed_gdpr\n"}) {
        EXPECT_TRUE(has(run.out, line)) << line << "\n" << run.out;
    }
    // The result dialog's home button leaves the level for a new map with its own coin bar.
    const std::size_t result = run.out.find(" level result: won, score ");
    // If the result line is missing, the search starts at npos and finds nothing, so the assertion
    // below catches that case too.
    const std::size_t home = run.out.find(" tap button_home at ", result);
    ASSERT_NE(home, std::string::npos) << run.out;
    const std::size_t map = run.out.find(" scene LayerStageMap\n", home);
    ASSERT_NE(map, std::string::npos) << run.out;
    // Searching from the second map onwards keeps the first map's bar, printed before the level,
    // from satisfying the check.
    EXPECT_NE(run.out.find(" dialog opened PanelCoinPub z 99 parent LayerStageMap listener none (not counted)\n", map),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find(" scene ", map + 1), std::string::npos) << run.out;
    EXPECT_FALSE(has(run.out, "missing asset")) << run.out;
    // The same seed prints the same.
    EXPECT_EQ(run_host(assets, "game --seed 3").out, run.out);
}

TEST(HostGame, ASecondRunOverTheRecordsAsksNoConsentAgainAndKeepsTheEconomy) {
    TempFolder records;
    // Drops the trailing separator from the folder given on the command line.
    const std::string folder = records.path().substr(0, records.path().size() - 1);
    const HostRun first = run_host(assets, "--records '" + folder + "' game");
    ASSERT_EQ(first.status, 0) << first.out;
    const long long coins = coins_at_end(first.out);
    ASSERT_GT(coins, 0);

    TempFolder scripts;
    // Asks for the consent dialog explicitly. The first run has stored the consent, so the request
    // must lead on to loading ads instead, which the Java log makes visible.
    const std::string again = script_file(scripts, "again", "native showGDPR\ntap button_play\nwait-scene LayerStageMap\n");
    const HostRun second = run_host(assets, "--records '" + folder + "' --java-log game '" + again + "'");
    ASSERT_EQ(second.status, 0) << second.out;
    EXPECT_FALSE(has(second.out, "dialog opened DialogGDPR")) << second.out;
    EXPECT_TRUE(has(second.out, "of_loadad")) << second.out;
    // The start-up's own coin reward may add to them; nothing is lost.
    EXPECT_GE(coins_at_end(second.out), coins) << second.out;
    // The first run won level 1: its progress is kept.
    EXPECT_TRUE(has(second.out, "levels 21, opened 2, passed 1")) << second.out;
}

TEST(HostGame, AFailingStepNamesItsLineAndTheUsableWidgets) {
    TempFolder scripts;
    const HostRun missing =
        run_host(assets, "game '" + script_file(scripts, "missing", "# waits first\nwait 0.5\ntap no_such_button\n") +
                             "' --step-limit 1");
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(has(missing.out, "step failed: line 3: tap no_such_button: no usable widget \"no_such_button\" within 1 s\n"))
        << missing.out;
    EXPECT_TRUE(has(missing.out, "usable widgets:")) << missing.out;

    // The step itself is well formed and fails only when it runs, because no level has been
    // started. Such failures are printed to the normal output.
    const HostRun autoplay = run_host(assets, "game '" + script_file(scripts, "autoplay", "autoplay\n") + "'");
    EXPECT_EQ(autoplay.status, 1);
    EXPECT_TRUE(has(autoplay.out, "line 1: autoplay: no level scene runs")) << autoplay.out;

    struct Bad {
        const char* text;
        const char* message;
    };
    // Malformed scripts are reported on the error stream instead. The last case shows that blank
    // lines and comments are counted and that Windows line ends are accepted.
    for (const Bad& bad : {Bad{"wait 1\njump 3\n", "line 2: unknown step \"jump\""},
                           Bad{"tap\n", "line 1: \"tap\" takes 1 argument"},
                           Bad{"tap-level 0\n", "line 1: level \"0\" is not a number from 1 to 100000"},
                           Bad{"native buyItemOk\n", "line 1: \"native buyItemOk\" takes one text"},
                           Bad{"key home\n", "line 1: unknown key \"home\""},
                           Bad{"wait forever\n", "line 1: \"forever\" is not a number of seconds"},
                           Bad{"\r\n# only a comment\r\ndump extra\r\n", "line 3: \"dump\" takes 0 arguments"}}) {
        const HostRun run = run_host(assets, "game '" + script_file(scripts, "bad", bad.text) + "'");
        EXPECT_EQ(run.status, 1) << bad.text;
        EXPECT_TRUE(has(run.err, bad.message)) << bad.text << " -> " << run.err;
    }
    // A script that cannot be found ends with status 1 like a failing step, while a bad option
    // value ends with 2.
    EXPECT_EQ(run_host(assets, "game '" + scripts.path() + "none'").status, 1);
    EXPECT_EQ(run_host(assets, "game --step-limit 0").status, 2);
}
}  // namespace
