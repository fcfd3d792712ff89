/*
 * Pins the exact texts that the game reports to analytics, down to single blanks. The first test
 * checks the words and codes behind the enumerations; the others build payloads by chaining calls,
 * or send whole events and read them back from the fake Java side. A payload begins with the user
 * id, and the economy form adds the rush flag and the last finished level. The fixture supplies
 * the user "u7", the records folder and the rush state on which these parts depend.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "EconomyFixture.h"
#include "state/AnalyticsPayload.h"

namespace {

TEST(AnalyticsVocabularyTest, TextsOfEveryName) {
    const std::vector<std::pair<AnalyticsEvent, std::string>> events = {
        {AnalyticsEvent::BUTTON, "T06"},          {AnalyticsEvent::LEVEL_START, "T08"},
        {AnalyticsEvent::LEVEL_END, "T09"},       {AnalyticsEvent::HELP_SHOWN, "T0A"},
        {AnalyticsEvent::LEVEL35_FIRST, "T0A_F"}, {AnalyticsEvent::SHOP_OPEN, "T0C"},
        {AnalyticsEvent::SHOP_QUICK_CLOSE, "T0C1"}, {AnalyticsEvent::PURCHASE_CLICK, "T0D"},
        {AnalyticsEvent::PURCHASE_DONE, "T0E"},   {AnalyticsEvent::HOME_PLAY, "T0F"},
        {AnalyticsEvent::COINS, "T0G"},           {AnalyticsEvent::BOOSTERS, "T0H"},
        {AnalyticsEvent::VIDEO_START, "T0O"},     {AnalyticsEvent::LIVES, "T0P"},
        {AnalyticsEvent::VIDEO_OFFER, "T0R"},     {AnalyticsEvent::RESULT_BUTTON, "T0T"},
    };
    // The expectations do not stop at the first mismatch, so one run lists all the texts that
    // differ.
    for (const auto& [event, text] : events) EXPECT_EQ(of_text(event), text);

    const std::vector<std::pair<AnalyticsKey, std::string>> keys = {
        {AnalyticsKey::USER, "U"},    {AnalyticsKey::RUSH, "M"},     {AnalyticsKey::LEVEL, "G"},
        {AnalyticsKey::ITEM, "I"},    {AnalyticsKey::CHANGE, "E"},   {AnalyticsKey::AMOUNT, "C"},
        {AnalyticsKey::BALANCE, "A"}, {AnalyticsKey::OUT, "O"},      {AnalyticsKey::SOURCE, "S"},
        {AnalyticsKey::IN_LEVEL, "F"}, {AnalyticsKey::SECONDS, "T"}, {AnalyticsKey::EXTRA, "D"},
        {AnalyticsKey::REWARDED, "R"}, {AnalyticsKey::PASSED, "P"},
    };
    for (const auto& [key, text] : keys) EXPECT_EQ(of_text(key), text);

    // The numbers travel as the E value of economy events; coins from a video, for instance, are
    // sent as "E:3". They run from 1 to 13 without a gap or a repeat.
    const std::vector<std::pair<AnalyticsChange, int>> changes = {
        {AnalyticsChange::CONTINUE_COINS, 1}, {AnalyticsChange::STORE_COINS, 2},
        {AnalyticsChange::VIDEO_COINS, 3},    {AnalyticsChange::LIFE_REFILL, 4},
        {AnalyticsChange::BOOSTER_COINS, 5},  {AnalyticsChange::VIDEO_LIFE, 6},
        {AnalyticsChange::LIFE_USED, 7},      {AnalyticsChange::LIFE_REGAINED, 8},
        {AnalyticsChange::SEVEN_DAY, 9},      {AnalyticsChange::STORE_BOOSTERS, 10},
        {AnalyticsChange::BOOSTER_USED, 11},  {AnalyticsChange::CHEST, 12},
        {AnalyticsChange::FREE_LIFE_HOURS, 13},
    };
    for (const auto& [change, code] : changes) EXPECT_EQ(of_code(change), code);

    const std::vector<std::pair<VideoPlacement, std::string>> placements = {
        {VideoPlacement::ADD_STEP, "addStep"},
        {VideoPlacement::FREE_COINS, "freeCoins"},
        {VideoPlacement::LIFE_REWARD, "lifeReward"},
        {VideoPlacement::CHEST_DOUBLE, "chestDouble"},
        {VideoPlacement::DAILY_BONUS, "dailyBonus"},
        {VideoPlacement::PROPS_GAME_BEGIN, "propsGameBegin"},
        {VideoPlacement::PROPS_LEVEL_FAIL, "propsLevelFail"},
        {VideoPlacement::PACKAGE_REWARD, "packageReward"},
        {VideoPlacement::PACKAGE_REWARD_FINISH, "packageRewardFinish"},
        {VideoPlacement::SPECIAL_LEVEL, "specialLevel"},
    };
    for (const auto& [placement, text] : placements) EXPECT_EQ(of_text(placement), text);
}

class AnalyticsPayloadTest : public EconomyTest {};

// With no answer from Java the id becomes a blank instead of an empty value, and the parts after
// it keep their usual form.
TEST_F(AnalyticsPayloadTest, UserIdMissingIsOneBlank) {
    java.undefine("of_get_guid_current", "()Ljava/lang/String;");
    EXPECT_EQ(AnalyticsPayload().text(), "U: ");
    EXPECT_EQ(AnalyticsPayload::economy("3").text(), "U: ;M:0;G:3");
}

// The flag brings its own leading semicolon, and add puts one before its key, so chained parts
// need no separator from the caller and none is left at the end.
TEST_F(AnalyticsPayloadTest, RushFlagCarriesItsSeparator) {
    start_rush();
    EXPECT_EQ(AnalyticsPayload().rush().add(AnalyticsKey::ITEM, VideoPlacement::FREE_COINS).text(),
              "U:u7;M:1;I:freeCoins");
}

// Four changes are written with a blank before E and also before the C that follows, as in "; E:6;
// C:1;A:5"; the other two have none. The choice made by change thus reaches into the next add,
// while A stays unspaced in both forms.
TEST_F(AnalyticsPayloadTest, ChangeCodesWithAndWithoutBlanks) {
    const std::vector<std::pair<AnalyticsChange, std::string>> cases = {
        {AnalyticsChange::VIDEO_LIFE, "U:u7;M:0;G:0; E:6; C:1;A:5"},
        {AnalyticsChange::LIFE_REGAINED, "U:u7;M:0;G:0; E:8; C:1;A:5"},
        {AnalyticsChange::CHEST, "U:u7;M:0;G:0; E:12; C:1;A:5"},
        {AnalyticsChange::FREE_LIFE_HOURS, "U:u7;M:0;G:0; E:13; C:1;A:5"},
        {AnalyticsChange::LIFE_USED, "U:u7;M:0;G:0;E:7;C:1;A:5"},
        {AnalyticsChange::SEVEN_DAY, "U:u7;M:0;G:0;E:9;C:1;A:5"},
    };
    // economy() without a level takes the stored one, which is 0 here because no record exists.
    for (const auto& [change, text] : cases) {
        EXPECT_EQ(AnalyticsPayload::economy().change(change).add(AnalyticsKey::AMOUNT, 1).add(AnalyticsKey::BALANCE, 5).text(),
                  text);
    }
}

// Records are added in order of rising priority, and the old one stays in place. When " 23x" is
// written, the newer record wins over the 17 that is still there.
TEST_F(AnalyticsPayloadTest, StoredLastFinishedLevelNewThenLegacyThenZero) {
    EXPECT_EQ(AnalyticsPayload::of_last_finish_level(), "0");
    dir.write(CandyMagic::last_finish_old_record, "17");
    EXPECT_EQ(AnalyticsPayload::of_last_finish_level(), "17");
    dir.write(CandyMagic::last_finish_record, " 23x");  // copied as stored
    EXPECT_EQ(AnalyticsPayload::of_last_finish_level(), " 23x");
    // The head built by CandyMagic must carry the same raw text, with its leading blank and
    // letter, since the value is not parsed as a number on the way.
    EXPECT_EQ(CandyMagic::of_payload_head(CandyMagic::of_last_finish_level()), "U:u7;M:0;G: 23x");
}

// The offer carries E:1 and the start does not; the rest of the two payloads has the same shape.
// M:1 comes from the rush started first.
TEST_F(AnalyticsPayloadTest, VideoEventsAndOneValueEvents) {
    start_rush();
    AnalyticsPayload::send_video_offer(VideoPlacement::CHEST_DOUBLE);
    AnalyticsPayload::send_video_start(VideoPlacement::DAILY_BONUS);
    AnalyticsPayload::send_one(AnalyticsEvent::RESULT_BUTTON, "6");
    EXPECT_EQ(events("T0R"), std::vector<std::string>{"U:u7;M:1;I:chestDouble;R:1;E:1;S:1"});
    EXPECT_EQ(events("T0O"), std::vector<std::string>{"U:u7;M:1;I:dailyBonus;R:1;S:1"});
    // One-value events go through a different Java method, with the event and its value as two
    // separate arguments and no user id in front.
    const auto one = calls_of("of_PemuAnalysis_one_log");
    ASSERT_EQ(one.size(), 1u);
    EXPECT_EQ(std::get<std::string>(one[0].args[0]), "T0T");
    EXPECT_EQ(std::get<std::string>(one[0].args[1]), "6");
}

}  // namespace
