/*
 * Checks how file names are sorted into records and other files. One function recognises a
 * record's name in its plain, unreadable and temporary forms and turns down level names; the other
 * matches the temporary file of a given record. Where the state classes publish a name or build
 * one, the list takes it from them.
 */
#include "core/RecordNames.h"

#include <gtest/gtest.h>

#include "state/CandyMagic.h"
#include "state/CandyManager.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyRushLv.h"
#include "state/CandyStage.h"
#include "state/CandyStarBox.h"
#include "state/CandyTask.h"

namespace {

TEST(RecordNames, EveryRecordOfTheGameAndItsFormsAreKnown) {
    const CandyMagic magic;
    std::vector<std::string> names = {
        CandyMagic::record, CandyMagic::old_record, CandyMagic::signed_record, CandyMagic::package0_record,
        CandyStarBox::record, CandyQuiroTrack::old_record, CandyRushLv::record, CandyTask::gift_record,
        CandyTask::day_record(20240131), CandyTask::day_old_record(7), CandyStage::record_name("001"),
        CandyStage::old_record_name("002"), CandyManager::music_record, CandyManager::date_used_old_record,
        "vekt_tongji_n_count_goon", "n_count_magicused", "pending_buy_results", "ib_first_video_play",
        "bshowed_gdpr", "FIRST_GOONCOIN_DONE", "ii_count_fail_times_current_level", "wakeUp", "backToMap",
        // A newer record not listed yet still follows the naming convention.
        "vekt_anything",
    };
    // The product ids of the purchase table are record names too, so they go through the same
    // three forms.
    for (const BuyPoint& row : magic.buy_points) names.push_back(row.product_id);
    for (const std::string& name : names) {
        EXPECT_TRUE(record_names::is_record_name(name)) << name;
        EXPECT_TRUE(record_names::is_record_name(name + ".unreadable")) << name;
        EXPECT_TRUE(record_names::is_record_name(name + ".tmp.a1B2c3")) << name;
    }
    // Near misses: a prefix without its underscore, a suffix word alone, and a temporary name with
    // too short an ending.
    for (const char* level : {"level_1", "lv_12", "fruit", "my_economy", "vekt", "unreadable", "a.tmp.abc"}) {
        EXPECT_FALSE(record_names::is_record_name(level)) << level;
    }
}

TEST(RecordNames, TheWritersTemporaryPattern) {
    using record_names::is_temp_file_of;
    EXPECT_TRUE(is_temp_file_of("rec.tmp.Ab3xYZ", "rec"));
    // An empty record name accepts the temporary file of any record.
    EXPECT_TRUE(is_temp_file_of("rec.tmp.Ab3xYZ", ""));
    // The name has to match in full; neither its beginning nor its end is enough.
    EXPECT_FALSE(is_temp_file_of("rec.tmp.Ab3xYZ", "re"));
    EXPECT_FALSE(is_temp_file_of("xrec.tmp.Ab3xYZ", "rec"));
    // Each has one thing wrong: five characters at the end, seven, a hyphen among them, no dot
    // before them, and no record name in front.
    for (const char* other : {"rec.tmp.Ab3xY", "rec.tmp.Ab3xYZ1", "rec.tmp.Ab3-YZ", "rec.tmpXAb3xYZ", ".tmp.Ab3xYZ"}) {
        EXPECT_FALSE(is_temp_file_of(other, "")) << other;
    }
}

}  // namespace
