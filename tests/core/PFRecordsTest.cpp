/*
 * Checks how PF saves and reads small text records as files, in the writable folder or in a folder
 * given by the caller. The tests cover which names are accepted, what a save leaves on disk when
 * it fails, how reads report missing and unreadable files, and when leftover temporary files are
 * removed. Most tests work in a TempFolder and compare its whole listing, so a stray file fails
 * them as surely as wrong content. Injected faults are queued in the shared plat::Files instance,
 * and each one is used up by a single attempt.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>

#include "LogCapture.h"
#include "TempFolder.h"
#include "core/AtomicWrite.h"
#include "core/PF.h"
#include "core/RecordCheck.h"

namespace {

using plat::ReadStatus;

TEST(PFRecords, ReadsBackWhatWasWritten) {
    TempFolder dir;
    EXPECT_EQ(PF::read_string("vekt_shezhi_ib_sound"), "");
    EXPECT_TRUE(PF::save_string("vekt_shezhi_ib_sound", "true"));
    EXPECT_EQ(PF::read_string("vekt_shezhi_ib_sound"), "true");

    // A shorter text saved over a longer one must leave none of the old tail behind.
    EXPECT_TRUE(PF::save_string("r", "a much longer text"));
    EXPECT_TRUE(PF::save_string("r", "short"));
    EXPECT_EQ(dir.read("r"), "short");

    // An empty value still makes a file, though read_string gives "" for a missing record too.
    // Only the status from read_record tells the two apart.
    EXPECT_TRUE(PF::save_string("r", ""));
    EXPECT_EQ(PF::read_string("r"), "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() + "r"));

    // The text is cut at its first NUL: of the five characters given, only "ab" reaches the file.
    EXPECT_TRUE(PF::save_string("nul", std::string("ab\0cd", 5)));
    EXPECT_EQ(dir.read("nul"), "ab");
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"nul", "r", "vekt_shezhi_ib_sound"}));
}

TEST(PFRecords, FolderFormsNameOneFileWithOrWithoutSlash) {
    TempFolder dir;
    const std::string folder = dir.path() + "dev";
    std::filesystem::create_directory(folder);
    // Saving through one form of the folder and reading through the other proves that both lead to
    // the same file, in both directions.
    EXPECT_TRUE(PF::save_string(folder, "map_postion", "1,2"));
    EXPECT_EQ(PF::read_string(folder + "/", "map_postion"), "1,2");
    EXPECT_TRUE(PF::save_string(folder + "/", "map_postion", "3"));
    EXPECT_EQ(PF::read_string(folder, "map_postion"), "3");
    // A level's developer copy lives under its asset path.
    std::filesystem::create_directory(folder + "/screen");
    EXPECT_TRUE(PF::save_string(folder, "screen/lv_001", "x"));
    EXPECT_EQ(PF::read_string(folder, "screen/lv_001"), "x");
}

TEST(PFRecords, NameRules) {
    TempFolder dir;
    LogCapture log;
    // One character past the longest accepted name: 200 characters pass and 201 are refused.
    const std::string long_name(201, 'a');
    const std::string accepted[] = {"731904.com.grendoly.solvarinth.free.coin1.99", "vekt_moshi_nubix_candy_save2_001",
                                    "FIRST_GOONCOIN_DONE", "a-b.c", std::string(200, 'b')};
    for (const auto& name : accepted) {
        EXPECT_TRUE(PF::save_string(name, "v")) << name;
        EXPECT_EQ(PF::read_string(name), "v") << name;
    }
    const std::string refused[] = {"", ".", "..", "a/b", "../x", "/x", "a..b", "a b", "a\\b", long_name};
    for (const auto& name : refused) {
        // Cleared on each pass, so that the "refused" line found below belongs to this name and
        // not to an earlier one.
        log.clear();
        EXPECT_FALSE(PF::save_string(name, "v")) << name;
        // A refused name reads as failed, not missing, so a caller can tell a bad name from a
        // record that was never saved.
        EXPECT_EQ(PF::read_record(name).status, ReadStatus::failed) << name;
        EXPECT_TRUE(log.contains("refused")) << name;
    }
    // Folder forms take relative paths of plain names, never absolute or climbing ones.
    const std::string refused_paths[] = {"", "/x", "../x", "a/../b", "a//b", "a/./b", "a/"};
    for (const auto& name : refused_paths) {
        EXPECT_FALSE(PF::save_string(dir.path(), name, "v")) << name;
        EXPECT_EQ(PF::read_string(dir.path(), name), "") << name;
    }
    // An empty folder is refused as well. It does not stand for the writable folder or the working
    // directory.
    EXPECT_FALSE(PF::save_string("", "x", "v"));
    EXPECT_EQ(PF::read_record("", "x").status, ReadStatus::failed);
    // One file for each accepted name means that no refused save left anything in the folder.
    EXPECT_EQ(dir.entries().size(), std::size(accepted));
}

TEST(PFRecords, NoWritableFolderWritesNothing) {
    // The Files instance is shared by the whole process, so the old folder is kept here and put
    // back at the end for later tests.
    const std::string previous = plat::Files::instance().writable_dir();
    plat::Files::instance().set_writable_dir("");
    LogCapture log;
    EXPECT_FALSE(PF::save_string("x", "v"));
    EXPECT_EQ(PF::read_string("x"), "");
    // With an empty folder joined to the name, the path would be plain "x" in the working
    // directory. Nothing may appear there.
    EXPECT_FALSE(std::filesystem::exists("x"));
    plat::Files::instance().set_writable_dir(previous);
}

// Every failed write keeps the old record byte for byte and leaves no temporary file.
class FailedWrite : public testing::Test {
protected:
    // Each test starts from one good record. ASSERT is used because expect_kept means nothing if
    // the old text was never written.
    void SetUp() override { ASSERT_TRUE(PF::save_string("rec", "old")); }
    // Holds for failures on "rec" itself: the old text is intact, the listing has no temporary
    // file beside it, and the failure was logged.
    void expect_kept() {
        EXPECT_EQ(dir.read("rec"), "old");
        EXPECT_EQ(dir.entries(), (std::vector<std::string>{"rec"}));
        EXPECT_TRUE(log.contains("cannot write"));
    }
    TempFolder dir;
    LogCapture log;
};

TEST_F(FailedWrite, FaultHook) {
    plat::Files::instance().fail_next("rec");
    EXPECT_FALSE(PF::save_string("rec", "new"));
    expect_kept();
    EXPECT_TRUE(PF::save_string("rec", "new")) << "the hook fails only the next write";
}

// Makes the system itself refuse the write, where FaultHook only simulates a failure. The limit of
// 4 bytes lies below the 22 of the new text.
TEST_F(FailedWrite, FileSizeLimit) {
    struct rlimit old_limit {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old_limit), 0);
    // Going over the file size limit raises SIGXFSZ, which ends the process by default. Ignored,
    // it lets the write return an error instead.
    auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_limit;
    // Only the soft limit is lowered. The hard limit stays, so the old soft limit can be restored
    // without privileges.
    small.rlim_cur = 4;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The result is kept and checked only after the limit and handler are restored, since test
    // output sent to a file would fall under the limit too.
    const bool written = PF::save_string("rec", "longer than four bytes");
    setrlimit(RLIMIT_FSIZE, &old_limit);
    std::signal(SIGXFSZ, old_handler);
    EXPECT_FALSE(written);
    expect_kept();
}

TEST_F(FailedWrite, MissingFolder) {
    EXPECT_FALSE(PF::save_string(dir.path() + "absent", "rec", "new"));
    expect_kept();
}

// A folder already stands where the record should go. The save must fail, leave the folder in
// place and clean up its own temporary file, so the listing holds just "d" and "rec".
TEST_F(FailedWrite, FolderAtTheRecordsPath) {
    std::filesystem::create_directory(dir.path() + "d");
    EXPECT_FALSE(PF::save_string("d", "new"));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "d"));
    EXPECT_EQ(dir.entries(), (std::vector<std::string>{"d", "rec"}));
}

TEST(PFRecords, ReadReportsWhatHappened) {
    TempFolder dir;
    LogCapture log;
    dir.write("written", "abc");
    std::filesystem::create_directory(dir.path() + "folder");
    EXPECT_EQ(PF::read_record("absent").status, ReadStatus::missing);
    // This must come before the reads below, which do log their failures.
    EXPECT_TRUE(log.lines().empty()) << "a missing record is not worth a log line";
    auto written = PF::read_record("written");
    EXPECT_EQ(written.status, ReadStatus::read);
    EXPECT_EQ(written.text, "abc");
    EXPECT_EQ(PF::read_record("folder").status, ReadStatus::failed);

    // A failed read is tried twice more at once: one or two failures still read the record.
    for (int failures = 1; failures <= 3; ++failures) {
        // Each call queues one more failure. With 1 or 2 queued, the second or third attempt
        // succeeds. With 3, all attempts are spent and the read reports failed with empty text. No
        // failure is left over for the next pass.
        for (int i = 0; i < failures; ++i) plat::Files::instance().fail_next("written");
        const auto hooked = PF::read_record("written");
        EXPECT_EQ(hooked.status, failures < 3 ? ReadStatus::read : ReadStatus::failed) << failures;
        EXPECT_EQ(hooked.text, failures < 3 ? "abc" : "") << failures;
    }
    EXPECT_EQ(PF::read_record("written").text, "abc") << "the hook fails only the next reads";
    EXPECT_TRUE(log.contains("cannot read"));
}

TEST(PFRecords, OversizeFileIsRefused) {
    TempFolder dir;
    LogCapture log;
    {
        std::FILE* f = std::fopen((dir.path() + "big").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Seeking to the limit and writing one byte makes a file of max_file_size + 1 bytes, the
        // smallest that is too large, without writing out the rest.
        std::fseek(f, static_cast<long>(plat::Files::max_file_size), SEEK_SET);
        std::fputc('x', f);
        std::fclose(f);
    }
    EXPECT_EQ(PF::read_record("big").status, ReadStatus::failed);
}

}  // namespace

namespace {

TEST(PFRecords, LeftoverTemporaryFilesGoAtTheNextWriteAndAtStartUp) {
    TempFolder dir;
    LogCapture log;
    // Left by saves cut short between the temporary file and its rename, and files of other
    // patterns beside them.
    const std::vector<std::string> leftovers = {"rec.tmp.AbC123", "rec.tmp.zzzzzz"};
    // Near misses of the pattern, which is the record's name, ".tmp." and exactly six letters or
    // digits. These have five, seven or an underscore among them, or lack ".tmp." altogether.
    const std::vector<std::string> others = {"rec.tmp.abc12", "rec.tmp.abc1234", "rec.tmp.ab_123", "rec.bak",
                                             "rec.unreadable", "xrec"};
    for (const std::string& name : leftovers) dir.write(name, "partial");
    for (const std::string& name : others) dir.write(name, "keep");
    // A true leftover, but of another record. Saving "rec" must not touch it; only the start-up
    // sweep does.
    dir.write("other.tmp.Q1w2E3", "partial");

    ASSERT_TRUE(PF::save_string("rec", "new"));
    std::vector<std::string> expected = others;
    expected.push_back("other.tmp.Q1w2E3");
    expected.push_back("rec");
    // entries() is compared as a sorted list, so the expected names must be in order too.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(dir.entries(), expected);
    EXPECT_TRUE(log.contains("removed leftover " + dir.path() + "rec.tmp.AbC123"));

    // A failed write removes nothing.
    dir.write("rec.tmp.AbC123", "partial");
    plat::Files::instance().fail_next("rec");
    EXPECT_FALSE(PF::save_string("rec", "newer"));
    EXPECT_EQ(dir.read("rec.tmp.AbC123"), "partial");

    // Start-up clears the folder of every record's leftovers, and of nothing else.
    remove_temp_leftovers(dir.path());
    // Just this name leaves the expected list. The "rec" leftover written again above was never in
    // it, so the comparison also proves that the sweep removed that one.
    expected.erase(std::find(expected.begin(), expected.end(), "other.tmp.Q1w2E3"));
    EXPECT_EQ(dir.entries(), expected);
}

TEST(PFRecords, AFailedSaveIsNotedOnceForItsReporter) {
    TempFolder dir;
    // The list of failed saves outlives a single test, so whatever earlier tests left is taken out
    // first.
    take_failed_saves();
    // Two faults are queued because each of the two saves of "a" uses one up.
    plat::Files::instance().fail_next("a");
    plat::Files::instance().fail_next("a");
    EXPECT_FALSE(PF::save_string("a", "1"));
    EXPECT_FALSE(PF::save_string("a", "1"));
    EXPECT_TRUE(PF::save_string("b", "1"));
    EXPECT_FALSE(PF::save_string("../c", "1"));
    // "a" failed twice but appears once, "b" succeeded and is absent, and a name refused before
    // any write is noted as well. Names keep the order of their first failure.
    EXPECT_EQ(take_failed_saves(), (std::vector<std::string>{"a", "../c"}));
    // Taking the list empties it, so a failure is reported once.
    EXPECT_TRUE(take_failed_saves().empty());
}

}  // namespace
