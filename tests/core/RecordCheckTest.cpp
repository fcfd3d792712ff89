/*
 * Covers two layers that guard stored records: the check that judges a tagged text as sound, torn
 * or corrupt, and the reader that applies it to a file and may turn to an older record name. The
 * answer carries a status, the name it came from and the text. The rule that ties them together is
 * that damage in the new record is reported as a failure and never hidden by the old value.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "LogCapture.h"
#include "RecordFaults.h"
#include "TempFolder.h"
#include "core/PF.h"
#include "core/RecordCheck.h"
#include "platform/Files.h"

namespace {

TEST(RecordCheck, DamageOfTaggedRecords) {
    // The first list names the keys the owner reads, the second those among them whose value must
    // be a count in range.
    const std::vector<std::string> keys = {"n", "s"};
    const std::vector<std::string> counts = {"n"};
    struct Row {
        std::string text;
        std::string damage;  // prefix of the answer; "" for sound
    };
    // Between and after closed pairs only line ends may stand, so even one trailing space is torn.
    // Counts run from 0 to 1000000 inclusive. The twenty-digit numbers do not fit 64 bits and must
    // still come out as corrupt, not wrap round into the range.
    const Row rows[] = {
        {"", ""},
        {"[n]5[n]\r\n[s]x[s]\r\n", ""},
        {"[n]5[n]\r\n[s]x[s]\r\n\n\r\r\n", ""},
        {"[n]5[n]", ""},
        {"[s]x[s]\r\n", ""},                 // a missing key is no damage
        {"[other]1[other]\r\n", ""},         // nor one the owner does not read
        {"[n]abc[n]\r\n", ""},               // not a number: atol reads 0
        {"[n]1000000[n]", ""},
        {"[n]0[n]", ""},
        {"\r\n", ""},
        {"[n]5[n]\r\n[s]x", "torn"},
        {"[n]5[n]\r\n[s]", "torn"},
        {"[n]5[n]\r\n[", "torn"},
        {"[n]5", "torn"},
        {"[n]5[n]\r\nzz", "torn"},
        {"[n]5[n] ", "torn"},
        {"garbage", "torn"},
        {"[n]-1[n]", "corrupt"},
        {"[n]1000001[n]", "corrupt"},
        {"[n]-99999999999999999999[n]", "corrupt"},
        {"[n]99999999999999999999[n]", "corrupt"},
    };
    for (const Row& row : rows) {
        const std::string damage = tagged_record_damage(row.text, keys, counts);
        // Sound rows need a test of their own, because every answer starts with an empty prefix.
        if (row.damage.empty()) {
            EXPECT_EQ(damage, "") << row.text;
        } else {
            EXPECT_EQ(damage.rfind(row.damage, 0), 0u) << row.text << " gave " << damage;
        }
    }
}

TEST(RecordCheck, ReadingFallsBackOnlyForAnEmptyRecord) {
    TempFolder dir;
    LogCapture log;
    const std::vector<std::string> keys = {"n"};
    dir.write("old", "[n]4[n]");

    CheckedRecord r = read_checked_record("t", "new", "old", keys, keys);
    EXPECT_EQ(r.status, plat::ReadStatus::read);
    EXPECT_EQ(r.source, "old");
    EXPECT_EQ(r.text, "[n]4[n]");

    // The old record still holds a good 4 at this point. Handing it out would silently take the
    // player back to an earlier state.
    dir.write("new", "[n]5");
    r = read_checked_record("t", "new", "old", keys, keys);
    EXPECT_EQ(r.status, plat::ReadStatus::failed) << "damaged is unreadable, not missing";
    EXPECT_EQ(r.text, "");
    EXPECT_EQ(r.source, "new");
    EXPECT_TRUE(log.contains("t: record new torn"));

    // The text is sound again, so this failure can come only from the read itself.
    dir.write("new", "[n]5[n]");
    fail_every_read("new");
    r = read_checked_record("t", "new", "old", keys, keys);
    EXPECT_EQ(r.status, plat::ReadStatus::failed);
    EXPECT_EQ(r.text, "");
    EXPECT_TRUE(log.contains("t: record new unreadable"));

    std::filesystem::remove(dir.path() + "new");
    std::filesystem::remove(dir.path() + "old");
    // Cleared so that the empty log at the end shows that a record missing under both names is not
    // reported.
    log.clear();
    r = read_checked_record("t", "new", "old", keys, keys);
    EXPECT_EQ(r.status, plat::ReadStatus::missing);
    EXPECT_TRUE(log.lines().empty());
}

}  // namespace
