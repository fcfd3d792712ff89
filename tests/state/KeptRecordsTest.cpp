// The small records of the model, each owner through one table: what a load leaves in memory,
// and what its first save leaves on disk.
#include <gtest/gtest.h>

#include <functional>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "core/PF.h"
#include "state/CandyQuiroTrack.h"
#include "state/CandyStarBox.h"

namespace {

using plat::JavaValue;

class KeptRecordsTest : public EconomyTest {
protected:
    KeptRecordsTest() {
        java.define("of_get_today_number", "()J", JavaValue(std::int64_t{20240310}));
        java.define("of_get_yesterday_number", "()J", JavaValue(std::int64_t{20240309}));
    }
};

TEST_F(KeptRecordsTest, EachOwnerAtLoadAndItsFirstSave) {
    struct Owner {
        std::string record;
        std::string full;    // sound, every key
        std::string older;   // sound, a key of later builds missing
        std::int64_t full_value, older_value, default_value;
        // Loads a fresh owner, returns the value it holds, then saves it.
        std::function<std::int64_t()> load_and_save;
    };
    const Owner owners[] = {
        {CandyStarBox::record, "[il_box_opened_count]4[il_box_opened_count]\r\n", "\r\n", 4, 0, 0,
         [] {
             CandyStarBox box;
             box.of_load_info();
             const std::int64_t value = box.il_box_opened_count;
             box.of_opened_box();
             return value;
         }},
        {CandyQuiroTrack::record,
         "[il_max_level]9[il_max_level]\r\n[il_last_level]8[il_last_level]\r\n[is_last_model]002[is_last_model]\r\n"
         "[is_last_level_version]3[is_last_level_version]\r\n",
         "[il_max_level]7[il_max_level]\r\n[il_last_level]6[il_last_level]\r\n", 9, 7, 0,
         [] {
             CandyQuiroTrack track;
             track.of_load_track_info();
             const std::int64_t value = track.il_max_level;
             track.of_save_track_info();
             return value;
         }},
        // The sign-in: the day offered (signed yesterday, day 2 follows with 3).
        {CandyMagic::signed_record, "[date]20240309[date]\r\n[count]2[count]\r\n", "[count]4[count]\r\n", 3, 1, 1,
         [this] {
             const std::int64_t value = magic().of_everyday_signed_count();
             magic().of_everyday_signed_do();
             return value;
         }},
    };
    struct Kind {
        const char* what;
        bool fail_read;
        bool kept;  // unreadable: defaults in memory, the record kept aside at the save
    };
    const Kind kinds[] = {{"missing", false, false}, {"read", false, false},     {"failed read", true, true},
                          {"noise", false, true},    {"cut short", false, true}, {"older", false, false}};
    for (const Owner& owner : owners) {
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(owner.record + ": " + kind.what);
            TempFolder folder;
            const std::string what = kind.what;
            std::string text = what == "missing" ? "" : what == "older" ? owner.older : owner.full;
            if (what == "noise") text = "\x7f]]x[\x01";
            if (what == "cut short") text = owner.full.substr(0, owner.full.size() - 9);
            place_record(folder, owner.record, text, kind.fail_read);
            const std::int64_t expected = kind.kept ? owner.default_value
                                          : what == "read"  ? owner.full_value
                                          : what == "older" ? owner.older_value
                                                            : owner.default_value;
            EXPECT_EQ(owner.load_and_save(), expected);
            EXPECT_FALSE(folder.read(owner.record).empty()) << "saved";
            // The sign-in reads its record again before it saves: once the read succeeds
            // there is nothing to keep aside.
            const bool kept = kind.kept && !(kind.fail_read && owner.record == CandyMagic::signed_record);
            EXPECT_EQ(folder.read(owner.record + ".unreadable"), kept ? text : "");
        }
    }
}

}  // namespace
