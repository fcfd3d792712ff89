/*
 * Drives CandyQuiroTrack and checks it from outside, through the texts it hands to the Java bridge
 * and the record it leaves on disk. The fixture gives the player known lives, coins and booster
 * counts, so a complete event text can be written out by hand and compared. Tests set fields on
 * the tracker and on the shared manager, call one method, then read the recorded calls back. The
 * later tests store good, older and damaged records and load them into a tracker to see which
 * values are taken over and which are kept.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "EconomyFixture.h"
#include "RecordFaults.h"
#include "board/CandyTarget.h"
#include "core/PF.h"
#include "state/CandyQuiroTrack.h"

namespace {

class TrackTest : public EconomyTest {
protected:
    // The six counts differ where they can, so a swapped pair would show in the expected text.
    // They must match the u_props_status part of common().
    TrackTest() {
        magic().pub_life = 5;
        magic().pub_money1 = 1234;
        const std::pair<const char*, std::int64_t> counts[] = {{"same", 2},           {"bomb", 0},
                                                               {"hammer", 1},         {"beforelineline", 3},
                                                               {"beforebombbomb", 0}, {"beforesame", 4}};
        for (const auto& [name, count] : counts) magic().of_get_magic(name).il_count = count;
    }
    // EventTexts lends manager a target owned by a local unique_ptr, which is gone once the test
    // body ends. Clearing the pointer here keeps it from reaching the base teardown while
    // dangling.
    ~TrackTest() override { manager.target = nullptr; }

    // Texts sent through one Java method, in order.
    std::vector<std::string> sent(const std::string& method) const {
        std::vector<std::string> out;
        // Both at(0) and std::get throw when a call has no arguments or its first one is not a
        // string, so a changed signature fails the test instead of passing unnoticed.
        for (const auto& call : calls_of(method)) out.push_back(std::get<std::string>(call.args.at(0)));
        return out;
    }
    std::vector<std::string> events() const { return sent("of_satcic_quiro_track"); }

    // Builds the part that the expected events start with. It holds only for last level 12, model
    // 001, page "gaming" and no running rush, so a test must set level and page before comparing
    // with it.
    static std::string common(const std::string& event) {
        return "u_event=" + event +
               "\r\nu_level=12\r\nu_model=001\r\nu_resource_ver=\r\nu_activity=\r\nu_coin_left=1234\r\n"
               "u_page=gaming\r\nu_props_status=life,5;same,2;bomb,0;hammer,1;beforelineline,3;beforebombbomb,0;"
               "beforesame,4;\r\n";
    }

    CandyQuiroTrack track;
};

// The model starts as "001" and not as empty text. StoredRecords relies on this to tell a tracker
// that kept its defaults from one that loaded an empty model.
TEST_F(TrackTest, NewTracker) {
    EXPECT_EQ(track.il_max_level, 0);
    EXPECT_EQ(track.il_last_level, 0);
    EXPECT_EQ(track.is_last_model, "001");
    EXPECT_EQ(track.is_last_level_version, "");
    EXPECT_EQ(track.str_magic_use, "false");
    EXPECT_EQ(track.str_page, "home");
    EXPECT_EQ(track.il_time_used, 0);
}

TEST_F(TrackTest, EventTexts) {
    track.il_last_level = 12;
    track.str_page = "gaming";
    track.il_time_used = 33;
    track.str_magic_use = "true";
    track.str_magic_all = "hammer,same,";
    manager.il_moves_used = 7;
    manager.il_moves_left = 8;
    auto target = std::make_unique<CandyTarget>("");
    target->il_stars = 2;
    target->il_score = 4500;
    manager.target = target.get();

    // Failure, retry and exit share this ending. Success does not, because moves left, stars and
    // score stand between the same fields there.
    const std::string end = "u_move_used=7\r\nu_time_used=33\r\nu_magic_use=true\r\nu_magic_all=hammer,same,\r\n";
    struct Row {
        const char* label;
        std::function<void()> send;
        std::string expected;
    };
    // The lambdas capture by reference and run later in the loop, so they see the tracker and
    // manager as set up above. The coin row shows the argument order: ("hammer", 3, 900) becomes 3
    // added and 900 coins used.
    const Row rows[] = {
        {"start", [&] { track.of_track_start(); }, common("level_start")},
        {"success", [&] { track.of_track_succ(); },
         common("level_succ") +
             "u_move_used=7\r\nu_move_left=8\r\nu_time_used=33\r\nu_stars_count=2\r\nu_score=4500\r\n"
             "u_magic_use=true\r\nu_magic_all=hammer,same,\r\n"},
        {"failure", [&] { track.of_track_fail(); }, common("level_fail") + end},
        {"retry", [&] { track.of_track_pause_retry(); }, common("level_retry") + end},
        {"exit", [&] { track.of_track_pause_exit(); }, common("level_exit") + end},
        {"booster", [&] { track.of_track_magic_use("bomb"); },
         common("level_use_magic") + "u_move_used=7\r\nu_time_used=33\r\nu_props_name=bomb\r\nu_props_used=1\r\n"},
        {"coins", [&] { track.of_track_coin_use("hammer", 3, 900); },
         common("level_use_coin") + "u_coin_used=900\r\nu_props_name=hammer\r\nu_props_added=3\r\n"},
        {"gift code", [&] { track.of_track_gift_code_use("code7"); },
         common("gift_code_use") + "u_props_name=code7\r\nu_props_used=1\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Without this, events() would still return the texts of earlier rows. Comparing with a
        // one-element vector also proves that each call sends exactly one event.
        java.registry().clear_calls();
        row.send();
        EXPECT_EQ(events(), std::vector<std::string>{row.expected});
    }
}

TEST_F(TrackTest, SuccessWithoutAnyLevelCarriesZeroStarsAndScore) {
    manager.target = nullptr;
    track.of_track_succ();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_NE(events()[0].find("u_stars_count=0\r\nu_score=0\r\n"), std::string::npos);
}

TEST_F(TrackTest, StartLevelKeepsTheHighestOfSet001) {
    struct Row {
        std::string model;
        std::int64_t level;
        std::int64_t max_after;
    };
    // The rows share one tracker, so the maximum carries over: 12 leaves 30, 40 raises it, 55 in
    // set 002 leaves it at 40, and going back to 30 does not lower it. Last level and model follow
    // every row, whatever the set.
    const Row rows[] = {{"001", 12, 30}, {"001", 40, 40}, {"002", 55, 40}, {"001", 30, 40}};
    track.il_max_level = 30;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.model + " " + std::to_string(row.level));
        manager.str_model = row.model;
        manager.il_level = row.level;
        track.of_start_level();
        EXPECT_EQ(track.il_max_level, row.max_after);
        EXPECT_EQ(track.il_last_level, row.level);
        EXPECT_EQ(track.is_last_model, row.model);
    }
}

TEST_F(TrackTest, StartLevelSendsTheContextSavesAndResets) {
    // Each field gets a value unlike its reset value; otherwise the checks after the call would
    // pass even if nothing had been reset.
    track.il_max_level = 30;
    track.il_time_used = 99;
    track.str_magic_all = "hammer,";
    track.str_magic_use = "true";
    track.str_activity = "treasure_2,";
    track.str_page = "longmap";
    manager.str_model = "001";
    manager.il_level = 12;
    track.of_start_level();
    EXPECT_EQ(sent("of_satcic_quiro_set_level"), std::vector<std::string>{"12,001,,"});
    // Each value sits between two copies of its own tag. The stored maximum stays 30 because level
    // 12 is lower.
    EXPECT_EQ(dir.read(CandyQuiroTrack::record),
              "[il_max_level]30[il_max_level]\r\n[il_last_level]12[il_last_level]\r\n"
              "[is_last_model]001[is_last_model]\r\n[is_last_level_version][is_last_level_version]\r\n");
    EXPECT_EQ(track.il_time_used, 0);
    EXPECT_EQ(track.str_magic_all, "");
    EXPECT_EQ(track.str_magic_use, "false");
    EXPECT_EQ(track.str_activity, "");
    // The page survives the reset, unlike the time, booster and activity fields.
    EXPECT_EQ(track.str_page, "longmap");
    // Starting a level sends only the level context; the level_start event needs a separate
    // of_track_start call.
    EXPECT_TRUE(events().empty());
}

TEST_F(TrackTest, ActivityWhileTheRushEventRuns) {
    start_rush();
    rush().level_succ_continue_count = 3;
    manager.il_level = 21;
    track.of_start_level();
    EXPECT_EQ(track.str_activity, "treasure_3,");
    track.of_track_start();
    ASSERT_EQ(events().size(), 1u);
    EXPECT_NE(events()[0].find("\r\nu_activity=treasure_3,\r\n"), std::string::npos);

    rush().level_succ_continue_count = 13;  // the rocket level as counted, not capped
    track.of_reset_activity_info();
    EXPECT_EQ(track.str_activity, "treasure_13,");
    // The end now lies one second in the past, so the activity becomes empty although the counter
    // still holds 13.
    rush().time_end = now - 1;
    track.of_reset_activity_info();
    EXPECT_EQ(track.str_activity, "");
}

TEST_F(TrackTest, ListedNamesSendAnEvent) {
    track.of_add_magic_used("exchange");
    EXPECT_EQ(track.str_magic_all, "exchange,");
    EXPECT_EQ(track.str_magic_use, "true");
    EXPECT_TRUE(events().empty());

    track.str_magic_all.clear();
    // Every name is appended with a comma, even the empty one, which leaves the double comma in
    // the list. Only four of the six calls send an event: "ham" and the empty name are recorded
    // silently, as "exchange" was above.
    for (const char* name : {"same", "same", "ham", "goon_video", "", "same,bomb"}) track.of_add_magic_used(name);
    EXPECT_EQ(track.str_magic_all, "same,same,ham,goon_video,,same,bomb,");
    const std::vector<std::string> sent_events = events();
    // Names are matched as written: "same,bomb" spans two listed names and counts too.
    ASSERT_EQ(sent_events.size(), 4u);
    EXPECT_NE(sent_events[0].find("u_props_name=same\r\n"), std::string::npos);
    EXPECT_NE(sent_events[1].find("u_props_name=same\r\n"), std::string::npos);
    EXPECT_NE(sent_events[2].find("u_props_name=goon_video\r\n"), std::string::npos);
    EXPECT_NE(sent_events[3].find("u_props_name=same,bomb\r\n"), std::string::npos);
}

// The fixture defines neither tracking method on the Java side, so the calls are recorded but stay
// unanswered, and the tracker carries on to the next one.
TEST_F(TrackTest, MissingJavaMethodDropsEvents) {
    track.of_track_fail();
    track.of_start_level();
    EXPECT_EQ(java.registry().refused_count(), 0);
    EXPECT_EQ(calls_of("of_satcic_quiro_track").size(), 1u);
    EXPECT_EQ(calls_of("of_satcic_quiro_set_level").size(), 1u);
    for (const auto& call : java.calls()) {
        // rfind with position 0 is a prefix test, so it covers both the event method and the
        // set-level method.
        if (call.name.rfind("of_satcic_quiro", 0) == 0) {
            EXPECT_FALSE(call.answered);
        }
    }
}

TEST_F(TrackTest, StoredRecords) {
    const std::string good =
        "[il_max_level]30[il_max_level]\r\n[il_last_level]12[il_last_level]\r\n"
        "[is_last_model]002[is_last_model]\r\n[is_last_level_version]v3[is_last_level_version]\r\n";
    const std::string older = "[il_max_level]5[il_max_level]\r\n[il_last_level]4[il_last_level]\r\n";
    struct Row {
        const char* label;
        std::string current;  // "-" for none
        std::string older;
        std::int64_t max_level;
        std::int64_t last_level;
        std::string model;
        const char* log;
    };
    // A missing record loads as empty text, so the model turns from "001" into ""; an unreadable
    // one leaves "001" in place. The torn row loses ten characters, which cuts into the last
    // closing tag. Extra bytes after that tag are reported as torn too, while a negative or
    // oversized level is reported as corrupt.
    const Row rows[] = {
        {"missing", "-", "-", 0, 0, "", ""},
        {"good", good, "-", 30, 12, "002", ""},
        {"older name", "-", older, 5, 4, "", ""},
        {"new wins", good, older, 30, 12, "002", ""},
        {"keys missing", "[il_last_level]8[il_last_level]\r\n", "-", 0, 8, "", ""},
        // Unreadable: the tracker keeps what it holds, and the older name is not read.
        {"torn", good.substr(0, good.size() - 10), older, 0, 0, "001", "torn"},
        {"padded", good + "\x01\x02", "-", 0, 0, "001", "torn"},
        {"negative level", "[il_max_level]-1[il_max_level]\r\n", "-", 0, 0, "001", "corrupt"},
        {"level beyond 64 bits", "[il_last_level]123456789012345678901[il_last_level]\r\n", "-", 0, 0, "001",
         "corrupt"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // Both names are removed so that a row never sees the previous row's files; remove() does
        // not throw when the file is absent.
        std::filesystem::remove(dir.path() + CandyQuiroTrack::record);
        std::filesystem::remove(dir.path() + CandyQuiroTrack::old_record);
        if (row.current != "-") dir.write(CandyQuiroTrack::record, row.current);
        if (row.older != "-") dir.write(CandyQuiroTrack::old_record, row.older);
        log.clear();
        // A new tracker for each row makes "kept" values equal to the constructor's defaults.
        CandyQuiroTrack t;
        t.of_load_track_info();
        EXPECT_EQ(t.il_max_level, row.max_level);
        EXPECT_EQ(t.il_last_level, row.last_level);
        EXPECT_EQ(t.is_last_model, row.model);
        if (*row.log != '\0') {
            EXPECT_TRUE(log.contains(std::string("tracker: record ") + CandyQuiroTrack::record + " " + row.log));
        } else {
            EXPECT_FALSE(log.contains("tracker:"));
        }
    }
}

TEST_F(TrackTest, SaveAndLoadRoundTrip) {
    track.il_max_level = 1000000;
    track.il_last_level = 3;
    track.is_last_model = "002";
    track.is_last_level_version = "7";
    track.of_save_track_info();
    CandyQuiroTrack again;
    again.of_load_track_info();
    EXPECT_EQ(again.il_max_level, 1000000);
    EXPECT_EQ(again.il_last_level, 3);
    EXPECT_EQ(again.is_last_model, "002");
    EXPECT_EQ(again.is_last_level_version, "7");
    // Saving writes under the current name only, so nothing appears under the older one.
    EXPECT_EQ(dir.read(CandyQuiroTrack::old_record), "");
}

TEST_F(TrackTest, UnreadableRecordKeepsTheNewTrackersValues) {
    dir.write(CandyQuiroTrack::record, "[il_max_level]30[il_max_level]\r\n");
    // The file exists and its text is good, but reading it fails. The stored 30 must not show up,
    // and the defaults stay.
    fail_every_read(CandyQuiroTrack::record);
    track.of_load_track_info();
    EXPECT_EQ(track.il_max_level, 0);
    EXPECT_EQ(track.is_last_model, "001");
    EXPECT_TRUE(log.contains(std::string("record ") + CandyQuiroTrack::record + " unreadable"));
}

}  // namespace
